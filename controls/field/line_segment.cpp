#include <algorithm>
#include <cmath>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/line.h"
#include "controls/field/paragraph.h"

RyLineSegment::RyLineSegment(RyLine *line) : m_line(line)
{
    RyParagraph *paragraph = line->GetParagraph();
    if (paragraph->GetVGrid())
        m_padding = uint16_t(std::clamp(paragraph->GetLayoutPadding(), 0, 0xFFFF));
}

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
    m_first = m_first_visual = first;
    m_last = m_last_visual = last;
    m_width = 0;
    for (RyBlock *run = first;; run = run->GetNext())
    {
        run->SetSegment(this);
        if (run == last) break;
    }
}

float RyLineSegment::GetWidth()
{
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
        int32_t right = m_right - (m_right - m_left - w) / 2;
        return VGrid() ? std::min(right, m_right - int32_t(m_padding)) : right;
    }
    case kRyTabAlignRight:
        return m_right - m_padding;
    default:
        return 0;
    }
}
