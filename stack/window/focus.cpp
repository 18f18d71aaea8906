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
