// The image writers: one bitmap (or indexed bitmap) written as a file at the stream's
// position. The byte count is what the stream was handed, set only on success; a failed
// write leaves what was already written in the stream.
#pragma once

#include "controls/image/image_loader.h"

struct jpeg_decompress_struct;

// A bitmap that indexes exactly into 256 entries is written as a palette file.
RY_API [[nodiscard]] bool RyBitmapWritePNG(const RyBitmap *bitmap, const RyImageMetadata *metadata,
                                           RyIOHandle *stream, uint32_t &r_byte_count);
RY_API [[nodiscard]] bool RyIndexedBitmapWritePNG(const RyIndexedBitmap *indexed,
                                                  const RyImageMetadata *metadata,
                                                  RyIOHandle *stream, uint32_t &r_byte_count);

// Baseline, at the global JPEG quality; alpha is dropped.
RY_API [[nodiscard]] bool RyBitmapWriteJPEG(const RyBitmap *bitmap, const RyImageMetadata *metadata,
                                            RyIOHandle *stream, uint32_t &r_byte_count);
// Mirrors, flips and transposes as the EXIF orientation 1 to 8 asks; false only when the
// transposed pixels cannot be allocated.
RY_API [[nodiscard]] bool RyBitmapApplyExifOrientation(uint32_t orientation, RyBitmap *bitmap);
// The orientation tag of the first APP1 segment, when that is EXIF.
RY_API [[nodiscard]] bool RyJPEGReadExifOrientation(jpeg_decompress_struct *info,
                                                    uint32_t &r_orientation);
RY_API [[nodiscard]] bool RyJPEGParseExifOrientation(const uint8_t *data, size_t length,
                                                     uint32_t &r_orientation);
// The profile the APP2 segments carry, chunks in sequence order, in a malloc'ed block.
RY_API [[nodiscard]] bool RyJPEGReadICCProfile(jpeg_decompress_struct *info, uint8_t *&r_bytes,
                                               uint32_t &r_length);
RY_API [[nodiscard]] bool RyJPEGAssembleICCProfile(const uint8_t *const *segments,
                                                   const uint32_t *lengths, uint32_t segment_count,
                                                   uint8_t *&r_bytes, uint32_t &r_length);

// One image with a global colour map; the bitmap is quantised first.
RY_API [[nodiscard]] bool RyBitmapWriteGIF(const RyBitmap *bitmap, RyIOHandle *stream, bool dither,
                                           uint32_t &r_byte_count);
RY_API [[nodiscard]] bool RyIndexedBitmapWriteGIF(const RyIndexedBitmap *indexed,
                                                  RyIOHandle *stream, uint32_t &r_byte_count);

// 1, 4 or 8 bits with a palette when the bitmap indexes exactly, else 24 bits; no alpha.
RY_API [[nodiscard]] bool RyBitmapWriteBMP(const RyBitmap *bitmap, RyIOHandle *stream,
                                           uint32_t &r_byte_count);
// No header; format is one of the argb, abgr, rgba and bgra ids.
RY_API [[nodiscard]] bool RyBitmapWriteRawPixels(const RyBitmap *bitmap, RyIOHandle *stream,
                                                 uint32_t format, uint32_t &r_byte_count);
// Indexes of 1, 2, 4 or 8 bits packed from the high bits, rows unpadded, no header.
RY_API [[nodiscard]] bool RyBitmapWritePackedIndices(const RyBitmap *bitmap, RyIOHandle *stream,
                                                     uint32_t &r_byte_count);
RY_API [[nodiscard]] bool RyIndexedBitmapWritePackedIndices(const RyIndexedBitmap *indexed,
                                                            RyIOHandle *stream,
                                                            uint32_t &r_byte_count);

// "P4" of the alpha: a set bit for every pixel that is not fully transparent.
RY_API [[nodiscard]] bool RyBitmapWritePBM(const RyBitmap *bitmap, RyIOHandle *stream,
                                           uint32_t &r_byte_count);
// "P6" of the colours; alpha is dropped.
RY_API [[nodiscard]] bool RyBitmapWritePPM(const RyBitmap *bitmap, RyIOHandle *stream,
                                           uint32_t &r_byte_count);
