// The picture compression of classic stacks: one-bit rows built by byte opcodes, each row
// optionally a delta against the bits before it or the rows above. The decoder is the one
// place the bytes of a picture are turned into pixels, and every write it makes is bounded by
// its output, whatever the counts of the opcodes ask for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/api.h"

// The bytes of one row of a picture `width` pixels wide: whole words of 32 pixels.
RY_API size_t RyHyperCardBitmapStride(int32_t width);

// Decodes the data into height rows of RyHyperCardBitmapStride(width) bytes, most significant
// bit first. Problems of the data are logged and the rows decoded so far kept; false only when
// the size is outside the image limits.
RY_API [[nodiscard]] bool RyHyperCardDecodeBitmap(const uint8_t *data, size_t size, int32_t width,
                                                  int32_t height, std::vector<uint8_t> &r_rows);
