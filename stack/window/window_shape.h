// A stack's window outline, made from its windowShape image at the window's size. An image whose
// pixels are all either fully transparent or fully opaque gives a region: the rectangles of its
// opaque pixels, which an ordinary window takes as its shape. One with soft edges gives the
// per-pixel form: its alpha bytes, for a window of 32-bit pixels that blends with what lies
// behind. A fully opaque image gives no shape, and the window keeps its rectangle.
#pragma once

#include <cstdint>

#include "graphics/image.h"
#include "platform/interface/screen_types.h"

enum RyWindowShapeFlags : uint8_t
{
    // The outline is the rectangle list; otherwise the mask gives each pixel's opacity.
    kRyWindowShapeFlagRegion = 1 << 0,
};

struct RyWindowShape
{
    uint32_t width;
    uint32_t height;
    uint8_t flags;
    // Bytes per mask row: width rounded up to a multiple of 4; 0 in the region form.
    uint32_t stride;
    // height × stride alpha bytes; null in the region form.
    uint8_t *mask;
    // The region form's rectangles, top to bottom and left to right within a band, each band a
    // run of rows with the same opaque runs; null in the per-pixel form or for an image with no
    // opaque pixel.
    RyRectangle *rectangles;
    uint32_t rectangle_count;
};

// The largest window a shape describes; an image past it in either direction is cut there, so
// that every rectangle fits the window system's 16-bit fields.
constexpr uint32_t kRyWindowShapeMaximumSize = 32767;

// The shape of a 32-bit raster (its alpha) or an alpha raster; r_shape null when it has no
// transparent pixel or no pixel at all. False, with the out-of-memory error pending, when the
// shape cannot be made.
[[nodiscard]] bool RyWindowShapeCreateFromRaster(const RyGRaster &raster, RyWindowShape *&r_shape);
// The same for an image drawn at the size given (its own size when that is 0 × 0).
[[nodiscard]] bool RyWindowShapeCreateFromImage(RyGImageRef image, uint32_t width, uint32_t height,
                                                RyWindowShape *&r_shape);
// Null allowed.
void RyWindowShapeDestroy(RyWindowShape *shape);

// The rectangles of the raster's pixels whose alpha is not 0, row by row: each run of such
// pixels is a rectangle one row high, and a row whose runs are those of the row above joins that
// row's band. Linear in the pixels and the runs. r_rectangles (freed with RyMemoryDeleteArray) is
// null when there are none.
[[nodiscard]] bool RyWindowShapeRectanglesFromRaster(const RyGRaster &raster,
                                                     RyRectangle *&r_rectangles, uint32_t &r_count);
// The mask raster of a per-pixel shape, for applying it to a window's pixels.
RyGRaster RyWindowShapeGetMask(const RyWindowShape &shape);
