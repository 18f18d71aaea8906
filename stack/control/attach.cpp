// A control made by a script, a copy or a paste joins its card or group.
#include "foundation/values/error.h"
#include "objects/appearance/geometry.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"
#include "stack/window/engine_view.h"

// Gives a control a new id, an owner and a place among the controls of a group or card, then has
// Place centre it if it has no position yet. The paste path first requires an open, editable
// default stack, recentres a control whose middle lies off the current card, and ends in the same
// attach step.
bool RyControl::AttachAsNew(RyObject &container, RyStack &stack, bool invisible)
{
    uint32_t id = stack.NextObjectId();
    if (id == 0) return false;
    SetId(id);
    SetOwner(&container);
    // Only a card's control also enters the stack's own list; Delete relies on this split when it
    // takes the control out again.
    if (RyGroup *group = RyObjectAsGroup(&container))
        group->AppendControl(this);
    else if (container.GetType() == kRyTypeCard &&
             static_cast<RyCard &>(container).AddControlOnTop(this) != nullptr)
        stack.AppendControl(this);
    else
        return false;
    Place(0, invisible);
    return true;
}

bool RyControl::AttachAfterPaste()
{
    RyStack *stack = dynamic_cast<RyStack *>(RyObjectHandle::Get(RyDefaultStack));
    if (stack == nullptr || stack->GetOpenCount() == 0 || stack->GetMode() != kRyStackModeEditable)
        return false;
    RyCard *card = stack->GetCurrentCard();
    if (card == nullptr) return false;
    SetId(0);
    RyRectangle rect = GetRect();
    const RyRectangle &area = card->GetRect();
    if (!RyRectangleContainsPoint(area, rect.x + rect.width / 2, rect.y + rect.height / 2))
    {
        // A control wider than the card starts left of its edge: width 500 on a card 400 wide at x
        // 0 gives x -50.
        rect.x = int16_t(area.x + (int32_t(area.width) - rect.width) / 2);
        rect.y = int16_t(area.y + (int32_t(area.height) - rect.height) / 2);
        SetRect(rect);
    }
    if (!AttachAsNew(*card, *stack, false)) return false;
    if (GetEffectiveTool() == kRyToolPointer && GetOpenCount() != 0 && RySelection != nullptr)
    {
        RySelection->Clear(false);
        if (!RySelection->Add(this, true)) RyErrorReset();
        RedrawAll();
    }
    return true;
}
