// The one place that makes the control classes known to the readers of stacks, cards and groups
// (RyControlKindRegister): the program entry calls it at start-up, and so do the test
// environments, the benchmarks and the fuzz targets that read controls, so that each reads what
// the program reads. A new control family registers its kind here.
#pragma once

// Registers the constructor of every control kind a stack file can hold and this library has a
// class for: scrollbars, fields, buttons, images, magnifiers and colour palettes, and the audio and
// video clips a stack keeps beside its controls.
void RyControlsRegisterKinds();
