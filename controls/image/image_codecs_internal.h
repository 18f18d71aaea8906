// The format loaders behind the loader factory, and the helpers the codecs share.
#pragma once

#include "controls/image/image_loader.h"

#include <new>

// Each answers none when it cannot be allocated.
RyImageLoader *RyPNGImageLoaderCreate(RyIOHandle *stream);
RyImageLoader *RyJPEGImageLoaderCreate(RyIOHandle *stream);
RyImageLoader *RyGIFImageLoaderCreate(RyIOHandle *stream);
RyImageLoader *RyBMPImageLoaderCreate(RyIOHandle *stream);
RyImageLoader *RyXBMImageLoaderCreate(RyIOHandle *stream);
RyImageLoader *RyXPMImageLoaderCreate(RyIOHandle *stream);
RyImageLoader *RyNetPBMImageLoaderCreate(RyIOHandle *stream);
RyImageLoader *RyXWDImageLoaderCreate(RyIOHandle *stream);

// A zero-filled array of one frame with a new bitmap of the size; false when either
// allocation fails or the size is beyond the image limit.
[[nodiscard]] bool RyBitmapFramesCreateWithSize(uint32_t width, uint32_t height,
                                                RyBitmapFrame *&r_frames);
// Ends a one-frame load: hands the frames over when the pixels were read, else frees them.
// Answers whether they were read.
[[nodiscard]] bool RyBitmapFramesFinishSingle(RyBitmapFrame *frames, bool read,
                                              RyBitmapFrame *&r_frames, uint32_t &r_count);

// The factory of a loader built from its stream alone; none when it cannot be allocated.
template <typename Loader> RyImageLoader *RyImageLoaderNew(RyIOHandle *stream)
{
    return new (std::nothrow) Loader(stream);
}

// Expands count items of 1, 2 or 4 bits into one byte each, from the high bits of each byte
// first when asked, else from the low bits. `out` may start where `packed` starts.
void RyUnpackBits(uint8_t *out, const uint8_t *packed, uint32_t count, uint32_t bits,
                  bool most_significant_first);

// Draws one decoded GIF image of colour indices; nothing when it reaches outside the canvas.
// With the overlay on, the transparent index leaves the canvas as it was; otherwise it, and
// every index beyond the colours, writes transparent black.
void RyBitmapBlitIndexed(RyBitmap *canvas, const uint8_t *indices, int32_t x, int32_t y,
                         uint32_t width, uint32_t height, const uint32_t *colors,
                         uint32_t color_count, int32_t transparent, bool overlay);
// Copies a saved block back; nothing when it does not fit at (x, y).
void RyBitmapRestoreBlock(RyBitmap *canvas, const RyBitmap *block, int32_t x, int32_t y);

// A "#define <name> <integer>" line: the name without its known suffix, and the suffix's code
// (1 width, 2 height, 3 and 4 the hot spot, 5 to 7 ignored, 0 none).
[[nodiscard]] bool RyXBMParseDefine(const char *line, size_t length, const char *&r_name,
                                    size_t &r_name_length, uint32_t &r_code, int32_t &r_value);
// One colour-table line: the key of its characters and the colour of its highest visual key.
[[nodiscard]] bool RyXPMParseColorLine(const char *line, size_t length, uint32_t chars_per_pixel,
                                       uint32_t &r_color, uint32_t &r_key);
// The value after a visual key: every token up to the next visual key, blanks within kept.
[[nodiscard]] bool RyXPMFindColorValue(const char *line, size_t from, size_t to, size_t &r_start,
                                       size_t &r_end);
// "#RRGGBB", a colour the screen knows, or "none" in any case for transparent.
[[nodiscard]] bool RyXPMParseColorValue(const char *text, size_t length, uint32_t &r_color);
