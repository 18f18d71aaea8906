// Moving keyboard focus to a stack and to a control of its current card. Focus messages run
// scripts that may delete the field, the control or the stack, so each step checks them again.
#include "objects/object/owned_handle.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/control/field_control.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"

namespace
{

RyStack *StackOfObject(RyObject *object)
{
    RyObject *stack = object != nullptr ? object->GetStack() : nullptr;
    return stack != nullptr && stack->GetType() == kRyTypeStack ? static_cast<RyStack *>(stack)
                                                                : nullptr;
}

} // namespace

void RyCard::FocusControl(RyControl *control)
{
    if (m_controls == nullptr) return;
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    RyControl *focused = GetFocusedControl();
    if (focused != nullptr && focused != control)
    {
        KeyFocusOut();
        if (!self.IsValid()) return;
    }
    if (GetFocusedControl() != nullptr || control == nullptr) return;
    m_acting_default_button = nullptr;
    // The control itself, or the group on this card that holds it, takes the focus: each group
    // on the way down remembers the child the focus went to.
    RyControl *child = control;
    RyObject *up = control->GetOwner();
    while (up != nullptr && up != this && up->GetType() == kRyTypeGroup)
    {
        static_cast<RyGroup *>(up)->SetFocusedControl(child);
        child = static_cast<RyControl *>(up);
        up = up->GetOwner();
    }
    if (up != this || GetControlRef(child) == nullptr) return;
    SetFocusedControl(child);
    m_old_focused = nullptr;
    control->KeyFocusIn();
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
            if (field.IsValid() && RyFieldGetSelected() == active) RyFieldSetSelected(nullptr);
            if (field.IsValid())
            {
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
        if (RyFieldGetSelected() != nullptr)
        {
            if (m_current_card != nullptr) m_current_card->KeyFocusIn();
            return;
        }
    }
    constexpr uint32_t busy = uint32_t(kRyObjectStateFocused) | kRyStackStateOpening |
                              kRyStackStateIconic | kRyStackStateClosing;
    if (GetWindowOpenings() > 0 && (GetFlags() & kRyObjectFlagVisible) != 0 &&
        (GetState() & busy) == 0 && HasWindow())
        RyScreenContextGet().SetInputFocus(m_window);
    if (control != nullptr && self.IsValid() && m_current_card != nullptr)
        m_current_card->FocusControl(control);
}
