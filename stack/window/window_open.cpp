// Opening a stack's window: the mode resolved, the window placed and made, the current card
// opened and the pre-open and open messages sent. Any handler may close, reopen or delete the
// stack or go to another card, so each step checks that the stack is alive and the card the
// same before it goes on; the caller's locks come back on every way out.
#include "foundation/values/error.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/state.h"
#include "objects/object/handle.h"
#include "objects/object/owned_handle.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/run_state.h"
#include "stack/card/card.h"
#include "stack/core/engine_lists.h"
#include "stack/core/lock_state.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"
#include "stack/window/redraw.h"

uint16_t RyIconifiedStackCount = 0;

namespace
{

constexpr uint32_t kStateBeingDeleted = 1u << 24;
// Each wait of a modal stack returns early on any event; the limit only bounds a quiet wait.
constexpr double kModalWaitLimit = 10.0;

bool IsModalMode(uint32_t mode)
{
    return mode == kRyStackModeModal || mode == kRyStackModeSheet;
}

bool IsTopLevelMode(uint32_t mode)
{
    return mode == kRyStackModeEditable || mode == kRyStackModeTopLevel;
}

// How a run of opening messages ended.
enum class Sent
{
    kAll,
    // A message failed while its card was still current.
    kFailed,
    // A handler went to another card: the opening goes on with that one.
    kCardChanged,
    // A handler deleted the stack.
    kStackGone,
};

// The opening's guard: the stack's handle, and what the caller had locked.
struct Opening
{
    RyOwnedHandle self;
    uint32_t lock_count = 0;
    bool lock_messages = false;
    bool locked_messages_here = false;
    bool restore_locks = false;
    RyLockStateSnapshot locks;
};

// The four messages of one phase to the current card, with the stop rule: the first error or
// change of card ends the run.
Sent SendPhase(RyStack &stack, const RyOwnedHandle &self, bool pre_open)
{
    RyCard *card = stack.GetCurrentCard();
    if (card == nullptr) return Sent::kAll;
    RyOwnedHandle held = RyOwnedHandle::Retaining(card->GetHandle());
    auto check = [&](bool ok)
    {
        if (!self.IsValid()) return Sent::kStackGone;
        if (!held.IsValid() || stack.GetCurrentCard() != card) return Sent::kCardChanged;
        return ok ? Sent::kAll : Sent::kFailed;
    };
    Sent sent =
        check(RyObjectSend(*card, pre_open ? "preOpenStack" : "openStack") != kRyExecStatusError);
    if (sent != Sent::kAll) return sent;
    if ((sent = check(card->OpenBackgrounds(pre_open, nullptr))) != Sent::kAll) return sent;
    sent = check(RyObjectSend(*card, pre_open ? "preOpenCard" : "openCard") != kRyExecStatusError);
    if (sent != Sent::kAll) return sent;
    return check(card->OpenCardGroups(pre_open));
}

// Every way out of an opening: the caller's lock state (for a dialog, which ran its handlers
// unlocked), its lockMessages and its screen lock come back.
int32_t Finish(Opening &opening, int32_t result)
{
    if (opening.restore_locks) RyLockStateSnapshot::Restore(opening.locks);
    if (opening.locked_messages_here) RyLockMessages = opening.lock_messages;
    RyRedrawRestoreLockScreen(opening.lock_count);
    return result;
}

// Listed once among the open stacks, on top of those of its mode.
void JoinOpenStacks(RyStack &stack)
{
    if (RyOpenStacks == nullptr) return;
    RyOpenStacks->Remove(&stack);
    if (!RyOpenStacks->Add(&stack)) RyErrorReset();
}

} // namespace

int32_t RyStack::OpenWindow(RyStackWindowMode mode)
{
    // The builders' open: counted and shown in the mode, with no message and no placement.
    m_mode = mode;
    if (m_current_card == nullptr) m_current_card = m_cards;
    if (GetOpenCount() == 0) LoadExternals();
    (void)EnsureWindow();
    // The card counts each opening, as a close closes it once.
    CountOpening();
    if (m_current_card != nullptr)
    {
        // The card takes the stack's size, as in the whole opening: controls made on it by
        // script are placed in the middle of that size.
        (void)m_current_card->Open();
        UpdateCardRect();
    }
    JoinOpenStacks(*this);
    // Shown in its mode once the card is open, so the first paint has something to draw.
    if (HasWindow() && (GetFlags() & kRyObjectFlagVisible) != 0)
    {
        BuildWindowTitle();
        RyScreenContextGet().ShowWindow(m_window, 0);
    }
    return 1;
}

void RyStack::SetIconicState(bool iconic)
{
    if (IsIconic() == iconic) return;
    SetState(iconic, kRyStackStateIconic);
    if (iconic)
        RyIconifiedStackCount++;
    else if (RyIconifiedStackCount > 0)
        RyIconifiedStackCount--;
}

void RyStack::ShowOpenedWindow()
{
    if (!HasWindow()) return;
    // Where the window belongs first, so that it never shows at its old place.
    ApplyDeferredGeometry();
    BuildWindowTitle();
    RyScreenContextGet().ShowWindow(m_window, 0);
}

int32_t RyStack::OpenAgain(RyStackWindowMode mode)
{
    RyScreenContext &screen = RyScreenContextGet();
    if (IsIconic())
    {
        if (HasWindow()) screen.UniconifyWindow(m_window);
        SetIconicState(false);
    }
    else if (RyRedrawIsScreenLocked())
    {
        SetState(true, kRyStackStateShowPending);
        RyRedrawSetScreenDirty();
    }
    else if (HasWindow())
    {
        screen.RaiseWindow(m_window);
        constexpr uint32_t busy = uint32_t(kRyObjectStateFocused) | kRyStackStateOpening |
                                  kRyStackStateIconic | kRyStackStateClosing;
        if (mode < kRyStackModePulldown && mode != kRyStackModePalette &&
            (GetFlags() & kRyObjectFlagVisible) != 0 && (GetState() & busy) == 0)
            screen.SetInputFocus(m_window);
    }
    if (RyOpenStacks != nullptr) RyOpenStacks->BringToTop(this);
    if ((GetFlags() & kRyStackFlagDynamicPaths) != 0)
        RyObjectHandle::AssignFromObject(RyDynamicCard, m_current_card);
    return 1;
}

int32_t RyStack::OpenWindow(const RyRectangle &reference, RyStackWindowMode mode, RyStack *owner,
                            uint32_t position, uint32_t alignment)
{
    if ((GetState() & (kRyStackStateOpening | kRyStackStateClosing | kStateBeingDeleted)) != 0)
        return 1;
    if (RyStacksToDelete != nullptr) RyStacksToDelete->Remove(this);
    bool open = GetMode() != kRyStackModeClosed;
    if (mode == kRyStackModeCurrent)
    {
        uint32_t style = GetStyle();
        mode = open ? RyStackWindowMode(m_mode)
                    : RyStackWindowMode(style == 0 ? kRyStackModeEditable : style + 2);
    }
    if (mode == kRyStackModeEditable && CantModify()) mode = kRyStackModeTopLevel;

    // The reference may be this stack's own rectangle, which the placement changes.
    RyRectangle r = reference;
    Opening opening;
    opening.self = RyOwnedHandle::Retaining(GetHandle());
    opening.lock_count = RyLockScreenCount;
    opening.lock_messages = RyLockMessages;
    if (open)
    {
        if (mode == m_mode && owner == nullptr) return OpenAgain(mode);
        RyLockMessages = true;
        opening.locked_messages_here = true;
        CloseWindow();
        if (!opening.self.IsValid()) return Finish(opening, 0);
    }
    // A new mode, or a new owner, needs a window of its own.
    if ((mode != m_mode || owner != nullptr) && HasWindow())
    {
        ReleaseWindow();
        m_window_title.reset();
    }
    m_open_position = position;
    m_open_alignment = alignment;
    m_mode = mode;
    if (owner != nullptr) SetOwnerStack(owner);
    if (GetOpenCount() == 0) LoadExternals();
    (void)EnsureWindow();
    CountOpening();

    if (IsTopLevelMode(mode))
        RyObjectHandle::AssignFromObject(RyHomeStack, this);
    else if (mode >= kRyStackModeModal)
        PlaceWindow(r, mode, position);
    (void)EnsureCard();

    RyRedrawLockScreen();
    JoinOpenStacks(*this);
    if (m_current_card != nullptr)
    {
        (void)m_current_card->Open();
        UpdateCardRect();
    }
    // Handlers of a dialog start with messages, recent cards and error dialogs unlocked; a
    // reopening in another mode stays silent.
    uint32_t locked_count = RyLockScreenCount;
    RyLockStateSnapshot::Save(opening.locks);
    RyLockScreenCount = locked_count;
    opening.restore_locks = mode >= kRyStackModeModeless;
    if (opening.restore_locks)
    {
        RyResetLockState(true);
        RyLockScreenCount = locked_count;
        if (opening.locked_messages_here) RyLockMessages = true;
    }
    FitToScreen(mode);

    SetState(true, kRyStackStateOpening);
    if ((GetFlags() & kRyStackFlagDynamicPaths) != 0)
        RyObjectHandle::AssignFromObject(RyDynamicCard, m_current_card);
    Sent sent = SendPhase(*this, opening.self, true);
    if (sent == Sent::kStackGone) return Finish(opening, 0);
    if (sent == Sent::kFailed)
    {
        SetState(false, uint32_t(kRyObjectStateFocused) | kRyStackStateOpening);
        DirtyAll();
        (void)RyRedrawUnlockScreen();
        ShowOpenedWindow();
        return Finish(opening, 0);
    }
    RyCard *card = m_current_card;
    FitMenuWindow(r, mode);
    (void)RyRedrawUnlockScreen();
    if (card != nullptr)
    {
        if (IsTopLevelMode(mode) && RyRecentCards != nullptr && !RyRecentCards->Add(card))
            RyErrorReset();
        DirtyAll();
        InvalidateTitle();
    }

    if ((GetFlags() & kRyObjectFlagVisible) != 0)
    {
        DirtyAll();
        ShowOpenedWindow();
        // A window the window layer placed elsewhere on showing it: the stack takes that
        // place before its open handlers run. Menus and tool tips stay where they were put.
        if (mode <= kRyStackModeSheet && EnsureWindow()) Reconfigure();
        // A "moveStack" handler may have deleted or closed the stack: its opening is over.
        if (!opening.self.IsValid()) return Finish(opening, 0);
        if (GetWindowOpenings() == 0)
        {
            SetState(false, kRyStackStateOpening);
            return Finish(opening, 1);
        }
    }
    sent = SendPhase(*this, opening.self, false);
    if (sent == Sent::kStackGone) return Finish(opening, 0);
    SetState(false, kRyStackStateOpening);
    if (sent == Sent::kFailed) return Finish(opening, 0);
    if ((GetFlags() & kRyObjectFlagVisible) != 0) RyStackShowCursorAtMouse(*this);

    int32_t result = 1;
    if (IsModalMode(mode))
    {
        RyScreenContext &screen = RyScreenContextGet();
        while (opening.self.IsValid() && GetWindowOpenings() > 0 && IsModalMode(m_mode) &&
               RyQuitFlag == 0)
        {
            RyResetLockState(false);
            if ((RyPendingActions & kRyPendingScreenUpdate) != 0)
                RyEngineDoPendingActions(kRyPendingScreenUpdate);
            screen.HandleSignals();
            if (screen.Wait(kModalWaitLimit, true, true) && RyQuitFlag == 0)
            {
                RyExecErrors->Add(kRyExecErrorWaitAborted, 0, 0);
                result = 0;
                break;
            }
        }
        if (!opening.self.IsValid()) return Finish(opening, result);
        if (result == 1)
            m_mode = kRyStackModeClosed;
        else
        {
            CloseWindow();
            if (opening.self.IsValid()) CheckDestroy();
        }
    }
    return Finish(opening, result);
}
