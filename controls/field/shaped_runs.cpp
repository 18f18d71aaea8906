#include "controls/field/shaped_runs.h"

#include <algorithm>

#include "foundation/strings/strings.h"
#include "objects/appearance/font_cache.h"
#include "objects/appearance/font_segments.h"
#include "platform/interface/font_list.h"

namespace
{

bool s_enabled = true;

// The description the font cache measures the font with.
RyGFont GraphicsFontOf(RyFont *font, const RyPlatformFont &platform)
{
    return {platform.font,
            RyFontGetSize(font),
            uint16_t(RyFontGetFixedAdvance(font)),
            platform.ascent,
            platform.descent,
            platform.leading,
            uint8_t(RyFontIsPrinterFont(font) ? 1 : 0)};
}

} // namespace

void RyShapedRuns::SetEnabled(bool enabled)
{
    s_enabled = enabled;
}

const RyShapedRuns::Run *RyShapedRuns::Find(RyFont *font, const RyString *text, uint32_t run_start,
                                            uint32_t run_end, uint32_t start, uint32_t end)
{
    // Runs are fitted front to back, so the one wanted is nearly always the last.
    auto after = m_runs.end();
    if (m_runs.empty() || m_runs.back().start > start)
        after = std::upper_bound(m_runs.begin(), m_runs.end(), start,
                                 [](uint32_t at, const Run &run) { return at < run.start; });
    if (after != m_runs.begin())
    {
        const Run &run = *(after - 1);
        if (run.font == font && run.start <= start && end <= run.end) return &run;
    }
    if (start < run_start || end > run_end) return nullptr;
    Run made{font, run_start, run_end, false, {}, nullptr, {}, {}};
    auto *string = const_cast<RyString *>(text);
    const char16_t *units = RyStringGetUnicodeCharPtr(string);
    if (units != nullptr)
    {
        units += run_start;
        made.units = units;
    }
    else
    {
        made.widened.resize(run_end - run_start);
        RyStringGetChars(string, {run_start, run_end - run_start}, made.widened.data());
        units = made.widened.data();
    }
    RyPlatformFont *platform = RyFontGetPlatformFont(font);
    if (platform != nullptr)
    {
        made.description = GraphicsFontOf(font, *platform);
        made.usable =
            RyGTextAdvancesCreate(units, run_end - run_start, made.description, made.advances);
    }
    return &*m_runs.insert(after, std::move(made));
}

bool RyShapedRuns::Measure(RyFont *font, const RyString *text, uint32_t run_start, uint32_t run_end,
                           uint32_t start, uint32_t end, float &r_width)
{
    const RyGAffineTransform &transform = m_transform;
    if (!s_enabled || font == nullptr || start >= end) return false;
    const Run *run = Find(font, text, run_start, run_end, start, end);
    if (run == nullptr || !run->usable) return false;
    const char16_t *run_units = run->units != nullptr ? run->units : run->widened.data();
    const RyGFont &description = run->description;
    // The pieces the font cache would cut the range into, each answered from the run's advances
    // or, where those cannot stand for it, measured alone as the font cache measures it.
    const uint32_t first = start - run->start, length = end - start;
    const char16_t *units = run_units + first;
    // A word, with its space or without, is the font cache's one piece: fewer units than its
    // cut and no space after the first.
    if (length < kRyFontSegmentLimit &&
        std::find(units + 1, units + length, u' ') == units + length)
    {
        if (!RyGTextAdvancesMeasure(run->advances, run_units, first, first + length, r_width))
            r_width = RyGMeasureText(nullptr, units, length * 2, description, transform);
        return true;
    }
    m_spaces.resize(RyFontSpaceWords(length));
    RyFontFindSpaces(units, length, m_spaces.data());
    float width = 0;
    RyFontWalkSegments(units, length, m_spaces.data(), false,
                       [&](uint32_t offset, uint32_t count)
                       {
                           float piece = 0;
                           if (!RyGTextAdvancesMeasure(run->advances, run_units, first + offset,
                                                       first + offset + count, piece))
                               piece = RyGMeasureText(nullptr, units + offset, count * 2,
                                                      description, transform);
                           width += piece;
                       });
    r_width = width;
    return true;
}
