// Run-loop actions: callbacks that extension modules and externals have run on every pass of a
// wait. Counted, so that two registrations of one callback and context need two removals.
#include <new>

#include "foundation/values/error.h"
#include "platform/interface/screen_context.h"

bool RyScreenContext::AddRunloopAction(void (*callback)(void *), void *context,
                                       RyRunloopAction *&r_action)
{
    for (RyRunloopAction *action = m_actions; action != nullptr; action = action->next)
        if (action->callback == callback && action->context == context)
        {
            action->references++;
            r_action = action;
            return true;
        }
    RyRunloopAction *action = new (std::nothrow) RyRunloopAction{callback, context, 1, m_actions};
    if (action == nullptr) return RyErrorThrowOutOfMemory();
    m_actions = action;
    r_action = action;
    return true;
}

void RyScreenContext::RemoveRunloopAction(RyRunloopAction *action)
{
    if (action == nullptr) return;
    if (action->references >= 2)
    {
        action->references--;
        return;
    }
    for (RyRunloopAction **link = &m_actions; *link != nullptr; link = &(*link)->next)
        if (*link == action)
        {
            *link = action->next;
            delete action;
            return;
        }
}

void RyScreenContext::DoRunloopActions()
{
    for (RyRunloopAction *action = m_actions; action != nullptr;)
    {
        // Read first, since the action may remove itself, and held for the call, since it may
        // also remove the next one: a next action removed meanwhile goes once the call is over.
        RyRunloopAction *next = action->next;
        if (next != nullptr) next->references++;
        action->callback(action->context);
        if (next != nullptr && --next->references == 0)
        {
            RyRunloopAction *after = next->next;
            next->references = 1;
            RemoveRunloopAction(next);
            next = after;
        }
        action = next;
    }
}
