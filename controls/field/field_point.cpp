// What lies at a point of the card in a field's text, as the click and mouse functions ask for
// it: the character or word there (in a list the whole line), their chunk expressions, and
// the line's. Points are walked down the shown paragraphs from the text's origin; a point
// past the end of a line, left of it or below the text finds nothing.
#include <algorithm>

#include "controls/field/field.h"
#include "controls/field/field_offsets.h"
#include "controls/field/paragraph.h"
#include "objects/engine/event_queue.h"
#include "objects/object/owned_handle.h"

RyField::PointInText RyField::LocatePoint(RyPoint point)
{
    PointInText at = {};
    at.paragraph = Paragraphs(0);
    if (GetOpenCount() == 0 || at.paragraph == nullptr)
    {
        at.paragraph = nullptr;
        return at;
    }
    RyParagraph *first = at.paragraph;
    int64_t y = int64_t(point.y) - GetTextOriginY();
    at.x = int32_t(std::clamp<int64_t>(int64_t(point.x) - GetTextOriginX(), INT32_MIN, INT32_MAX));
    int32_t height = at.paragraph->GetHeight(m_line_height);
    while (y >= height && at.paragraph->GetNext() != first)
    {
        y -= height;
        at.start += uint64_t(at.paragraph->GetLength()) + 1;
        at.paragraph = at.paragraph->GetNext();
        height = at.paragraph->GetHeight(m_line_height);
    }
    at.within = y >= 0 && y < height;
    at.y = int32_t(std::clamp<int64_t>(y, 0, std::max(height - 1, 0)));
    at.last = at.paragraph->GetNext() == first;
    return at;
}

bool RyField::LocateCharAtPoint(RyPoint point, bool whole_paragraph, bool word, bool must_hit,
                                bool include_break, uint32_t &r_start, uint32_t &r_end)
{
    r_start = r_end = 0;
    PointInText at = LocatePoint(point);
    if (at.paragraph == nullptr || (must_hit && !at.within)) return false;
    bool list = (GetFlags() & kRyFieldFlagListBehavior) != 0;
    if (whole_paragraph || (word && list))
    {
        uint64_t end =
            at.start + at.paragraph->GetLength() + (include_break && !list && !at.last ? 1 : 0);
        if (end > UINT32_MAX) return false;
        r_start = uint32_t(at.start);
        r_end = uint32_t(end);
        return true;
    }
    uint32_t from = 0, to = 0;
    at.paragraph->GetCharAtPoint(at.x, at.y, m_line_height, from, to, word, must_hit);
    if (from >= to || at.start + to > UINT32_MAX) return false;
    r_start = uint32_t(at.start + from);
    r_end = uint32_t(at.start + to);
    return true;
}

bool RyField::LocateRangeAt(LocatedPiece piece, RyPoint point, uint32_t &r_start, uint32_t &r_end)
{
    switch (piece)
    {
    case kLocatedChar:
    case kLocatedCharChunk:
        return LocateCharAtPoint(point, false, false, true, true, r_start, r_end);
    case kLocatedWord:
    case kLocatedWordChunk:
        return LocateCharAtPoint(point, false, true, true, true, r_start, r_end);
    case kLocatedLine:
        // The line as a range of its text, without its break.
        return LocateCharAtPoint(point, true, false, true, false, r_start, r_end);
    }
    return false;
}

void RyField::LocateTextAt(RyExecContext &context, LocatedPiece piece, RyPoint point,
                           RyStringRef &r_text)
{
    r_text = RyValueRetain(kRyEmptyString);
    uint32_t start = 0, end = 0;
    if (!LocateRangeAt(piece, point, start, end)) return;
    RyOwned<RyString> made;
    switch (piece)
    {
    case kLocatedChar:
    case kLocatedWord:
        if (!ExportPlainText(0, start, end, made.out())) return;
        break;
    case kLocatedCharChunk:
    case kLocatedWordChunk:
        DescribeCharChunk(context, 0, start, end, made.out());
        break;
    case kLocatedLine:
    {
        // The line's chunk reaches past its break, but for a list's and the last.
        PointInText at = LocatePoint(point);
        bool list = (GetFlags() & kRyFieldFlagListBehavior) != 0;
        DescribeLineChunk(context, 0, start, end + (list || at.last ? 0 : 1), made.out());
        break;
    }
    }
    RyValueRelease(r_text);
    r_text = made.take();
}

void RyField::LocateClickedText(RyExecContext &context, LocatedPiece piece, RyStringRef &r_text)
{
    LocateTextAt(context, piece, {RyInputState.click_x, RyInputState.click_y}, r_text);
}

int64_t RyField::GetTextOriginX() const
{
    return int64_t(GetTextArea().x) + GetMargins()[0] - m_h_scroll - 2;
}

int64_t RyField::GetTextOriginY() const
{
    return int64_t(GetTextArea().y) + GetMargins()[2] - m_v_scroll - 6;
}

void RyField::ShowFound()
{
    if (m_found_length == 0 || GetOpenCount() == 0 || m_found_part != TextId(0)) return;
    RyParagraph *first = Paragraphs(0);
    if (first == nullptr) return;
    // The middle of the found text, scrolled to the middle of the text area when it lies
    // outside it.
    uint32_t middle = m_found_offset + m_found_length / 2;
    RyFieldLocated at = RyFieldLocate(first, middle);
    int64_t y = GetTextOriginY();
    for (RyParagraph *paragraph = first; paragraph != at.paragraph;
         paragraph = paragraph->GetNext())
        y += paragraph->GetHeight(m_line_height);
    int32_t x = 0, line_top = 0;
    at.paragraph->GetCaretX(at.index, m_line_height, x, line_top);
    y += line_top;
    RyRectangle area = GetTextArea();
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    if (y < area.y || y >= int64_t(area.y) + area.height)
    {
        int64_t delta = y - (int64_t(area.y) + area.height / 2);
        (void)ScrollVerticallyBy(int32_t(std::clamp<int64_t>(delta, INT32_MIN, INT32_MAX)), true);
        // "scrollbarDrag" may have taken the field away.
        if (!RyObjectHandle::IsValid(self)) return;
        UpdateScrollbars(true);
    }
    RedrawAll();
}
