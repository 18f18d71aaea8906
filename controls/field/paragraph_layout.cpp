// A paragraph laid out in lines on demand, and the measures that walk them: heights, widths and
// the line at an index or a y. An edit, or any change to the runs, leaves the lines stale (they
// may name runs it deleted), so every query lays the paragraph out again first when it needs it.
#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "controls/field/block.h"
#include "controls/field/line.h"
#include "controls/field/paragraph.h"
#include "controls/field/shaped_runs.h"
#include "foundation/values/error.h"

namespace
{

// The cast is unchecked, so it holds just for nodes of a ring of RyLine. Null passes through as
// null.
RyLine *AsLine(RyDListNode *node)
{
    return static_cast<RyLine *>(node);
}

// Holds a value at the end of the range where a plain cast would wrap: 40000 becomes 32767, not a
// negative number.
int16_t Clamp16(int64_t value)
{
    return int16_t(std::clamp<int64_t>(value, -32768, 32767));
}

// A negative size becomes 0, and the top is 32767 although the type could hold more.
uint16_t ClampSize(int64_t value)
{
    return uint16_t(std::clamp<int64_t>(value, 0, 32767));
}

} // namespace

// Gives the lines as they stand, without a layout, so they may be stale. Callers that measure go
// through CurrentLines.
RyLine *RyParagraph::GetLines() const
{
    return IsHidden() ? nullptr : AsLine(m_lines);
}

// Null means that the paragraph is hidden or that its layout made no line, so callers test for it
// before they walk the ring.
RyLine *RyParagraph::CurrentLines()
{
    if (IsHidden()) return nullptr;
    // The layout is forced because m_lines can be null while NeedsLayout is false: a layout that
    // failed still clears m_needs_layout. The next query therefore tries again.
    if (NeedsLayout() || m_lines == nullptr) (void)LayoutIfNeeded(true, false);
    return AsLine(m_lines);
}

// Counts the ring without laying it out, since LayoutIfNeeded calls this before and after its
// work. The ring is circular, so the walk ends at the line whose next is the first.
uint32_t RyParagraph::GetLineCount() const
{
    uint32_t count = 0;
    if (RyDListNode *first = m_lines)
        for (RyDListNode *line = first;; line = line->Next())
        {
            count++;
            if (line->Next() == first) break;
        }
    return count;
}

void RyParagraph::ClearLines()
{
    DeleteLines();
    m_needs_layout = true;
}

// The result says whether the number of lines changed, not whether a layout ran. It is false
// whenever count_lines is false.
bool RyParagraph::LayoutIfNeeded(bool force, bool count_lines)
{
    if (!NeedsLayout() && !force) return false;
    if (m_host != nullptr) m_host->NoteParagraphLaidOut();
    uint32_t before = count_lines ? GetLineCount() : 0;
    // Levels split runs where they change; a paragraph that cannot make its runs has no lines.
    if (!ComputeLevels() || EnsureBlocks() == nullptr)
    {
        RyErrorReset();
        DeleteLines();
    }
    else
    {
        // Without memory for the kept runs every range is measured through the font cache.
        if (m_kept_runs == nullptr) m_kept_runs.reset(new (std::nothrow) RyShapedRuns);
        if (m_kept_runs != nullptr) m_kept_runs->Begin(GetText(), GetBlocks());
        // The kept runs serve as m_shaped_runs just while the lines are made, and the earlier
        // pointer is put back afterwards. m_kept_runs goes on owning them for the next layout.
        RyShapedRuns *outer = std::exchange(m_shaped_runs, m_kept_runs.get());
        if (GetDontWrap())
            LayoutUnwrapped();
        else
            LayoutWrapped();
        m_shaped_runs = outer;
    }
    m_needs_layout = false;
    return count_lines && GetLineCount() != before;
}

// Builds one line over all runs, then lets Fit cut it: each call keeps what fits and returns the
// rest as a new line, until nothing is left.
void RyParagraph::LayoutWrapped()
{
    MergeEqualBlocks();
    int32_t others = 1, first_width = 1;
    GetLineWidths(others, first_width);
    // The old lines only lend their widths, so that lines whose extent changed repaint.
    RyDListNode *old = m_lines;
    // The old ring is set aside in `old` and the member emptied, so that AppendTo starts a new
    // ring instead of adding to the old one.
    m_lines = nullptr;
    DeleteSegments();
    // Fitting orders each line's runs once it knows them: ordering the whole paragraph first
    // would only measure every run whole, to be measured again line by line.
    auto *line = new (std::nothrow) RyLine(this);
    // If the runs cannot be set, the loop below is skipped and the paragraph ends up without
    // lines; the old ring is still freed.
    if (line != nullptr && !line->SetRuns(GetBlocks(), true))
    {
        delete line;
        line = nullptr;
    }
    RyDListNode *old_line = old;
    bool first = true;
    while (line != nullptr)
    {
        RyDListNode::AppendTo(line, m_lines);
        RyLine *rest = line->Fit(float(first ? first_width : others));
        if (old_line != nullptr)
        {
            const RyLine &before = *AsLine(old_line);
            // Old and new lines are paired by position, the third with the third. Once the old
            // ring is used up old_line is null, and further new lines are not compared.
            if (line->GetWidth() != before.GetWidth())
                line->UpdateDrawnWidth(before);
            else
                line->ClearDrawnWidth();
            old_line = old_line->Next() != old ? old_line->Next() : nullptr;
        }
        first = false;
        line = rest;
    }
    // Takes the last node off each time; `old` becomes null when the ring is empty, which ends the
    // loop.
    while (old != nullptr)
        delete RyDListNode::RemoveFrom(old->Prev(), old);
    // The runs a cut handed on to the next line are pointed at their segments once, here.
    if (RyDListNode *ring = m_segments)
        for (RyDListNode *segment = ring;;)
        {
            static_cast<RyLineSegment *>(segment)->ClaimRuns();
            segment = segment->Next();
            if (segment == ring) break;
        }
    m_blocks_changed = false;
}

// Puts the whole text on a single line. The old lines are deleted at the start, so no widths are
// compared here as they are in LayoutWrapped.
void RyParagraph::LayoutUnwrapped()
{
    MergeEqualBlocks();
    DeleteLines();
    auto *line = new (std::nothrow) RyLine(this);
    if (line == nullptr) return;
    if (!line->SetRuns(GetBlocks(), false))
    {
        delete line;
        DeleteSegments();
        return;
    }
    RyDListNode::AppendTo(line, m_lines);
    line->Layout();
    // Set after Layout, so that a grid row width other than 0 replaces the width the line had from
    // its text.
    if (int32_t row = GetGridRowWidth()) line->SetWidth(float(row));
    m_blocks_changed = false;
}

// A fixed height of 0 means the line's own height, rounded up: 14.2 takes 15.
int32_t RyParagraph::GetLineHeight(const RyLine &line, int32_t fixed)
{
    return fixed != 0 ? fixed : int32_t(std::ceil(line.GetHeight()));
}

// The sum is kept in 64 bits and limited to INT32_MAX, so very many lines cannot overflow it. With
// no lines the height is the top and bottom space alone.
int32_t RyParagraph::GetHeight(int32_t fixed)
{
    if (IsHidden()) return 0;
    int64_t height = int64_t(GetTopSpace()) + GetBottomSpace();
    if (RyLine *first = CurrentLines())
        for (RyLine *line = first;; line = AsLine(line->Next()))
        {
            height += GetLineHeight(*line, fixed);
            if (line->Next() == first) break;
        }
    return int32_t(std::min<int64_t>(height, INT32_MAX));
}

int16_t RyParagraph::GetWidth()
{
    int32_t first_indent = GetFirstIndent();
    int64_t widest = 0;
    if (RyLine *first = CurrentLines())
        for (RyLine *line = first;; line = AsLine(line->Next()))
        {
            int64_t indent = line == first ? std::max(first_indent, 0) : -std::min(first_indent, 0);
            widest = std::max<int64_t>(widest, line->GetWidth() + indent);
            if (line->Next() == first) break;
        }
    return Clamp16(widest + GetLeftOffset() + GetRightOffset());
}

// Ascent and descent are each the largest over the lines, so they may come from different lines.
// Leading is counted into the ascent. All three stay 0 without lines.
void RyParagraph::GetLineMetrics(int32_t &r_width, int32_t &r_ascent, int32_t &r_descent)
{
    r_width = r_ascent = r_descent = 0;
    RyLine *first = CurrentLines();
    if (first == nullptr) return;
    r_width = GetWidth();
    for (RyLine *line = first;; line = AsLine(line->Next()))
    {
        r_ascent = std::max(r_ascent, int32_t(std::ceil(line->GetAscent() + line->GetLeading())));
        r_descent = std::max(r_descent, int32_t(std::ceil(line->GetDescent())));
        if (line->Next() == first) break;
    }
}

RyLine *RyParagraph::LineAtIndex(uint32_t index)
{
    RyLine *first = CurrentLines();
    if (first == nullptr) return nullptr;
    for (RyLine *line = first;; line = AsLine(line->Next()))
    {
        uint32_t start = 0, length = 0;
        line->GetRange(start, length);
        if (index >= start && index < start + length) return line;
        if (line->Next() == first) return line;
    }
}

void RyParagraph::GetLineRangeAt(uint32_t &x_index, uint32_t &r_end)
{
    if (RyLine *first = CurrentLines())
        for (RyLine *line = first;; line = AsLine(line->Next()))
        {
            uint32_t start = 0, length = 0;
            line->GetRange(start, length);
            if (start + length > x_index && start >= x_index)
            {
                x_index = start;
                r_end = start + length;
                return;
            }
            if (line->Next() == first) break;
        }
    x_index = r_end = 0;
}

int32_t RyParagraph::GetLineHeightAt(uint32_t index, int32_t fixed)
{
    RyLine *line = LineAtIndex(index);
    return line != nullptr ? GetLineHeight(*line, fixed) : fixed;
}

// Despite the name this is the bottom edge of the line, since its height is added before the test.
// With a top space of 4 and lines of 10, an index in the first line gives 14. An index past the
// text gives the full height.
int32_t RyParagraph::GetYOfLine(uint32_t index, int32_t fixed)
{
    int64_t y = GetTopSpace();
    RyLine *first = CurrentLines();
    if (first == nullptr) return GetHeight(fixed);
    for (RyLine *line = first;; line = AsLine(line->Next()))
    {
        uint32_t start = 0, length = 0;
        line->GetRange(start, length);
        y += GetLineHeight(*line, fixed);
        if (index < start + length) return int32_t(std::min<int64_t>(y, INT32_MAX));
        if (line->Next() == first) break;
    }
    return GetHeight(fixed);
}

int32_t RyParagraph::LineAtY(int32_t &x_y, int32_t fixed, RyLine *&r_line)
{
    uint32_t index = 0;
    return LineAtYWithIndex(x_y, fixed, r_line, index);
}

// Returns 0 when y falls in a line and 1 when it lies below them all. x_y is reduced to the
// distance from that line's top: with three lines of 10 and no top space, 25 becomes 5 in the
// third. A y above the lines gives the first line and a negative x_y. x_index grows by the length
// of every line passed.
int32_t RyParagraph::LineAtYWithIndex(int32_t &x_y, int32_t fixed, RyLine *&r_line,
                                      uint32_t &x_index)
{
    RyLine *first = CurrentLines();
    if (first == nullptr)
    {
        r_line = nullptr;
        return 1;
    }
    if (m_attributes != nullptr) x_y -= GetTopSpace();
    for (RyLine *line = first;; line = AsLine(line->Next()))
    {
        int32_t height = GetLineHeight(*line, fixed);
        r_line = line;
        if (x_y < height) return 0;
        x_y -= height;
        uint32_t start = 0, length = 0;
        line->GetRange(start, length);
        x_index += length;
        if (line->Next() == first) break;
    }
    // What remains is measured from the paragraph's lower edge, so it is negative while the point
    // is still in the bottom space.
    x_y -= GetBottomSpace();
    return 1;
}

void RyParagraph::RedrawRange(uint32_t from, uint32_t to)
{
    // Stale lines are all repainted with the next layout.
    if (NeedsLayout() || m_lines == nullptr || IsHidden()) return;
    if (from > to) std::swap(from, to);
    for (RyLine *line = AsLine(m_lines);; line = AsLine(line->Next()))
    {
        uint32_t start = 0, length = 0;
        line->GetRange(start, length);
        // Both ends count as touching, so an empty range still marks the line it lies on.
        if (to >= start && from <= start + length) line->SetMinimumDrawnWidth();
        if (line->Next() == m_lines) break;
    }
}

RyRectangle RyParagraph::GetRedrawRect(int32_t fixed)
{
    RyRectangle rect = {0, 0, 0, 0};
    RyLine *first = CurrentLines();
    if (first == nullptr) return rect;
    int32_t content_x = 0, content_width = 0;
    GetContentSpan(content_x, content_width);
    // A top of -1 stands for no line to repaint yet; the test after the loop then returns the
    // empty rectangle.
    int64_t left = INT32_MAX, right = INT32_MIN, top = -1, bottom = 0;
    int64_t y = GetTopSpace();
    for (RyLine *line = first;; line = AsLine(line->Next()))
    {
        int32_t height = GetLineHeight(*line, fixed);
        bool last = line->Next() == first;
        if (line->GetDrawnWidth() > 0)
        {
            int64_t start = content_x + GetLineOffset(content_width, line);
            left = std::min(left, start);
            right = std::max<int64_t>(right, start + int64_t(std::ceil(line->GetDrawnWidth())));
            // A fixed height cuts what a taller line draws above it.
            int64_t rise = std::max<int64_t>(int64_t(std::ceil(line->GetHeight())) - height, 0);
            // The first line repaints from 0 to take in the top space. With a fixed height of 12
            // and a line of 15, the area starts 3 above the line's y.
            int64_t line_top = line == first ? 0 : y - (fixed != 0 ? rise : 0);
            if (top < 0 || line_top < top) top = line_top;
            // Lines come in order of y, so the last one to repaint sets the bottom.
            bottom = y + height + (last ? GetBottomSpace() : 0);
        }
        y += height;
        if (last) break;
    }
    if (top < 0) return rect;
    rect = {Clamp16(left), Clamp16(top), ClampSize(right - left), ClampSize(bottom - top)};
    return rect;
}
