// Where the mouse is, as the engine last saw it: the stack under it and the point in that
// stack's coordinates. These are the input state's own fields (the dispatch of input events and
// the simulated input keep them) under the names object states read.
#pragma once

#include <cstdint>

#include "objects/object/handle.h"

extern RyObjectHandle *&RyMouseStack;
extern int16_t &RyMouseLocX;
extern int16_t &RyMouseLocY;
