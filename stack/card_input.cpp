// The card's share of browse input. The control under the mouse is the card's mouse entry: it
// is found again on every move from the top of the layers down, entered when it changes and
// told when the mouse leaves it; while a button is held the press stays with the control it
// began on. Keys go to the focused control. What no control takes, the card sends to itself.
#include "stack/card.h"

#include "stack/click_records.h"
#include "stack/control.h"
#include "stack/engine_view.h"
#include "stack/group.h"
#include "stack/object_messages.h"
#include "stack/stack.h"
#include "stack/tool_tip.h"

namespace
{

const char *ButtonText(uint32_t button)
{
    return button == 2 ? "2" : button == 3 ? "3" : "1";
}

} // namespace

bool RyCard::KeyDown(const char *text, uint32_t key)
{
    RyToolTipClearCurrent();
    RyStack *stack = GetCardStack();
    uint32_t tool = stack != nullptr ? stack->GetEffectiveTool(this) : RyCurrentTool;
    RyControl *focused = GetFocusedControl();
    if (focused != nullptr && tool == kRyToolBrowse)
        return RyObjectSendKeyDown(*focused, text, key) || focused->KeyDown(text, key);
    return RyObjectSendKeyDown(*this, text, key);
}

bool RyCard::KeyUp(const char *text, uint32_t key)
{
    RyStack *stack = GetCardStack();
    uint32_t tool = stack != nullptr ? stack->GetEffectiveTool(this) : RyCurrentTool;
    RyControl *focused = GetFocusedControl();
    RyObject &target = focused != nullptr && tool == kRyToolBrowse
                           ? static_cast<RyObject &>(*focused)
                           : static_cast<RyObject &>(*this);
    return RyObjectSendKeyUp(target, text, key);
}

void RyCard::KeyFocusIn()
{
    if (m_focused == nullptr && m_old_focused != nullptr)
    {
        m_focused = m_old_focused;
        m_old_focused = nullptr;
    }
    if (RyControl *focused = GetFocusedControl()) focused->KeyFocusIn();
}

bool RyCard::MouseMove(int16_t x, int16_t y)
{
    if (m_controls == nullptr)
    {
        RyObjectSendWithIntegers(*this, RyDragging ? "dragMove" : "mouseMove", {x, y});
        m_mouse_entry = nullptr;
        return false;
    }
    if (m_mouse_held)
    {
        RyControl *held = m_mouse_entry != nullptr ? m_mouse_entry->GetControl() : nullptr;
        if (held == nullptr)
        {
            RyObjectSendWithIntegers(*this, "mouseMove", {x, y});
            return true;
        }
        if (held->MouseMove(x, y)) return true;
    }
    m_mouse_held = false;
    // From the top layer down: the first control that takes the move is under the mouse. The
    // mouse control that no longer takes it is told the mouse left it.
    RyCardControlRef *found = nullptr;
    RyCardControlRef *last = m_controls->GetPrev();
    for (RyCardControlRef *entry = last;; entry = entry->GetPrev())
    {
        RyControl *control = entry->GetControl();
        if (control != nullptr && control->MouseMove(x, y))
        {
            found = entry;
            break;
        }
        if (entry == m_mouse_entry && control != nullptr)
        {
            m_mouse_entry = nullptr;
            control->MouseUnfocus();
        }
        if (entry == m_controls) break;
    }
    if (found == nullptr)
    {
        RyObjectSendWithIntegers(*this, RyDragging ? "dragMove" : "mouseMove", {x, y});
        return false;
    }
    if (found == m_mouse_entry) return true;
    if (m_mouse_entry != nullptr && m_mouse_entry->GetControl() != nullptr)
        m_mouse_entry->GetControl()->MouseUnfocus();
    m_mouse_entry = found;
    RyControl *control = found->GetControl();
    if (RyObjectAsGroup(control) == nullptr)
    {
        control->MouseEnter();
        control->MouseMove(x, y);
    }
    return true;
}

void RyCard::MouseLeave()
{
    RyControl *control = m_mouse_entry != nullptr ? m_mouse_entry->GetControl() : nullptr;
    if (control == nullptr || m_mouse_held)
    {
        RyObjectSend(*this, RyDragging ? "dragLeave" : "mouseLeave");
        return;
    }
    m_mouse_entry = nullptr;
    control->MouseUnfocus();
}

bool RyCard::MouseDown(uint32_t button)
{
    RyStack *stack = GetCardStack();
    uint32_t tool = stack != nullptr ? stack->GetEffectiveTool(this) : RyCurrentTool;
    RyToolTipClearCurrent();
    m_mouse_held = true;
    QueueStillDownIdle();
    if (RyControl *control = m_mouse_entry != nullptr ? m_mouse_entry->GetControl() : nullptr)
    {
        RyClickRecordPress(*control);
        if (!control->MouseDown(button) && tool == kRyToolBrowse)
            RyObjectSendWithText(*this, "mouseDown", ButtonText(button));
        return true;
    }
    if (button == 2 || button == 3)
    {
        RyObjectSendWithText(*this, "mouseDown", ButtonText(button));
        return false;
    }
    if (button != 1) return true;
    if (tool != kRyToolBrowse) return false;
    KeyFocusOut();
    RyObjectSendWithText(*this, "mouseDown", "1");
    return true;
}

bool RyCard::MouseUp(uint32_t button, bool released_outside)
{
    if (RyControl *control = m_mouse_entry != nullptr ? m_mouse_entry->GetControl() : nullptr)
    {
        m_mouse_held = false;
        if (control->MouseUp(button, released_outside)) return true;
        RyObjectSendWithText(*this, released_outside ? "mouseRelease" : "mouseUp",
                             ButtonText(button));
        return true;
    }
    bool held = m_mouse_held;
    m_mouse_held = false;
    if (!held) return false;
    RyStack *stack = GetCardStack();
    uint32_t tool = stack != nullptr ? stack->GetEffectiveTool(this) : RyCurrentTool;
    if (button == 1 && tool != kRyToolBrowse && tool != kRyToolPointer) return true;
    RyObjectSendWithText(*this, released_outside ? "mouseRelease" : "mouseUp", ButtonText(button));
    return true;
}

bool RyCard::DoubleDown(uint32_t button)
{
    RyStack *stack = GetCardStack();
    uint32_t tool = stack != nullptr ? stack->GetEffectiveTool(this) : RyCurrentTool;
    if (RyControl *control = m_mouse_entry != nullptr ? m_mouse_entry->GetControl() : nullptr)
    {
        m_mouse_held = true;
        RyClickRecordPress(*control);
        if (!control->MouseDoubleDown(button) && tool == kRyToolBrowse)
            RyObjectSendWithText(*this, "mouseDoubleDown", ButtonText(button));
        return true;
    }
    if (button != 1 || tool == kRyToolBrowse || tool == kRyToolPointer)
        RyObjectSendWithText(*this, "mouseDoubleDown", ButtonText(button));
    return true;
}

bool RyCard::DoubleUp(uint32_t button)
{
    RyStack *stack = GetCardStack();
    uint32_t tool = stack != nullptr ? stack->GetEffectiveTool(this) : RyCurrentTool;
    if (RyControl *control = m_mouse_entry != nullptr ? m_mouse_entry->GetControl() : nullptr)
    {
        m_mouse_held = false;
        return control->MouseDoubleUp(button);
    }
    if (button != 1 || tool == kRyToolBrowse)
        RyObjectSendWithText(*this, "mouseDoubleUp", ButtonText(button));
    return true;
}

void RyCard::DragStart()
{
    RyStack *stack = GetCardStack();
    uint32_t tool = stack != nullptr ? stack->GetEffectiveTool(this) : RyCurrentTool;
    if (!m_mouse_held || tool != kRyToolBrowse) return;
    RyControl *control = m_mouse_entry != nullptr ? m_mouse_entry->GetControl() : nullptr;
    RyObject &source =
        control != nullptr ? static_cast<RyObject &>(*control) : static_cast<RyObject &>(*this);
    RyObjectHandle::AssignFromObject(RyDragSource, &source);
    RyObjectSend(source, "dragStart");
}
