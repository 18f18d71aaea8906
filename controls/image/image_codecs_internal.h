// The format loaders behind the loader factory, and the helpers the codecs share.
#pragma once

#include "controls/image/image_loader.h"

// Each answers none when it cannot be allocated.
RyImageLoader *RyPNGImageLoaderCreate(RyIOHandle *stream);
RyImageLoader *RyJPEGImageLoaderCreate(RyIOHandle *stream);

// A zero-filled array of one frame with a new bitmap of the size; false when either
// allocation fails or the size is beyond the image limit.
[[nodiscard]] bool RyBitmapFramesCreateWithSize(uint32_t width, uint32_t height,
                                                RyBitmapFrame *&r_frames);
