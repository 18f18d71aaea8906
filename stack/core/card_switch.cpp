// Going from one card to another. The old card and its groups hear the close messages, the
// current card changes exactly once, then the new card and its groups hear the pre-open
// messages, the screen unlocks (playing the queued visual effects) and the open messages
// follow. Any handler may fail, go to yet another card, delete a card or close the stack, so
// after each step the switch checks that what it works on is still current, open and alive,
// and stops without sending more when it is not.
#include "foundation/values/error.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/state.h"
#include "objects/object/owned_handle.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/control/field_control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/core/visual_effects.h"
#include "stack/window/redraw.h"

namespace
{

bool Failed(RyExecStatus status)
{
    return status == kRyExecStatusError;
}

bool IsMouseStack(const RyStack &stack)
{
    return RyObjectHandle::Get(RyInputState.mouse_stack) == &stack;
}

// The card and the stack it is in, as a handler may have left them.
struct SwitchState
{
    RyOwnedHandle stack;
    RyOwnedHandle old_card;
    RyOwnedHandle new_card;

    RyStack *Stack() const { return static_cast<RyStack *>(stack.Resolve()); }
    // The card is still the stack's current card, and the stack is alive and open.
    bool IsCurrent(const RyOwnedHandle &card) const
    {
        RyStack *alive = Stack();
        return alive != nullptr && alive->GetOpenCount() > 0 && card.IsValid() &&
               alive->GetCurrentCard() == card.Resolve();
    }
};

// The open messages for the card now current: its new backgrounds, "openCard", its groups.
// Answers 0 at the first failure while the new card is still current, 1 once it is not.
uint16_t OpenCurrent(const SwitchState &state, RyCard *old_card)
{
    auto *card = static_cast<RyCard *>(state.new_card.Resolve());
    if (!state.IsCurrent(state.new_card)) return 1;
    if (!card->OpenBackgrounds(false, old_card)) return state.IsCurrent(state.new_card) ? 0 : 1;
    if (!state.IsCurrent(state.new_card)) return 1;
    if (Failed(RyObjectSendName(*card, kRyOpenCardName, "openCard")))
        return state.IsCurrent(state.new_card) ? 0 : 1;
    if (!state.IsCurrent(state.new_card)) return 1;
    if (!card->OpenCardGroups(false)) return state.IsCurrent(state.new_card) ? 0 : 1;
    return state.IsCurrent(state.new_card) ? 2 : 1;
}

} // namespace

uint16_t RyStack::SetCurrentCard(RyCard *card, bool add_to_recent, bool set_dynamic_path)
{
    if ((GetState() & kRyStackStateClosing) != 0) return 1;
    if (GetOpenCount() == 0 || card == nullptr)
    {
        m_current_card = card;
        return 1;
    }
    RyCard *old_card = m_current_card;
    if (!RyRedrawIsScreenLocked() && RyVisualEffectsQueued() && old_card != nullptr)
        SnapshotForEffect(old_card->GetRect());
    RyRedrawLockScreen();
    bool lock_messages = RyLockMessages;
    SwitchState state{
        RyOwnedHandle::Retaining(GetHandle()),
        RyOwnedHandle::Retaining(old_card != nullptr ? old_card->GetHandle() : nullptr),
        RyOwnedHandle::Retaining(card->GetHandle())};
    bool restore_focus = false;
    if (card != old_card)
    {
        // Leaving: the old card's groups, the card, then the backgrounds the new card does not
        // share.
        bool left = true;
        if (old_card != nullptr)
        {
            if (RyFieldControl *found = RyFieldGetFound()) found->ClearFound();
            if (IsMouseStack(*this)) old_card->MouseLeave();
            if ((GetState() & kRyObjectStateFocused) != 0)
            {
                old_card->KeyFocusOut();
                restore_focus = true;
            }
            left = old_card->CloseCardGroups() && state.IsCurrent(state.old_card) &&
                   !Failed(RyObjectSendName(*old_card, kRyCloseCardName, "closeCard")) &&
                   state.IsCurrent(state.old_card) && old_card->CloseBackgrounds(card) &&
                   state.IsCurrent(state.old_card);
        }
        // A handler that deleted the new card leaves nothing to go to.
        if (!left || !state.new_card.IsValid())
        {
            (void)RyRedrawUnlockScreen();
            return state.IsCurrent(state.old_card) ? 0 : 1;
        }

        // The switch itself.
        if (set_dynamic_path && (GetFlags() & kRyStackFlagDynamicPaths) != 0)
            RyObjectHandle::AssignFromObject(RyDynamicCard, card);
        if (old_card != nullptr)
            RyScreenContextGet().CancelMessages(old_card->GetHandle(), kRyIdleName);
        m_current_card = card;
        (void)card->Open();
        if (old_card != nullptr) (void)old_card->Close();
        NotifyResize(GetRect().width, GetRect().height);

        // Entering: the new backgrounds, the card, then its own groups.
        bool entered = card->OpenBackgrounds(true, old_card) && state.IsCurrent(state.new_card) &&
                       !Failed(RyObjectSendName(*card, kRyPreOpenCardName, "preOpenCard")) &&
                       state.IsCurrent(state.new_card) && card->OpenCardGroups(true) &&
                       state.IsCurrent(state.new_card);
        if (!entered)
        {
            (void)RyRedrawUnlockScreen();
            if (!state.IsCurrent(state.new_card)) return 1;
            DirtyAll();
            return 0;
        }
        // No message goes out while the screen unlocks and the effects play.
        RyLockMessages = true;
        bool document = m_mode == kRyStackModeEditable || m_mode == kRyStackModeTopLevel;
        if (document && add_to_recent && RyRecentCards != nullptr && !RyRecentCards->Add(card))
            RyErrorReset();
        DirtyAll();
    }

    if (RyRedrawUnlockScreen() != 0)
    {
        // An outer lock holds: the effects would show nothing, so they go.
        RyVisualEffectsDiscard();
        if (card == old_card) return 1;
        RyLockMessages = lock_messages;
        uint16_t opened = OpenCurrent(state, old_card);
        if (opened != 2) return opened;
        if (restore_focus) card->KeyFocusIn();
        return 1;
    }
    bool interrupted = false;
    RyRunVisualEffects(*this, card->GetRect(), interrupted);
    RyLockMessages = lock_messages;
    if (old_card == nullptr || card == old_card) return 1;
    if (interrupted) return state.IsCurrent(state.new_card) ? 0 : 1;
    uint16_t opened = OpenCurrent(state, old_card);
    if (opened != 2) return opened;
    if (restore_focus) card->KeyFocusIn();
    if (IsMouseStack(*this) && !MouseMove(RyInputState.mouse_x, RyInputState.mouse_y))
        if (RyCard *now = GetCurrentCard()) RyObjectSend(*now, "mouseEnter");
    return 1;
}
