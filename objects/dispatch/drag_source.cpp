// A drag begun in one of the engine's windows. The source's "dragStart" handler puts what the
// drag carries on the drag board; the screen runs the drag with the actions the script allows
// and answers the action taken; the source then hears "dragEnd", unless a drop inside the
// engine already took the drag and told it.
#include "objects/dispatch/dispatch.h"
#include "objects/object/handle.h"
#include "objects/object/owned_handle.h"
#include "objects/system/clipboard.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/lock_state.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

// The source stops being under the mouse: the drag, not the press, follows the pointer now.
void LeaveSource(RyObject &source, RyStack &stack)
{
    if (source.GetType() > kRyTypeCard)
    {
        if (RyObjectHandle::Get(RyMouseControl) == &source) RyControl::ReleaseMouseControl();
        if (RyCard *card = static_cast<RyControl &>(source).GetCard())
            card->SetMouseControl(nullptr, false);
    }
    RyStackResetCursor(&stack, false);
    stack.MouseLeave();
}

} // namespace

void RyDispatch::DoDragSource(const RyPlatformWindow &window)
{
    if (m_drag_source) return;
    RyStack *stack = FindStackByWindowId(window);
    if (stack == nullptr) return;
    stack->DragStart();
    RyOwnedHandle source = RyOwnedHandle::Retaining(RyDragSource);
    RyObject *object = RyObjectHandle::Get(source);
    if (RyDragBoard == nullptr || RyDragBoard->IsEmpty() || object == nullptr)
    {
        if (RyDragBoard != nullptr) RyDragBoard->Clear();
        return;
    }
    m_drag_source = true;
    m_drag_end_sent = false;
    RyDragCount += 1;
    LeaveSource(*object, *stack);
    // The image a script set shows under the pointer, found as the source's own icons are.
    RyObject *image = RyDragImage != 0 ? object->ResolveImageById(RyDragImage) : nullptr;
    (void)RyDragBoard->Lock();
    RyDragAction = RyScreenContextGet().DoDragDrop(RyAllowableDragActions, image,
                                                   RyPoint{RyDragImageOffsetX, RyDragImageOffsetY});
    // A drop inside the engine told the source already; any other end is told here.
    CompleteDrop(true, RyDragAction);
    RyDragBoard->Clear();
    (void)RyDragBoard->Unlock();
    RyObjectHandle::AssignFromObject(RyDragSource, nullptr);
    RyObjectHandle::AssignFromObject(RyDragDestination, nullptr);
    RyObjectHandle::AssignFromObject(RyDropChunkField, nullptr);
    m_drag_source = false;
}
