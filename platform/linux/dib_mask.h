// Bitmaps for devices and cursors that know no alpha: a colour bitmap of 32-bit pixels and a
// 1-bit mask of the pixels that show. The X server's core cursors take exactly such a mask, and
// printers the colour part. Pixels that are only partly covered cannot be shown as such there, so
// they are flattened over white.
#pragma once

#include <cstdint>

#include "controls/image/bitmap.h"
#include "graphics/image.h"

// Rows top to bottom. A 32-bit bitmap has rows of width × 4 bytes; a 1-bit one of
// ((width + 7) / 8 + 3) & ~3 bytes, the most significant bit the leftmost pixel.
struct RyDIB
{
    uint32_t width;
    uint32_t height;
    uint32_t stride;
    uint8_t bits_per_pixel;
    uint8_t *bits;
};

// The bitmap's premultiplied pixels as a colour bitmap and, when some pixel is not opaque, a
// mask with a bit set for every pixel whose alpha is above 0 (r_mask null otherwise). When some
// pixel has partial alpha the colour bitmap is flattened over white: alpha 0 becomes white, a
// soft pixel opaque with each channel raised by 255 − alpha. Fails silently, like the image code.
[[nodiscard]] bool RyBitmapToDIBAndMask(const RyBitmap *bitmap, RyDIB *&r_colour, RyDIB *&r_mask);
// The same for an image of the graphics library, whose transparency is worked out first.
[[nodiscard]] bool RyImageToDIBAndMask(RyGImageRef image, RyDIB *&r_colour, RyDIB *&r_mask);
// Null allowed.
void RyDIBDestroy(RyDIB *dib);
