// Closing a stack's window, one opening at a time, and the check that queues a closed stack
// that asked to be destroyed. The close messages run scripts that may close the stack again
// (which only ends the outer close's messages) or delete it, so each step checks it is alive.
#include "foundation/values/error.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/mouse_state.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/handle.h"
#include "objects/object/owned_handle.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/core/current_sound.h"
#include "stack/core/engine_lists.h"
#include "stack/core/lock_state.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"
#include "stack/window/redraw.h"

namespace
{

void Forget(RyObjectHandle *&x_handle, const RyStack *stack)
{
    if (RyObjectHandle::Get(x_handle) == stack) RyObjectHandle::AssignFromObject(x_handle, nullptr);
}

// The close messages to the card, stopping only when the stack or the card goes.
bool SendCloseMessages(RyStack &stack, const RyOwnedHandle &self)
{
    RyCard *card = stack.GetCurrentCard();
    if (card == nullptr) return true;
    RyOwnedHandle held = RyOwnedHandle::Retaining(card->GetHandle());
    auto alive = [&] { return self.IsValid() && held.IsValid(); };
    (void)card->CloseCardGroups();
    if (alive()) (void)RyObjectSend(*card, "closeCard");
    if (alive()) (void)card->CloseBackgrounds(nullptr);
    if (alive()) (void)RyObjectSend(*card, "closeStack");
    return self.IsValid();
}

} // namespace

void RyStack::CloseQuietly()
{
    bool lock_messages = RyLockMessages;
    RyLockMessages = true;
    while (GetOpenCount() != 0)
        CloseWindow();
    RyLockMessages = lock_messages;
}

void RyStack::CloseWindow()
{
    if (GetWindowOpenings() == 0) return;
    RyRedrawLockScreen();
    RestoreMenuHeight();
    if ((GetState() & kRyStackStateClosing) != 0)
    {
        SetState(false, kRyStackStateClosing);
        (void)RyRedrawUnlockScreen();
        return;
    }
    // A closed stack edits no background.
    if (m_editing_group != nullptr) SetEditingGroup(nullptr);
    SetState(true, kRyStackStateClosing);
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    // A stack being deleted closes without a word to its scripts.
    constexpr uint32_t kStateBeingDeleted = 1u << 24;
    if ((GetState() & kStateBeingDeleted) == 0 && !SendCloseMessages(*this, self))
    {
        (void)RyRedrawUnlockScreen();
        return;
    }
    SetState(false, kRyStackStateSuspended);
    // A closed card hears no more idles, as when a card switch leaves it.
    if (m_current_card != nullptr && m_current_card->Close() == 0)
        RyScreenContextGet().CancelMessages(m_current_card->GetHandle(), kRyIdleName);
    RyCurrentSoundForgetStack(this);
    SetIconicState(false);
    if (RyObjectHandle::Get(RyMouseStack) == this)
    {
        Forget(RyMouseStack, this);
        // The mouse left whatever text it was over with the stack.
        int16_t x = 0, y = 0;
        RyScreenContextGet().QueryMouse(x, y);
        const RyRectangle &rect = GetRect();
        if (x >= rect.x && y >= rect.y && x < rect.x + rect.width && y < rect.y + rect.height)
            RyTextCursorCount = 0;
    }
    Forget(RyInputState.click_stack, this);
    Forget(RyFocusedStack, this);
    // Listed while any opening is left, so the open stacks are exactly those open.
    if (RyOpenStacks != nullptr && GetWindowOpenings() == 1) RyOpenStacks->Remove(this);
    if (HasWindow())
    {
        RyScreenContextGet().HideWindow(m_window);
        // The window is kept for the next opening, unless the stack asked to lose it; the
        // first main stack always keeps its own.
        if ((GetFlags() & kRyStackFlagDestroyWindow) != 0 &&
            (RyDispatcher == nullptr || RyDispatcher->GetStacks() != this))
        {
            ReleaseWindow();
            SetCursorId(0);
            m_window_title.reset();
            SetState(false, kRyStackStateMoved);
        }
    }
    if (CountClosing() == 0) UnloadExternals();
    ReleaseEffectSnapshot();
    SetState(false, uint32_t(kRyObjectStateFocused) | kRyStackStateClosing);
    (void)RyRedrawUnlockScreen();
}

void RyStack::CheckDestroy()
{
    if (RyDispatcher == nullptr || RyStacksToDelete == nullptr) return;
    RyStack *main = this;
    while (!RyDispatcher->IsMainStack(main))
    {
        // The engine's own stacks, and a stack with no stack above it, are never queued.
        RyObject *owner = main->GetOwner();
        if (RyDispatcher->IsInternalStack(main) || owner == nullptr ||
            owner->GetType() != kRyTypeStack)
            return;
        main = static_cast<RyStack *>(owner);
    }
    if (main->GetWindowOpenings() != 0 || RyDispatcher->GetStacks() == main ||
        (main->GetFlags() & kRyStackFlagDestroyStack) == 0)
        return;
    for (RyStack *sub = main->GetFirstSubstack(); sub != nullptr; sub = main->GetNextSubstack(sub))
        if (sub->GetWindowOpenings() != 0) return;
    RyStacksToDelete->Remove(main);
    if (!RyStacksToDelete->Add(main)) RyErrorReset();
}
