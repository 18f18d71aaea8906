// The chunk walk's lookup of a control by id when no card is named: anywhere in the stack,
// inside groups too. It sits with the stack rather than with the walk's other lookups so that
// the id cache's answer, a script naming a control by id again, comes without a call or a
// virtual type test: the walk hands the stack of the card it stands on.
#pragma once

#include <cstdint>

#include "stack/core/stack.h"

// A control of the type (49 any control) anywhere in the stack, by id; null without a stack.
inline RyObject *RyLookupControlInStack(RyStack *stack, uint32_t type, uint32_t id)
{
    return stack != nullptr ? stack->FindControlById(type, id, true) : nullptr;
}
