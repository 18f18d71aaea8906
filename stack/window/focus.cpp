// Moving keyboard focus to a stack and to a control of its current card. Focus messages run
// scripts that may delete the field, the control or the stack, so each step checks them again.
#include "objects/object/owned_handle.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/control/field_control.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"
#include "stack/window/engine_view.h"

namespace
{

// Null for a null object, and for one whose GetStack answers nothing or something of another type,
// so the cast is made only on a real stack.
RyStack *StackOfObject(RyObject *object)
{
    RyObject *stack = object != nullptr ? object->GetStack() : nullptr;
    return stack != nullptr && stack->GetType() == kRyTypeStack ? static_cast<RyStack *>(stack)
                                                                : nullptr;
}

} // namespace

bool RyStack::MoveFocus(bool forward, bool from_start)
{
    if (GetWindowOpenings() == 0 || CantModify() || GetEffectiveTool(this) != kRyToolBrowse ||
        m_current_card == nullptr)
        return false;
    // Focus messages may delete this stack, so it is tested through the handle before any member
    // is touched again; the answer waits in a local.
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    bool taken =
        forward ? m_current_card->FocusNext(from_start) : m_current_card->FocusPrevious(from_start);
    if (self.IsValid() && IsMenuScrolled()) EnsureMenuItemVisible();
    return taken;
}

// More than a question: it moves the focus, and the result tells whether the card took it.
bool RyStack::CanFocusForward(bool from_start)
{
    return MoveFocus(true, from_start);
}

bool RyStack::CanFocusBackward(bool from_start)
{
    return MoveFocus(false, from_start);
}

void RyStack::FocusControl(RyControl *control)
{
    if (GetWindowOpenings() == 0) return;
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    RyFieldControl *active = RyFieldGetSelected();
    if (active != nullptr && control != nullptr)
    {
        if (active != control)
        {
            // The field with the selection gives it up and loses the focus, on whatever card
            // and stack it is.
            RyOwnedHandle field = RyOwnedHandle::Retaining(active->GetHandle());
            active->KeyFocusOut();
            // A handler may have selected another field meanwhile; only the old selection is
            // dropped.
            if (field.IsValid() && RyFieldGetSelected() == active) RyFieldSetSelected(nullptr);
            if (field.IsValid())
            {
                // The card that loses the focus is this stack's when the field is here, or the
                // field's own stack's when that one is focused; otherwise the field is told
                // directly.
                RyStack *home = StackOfObject(active);
                if (home == this && m_current_card != nullptr)
                    m_current_card->KeyFocusOut();
                else if (home != nullptr && (home->GetState() & kRyObjectStateFocused) != 0 &&
                         home->GetCurrentCard() != nullptr)
                    home->GetCurrentCard()->KeyFocusOut();
                else
                    active->KeyFocusOut();
            }
            if (!self.IsValid()) return;
        }
        // A selection left here is the wanted control itself or a field a handler chose; the card
        // takes the focus and the request ends.
        if (RyFieldGetSelected() != nullptr)
        {
            if (m_current_card != nullptr) m_current_card->KeyFocusIn();
            return;
        }
    }
    // In any of these states the window is not asked for input focus: it has it already, or is
    // opening, iconic or closing.
    constexpr uint32_t busy = uint32_t(kRyObjectStateFocused) | kRyStackStateOpening |
                              kRyStackStateIconic | kRyStackStateClosing;
    // Openings are tested again because the messages above may have closed the window.
    if (GetWindowOpenings() > 0 && (GetFlags() & kRyObjectFlagVisible) != 0 &&
        (GetState() & busy) == 0 && HasWindow())
        RyScreenContextGet().SetInputFocus(m_window);
    // With a null control only the window is focused.
    if (control != nullptr && self.IsValid() && m_current_card != nullptr)
        m_current_card->FocusControl(control);
}
