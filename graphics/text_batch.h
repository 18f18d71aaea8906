// The glyphs of a line drawn piece by piece, gathered while a batch is open on the context and
// sent to the back end as one draw when it closes. Main thread only.
#pragma once

#include "graphics/text_internal.h"

// Whether a batch is open on the context.
bool RyGTextBatchIsOpen(RyGContextRef context);
// Adds the layout's glyphs, placed as RyGContextDrawPlatformText places them from the location.
// Throws only std::bad_alloc, leaving the batch as it was.
void RyGTextBatchAdd(const RyGTextLayout &layout, RyGPoint location, bool right_to_left,
                     float size);
// Whether the glyphs' ink, and the pixel beside it that smoothing may touch, lies inside the
// clip, in the face and size set on cr.
bool RyGTextInkInside(cairo_t *cr, const cairo_glyph_t *glyphs, size_t count,
                      const RyGRectangle &clip);
// The same, from the glyphs' ink measured from the first of them.
bool RyGTextInkInside(const cairo_text_extents_t &ink, const cairo_glyph_t &first,
                      const RyGRectangle &clip);
// A text clip applied to cr once some glyphs reach out of it: cr's state is saved first and put
// back when the draw ends, so the clip holds only the draw's own glyphs.
class RyGTextClip
{
  public:
    explicit RyGTextClip(cairo_t *cr) : m_cr(cr) {}
    RyGTextClip(const RyGTextClip &) = delete;
    RyGTextClip &operator=(const RyGTextClip &) = delete;
    ~RyGTextClip();
    void Apply(const RyGRectangle &clip);

  private:
    cairo_t *m_cr;
    bool m_applied = false;
};
// The font options text is drawn with: no hinting, grey or, into an opaque target, subpixel
// smoothing.
void RyGTextSetFontOptions(cairo_t *cr, bool subpixel);
