#include "controls/field/line_break.h"

#include "controls/field/block.h"
#include "controls/field/line.h"
#include "controls/field/paragraph.h"
#include "foundation/text/unicode.h"

namespace
{
constexpr char16_t kNoBreakSpace = 0x00A0;

// White space as the foundation answers it, without a call for the characters between
// Latin-1's end and U+1680, none of which is white space: fitting a line asks it of every unit.
bool IsWhiteSpace(char16_t c)
{
    if (c < 0x100) return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == kNoBreakSpace;
    return c >= 0x1680 && RyUnicodeIsWhitespace(c);
}

bool IsBreakingSpace(char16_t c)
{
    return c != kNoBreakSpace && IsWhiteSpace(c);
}

bool IsSpaceless(char16_t c)
{
    return c > 0x0E00 && RyUnicodeAllowsBreakAnywhere(c);
}

// Bits of the restriction table.
constexpr uint32_t kNoBreakBefore = 1;
constexpr uint32_t kNoBreakAfter = 2;
// Below U+0E01 no character is written without spaces, so the only opportunity lies before
// white space that follows something else: fitting asks this between every two units.
bool IsOpportunity(char16_t a, char16_t b)
{
    if (a <= 0x0E00 && b <= 0x0E00) return !IsBreakingSpace(a) && IsBreakingSpace(b);
    return RyIsLineBreakOpportunity(a, b);
}

} // namespace

bool RyIsLineBreakOpportunity(char16_t a, char16_t b)
{
    if (IsBreakingSpace(a))
    {
        if (IsBreakingSpace(b)) return false;
    }
    else if (IsBreakingSpace(b))
        return true;
    if (!IsSpaceless(a) && !IsSpaceless(b)) return false;
    return (RyUnicodeGetLineBreakGroup(a) & kNoBreakAfter) == 0 &&
           (RyUnicodeGetLineBreakGroup(b) & kNoBreakBefore) == 0;
}

bool RyBlock::FindBreak(float x, float width, uint32_t &r_index, bool &r_fits)
{
    RyBlock *next = GetNext();
    bool last = m_paragraph == nullptr || next == m_paragraph->GetBlocks();
    if (m_length == 0)
    {
        r_index = m_start;
        r_fits = last;
        return true;
    }
    if (IsImage())
    {
        r_index = GetEnd();
        r_fits = width >= GetWidth(nullptr);
        return r_fits;
    }
    // The room left on the line from x.
    float room = width - x;
    RyStringRef text = ParagraphText();
    const char16_t *units = RyStringGetUnicodeCharPtr(text);
    auto unit = [&](uint32_t index)
    { return units != nullptr ? units[index] : RyStringGetCharAtIndex(text, index); };
    int32_t after = last ? -1
                    : next->GetLength() == 0
                        ? -2
                        : int32_t(RyStringGetCharAtIndex(text, next->GetStart()));
    uint32_t opportunity = m_start;
    float sum = 0;
    bool fitted = false;
    bool result = false;
    uint32_t piece = m_start;
    // Right after a tab, the place before the cell's text is itself an opportunity, so that a
    // cell too wide for the room moves whole to the next line instead of keeping a first word.
    if (m_segment != nullptr && m_segment->GetFirstRun() == this &&
        m_segment != m_segment->GetLine()->GetFirstSegment() && m_start > 0 &&
        RyStringGetCharAtIndex(text, m_start - 1) == u'\t')
        fitted = true;
    while (piece < GetEnd())
    {
        uint32_t end = piece + 1;
        bool at_opportunity = false;
        for (;; end++)
        {
            char16_t before = unit(end - 1);
            if (end == GetEnd())
            {
                at_opportunity = after == -1 || RyIsLineBreakOpportunity(before, char16_t(after));
                break;
            }
            if (IsOpportunity(before, unit(end)))
            {
                at_opportunity = true;
                break;
            }
        }
        sum += MeasureRange(piece, end - piece);
        if (fitted && sum > room) break;
        if (sum <= room)
        {
            fitted = true;
            result = end == GetEnd();
        }
        // A first word wider than the room stays on the line all the same.
        if (at_opportunity || !fitted) opportunity = end;
        if (sum >= room || end == GetEnd()) break;
        piece = end;
    }
    // Spaces after the last word stay on the line.
    while (opportunity < GetEnd() && IsWhiteSpace(unit(opportunity)))
        opportunity++;
    r_index = opportunity;
    r_fits = fitted;
    return result;
}
