// Where the caret of a paragraph lies, which character lies under a point, and the part of a
// selection a click or a drag gives the paragraph as its field walks its paragraphs from the
// caret's: each answers whether the point lies above it, below it, or in it.
#include <algorithm>
#include <cmath>

#include "controls/field/block.h"
#include "controls/field/line.h"
#include "controls/field/paragraph.h"
#include "foundation/strings/string_compare.h"
#include "objects/appearance/text_style.h"
#include "platform/interface/screen_context.h"

namespace
{

constexpr uint16_t kShiftKey = 1;

RyLine *AsLine(RyDListNode *node)
{
    return static_cast<RyLine *>(node);
}

int16_t Clamp16(int64_t value)
{
    return int16_t(std::clamp<int64_t>(value, -32768, 32767));
}

// The font style is read as a link just where the run's flags say that it carries one.
bool IsLinkRun(const RyBlock &run)
{
    return (run.GetFlags() & kRyBlockFontStyle) != 0 &&
           (run.GetFontStyle() & kRyTextStyleLink) != 0;
}

// Tests b alone for being a link; that a is one is for the caller to know. Neighbouring runs with
// exactly equal link text count as one link.
bool SameLink(const RyBlock &a, const RyBlock &b)
{
    return IsLinkRun(b) &&
           RyStringIsEqualTo(a.GetLinkText(), b.GetLinkText(), kRyStringOptionExact);
}

// Reads the modifier state at the moment of the call, not one stored with the click.
bool ShiftHeld()
{
    return (RyScreenContextGet().GetModifierState() & kShiftKey) != 0;
}

} // namespace

// UINT32_MAX asks for the paragraph's own caret. r_y is the top of the caret's line. An index
// where one line ends and the next starts goes to the next, and one past the text stays on the
// last line.
void RyParagraph::GetCaretX(uint32_t index, int32_t fixed, int32_t &r_x, int32_t &r_y)
{
    if (index == UINT32_MAX) index = m_caret;
    r_x = 0;
    r_y = GetTopSpace();
    RyLine *first = CurrentLines();
    if (first == nullptr) return;
    RyLine *line = first;
    for (;; line = AsLine(line->Next()))
    {
        uint32_t start = 0, length = 0;
        line->GetRange(start, length);
        if (index < start + length || line->Next() == first) break;
        r_y += GetLineHeight(*line, fixed);
    }
    r_x = int32_t(line->GetIndexX(index, m_affinity == 0));
    if (!GetVGrid()) r_x += GetLineX(line);
}

bool RyParagraph::GetRangeXExtent(uint32_t from, uint32_t to, int32_t &r_left, int32_t &r_right)
{
    RyLine *first = CurrentLines();
    if (first == nullptr) return false;
    bool found = false;
    float left = 0, right = 0;
    for (RyLine *line = first;;)
    {
        uint32_t start = 0, length = 0;
        line->GetRange(start, length);
        bool last = line->Next() == first;
        uint32_t end = start + length;
        // An empty range meets the line that holds it, and at the very end of the text the last
        // line. Otherwise the two must share at least one character, so a range that ends where a
        // line starts does not touch it.
        bool meets = from == to ? from >= start && (from < end || last) : from < end && to > start;
        if (meets)
        {
            float offset = GetVGrid() ? 0.0f : float(GetLineX(line));
            // Every boundary the range crosses on the line, for runs out of visual order.
            for (uint32_t index = std::max(from, start); index <= std::min(to, end); index++)
            {
                float x = line->GetIndexX(index, false) + offset;
                left = found ? std::min(left, x) : x;
                right = found ? std::max(right, x) : x;
                found = true;
                if (index == std::min(to, end)) break;
                // Together with the loop's increment this lands on the next code point: from 4,
                // with a code point two units long, index becomes 5 and then 6. The break above
                // keeps it from stepping beyond the end.
                index = NextCodepointIndex(index) - 1;
            }
        }
        if (last) break;
        line = AsLine(line->Next());
    }
    // The width is rounded up from the exact edges, as a rectangle round the text must be.
    r_left = int32_t(std::floor(left));
    r_right = r_left + int32_t(std::ceil(right - left));
    return found;
}

// Part 1 is the upper half of the caret and part 2 the lower half; another value gives it whole.
// Without lines the rectangle has no height.
RyRectangle RyParagraph::GetCaretRect(uint32_t index, int32_t fixed, bool with_spacing,
                                      uint32_t part)
{
    if (index == UINT32_MAX) index = m_caret;
    RyRectangle rect = {0, 0, kRyCaretWidth, 0};
    RyLine *first = CurrentLines();
    if (first == nullptr) return rect;
    // The caret keeps one unit clear of the line at the top and, through the 2 taken off the
    // height, one at the bottom: a line of 16 gives a caret of 14.
    int64_t y = GetTopSpace() + 1;
    RyLine *line = first;
    for (;; line = AsLine(line->Next()))
    {
        uint32_t start = 0, length = 0;
        line->GetRange(start, length);
        if (index < start + length || line->Next() == first) break;
        y += GetLineHeight(*line, fixed);
    }
    int64_t height = int64_t(GetLineHeight(*line, fixed)) - 2;
    // Piece 2 is the caret on the other side of a run boundary.
    bool later = part == 2 ? m_affinity != 0 : m_affinity == 0;
    int64_t x = int64_t(std::floor(line->GetIndexX(index, later)));
    if (!GetVGrid()) x += GetLineX(line);
    if (with_spacing)
    {
        // With spacing, the caret on the first line reaches up over the top space and on the last
        // line down over the bottom space. A single line gets both.
        if (line == first)
        {
            y -= GetTopSpace();
            height += GetTopSpace();
        }
        if (line->Next() == first) height += GetBottomSpace();
    }
    if (part == 1)
        height /= 2;
    else if (part == 2)
    {
        // The lower half takes the odd unit, so the halves meet without a gap: a height of 15
        // splits into 7 and 8.
        y += height / 2;
        height -= height / 2;
    }
    rect = {Clamp16(x), Clamp16(y), kRyCaretWidth, uint16_t(std::clamp<int64_t>(height, 0, 32767))};
    return rect;
}

// A link may be spread over several runs, so this walks back while the run before belongs to the
// same link. The check against the first run ends the walk. Without a run the index comes back
// unchanged.
uint32_t RyParagraph::LinkRangeStart(uint32_t index)
{
    RyBlock *run = FindBlockAt(index, false, false);
    if (run == nullptr) return index;
    RyBlock *first = GetBlocks();
    while (run != first && SameLink(*run, *run->GetPrevious()))
        run = run->GetPrevious();
    return run->GetStart();
}

uint32_t RyParagraph::LinkRangeEnd(uint32_t index)
{
    RyBlock *run = FindBlockAt(index, false, false);
    if (run == nullptr) return index;
    while (!IsLastBlock(run) && SameLink(*run, *run->GetNext()))
        run = run->GetNext();
    return run->GetEnd();
}

// Gives the range of the character, word or link under the point. LineAtY's result is ignored, so
// a point above or below the lines is matched against the first or last one.
void RyParagraph::GetCharAtPoint(int32_t x, int32_t y, int32_t fixed, uint32_t &r_start,
                                 uint32_t &r_end, bool words, bool at_boundary)
{
    r_start = r_end = 0;
    RyLine *line = nullptr;
    int32_t within = y;
    (void)LineAtY(within, fixed, line);
    if (line == nullptr) return;
    if (!GetVGrid()) x -= GetLineX(line);
    uint32_t start = line->HitTest(float(x), at_boundary, true);
    // Left of the line there is no character, and the range stays 0, 0. Past its right edge the
    // same holds with at_boundary; otherwise the range runs from the hit to the line's end.
    if (x < 0 || (x >= line->GetWidth() && at_boundary)) return;
    r_start = start;
    if (x >= line->GetWidth())
    {
        uint32_t line_start = 0, length = 0;
        line->GetRange(line_start, length);
        r_end = line_start + length;
        return;
    }
    uint32_t length = GetLength();
    if (!words)
    {
        r_end = NextGraphemeBoundary(start);
        return;
    }
    RyBlock *run = FindBlockAt(start, false, false);
    if (run != nullptr && IsLinkRun(*run))
    {
        r_start = LinkRangeStart(start);
        r_end = LinkRangeEnd(start);
        return;
    }
    // White space and the end of the text give an empty range at the hit, not a neighbouring word.
    if (start >= length || IsWhiteSpaceAt(start))
    {
        r_end = start;
        return;
    }
    // When the character before is white space, the hit already starts its word, and stepping back
    // would reach the word before it.
    if (start > 0 && !IsWhiteSpaceAt(PreviousCodepointIndex(start)))
        r_start = PreviousWordBoundary(start);
    r_end = NextWordBoundary(r_start);
}

// The range is read and repainted before the fields are unset, as afterwards there would be
// nothing left to repaint. The caret stays where it is.
void RyParagraph::DropSelection()
{
    uint32_t start = 0, end = 0;
    GetSelection(start, end);
    RedrawRange(start, end);
    m_start = m_end = m_anchor = kRyParagraphUnset;
}

// Returns -1 when the point lies above the paragraph, 1 below and 0 when the walk can stop here.
// The first and last paragraphs answer 0 in some cases outside them too, having no neighbour on
// that side.
int32_t RyParagraph::SetSelectionFromPoint(int32_t x, int32_t y, int32_t fixed,
                                           const RyPointSelection &how)
{
    uint32_t length = GetLength();
    if (y < 0)
    {
        if (!how.extend)
        {
            if (how.reset)
            {
                m_selection_flags &= ~kSelectedEither;
                DropSelection();
            }
            if (!how.first) return -1;
            m_caret = 0;
            return 0;
        }
        // The selection already ran in from above, and the point is now back above the paragraph,
        // so the paragraph gives up its part. The first one keeps it and stops the walk.
        if ((m_selection_flags & kSelectedBefore) != 0)
        {
            if (how.first) return 0;
            m_selection_flags &= ~kSelectedEither;
            DropSelection();
            return -1;
        }
        // Without an anchor the selection comes from below, so it is anchored at the end and
        // covers the whole paragraph. With an anchor at 8 it covers 0 to 8.
        if (m_anchor == kRyParagraphUnset)
        {
            m_anchor = length;
            m_selection_flags |= kSelectedAfter;
        }
        else if (m_anchor != length)
        {
            m_selection_flags &= ~kSelectedAfter;
            if (how.whole)
                m_anchor = length;
            else if (how.words && m_caret >= m_anchor && m_anchor < length &&
                     !IsWhiteSpaceAt(m_anchor))
                m_anchor = NextWordBoundary(m_anchor);
        }
        m_selection_flags |= kSelectedBefore;
        m_caret = m_start = 0;
        m_end = m_anchor;
        RedrawRange(0, m_anchor);
        return -1;
    }
    // The mirror of the case above: the selection runs from the anchor to the end, so with a
    // length of 20 and an anchor at 8 it covers 8 to 20.
    if (y >= GetHeight(fixed))
    {
        if (!how.extend)
        {
            if (how.reset)
            {
                m_selection_flags &= ~kSelectedEither;
                uint32_t start = 0, end = 0;
                GetSelection(start, end);
                RedrawRange(start, end);
                if (!how.last)
                {
                    m_start = m_end = m_anchor = kRyParagraphUnset;
                    return 1;
                }
                // The last paragraph takes an empty selection at its end, which places the caret
                // there after a click below the text.
                m_caret = m_start = m_end = m_anchor = length;
                return 0;
            }
            return how.last ? 0 : 1;
        }
        if ((m_selection_flags & kSelectedAfter) != 0)
        {
            if (how.last) return 0;
            m_selection_flags &= ~kSelectedEither;
            DropSelection();
            return 1;
        }
        if (m_anchor == kRyParagraphUnset)
        {
            m_anchor = 0;
            m_selection_flags |= kSelectedBefore;
        }
        else if (m_anchor != 0)
        {
            m_selection_flags &= ~kSelectedBefore;
            if (how.whole)
                m_anchor = 0;
            else if (how.words && m_caret < m_anchor)
                m_anchor = PreviousWordBoundary(m_anchor);
        }
        m_selection_flags |= kSelectedAfter;
        m_start = m_anchor;
        m_end = m_caret = length;
        RedrawRange(m_anchor, length);
        return 1;
    }
    RyLine *line = nullptr;
    // A copy, because LineAtY changes the y it is given.
    int32_t within = y;
    (void)LineAtY(within, fixed, line);
    if (line == nullptr) return 0;
    if (!GetVGrid()) x -= GetLineX(line);
    uint32_t caret = line->HitTest(float(std::max(x, 0)), false, true);
    SelectFromInside(caret, how);
    return 0;
}

void RyParagraph::SelectFromInside(uint32_t caret, const RyPointSelection &how)
{
    uint32_t length = GetLength();
    m_caret = caret;
    if (!how.extend)
    {
        DropSelection();
        m_start = m_end = m_anchor = caret;
        if (how.whole)
        {
            m_start = m_anchor = 0;
            m_end = length;
        }
        else if (how.words)
        {
            uint32_t start = caret;
            // A word click on white space or at the end of the text looks from the character
            // before, so that it picks the word it follows.
            if (start > 0 && (start >= length || IsWhiteSpaceAt(start)))
                start = PreviousCodepointIndex(start);
            start = PreviousWordBoundary(start);
            if (start < length && IsWhiteSpaceAt(start)) start = NextGraphemeBoundary(start);
            m_start = m_anchor = start;
            m_caret = m_end = NextWordBoundary(caret);
            if (m_start > m_end) m_start = m_end;
        }
        else
            return;
        RedrawRange(m_start, m_end);
        return;
    }
    if (m_anchor == kRyParagraphUnset)
    {
        // No anchor means that the drag entered from another paragraph, and how.previous tells
        // from which side. With a length of 20 and a caret at 5, a negative value selects 5 to 20
        // and a positive one 0 to 5. With 0 just the caret moves.
        if (how.previous < 0)
        {
            m_selection_flags |= kSelectedAfter;
            m_start = caret;
            m_end = m_anchor = length;
        }
        else if (how.previous > 0)
        {
            m_selection_flags |= kSelectedBefore;
            m_start = m_anchor = 0;
            m_end = caret;
        }
        else
            return;
        RedrawRange(m_start, m_end);
        return;
    }
    uint32_t start = 0, end = 0;
    GetSelection(start, end);
    // The old range is marked here and the new one at the end, so lines that leave the selection
    // are repainted as well.
    RedrawRange(start, end);
    bool shift = ShiftHeld();
    if (m_caret < m_anchor)
    {
        if (how.words)
        {
            // Keeps the word first picked when the drag turns back over it. With 4 to 7 selected
            // and the anchor at 4, a drag to 2 moves the anchor to 7, so the selection still
            // reaches 7.
            if (m_end != kRyParagraphUnset && m_end > m_anchor) m_anchor = m_end;
            m_caret = PreviousWordBoundary(m_caret);
        }
        if (how.previous > 0 || how.first) m_selection_flags &= ~kSelectedBefore;
        if (how.whole)
        {
            m_caret = m_start = 0;
            m_anchor = m_end = length;
        }
        else
        {
            m_start = m_caret;
            // With shift held, an end already beyond the anchor stays; otherwise the selection
            // ends at the anchor.
            if (!(shift && m_end != kRyParagraphUnset && m_end > m_anchor)) m_end = m_anchor;
        }
        if (m_end != length || how.previous < 0) m_selection_flags &= ~kSelectedAfter;
    }
    else
    {
        if (how.words)
        {
            if (m_caret < length && !IsWhiteSpaceAt(m_caret)) m_caret = NextWordBoundary(m_caret);
            // Undoes the move made in the other branch: an anchor left at a word's end goes back
            // to its start when the drag runs forward again.
            if (m_anchor != m_start) m_anchor = PreviousWordBoundary(m_anchor);
        }
        if (how.previous < 0 || how.last) m_selection_flags &= ~kSelectedAfter;
        if (how.whole)
        {
            m_caret = m_start = 0;
            m_end = length;
        }
        else
        {
            if (m_anchor < m_start || m_start == kRyParagraphUnset || !shift)
            {
                m_start = m_anchor;
                if (how.words && (m_selection_flags & kSelectedAfter) != 0) m_anchor = m_end;
            }
            m_end = m_caret;
        }
        if (m_start > m_end) m_start = m_end;
        // The paragraph can be joined to the one before it just while its selection starts at 0;
        // the other branch checks the end in the same way.
        if (m_start != 0 || how.previous > 0) m_selection_flags &= ~kSelectedBefore;
    }
    RedrawRange(m_start, m_end);
}
