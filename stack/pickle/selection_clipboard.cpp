// The selection to and from the clipboard, duplicated in place and dragged.
#include <memory>
#include <new>

#include "foundation/collections/data.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/appearance/geometry.h"
#include "objects/engine/predefined_names.h"
#include "objects/io/stack_file_format.h"
#include "objects/object/owned_handle.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"
#include "stack/pickle/object_pickle.h"
#include "stack/window/engine_view.h"

namespace
{

// The lockLocation bit of the flags: such a control stays where it is.
constexpr uint32_t kMoveLockedFlag = 0x8000000;

// The selected objects now, in list order; null when nothing is selected.
std::unique_ptr<RyOwnedHandle[]> Remember(RySelectionList &selection, uint32_t &r_count)
{
    r_count = selection.Count();
    if (r_count == 0) return nullptr;
    std::unique_ptr<RyOwnedHandle[]> handles(new (std::nothrow) RyOwnedHandle[r_count]);
    if (handles == nullptr) return nullptr;
    for (uint32_t i = 0; i < r_count; i++)
        handles[i] = RyOwnedHandle::Retaining(selection.At(i)->GetHandle());
    return handles;
}

// The card a control is shown on, for its per-card data; 0 for cards and stacks.
uint32_t PartOf(RyObject &object)
{
    if (object.GetType() <= kRyTypeCard) return 0;
    RyObject *stack = object.GetStack();
    RyCard *card = stack != nullptr && stack->GetType() == kRyTypeStack
                       ? static_cast<RyStack *>(stack)->GetCurrentCard()
                       : nullptr;
    return card != nullptr ? card->GetId() : 0;
}

// A copy of the control beside it: a new id of its stack, on top of its card or last in its
// group. Null when it cannot be made.
RyControl *CopyInPlace(RyControl &control)
{
    RyObject *owner = control.GetOwner();
    RyObject *stack_object = control.GetStack();
    if (owner == nullptr || stack_object == nullptr || stack_object->GetType() != kRyTypeStack)
        return nullptr;
    RyControl *copy = control.Clone(false, 0, false);
    if (copy == nullptr) return nullptr;
    if (!copy->AttachAsNew(*owner, *static_cast<RyStack *>(stack_object), false))
    {
        delete copy;
        return nullptr;
    }
    if (RyGroup *group = RyObjectAsGroup(copy)) group->AssignMissingIds();
    return copy;
}

// The copy of the dragged control goes on with the drag: it can move, it has the mouse on its
// card, and the press and the drag are its own now; the source stays where it was.
constexpr uint32_t kDragBits = kRyControlStateDraggingSelection | kRyControlStatePressed;

// The copy takes the drag the source had (its bits taken before the source was deselected,
// which ends its drag).
void TakeOverDrag(RyControl &source, RyControl &copy, uint32_t drag_bits)
{
    copy.SetFlags(copy.GetFlags() & ~kMoveLockedFlag);
    RyObject *top = &copy;
    while (top->GetOwner() != nullptr && top->GetOwner()->GetType() != kRyTypeCard)
        top = top->GetOwner();
    auto *card = static_cast<RyCard *>(top->GetOwner());
    auto *top_control = dynamic_cast<RyControl *>(top);
    if (card != nullptr && top_control != nullptr) card->SetMouseControl(top_control, true);
    RyObjectHandle::AssignFromObject(RyMouseControl, &copy);
    copy.ChangeState(true, drag_bits);
    source.ChangeState(false, kDragBits);
}

} // namespace

bool RySelectionList::Copy()
{
    uint32_t count = 0;
    std::unique_ptr<RyOwnedHandle[]> handles = Remember(*this, count);
    if (handles == nullptr) return false;
    RyObjectPickleContext *pickle = RyObjectPickleBegin(true);
    bool copied = pickle != nullptr;
    for (uint32_t i = 0; copied && i < count; i++)
        if (RyObject *object = RyObjectHandle::Get(handles[i]))
            RyObjectPickleWrite(pickle, object, PartOf(*object));
    RyObject *lone = count == 1 ? RyObjectHandle::Get(handles[0]) : nullptr;
    RyOwned<RyData> data;
    copied = copied && RyObjectPickleFinish(pickle, data.out()) &&
             RyObjectPickleStoreOnClipboard(data, lone);
    if (!copied)
    {
        RyErrorReset();
        RyStackFileSetResult("can't write to clipboard");
        return false;
    }
    return true;
}

bool RySelectionList::Cut()
{
    uint32_t count = 0;
    std::unique_ptr<RyOwnedHandle[]> handles = Remember(*this, count);
    if (handles == nullptr || !Copy()) return false;
    RyObject *first = RyObjectHandle::Get(handles[0]);
    RyObject *stack = first != nullptr ? first->GetStack() : nullptr;
    RyOwnedHandle stack_handle =
        RyOwnedHandle::Retaining(stack != nullptr ? stack->GetHandle() : nullptr);
    Clear(false);
    // What is cut is on the clipboard, so it does not wait in the undo list.
    for (uint32_t i = 0; i < count; i++)
    {
        RyObject *object = RyObjectHandle::Get(handles[i]);
        if (object == nullptr) continue;
        if (auto *control = dynamic_cast<RyControl *>(object))
        {
            if (control->CanDelete() && control->Delete(false)) control->ScheduleDeletion(false);
        }
        else if (object->GetType() == kRyTypeCard && static_cast<RyCard *>(object)->Delete(true))
            object->ScheduleDeletion(false);
    }
    if (RyObject *owner = RyObjectHandle::Get(stack_handle))
        owner->Message(kRySelectedObjectChangedName, nullptr);
    return true;
}

RyObject *RySelectionList::Duplicate(RyObject *anchor)
{
    uint32_t count = 0;
    std::unique_ptr<RyOwnedHandle[]> handles = Remember(*this, count);
    if (handles == nullptr) return nullptr;
    Clear(false);
    RyObject *anchor_copy = nullptr;
    for (uint32_t i = 0; i < count; i++)
    {
        auto *control = dynamic_cast<RyControl *>(RyObjectHandle::Get(handles[i]));
        RyControl *copy = control != nullptr ? CopyInPlace(*control) : nullptr;
        if (copy == nullptr || !Add(copy, false)) continue;
        if (control == anchor) anchor_copy = copy;
    }
    if (anchor_copy != nullptr) anchor_copy->Message(kRySelectedObjectChangedName, nullptr);
    return anchor_copy;
}

void RySelectionList::BeginMove(int16_t x, int16_t y, bool duplicate)
{
    if (Count() == 0) return;
    m_move_origin = m_move_point = {x, y};
    m_move_duplicate = duplicate;
}

void RySelectionList::ContinueMove(int16_t x, int16_t y)
{
    RyObject *first = First();
    if (first == nullptr) return;
    // The first object lands on the grid, and the others keep their places beside it.
    RyRectangle rect = first->GetRect();
    int16_t left = int16_t(rect.x + (x - m_move_point.x));
    int16_t top = int16_t(rect.y + (y - m_move_point.y));
    RySnapToGrid(left);
    RySnapToGrid(top);
    int16_t dx = int16_t(left - rect.x);
    int16_t dy = int16_t(top - rect.y);
    if (m_move_duplicate && (dx != 0 || dy != 0))
    {
        m_move_duplicate = false;
        uint32_t drag_bits = first->GetState() & kDragBits;
        if (auto *copy = dynamic_cast<RyControl *>(Duplicate(first)))
            TakeOverDrag(*static_cast<RyControl *>(first), *copy, drag_bits);
    }
    for (uint32_t i = 0, count = Count(); i < count; i++)
    {
        auto *control = dynamic_cast<RyControl *>(At(i));
        if (control == nullptr || (control->GetFlags() & kMoveLockedFlag) != 0) continue;
        control->SetRectAndRedraw(RyRectangleOffset(control->GetRect(), dx, dy), false);
        (void)control->ResizeParentGroup();
    }
    m_move_point = {int16_t(m_move_point.x + dx), int16_t(m_move_point.y + dy)};
}

bool RySelectionList::EndMove()
{
    int16_t dx = int16_t(m_move_point.x - m_move_origin.x);
    int16_t dy = int16_t(m_move_point.y - m_move_origin.y);
    m_move_origin = m_move_point;
    if (dx == 0 && dy == 0) return false;
    if (RyUndo != nullptr)
    {
        RyUndo->FreeAll();
        for (uint32_t i = 0, count = Count(); i < count; i++)
            if (RyObject *object = At(i)) (void)RyUndo->Add(object, {kRyUndoMove, dx, dy, 0});
    }
    return true;
}
