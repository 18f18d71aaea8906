// The input state's values before any input arrived.
#include "platform/interface/input_state.h"

uint16_t RyMouseButtons = 0;
uint16_t RyModifierSnapshot = 0;
bool RyAllowInlineInput = true;
bool RyEmacsKeyBindings = false;
uint16_t RyBlinkRate = 600;
