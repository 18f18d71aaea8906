#include "controls/field/shaped_runs.h"

#include <algorithm>
#include <new>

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

RyShapedRuns::Run &RyShapedRuns::Find(RyFont *font, const RyGFont &description, uint32_t run_start,
                                      uint32_t run_end, uint32_t start, uint32_t end)
{
    auto after = m_runs.end();
    if (m_runs.empty() || m_runs.back().start > start)
        after = std::upper_bound(m_runs.begin(), m_runs.end(), start,
                                 [](uint32_t at, const Run &run) { return at < run.start; });
    if (after != m_runs.begin())
    {
        Run &run = *(after - 1);
        if (run.font == font && run.start <= start && end <= run.end) return run;
    }
    Run made;
    made.font = font;
    made.start = run_start;
    made.end = run_end;
    made.description = description;
    return *m_runs.insert(after, std::move(made));
}

void RyShapedRuns::Shape(Run &x_run, const RyString *text)
{
    x_run.shaped = true;
    auto *string = const_cast<RyString *>(text);
    const char16_t *units = RyStringGetUnicodeCharPtr(string);
    const uint32_t length = x_run.end - x_run.start;
    if (units != nullptr)
    {
        units += x_run.start;
        x_run.units = units;
    }
    else
    {
        x_run.widened.resize(length);
        RyStringGetChars(string, {x_run.start, length}, x_run.widened.data());
        units = x_run.widened.data();
    }
    x_run.usable = RyGTextAdvancesCreate(units, length, x_run.description, x_run.advances);
}

bool RyShapedRuns::Measure(RyFont *font, const RyString *text, uint32_t run_start, uint32_t run_end,
                           uint32_t start, uint32_t end, float &r_width)
{
    if (!s_enabled || font == nullptr || start >= end || start < run_start || end > run_end)
        return false;
    // Without memory for the runs the font cache measures, as it did without them.
    try
    {
        return MeasureIn(font, text, run_start, run_end, start, end, r_width);
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
}

bool RyShapedRuns::MeasureIn(RyFont *font, const RyString *text, uint32_t run_start,
                             uint32_t run_end, uint32_t start, uint32_t end, float &r_width)
{
    // Runs are fitted front to back, so the one wanted is nearly always the last.
    Run *found = m_runs.empty() ? nullptr : &m_runs.back();
    if (found == nullptr || found->font != font || found->start > start || found->end < end)
    {
        RyPlatformFont *platform = RyFontGetPlatformFont(font);
        if (platform == nullptr) return false;
        found = &Find(font, GraphicsFontOf(font, *platform), run_start, run_end, start, end);
    }
    Run &run = *found;
    if (run.shaped && !run.usable) return false;
    // The range's units, read in place or widened from native characters as the font cache
    // widens them.
    const uint32_t length = end - start;
    const char16_t *units = nullptr;
    if (run.shaped)
        units = (run.units != nullptr ? run.units : run.widened.data()) + (start - run.start);
    else if (const char16_t *held = RyStringGetUnicodeCharPtr(const_cast<RyString *>(text)))
        units = held + start;
    else
    {
        m_widened.resize(length);
        RyStringGetChars(const_cast<RyString *>(text), {start, length}, m_widened.data());
        units = m_widened.data();
    }
    const RyGFont &description = run.description;
    // Each of the pieces the font cache would cut the range into. A run is shaped only once a
    // piece of it misses the width cache: a paragraph laid out again unchanged measures as the
    // font cache measures it. Shaped, its pieces are answered from the advances where those
    // stand for them, else measured alone as the font cache does.
    auto measure = [&](uint32_t offset, uint32_t count)
    {
        float width = 0;
        if (!run.shaped)
        {
            if (RyGMeasureTextIfCached(units + offset, count * 2, description, m_transform, width))
                return width;
            Shape(run, text);
        }
        const uint32_t from = start - run.start + offset;
        if (!run.usable || !RyGTextAdvancesMeasure(
                               run.advances, run.units != nullptr ? run.units : run.widened.data(),
                               from, from + count, width))
            width = RyGMeasureText(nullptr, units + offset, count * 2, description, m_transform);
        return width;
    };
    // A word, with its space or without, is the font cache's one piece: fewer units than its
    // cut and no space after the first.
    if (length < kRyFontSegmentLimit &&
        std::find(units + 1, units + length, u' ') == units + length)
    {
        r_width = measure(0, length);
        return true;
    }
    m_spaces.resize(RyFontSpaceWords(length));
    RyFontFindSpaces(units, length, m_spaces.data());
    float width = 0;
    RyFontWalkSegments(units, length, m_spaces.data(), false,
                       [&](uint32_t offset, uint32_t count) { width += measure(offset, count); });
    r_width = width;
    return true;
}
