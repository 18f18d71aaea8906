/*
 * Gathers positioned glyphs in one process-wide batch and hands them to cairo together when the
 * outermost batch closes. Opening records the context, adding appends glyphs and the stretches
 * that index them, and closing passes a callback to RyGContextDrawWithFill that walks those
 * stretches. The text clip is applied lazily, at the first stretch whose ink reaches out of it, so
 * text wholly inside is drawn without one. All calls share the batch without locking.
 */
#include "graphics/text_batch.h"

#include <new>
#include <vector>

#include "graphics/context_internal.h"
#include "graphics/text_draw.h"

namespace
{

// A stretch of the batch's glyphs in one face at one size.
struct Stretch
{
    RyGFace *face;
    float size;
    // Index into the batch's glyphs; the stretch ends where the next begins, or at the last glyph.
    // With five glyphs and stretches at 0 and 3, they cover 0 to 2 and 3 to 4.
    size_t first;
};

struct Batch
{
    // The context of the outermost open batch, which alone gathers and draws.
    RyGContextRef context = nullptr;
    // Counts every open, even one with an invalid context, so that closes stay paired with opens.
    uint32_t depth = 0;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<Stretch> stretches;
};

// Buffers grown past a long text are let go after it.
constexpr size_t kKeptGlyphs = 4096;

Batch &Open()
{
    static Batch batch;
    return batch;
}

struct BatchDraw
{
    const Batch *batch;
    bool subpixel;
    // The state's text clip, or null.
    const RyGRectangle *clip;
};

void DrawStretches(cairo_t *cr, void *data)
{
    const BatchDraw &d = *static_cast<const BatchDraw *>(data);
    const Batch &batch = *d.batch;
    RyGTextSetFontOptions(cr, d.subpixel);
    // The stretches drawn before one reaches out of the text clip lay inside it.
    bool clipped = d.clip == nullptr;
    RyGTextClip text_clip(cr);
    for (size_t s = 0; s < batch.stretches.size(); s++)
    {
        const Stretch &stretch = batch.stretches[s];
        size_t end =
            s + 1 < batch.stretches.size() ? batch.stretches[s + 1].first : batch.glyphs.size();
        // Face and size must be set before the ink test below, which measures with whatever cr
        // holds.
        cairo_set_font_face(cr, stretch.face->cairo_face);
        cairo_set_font_size(cr, stretch.size);
        const cairo_glyph_t *glyphs = batch.glyphs.data() + stretch.first;
        if (!clipped && !RyGTextInkInside(cr, glyphs, end - stretch.first, *d.clip))
        {
            text_clip.Apply(*d.clip);
            clipped = true;
        }
        cairo_show_glyphs(cr, glyphs, int(end - stretch.first));
    }
}

} // namespace

bool RyGTextBatchIsOpen(RyGContextRef context)
{
    // A closed batch holds a null context, so without the null test a null argument would match
    // it.
    return context != nullptr && Open().context == context;
}

void RyGTextBatchAdd(const RyGTextLayout &layout, RyGPoint location, bool right_to_left, float size)
{
    Batch &batch = Open();
    const size_t glyphs_before = batch.glyphs.size(), stretches_before = batch.stretches.size();
    try
    {
        const size_t runs = layout.runs.size();
        // Right to left, the pen starts at the right edge and glyphs are taken last to first, each
        // advance subtracted before placing. Advances 5 and 7 with width 12 put the last glyph at
        // 5 and the first at 0.
        float pen = right_to_left ? layout.width : 0;
        for (size_t r = 0; r < runs; r++)
        {
            const RyGGlyphRun &run = layout.runs[right_to_left ? runs - 1 - r : r];
            if (run.count == 0) continue;
            // Consecutive runs share a stretch while face and size stay the same, even across
            // separate calls.
            if (batch.stretches.empty() || batch.stretches.back().face != run.face ||
                batch.stretches.back().size != size)
                batch.stretches.push_back({run.face, size, batch.glyphs.size()});
            for (size_t k = 0; k < run.count; k++)
            {
                size_t g = run.first + (right_to_left ? run.count - 1 - k : k);
                if (right_to_left) pen -= layout.advances[g];
                batch.glyphs.push_back({layout.glyphs[g],
                                        double(location.x) + pen + layout.x_offsets[g],
                                        double(location.y) - layout.y_offsets[g]});
                if (!right_to_left) pen += layout.advances[g];
            }
        }
    }
    catch (const std::bad_alloc &)
    {
        // Shrinking does not allocate, so it cannot throw here. Cutting the glyphs also shortens a
        // stretch that this call only extended, since its end is not stored.
        batch.glyphs.resize(glyphs_before);
        batch.stretches.resize(stretches_before);
        throw;
    }
}

bool RyGTextInkInside(cairo_t *cr, const cairo_glyph_t *glyphs, size_t count,
                      const RyGRectangle &clip)
{
    // Also keeps the glyphs[0] below from reading an empty array.
    if (count == 0) return true;
    cairo_text_extents_t ink;
    cairo_glyph_extents(cr, glyphs, int(count), &ink);
    return RyGTextInkInside(ink, glyphs[0], clip);
}

bool RyGTextInkInside(const cairo_text_extents_t &ink, const cairo_glyph_t &first,
                      const RyGRectangle &clip)
{
    // Glyphs without ink, such as spaces, never call for the clip.
    if (ink.width <= 0 || ink.height <= 0) return true;
    // The bearings are measured from the first glyph's origin, not from the user origin.
    const double left = first.x + ink.x_bearing, top = first.y + ink.y_bearing;
    // One pixel is kept free on each side: in a clip from 10 to 110, ink from 11 to 109 just fits.
    return left - 1 >= clip.x && top - 1 >= clip.y && left + ink.width + 1 <= clip.x + clip.width &&
           top + ink.height + 1 <= clip.y + clip.height;
}

RyGTextClip::~RyGTextClip()
{
    if (m_applied) cairo_restore(m_cr);
}

void RyGTextClip::Apply(const RyGRectangle &clip)
{
    // Saved once only, to match the single restore in the destructor.
    if (!m_applied) cairo_save(m_cr);
    m_applied = true;
    // cairo_clip takes the whole current path, so leftovers must not join the rectangle.
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, clip.x, clip.y, clip.width, clip.height);
    cairo_clip(m_cr);
}

void RyGTextSetFontOptions(cairo_t *cr, bool subpixel)
{
    // Made once each: setting options equal to the current ones keeps the scaled font.
    static cairo_font_options_t *kept[2] = {nullptr, nullptr};
    cairo_font_options_t *&options = kept[subpixel ? 1 : 0];
    if (options == nullptr)
    {
        options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, subpixel ? CAIRO_ANTIALIAS_SUBPIXEL
                                                           : CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_RGB);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    }
    cairo_set_font_options(cr, options);
}

void RyGContextBeginTextBatch(RyGContextRef context)
{
    Batch &batch = Open();
    if (batch.depth++ == 0) batch.context = RyGContextIsValid(context) ? context : nullptr;
}

void RyGContextEndTextBatch(RyGContextRef context)
{
    Batch &batch = Open();
    // An unmatched close is ignored, and an inner one only lowers the depth.
    if (batch.depth == 0 || --batch.depth != 0 || batch.context != context) return;
    batch.context = nullptr;
    if (!batch.glyphs.empty() && RyGContextIsValid(context) && RyGContextSyncTransform(context))
    {
        const RyGContextState &state = *context->state;
        BatchDraw draw{&batch, RyGContextIsOpaque(context),
                       state.has_text_clip ? &state.text_clip : nullptr};
        (void)RyGContextDrawWithFill(context, DrawStretches, &draw);
    }
    batch.glyphs.clear();
    batch.stretches.clear();
    // Clearing keeps the capacity; swapping with an empty vector frees it.
    if (batch.glyphs.capacity() > kKeptGlyphs) std::vector<cairo_glyph_t>().swap(batch.glyphs);
}
