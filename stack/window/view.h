// A stack's view from outside the stack: rectangles of its cards mapped into its window.
#pragma once

#include "platform/interface/screen_types.h"

class RyStack;

// The card rectangle in the stack window's coordinates (the largest rectangle inside the
// mapped one); unchanged without a stack.
RyRectangle RyStackRectToWindow(const RyStack *stack, const RyRectangle &rect);
