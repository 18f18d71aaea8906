// Drawings that write a context's pixels themselves where Cairo would write the same: the
// context's target must be a 32-bit image surface with alpha, reached through a transform that
// only moves by whole pixels, at a whole device offset and unscaled.
#pragma once

#include <cairo.h>

#include <cmath>
#include <cstdint>

// Beyond this a double no longer stands for a pixel a surface can reach.
inline constexpr double kRyGFarPixel = 4194304.0;

// Within reach, a whole number comes back unchanged from an integer.
inline bool RyGIsWholePixel(double value)
{
    return std::fabs(value) < kRyGFarPixel && double(int64_t(value)) == value;
}

struct RyGPixelTarget
{
    cairo_surface_t *surface;
    // The transform's move from user space to the surface's device space.
    double move_x, move_y;
    // The surface's device offset.
    int64_t device_x, device_y;
    // From user space to the surface's pixels: the move and the device offset.
    int64_t shift_x, shift_y;
    int64_t width, height;
};

// False when the context's target or transform is not one whose pixels can be written so.
bool RyGGetPixelTarget(cairo_t *cr, RyGPixelTarget &r_target);

// Whether the clip was listed and each of its rectangles lies on whole pixels.
bool RyGClipIsWholePixels(const cairo_rectangle_list_t &clip);
