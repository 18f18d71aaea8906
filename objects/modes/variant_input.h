// The input method's composition, as the build variant places it.
#pragma once

#include <cstdint>

class RyStack;

// The selected field's input-method composition started, moved its caret or ended: with set,
// the composition window goes to the point (card coordinates of the stack), which the screen
// takes where it places such windows itself; without, the screen cancels the input method's
// composition string in the stack's window.
void RyModeSetImeComposition(RyStack *stack, bool set, int16_t x, int16_t y);
