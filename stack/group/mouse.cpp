// The mouse in a group: a shown built-in scrollbar takes the events over it first, and a bar
// that took a press keeps the mouse until the release. Everything else goes to the child under
// the mouse, which the group keeps as its mouse child: it hears the enter, the moves, the press
// and the leave, while the group applies its radio behaviour around the release. Under the
// pointer tool the group is one control unless both it and the engine select grouped controls.
// Handlers may delete children or the group, so each is held through its handle while it runs.
#include "objects/object/owned_handle.h"
#include "stack/control/scrollbar_control.h"
#include "stack/core/object_messages.h"
#include "stack/group/group.h"
#include "stack/window/engine_view.h"

namespace
{

// Yields the bar only while its flag is set, and null otherwise, so moves and presses reach just
// the bars that show. The release methods pass the bars unfiltered instead, so a bar hidden by a
// handler during a press can still be given its release.
RyControl *ShownBar(const RyGroup &group, uint32_t flag, RyScrollbarControl *bar)
{
    return (group.GetFlags() & flag) != 0 ? bar : nullptr;
}

// Any number other than 2 or 3, 0 included, is reported to the handler as button 1.
const char *ButtonText(uint32_t button)
{
    return button == 2 ? "2" : button == 3 ? "3" : "1";
}

} // namespace

// Forgets the child silently: unlike LeaveMouseChild and MouseUnfocus, nothing here calls the
// child or sends a message, so no handler hears that the mouse left.
void RyGroup::ResetMouseState()
{
    m_child_pressed = 0;
    RyObjectHandle::AssignFromObject(m_mouse_child, nullptr);
    ChangeState(false, uint32_t(kRyControlStatePressed) | kRyGroupStateHScrollPressed |
                           kRyGroupStateVScrollPressed);
}

// The flag is stored negated: set means "do not select inside". With a child under the mouse, the
// engine setting on and the flag clear, the answer is false and the press goes on to the child;
// without a mouse child the group is the only possible target.
bool RyGroup::SelectsAsOne()
{
    return GetMouseControl() == nullptr || !RySelectGroupedControls ||
           (GetFlags() & kRyGroupFlagNotSelectGrouped) != 0;
}

void RyGroup::LeaveMouseChild()
{
    // The handle is emptied before the child is told, so a handler that runs during MouseUnfocus
    // no longer finds this child as the mouse child. The group is not touched after the call,
    // which is why it needs no handle of its own here.
    RyControl *child = GetMouseControl();
    RyObjectHandle::AssignFromObject(m_mouse_child, nullptr);
    if (child != nullptr) child->MouseUnfocus();
}

bool RyGroup::TrackMouseChild(int16_t x, int16_t y, bool handles)
{
    if (m_controls == nullptr) return false;
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    // The list is circular and m_controls is its first node, so Prev gives the last child. The
    // walk runs from last to first and the first child that claims the point wins, which gives
    // later children precedence where two overlap.
    RyControl *child = static_cast<RyControl *>(m_controls->Prev());
    while (true)
    {
        RyOwnedHandle held = RyOwnedHandle::Retaining(child->GetHandle());
        // Taken before any handler can run, for HoldsChild to judge afterwards whether the child
        // is still in this group; a valid handle alone would not show that it was moved to another
        // owner.
        uint64_t generation = RyDListNode::GetGeneration();
        bool found = false;
        RyGroup *inner = RyObjectAsGroup(child);
        if (handles)
        {
            // In handle mode only selection handles count. Inner groups are searched first and to
            // any depth, and each level on the way out records its own child, so the chain of
            // mouse children leads from this group down to the control whose handle was hit.
            if (inner != nullptr && inner->TrackMouseChild(x, y, true))
            {
                if (!self.IsValid()) return false;
                SetMouseControl(child);
                return true;
            }
            if (child->HasState(kRyControlStateSelected) && child->HitSelectionHandle(x, y) != 0)
            {
                (void)child->MouseMove(x, y);
                found = true;
            }
        }
        else
        {
            found = child->MouseMove(x, y);
            // The former mouse child no longer claims the point, so it is let go before the walk
            // continues. An inner group with no mouse child of its own is reset silently, because
            // its MouseUnfocus would send a leave message from that group itself.
            if (self.IsValid() && held.IsValid() && !found && child == GetMouseControl())
            {
                if (inner != nullptr && inner->GetMouseControl() == nullptr)
                {
                    inner->ResetMouseState();
                    SetMouseControl(nullptr);
                }
                else
                    LeaveMouseChild();
            }
        }
        // A handler that deleted the child, moved it away or deleted the group ends the walk.
        if (!self.IsValid() || !held.IsValid() || !HoldsChild(child, generation)) return false;
        if (found)
        {
            // The old child is held before SetMouseControl replaces it. The order is fixed: the
            // new child is recorded, the old one hears its leave, and only then does the new one
            // hear its enter.
            RyOwnedHandle previous = RyOwnedHandle::Retaining(m_mouse_child);
            RyControl *before = static_cast<RyControl *>(previous.Resolve());
            SetMouseControl(child);
            if (before != nullptr && before != child) before->MouseUnfocus();
            // A child that is a group gets no enter here, since its own walk has already entered
            // the control inside it. The move is sent a second time because the first one, which
            // found the child, came before the enter.
            if (before != child && self.IsValid() && held.IsValid() && inner == nullptr &&
                (child->GetType() != kRyTypeWidget || RyDragging))
            {
                child->MouseEnter();
                if (held.IsValid()) (void)child->MouseMove(x, y);
            }
            return true;
        }
        // The first child has now been tested too, so the circle is closed and nothing was under
        // the mouse.
        if (child == m_controls) return false;
        child = static_cast<RyControl *>(child->Prev());
    }
}

bool RyGroup::MouseMove(int16_t x, int16_t y)
{
    if (!IsShown()) return false;
    uint32_t tool = GetEffectiveTool();
    // Being disabled blocks the mouse only under the browse tool; the other tools must still reach
    // the group, for instance to select it.
    if ((GetFlags() & kRyObjectFlagDisabled) != 0 && tool == kRyToolBrowse) return false;
    bool moving = HasState(kRyControlStateDraggingSelection | kRyControlStateGrabbed);
    bool routed = tool == kRyToolBrowse || tool == kRyToolHelp || tool == kRyToolPointer;
    if (moving || !routed) return RyControl::MouseMove(x, y);
    SetLastMouse(x, y);
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    RyControl *child = GetMouseControl();
    // A child that took the press gets the moves first, even before the scrollbars. As soon as it
    // declines one, the press mark is dropped and routing goes back to the usual order.
    if (m_child_pressed != 0 && child != nullptr && child->MouseMove(x, y)) return true;
    if (!self.IsValid()) return false;
    m_child_pressed = 0;
    if (ScrollbarMouseMove(x, y, ShownBar(*this, kRyGroupFlagHScrollbar, m_h_scrollbar),
                           ShownBar(*this, kRyGroupFlagVScrollbar, m_v_scrollbar)))
    {
        if (self.IsValid()) LeaveMouseChild();
        return true;
    }
    if (!RyControl::MouseMove(x, y))
    {
        if (self.IsValid()) LeaveMouseChild();
        return false;
    }
    if (!self.IsValid()) return false;
    // A selected group claims the move even when none of its children did.
    return TrackMouseChild(x, y, false) || (self.IsValid() && HasState(kRyControlStateSelected));
}

void RyGroup::MouseUnfocus()
{
    m_child_pressed = 0;
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    // With a mouse child, the leave goes to that child and the group sends nothing itself; without
    // one, the group sends its own leave message. Either call can run a handler that deletes the
    // group, hence the check before the state is changed.
    if (RyControl *child = GetMouseControl())
    {
        RyObjectHandle::AssignFromObject(m_mouse_child, nullptr);
        ChangeState(false, kRyControlStateGrabbed);
        child->MouseUnfocus();
    }
    else
    {
        RyObjectHandle::AssignFromObject(m_mouse_child, nullptr);
        RyObjectSend(*this, RyDragging ? "dragLeave" : "mouseLeave");
    }
    if (self.IsValid())
        ChangeState(false, uint32_t(kRyControlStatePressed) | kRyGroupStateHScrollPressed |
                               kRyGroupStateVScrollPressed);
}

bool RyGroup::MouseDown(uint32_t button)
{
    uint32_t tool = GetEffectiveTool();
    if (tool == kRyToolBrowse &&
        ScrollbarMouseDown(button, ShownBar(*this, kRyGroupFlagHScrollbar, m_h_scrollbar),
                           ShownBar(*this, kRyGroupFlagVScrollbar, m_v_scrollbar)))
        return true;
    if (tool == kRyToolPointer && SelectsAsOne())
    {
        if (button != 1)
        {
            RyObjectSendWithText(*this, "mouseDown", ButtonText(button));
            return true;
        }
        // A second press before the release is refused. The state is set before PointerMouseDown
        // runs, and MouseUp accepts the release only if it finds that state.
        if (HasState(kRyControlStatePressed)) return false;
        ChangeState(true, kRyControlStatePressed);
        PointerMouseDown(true);
        return true;
    }
    return PressChild(button, false);
}

bool RyGroup::PressChild(uint32_t button, bool twice)
{
    RyControl *child = GetMouseControl();
    if (child == nullptr) return false;
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    // State and mark are set before the call so that they already hold while the child's handler
    // runs. If the child declines, both are taken back; if the handler deleted the group, its
    // members are not touched again.
    ChangeState(true, kRyControlStatePressed);
    m_child_pressed = 1;
    bool took = twice ? child->MouseDoubleDown(button) : child->MouseDown(button);
    if (took || !self.IsValid()) return took;
    ChangeState(false, kRyControlStatePressed);
    m_child_pressed = 0;
    return false;
}

bool RyGroup::MouseUp(uint32_t button, bool released_outside)
{
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    RyControl *child = GetMouseControl();
    if (HasState(kRyControlStateGrabbed))
    {
        m_child_pressed = 0;
        ChangeState(false, kRyControlStateGrabbed | kRyControlStatePressed);
        // The grab ends with one last move to the last known position, then the release. That move
        // may run handlers, so the mouse child is read again rather than reusing the pointer from
        // above.
        if (child == nullptr) return false;
        (void)child->MouseMove(GetLastMouseX(), GetLastMouseY());
        RyControl *still = self.IsValid() ? GetMouseControl() : nullptr;
        return still != nullptr && still->MouseUp(button, released_outside);
    }
    if (ScrollbarMouseUp(button, m_h_scrollbar, m_v_scrollbar)) return true;
    uint32_t tool = GetEffectiveTool();
    if (tool == kRyToolPointer && SelectsAsOne())
    {
        if (button != 1)
        {
            RyObjectSendWithText(*this, released_outside ? "mouseRelease" : "mouseUp",
                                 ButtonText(button));
            return true;
        }
        if (!HasState(kRyControlStatePressed)) return false;
        ChangeState(false, kRyControlStatePressed);
        PointerMouseUp(true, released_outside);
        return true;
    }
    ChangeState(false, kRyControlStatePressed);
    // Only button 1 outside the pointer tool counts as a radio choice.
    bool radio = tool != kRyToolPointer && button == 1;
    RyOwnedHandle held = RyOwnedHandle::Retaining(child != nullptr ? child->GetHandle() : nullptr);
    uint64_t generation = RyDListNode::GetGeneration();
    m_forwarding = child;
    // The radio behaviour holds before the child's "mouseUp" handler runs and after it.
    if (radio && child != nullptr) UpdateRadioHilites(0, child);
    m_child_pressed = 0;
    if (child != nullptr && held.IsValid())
    {
        bool took = child->MouseUp(button, released_outside);
        if (!self.IsValid()) return took;
        // A child that declines the release also ends the radio handling, so the second update
        // below is skipped.
        if (!took)
        {
            m_forwarding = nullptr;
            return false;
        }
    }
    m_forwarding = nullptr;
    if (radio && held.IsValid() && HoldsChild(child, generation)) UpdateRadioHilites(0, child);
    return true;
}

bool RyGroup::MouseDoubleDown(uint32_t button)
{
    uint32_t tool = GetEffectiveTool();
    if (tool == kRyToolBrowse &&
        ScrollbarDoubleDown(button, ShownBar(*this, kRyGroupFlagHScrollbar, m_h_scrollbar),
                            ShownBar(*this, kRyGroupFlagVScrollbar, m_v_scrollbar)))
        return true;
    if (tool == kRyToolPointer && SelectsAsOne())
    {
        // Unlike a single press, this sends the message for button 1 as well and leaves the
        // pressed state alone.
        RyObjectSendWithText(*this, "mouseDoubleDown", ButtonText(button));
        return true;
    }
    return PressChild(button, true);
}

bool RyGroup::MouseDoubleUp(uint32_t button)
{
    if (ScrollbarDoubleUp(button, m_h_scrollbar, m_v_scrollbar)) return true;
    if (GetEffectiveTool() == kRyToolPointer && SelectsAsOne())
    {
        RyObjectSendWithText(*this, "mouseDoubleUp", ButtonText(button));
        return true;
    }
    ChangeState(false, kRyControlStatePressed);
    m_child_pressed = 0;
    RyControl *child = GetMouseControl();
    // Without a mouse child the event counts as handled.
    return child == nullptr || child->MouseDoubleUp(button);
}

void RyGroup::DragStart()
{
    // A drag starts only from a press that went to a child, never from one on a scrollbar, and
    // only under the browse tool.
    if (m_child_pressed == 0 ||
        HasState(uint32_t(kRyGroupStateHScrollPressed) | kRyGroupStateVScrollPressed) ||
        GetEffectiveTool() != kRyToolBrowse)
        return;
    if (RyControl *child = GetMouseControl()) return child->DragStart();
    RyControl::DragStart();
}
