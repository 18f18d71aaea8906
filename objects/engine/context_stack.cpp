// The stack of running execution contexts: a fixed array, since it is pushed and popped on
// every handler call and "do" text.
#include "objects/engine/context_stack.h"

namespace
{

constexpr uint32_t kContextStackSize = 100;
RyExecContext *s_contexts[kContextStackSize];
uint32_t s_context_count = 0;

} // namespace

RyExecContextPush::RyExecContextPush(RyExecContext &context)
    : m_pushed(s_context_count < kContextStackSize)
{
    if (m_pushed) s_contexts[s_context_count++] = &context;
}

RyExecContextPush::~RyExecContextPush()
{
    if (m_pushed) s_context_count--;
}

uint32_t RyExecContextStackDepth()
{
    return s_context_count;
}

RyExecContext *RyExecContextStackAt(uint32_t index)
{
    return index < s_context_count ? s_contexts[index] : nullptr;
}
