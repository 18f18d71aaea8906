// A field's built-in scrollbars come before its text in the mouse's path: a press on a bar is
// the bar's until the release, wherever the mouse goes meanwhile. A press on the text of an
// unlocked field puts the caret there (Shift extends the selection) and a drag extends it; a
// double click takes the word, a triple click the paragraph with its break. A press inside
// the selection keeps it, for a drag of the text. A press on a list hilites lines
// (field_list.cpp); links, list presses below the lines and the middle button are
// field_press.cpp's.
#include <algorithm>

#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/field/field_offsets.h"
#include "controls/field/paragraph.h"
#include "objects/object/owned_handle.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/control/scrollbar_control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

bool RyField::MouseMove(int16_t x, int16_t y)
{
    if (!IsShown() || IsImporting()) return false;
    if ((GetFlags() & kRyObjectFlagDisabled) != 0 && GetEffectiveTool() == kRyToolBrowse)
        return false;
    if (ScrollbarMouseMove(x, y, m_h_scrollbar, m_v_scrollbar)) return true;
    if (m_mouse_selecting) ExtendSelection(x, y);
    if (m_list_selecting) ExtendListSelection(y);
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    bool inside = RyControl::MouseMove(x, y);
    // Over a field that takes a drop, the drop position follows the pointer.
    if (RyObjectHandle::IsValid(self) && m_drop_target) PlaceDropCaret(x, y);
    return inside;
}

bool RyField::MouseDown(uint32_t button)
{
    if (HasState(kRyControlStatePressed)) return false;
    bool browse = GetEffectiveTool() == kRyToolBrowse;
    if (browse && ScrollbarMouseDown(button, m_h_scrollbar, m_v_scrollbar))
    {
        ChangeState(true, kRyControlStatePressed);
        return true;
    }
    bool locked = (GetFlags() & kRyFieldFlagLockText) != 0;
    bool list = (GetFlags() & kRyFieldFlagListBehavior) != 0;
    m_link_pressed = false;
    m_pressed_below = false;
    bool usable = IsShown() && (GetFlags() & kRyObjectFlagDisabled) == 0;
    if (button == 2 && browse && !locked && usable && GetOpenCount() != 0)
    {
        // The middle button pastes as it is released.
        ChangeState(true, kRyControlStatePressed);
        return true;
    }
    if (button == 1 && browse && usable && GetOpenCount() != 0)
    {
        if (locked && PressLink() && !list) return RyControl::MouseDown(button);
        if (list && IsBelowLines(GetLastMouseY()))
        {
            m_pressed_below = true;
            if (locked) return RyControl::MouseDown(button);
            ChangeState(true, kRyControlStatePressed);
            return true;
        }
        if (list)
        {
            RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
            if ((GetFlags() & kRyObjectFlagTraversalOn) != 0 && !TakeFocusFromPress()) return true;
            StartListSelection(GetLastMouseY(), RyScreenContextGet().GetModifierState());
            if (!RyObjectHandle::IsValid(self)) return true;
        }
        else if (TakesMouseSelection())
        {
            if (!TakeFocusFromPress()) return true;
            // The third press of a quick run takes the paragraph.
            RyScreenContext &screen = RyScreenContextGet();
            StartSelection(GetLastMouseX(), GetLastMouseY(), (screen.GetModifierState() & 1) != 0,
                           screen.IsTripleClick() ? 3 : 1);
            if (m_mouse_selecting) PostDragScroll();
        }
    }
    return RyControl::MouseDown(button);
}

bool RyField::MouseUp(uint32_t button, bool released_outside)
{
    if (ScrollbarMouseUp(button, m_h_scrollbar, m_v_scrollbar))
    {
        ChangeState(false, kRyControlStatePressed);
        return true;
    }
    if (button == 1 && m_mouse_selecting)
    {
        EndSelection();
        if (RyUndo != nullptr) RyUndo->FreeAll();
        RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
        RyObjectSend(*this, "selectionChanged");
        if (!RyObjectHandle::IsValid(self)) return true;
    }
    EndSelection();
    if (button == 1 && (m_list_selecting || m_list_toggled))
    {
        m_list_selecting = m_list_toggled = false;
        RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
        RyObjectSend(*this, "selectionChanged");
        if (!RyObjectHandle::IsValid(self)) return true;
        // An editable list says nothing more of the click.
        if ((GetFlags() & kRyFieldFlagLockText) == 0)
        {
            ChangeState(false, kRyControlStatePressed);
            return true;
        }
    }
    if (!HasState(kRyControlStatePressed)) return RyControl::MouseUp(button, released_outside);
    bool inside = !released_outside && Intersects({GetLastMouseX(), GetLastMouseY(), 1, 1});
    if (button == 2 && (GetFlags() & kRyFieldFlagLockText) == 0 &&
        GetEffectiveTool() == kRyToolBrowse)
    {
        ChangeState(false, kRyControlStatePressed);
        if (inside) (void)PasteSelectionBoard();
        return true;
    }
    if (button == 1 && m_pressed_below)
    {
        m_pressed_below = false;
        // Below a list's lines a click is no click on a line; an editable list says nothing.
        if ((GetFlags() & kRyFieldFlagLockText) == 0)
        {
            ChangeState(false, kRyControlStatePressed);
            return true;
        }
        if (inside && IsBelowLines(GetLastMouseY())) return RyControl::MouseUp(button, true);
    }
    if (button == 1 && m_link_pressed)
    {
        if (!inside)
        {
            m_link_pressed = false;
            HiliteLink(kRyBlockLinkPressed, false);
            return RyControl::MouseUp(button, released_outside);
        }
        RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
        RyExecStatus status = ReleaseLink();
        // The handler may have taken the field away; a handled click is over.
        if (!RyObjectHandle::IsValid(self)) return true;
        if (status == kRyExecStatusNormal)
        {
            ChangeState(false, kRyControlStatePressed);
            return true;
        }
    }
    return RyControl::MouseUp(button, released_outside);
}

bool RyField::MouseDoubleDown(uint32_t button)
{
    if (button == 1 && GetEffectiveTool() == kRyToolBrowse &&
        ScrollbarDoubleDown(button, m_h_scrollbar, m_v_scrollbar))
        return true;
    if (button == 1 && GetEffectiveTool() == kRyToolBrowse && TakesMouseSelection())
        StartSelection(GetLastMouseX(), GetLastMouseY(), false, 2);
    // A list that turns lines over takes a quick second press as one more press.
    if (button == 1 && GetEffectiveTool() == kRyToolBrowse && TogglesOnDoubleClick())
        return MouseDown(button);
    return RyControl::MouseDoubleDown(button);
}

bool RyField::MouseDoubleUp(uint32_t button)
{
    if (button == 1 && m_mouse_selecting)
    {
        // The word the second press took is the selection now.
        EndSelection();
        if (RyUndo != nullptr) RyUndo->FreeAll();
        RyObjectSend(*this, "selectionChanged");
        return true;
    }
    if (ScrollbarDoubleUp(button, m_h_scrollbar, m_v_scrollbar)) return true;
    if (button == 1 && GetEffectiveTool() == kRyToolBrowse && TogglesOnDoubleClick())
        return MouseUp(button, false);
    return RyControl::MouseDoubleUp(button);
}

bool RyField::TakeFocusFromPress()
{
    RyStack *stack = GetControlStack();
    RyCard *card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
    if (card == nullptr || card->GetFocusedControl() == this) return true;
    // The focus messages run scripts, which may take this field or the press away.
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    if (RyControl *old = card->GetFocusedControl())
    {
        card->SetFocusedControl(nullptr);
        old->KeyFocusOut();
        if (!RyObjectHandle::IsValid(self)) return false;
    }
    card->SetFocusedControl(this);
    KeyFocusIn();
    return RyObjectHandle::IsValid(self);
}

bool RyField::TogglesOnDoubleClick() const
{
    constexpr uint32_t kToggling = kRyFieldFlagListBehavior | kRyFieldFlagToggleHilites;
    return GetOpenCount() != 0 && (GetFlags() & kToggling) == kToggling;
}

bool RyField::TakesMouseSelection() const
{
    return GetOpenCount() != 0 && (GetFlags() & kRyFieldFlagLockText) == 0 &&
           (GetFlags() & kRyFieldFlagListBehavior) == 0 &&
           (GetFlags() & kRyObjectFlagTraversalOn) != 0;
}

uint32_t RyField::OffsetAtPoint(int16_t x, int16_t y, uint32_t clicks, uint32_t &r_end)
{
    auto *first = static_cast<RyParagraph *>(Paragraphs(0));
    r_end = 0;
    if (first == nullptr || GetOpenCount() == 0) return 0;
    RyRectangle area = GetTextArea();
    int64_t top = int64_t(area.y) + GetMargins()[2] - GetVScroll() - 6;
    int64_t left = int64_t(area.x) + GetMargins()[0] - GetHScroll() - 2;
    // The paragraph the point lies in: above the text the first, below it the last.
    RyParagraph *paragraph = first;
    uint64_t start = 0;
    int64_t within = y - top;
    while (within >= paragraph->GetHeight(m_line_height) && paragraph->GetNext() != first)
    {
        within -= paragraph->GetHeight(m_line_height);
        start += uint64_t(paragraph->GetLength()) + 1;
        paragraph = paragraph->GetNext();
    }
    int32_t height = paragraph->GetHeight(m_line_height);
    within = std::clamp<int64_t>(within, 0, std::max(height - 1, 0));
    if (clicks >= 3)
    {
        // The paragraph and its break, but for the last one.
        r_end = uint32_t(start + paragraph->GetLength() + (paragraph->GetNext() != first ? 1 : 0));
        return uint32_t(start);
    }
    int32_t px = int32_t(std::clamp<int64_t>(x - left, INT32_MIN, INT32_MAX));
    if (clicks == 2)
    {
        uint32_t from = 0, to = 0;
        paragraph->GetCharAtPoint(px, int32_t(within), m_line_height, from, to, true, false);
        r_end = uint32_t(start + to);
        return uint32_t(start + from);
    }
    RyPointSelection how;
    (void)paragraph->SetSelectionFromPoint(px, int32_t(within), m_line_height, how);
    uint32_t index = paragraph->GetCaret();
    paragraph->SetSelection(kRyParagraphUnset, kRyParagraphUnset, false, false);
    r_end = uint32_t(start + index);
    return r_end;
}

void RyField::StartSelection(int16_t x, int16_t y, bool extend, uint32_t clicks)
{
    uint32_t end = 0;
    uint32_t offset = OffsetAtPoint(x, y, clicks, end);
    bool selected = RyFieldGetSelected() == this;
    m_drag_pending = false;
    if (clicks == 1 && !extend && selected && m_selection_start < m_selection_end &&
        offset >= m_selection_start && offset < m_selection_end)
    {
        // A press in the selection may start dragging it.
        m_drag_pending = true;
        return;
    }
    m_mouse_selecting = true;
    m_mouse_clicks = clicks;
    if (extend && selected)
    {
        uint32_t anchor = m_selection_moves_start ? m_selection_end : m_selection_start;
        SelectRange(0, std::min(anchor, offset), std::max(anchor, offset));
        m_selection_moves_start = offset < anchor;
        m_mouse_anchor = m_mouse_anchor_end = anchor;
        m_mouse_clicks = 1;
        return;
    }
    SelectRange(0, offset, std::max(offset, end));
    m_mouse_anchor = offset;
    m_mouse_anchor_end = std::max(offset, end);
}

void RyField::ExtendSelection(int16_t x, int16_t y)
{
    if (!m_mouse_selecting || RyFieldGetSelected() != this) return;
    // After a double or triple press the drag goes by whole words or paragraphs, the first
    // one staying selected.
    uint32_t end = 0;
    uint32_t offset = OffsetAtPoint(x, y, m_mouse_clicks, end);
    end = std::max(offset, m_mouse_clicks == 1 ? offset : end);
    bool before = offset < m_mouse_anchor;
    SelectRange(0, before ? offset : m_mouse_anchor,
                before ? m_mouse_anchor_end : std::max(end, m_mouse_anchor_end));
    m_selection_moves_start = before;
}

void RyField::EndSelection()
{
    bool selecting = m_mouse_selecting;
    m_mouse_selecting = false;
    m_drag_pending = false;
    if (selecting && RyFieldGetSelected() == this) OfferSelection();
}
