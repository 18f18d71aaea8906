// A stack opened as a modal dialog: the window opens and the engine goes on waiting, events and
// messages running as usual, until the stack closes. The answer and ask dialogs run this way.
#pragma once

#include <cstdint>

#include "stack/core/stack.h"

// Opens the stack in mode 5 (modal) or 6 (a sheet on the parent) and waits in the screen's
// wait until it closes: 1 once it has closed, its mode back to 0. 0 when it did not open, or
// when the wait was aborted, which records execution error 624 and closes the stack. The
// caller's lock state is kept around the nested run.
int32_t RyStackOpenModal(RyStack &stack, RyStackWindowMode mode, RyStack *parent);
