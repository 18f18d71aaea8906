// Images: immutable pixel buffers with an atomic reference count, made from raster
// descriptions or from the pixels of a drawing context.
#pragma once

#include "graphics/geometry.h"
#include "graphics/paint.h"

// Formats of a raster. In the 32-bit formats a pixel read as an unsigned integer holds alpha
// in bits 24-31, red 16-23, green 8-15 and blue 0-7.
enum RyGRasterFormat : uint32_t
{
    kRyGRasterFormatXRGB = 0,
    kRyGRasterFormatARGB = 1,
    kRyGRasterFormatUARGB = 2,
    kRyGRasterFormatA8 = 3,
};

// A pixel buffer description; the stride counts bytes per row.
struct RyGRaster
{
    RyGRasterFormat format;
    uint32_t width;
    uint32_t height;
    uint32_t stride;
    void *pixels;
};

RY_API [[nodiscard]] bool RyGImageCreateWithRaster(const RyGRaster &raster, RyGImageRef &r_image);
// The pixels must outlive the image; an unpremultiplied raster is copied.
RY_API [[nodiscard]] bool RyGImageCreateWithRasterNoCopy(const RyGRaster &raster,
                                                         RyGImageRef &r_image);
// Takes over the raster's pixel buffer, which must come from the C heap.
RY_API [[nodiscard]] bool RyGImageCreateWithRasterAndRelease(const RyGRaster &raster,
                                                             RyGImageRef &r_image);
RY_API RyGImageRef RyGImageRetain(RyGImageRef image);
RY_API void RyGImageRelease(RyGImageRef image);

RY_API [[nodiscard]] bool RyGImageIsValid(RyGImageRef image);
RY_API int32_t RyGImageGetWidth(RyGImageRef image);
RY_API int32_t RyGImageGetHeight(RyGImageRef image);
RY_API RyGSize RyGImageGetSize(RyGImageRef image);
RY_API [[nodiscard]] bool RyGImageIsOpaque(RyGImageRef image);
RY_API [[nodiscard]] bool RyGImageHasPartialTransparency(RyGImageRef image);
// The raster stays valid while a reference to the image is held.
RY_API [[nodiscard]] bool RyGImageGetRaster(RyGImageRef image, RyGRaster &r_raster);
// Pixels as stored: premultiplied 32-bit values, or alpha bytes for an alpha-only image.
RY_API [[nodiscard]] bool RyGImageGetPixel(RyGImageRef image, int32_t x, int32_t y,
                                           uint32_t &r_pixel);
