// Undoing what was done to a control: a move goes back unless the control's location is
// locked; a resize swaps the rectangle it had with the one it has; a deleted control, which the
// undo list keeps aside, goes back on the current card of its stack at the layer it had, selected,
// and undoing once more deletes it again.
#include "objects/engine/predefined_names.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"

namespace
{

constexpr uint32_t kFlagLockLocation = 0x8000000;

void RenewChildren(RyGroup &group)
{
    RyControl *first = group.GetChildList();
    if (first == nullptr) return;
    RyControl *child = first;
    do
    {
        child->RenewHandle();
        child->SetOwner(&group);
        if (RyGroup *inner = RyObjectAsGroup(child)) RenewChildren(*inner);
        child = static_cast<RyControl *>(child->Next());
    } while (child != first);
}

} // namespace

void RyControl::ResetNestedOwners()
{
    RenewHandle();
    if (RyGroup *group = RyObjectAsGroup(this)) RenewChildren(*group);
}

void RyControl::Undo(RyUndoRecord &x_record)
{
    if (x_record.kind == kRyUndoMove)
    {
        // A control whose location is locked stays where it is.
        if ((GetFlags() & kFlagLockLocation) != 0) return;
        RedrawAll();
        RyRectangle rect = GetRect();
        rect.x = int16_t(rect.x - x_record.dx);
        rect.y = int16_t(rect.y - x_record.dy);
        SetRect(rect);
        RedrawAll();
        if (RyGroup *group = RyObjectAsGroup(GetOwner())) (void)group->ComputeRect(false);
        x_record.dx = int16_t(-x_record.dx);
        x_record.dy = int16_t(-x_record.dy);
        return;
    }
    if (x_record.kind == kRyUndoSize)
    {
        RyRectangle now = GetRect();
        SetRectAndRedraw(x_record.rect, false);
        if (RyGroup *group = RyObjectAsGroup(GetOwner())) (void)group->ComputeRect(false);
        x_record.rect = now;
        return;
    }
    if (x_record.kind == kRyUndoRedoDelete)
    {
        if (Delete(true)) x_record.kind = kRyUndoDelete;
        return;
    }
    if (x_record.kind != kRyUndoDelete) return;
    RyStack *stack = GetControlStack();
    RyCard *card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
    if (card == nullptr) return;
    stack->AppendControl(this);
    ResetNestedOwners();
    if (card->AddControlOnTop(this) == nullptr)
    {
        stack->RemoveControl(this);
        RemoveReferences();
        return;
    }
    (void)card->SetControlLayer(this, x_record.layer);
    if (RySelection != nullptr) (void)RySelection->Add(this, false);
    // Queued rather than sent: a handler must not run while the undo list is being walked.
    (void)RyScreenContextGet().PostMessageNow(GetHandle(), kRySelectedObjectChangedName, nullptr);
    x_record.kind = kRyUndoRedoDelete;
}
