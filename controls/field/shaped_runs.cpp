#include "controls/field/shaped_runs.h"

#include <algorithm>
#include <new>

#include "controls/field/block.h"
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

bool SameFont(const RyGFont &a, const RyGFont &b)
{
    return a.handle == b.handle && a.size == b.size && a.fixed_advance == b.fixed_advance &&
           a.ascent == b.ascent && a.descent == b.descent && a.leading == b.leading &&
           a.printer == b.printer;
}

// Widths are the same under transforms apart only in their offset, as the width cache has it.
bool SameScaling(const RyGAffineTransform &a, const RyGAffineTransform &b)
{
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d;
}

} // namespace

void RyShapedRuns::SetEnabled(bool enabled)
{
    s_enabled = enabled;
}

void RyShapedRuns::Forget()
{
    m_runs.clear();
    m_text.clear();
    m_keys.clear();
}

bool RyShapedRuns::KeepsText(const RyString *text)
{
    auto *string = const_cast<RyString *>(text);
    const uint32_t length = RyStringGetLength(string);
    if (const char16_t *units = RyStringGetUnicodeCharPtr(string))
    {
        if (m_text.size() == length && std::equal(units, units + length, m_text.begin()))
            return true;
        m_text.assign(units, length);
        return false;
    }
    m_read.resize(length);
    RyStringGetChars(string, {0, length}, m_read.data());
    if (m_read == m_text) return true;
    m_text.swap(m_read);
    return false;
}

bool RyShapedRuns::KeepsRuns(const RyBlock *first)
{
    m_read_keys.clear();
    if (first != nullptr)
        for (const RyBlock *block = first;;)
        {
            m_read_keys.push_back({block->GetFont(), block->GetStart(), block->GetLength()});
            block = block->GetNext();
            if (block == first) break;
        }
    if (m_read_keys == m_keys) return true;
    m_keys.swap(m_read_keys);
    return false;
}

void RyShapedRuns::Begin(const RyString *text, const RyBlock *first)
{
    m_has_transform = false;
    m_layout++;
    try
    {
        // Both are read, so that each is kept for the next layout.
        const bool same_text = KeepsText(text);
        const bool same_runs = KeepsRuns(first);
        if (!same_text || !same_runs) m_runs.clear();
        m_ready = true;
    }
    catch (const std::bad_alloc &)
    {
        Forget();
        m_ready = false;
    }
}

void RyShapedRuns::SetTransform(const RyGAffineTransform &transform)
{
    if (!SameScaling(transform, m_transform)) m_runs.clear();
    m_transform = transform;
    m_has_transform = true;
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
    made.checked = m_layout;
    return *m_runs.insert(after, std::move(made));
}

void RyShapedRuns::Shape(Run &x_run)
{
    x_run.shaped = true;
    x_run.usable = RyGTextAdvancesCreate(m_text.data() + x_run.start, x_run.end - x_run.start,
                                         x_run.description, x_run.advances);
}

bool RyShapedRuns::Measure(RyFont *font, uint32_t run_start, uint32_t run_end, uint32_t start,
                           uint32_t end, float &r_width)
{
    if (!s_enabled || !m_ready || font == nullptr || start >= end || start < run_start ||
        end > run_end || run_end > m_text.size())
        return false;
    // Without memory for the runs the font cache measures, as it did without them.
    try
    {
        return MeasureIn(font, run_start, run_end, start, end, r_width);
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
}

bool RyShapedRuns::MeasureIn(RyFont *font, uint32_t run_start, uint32_t run_end, uint32_t start,
                             uint32_t end, float &r_width)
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
    // A run kept from an earlier layout is measured again from scratch once its font no longer
    // describes itself as it did (the same font record may have another face or size now).
    if (run.checked != m_layout)
    {
        RyPlatformFont *platform = RyFontGetPlatformFont(font);
        if (platform == nullptr) return false;
        const RyGFont description = GraphicsFontOf(font, *platform);
        if (!SameFont(description, run.description))
        {
            run.description = description;
            run.shaped = run.usable = false;
            run.advances = {};
        }
        run.checked = m_layout;
    }
    if (run.shaped && !run.usable) return false;
    const uint32_t length = end - start;
    const char16_t *units = m_text.data() + start;
    const RyGFont &description = run.description;
    // Each of the pieces the font cache would cut the range into. A run is shaped only once a
    // piece of it misses the width cache: a paragraph whose pieces the cache holds (one just
    // opened again, say) measures as the font cache measures it. Shaped, its pieces are answered
    // from the advances where those stand for them, else measured alone as the font cache does.
    auto measure = [&](uint32_t offset, uint32_t count)
    {
        float width = 0;
        if (!run.shaped)
        {
            if (RyGMeasureTextIfCached(units + offset, count * 2, description, m_transform, width))
                return width;
            Shape(run);
        }
        const uint32_t from = start - run.start + offset;
        if (!run.usable || !RyGTextAdvancesMeasure(run.advances, m_text.data() + run.start, from,
                                                   from + count, width))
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
