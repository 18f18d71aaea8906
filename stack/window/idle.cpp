// A stack's "idle": the timed message that keeps coming back while the stack wants it. Besides
// a script with an "idle" handler, a hook can ask for it (externals register one); the hook
// runs just before each "idle" the stack sends itself.
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/handle.h"
#include "objects/object/owned_handle.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

void QueueIdle(RyStack &stack)
{
    if (stack.GetHandle() == nullptr) return;
    if (!RyScreenContextGet().DelayMessage(stack.GetHandle(), kRyIdleName, RyIdleRate))
        RyErrorReset();
}

} // namespace

bool RyStack::WantsIdle()
{
    return m_idle_callback != nullptr || HasHandler(kRyHandlerKindCommand, kRyIdleName);
}

void RyStack::SetIdleCallback(IdleCallback callback, void *context)
{
    m_idle_callback = callback;
    m_idle_context = callback != nullptr ? context : nullptr;
    if (callback != nullptr) QueueIdle(*this);
}

void RyStack::RunIdleCallback()
{
    if (m_idle_callback != nullptr) m_idle_callback(*this, m_idle_context);
}

void RyStack::Timer(RyNameRef message, RyParameter *parameters)
{
    if (kRyIdleName == nullptr || !RyNameIsEqualToCaseless(message, kRyIdleName))
    {
        // A menu's "internal" scrolls it; other stacks hear theirs as messages.
        RyOwned<RyName> internal;
        if (IsMenu() && RyNameCreateWithNativeChars("internal", 8, internal.out()) &&
            RyNameIsEqualToCaseless(message, internal))
            return MenuScrollTick();
        RyErrorReset();
        RyObject::Timer(message, parameters);
        return;
    }
    if (GetOpenCount() == 0 || (GetState() & kRyObjectStateFocused) == 0 ||
        GetEffectiveTool(nullptr) != kRyToolBrowse || !WantsIdle())
        return;
    // The hook or the handler may delete the stack.
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    RunIdleCallback();
    if (RyObjectHandle::IsValid(self))
    {
        if (RyObjectSend(*this, "idle") == kRyExecStatusError)
        {
            if (RyObjectHandle::IsValid(self)) SendErrorDialog();
        }
        else if (RyObjectHandle::IsValid(self))
            QueueIdle(*this);
    }
}
