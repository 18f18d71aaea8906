/*
 * Treats a line segment as a stretch of the paragraph's run ring, named by its first and last run,
 * and measures, orders and breaks that stretch. The runs must be set before anything walks them,
 * because each walk visits a run before testing whether it is the last. Fit trims the segment to
 * the room and hands the remainder to a new line. Reorder gives the runs visual indexes and
 * origins without relinking the ring, which stays in text order. The content edges follow from the
 * measured width, the alignment and the padding.
 */
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/line.h"
#include "controls/field/paragraph.h"
#include "foundation/text/unicode.h"

RyLineSegment::RyLineSegment(RyLine *line) : m_line(line)
{
    // The padding is a snapshot taken at construction, while the edge methods ask for the grid
    // anew each time. It is held to 16 bits, so 70000 is kept as 65535.
    RyParagraph *paragraph = line->GetParagraph();
    if (paragraph->GetVGrid())
        m_padding = uint16_t(std::clamp(paragraph->GetLayoutPadding(), 0, 0xFFFF));
}

// The list links start fresh instead of being copied. Runs, edges and measured width are left out
// too, so give the copy runs before walking it.
RyLineSegment::RyLineSegment(const RyLineSegment &other)
    : RyDListNode(), m_line(other.m_line), m_padding(other.m_padding),
      m_alignment(other.m_alignment), m_state(other.m_state)
{
}

bool RyLineSegment::VGrid() const
{
    return m_line->GetParagraph()->GetVGrid();
}

void RyLineSegment::SetRuns(RyBlock *first, RyBlock *last)
{
    SetRunsUnclaimed(first, last);
    ClaimRuns();
}

void RyLineSegment::SetRunsUnclaimed(RyBlock *first, RyBlock *last)
{
    m_first = m_first_visual = first;
    m_last = m_last_visual = last;
    m_width = 0;
}

void RyLineSegment::ClaimRuns()
{
    for (RyBlock *run = m_first;; run = run->GetNext())
    {
        run->SetSegment(this);
        if (run == m_last) break;
    }
}

float RyLineSegment::GetWidth()
{
    // Zero stands for "not measured yet", which is why setting new runs resets it. A segment whose
    // runs really add up to zero is summed again on each call.
    if (m_width == 0)
        for (RyBlock *run = m_first;; run = run->GetNext())
        {
            m_width += run->GetWidth(nullptr);
            if (run == m_last) break;
        }
    return m_width;
}

void RyLineSegment::Reorder()
{
    std::vector<RyBlock *> runs;
    for (RyBlock *run = m_first;; run = run->GetNext())
    {
        runs.push_back(run);
        if (run == m_last) break;
    }
    uint8_t high = 0, low = 0xFF;
    for (const RyBlock *run : runs)
    {
        high = std::max(high, run->GetLevel());
        low = std::min(low, run->GetLevel());
    }
    // Only odd levels reverse.
    if ((low & 1) == 0) low++;
    // From the highest level down, each stretch at or above the level is reversed. Levels 0 1 1 2
    // for runs A B C D give A D C B: level 2 reverses D alone, level 1 reverses B C D.
    for (int32_t level = high; level >= low; level--)
        for (size_t i = 0; i < runs.size();)
        {
            if (runs[i]->GetLevel() < level)
            {
                i++;
                continue;
            }
            size_t end = i;
            while (end < runs.size() && runs[end]->GetLevel() >= level)
                end++;
            std::reverse(runs.begin() + ptrdiff_t(i), runs.begin() + ptrdiff_t(end));
            i = end;
        }
    float x = 0;
    for (size_t i = 0; i < runs.size(); i++)
    {
        runs[i]->SetVisualIndex(uint32_t(i));
        runs[i]->SetOrigin(x);
        x += runs[i]->GetWidth(nullptr);
        m_line->AddRunMetrics(runs[i]);
    }
    m_first_visual = runs.front();
    m_last_visual = runs.back();
}

int32_t RyLineSegment::GetContentLeft()
{
    int32_t w = int32_t(GetWidth());
    switch (m_alignment)
    {
    case kRyTabAlignLeft:
    case kRyTabAlignJustify:
        return m_left + m_padding;
    case kRyTabAlignCenter:
    {
        // With edges 0 and 100 and a width of 40 this gives 30. A width of 120 gives -10, which
        // under the grid is raised to the padding.
        int32_t left = m_left + (m_right - m_left - w) / 2;
        return VGrid() ? std::max(left, m_left + int32_t(m_padding)) : left;
    }
    case kRyTabAlignRight:
    {
        int32_t left = m_right - w;
        return VGrid() ? std::max(left, m_left + int32_t(m_padding)) : left;
    }
    default:
        return 0;
    }
}

int32_t RyLineSegment::GetContentRight()
{
    int32_t w = int32_t(GetWidth());
    switch (m_alignment)
    {
    case kRyTabAlignLeft:
    case kRyTabAlignJustify:
    {
        int32_t right = m_left + m_padding + w;
        return VGrid() ? std::min(right, m_right - int32_t(m_padding)) : right;
    }
    case kRyTabAlignCenter:
    {
        // Halves the same slack as the left edge, so rounding shows on both sides: in 0 to 100 a
        // width of 41 spans 29 to 71.
        int32_t right = m_right - (m_right - m_left - w) / 2;
        return VGrid() ? std::min(right, m_right - int32_t(m_padding)) : right;
    }
    case kRyTabAlignRight:
        return m_right - m_padding;
    default:
        return 0;
    }
}

RyLine *RyLineSegment::Fit(float room)
{
    RyParagraph *paragraph = m_line->GetParagraph();
    RyStringRef text = paragraph->GetText();
    RyBlock *remembered = nullptr;
    uint32_t remembered_index = 0;
    RyBlock *at = nullptr;
    uint32_t index = 0;
    float x = 0;
    for (RyBlock *run = m_first;; run = run->GetNext())
    {
        // Finding a break asks whether the run starts its segment.
        run->SetSegment(this);
        run->ClearWidth();
        uint32_t found = 0;
        bool fits = false;
        bool whole = run->FindBreak(x, room, found, fits);
        bool offers = found != run->GetStart();
        if (whole)
        {
            // An empty run has no position other than its start, so its break counts by fitting
            // alone.
            if (run->GetLength() == 0 ? fits : offers)
            {
                remembered = run;
                remembered_index = found;
            }
        }
        else if (offers && (fits || remembered == nullptr))
        {
            // Reached with a break inside the room, or with one past it when no earlier run
            // offered any.
            at = run;
            index = found;
            break;
        }
        else if (remembered != nullptr)
            break;
        // Without a break so far the segment runs on past the room until one comes.
        x += run->GetWidth(nullptr);
        if (run == m_last) break;
    }
    if (at == nullptr)
    {
        at = remembered != nullptr ? remembered : m_last;
        index = remembered != nullptr ? remembered_index : m_last->GetEnd();
    }
    // Spaces after the break stay on the line, across the runs they continue into.
    while (index == at->GetEnd() && at != m_last && at->GetNext()->GetLength() != 0 &&
           RyUnicodeIsWhitespace(RyStringGetCharAtIndex(text, at->GetNext()->GetStart())))
    {
        at = at->GetNext();
        index = at->GetStart();
        while (index < at->GetEnd() && RyUnicodeIsWhitespace(RyStringGetCharAtIndex(text, index)))
            index++;
    }
    // A line tabulation up to the break ends the line there.
    bool forced = false;
    for (RyBlock *run = m_first;; run = run->GetNext())
    {
        uint32_t after = 0;
        // Only what lies up to the break: the rest of a long run is the next lines' to scan.
        if (run->FindLineSeparator(after, run == at ? index + 1 : UINT32_MAX) && after - 1 <= index)
        {
            // The separator stays on this line: found at 5, it gives 6 as the new break, even if
            // the break was 8.
            forced = true;
            at = run;
            index = after;
            break;
        }
        if (run == at) break;
    }
    bool split = false;
    if (index > at->GetStart() && index < at->GetEnd())
    {
        RyBlock *after = at->Split(index);
        if (after == nullptr) return nullptr;
        // The second half belongs to this segment until the runs are divided below, so a failed
        // allocation there leaves the segment covering all its text.
        after->SetSegment(this);
        if (at == m_last) m_last = after;
        split = true;
    }
    RyLine *line = m_line;
    RyLineSegment *moved = nullptr;
    if (at == m_last && !split)
    {
        // All runs stay together here. A segment too wide moves down whole unless it opens the
        // line, where moving it would gain nothing.
        bool wider = GetWidth() > room;
        if (wider && this != line->GetFirstSegment())
            moved = this;
        else if (forced && this != line->GetLastSegment())
            moved = GetNext();
        else
            return nullptr;
    }
    auto *rest = new (std::nothrow) RyLine(paragraph);
    if (rest == nullptr) return nullptr;
    if (moved == nullptr)
    {
        auto *copy = new (std::nothrow) RyLineSegment(*this);
        if (copy == nullptr)
        {
            delete rest;
            return nullptr;
        }
        RyBlock *last = m_last;
        // Left unclaimed because Fit on the copy claims the runs it reaches. This segment claims
        // its shortened stretch afterwards.
        copy->SetRunsUnclaimed(at->GetNext(), last);
        InsertAfter(copy);
        SetRuns(m_first, at);
        moved = copy;
    }
    // If this segment closed the line, the copy inserted after it is the new end.
    rest->SetSegments(
        moved, line->GetLastSegment() == this && moved != this ? moved : line->GetLastSegment());
    return rest;
}
