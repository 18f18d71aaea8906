// The legacy compressed record: its life, and the layouts of its planes and masks (1 bit per
// pixel, most significant first, rows padded to a multiple of 4 bytes).
#include <algorithm>
#include <cstring>

#include "controls/image/compressed_bitmap.h"
#include "foundation/values/owned_block.h"

namespace
{

// Creates, deep-copies and frees run-length records, and converts between palette indices, 1-bit
// planes and 32-bit pixels. A copy is assembled inside an owning block, so a failure part way
// frees what was already duplicated through the same destroy and release path as a finished
// record. In the other half, one routine scatters indices into one plane per colour, and the fill
// routines lay a plane over a bitmap row by row. Both sides share the row layout given by
// RyMaskRowStride.
bool CopyBytes(const void *bytes, size_t size, uint8_t *&r_copy)
{
    if (bytes == nullptr || size == 0)
    {
        r_copy = nullptr;
        return true;
    }
    return RyMemoryAllocateCopy(bytes, size, reinterpret_cast<void *&>(r_copy));
}

} // namespace

bool RyCompressedBitmapCreate(uint32_t compression, RyCompressedBitmap *&r_record)
{
    RyCompressedBitmap *record;
    if (!RyMemoryNew(record)) return false;
    record->compression = compression;
    r_record = record;
    return true;
}

bool RyCompressedBitmapCopy(const RyCompressedBitmap *record, RyCompressedBitmap *&r_copy)
{
    // Owns the half-built copy until take() hands it over, so each early return below frees it and
    // r_copy is written on success only.
    RyOwnedBlock<RyCompressedBitmap, RyCompressedBitmapDestroy> copy;
    if (!RyCompressedBitmapCreate(record->compression, copy.out())) return false;
    copy->width = record->width;
    copy->height = record->height;
    copy->depth = record->depth;
    copy->color_count = record->color_count;
    copy->data_size = record->data_size;
    copy->mask_size = record->mask_size;
    bool ok = CopyBytes(record->data, record->data_size, copy->data) &&
              CopyBytes(record->mask, record->mask_size, copy->mask);
    if (ok && record->colors != nullptr && record->colors_length != 0)
    {
        uint8_t *colors;
        ok = CopyBytes(record->colors, size_t{record->colors_length} * sizeof(RyColor), colors);
        if (ok)
        {
            // The length is set together with the pointer, so a copy without colours does not
            // claim entries it lacks.
            copy->colors = reinterpret_cast<RyColor *>(colors);
            copy->colors_length = record->colors_length;
        }
    }
    // Only colour counts 1 to 8 use planes; 0 and counts above 8 keep their stream in data, so for
    // them the plane arrays are not read.
    uint32_t planes = record->color_count >= 1 && record->color_count <= 8 && record->planes
                          ? record->color_count
                          : 0;
    if (ok && planes != 0)
    {
        ok = RyMemoryNewArray(planes, copy->planes) && RyMemoryNewArray(planes, copy->plane_sizes);
        for (uint32_t i = 0; ok && i < planes; i++)
        {
            ok = CopyBytes(record->planes[i], record->plane_sizes[i], copy->planes[i]);
            // CopyBytes succeeds with a null pointer for a missing or empty stream; the size then
            // becomes 0 to match it.
            if (ok) copy->plane_sizes[i] = copy->planes[i] ? record->plane_sizes[i] : 0;
        }
    }
    if (!ok) return false;
    r_copy = copy.take();
    return true;
}

void RyCompressedBitmapRelease(RyCompressedBitmap &record)
{
    RyMemoryDeallocate(record.data);
    // The streams are reached through the array, so they go before it.
    if (record.planes != nullptr && record.color_count <= 8)
        for (uint32_t i = 0; i < record.color_count; i++)
            RyMemoryDeallocate(record.planes[i]);
    RyMemoryDeallocate(record.planes);
    RyMemoryDeallocate(record.plane_sizes);
    RyMemoryDeallocate(record.colors);
    RyMemoryDeallocate(record.mask);
    // Nulls the freed pointers and zeroes the counts, so releasing the same record again finds
    // nothing to free.
    record = RyCompressedBitmap{};
}

void RyCompressedBitmapDestroy(RyCompressedBitmap *record)
{
    if (record == nullptr) return;
    RyCompressedBitmapRelease(*record);
    RyMemoryDelete(record);
}

bool RyIndexedBitmapGetPlanes(const RyIndexedBitmap *indexed, uint32_t first, uint32_t count,
                              uint8_t *&r_planes, uint32_t &r_row_stride)
{
    if (!RyImageSizeIsAllowed(indexed->width, indexed->height, 1)) return false;
    uint32_t stride = RyMaskRowStride(indexed->width);
    size_t plane_bytes = size_t{stride} * indexed->height;
    uint8_t *planes;
    // The extra byte keeps the request above zero when count or height is 0.
    if (!RyMemoryNewArray(plane_bytes * count + 1, planes)) return false;
    for (uint32_t y = 0; y < indexed->height; y++)
    {
        const uint8_t *row = indexed->indices + size_t{y} * indexed->stride;
        for (uint32_t x = 0; x < indexed->width; x++)
        {
            uint32_t index = row[x];
            if (index < first || index - first >= count) continue;
            // For x = 10 this is byte 1 of the row and bit 0x80 >> 2 = 0x20. With first = 2, index
            // 4 lands in the third plane.
            planes[plane_bytes * (index - first) + size_t{y} * stride + (x >> 3)] |=
                uint8_t(0x80 >> (x & 7));
        }
    }
    r_planes = planes;
    r_row_stride = stride;
    return true;
}

// Clear bits leave their pixels as they were, so several planes can be laid over the same row in
// turn.
void RyPlaneRowFill(uint32_t *row, uint32_t width, const uint8_t *bits, uint32_t pixel)
{
    uint32_t x = 0;
    // Whole bytes of clear or set bits are the common case of a plane: eight bytes at a time
    // while they are all one or the other.
    for (; x + 64 <= width; x += 64)
    {
        uint64_t eight;
        std::memcpy(&eight, bits + (x >> 3), 8);
        if (eight == 0) continue;
        if (eight == ~uint64_t{0})
        {
            std::fill_n(row + x, 64, pixel);
            continue;
        }
        // A mixed block ends the fast loop for good; x still points at its start, and the byte
        // loop does the rest of the row.
        break;
    }
    for (; x < width; x += 8)
    {
        uint8_t byte = bits[x >> 3];
        if (byte == 0) continue;
        // Stops at the row's last pixel, so padding bits are ignored: with width 10 the second
        // byte fills at most pixels 8 and 9.
        uint32_t end = std::min(x + 8, width);
        if (byte == 0xFF)
            std::fill(row + x, row + end, pixel);
        else
            for (uint32_t i = x; i < end; i++)
                if ((byte >> (7 - (i - x))) & 1) row[i] = pixel;
    }
}

void RyBitmapFillPlane(RyBitmap *bitmap, const uint8_t *plane, uint32_t plane_stride,
                       uint32_t pixel)
{
    for (uint32_t y = 0; y < bitmap->height; y++)
        RyPlaneRowFill(RyBitmapRow(bitmap, y), bitmap->width, plane + size_t{y} * plane_stride,
                       pixel);
}
