// The legacy run-length form of an image's stored pixels: 32-bit pixels, palette indices or
// one bit plane per colour, each run-length coded, with a 1-bit transparency mask. Every byte
// stream here is kept verbatim in stack files.
#pragma once

#include "controls/image/indexed_bitmap.h"

struct RyCompressedBitmap
{
    // 0 for the legacy form; otherwise an image compression code and data holds a file.
    uint32_t compression;
    // The pixel stream (colour count 0) or the index stream (colour count above 8).
    uint8_t *data;
    uint32_t data_size;
    uint32_t width;
    uint32_t height;
    // 32 for pixels, 8 for indices; not read by the decoder.
    uint32_t depth;
    // The counted colours, then the transparent entry when there is one.
    RyColor *colors;
    // 0 means 32-bit pixels.
    uint32_t color_count;
    // Entries colors holds, so that a record read from outside can be checked against itself.
    uint32_t colors_length;
    uint8_t *mask;
    uint32_t mask_size;
    // One stream per colour when the colour count is 1 to 8.
    uint8_t **planes;
    uint32_t *plane_sizes;
};

RY_API [[nodiscard]] bool RyCompressedBitmapCreate(uint32_t compression,
                                                   RyCompressedBitmap *&r_record);
RY_API [[nodiscard]] bool RyCompressedBitmapCopy(const RyCompressedBitmap *record,
                                                 RyCompressedBitmap *&r_copy);
RY_API void RyCompressedBitmapDestroy(RyCompressedBitmap *record);
// Frees what the record holds and empties it, for a record the caller keeps (one on the stack).
void RyCompressedBitmapRelease(RyCompressedBitmap &record);

RY_API [[nodiscard]] bool RyBitmapCompressLegacy(const RyBitmap *bitmap,
                                                 RyCompressedBitmap *&r_record);
RY_API [[nodiscard]] bool RyIndexedBitmapCompressLegacy(const RyIndexedBitmap *indexed,
                                                        RyCompressedBitmap *&r_record);
// Checks the record against itself first: colour count, colours, planes and sizes.
RY_API [[nodiscard]] bool RyCompressedBitmapDecodeLegacy(const RyCompressedBitmap *record,
                                                         RyBitmap *&r_bitmap);
// The same into a bitmap of the record's size made by RyBitmapCreate, for a caller that keeps
// one bitmap for many decodes; fails for a bitmap of another size.
[[nodiscard]] bool RyCompressedBitmapDecodeLegacyInto(const RyCompressedBitmap *record,
                                                      RyBitmap *bitmap);

// The two run-length formats. Encoders hand back a buffer the caller frees with
// RyMemoryDeallocate. Every failure to allocate leaves the out-of-memory error pending.
RY_API [[nodiscard]] bool RyRunLengthEncodePixels(const void *words, size_t byte_count,
                                                  uint8_t *&r_buffer, uint32_t &r_size);
RY_API [[nodiscard]] bool RyRunLengthEncodeBytes(const uint8_t *bytes, size_t length,
                                                 uint8_t *&r_buffer, uint32_t &r_size);
RY_API [[nodiscard]] bool RyRunLengthEncodeRows(const uint8_t *rows, uint32_t row_bytes,
                                                uint32_t row_count, uint8_t *&r_buffer,
                                                uint32_t &r_size);
RY_API [[nodiscard]] bool RyRunLengthDecodePixels(const uint8_t *stream, size_t size, void *words,
                                                  size_t output_bytes);
RY_API [[nodiscard]] bool RyRunLengthDecodeBytes(const uint8_t *stream, size_t size, uint8_t *bytes,
                                                 size_t output_bytes);
RY_API [[nodiscard]] bool RyRunLengthDecodeRows(const uint8_t *stream, size_t size,
                                                uint32_t row_bytes, uint32_t row_count,
                                                uint8_t *output, size_t output_bytes);

// The pixel decoder over whole words, each or-ed with or_bits; r_written counts the words the
// stream covered.
[[nodiscard]] bool RyRunLengthDecodePixelWords(const uint8_t *stream, size_t size, uint32_t *words,
                                               size_t room, uint32_t or_bits, size_t &r_written);
// The byte decoder over palette indices, each written as table[index] straight into the words;
// the words after r_written up to room may have been written too.
[[nodiscard]] bool RyRunLengthDecodeIndexedPixels(const uint8_t *stream, size_t size,
                                                  const uint32_t *table, uint32_t *words,
                                                  size_t room, size_t &r_written);

RY_API uint32_t RyMaskRowStride(uint32_t width);
// Zero-filled planes for indices [first, first + count), back to back; free with
// RyMemoryDeallocate.
RY_API [[nodiscard]] bool RyIndexedBitmapGetPlanes(const RyIndexedBitmap *indexed, uint32_t first,
                                                   uint32_t count, uint8_t *&r_planes,
                                                   uint32_t &r_row_stride);
RY_API void RyBitmapFillPlane(RyBitmap *bitmap, const uint8_t *plane, uint32_t plane_stride,
                              uint32_t pixel);
// One row of it: pixels whose bit is set become pixel.
void RyPlaneRowFill(uint32_t *row, uint32_t width, const uint8_t *bits, uint32_t pixel);
