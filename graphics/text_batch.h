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
// The font options text is drawn with: no hinting, grey or, into an opaque target, subpixel
// smoothing.
void RyGTextSetFontOptions(cairo_t *cr, bool subpixel);
