// This build's answers for the wait and the pixel scale.
#include "objects/modes/variant_screen.h"

void RyModeOnWaitPass() {}

bool RyModeEnablesPixelScaling()
{
    return true;
}
