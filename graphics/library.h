// Process-wide set-up of the graphics library, run once by engine start-up and shut-down.
#pragma once

#include "foundation/api.h"

// Creates the default paint (opaque black) that every new context fills with.
RY_API [[nodiscard]] bool RyGInitialize(void);
RY_API void RyGFinalize(void);
