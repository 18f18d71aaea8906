// The image writers: one bitmap (or indexed bitmap) written as a file at the stream's
// position. The byte count is what the stream was handed, set only on success; a failed
// write leaves what was already written in the stream.
#pragma once

#include "controls/image/image_loader.h"

// A bitmap that indexes exactly into 256 entries is written as a palette file.
RY_API [[nodiscard]] bool RyBitmapWritePNG(const RyBitmap *bitmap, const RyImageMetadata *metadata,
                                           RyIOHandle *stream, uint32_t &r_byte_count);
RY_API [[nodiscard]] bool RyIndexedBitmapWritePNG(const RyIndexedBitmap *indexed,
                                                  const RyImageMetadata *metadata,
                                                  RyIOHandle *stream, uint32_t &r_byte_count);
