#include "controls/field/line.h"

#include <algorithm>

#include "controls/field/paragraph.h"

uint16_t RyLine::GetTabPosition(uint32_t segment, int32_t x) const
{
    if (segment == 0) return 0;
    uint16_t count = 0;
    const uint16_t *stops = m_paragraph->GetTabStops(count);
    int64_t position = x;
    if (count != 0)
    {
        int64_t last = stops[count - 1];
        // Stops that repeat or fall, as a stack file may hold them, give no step.
        int64_t step = std::max<int64_t>(count == 1 ? stops[0] : last - stops[count - 2], 0);
        if (m_paragraph->GetVGrid())
        {
            // Grid columns are fixed, whatever the cell before held. Stops that do not rise,
            // as a stack file may hold them, are moved up to just past the one before, so that
            // the columns keep their order.
            uint32_t used = std::min<uint32_t>(segment, count);
            position = stops[0];
            for (uint32_t i = 1; i < used; i++)
                position = std::max<int64_t>(stops[i], position + 1);
            if (segment > count) position += std::max<int64_t>(step, 1) * (segment - count);
            if (position == x) position++;
        }
        else
        {
            const uint16_t *past =
                std::find_if(stops, stops + count, [&](uint16_t stop) { return stop > x; });
            if (x < last && past != stops + count)
                position = *past;
            else
                position = step == 0 ? x : last + step * ((x - last) / step + 1);
            // A cell always starts past the text before it.
            if (position <= x) position = int64_t(x) + 1;
        }
    }
    else if (position == x)
        position++;
    return uint16_t(std::clamp<int64_t>(position, 0, 0xFFFF));
}

uint8_t RyLine::GetTabAlignment(uint32_t segment) const
{
    std::optional<uint8_t> alignment = m_paragraph->GetTabAlignment(segment);
    if (alignment) return *alignment;
    return m_paragraph->IsRightToLeft() ? kRyTabAlignRight : kRyTabAlignLeft;
}
