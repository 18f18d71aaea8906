/*
 * Cuts a line's runs at their tabs into segments, places these in cells between tab stops, and
 * maps x positions and text indices to each other. A line first gets its segments, from SetRuns
 * or, after a break, from SetSegments; Layout or Fit then sets the cells and widths that HitTest
 * and GetIndexX rely on. Fit keeps what fits and answers a new line with the rest, which can be
 * fitted in turn. The segments of a paragraph's lines share one ring, so walks go from a line's
 * first segment to its last and not to a null.
 */
#include <algorithm>
#include <cmath>
#include <new>

#include "controls/field/block.h"
#include "controls/field/line.h"
#include "controls/field/paragraph.h"

namespace
{
constexpr char16_t kTab = u'\t';

// The first tab in the run's range, or the run's end.
uint32_t FindTab(const RyBlock *run, RyStringRef text)
{
    const char16_t *units = RyStringGetUnicodeCharPtr(text);
    for (uint32_t at = run->GetStart(); at < run->GetEnd(); at++)
        if ((units != nullptr ? units[at] : RyStringGetCharAtIndex(text, at)) == kTab) return at;
    return run->GetEnd();
}
} // namespace

bool RyLine::SetRuns(RyBlock *first, bool keep_order)
{
    m_first = first;
    // The ring's last run comes just before its first, so the line takes everything to the
    // paragraph's end.
    m_last = m_paragraph->GetBlocks()->GetPrevious();
    m_first_segment = m_last_segment = nullptr;
    float previous = m_width;
    m_width = 0;
    if (!SplitIntoSegments()) return false;
    if (!keep_order)
        for (RyLineSegment *segment = m_first_segment;; segment = segment->GetNext())
        {
            segment->Reorder();
            if (segment == m_last_segment) break;
        }
    // Reorder has added the metrics of every run. They are maxima and LayoutSegments does not
    // reset them, so without this a tall run that later moves to the next line would still count
    // here.
    m_ascent = m_descent = m_leading = 0;
    m_drawn_width = std::max(m_width, previous);
    return true;
}

bool RyLine::AddSegment(RyBlock *first, RyBlock *last)
{
    auto *segment = new (std::nothrow) RyLineSegment(this);
    if (segment == nullptr) return false;
    segment->SetRuns(first, last);
    // A line's first segment goes to the end of the ring and later ones right after its last,
    // which keeps the line's segments together.
    if (m_last_segment == nullptr)
        RyDListNode::AppendTo(segment, m_paragraph->SegmentRing());
    else
        m_last_segment->InsertAfter(segment);
    if (m_first_segment == nullptr) m_first_segment = segment;
    m_last_segment = segment;
    return true;
}

bool RyLine::SplitIntoSegments()
{
    RyStringRef text = m_paragraph->GetText();
    RyBlock *from = m_first;
    // Whether runs follow the last tab cut.
    bool open = true;
    for (RyBlock *run = m_first;; run = run->GetNext())
    {
        uint32_t tab = FindTab(run, text);
        if (tab != run->GetEnd())
        {
            // A tab ending the line's last run leaves an empty run after it, the line's last,
            // so that the line ends with an empty segment.
            if (tab + 1 < run->GetEnd() || run == m_last)
            {
                // The tab stays with the text before it: "ab\tcd" becomes runs 0 to 3 and 3 to 5.
                // The second half is the next run visited, so further tabs in it are found, and
                // m_last must move to it or the walk would stop short.
                RyBlock *after = run->Split(tab + 1);
                if (after == nullptr) return false;
                if (run == m_last) m_last = after;
            }
            if (!AddSegment(from, run)) return false;
            from = run->GetNext();
            open = run != m_last;
        }
        if (run == m_last) break;
    }
    return !open || AddSegment(from, m_last);
}

void RyLine::Layout()
{
    LayoutSegments(false, 0);
}

RyLine *RyLine::Fit(float width)
{
    return LayoutSegments(true, width);
}

void RyLine::SetSegments(RyLineSegment *first, RyLineSegment *last)
{
    m_first_segment = first;
    m_last_segment = last;
    m_first = first->GetFirstRun();
    m_last = last->GetLastRun();
    m_drawn_width = std::max(m_width, 0.0f);
    m_width = m_ascent = m_descent = m_leading = 0;
    for (RyLineSegment *segment = first;; segment = segment->GetNext())
    {
        segment->SetLine(this);
        if (segment == last) break;
    }
}

RyLine *RyLine::LayoutSegments(bool fit, float available)
{
    bool vgrid = m_paragraph->GetVGrid();
    bool rtl = m_paragraph->IsRightToLeft();
    RyStringRef text = m_paragraph->GetText();
    RyLine *rest = nullptr;
    m_width = 0;
    float x = 0;
    uint32_t index = 0;
    for (RyLineSegment *segment = m_first_segment;; segment = segment->GetNext(), index++)
    {
        // Rounded up, so that the cell does not start inside the text before it.
        int32_t start = GetTabPosition(index, int32_t(std::ceil(x)));
        segment->SetAlignment(GetTabAlignment(index));
        if (fit)
        {
            rest = segment->Fit(available - float(start));
            if (rest != nullptr)
            {
                // The ring still holds both lines in order, so this line ends just before the
                // rest. After a break inside the segment that is the segment itself, whose cell is
                // still to be set below.
                m_last_segment = rest->GetFirstSegment()->GetPrevious();
                m_last = m_last_segment->GetLastRun();
                // Moved whole, the segment is the next line's.
                if (rest->GetFirstSegment() == segment) break;
            }
        }
        float width = segment->GetWidth();
        // With stops at 100 and 200, text 40 wide gets the cell 0 to 100; 30 more after a tab
        // starts at 100 and would end at 200, but as the last, left-aligned segment it is cut to
        // 130, the line's width.
        float end = GetTabPosition(index + 1, start + int32_t(std::ceil(width)));
        // An empty last run has no unit of its own, so the one before it tells whether a tab ends
        // the line.
        bool ends_with_tab = m_last->GetLength() == 0
                                 ? m_last->GetStart() > 0 &&
                                       RyStringGetCharAtIndex(text, m_last->GetStart() - 1) == kTab
                                 : RyStringGetCharAtIndex(text, m_last->GetEnd() - 1) == kTab;
        if (segment == m_last_segment && !vgrid && !ends_with_tab)
        {
            // A cell whose text is aligned to the line's far edge keeps its tab stop.
            uint8_t alignment = segment->GetAlignment();
            bool stays = rtl ? alignment == kRyTabAlignLeft : alignment == kRyTabAlignRight;
            if (!stays) end = float(start) + width;
        }
        m_width += end - float(start);
        segment->SetCell(int16_t(start), int16_t(std::ceil(end)));
        x = float(start) + width;
        if (segment == m_last_segment) break;
    }
    // Mirrors the cells within the line: at width 130, 0 to 100 becomes 30 to 130 and 100 to 130
    // becomes 0 to 30.
    if (rtl)
        for (RyLineSegment *segment = m_first_segment;; segment = segment->GetNext())
        {
            int16_t width = int16_t(std::ceil(m_width));
            segment->SetCell(int16_t(width - segment->GetRight()),
                             int16_t(width - segment->GetLeft()));
            if (segment == m_last_segment) break;
        }
    m_alignment_offset = 0;
    if (fit && !vgrid)
    {
        // Negative when the line is wider than the space, which moves it left. With 200 available
        // and a width of 130, centring gives 35 and right alignment 70.
        float room = available - m_width;
        switch ((m_paragraph->GetTextAlign() >> 9) & 3)
        {
        case kRyTabAlignCenter:
            m_alignment_offset = int16_t(room / 2);
            break;
        case kRyTabAlignRight:
            m_alignment_offset = int16_t(room);
            break;
        default:
            break;
        }
    }
    m_drawn_width = m_width;
    // Done only once the break is known, so that the line gathers metrics from the runs it keeps.
    for (RyLineSegment *segment = m_first_segment;; segment = segment->GetNext())
    {
        segment->Reorder();
        if (segment == m_last_segment) break;
    }
    return rest;
}

void RyLine::AddRunMetrics(const RyBlock *run)
{
    m_ascent = std::max(m_ascent, run->GetAscent());
    m_descent = std::max(m_descent, run->GetDescent());
    m_leading = std::max(m_leading, run->GetLeading());
}

uint16_t RyLine::GetWidth() const
{
    return uint16_t(std::clamp(std::ceil(m_width), 0.0f, 65535.0f));
}

void RyLine::GetRange(uint32_t &r_start, uint32_t &r_length) const
{
    r_start = m_first->GetStart();
    r_length = m_last->GetEnd() - r_start;
}

void RyLine::UpdateDrawnWidth(const RyLine &other)
{
    // Widths are compared as rounded up, so a change within the same whole unit leaves the drawn
    // width alone.
    if (GetWidth() != other.GetWidth()) m_drawn_width = std::max(m_width, other.m_width);
}

void RyLine::SetMinimumDrawnWidth()
{
    m_drawn_width = std::max(m_width, 1.0f);
}

uint32_t RyLine::HitTest(float x, bool at_boundary, bool fine)
{
    RyLineSegment *segment = m_first_segment;
    RyBlock *hit = nullptr;
    for (;; segment = segment->GetNext())
    {
        float content = float(segment->GetContentLeft());
        for (RyBlock *run = segment->GetFirstRun();; run = run->GetNext())
        {
            float left = content + run->GetOrigin();
            if (x >= left && x <= left + run->GetWidth(nullptr))
            {
                hit = run;
                break;
            }
            if (run == segment->GetLastRun()) break;
        }
        if (hit != nullptr) break;
        if (x >= segment->GetLeft() && x < segment->GetRight())
        {
            // In the cell but beside its text: the nearer end of this content or of a
            // neighbour's.
            float right = float(segment->GetContentRight());
            if (x < content)
            {
                hit = segment->GetFirstVisualRun();
                RyLineSegment *previous = segment->GetPrevious();
                // Before the line's first segment the ring holds something else, hence the test.
                // If the previous content ends at 40 and this one starts at 120, x 60 is 20 from
                // the one and 60 from the other and goes to the previous.
                if (segment != m_first_segment &&
                    x - float(previous->GetContentRight()) < content - x)
                {
                    segment = previous;
                    hit = segment->GetLastVisualRun();
                }
            }
            else
            {
                hit = segment->GetLastVisualRun();
                RyLineSegment *next = segment->GetNext();
                if (segment != m_last_segment && float(next->GetContentLeft()) - x < x - right)
                {
                    segment = next;
                    hit = segment->GetFirstVisualRun();
                }
            }
            break;
        }
        // An x outside every cell goes to the line's last run in text order.
        if (segment == m_last_segment)
        {
            hit = segment->GetLastRun();
            break;
        }
    }
    // The run expects x from its segment's content, so segment must be the one that holds hit; the
    // neighbour cases above change both together.
    return hit->HitTest(x - float(segment->GetContentLeft()), at_boundary, hit == m_last, fine);
}

float RyLine::GetIndexX(uint32_t index, bool later_run)
{
    RyBlock *run = m_first;
    for (; run != m_last; run = run->GetNext())
    {
        // For runs 0 to 3 and 3 to 6 in one left-to-right segment, index 3 takes the second run
        // with later_run and the first without. If a tab ends the first run, it is the last of its
        // segment, and index 3 goes to the next cell either way. The line's last run takes
        // whatever is left.
        if (index < run->GetEnd()) break;
        if (index == run->GetEnd() && !later_run && run != run->GetSegment()->GetLastVisualRun())
            break;
    }
    return run->GetCharX(index) + float(run->GetSegment()->GetContentLeft());
}
