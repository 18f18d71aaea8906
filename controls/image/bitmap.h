// 32-bit bitmaps: the engine's plain raster. Every decoder fills one, every encoder reads one,
// and image representations hand frames out as one. A pixel is one 32-bit word 0xAARRGGBB in
// machine order, not premultiplied except inside the operations that say so. The two
// transparency flags are hints the owner keeps up to date.
//
// Like the rest of the image code these operations answer a bool and fail silently: the
// property setters and commands that call them decide what a script sees.
#pragma once

#include "foundation/collections/data.h"
#include "graphics/image.h"
#include "graphics/image_limits.h"
#include "platform/interface/screen_types.h"

struct RyBitmap
{
    uint32_t width;
    uint32_t height;
    // Bytes per row: 4 × width for bitmaps made here, the raster's own for a raster view.
    uint32_t stride;
    uint8_t *pixels;
    // Some pixel's alpha is not 255.
    bool has_transparency;
    // Some pixel's alpha lies strictly between 0 and 255.
    bool has_alpha;
    // A raster view does not own its pixels.
    bool owns_pixels;
};

inline uint32_t *RyBitmapRow(const RyBitmap *bitmap, uint32_t y)
{
    return reinterpret_cast<uint32_t *>(bitmap->pixels + size_t{y} * bitmap->stride);
}

// Life and copies. Sizes beyond the image limit fail like running out of memory.
RY_API [[nodiscard]] bool RyBitmapCreate(uint32_t width, uint32_t height, RyBitmap *&r_bitmap);
// Pixels set to 0.
RY_API [[nodiscard]] bool RyBitmapCreateCleared(uint32_t width, uint32_t height,
                                                RyBitmap *&r_bitmap);
RY_API [[nodiscard]] bool RyBitmapCreateEmpty(RyBitmap *&r_bitmap);
RY_API void RyBitmapDestroy(RyBitmap *bitmap);
RY_API [[nodiscard]] bool RyBitmapCopy(const RyBitmap *bitmap, RyBitmap *&r_copy);
// Replaces x_copy (null or a bitmap of its own) with a new copy of the bitmap, made in x_copy's
// pixel block when that holds the same size, so that a picture copied again and again costs
// its copy and not the pages of a new block; false, x_copy untouched, when no copy is made.
RY_API [[nodiscard]] bool RyBitmapCopyReplacing(const RyBitmap *bitmap, RyBitmap *&x_copy);
// The part of the rectangle outside the source is transparent black.
RY_API [[nodiscard]] bool RyBitmapCopyRect(const RyBitmap *bitmap, RyRectangle rect,
                                           RyBitmap *&r_copy);
RY_API [[nodiscard]] bool RyBitmapCreateWithPixels(const void *pixels, uint32_t stride,
                                                   uint32_t width, uint32_t height,
                                                   RyBitmap *&r_bitmap);

// Pixel access and filling.
RY_API uint32_t RyBitmapGetPixel(const RyBitmap *bitmap, uint32_t x, uint32_t y);
RY_API void RyBitmapSetPixel(RyBitmap *bitmap, uint32_t x, uint32_t y, uint32_t value);
RY_API void RyBitmapClear(RyBitmap *bitmap);
RY_API void RyBitmapClearRect(RyBitmap *bitmap, RyRectangle rect);
RY_API void RyBitmapFill(RyBitmap *bitmap, uint32_t value);
// Transparency the copied pixels bring is noted in the destination's flags; flags it had stay.
RY_API void RyBitmapBlit(const RyBitmap *source, RyBitmap *destination, int32_t sx, int32_t sy,
                         int32_t dx, int32_t dy, uint32_t width, uint32_t height);
RY_API void RyBitmapBlitRect(RyBitmap *destination, const RyBitmap *source, int32_t dx, int32_t dy,
                             RyRectangle source_rect);
RY_API void RyBitmapGetRect(const RyBitmap *bitmap, uint32_t x, uint32_t y, uint32_t width,
                            uint32_t height, void *buffer, uint32_t buffer_stride);
RY_API void RyBitmapSetRect(RyBitmap *bitmap, RyRectangle rect, const void *buffer,
                            uint32_t buffer_stride);
RY_API void RyPixelRowsCopy(void *destination, uint32_t destination_stride, const void *source,
                            uint32_t source_stride, uint32_t width, uint32_t height);

// Transparency.
RY_API void RyBitmapCheckTransparency(RyBitmap *bitmap);
RY_API bool RyBitmapHasTransparency(const RyBitmap *bitmap);
RY_API bool RyBitmapGetTransparency(const RyBitmap *bitmap, bool &r_has_alpha);

// Premultiplication, in place.
RY_API uint32_t RyPixelUnpremultiply(uint32_t pixel);
RY_API void RyBitmapPremultiply(RyBitmap *bitmap);
RY_API void RyBitmapUnpremultiply(RyBitmap *bitmap);
RY_API void RyBitmapUnpremultiplyClamped(RyBitmap *bitmap);
RY_API void RyBitmapClampToAlpha(RyBitmap *bitmap);
// The buffer's first pixel stands for (x, y); only the part inside the bitmap is written.
RY_API void RyBitmapCopyRectPremultiplied(const RyBitmap *bitmap, int32_t x, int32_t y,
                                          uint32_t width, uint32_t height, void *buffer,
                                          uint32_t buffer_stride);

// The graphics library's rasters and images.
RY_API RyGRaster RyBitmapGetRaster(const RyBitmap *bitmap, bool premultiplied);
RY_API void RyBitmapInitWithRaster(RyBitmap *bitmap, const RyGRaster &raster);
// Hands the pixel buffer over to the image; on success the record is freed and x_bitmap none.
RY_API [[nodiscard]] bool RyBitmapConvertToGImage(RyBitmap *&x_bitmap, bool premultiplied,
                                                  RyGImageRef &r_image);
RY_API [[nodiscard]] bool RyBitmapCopyAsGImage(const RyBitmap *bitmap, bool premultiplied,
                                               RyGImageRef &r_image);

// 1-bit masks (most significant bit first, set meaning opaque) and 8-bit alpha planes.
RY_API void RyMaskToAlpha(void *pixels, uint32_t pixel_stride, const uint8_t *mask,
                          uint32_t mask_stride, uint32_t offset, uint32_t width, uint32_t height);
RY_API void RyAlphaToMask(const void *pixels, uint32_t pixel_stride, uint8_t *mask,
                          uint32_t mask_stride, uint32_t width, uint32_t height, uint8_t threshold);
RY_API void RyBitmapExtractMask(const RyBitmap *bitmap, uint8_t *mask, uint32_t mask_stride,
                                uint8_t threshold);
RY_API void RyBitmapApplyMask(RyBitmap *bitmap, const uint8_t *mask, uint32_t mask_stride);
RY_API void RyAlphaPlaneExtract(const void *pixels, uint32_t pixel_stride, uint8_t *plane,
                                uint32_t plane_stride, uint32_t width, uint32_t height);
RY_API void RyAlphaPlaneApply(void *pixels, uint32_t pixel_stride, const uint8_t *plane,
                              uint32_t plane_stride, uint32_t width, uint32_t height);
// Each row's alpha from the bytes, min(length / height, width) of them a row; with mask a
// byte that is not 0 gives 255. Colours are kept, the transparency flags recomputed.
RY_API void RyBitmapSetAlphaFromBytes(RyBitmap *bitmap, const uint8_t *bytes, uint32_t length,
                                      bool mask);

// Signatures of encoded image data, in the order the clipboard tries them.
RY_API bool RyImageDataIsPNG(RyDataRef data);
RY_API bool RyImageDataIsGIF(RyDataRef data);
RY_API bool RyImageDataIsJPEG(RyDataRef data);
RY_API bool RyImageDataIsBMP(RyDataRef data);
