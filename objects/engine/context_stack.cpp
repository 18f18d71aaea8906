// The stack of running execution contexts: a fixed array, since it is pushed and popped on
// every handler call and "do" text.
#include "objects/engine/context_stack.h"

RyExecContext *RyExecContextPush::s_contexts[kSize];
uint32_t RyExecContextPush::s_count = 0;

uint32_t RyExecContextStackDepth()
{
    return RyExecContextPush::s_count;
}

RyExecContext *RyExecContextStackAt(uint32_t index)
{
    return index < RyExecContextPush::s_count ? RyExecContextPush::s_contexts[index] : nullptr;
}
