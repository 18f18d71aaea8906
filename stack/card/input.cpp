// The card's share of browse input. The control under the mouse is the card's mouse entry: it
// is found again on every move from the top of the layers down, entered when it changes and
// told when the mouse leaves it; while a button is held the press stays with the control it
// began on. Keys go to the focused control. What no control takes, the card sends to itself.
#include "stack/card/card.h"

#include "objects/appearance/geometry.h"
#include "objects/object/owned_handle.h"
#include "platform/interface/screen_context.h"
#include "script/run_state.h"
#include "stack/card/click_records.h"
#include "stack/control/control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"
#include "stack/window/engine_view.h"
#include "stack/window/redraw.h"
#include "stack/window/tool_tip.h"

namespace
{

const char *ButtonText(uint32_t button)
{
    return button == 2 ? "2" : button == 3 ? "3" : "1";
}

// One rubber band exists in the whole engine: its anchor and the rectangle drawn so far.
int16_t s_band_x = 0;
int16_t s_band_y = 0;
RyRectangle s_band_rect = {};
// Where the last move put the mouse, in card coordinates.
int16_t s_last_x = 0;
int16_t s_last_y = 0;

// Under "surround" the band must enclose the control; under "intersect" touching it is enough,
// and a control of no width or height counts as one pixel wide or high, so a line is caught too.
bool InBand(RyControl &control, const RyRectangle &band)
{
    if (band.width == 0 || band.height == 0) return false;
    const RyRectangle &rect = control.GetRect();
    if (RySelectionMode == kRySelectionSurround) return RyRectangleContainsRect(rect, band);
    if (rect.width == 0 || rect.height == 0) return RyRectangleMeetsBox(band, rect);
    return control.Intersects(band);
}

} // namespace

void RyCard::SelectInRect(RyControl *control, const RyRectangle &old_rect,
                          const RyRectangle &new_rect)
{
    if (control == nullptr || RySelection == nullptr) return;
    bool grouped = RySelectGroupedControls && control->GetType() == kRyTypeGroup;
    if (grouped)
    {
        // The band reaches into the group: its children are selected as far as the band covers
        // them within the group, and the group itself never is.
        auto &group = static_cast<RyGroup &>(*control);
        RyControl *first = group.GetControls();
        if (first == nullptr || !group.IsVisible(false) ||
            (group.GetFlags() & kRyGroupFlagNotSelectGrouped) != 0)
            return;
        const RyRectangle &bounds = group.GetRect();
        RyRectangle old_inside = RyRectangleIntersect(old_rect, bounds);
        RyRectangle new_inside = RyRectangleIntersect(new_rect, bounds);
        RyControl *child = first;
        do
        {
            if (RyRectangleMeetsBox(bounds, child->GetRect()))
                SelectInRect(child, old_inside, new_inside);
            child = static_cast<RyControl *>(child->Next());
        } while (child != first);
        return;
    }
    if (!control->IsSelectable(false)) return;
    bool was_in = InBand(*control, old_rect);
    bool is_in = InBand(*control, new_rect);
    if (was_in == is_in) return;
    if (is_in)
    {
        if (control->HasState(kRyControlStateSelected) || !RySelection->Add(control, true)) return;
    }
    else
    {
        if (!control->HasState(kRyControlStateSelected)) return;
        RySelection->Remove(control, true);
    }
    if (!m_selection_started)
    {
        m_selection_started = true;
        RyObjectSend(*this, "objectSelectionStarted");
    }
}

const RyRectangle &RyCard::GetRubberBand()
{
    return s_band_rect;
}

void RyCard::DrawSelection(RyContext &context, const RyRectangle &dirty)
{
    if (!m_rubber_band || !RyRectangleMeetsBox(dirty, s_band_rect)) return;
    DrawDashedRect(context, s_band_rect);
}

void RyCard::RedrawSelectionArea(const RyRectangle &rect)
{
    RyStack *stack = GetCardStack();
    if (stack == nullptr) return;
    // The handles of the controls at the band's edge reach half their size beyond it.
    int32_t grow = RySelectionHandleSize / 2 + 1;
    RyRectangle grown = {int16_t(rect.x - grow), int16_t(rect.y - grow),
                         uint16_t(rect.width + 2 * grow), uint16_t(rect.height + 2 * grow)};
    stack->DirtyRect(grown);
}

bool RyCard::KeyDown(const char *text, uint32_t key)
{
    RyToolTipClearCurrent();
    RyStack *stack = GetCardStack();
    uint32_t tool = stack != nullptr ? stack->GetEffectiveTool(this) : RyCurrentTool;
    // The focused entry's control: a group passes the key on to its own focused child.
    RyControl *focused = m_focused != nullptr ? m_focused->GetControl() : nullptr;
    if (focused != nullptr && tool == kRyToolBrowse)
        return RyControlDeliverKeyDown(*focused, text, key);
    return RyObjectSendKeyDown(*this, text, key);
}

bool RyCard::KeyUp(const char *text, uint32_t key)
{
    RyStack *stack = GetCardStack();
    uint32_t tool = stack != nullptr ? stack->GetEffectiveTool(this) : RyCurrentTool;
    RyControl *focused = m_focused != nullptr ? m_focused->GetControl() : nullptr;
    if (focused != nullptr && tool == kRyToolBrowse) return focused->KeyUp(text, key);
    return RyObjectSendKeyUp(*this, text, key);
}

bool RyCard::MouseMove(int16_t x, int16_t y)
{
    s_last_x = x;
    s_last_y = y;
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
            if (m_rubber_band)
            {
                // Each control goes in or out as the band passes over it, bottom first, and
                // the screen shows the changes at once; then the band is drawn anew.
                RyRectangle old_rect = s_band_rect;
                s_band_rect = RyRectangleFromPoints(s_band_x, s_band_y, x, y);
                RyRedrawLockScreen();
                RyCardControlRef *entry = m_controls;
                do
                {
                    SelectInRect(entry->GetControl(), old_rect, s_band_rect);
                    entry = entry->GetNext();
                } while (m_rubber_band && entry != m_controls);
                RyRedrawUnlockScreen();
                RedrawSelectionArea(old_rect);
                RedrawSelectionArea(s_band_rect);
            }
            RyObjectSendWithIntegers(*this, "mouseMove", {x, y});
            return true;
        }
        if (held->MouseMove(x, y)) return true;
    }
    m_mouse_held = false;
    if (FindMouseControl(x, y, true) || FindMouseControl(x, y, false)) return true;
    RyToolTipClearCurrent();
    RyObjectSendWithIntegers(*this, RyDragging ? "dragMove" : "mouseMove", {x, y});
    return false;
}

bool RyCard::FindMouseControl(int16_t x, int16_t y, bool handles)
{
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    RyCardControlRef *found = nullptr;
    // From the top layer down: the first control that takes the move is under the mouse. The
    // mouse control that no longer takes it is told the mouse left it, and the walk begins
    // again, since its handler may have changed the card.
    for (uint32_t restarts = 0; found == nullptr && m_controls != nullptr;)
    {
        bool restart = false;
        for (RyCardControlRef *entry = m_controls->GetPrev();; entry = entry->GetPrev())
        {
            RyControl *control = entry->GetControl();
            if (control != nullptr)
            {
                RyOwnedHandle held = RyOwnedHandle::Retaining(control->GetHandle());
                uint64_t generation = RyDListNode::GetGeneration();
                RyGroup *group = RyObjectAsGroup(control);
                if (handles)
                {
                    if (group != nullptr && group->TrackMouseChild(x, y, true))
                    {
                        if (!self.IsValid()) return true;
                        m_mouse_entry = GetControlRef(control);
                        return true;
                    }
                    if (self.IsValid() && held.IsValid() &&
                        control->HasState(kRyControlStateSelected) &&
                        control->HitSelectionHandle(x, y) != 0)
                    {
                        (void)control->MouseMove(x, y);
                        found = entry;
                    }
                }
                else if (control->MouseMove(x, y))
                    found = entry;
                else if (self.IsValid() && held.IsValid() && entry == m_mouse_entry)
                {
                    m_mouse_entry = nullptr;
                    if (group != nullptr && group->GetMouseControl() == nullptr)
                        group->ResetMouseState();
                    else
                        control->MouseUnfocus();
                    restart = true;
                }
                if (!self.IsValid()) return false;
                // A handler that took the control or its entry away ends the walk.
                if (!held.IsValid() || !HoldsEntry(entry, generation)) return found != nullptr;
                if (found != nullptr || restart) break;
            }
            if (entry == m_controls) break;
        }
        if (!restart || ++restarts > 2) break;
    }
    if (found == nullptr) return false;
    if (found == m_mouse_entry) return true;
    if (m_mouse_entry != nullptr && m_mouse_entry->GetControl() != nullptr)
    {
        RyControl *old = m_mouse_entry->GetControl();
        m_mouse_entry = nullptr;
        old->MouseUnfocus();
        if (!self.IsValid() || !HoldsEntry(found, 0)) return true;
    }
    m_mouse_entry = found;
    RyControl *control = found->GetControl();
    if (control != nullptr && RyObjectAsGroup(control) == nullptr &&
        (control->GetType() != kRyTypeWidget || RyDragging))
    {
        RyOwnedHandle held = RyOwnedHandle::Retaining(control->GetHandle());
        control->MouseEnter();
        if (held.IsValid()) (void)control->MouseMove(x, y);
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
    // A control that came to take the mouse under a pointer at rest (enabled or shown there
    // since the last move) takes this press, as it would the next one after a release.
    if (m_mouse_entry == nullptr && m_controls != nullptr)
    {
        RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
        if (!FindMouseControl(s_last_x, s_last_y, true))
            (void)FindMouseControl(s_last_x, s_last_y, false);
        if (!self.IsValid()) return true;
    }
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
    if (tool == kRyToolPointer)
    {
        RyExecStatus status = RyObjectSendWithText(*this, "mouseDown", "1");
        // A script that took the press keeps the band from starting.
        if (status == kRyExecStatusNormal && !RyExitToTop) return true;
        RyExitToTop = false;
        bool shift = (RyScreenContextGet().GetModifierState() & 1) != 0;
        if (!shift && RySelection != nullptr) RySelection->Clear(true);
        int16_t x = s_last_x;
        int16_t y = s_last_y;
        m_rubber_band = true;
        m_selection_started = false;
        s_band_x = x;
        s_band_y = y;
        s_band_rect = {x, y, 1, 1};
        return true;
    }
    if (BeginCreationTool(tool, s_last_x, s_last_y)) return true;
    if (RyToolPaints(tool)) return BeginPaintTool(s_last_x, s_last_y);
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
    if (button == 1 && m_rubber_band)
    {
        // The band's area is drawn again without it.
        m_rubber_band = false;
        RedrawSelectionArea(s_band_rect);
        if (m_selection_started)
        {
            m_selection_started = false;
            RyObjectSend(*this, "objectSelectionEnded");
        }
    }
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
    if (RyControl *control = m_mouse_entry != nullptr ? m_mouse_entry->GetControl() : nullptr)
        return control->DragStart();
    RyObjectHandle::AssignFromObject(RyDragSource, this);
    RyObjectSend(*this, "dragStart");
}
