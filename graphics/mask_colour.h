// An opaque colour laid through an alpha mask one pixel to one, written straight into an image
// surface's pixels: a brush stroke lays its whole mask again at every move, and the mask is
// mostly empty around the stroke, which sixteen bytes at a time pass over at a fraction of what
// Cairo's compositing costs it.
#pragma once

#include <cairo.h>
#include <cstdint>

// The part of an A8 image surface that a draw lays: its columns and rows, and where its
// top-left pixel lands in user space.
struct RyGMaskPlacement
{
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    double to_x;
    double to_y;
};

// Lays the opaque colour (0xRRGGBB, alpha ignored) through the part of the mask as
// cairo_mask with source-over and the mask's pattern on the part would, when the transform of
// cr moves by whole pixels, its target is a 32-bit image surface with alpha, its clip a set of
// whole-pixel rectangles, and the part lands on whole pixels. False, with nothing drawn, in
// every other case.
bool RyGMaskColourDirectly(cairo_t *cr, cairo_surface_t *mask, const RyGMaskPlacement &part,
                           uint32_t colour);
