// Measuring and drawing a line of text in a platform font. Glyphs follow one pen along the
// location's baseline whatever the runs and lines of the layout: left to right from the
// location, or for right-to-left text right to left from the location plus the width. Each
// run goes to the back end as one call, at the positions single glyphs would have.
#include <algorithm>
#include <new>
#include <string>

#include "graphics/context_internal.h"
#include "graphics/text_batch.h"
#include "graphics/text_draw.h"
#include "graphics/text_internal.h"
#include "graphics/text_layout_cache.h"

namespace
{

// Measuring and drawing lay out into one layout and send glyphs through one buffer, kept for
// the process (the library runs on the main thread), so that a text costs no allocation once
// the buffers have grown to it. Buffers grown past a long text are let go after it.
constexpr size_t kKeptGlyphs = 4096;

RyGTextLayout &ScratchLayout()
{
    static RyGTextLayout layout;
    return layout;
}

std::vector<cairo_glyph_t> &ScratchGlyphs()
{
    static std::vector<cairo_glyph_t> glyphs;
    return glyphs;
}

// Lets go of buffers a long text grew, on every way out of the call that used them.
struct ScratchTrim
{
    ScratchTrim() = default;
    ScratchTrim(const ScratchTrim &) = delete;
    ScratchTrim &operator=(const ScratchTrim &) = delete;
    ~ScratchTrim()
    {
        RyGTextLayout &layout = ScratchLayout();
        if (layout.glyphs.capacity() > kKeptGlyphs) layout = RyGTextLayout();
        std::vector<cairo_glyph_t> &glyphs = ScratchGlyphs();
        if (glyphs.capacity() > kKeptGlyphs) std::vector<cairo_glyph_t>().swap(glyphs);
    }
};

bool LayOut(const char16_t *text, uint32_t byte_length, const RyGFont &font,
            RyGTextLayout &r_layout, bool keep_clusters = false)
{
    r_layout.keep_clusters = keep_clusters;
    RyGTextFormat format;
    if (text == nullptr && byte_length != 0) return false;
    return RyGTextFormatCreate(font, format) &&
           RyGTextLayoutCreate(text, (byte_length / 2) & 0x7FFFFFFF, format, r_layout);
}

struct GlyphDraw
{
    const RyGTextLayout *layout;
    RyGPoint location;
    bool right_to_left;
    bool subpixel;
    float size;
    // The state's text clip, or null.
    const RyGRectangle *clip;
};

void AppendUtf8(const char16_t *text, uint32_t start, uint32_t end, std::string &x_utf8)
{
    for (uint32_t i = start; i < end; i++)
    {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < end && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        if (c < 0x80)
            x_utf8 += char(c);
        else if (c < 0x800)
            x_utf8 += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            x_utf8 +=
                {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
        else
            x_utf8 += {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)),
                       char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    }
}

// The run's characters as UTF-8 and the clusters that map them to its glyphs in the order they
// are drawn, for a target that keeps text (a document page), so that the text can be extracted.
// False when the clusters do not follow the text one way, which the back end cannot say.
bool RunText(const RyGTextLayout &layout, const RyGGlyphRun &run, bool reversed,
             std::string &r_text, std::vector<cairo_text_cluster_t> &r_clusters,
             cairo_text_cluster_flags_t &r_flags)
{
    const uint32_t *clusters = layout.clusters.data() + run.first;
    std::vector<uint32_t> starts(clusters, clusters + run.count);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    const uint32_t text_end = run.text_start + run.text_length;
    if (starts.empty() || starts.back() >= text_end) return false;
    r_text.clear();
    r_clusters.clear();
    AppendUtf8(run.line, starts.front(), text_end, r_text);
    int direction = 0;
    for (size_t k = 0; k < run.count;)
    {
        uint32_t value = clusters[reversed ? run.count - 1 - k : k];
        int glyphs = 0;
        while (k < run.count && clusters[reversed ? run.count - 1 - k : k] == value)
        {
            glyphs++;
            k++;
        }
        auto next = std::upper_bound(starts.begin(), starts.end(), value);
        uint32_t end = next == starts.end() ? text_end : *next;
        std::string piece;
        AppendUtf8(run.line, value, end, piece);
        r_clusters.push_back({int(piece.size()), glyphs});
        if (k < run.count)
        {
            uint32_t following = clusters[reversed ? run.count - 1 - k : k];
            int step = following > value ? 1 : -1;
            if (direction != 0 && step != direction) return false;
            direction = step;
        }
    }
    if (r_clusters.size() != starts.size()) return false;
    r_flags = direction < 0 ? CAIRO_TEXT_CLUSTER_FLAG_BACKWARD : cairo_text_cluster_flags_t(0);
    return true;
}

// Whether run r of the layout, placed as the glyphs, lies inside the clip. Its ink is measured
// once for each smoothing and direction and kept with the layout: a text clip holds only under
// a whole translation, which leaves the measure unchanged.
bool RunInkInside(cairo_t *cr, const RyGTextLayout &layout, size_t r,
                  const std::vector<cairo_glyph_t> &glyphs, bool subpixel, bool right_to_left,
                  const RyGRectangle &clip)
{
    if (glyphs.empty()) return true;
    if (layout.ink.size() != layout.runs.size()) layout.ink.assign(layout.runs.size(), {});
    RyGTextLayout::RunInk &ink = layout.ink[r];
    const uint8_t how = RyGTextLayout::RunInk::kKept |
                        (subpixel ? RyGTextLayout::RunInk::kSubpixel : 0) |
                        (right_to_left ? RyGTextLayout::RunInk::kRightToLeft : 0);
    if (ink.kept != how)
    {
        cairo_glyph_extents(cr, glyphs.data(), int(glyphs.size()), &ink.extents);
        ink.kept = how;
    }
    return RyGTextInkInside(ink.extents, glyphs[0], clip);
}

void DrawGlyphs(cairo_t *cr, void *data)
{
    const GlyphDraw &d = *static_cast<const GlyphDraw *>(data);
    const RyGTextLayout &layout = *d.layout;
    RyGTextSetFontOptions(cr, d.subpixel);

    const size_t runs = layout.runs.size();
    float pen = d.right_to_left ? layout.width : 0;
    std::vector<cairo_glyph_t> &glyphs = ScratchGlyphs();
    const bool keeps_text = layout.keep_clusters;
    std::string text;
    std::vector<cairo_text_cluster_t> clusters;
    cairo_text_cluster_flags_t flags = cairo_text_cluster_flags_t(0);
    // The runs drawn before one reaches out of the text clip lay inside it.
    bool clipped = d.clip == nullptr;
    RyGTextClip text_clip(cr);
    for (size_t r = 0; r < runs; r++)
    {
        const size_t index = d.right_to_left ? runs - 1 - r : r;
        const RyGGlyphRun &run = layout.runs[index];
        glyphs.resize(run.count);
        for (size_t k = 0; k < run.count; k++)
        {
            size_t g = run.first + (d.right_to_left ? run.count - 1 - k : k);
            if (d.right_to_left) pen -= layout.advances[g];
            glyphs[k].index = layout.glyphs[g];
            glyphs[k].x = double(d.location.x) + pen + layout.x_offsets[g];
            glyphs[k].y = double(d.location.y) - layout.y_offsets[g];
            if (!d.right_to_left) pen += layout.advances[g];
        }
        cairo_set_font_face(cr, run.face->cairo_face);
        cairo_set_font_size(cr, d.size);
        if (!clipped &&
            !RunInkInside(cr, layout, index, glyphs, d.subpixel, d.right_to_left, *d.clip))
        {
            text_clip.Apply(*d.clip);
            clipped = true;
        }
        if (keeps_text && RunText(layout, run, d.right_to_left, text, clusters, flags))
            cairo_show_text_glyphs(cr, text.data(), int(text.size()), glyphs.data(),
                                   int(glyphs.size()), clusters.data(), int(clusters.size()),
                                   flags);
        else
            cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
    }
}

} // namespace

float RyGMeasurePlatformText(const char16_t *text, uint32_t byte_length, const RyGFont &font)
{
    try
    {
        ScratchTrim trim;
        RyGTextLayout &layout = ScratchLayout();
        return LayOut(text, byte_length, font, layout) ? layout.width_with_trailing : 0;
    }
    catch (const std::bad_alloc &)
    {
        return 0;
    }
}

bool RyGFontGetMetrics(const RyGFont &font, RyGFontMetrics &r_metrics)
{
    try
    {
        RyGTextFormat format;
        if (!RyGTextFormatCreate(font, format) || format.face->units_per_em == 0) return false;
        const float scale = format.size / float(format.face->units_per_em);
        r_metrics =
            RyGFontMetrics{float(format.face->ascent) * scale, float(format.face->descent) * scale,
                           float(format.face->line_gap) * scale};
        return true;
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
}

bool RyGMeasurePlatformTextBounds(const char16_t *text, uint32_t byte_length, const RyGFont &font,
                                  RyGRectangle &r_bounds)
{
    try
    {
        ScratchTrim trim;
        RyGTextLayout &layout = ScratchLayout();
        if (!LayOut(text, byte_length, font, layout) || layout.line_count != 1) return false;
        r_bounds = RyGRectangle{0, -layout.baseline, layout.width, layout.height};
        return true;
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
}

bool RyGContextDrawPlatformTextMeasured(RyGContextRef context, const char16_t *text,
                                        uint32_t byte_length, RyGPoint location,
                                        const RyGFont &font, bool right_to_left, float &r_width)
{
    if (!RyGContextIsValid(context)) return false;
    try
    {
        ScratchTrim trim;
        // Only a target that keeps text (a document page) needs the characters of each glyph,
        // which kept layouts leave out.
        cairo_t *cr = context->layer->cr;
        bool keeps_text = cairo_surface_has_show_text_glyphs(cairo_get_group_target(cr));
        const RyGTextLayout *layout =
            keeps_text ? nullptr
                       : RyGTextLayoutCacheFind(text, (byte_length / 2) & 0x7FFFFFFF, font);
        if (layout == nullptr)
        {
            if (!LayOut(text, byte_length, font, ScratchLayout(), keeps_text)) return false;
            layout = &ScratchLayout();
        }
        if (!keeps_text && RyGTextBatchIsOpen(context))
            RyGTextBatchAdd(*layout, location, right_to_left, float(font.size));
        else
        {
            if (!RyGContextSyncTransform(context)) return false;
            const RyGContextState &state = *context->state;
            GlyphDraw draw{layout,           location,
                           right_to_left,    RyGContextIsOpaque(context),
                           float(font.size), state.has_text_clip ? &state.text_clip : nullptr};
            RyGContextDrawWithFill(context, DrawGlyphs, &draw);
        }
        r_width = layout->width_with_trailing;
        return true;
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
}

void RyGContextDrawPlatformText(RyGContextRef context, const char16_t *text, uint32_t byte_length,
                                RyGPoint location, const RyGFont &font, bool right_to_left)
{
    float width;
    (void)RyGContextDrawPlatformTextMeasured(context, text, byte_length, location, font,
                                             right_to_left, width);
}

namespace
{

// The cairo clusters of a run from its cluster map: runs of bytes of one first glyph, in text
// order, whose glyphs follow one way. False for a map that does not.
bool ClustersOfMap(const RyGShapedRun &run, std::vector<cairo_text_cluster_t> &r_clusters,
                   cairo_text_cluster_flags_t &r_flags)
{
    r_clusters.clear();
    std::vector<uint32_t> firsts;
    for (uint32_t at = 0; at < run.text_length;)
    {
        uint32_t value = run.clusters[at], end = at;
        while (end < run.text_length && run.clusters[end] == value)
            end++;
        if (value >= run.glyph_count) return false;
        r_clusters.push_back({int(end - at), 0});
        firsts.push_back(value);
        at = end;
    }
    if (firsts.empty()) return false;
    bool backward = firsts.size() > 1 && firsts[1] < firsts[0];
    // Forward, the first cluster starts at glyph 0 and each ends where the next starts;
    // backward, each ends where the one before it starts, the first at the last glyph.
    uint32_t limit = run.glyph_count;
    for (size_t k = 0; k < firsts.size(); k++)
    {
        size_t i = backward ? k : firsts.size() - 1 - k;
        if (firsts[i] >= limit) return false;
        r_clusters[i].num_glyphs = int(limit - firsts[i]);
        limit = firsts[i];
    }
    if (limit != 0) return false;
    r_flags = backward ? CAIRO_TEXT_CLUSTER_FLAG_BACKWARD : cairo_text_cluster_flags_t(0);
    return true;
}

struct RunDraw
{
    const RyGShapedRun *run;
    RyGPoint origin;
    bool subpixel;
    bool keeps_text;
    // The state's text clip, or null.
    const RyGRectangle *clip;
};

void DrawRun(cairo_t *cr, void *data)
{
    const RunDraw &d = *static_cast<const RunDraw *>(data);
    const RyGShapedRun &run = *d.run;
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_antialias(options,
                                     d.subpixel ? CAIRO_ANTIALIAS_SUBPIXEL : CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    std::vector<cairo_glyph_t> &glyphs = ScratchGlyphs();
    glyphs.resize(run.glyph_count);
    for (uint32_t k = 0; k < run.glyph_count; k++)
        glyphs[k] = {run.glyphs[k].index, double(d.origin.x) + run.glyphs[k].x,
                     double(d.origin.y) + run.glyphs[k].y};
    cairo_set_font_face(cr, run.face->cairo_face);
    cairo_set_font_size(cr, run.size);
    RyGTextClip text_clip(cr);
    if (d.clip != nullptr) text_clip.Apply(*d.clip);
    std::vector<cairo_text_cluster_t> clusters;
    cairo_text_cluster_flags_t flags = cairo_text_cluster_flags_t(0);
    if (d.keeps_text && run.text_length != 0 && ClustersOfMap(run, clusters, flags))
        cairo_show_text_glyphs(cr, run.text, int(run.text_length), glyphs.data(),
                               int(glyphs.size()), clusters.data(), int(clusters.size()), flags);
    else
        cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
}

} // namespace

bool RyGShapePlatformText(const char16_t *text, uint32_t byte_length, const RyGFont &font,
                          bool right_to_left, RyGShapedRunCallback callback, void *context,
                          float &r_width)
{
    try
    {
        ScratchTrim trim;
        RyGTextLayout &layout = ScratchLayout();
        if (!LayOut(text, byte_length, font, layout, true)) return false;
        r_width = layout.width_with_trailing;
        const size_t runs = layout.runs.size();
        float pen = right_to_left ? layout.width : 0;
        std::vector<RyGGlyph> glyphs;
        std::string utf8;
        std::vector<cairo_text_cluster_t> clusters;
        std::vector<uint32_t> map;
        for (size_t r = 0; r < runs; r++)
        {
            const RyGGlyphRun &run = layout.runs[right_to_left ? runs - 1 - r : r];
            glyphs.resize(run.count);
            for (size_t k = 0; k < run.count; k++)
            {
                size_t g = run.first + (right_to_left ? run.count - 1 - k : k);
                if (right_to_left) pen -= layout.advances[g];
                glyphs[k] = {layout.glyphs[g], pen + layout.x_offsets[g], -layout.y_offsets[g]};
                if (!right_to_left) pen += layout.advances[g];
            }
            cairo_text_cluster_flags_t flags = cairo_text_cluster_flags_t(0);
            map.clear();
            if (RunText(layout, run, right_to_left, utf8, clusters, flags))
            {
                // Each cluster's bytes name the first of its glyphs; backward clusters take
                // their glyphs from the end.
                bool backward = (flags & CAIRO_TEXT_CLUSTER_FLAG_BACKWARD) != 0;
                uint32_t glyph = backward ? uint32_t(run.count) : 0;
                for (const cairo_text_cluster_t &cluster : clusters)
                {
                    if (backward) glyph -= uint32_t(cluster.num_glyphs);
                    map.insert(map.end(), size_t(cluster.num_bytes), glyph);
                    if (!backward) glyph += uint32_t(cluster.num_glyphs);
                }
            }
            else
                utf8.clear();
            RyGShapedRun shaped{
                run.face,    float(font.size),      glyphs.data(), uint32_t(run.count),
                utf8.data(), uint32_t(utf8.size()), map.data()};
            if (!callback(context, shaped)) return false;
        }
        return true;
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
}

void RyGContextDrawShapedRun(RyGContextRef context, const RyGShapedRun &run, RyGPoint origin)
{
    if (!RyGContextIsValid(context) || run.face == nullptr || run.glyph_count == 0) return;
    try
    {
        ScratchTrim trim;
        if (!RyGContextSyncTransform(context)) return;
        cairo_t *cr = context->layer->cr;
        const RyGContextState &state = *context->state;
        RunDraw draw{&run, origin, RyGContextIsOpaque(context),
                     cairo_surface_has_show_text_glyphs(cairo_get_group_target(cr)) != 0,
                     state.has_text_clip ? &state.text_clip : nullptr};
        RyGContextDrawWithFill(context, DrawRun, &draw);
    }
    catch (const std::bad_alloc &)
    {
    }
}

const char *RyGFaceGetFamilyName(const RyGFace *face)
{
    return face != nullptr ? face->family.c_str() : nullptr;
}
