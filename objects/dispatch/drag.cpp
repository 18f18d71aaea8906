// Another program's drag over the engine's windows: while it is over them the drag flag is set,
// so that the cards and controls under it hear "dragEnter", "dragMove" and "dragLeave" in place
// of the mouse's messages, and the drag board, which holds what the drag offers, stays locked.
// A drop the handlers accepted is completed there (drop.cpp).
#include "objects/dispatch/dispatch.h"
#include "objects/object/handle.h"
#include "objects/system/clipboard.h"
#include "platform/interface/screen_context.h"
#include "stack/control/field_control.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

constexpr uint32_t kDragActionNone = 0;

RyStack *StackOf(RyObjectHandle *handle)
{
    RyObject *object = RyObjectHandle::Get(handle);
    return object != nullptr && object->GetType() == kRyTypeStack ? static_cast<RyStack *>(object)
                                                                  : nullptr;
}

} // namespace

void RyDispatch::DragEnter(const RyPlatformWindow &window)
{
    RyStack *stack = FindStackByWindowId(window);
    if (stack == nullptr) return;
    if (!RyDragging)
    {
        RyDragging = true;
        if (RyDragBoard != nullptr) RyDragBoard->Lock();
        // What an earlier drag's handlers answered is no answer to this one.
        RyDragAction = kDragActionNone;
    }
    RyStack *previous = StackOf(m_drag_target);
    if (previous != nullptr && previous != stack) previous->MouseLeave();
    RyObjectHandle::AssignFromObject(m_drag_target, stack);
    m_drag_moved = false;
}

uint32_t RyDispatch::DragMove(const RyPlatformWindow &window, int16_t x, int16_t y)
{
    RyStack *stack = FindStackByWindowId(window);
    if (stack == nullptr || !RyDragging) return kDragActionNone;
    uint16_t modifiers = RyScreenContextGet().GetModifierState();
    if (m_drag_moved && stack == StackOf(m_drag_target) && x == m_drag_x && y == m_drag_y &&
        modifiers == m_drag_modifiers)
        return m_drag_action;
    RyObjectHandle::AssignFromObject(m_drag_target, stack);
    m_drag_moved = true;
    m_drag_x = x;
    m_drag_y = y;
    m_drag_modifiers = modifiers;
    RyPoint at = stack->WindowToStackLoc({x, y});
    stack->MouseMove(at.x, at.y);
    m_drag_action = RyDragAction;
    return m_drag_action;
}

void RyDispatch::DragLeave(const RyPlatformWindow &window)
{
    if (!RyDragging) return;
    RyStack *stack = FindStackByWindowId(window);
    RyStack *target = StackOf(m_drag_target);
    if (stack != nullptr && stack == target) target->MouseLeave();
    RyObjectHandle::AssignFromObject(m_drag_target, nullptr);
    RyObjectHandle::AssignFromObject(RyDragDestination, nullptr);
    m_drag_moved = false;
    RyDragging = false;
    if (RyDragBoard != nullptr) RyDragBoard->Unlock();
}

uint32_t RyDispatch::DragDrop(const RyPlatformWindow &window)
{
    RyStack *stack = FindStackByWindowId(window);
    if (stack == nullptr || !RyDragging) return kDragActionNone;
    uint32_t action = RyDragAction;
    if (action != kDragActionNone) CompleteDrop(false, action);
    // A field the drag was over stops following the pointer, whatever the drop did.
    if (RyObject *destination = RyObjectHandle::Get(RyDragDestination);
        destination != nullptr && destination->GetType() == kRyTypeField)
        static_cast<RyFieldControl *>(destination)->EndDropTarget();
    RyObjectHandle::AssignFromObject(m_drag_target, nullptr);
    RyObjectHandle::AssignFromObject(RyDragDestination, nullptr);
    RyObjectHandle::AssignFromObject(RyDropChunkField, nullptr);
    m_drag_moved = false;
    RyDragging = false;
    // No leave follows a drop: the lock the enter took ends here.
    if (RyDragBoard != nullptr)
    {
        RyDragBoard->Clear();
        RyDragBoard->Unlock();
    }
    return action;
}
