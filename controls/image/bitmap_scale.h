// Scaling bitmaps in software with three kernels chosen by a resize quality, and flipping them
// in place. Every kernel treats the four channels of unpremultiplied pixels alike.
#pragma once

#include "controls/image/bitmap.h"

enum RyImageResizeQuality : uint8_t
{
    // Nearest neighbour (3 means the same).
    kRyImageResizeQualityNormal = 0,
    // Bilinear.
    kRyImageResizeQualityGood = 1,
    // Cubic spline.
    kRyImageResizeQualityBest = 2,
};

// A quality outside 0-3 gives transparent black pixels.
RY_API [[nodiscard]] bool RyBitmapScale(const RyBitmap *source, uint32_t width, uint32_t height,
                                        uint8_t quality, RyBitmap *&r_bitmap);
RY_API void RyBitmapFlip(RyBitmap *bitmap, bool horizontally, bool vertically);
