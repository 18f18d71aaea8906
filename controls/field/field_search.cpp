// The field's found and selected ranges and its search. A search goes paragraph by paragraph
// from where it starts to the last, never round to the first, and ignores case. Words end at
// white space and punctuation: a normal search matches where a word starts and finds the
// whole word from there, a whole or word search only whole words, chars and string anywhere.

#include <algorithm>
#include <vector>

#include "controls/field/field.h"
#include "controls/field/field_offsets.h"
#include "foundation/strings/format.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/text/unicode.h"
#include "script/exec_context.h"

namespace
{

bool IsWordEdge(uint32_t codepoint)
{
    return RyUnicodeIsWhitespace(codepoint) || RyUnicodeIsPunctuation(codepoint);
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit < 0xDC00;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit < 0xE000;
}

// The character that ends at the index, a surrogate pair read as one.
uint32_t CodepointBefore(RyStringRef text, uint32_t at)
{
    char16_t unit = RyStringGetCharAtIndex(text, at - 1);
    if (IsLowSurrogate(unit) && at >= 2 && IsHighSurrogate(RyStringGetCharAtIndex(text, at - 2)))
        return RyStringGetCodepointAtIndex(text, at - 2);
    return unit;
}

uint32_t UnitsAt(RyStringRef text, uint32_t at)
{
    return RyStringGetCodepointAtIndex(text, at) > 0xFFFF ? 2 : 1;
}

// Whether the match [at, at + length) of a paragraph's text counts in the mode, and where the
// found text then ends.
bool Accepts(RyStringRef text, uint32_t at, uint32_t length, uint32_t mode, uint32_t &r_end)
{
    uint32_t size = RyStringGetLength(text);
    r_end = at + length;
    switch (mode)
    {
    case kRyFindWhole:
    case kRyFindWords:
        return (at == 0 || RyUnicodeIsWhitespace(CodepointBefore(text, at))) &&
               (r_end >= size || IsWordEdge(RyStringGetCodepointAtIndex(text, r_end)));
    case kRyFindNormal:
        if (at != 0 && !IsWordEdge(CodepointBefore(text, at))) return false;
        // The word that starts there, whole.
        r_end = at + UnitsAt(text, at);
        while (r_end < size && !IsWordEdge(RyStringGetCodepointAtIndex(text, r_end)))
            r_end += UnitsAt(text, r_end);
        return true;
    default:
        return true;
    }
}

} // namespace

bool RyField::Search(uint32_t part_id, uint32_t mode, RyStringRef pattern, uint32_t from,
                     RyRange &r_found)
{
    if ((GetFlags() & kRyFieldFlagDontSearch) != 0 || RyStringIsEmpty(pattern)) return false;
    RyParagraph *first = Paragraphs(part_id);
    if (first == nullptr) return false;
    RyFieldLocated at = RyFieldLocate(first, from);
    uint64_t start = at.start;
    uint32_t index = at.index;
    for (RyParagraph *paragraph = at.paragraph;;)
    {
        RyStringRef text = paragraph->GetText();
        uint32_t length = paragraph->GetLength();
        RyRange match;
        while (index < length &&
               RyStringFind(text, {index, length - index}, pattern, kRyStringOptionCaseless, match))
        {
            uint32_t end = 0;
            if (match.length != 0 && Accepts(text, match.offset, match.length, mode, end))
            {
                uint64_t offset = start + match.offset;
                if (offset + (end - match.offset) > UINT32_MAX) return false;
                r_found = {uint32_t(offset), end - match.offset};
                return true;
            }
            // On from the next character.
            index = match.offset + UnitsAt(text, match.offset);
        }
        start += uint64_t(length) + 1;
        index = 0;
        paragraph = paragraph->GetNext();
        if (paragraph == first) return false;
    }
}

bool RyField::Matches(uint32_t part_id, uint32_t mode, RyStringRef text)
{
    RyRange found;
    return Search(part_id, mode, text, 0, found);
}

bool RyField::Find(uint32_t part_id, uint32_t mode, RyStringRef pattern, bool first)
{
    uint32_t id = TextId(part_id);
    // Finding nothing forgets what was found.
    if (RyStringIsEmpty(pattern))
    {
        ClearFound();
        return false;
    }
    uint32_t from = 0;
    if (!first && m_found_length != 0 && m_found_part == id) from = m_found_offset + m_found_length;
    RyRange found;
    if (!Search(part_id, mode, pattern, from, found)) return false;
    if (mode < kRyFindNormal || mode > kRyFindString) return true;
    // One field at a time shows found text.
    if (RyFieldControl *previous = RyFieldGetFound(); previous != nullptr && previous != this)
        previous->ClearFound();
    ClearFound();
    m_found_part = id;
    m_found_offset = found.offset;
    m_found_length = found.length;
    RyFieldSetFound(this);
    RedrawAll();
    return true;
}

void RyField::ClearFound()
{
    bool had = m_found_length != 0;
    m_found_offset = 0;
    m_found_length = 0;
    if (RyFieldGetFound() == this) RyFieldSetFound(nullptr);
    if (had) RedrawAll();
}

void RyField::CopyRange(uint32_t part_id, uint32_t start, uint32_t end, RyStringRef &r_text)
{
    RyOwned<RyString> text;
    if (end <= start || !ExportText(part_id, text.out()) ||
        !RyStringCopySubstring(text, {start, end - start}, r_text))
        r_text = RyValueRetain(kRyEmptyString);
}

bool RyField::WidenToLines(uint32_t part_id, uint32_t &x_start, uint32_t &x_end)
{
    RyOwned<RyString> text;
    if (!ExportText(part_id, text.out())) return false;
    uint32_t length = RyStringGetLength(text);
    if (x_end > length) x_end = length;
    while (x_start > 0 && RyStringGetCharAtIndex(text, x_start - 1) != u'\n')
        x_start--;
    while (x_end < length && RyStringGetCharAtIndex(text, x_end) != u'\n')
        x_end++;
    return true;
}

void RyField::GetFoundText(RyStringRef &r_text)
{
    CopyRange(m_found_part, m_found_offset, m_found_offset + m_found_length, r_text);
}

void RyField::GetFoundChunk(RyExecContext &context, RyStringRef &r_text)
{
    if (m_found_length == 0)
        r_text = RyValueRetain(kRyEmptyString);
    else
        DescribeCharChunk(context, m_found_part, m_found_offset, m_found_offset + m_found_length,
                          r_text);
}

void RyField::GetFoundLine(RyExecContext &context, RyStringRef &r_text)
{
    if (m_found_length == 0)
        r_text = RyValueRetain(kRyEmptyString);
    else
        DescribeLineChunk(context, m_found_part, m_found_offset, m_found_offset + m_found_length,
                          r_text);
}

void RyField::GetFoundLoc(RyStringRef &r_text)
{
    if (m_found_length == 0)
        r_text = RyValueRetain(kRyEmptyString);
    else
        DescribeLocation(m_found_part, m_found_offset, r_text);
}

bool RyField::GetFoundRange(bool whole_lines, uint32_t &r_start, uint32_t &r_end)
{
    if (m_found_length == 0) return false;
    uint32_t start = m_found_offset;
    uint32_t end = m_found_offset + m_found_length;
    if (whole_lines && !WidenToLines(m_found_part, start, end)) return false;
    r_start = start;
    r_end = end;
    return true;
}

void RyField::SelectRange(uint32_t part_id, uint32_t start, uint32_t end)
{
    uint32_t length = GetTextLength(part_id);
    if (end > length) end = length;
    if (start > end) start = end;
    if (RyFieldGetSelected() == this) EndCompositionOutside(start, end);
    m_selection_part = TextId(part_id);
    m_selection_moves_start = false;
    m_selection_start = start;
    m_selection_end = end;
    if (auto *previous = dynamic_cast<RyField *>(RyFieldGetSelected());
        previous != nullptr && previous != this)
        previous->ClearSelection();
    RyFieldSetSelected(this);
    RedrawAll();
}

void RyField::ClearSelection()
{
    if (RyFieldGetSelected() == this)
    {
        StopComposition(false, true);
        WithdrawSelection();
    }
    m_selection_start = m_selection_end = 0;
    if (RyFieldGetSelected() == this) RyFieldSetSelected(nullptr);
    RedrawAll();
}

void RyField::GetSelectedText(RyStringRef &r_text)
{
    CopyRange(m_selection_part, m_selection_start, m_selection_end, r_text);
}

void RyField::GetSelectedChunk(RyExecContext &context, RyStringRef &r_text)
{
    if (RyFieldGetSelected() != this)
        r_text = RyValueRetain(kRyEmptyString);
    else
        DescribeCharChunk(context, m_selection_part, m_selection_start, m_selection_end, r_text);
}

void RyField::GetSelectedLine(RyExecContext &context, RyStringRef &r_text)
{
    if (RyFieldGetSelected() != this)
        r_text = RyValueRetain(kRyEmptyString);
    else
        DescribeLineChunk(context, m_selection_part, m_selection_start, m_selection_end, r_text);
}

void RyField::GetSelectedLoc(RyStringRef &r_text)
{
    if (RyFieldGetSelected() != this)
        r_text = RyValueRetain(kRyEmptyString);
    else
        DescribeLocation(m_selection_part, m_selection_start, r_text);
}

bool RyField::GetSelectionRange(bool whole_lines, uint32_t &r_start, uint32_t &r_end)
{
    if ((GetFlags() & kRyFieldFlagListBehavior) != 0) return GetHilitedRange(r_start, r_end);
    if (RyFieldGetSelected() != this) return false;
    uint32_t start = m_selection_start;
    uint32_t end = m_selection_end;
    if (whole_lines && !WidenToLines(m_selection_part, start, end)) return false;
    r_start = start;
    r_end = end;
    return true;
}

bool RyField::LocateMouseChar(bool, RyStringRef &r_text)
{
    r_text = RyValueRetain(kRyEmptyString);
    RyParagraph *first = Paragraphs(0);
    if (GetOpenCount() == 0 || first == nullptr) return true;
    RyRectangle area = GetTextArea();
    int32_t x = GetLastMouseX(), y = GetLastMouseY();
    if (x < area.x || y < area.y || x >= area.x + area.width || y >= area.y + area.height)
        return true;
    // Paragraph tops and the text's left edge, as the field draws them.
    int64_t top = int64_t(area.y) + GetMargins()[2] - GetVScroll() - 6;
    int64_t left = int64_t(area.x) + GetMargins()[0] - GetHScroll() - 2;
    RyParagraph *paragraph = first;
    do
    {
        int32_t height = paragraph->GetHeight(GetFixedLineHeight());
        if (y < top + height)
        {
            uint32_t start = 0, end = 0;
            paragraph->GetCharAtPoint(int32_t(x - left), int32_t(y - top), GetFixedLineHeight(),
                                      start, end, false, false);
            RyOwned<RyString> piece;
            if (end <= start) return true;
            if (!RyStringCopySubstring(paragraph->GetText(), {start, end - start}, piece.out()))
                return false;
            RyValueRelease(r_text);
            r_text = piece.take();
            return true;
        }
        top += height;
        paragraph = paragraph->GetNext();
    } while (paragraph != first);
    return true;
}

bool RyField::GetHilitedRange(uint32_t &r_start, uint32_t &r_end)
{
    // The first run of hilited lines, without the break after its last line.
    RyParagraph *first = Paragraphs(0);
    if (first == nullptr) return false;
    uint64_t start = 0;
    RyParagraph *paragraph = first;
    while (!paragraph->IsHilited())
    {
        start += uint64_t(paragraph->GetLength()) + 1;
        paragraph = paragraph->GetNext();
        if (paragraph == first) return false;
    }
    uint64_t end = start;
    do
    {
        end += uint64_t(paragraph->GetLength()) + 1;
        paragraph = paragraph->GetNext();
    } while (paragraph != first && paragraph->IsHilited());
    r_start = uint32_t(std::min<uint64_t>(start, UINT32_MAX));
    r_end = uint32_t(std::min<uint64_t>(end - 1, UINT32_MAX));
    return true;
}

void RyField::SetHilitedLines(const uint32_t *numbers, uint32_t count)
{
    if ((GetFlags() & kRyFieldFlagListBehavior) == 0) return;
    RyParagraph *first = Paragraphs(0);
    if (first == nullptr) return;
    uint32_t number = 1;
    RyParagraph *paragraph = first;
    do
    {
        bool hilited = std::find(numbers, numbers + count, number) != numbers + count;
        paragraph->SetWholeSelected(hilited);
        number++;
        paragraph = paragraph->GetNext();
    } while (paragraph != first);
    RedrawAll();
}

std::vector<uint32_t> RyField::GetHilitedLines()
{
    std::vector<uint32_t> numbers;
    RyParagraph *first = Paragraphs(0);
    if (first == nullptr || (GetFlags() & kRyFieldFlagListBehavior) == 0) return numbers;
    uint32_t number = 1;
    RyParagraph *paragraph = first;
    do
    {
        if (paragraph->IsHilited()) numbers.push_back(number);
        number++;
        paragraph = paragraph->GetNext();
    } while (paragraph != first);
    return numbers;
}
