// A list field's lines hilited by the mouse. A press hilites the line under it and no other;
// Shift in a list that allows several lines reaches from the line last pressed to the one
// under the mouse, keeping lines hilited apart from that span; Control in a list of
// noncontiguousHilites, or any press in one of toggleHilites, turns one line over. A drag
// carries the span on, or in a list of one line moves the line; a press that unhilited a
// line ends there. The arrow keys press a line next to the last one pressed, a page away,
// or at the text area's top or bottom, and scroll it into view.
#include <algorithm>

#include "controls/field/field.h"
#include "controls/field/field_keys.h"
#include "controls/field/paragraph.h"
#include "objects/object/owned_handle.h"
#include "script/property_ids.h"
#include "stack/core/object_messages.h"

int64_t RyField::ListLineAt(int16_t y)
{
    RyParagraph *first = Paragraphs(0);
    if (first == nullptr || GetOpenCount() == 0) return -1;
    // Paragraph tops as the text is drawn, so the line matches what the mouse is over.
    int64_t within = int64_t(y) - GetTextOriginY();
    int64_t line = 0;
    RyParagraph *paragraph = first;
    while (within >= paragraph->GetHeight(m_line_height) && paragraph->GetNext() != first)
    {
        within -= paragraph->GetHeight(m_line_height);
        paragraph = paragraph->GetNext();
        line++;
    }
    return line;
}

void RyField::HiliteListLines(uint32_t from, uint32_t to, bool keep_others)
{
    RyParagraph *first = Paragraphs(0);
    if (first == nullptr) return;
    uint32_t low = std::min(from, to), high = std::max(from, to);
    // The lines the last span held that the new one leaves go back to plain.
    uint32_t old_low = std::min(m_list_anchor, m_list_extent);
    uint32_t old_high = std::max(m_list_anchor, m_list_extent);
    bool changed = false;
    uint32_t line = 0;
    RyParagraph *paragraph = first;
    do
    {
        bool inside = line >= low && line <= high;
        bool was = paragraph->IsHilited();
        bool hilited = inside || (was && keep_others && (line < old_low || line > old_high));
        if (hilited != was)
        {
            paragraph->SetWholeSelected(hilited);
            changed = true;
        }
        line++;
        paragraph = paragraph->GetNext();
    } while (paragraph != first);
    m_list_anchor = from;
    m_list_extent = to;
    if (changed) RedrawAll();
}

void RyField::StartListSelection(int16_t y, uint16_t modifiers)
{
    m_list_selecting = false;
    m_list_toggled = false;
    if ((GetFlags() & kRyFieldFlagAutoHiliteOff) != 0) return;
    int64_t at = ListLineAt(y);
    if (at < 0) return;
    auto line = uint32_t(std::min<int64_t>(at, UINT32_MAX));
    bool shift = (modifiers & 0x1) != 0, control = (modifiers & 0x2) != 0;
    bool multiple = (GetFlags() & kRyFieldFlagMultipleHilites) != 0;
    bool scattered = (GetFlags() & kRyFieldFlagNonContiguousHilites) != 0;
    m_list_selecting = true;
    if (shift && multiple)
    {
        uint32_t start = 0, end = 0;
        // With nothing hilited the span starts where the press is.
        if (!GetHilitedRange(start, end)) m_list_anchor = m_list_extent = line;
        HiliteListLines(m_list_anchor, line, true);
        return;
    }
    if ((control && scattered) || (GetFlags() & kRyFieldFlagToggleHilites) != 0)
    {
        RyParagraph *paragraph = Paragraphs(0);
        for (uint32_t i = 0; i < line; i++)
            paragraph = paragraph->GetNext();
        if (paragraph->IsHilited())
        {
            paragraph->SetWholeSelected(false);
            m_list_selecting = false;
            m_list_toggled = true;
            RedrawAll();
            return;
        }
        m_list_anchor = m_list_extent = line;
        HiliteListLines(line, line, multiple || scattered);
        return;
    }
    m_list_anchor = m_list_extent = line;
    HiliteListLines(line, line, false);
}

void RyField::ExtendListSelection(int16_t y)
{
    if (!m_list_selecting) return;
    int64_t at = ListLineAt(y);
    if (at < 0) return;
    auto line = uint32_t(std::min<int64_t>(at, UINT32_MAX));
    if (line == m_list_extent) return;
    if ((GetFlags() & kRyFieldFlagMultipleHilites) != 0)
        HiliteListLines(m_list_anchor, line, true);
    else
        HiliteListLines(line, line, false);
}

void RyField::ListMoveKey(uint32_t action, uint16_t modifiers)
{
    RyParagraph *first = Paragraphs(0);
    if (first == nullptr || GetOpenCount() == 0) return;
    // The line last pressed is where the move starts; its top as the text is drawn.
    int64_t top = GetTextOriginY();
    RyParagraph *paragraph = first;
    for (uint32_t line = 0; line < m_list_extent && paragraph->GetNext() != first; line++)
    {
        top += paragraph->GetHeight(m_line_height);
        paragraph = paragraph->GetNext();
    }
    int32_t height = paragraph->GetHeight(m_line_height);
    int32_t line_height = GetEffectiveTextHeight();
    int64_t area = int64_t(GetTextArea().y) - 6;
    int64_t aim = 0;
    switch (action)
    {
    case kRyMoveLeftCharacter:
    case kRyKeyActionLineUp:
        aim = top - 8;
        break;
    case kRyMoveRightCharacter:
    case kRyKeyActionLineDown:
        aim = top + height + 4;
        break;
    case kRyKeyActionPageUp:
        aim = top + line_height - GetContentHeight();
        break;
    case kRyKeyActionPageDown:
        aim = top + GetContentHeight() - line_height;
        break;
    case kRyKeyActionLineStart:
        aim = area + line_height;
        break;
    case kRyKeyActionLineEnd:
        aim = area + GetContentHeight() - line_height;
        break;
    default:
        return;
    }
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    StartListSelection(int16_t(std::clamp<int64_t>(aim, INT16_MIN, INT16_MAX)), modifiers);
    m_list_selecting = m_list_toggled = false;
    ScrollListLineIntoView(m_list_extent);
    if (!RyObjectHandle::IsValid(self)) return;
    NoteEdited(kRyPropertyHilitedLines);
    RyObjectSend(*this, "selectionChanged");
}

void RyField::ScrollListLineIntoView(uint32_t line)
{
    RyParagraph *first = Paragraphs(0);
    if (first == nullptr) return;
    // The line's top within the text area as it is drawn, scrolled as it is now.
    int64_t top = GetTextOriginY() - GetTextArea().y;
    RyParagraph *paragraph = first;
    for (uint32_t at = 0; at < line && paragraph->GetNext() != first; at++)
    {
        top += paragraph->GetHeight(m_line_height);
        paragraph = paragraph->GetNext();
    }
    int64_t bottom = top + paragraph->GetHeight(m_line_height);
    int64_t delta = 0;
    if (top < 0)
        delta = top;
    else if (bottom > GetContentHeight())
        delta = bottom - GetContentHeight();
    if (delta != 0)
        (void)ScrollVerticallyBy(int32_t(std::clamp<int64_t>(delta, INT32_MIN, INT32_MAX)), true);
}
