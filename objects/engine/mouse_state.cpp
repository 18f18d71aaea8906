#include "objects/engine/mouse_state.h"

RyObjectHandle *RyMouseStack = nullptr;
int16_t RyMouseLocX = 0;
int16_t RyMouseLocY = 0;
