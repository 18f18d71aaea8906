// The root's lists of stacks that are not main stacks: the engine's own and the buttons'
// menus. Each stack sits in at most one ring, so the lists reuse the stack's own list node;
// the menu stack is held by handle, since its button may delete it while it is shown.
#include "objects/dispatch/dispatch.h"
#include "objects/object/handle.h"
#include "objects/object/owned_handle.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"

RyObjectHandle *RyMenuButton = nullptr;

namespace
{

bool InRing(const RyDListNode *head, const RyStack *stack)
{
    if (head == nullptr) return false;
    const RyDListNode *at = head;
    do
    {
        if (at == stack) return true;
        at = at->Next();
    } while (at != head);
    return false;
}

void Append(RyDListNode *&x_head, RyStack *stack)
{
    // A stack alone in its node is in no ring, so no walk of this one is needed: a menu of many
    // submenus appends each of them in constant time.
    if (stack == x_head) return;
    if (stack->IsAlone() || !InRing(x_head, stack)) RyDListNode::AppendTo(stack, x_head);
}

void Remove(RyDListNode *&x_head, RyStack *stack)
{
    if (InRing(x_head, stack)) (void)RyDListNode::RemoveFrom(stack, x_head);
}

} // namespace

void RyDispatch::AppendInternalStack(RyStack *stack)
{
    Append(m_internal_stacks, stack);
}

void RyDispatch::RemoveInternalStack(RyStack *stack)
{
    Remove(m_internal_stacks, stack);
}

bool RyDispatch::IsInternalStack(RyStack *stack) const
{
    return InRing(m_internal_stacks, stack);
}

void RyDispatch::AppendButtonMenuStack(RyStack *stack)
{
    Append(m_button_menu_stacks, stack);
}

void RyDispatch::RemoveButtonMenuStack(RyStack *stack)
{
    Remove(m_button_menu_stacks, stack);
}

bool RyDispatch::IsButtonMenuStack(RyStack *stack) const
{
    return InRing(m_button_menu_stacks, stack);
}

void RyDispatch::SetMenuStack(RyStack *stack, RyObject *button)
{
    m_menu_on_screen = false;
    RyObjectHandle::AssignFromObject(m_menu_stack, stack);
    RyObjectHandle::AssignFromObject(m_menu_button, button);
}

void RyDispatch::SetScreenMenuButton(RyControl *button)
{
    SetMenuStack(nullptr, button);
    m_menu_on_screen = button != nullptr;
}

RyControl *RyDispatch::GetScreenMenuButton() const
{
    return m_menu_on_screen ? static_cast<RyControl *>(RyObjectHandle::Get(m_menu_button))
                            : nullptr;
}

void RyDispatch::ClearMenuStack()
{
    RyObjectHandle::AssignFromObject(m_menu_stack, nullptr);
    RyObjectHandle::AssignFromObject(m_menu_button, nullptr);
    m_menu_on_screen = false;
}

void RyDispatch::CloseMenuButtonMenu()
{
    RyObject *button = RyObjectHandle::Get(m_menu_button);
    if (button == nullptr) return;
    // The closing forgets the record; the handle keeps the button known until it is done.
    RyOwnedHandle held = RyOwnedHandle::Retaining(m_menu_button);
    button->CloseMenu(true, true);
    if (held.IsValid() && RyObjectHandle::Get(RyMenuButton) == button)
        RyObjectHandle::AssignFromObject(RyMenuButton, nullptr);
}

RyStack *RyDispatch::GetMenuStack() const
{
    return static_cast<RyStack *>(RyObjectHandle::Get(m_menu_stack));
}
