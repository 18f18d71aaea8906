// The stack's share of window input: while the stack is open, its current card takes it. A
// release is followed by a move to where the mouse is, so that the control under it is found
// again once the press no longer holds the mouse. A stack that loses the keyboard focus while
// open is suspended until it gains it again.
#include "foundation/values/error.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/handle.h"
#include "objects/object/owned_handle.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/lock_state.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"
#include "stack/window/redraw.h"
#include "stack/window/tool_tip.h"

namespace
{

constexpr const char *kEscapeText = "\033";
constexpr uint32_t kEscapeKey = 0xFF1B;

RyCard *InputCard(RyStack &stack)
{
    return stack.GetOpenCount() != 0 ? stack.GetCurrentCard() : nullptr;
}

// An object whose script handles "idle" (or a stack with an idle hook) hears it after the idle
// interval, any earlier one given up.
void ScheduleIdle(RyObject &object)
{
    bool wants = object.GetType() == kRyTypeStack
                     ? static_cast<RyStack &>(object).WantsIdle()
                     : object.HasHandler(kRyHandlerKindCommand, kRyIdleName);
    if (object.GetHandle() == nullptr || !wants) return;
    RyScreenContext &screen = RyScreenContextGet();
    screen.CancelMessages(object.GetHandle(), kRyIdleName);
    if (!screen.DelayMessage(object.GetHandle(), kRyIdleName, RyIdleRate)) RyErrorReset();
}

} // namespace

bool RyStack::KeyDown(const char *text, uint32_t key)
{
    RyCard *card = InputCard(*this);
    if (card == nullptr) return false;
    return card->KeyDown(text, key) || TakeKey(key);
}

bool RyStack::KeyUp(const char *text, uint32_t key)
{
    RyCard *card = InputCard(*this);
    if (card == nullptr) return false;
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    bool handled = card->KeyUp(text, key);
    // The keys move the focus through a menu's items: the focused one stays in view.
    if (self.IsValid() && IsMenuScrolled()) EnsureMenuItemVisible();
    return handled;
}

bool RyStack::MouseMove(int16_t x, int16_t y)
{
    RyCard *card = InputCard(*this);
    if (card == nullptr) return false;
    RyStackResetCursor(this, false);
    // In a scroll zone of a menu the card hears a point outside every item.
    if (IsMenuScrolled() && MenuAutoscroll(x, y))
    {
        card = InputCard(*this);
        return card != nullptr && card->MouseMove(-32767, -32767);
    }
    return card->MouseMove(x, y);
}

void RyStack::MouseLeave()
{
    RyCard *card = InputCard(*this);
    if (card == nullptr) return;
    if (GetEffectiveTool(card) != kRyToolSelect) card->MouseLeave();
    // The text cursors a field asked for go with the mouse, unless a press is held.
    if (RyTextCursorCount != 0 &&
        !(card = InputCard(*this), card != nullptr && card->IsMouseHeld()))
        RyTextCursorCount = 0;
}

bool RyStack::MouseDown(uint32_t button)
{
    RyCard *card = InputCard(*this);
    return card != nullptr && card->MouseDown(button);
}

bool RyStack::MouseUp(uint32_t button, bool released_outside)
{
    RyCard *card = InputCard(*this);
    if (card == nullptr) return false;
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    bool handled = card->MouseUp(button, released_outside);
    if (RyObjectHandle::IsValid(self) && RyObjectHandle::Get(RyInputState.mouse_stack) == this)
        if (RyCard *now = InputCard(*this))
            now->MouseMove(RyInputState.mouse_x, RyInputState.mouse_y);
    return handled;
}

bool RyStack::DoubleDown(uint32_t button)
{
    RyCard *card = InputCard(*this);
    return card != nullptr && card->DoubleDown(button);
}

bool RyStack::DoubleUp(uint32_t button)
{
    RyCard *card = InputCard(*this);
    return card != nullptr && card->DoubleUp(button);
}

void RyStack::EnterWindow()
{
    RyCard *card = InputCard(*this);
    if (card == nullptr) return;
    RyStackResetCursor(this, false);
    RyObjectSend(*card, "mouseEnter");
}

void RyStack::PointerGrabLost(uint32_t button)
{
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    if (button != 0) MouseUp(button, false);
    if (!self.IsValid()) return;
    bool lock_messages = RyLockMessages;
    RyLockMessages = true;
    KeyDown(kEscapeText, kEscapeKey);
    if (self.IsValid()) KeyUp(kEscapeText, kEscapeKey);
    RyLockMessages = lock_messages;
    if (self.IsValid()) MouseLeave();
}

void RyStack::KeyFocusIn()
{
    RyCard *card = InputCard(*this);
    if (card == nullptr) return;
    if (RyOpenStacks != nullptr) RyOpenStacks->BringToTop(this);
    RyObjectHandle::AssignFromObject(RyFocusedStack, this);
    // A document window coming forward counts as a visit to its card; a dialog or palette does
    // not, nor a group's editing card.
    bool document = m_mode == kRyStackModeEditable || m_mode == kRyStackModeTopLevel;
    if (document && GetEditingGroup() == nullptr && RyRecentCards != nullptr &&
        !RyRecentCards->Add(card))
        RyErrorReset();
    if ((GetState() & kRyStackStateSuspended) != 0)
    {
        // The card's handler may focus another stack, or delete this one.
        RyOwnedHandle held = RyOwnedHandle::Retaining(GetHandle());
        RyObjectSend(*card, "resumeStack");
        bool kept = RyObjectHandle::IsValid(held) && RyObjectHandle::Get(RyFocusedStack) == this;
        if (!kept) return;
        SetState(false, kRyStackStateSuspended);
        card = InputCard(*this);
        if (card == nullptr) return;
    }
    if ((GetState() & kRyObjectStateFocused) != 0) return;
    SetState(true, kRyObjectStateFocused);
    if (GetEffectiveTool(nullptr) == kRyToolBrowse) card->KeyFocusIn();
    UpdateMenubar();
    ScheduleIdle(*this);
    ScheduleIdle(*card);
}

void RyStack::KeyFocusOut()
{
    if (RyObjectHandle::Get(RyFocusedStack) == this)
        RyObjectHandle::AssignFromObject(RyFocusedStack, nullptr);
    bool had_focus = (GetState() & kRyObjectStateFocused) != 0;
    SetState(false, kRyObjectStateFocused);
    RyCard *card = InputCard(*this);
    if (card == nullptr) return;
    if (had_focus)
    {
        RyOwnedHandle held = RyOwnedHandle::Retaining(GetHandle());
        RyObjectSend(*card, "suspendStack");
        bool back = !RyObjectHandle::IsValid(held) || RyObjectHandle::Get(RyFocusedStack) == this;
        if (back) return;
        SetState(true, kRyStackStateSuspended);
        card = InputCard(*this);
        if (card == nullptr) return;
    }
    card->KeyFocusOut();
}

void RyStack::DragStart()
{
    if (RyCard *card = InputCard(*this)) card->DragStart();
}

void RyStack::WheelStep(uint32_t key)
{
    RyCard *card = InputCard(*this);
    if (card == nullptr) return;
    if (RyControl *control = card->GetMouseControl())
        (void)(RyObjectSendKeyDown(*control, "", key) || control->KeyDown("", key));
    else
        card->KeyDown("", key);
}

void RyStack::Iconify()
{
    if (IsIconic()) return;
    RyToolTipClearCurrent();
    SetIconicState(true);
    if (RyCard *card = InputCard(*this)) RyObjectSend(*card, "iconifyStack");
}

void RyStack::Uniconify()
{
    if (!IsIconic()) return;
    SetIconicState(false);
    if (RyOpenStacks != nullptr) RyOpenStacks->BringToTop(this);
    RyOwnedHandle held = RyOwnedHandle::Retaining(GetHandle());
    if (RyCard *card = InputCard(*this)) RyObjectSend(*card, "uniconifyStack");
    if (!held.IsValid()) return;
    DirtyAll();
    RyStackShowCursorAtMouse(*this);
    SetState(true, kRyStackStateTitleStale);
    m_window_title.reset();
    RyRedrawSetScreenDirty();
}

void RyStack::CloseRequest()
{
    RyCard *card = InputCard(*this);
    if (card == nullptr) return;
    RyOwnedHandle held = RyOwnedHandle::Retaining(GetHandle());
    RyExecStatus status = RyObjectSend(*card, "closeStackRequest");
    bool close = RyObjectHandle::IsValid(held) &&
                 (status == kRyExecStatusPass || status == kRyExecStatusNotHandled);
    if (!close) return;
    KeyFocusOut();
    CloseWindow();
}
