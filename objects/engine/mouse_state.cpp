/*
 * Binds references to fields of RyInputState, so nothing needs copying.
 */
#include "objects/engine/mouse_state.h"
#include "objects/engine/event_queue.h"

RyObjectHandle *&RyMouseStack = RyInputState.mouse_stack;
int16_t &RyMouseLocX = RyInputState.mouse_x;
int16_t &RyMouseLocY = RyInputState.mouse_y;
