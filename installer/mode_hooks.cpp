// The installer build adds no commands or functions of its own.
#include "installer/mode_hooks.h"

RyStatement *RyModeNewCommand(uint16_t)
{
    return nullptr;
}

RyExpression *RyModeNewFunction(uint16_t)
{
    return nullptr;
}
