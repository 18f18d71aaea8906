// Opaque colours over axis-aligned rectangles and outlines, written straight into an image
// surface's pixels: Cairo's path, rasteriser and compositor cost a bar's background, a button's
// bevels, lines and ticks far more than the pixels they set.
#pragma once

#include <cairo.h>
#include <cstdint>

#include "graphics/geometry.h"
#include "graphics/path.h"

// Both draw the opaque colour (0xRRGGBB, alpha ignored) as cairo_fill or cairo_stroke with
// source-over would, when the transform of cr moves by whole pixels, its target is a 32-bit
// image surface, its clip a set of pixel rectangles, and the shape's edges lie on whole pixels,
// or without smoothing on quarter pixels. False, with nothing drawn, in every other case. A
// caller that knows the pixels cr's clip leaves, in cairo's device space (before the surface's
// device offset), gives them as clip, and cairo is not asked for the clip's rectangles.

// The path's outlines must run along rows and columns, the rule deciding what is inside as
// Cairo's would: rectangles, and the bands of bevels and borders. Without smoothing, edges may
// also slant at 45 degrees from corners on quarter pixels (the mitred ends of a bevel's band,
// an indicator's diamond or octagon, drawn a quarter pixel in), when no corner lies level with
// a row of pixel centres, no column edge runs through them, and the outline keeps inside a
// clip of one rectangle. Outlines of more than a few dozen corners are declined.
bool RyGFillRectanglesDirectly(cairo_t *cr, RyGPathRef path, cairo_fill_rule_t rule,
                               uint32_t colour, bool smooth,
                               const RyGIntegerBounds *clip = nullptr);

// The path must be single lines along rows or columns, each of its own move, stroked solid
// with butt or square caps at the width in device pixels.
bool RyGStrokeLinesDirectly(cairo_t *cr, RyGPathRef path, double width, cairo_line_cap_t cap,
                            uint32_t colour, bool smooth, const RyGIntegerBounds *clip = nullptr);
