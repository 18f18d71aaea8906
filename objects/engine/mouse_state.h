// Where the mouse is, as the engine last saw it: the stack under it and the point in that
// stack's coordinates. The screen's event handling keeps them; object states read them.
#pragma once

#include <cstdint>

#include "objects/object/handle.h"

extern RyObjectHandle *RyMouseStack;
extern int16_t RyMouseLocX;
extern int16_t RyMouseLocY;
