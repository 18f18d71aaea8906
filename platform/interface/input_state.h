// What the screen records of the user's input for the engine to read: the mouse buttons held,
// the modifiers that went with the input being handled, and whether composed text shows in the
// field as it is typed. Plain values of the main thread; the platform's screen keeps them up to
// date.
#pragma once

#include <cstdint>

// The engine mouse buttons held (bit n - 1 for button n).
extern uint16_t RyMouseButtons;
// The modifier state recorded with queued input and restored when it is replayed.
extern uint16_t RyModifierSnapshot;
// "allowinlineinput": whether composed text shows in the field while it is composed (true), or
// the input method shows it in a window of its own.
extern bool RyAllowInlineInput;
// "emacskeybindings": fields take their keys from the second key table.
extern bool RyEmacsKeyBindings;
// "blinkrate": the milliseconds between the caret's showing and hiding in a focused field.
extern uint16_t RyBlinkRate;
