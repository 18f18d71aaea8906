// The end of a drop. A drag's source hears "dragEnd" once, however the drag ends; the control
// under a drop hears "dragDrop", and a field that took the drag puts the dropped text in where
// the pointer is unless a handler answered the message. Text dragged inside one field moves
// (or, with a copy, is copied) within it, and a drop back into its own selection changes
// nothing; text moved to another field leaves the field it came from once its source's
// "dragEnd" left that to the engine.
#include "objects/dispatch/dispatch.h"
#include "objects/object/handle.h"
#include "objects/object/owned_handle.h"
#include "objects/system/clipboard.h"
#include "stack/control/field_control.h"
#include "stack/core/object_messages.h"
#include "stack/window/engine_view.h"

namespace
{

constexpr uint32_t kActionNone = 0, kActionMove = 1;

bool Handled(RyExecStatus status)
{
    return status != kRyExecStatusPass && status != kRyExecStatusNotHandled;
}

RyFieldControl *FieldOf(RyObject *object)
{
    return object != nullptr && object->GetType() == kRyTypeField
               ? static_cast<RyFieldControl *>(object)
               : nullptr;
}

} // namespace

bool RyDispatch::SendDragEnd(RyObject &source, RyExecStatus &r_status)
{
    if (m_drag_end_sent) return false;
    m_drag_end_sent = true;
    r_status = RyObjectSend(source, "dragEnd");
    return true;
}

void RyDispatch::CompleteDrop(bool from_source, uint32_t action)
{
    RyOwnedHandle source = RyOwnedHandle::Retaining(m_drag_source ? RyDragSource : nullptr);
    RyOwnedHandle target = RyOwnedHandle::Retaining(RyDragDestination);
    RyExecStatus status = kRyExecStatusNotHandled;
    auto end_text_drag = [&source]
    {
        if (RyFieldControl *field = FieldOf(RyObjectHandle::Get(source))) field->EndTextDrag();
    };
    // Without a drop that took it, the source is told the drag is over and nothing more; the
    // source's side, which runs after the drop's, only makes sure of that.
    if (RyObject *ended = RyObjectHandle::Get(source);
        ended != nullptr &&
        (from_source || RyObjectHandle::Get(target) == nullptr || action == kActionNone))
    {
        if (SendDragEnd(*ended, status)) end_text_drag();
        return;
    }
    if (from_source) return;
    RyFieldControl *field = FieldOf(RyObjectHandle::Get(target));
    bool takes_text = field != nullptr && field->IsDropTarget() && RyDragBoard != nullptr;
    if (field != nullptr) field->EndDropTarget();
    if (takes_text && RyObjectHandle::Get(source) == field && field->IsDraggingText())
    {
        // Back into its own selection the text stays where it is.
        bool inside = field->IsDropInSelection();
        status = RyObjectSend(*field, "dragDrop");
        if (!inside && !Handled(status) && RyObjectHandle::IsValid(target))
            (void)field->DropText(*RyDragBoard, true, action == kActionMove);
        if (RyObject *ended = RyObjectHandle::Get(source);
            ended != nullptr && SendDragEnd(*ended, status))
            end_text_drag();
        return;
    }
    if (RyObject *object = RyObjectHandle::Get(target)) status = RyObjectSend(*object, "dragDrop");
    if (takes_text && !Handled(status) && RyObjectHandle::IsValid(target))
        (void)field->DropText(*RyDragBoard, false, false);
    RyObject *ended = RyObjectHandle::Get(source);
    if (ended == nullptr || !SendDragEnd(*ended, status)) return;
    RyFieldControl *origin = FieldOf(RyObjectHandle::Get(source));
    if (!Handled(status) && action == kActionMove && origin != nullptr && origin->IsDraggingText())
        (void)origin->DeleteDraggedText();
    end_text_drag();
}
