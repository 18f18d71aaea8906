// Encoding bitmaps into the legacy run-length record and decoding it. A picture of at most
// 256 colours without partial alpha is stored as palette indices (more than 8 colours) or as
// one bit plane per colour; any other as 32-bit pixels. In every indexed record plane i and
// index i mean colour i, and the transparent entry lies just beyond the counted colours.
//
// A record comes from a stack file, so the decoder checks it against itself before it
// allocates anything; pixels no stream covers never show old heap bytes.
#include <algorithm>
#include <cstring>
#include <utility>

#include "controls/image/compressed_bitmap.h"
#include "controls/image/image_codecs_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/owned_block.h"

namespace
{

using OwnedBytes = RyOwnedBuffer<uint8_t>;
using OwnedRecord = RyOwnedBlock<RyCompressedBitmap, RyCompressedBitmapDestroy>;
using OwnedBitmap = RyOwnedBlock<RyBitmap, RyBitmapDestroy>;
using OwnedIndexed = RyOwnedBlock<RyIndexedBitmap, RyIndexedBitmapDestroy>;

bool AllocatePlaneSlots(RyCompressedBitmap *record, uint32_t count)
{
    return RyMemoryNewArray(count, record->planes) && RyMemoryNewArray(count, record->plane_sizes);
}

uint32_t PixelOf(RyColor color)
{
    return 0xFF000000u | uint32_t(color.red >> 8) << 16 | uint32_t(color.green >> 8) << 8 |
           uint32_t(color.blue >> 8);
}

// The index layout: one byte per pixel above 16 colours, else two pixels per byte with the
// even pixel in the low nibble.
uint32_t IndexRowBytes(uint32_t width, uint32_t colors)
{
    return colors > 16 ? width : (width + 1) >> 1;
}

bool EncodeIndices(const RyIndexedBitmap *indexed, uint32_t n, bool t, uint32_t f,
                   RyCompressedBitmap *record)
{
    uint32_t row_bytes = IndexRowBytes(indexed->width, n);
    OwnedBytes layout;
    if (!RyMemoryNewArray(size_t{row_bytes} * indexed->height + 1, layout.out())) return false;
    for (uint32_t y = 0; y < indexed->height; y++)
    {
        const uint8_t *from = indexed->indices + size_t{y} * indexed->stride;
        uint8_t *to = layout + size_t{y} * row_bytes;
        for (uint32_t x = 0; x < indexed->width; x++)
        {
            uint32_t index = from[x];
            // The last entry takes the transparent entry's slot in the colours.
            if (t && index == n) index = f == n ? 0 : f;
            if (n > 16)
                to[x] = uint8_t(index);
            else
                to[x >> 1] |= uint8_t(x & 1 ? index << 4 : index);
        }
    }
    if (!RyRunLengthEncodeBytes(layout, size_t{row_bytes} * indexed->height, record->data,
                                record->data_size))
        return false;
    if (!t) return true;
    OwnedBytes plane;
    uint32_t stride;
    if (!RyIndexedBitmapGetPlanes(indexed, f, 1, plane.out(), stride)) return false;
    size_t bytes = size_t{stride} * indexed->height;
    for (size_t i = 0; i < bytes; i++)
        plane[i] = uint8_t(~plane[i]);
    return RyRunLengthEncodeRows(plane, stride, indexed->height, record->mask, record->mask_size);
}

bool EncodePlanes(const RyIndexedBitmap *indexed, uint32_t c, uint32_t n, bool t, uint32_t f,
                  RyCompressedBitmap *record)
{
    OwnedBytes planes;
    uint32_t stride;
    if (!RyIndexedBitmapGetPlanes(indexed, 0, c, planes.out(), stride)) return false;
    size_t plane_bytes = size_t{stride} * indexed->height;
    if (t)
        for (size_t i = 0; i < plane_bytes; i++)
            planes[plane_bytes * f + i] = uint8_t(~planes[plane_bytes * f + i]);
    // Encoded streams of all c planes; the transparent one becomes the mask.
    OwnedBytes streams[kRyPaletteMaxColors];
    uint32_t sizes[kRyPaletteMaxColors] = {};
    for (uint32_t i = 0; i < c; i++)
        if (!RyRunLengthEncodeRows(planes + plane_bytes * i, stride, indexed->height,
                                   streams[i].out(), sizes[i]))
            return false;
    if (!AllocatePlaneSlots(record, n)) return false;
    if (t)
    {
        record->mask = streams[f].take();
        record->mask_size = sizes[f];
        if (f != n)
        {
            streams[f] = std::move(streams[n]);
            sizes[f] = sizes[n];
        }
    }
    for (uint32_t i = 0; i < n; i++)
    {
        record->planes[i] = streams[i].take();
        record->plane_sizes[i] = sizes[i];
    }
    return true;
}

// Checks what a record says about itself before anything is allocated for it.
bool RecordIsSound(const RyCompressedBitmap *record)
{
    if (record->compression != 0) return false;
    if (!RyImageSizeIsAllowed(record->width, record->height, 1)) return false;
    uint32_t c = record->color_count;
    if (c > kRyPaletteMaxColors) return false;
    if (c != 0 && (record->colors == nullptr || record->colors_length < c)) return false;
    if (c >= 1 && c <= 8)
    {
        if (record->planes == nullptr || record->plane_sizes == nullptr) return false;
        for (uint32_t i = 0; i < c; i++)
            if (record->planes[i] == nullptr && record->plane_sizes[i] != 0) return false;
    }
    if (record->data == nullptr && record->data_size != 0) return false;
    if (record->mask == nullptr && record->mask_size != 0) return false;
    return true;
}

// Every pixel is written: indices past the colour count give `outside`, and those no stream
// covers index 0. Byte indices map straight from the stream into the pixels; nibbles go through
// the packed rows once.
bool DecodeIndices(const RyCompressedBitmap *record, RyBitmap *bitmap, uint32_t outside)
{
    uint32_t c = record->color_count;
    uint32_t pixels[kRyPaletteMaxColors];
    for (uint32_t i = 0; i < kRyPaletteMaxColors; i++)
        pixels[i] = i < c ? PixelOf(record->colors[i]) : outside;
    auto *words = reinterpret_cast<uint32_t *>(bitmap->pixels);
    if (c > 16)
    {
        size_t pixel_count = size_t{record->width} * record->height, written;
        if (!RyRunLengthDecodeIndexedPixels(record->data, record->data_size, pixels, words,
                                            pixel_count, written))
            return false;
        std::fill(words + written, words + pixel_count, pixels[0]);
        return true;
    }
    uint32_t row_bytes = IndexRowBytes(record->width, c);
    OwnedBytes packed;
    if (!RyMemoryNewArray(size_t{row_bytes} * record->height + 1, packed.out())) return false;
    if (!RyRunLengthDecodeBytes(record->data, record->data_size, packed,
                                size_t{row_bytes} * record->height))
        return false;
    for (uint32_t y = 0; y < record->height; y++)
    {
        uint32_t *row = RyBitmapRow(bitmap, y);
        const uint8_t *from = packed + size_t{y} * row_bytes;
        uint32_t x = 0;
        for (; x + 1 < record->width; x += 2)
        {
            row[x] = pixels[from[x >> 1] & 0x0F];
            row[x + 1] = pixels[from[x >> 1] >> 4];
        }
        if (x < record->width) row[x] = pixels[from[x >> 1] & 0x0F];
    }
    return true;
}

// The planes are decoded first, then each row is set to `base` and painted plane by plane
// while it is in the cache, so the bitmap is written to memory once.
bool DecodePlanes(const RyCompressedBitmap *record, RyBitmap *bitmap, uint32_t base)
{
    uint32_t c = record->color_count;
    uint32_t stride = RyMaskRowStride(record->width);
    size_t plane_bytes = size_t{stride} * record->height;
    // Cleared, so a short stream sets no bit.
    OwnedBytes planes;
    if (!RyMemoryNewArray(plane_bytes * c + 1, planes.out())) return false;
    uint32_t colours[8];
    for (uint32_t i = 0; i < c; i++)
    {
        if (!RyRunLengthDecodeRows(record->planes[i], record->plane_sizes[i], stride,
                                   record->height, planes + plane_bytes * i, plane_bytes))
            return false;
        colours[i] = PixelOf(record->colors[i]);
    }
    for (uint32_t y = 0; y < record->height; y++)
    {
        uint32_t *row = RyBitmapRow(bitmap, y);
        std::fill_n(row, record->width, base);
        for (uint32_t i = 0; i < c; i++)
            RyPlaneRowFill(row, record->width, planes + plane_bytes * i + size_t{y} * stride,
                           colours[i]);
    }
    return true;
}

bool ApplyMask(const RyCompressedBitmap *record, RyBitmap *bitmap)
{
    uint32_t stride = RyMaskRowStride(record->width);
    size_t mask_bytes = size_t{stride} * record->height;
    OwnedBytes mask;
    if (!RyMemoryNewArray(mask_bytes + 1, mask.out())) return false;
    if (!RyRunLengthDecodeRows(record->mask, record->mask_size, stride, record->height, mask,
                               mask_bytes))
        return false;
    RyMaskToAlpha(bitmap->pixels, bitmap->stride, mask, stride, 0, bitmap->width, bitmap->height);
    RyBitmapCheckTransparency(bitmap);
    return true;
}

} // namespace

bool RyIndexedBitmapCompressLegacy(const RyIndexedBitmap *indexed, RyCompressedBitmap *&r_record)
{
    uint32_t c = indexed->color_count;
    uint32_t f = indexed->transparent_index;
    bool t = f < c;
    uint32_t n = t ? c - 1 : c;
    OwnedRecord holder;
    if (!RyCompressedBitmapCreate(0, holder.out())) return false;
    RyCompressedBitmap *record = holder;
    record->depth = 8;
    record->width = indexed->width;
    record->height = indexed->height;
    if (t && n == 0)
    {
        // Every pixel transparent: an all-clear mask, and one plane holding the same stream.
        uint32_t stride = RyMaskRowStride(indexed->width);
        OwnedBytes zero;
        if (!RyMemoryNewArray(size_t{stride} * indexed->height + 1, zero.out()) ||
            !RyRunLengthEncodeRows(zero, stride, indexed->height, record->mask,
                                   record->mask_size) ||
            !AllocatePlaneSlots(record, 1))
            return false;
        record->color_count = 1;
        if (record->mask_size != 0)
        {
            if (!RyMemoryAllocateUnits(record->mask_size, record->planes[0])) return false;
            std::memcpy(record->planes[0], record->mask, record->mask_size);
            record->plane_sizes[0] = record->mask_size;
        }
        n = 1;
    }
    else if (n > 8)
    {
        if (!EncodeIndices(indexed, n, t, f, record)) return false;
    }
    else if (n >= 1)
    {
        if (!EncodePlanes(indexed, c, n, t, f, record)) return false;
    }
    if (c != 0)
    {
        if (!RyMemoryAllocateUnits(c, record->colors)) return false;
        std::memcpy(record->colors, indexed->palette, size_t{c} * sizeof(RyColor));
        record->colors_length = c;
        if (t && f != n) std::swap(record->colors[f], record->colors[c - 1]);
    }
    record->color_count = n;
    r_record = holder.take();
    return true;
}

bool RyBitmapCompressLegacy(const RyBitmap *bitmap, RyCompressedBitmap *&r_record)
{
    if (bitmap == nullptr) return false;
    OwnedIndexed indexed;
    if (RyIndexedBitmapCreateExact(bitmap, indexed.out()))
        return RyIndexedBitmapCompressLegacy(indexed, r_record);
    // Too many colours or partial alpha: the pixels are kept whole. When it was the indexed
    // copy that could not be allocated, the 32-bit form answers for itself.
    RyErrorReset();
    OwnedRecord holder;
    if (!RyCompressedBitmapCreate(0, holder.out())) return false;
    RyCompressedBitmap *record = holder;
    record->depth = 32;
    record->width = bitmap->width;
    record->height = bitmap->height;
    if (!RyRunLengthEncodePixels(bitmap->pixels, size_t{bitmap->stride} * bitmap->height,
                                 record->data, record->data_size))
        return false;
    if (bitmap->has_transparency)
    {
        uint32_t stride = RyMaskRowStride(bitmap->width);
        OwnedBytes mask;
        if (!RyMemoryNewArray(size_t{stride} * bitmap->height + 1, mask.out())) return false;
        RyBitmapExtractMask(bitmap, mask, stride, 0);
        if (!RyRunLengthEncodeRows(mask, stride, bitmap->height, record->mask, record->mask_size))
            return false;
    }
    r_record = holder.take();
    return true;
}

bool RyCompressedBitmapDecodeLegacyInto(const RyCompressedBitmap *record, RyBitmap *bitmap)
{
    if (record == nullptr || bitmap == nullptr || !RecordIsSound(record) ||
        bitmap->width != record->width || bitmap->height != record->height ||
        bitmap->stride != size_t{4} * bitmap->width)
        return false;
    // Without a mask every pixel is opaque, so the decoders set alpha as they write, and what
    // no stream covers is opaque black; with one, the mask decides and uncovered pixels are 0.
    bool masked = record->mask != nullptr;
    uint32_t base = masked ? 0 : 0xFF000000;
    uint32_t c = record->color_count;
    if (c == 0)
    {
        size_t pixel_count = size_t{bitmap->width} * bitmap->height, written;
        auto *words = reinterpret_cast<uint32_t *>(bitmap->pixels);
        if (!RyRunLengthDecodePixelWords(record->data, record->data_size, words, pixel_count, base,
                                         written))
            return false;
        std::fill(words + written, words + pixel_count, base);
    }
    else if (c > 8)
    {
        if (!DecodeIndices(record, bitmap, base)) return false;
    }
    else
    {
        if (!DecodePlanes(record, bitmap, base)) return false;
    }
    if (masked) return ApplyMask(record, bitmap);
    bitmap->has_transparency = false;
    bitmap->has_alpha = false;
    return true;
}

bool RyCompressedBitmapDecodeLegacy(const RyCompressedBitmap *record, RyBitmap *&r_bitmap)
{
    // Checked before the bitmap is allocated, and again by the decoder.
    if (record == nullptr || !RecordIsSound(record)) return false;
    OwnedBitmap holder;
    if (!RyBitmapCreate(record->width, record->height, holder.out()) ||
        !RyCompressedBitmapDecodeLegacyInto(record, holder))
        return false;
    r_bitmap = holder.take();
    return true;
}
