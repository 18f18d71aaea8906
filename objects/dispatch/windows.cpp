// Finding the stack behind a platform window, for the window events of the platform layer.
#include "objects/dispatch/dispatch.h"
#include "platform/interface/screen_context.h"
#include "stack/core/stack.h"

namespace
{

// Checks the node at head before looking at the links, so a ring of one stack is still asked; the
// walk ends when it is back at head.
RyStack *FindInRing(const RyDListNode *head, uintptr_t id)
{
    if (head == nullptr) return nullptr;
    const RyDListNode *at = head;
    do
    {
        // The cast is unchecked, so each node of the ring passed in has to be a RyStack.
        RyStack *stack = static_cast<RyStack *>(const_cast<RyDListNode *>(at));
        if (RyStack *found = stack->FindStackByWindowId(id)) return found;
        at = at->Next();
    } while (at != head);
    return nullptr;
}

} // namespace

RyStack *RyDispatch::FindStackByWindow(uintptr_t id) const
{
    // Zero is answered here, so no stack is asked to match it.
    if (id == 0) return nullptr;
    for (RyStack *stack = GetStacks(); stack != nullptr; stack = GetNextStack(stack))
        if (RyStack *found = stack->FindStackByWindowId(id)) return found;
    // The rings are asked after the ordinary stacks, and the first match ends the search.
    if (RyStack *found = FindInRing(m_button_menu_stacks, id)) return found;
    return FindInRing(m_internal_stacks, id);
}

RyStack *RyDispatch::FindStackByWindowId(const RyPlatformWindow &window) const
{
    return FindStackByWindow(RyScreenContextGet().GetWindowId(window));
}
