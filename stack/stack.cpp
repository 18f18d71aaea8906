#include "stack/stack.h"

// Unbounded: the counter wraps as an unsigned number would.
uint32_t RyStack::NextObjectId()
{
    return ++m_last_id;
}
