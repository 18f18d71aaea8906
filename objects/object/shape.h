// What an object's pixels are, for telling whether two objects overlap where they draw: a
// description each object gives of its shape, and the alpha masks made from it. A mask is read
// one row of samples at a time, packed into bits, so that two masks are compared a byte of
// eight samples at once.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/image.h"
#include "platform/interface/screen_types.h"

enum RyObjectShapeKind : uint32_t
{
    kRyObjectShapeNone = 0,
    // An opaque rectangle: every pixel of it counts.
    kRyObjectShapeRectangle = 1,
    // A raster the object already holds, at a scale, placed at an origin.
    kRyObjectShapeImage = 2,
    // The object's rectangle, whose pixels are found by drawing the object.
    kRyObjectShapeDrawn = 3,
};

struct RyObjectShape
{
    RyObjectShapeKind kind = kRyObjectShapeNone;
    // In card coordinates: the opaque or drawn rectangle.
    RyRectangle rect = {0, 0, 0, 0};
    // For an image shape: 32-bit ARGB pixels (alpha in bits 24-31), their scale (pixels per
    // unit; 0 is taken as 1) and where the raster's top left lies.
    RyGRaster raster = {kRyGRasterFormatARGB, 0, 0, 0, nullptr};
    float scale = 1;
    int32_t origin_x = 0, origin_y = 0;
};

// An alpha mask over card coordinates. Its pixels are either borrowed from an image shape or
// held by the mask itself.
struct RyMask
{
    const uint32_t *pixels = nullptr;
    uint32_t width = 0, height = 0;
    // Pixels, not bytes, from one row to the next.
    uint32_t stride = 0;
    float scale = 1;
    int32_t origin_x = 0, origin_y = 0;
    std::vector<uint32_t> storage;

    // Points the mask at pixels it holds itself, all transparent.
    [[nodiscard]] bool Allocate(uint32_t width, uint32_t height);
    // Samples `count` pixels of raster row `row` at x, x + step, x + 2 step … (each position
    // rounded down) into bits, most significant first: a bit is set when the sample's alpha
    // is at least `threshold`. Samples outside the raster are transparent.
    void BuildRowBits(uint32_t threshold, int32_t row, double x, double step, uint32_t count,
                      uint8_t *r_bits) const;
};

// Whether any pixel of the mask inside the rectangle (card coordinates) has alpha above the
// threshold.
bool RyRectangleIntersectsMask(const RyRectangle &rect, const RyMask &mask, uint32_t threshold);
