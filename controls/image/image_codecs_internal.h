// The format loaders behind the loader factory, and the helpers the codecs share.
#pragma once

#include "controls/image/image_loader.h"

// Each answers none when it cannot be allocated.
RyImageLoader *RyPNGImageLoaderCreate(RyIOHandle *stream);
RyImageLoader *RyJPEGImageLoaderCreate(RyIOHandle *stream);
RyImageLoader *RyGIFImageLoaderCreate(RyIOHandle *stream);
RyImageLoader *RyBMPImageLoaderCreate(RyIOHandle *stream);

// A zero-filled array of one frame with a new bitmap of the size; false when either
// allocation fails or the size is beyond the image limit.
[[nodiscard]] bool RyBitmapFramesCreateWithSize(uint32_t width, uint32_t height,
                                                RyBitmapFrame *&r_frames);

// Draws one decoded GIF image of colour indices; nothing when it reaches outside the canvas.
// With the overlay on, the transparent index leaves the canvas as it was; otherwise it, and
// every index beyond the colours, writes transparent black.
void RyBitmapBlitIndexed(RyBitmap *canvas, const uint8_t *indices, int32_t x, int32_t y,
                         uint32_t width, uint32_t height, const uint32_t *colors,
                         uint32_t color_count, int32_t transparent, bool overlay);
// Copies a saved block back; nothing when it does not fit at (x, y).
void RyBitmapRestoreBlock(RyBitmap *canvas, const RyBitmap *block, int32_t x, int32_t y);
