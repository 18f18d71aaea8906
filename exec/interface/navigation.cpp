// The go command and the card stacks: going to a card of any stack, in its own window, in
// another stack's window or in a mode; walking the recent cards; pushing and popping cards;
// and closing a stack. The card switch itself is the stack's; what this adds is finding the
// window, the mode and the parent, the saved debugger and context state around the change, and
// what becomes the default stack afterwards.
#include "exec/interface/interface.h"
#include "foundation/values/error.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/context_stack.h"
#include "objects/engine/state.h"
#include "objects/object/owned_handle.h"
#include "platform/interface/screen_context.h"
#include "script/error_numbers.h"
#include "script/result_variable.h"
#include "script/variable.h"
#include "stack/card/card.h"
#include "stack/core/engine_lists.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/core/visual_effects.h"
#include "stack/window/redraw.h"

namespace
{

RyStack *DefaultStack()
{
    // Looked up through the handle at each call, because scripts that run between two calls may
    // change or delete the default stack. Callers must be ready for null.
    return RyStackOf(RyObjectHandle::Get(RyDefaultStack));
}

// Null counts as closed, so callers can pass a failed lookup straight in.
bool IsOpen(const RyStack *stack)
{
    return stack != nullptr && stack->GetOpenCount() > 0;
}

// Takes no null: callers test the pointer first, as IsOpen does for the default stack in
// GetDialogParentStack.
bool IsVisible(const RyStack *stack)
{
    return (stack->GetFlags() & kRyObjectFlagVisible) != 0;
}

// Lets a go without a card keep an explanation that an earlier step has already left in the
// result, instead of covering it with "No such card".
bool ResultIsUnset()
{
    return RyTheResult == nullptr || RyTheResult->IsEmpty();
}

bool IsMenuMode(uint32_t mode)
{
    return mode == kRyStackModePulldown || mode == kRyStackModePopup || mode == kRyStackModeOption;
}

// A window text that is all digits names a window by its id.
bool ParseWindowId(RyStringRef text, uintptr_t &r_id)
{
    uint32_t length = RyStringGetLength(text);
    // Nineteen digits at most fit a 64-bit id without overflow, so the loop needs no check of its
    // own. Empty text is no id either.
    if (length == 0 || length > 19) return false;
    uintptr_t id = 0;
    for (uint32_t i = 0; i < length; i++)
    {
        char16_t unit = RyStringGetCharAtIndex(text, i);
        if (unit < u'0' || unit > u'9') return false;
        // "120" builds up as 1, 12, 120. The caller's r_id is written only after the last digit
        // has passed, so a text such as "12a" leaves it untouched.
        id = id * 10 + uintptr_t(unit - u'0');
    }
    r_id = id;
    return true;
}

// The stack whose window a go names: the default stack for "the window of this stack", the
// owner of the native window for a number, else the stack of the name.
RyStack *FindWindowStack(RyStringRef window, bool this_window)
{
    // "This stack" wins over any window text that is passed along with it.
    if (this_window) return DefaultStack();
    if (window == nullptr || RyDispatcher == nullptr) return nullptr;
    uintptr_t id = 0;
    if (ParseWindowId(window, id)) return RyDispatcher->FindStackByWindow(id);
    RyOwned<RyName> name;
    if (!RyNameCreate(window, name.out()))
    {
        // A name that cannot be made is treated as a stack that was not found; the go then reports
        // one window error for both.
        RyErrorReset();
        return nullptr;
    }
    return RyDispatcher->FindStackByName(name);
}

// The debugger's retry flag is clear while the card changes, and comes back afterwards.
class RetrySuspended
{
  public:
    // The old value is put back by the destructor, so early returns are covered and nested uses
    // unwind in the right order.
    RetrySuspended() : m_saved(RyDebugErrorRetry) { RyDebugErrorRetry = false; }
    ~RetrySuspended() { RyDebugErrorRetry = m_saved; }
    RetrySuspended(const RetrySuspended &) = delete;
    RetrySuspended &operator=(const RetrySuspended &) = delete;

  private:
    bool m_saved;
};

// Opens the stack in the mode, or moves an open one into it.
void OpenInMode(RyStack &stack, uint32_t mode)
{
    // A stack already open in the wanted mode is left alone. An open one in another mode is closed
    // first, since the mode is given when the window opens.
    if (stack.GetOpenCount() == 0 || stack.GetMode() != mode)
    {
        if (stack.GetOpenCount() > 0) stack.CloseWindow();
        stack.OpenWindow(RyStackWindowMode(mode));
    }
}

} // namespace

// Tries the default stack if it is open and visible, then the top stack if it is visible, and
// falls back on the stack passed in. A caller can therefore get its own stack back, which
// RyInterfaceGoCard has to refuse for sheets and drawers.
RyStack *RyExecInterface::GetDialogParentStack(RyStack *stack)
{
    RyStack *parent = DefaultStack();
    if (IsOpen(parent) && IsVisible(parent)) return parent;
    auto *top = static_cast<RyStack *>(RyObjectHandle::Get(RyTopStack));
    if (top != nullptr && IsVisible(top)) return top;
    return stack;
}

// Works in stages: check the mode against the running object, settle the effective mode, take over
// another stack's window if one is asked for, switch the card, then finish the swap and choose the
// default stack. Closing, focus changes and card switches can run scripts, so the stack and the
// card are held by handles and tested again before later use. Refusals throw before the card is
// switched.
void RyInterfaceGoCard(RyExecContext &context, RyCard *card, RyStringRef window, uint32_t mode,
                       bool this_window, uint32_t visibility)
{
    if (card == nullptr)
    {
        if (ResultIsUnset()) context.SetTheResultToStaticCString("No such card");
        return;
    }
    RyStack *stack = card->GetCardStack();
    if (stack == nullptr) return;
    // A raw pointer says nothing about deletion; these handles do, and the IsValid tests below
    // depend on them.
    RyOwnedHandle stack_held = RyOwnedHandle::Retaining(stack->GetHandle());
    RyOwnedHandle card_held = RyOwnedHandle::Retaining(card->GetHandle());
    RyObject *running = context.GetObject();
    RyStack *parent = nullptr;
    if (IsMenuMode(mode))
    {
        // A menu drops from the button whose handler asks for it.
        if (running == nullptr || running->GetType() != kRyTypeButton)
        {
            context.Throw(kRyExecErrorGoMenuMode);
            return;
        }
    }
    else
    {
        // The parent is used only to refuse a sheet or drawer on itself, further down. In the menu
        // modes it stays null, so that test cannot hold there.
        RyStack *running_stack = RyStackOf(running);
        parent =
            IsOpen(running_stack) ? running_stack : RyExecInterface::GetDialogParentStack(stack);
    }
    bool asks_window = this_window || window != nullptr;
    // "Current" and "closed" name no mode to open in: an open stack keeps the mode it has, and a
    // closed one opens as top level.
    uint32_t effective = mode;
    if (mode == kRyStackModeCurrent || mode == kRyStackModeClosed)
        effective = IsOpen(stack) ? stack->GetMode() : uint32_t(kRyStackModeTopLevel);
    // Read before any window changes hands, because taking one over may change the rectangle. The
    // resizeStack message needs the old size.
    uint16_t old_width = stack->GetRect().width;
    uint16_t old_height = stack->GetRect().height;

    RyStack *swapped = nullptr;
    if (asks_window)
    {
        RyStack *holder = FindWindowStack(window, this_window);
        // Covers a window that was not found as well as one whose stack is closed.
        if (!IsOpen(holder))
        {
            context.Throw(kRyExecErrorGoWindow);
            return;
        }
        // A stack asked to go into its own window has nothing to take over, and the go continues
        // as a plain card change.
        if (holder != stack)
        {
            // The picture for the visual effect must be taken while the holder still shows its
            // card, hence before the lock. With the screen already locked or no effect queued
            // there is nothing to prepare.
            if (!RyRedrawIsScreenLocked() && RyVisualEffectsQueued() &&
                holder->GetCurrentCard() != nullptr)
                holder->SnapshotForEffect(holder->GetCurrentCard()->GetRect());
            // Each refusal from here on undoes this lock before it throws. A swap that goes
            // through keeps it until the new card is in place.
            RyRedrawLockScreen();
            uint32_t held_mode = holder->GetMode();
            if (held_mode == kRyStackModeModal || held_mode == kRyStackModeSheet)
            {
                (void)RyRedrawUnlockScreen();
                context.Throw(kRyExecErrorGoWindow);
                return;
            }
            // Losing the key focus and closing a window can both run handlers that delete either
            // stack, so both are tested after each step.
            RyOwnedHandle holder_held = RyOwnedHandle::Retaining(holder->GetHandle());
            holder->KeyFocusOut();
            if (stack_held.IsValid() && holder_held.IsValid()) stack->CloseWindow();
            // The order of the tests matters: TakeOverWindow is reached only when both stacks
            // still exist.
            if (!stack_held.IsValid() || !holder_held.IsValid() || !stack->TakeOverWindow(*holder))
            {
                (void)RyRedrawUnlockScreen();
                context.Throw(kRyExecErrorGoWindow);
                return;
            }
            // The mode asked for no longer counts; the stack has whatever mode the takeover gave
            // it.
            effective = stack->GetMode();
            swapped = holder;
        }
    }
    else if (mode != kRyStackModeCurrent && effective >= kRyStackModeModeless)
        RyRedrawForceUnlockScreen();
    // A sheet or drawer hangs on another stack's window and cannot hang on its own. The two are
    // equal when an open stack's own script asks, or when GetDialogParentStack fell back on the
    // stack.
    if (parent == stack && (effective == kRyStackModeSheet || effective == kRyStackModeDrawer))
    {
        if (swapped != nullptr) (void)RyRedrawUnlockScreen();
        context.Throw(kRyExecErrorGoWindow);
        return;
    }

    bool failed = false;
    {
        // The block ends before the default stack is chosen, so the retry flag is back by then.
        RetrySuspended retry;
        // 0 leaves the visibility as it is, 1 sets the visible flag and 2 clears it. A window that
        // exists is hidden before the flag changes.
        if (visibility != 0 && stack->GetWindow() != nullptr)
            RyScreenContextGet().HideWindow(*stack->GetWindow());
        if (visibility == 1) stack->SetFlags(stack->GetFlags() | kRyObjectFlagVisible);
        if (visibility == 2) stack->SetFlags(stack->GetFlags() & ~uint32_t(kRyObjectFlagVisible));
        RyExecContextPush push(context);
        if (swapped != nullptr)
        {
            // The taken window is open already: the stack opens into it without a new one.
            (void)stack->Open();
            failed = stack->SetCurrentCard(card, true, true) == 0;
            // Opening the stack may have opened the card already; only a card with an open count
            // of 0 is opened here, so it is not counted twice.
            if (stack_held.IsValid() && stack->GetCurrentCard() != nullptr &&
                stack->GetCurrentCard()->GetOpenCount() == 0)
                (void)stack->GetCurrentCard()->Open();
        }
        else
        {
            // SetCurrentCard reports failure as 0. For a closed stack this is skipped, and failed
            // stays false.
            failed = IsOpen(stack) && stack->SetCurrentCard(card, true, true) == 0;
            // IsOpen is asked again because the switch above may have run scripts. The card is set
            // before the window opens, so the stack comes up on the right card.
            if (stack_held.IsValid() && card_held.IsValid() && !IsOpen(stack))
            {
                stack->SetCurrentCard(card);
                OpenInMode(*stack, effective);
            }
        }
        if (swapped != nullptr && stack_held.IsValid())
        {
            RyCard *shown = stack->GetCurrentCard();
            const RyRectangle &rect = stack->GetRect();
            // Sent only when the size really changed, new size first: a stack going from 400 by
            // 300 to 640 by 480 gets 640, 480, 400, 300.
            if (shown != nullptr && (rect.width != old_width || rect.height != old_height))
                RyObjectSendWithIntegers(*shown, "resizeStack",
                                         {rect.width, rect.height, old_width, old_height});
            // Ends the lock taken before the swap and plays the queued effects; a true answer
            // counts as a failed go.
            if (RyRedrawUnlockScreenWithEffects()) failed = true;
            // The stack that gave its window up closes without a word to its scripts.
            bool lock_messages = RyLockMessages;
            // The earlier value goes back afterwards instead of plain false, so messages a script
            // had locked itself stay locked.
            RyLockMessages = true;
            swapped->CloseWindow();
            RyLockMessages = lock_messages;
            if (stack_held.IsValid()) stack->KeyFocusIn();
        }
    }
    // Only editable and top-level stacks become the default stack. Going to a palette or a dialog
    // leaves the default where it was.
    if (stack_held.IsValid() &&
        (stack->GetMode() == kRyStackModeEditable || stack->GetMode() == kRyStackModeTopLevel))
        RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    // The abort key is tested first, so it is polled even when the go has already failed.
    if (RyScreenContextGet().CheckAbortKey() || failed) context.SetStatus(kRyExecStatusError);
}

void RyExecInterface::ExecGoCard(RyExecContext &context, RyCard *card, uint32_t mode,
                                 uint32_t visibility, bool this_window)
{
    // The last two arguments change places here. A bool and a uint32_t convert into each other
    // silently, so a mix-up would still compile.
    RyInterfaceGoCard(context, card, nullptr, mode, this_window, visibility);
}

void RyExecInterface::ExecGoCardInWindow(RyExecContext &context, RyCard *card, RyStringRef window,
                                         uint32_t visibility, bool this_window)
{
    // Modeless is only a starting value: once another stack's window is taken over, the mode is
    // read back from the stack.
    RyInterfaceGoCard(context, card, window, kRyStackModeModeless, this_window, visibility);
}

void RyExecInterface::ExecGoHome(RyExecContext &context, RyCard *card)
{
    RyStack *stack = card != nullptr ? card->GetCardStack() : nullptr;
    RyStack *current = DefaultStack();
    if (stack != nullptr && current != nullptr && current != stack)
    {
        // Closing the current stack runs its close handlers, which may delete the card. The
        // pointer is then dropped, and the go answers as for a missing card.
        RyOwnedHandle held = RyOwnedHandle::Retaining(card->GetHandle());
        ExecCloseStack(context, current);
        if (!held.IsValid()) card = nullptr;
    }
    // "Closed" lets an open stack keep its mode and opens a closed one as top level.
    RyInterfaceGoCard(context, card, nullptr, kRyStackModeClosed, false, 0);
}

void RyExecInterface::ExecGoRelative(RyExecContext &, bool forward, int32_t count)
{
    if (RyRecentCards == nullptr) return;
    RetrySuspended retry;
    // Going back is a negative step: back by 3 passes -3.
    RyRecentCards->GoRelative(forward ? count : -count);
}

void RyExecInterface::ExecGoRecent(RyExecContext &context)
{
    ExecGoRelative(context, false, 1);
}

void RyExecInterface::ExecGoToEnd(RyExecContext &, bool oldest)
{
    if (RyRecentCards == nullptr) return;
    RetrySuspended retry;
    RyRecentCards->GoToEnd(oldest);
}

void RyExecInterface::ExecPushCard(RyExecContext &, RyCard *card)
{
    // A push that fails is dropped silently, its error cleared so that it does not surface in a
    // later statement. A null card is ignored.
    if (card != nullptr && RyPushedCards != nullptr && !RyPushedCards->Push(card)) RyErrorReset();
}

void RyExecInterface::ExecPushCurrentCard(RyExecContext &context)
{
    RyStack *stack = DefaultStack();
    ExecPushCard(context, stack != nullptr ? stack->GetCurrentCard() : nullptr);
}

void RyExecInterface::ExecPushRecentCard(RyExecContext &context)
{
    if (RyRecentCards == nullptr) return;
    // Trimmed before counting, so that the test for two entries is made on the list as it stands
    // afterwards. With fewer than two there is no earlier card to push.
    RyRecentCards->Trim();
    if (RyRecentCards->Count() < 2) return;
    ExecPushCard(context, RyRecentCards->CardAt(-1));
}

// The newest pushed card, off the list; the first main stack's current card when none is.
static RyCard *PopNewest()
{
    if (RyPushedCards != nullptr)
    {
        // Trimmed first, so the count and the pop both see the cleaned list. The fallback below
        // takes nothing off the list, and the returned card does not tell which case it was.
        RyPushedCards->Trim();
        if (RyPushedCards->Count() > 0) return RyPushedCards->Pop();
    }
    RyStack *first = RyDispatcher != nullptr ? RyDispatcher->GetStacks() : nullptr;
    return first != nullptr ? first->GetCurrentCard() : nullptr;
}

void RyExecInterface::ExecPopCard(RyExecContext &context)
{
    RyCard *card = PopNewest();
    RyStack *stack = card != nullptr ? card->GetCardStack() : nullptr;
    if (stack == nullptr) return;
    // Set here because the go makes only editable and top-level stacks the default; a popped
    // card's stack becomes the default whatever its mode.
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    RyInterfaceGoCard(context, card, nullptr, kRyStackModeCurrent, false, 0);
}

void RyExecInterface::ExecPopCardInto(RyExecContext &context, PopDestination put, void *data)
{
    // Must be settled before the pop. With one card pushed the list is empty afterwards, just as
    // when nothing was pushed and the fallback card came back. Only a card that was really on the
    // list may be pushed again on failure.
    bool pushed = RyPushedCards != nullptr && (RyPushedCards->Trim(), RyPushedCards->Count() > 0);
    RyCard *card = PopNewest();
    if (card == nullptr) return;
    // The destination runs the caller's code, which may delete the card before it has to be pushed
    // back.
    RyOwnedHandle held = RyOwnedHandle::Retaining(card->GetHandle());
    RyStringRef text = nullptr;
    if (!card->FormatNameProperty(kRyPropertyLongId, 0, text))
    {
        RyErrorReset();
        if (pushed) ExecPushCard(context, card);
        return;
    }
    // Takes over the text made above, so it is released on each way out below.
    RyOwned<RyString> id(text);
    if (put(context, id, data)) return;
    // The destination refused: the card goes back where it was, so nothing is lost.
    if (pushed && held.IsValid()) ExecPushCard(context, card);
    context.Throw(kRyExecErrorPopDestination);
}

void RyExecInterface::ExecCloseDefaultStack(RyExecContext &context)
{
    if (RyStack *stack = DefaultStack()) ExecCloseStack(context, stack);
}

void RyExecInterface::ExecCloseStack(RyExecContext &, RyStack *stack)
{
    if (stack == nullptr) return;
    // The close sends the card's and the stack's close messages; a handler may delete it.
    RyOwnedHandle held = RyOwnedHandle::Retaining(stack->GetHandle());
    stack->CloseWindow();
    // The stack may be gone when this returns, so callers must not use their pointer again without
    // a handle of their own.
    if (held.IsValid()) stack->CheckDestroy();
}
