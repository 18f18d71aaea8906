// Measuring and drawing a line of text in a platform font. Glyphs follow one pen along the
// location's baseline whatever the runs and lines of the layout: left to right from the
// location, or for right-to-left text right to left from the location plus the width. Each
// run goes to the back end as one call, at the positions single glyphs would have.
#include <new>

#include "graphics/context_internal.h"
#include "graphics/text_internal.h"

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
            RyGTextLayout &r_layout)
{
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
};

void DrawGlyphs(cairo_t *cr, void *data)
{
    const GlyphDraw &d = *static_cast<const GlyphDraw *>(data);
    const RyGTextLayout &layout = *d.layout;
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_antialias(options,
                                     d.subpixel ? CAIRO_ANTIALIAS_SUBPIXEL : CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_RGB);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);

    const size_t runs = layout.runs.size();
    float pen = d.right_to_left ? layout.width : 0;
    std::vector<cairo_glyph_t> &glyphs = ScratchGlyphs();
    for (size_t r = 0; r < runs; r++)
    {
        const RyGGlyphRun &run = layout.runs[d.right_to_left ? runs - 1 - r : r];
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

void RyGContextDrawPlatformText(RyGContextRef context, const char16_t *text, uint32_t byte_length,
                                RyGPoint location, const RyGFont &font, bool right_to_left)
{
    if (!RyGContextIsValid(context)) return;
    try
    {
        ScratchTrim trim;
        RyGTextLayout &layout = ScratchLayout();
        if (!LayOut(text, byte_length, font, layout) || !RyGContextSyncTransform(context)) return;
        GlyphDraw draw{&layout, location, right_to_left, RyGContextIsOpaque(context),
                       float(font.size)};
        RyGContextDrawWithFill(context, DrawGlyphs, &draw);
    }
    catch (const std::bad_alloc &)
    {
    }
}
