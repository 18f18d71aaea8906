// What this build asks of the wait and the pixel scale, where another build variant could do
// more: a pass of the wait has nothing of the mode's to run, and drawing may scale.
#pragma once

// Every pass of the wait loop: nothing.
void RyModeOnWaitPass();
// Whether the screen may scale logical pixels: yes.
bool RyModeEnablesPixelScaling();
