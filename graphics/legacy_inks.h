// The inks of blend modes 29 to 53: the raster-operation and arithmetic inks, which reach the
// library unchanged. Cairo has no operator for them, so a draw under one goes into a group with
// source-over and the group is then combined into the target by the ink's combiner.
#pragma once

#include <cairo.h>

#include "graphics/paint.h"

constexpr int32_t kRyGLegacyBlendModeFirst = 29;
constexpr int32_t kRyGLegacyBlendModeLast = 53;

// The ink a legacy mode carries, or -1 for any other mode.
int32_t RyGLegacyBlendModeInk(RyGBlendMode mode);

// Whether a draw on cr under the mode goes through the combiners: a legacy mode over a
// premultiplied image target. Other targets (a recording, an opaque bitmap) draw such a mode as
// source-over.
bool RyGLegacyInkApplies(cairo_t *cr, RyGBlendMode mode);

// Ends the group pushed on cr and combines it into the target below by the mode's ink at the
// opacity (0 to 255), as the compositor combines a layer. Pixels the group leaves transparent
// stay as they are, so the draw changes nothing outside its shape.
void RyGLegacyInkCompositeGroup(cairo_t *cr, RyGBlendMode mode, uint32_t opacity);
