// The pointer's and the keyboard's view of an object after it changed: what is under the pointer
// is asked again when the change may have moved it, so that enter and leave messages follow.
#include "objects/engine/event_queue.h"
#include "objects/object/object.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"

void RyObject::RefreshFocusAfterChange(bool drop_focus, bool update_group)
{
    auto *mouse_stack = dynamic_cast<RyStack *>(RyObjectHandle::Get(RyInputState.mouse_stack));
    RyObject *own_stack = GetStack();
    RyCard *under = mouse_stack != nullptr ? mouse_stack->GetCurrentCard() : nullptr;
    bool affected = false;
    if (GetOpenCount() != 0 && under != nullptr && own_stack == mouse_stack)
    {
        const RyRectangle &rect = GetRect();
        int16_t x = RyInputState.mouse_x, y = RyInputState.mouse_y;
        if (IsVisible(false))
            affected =
                x >= rect.x && y >= rect.y && x < rect.x + rect.width && y < rect.y + rect.height;
        else if (RyControl *control = under->GetMouseControl())
            affected = IsOrContains(control);
    }
    auto *control = dynamic_cast<RyControl *>(this);
    if (drop_focus && (GetState() & kRyObjectStateFocused) != 0)
    {
        auto *stack = dynamic_cast<RyStack *>(own_stack);
        if (RyCard *card = stack != nullptr ? stack->GetCurrentCard() : nullptr)
            card->KeyFocusOut();
        if (control != nullptr) control->SetState(false, kRyControlStateGrabbed);
    }
    if (update_group && control != nullptr) (void)control->ResizeParentGroup();
    if (affected) (void)under->MouseMove(RyInputState.mouse_x, RyInputState.mouse_y);
}
