// What a JPEG file says about its pixels beside the scan: the EXIF orientation, the ICC
// profile split over APP2 segments, and turning a decoded bitmap upright. Offsets read from
// the file are summed in 64 bits, so no offset can wrap past a length check.
#include <cstdio>

#include <jpeglib.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "controls/image/image_codecs.h"

namespace
{

// Reads the orientation and colour profile out of the markers libjpeg has saved, and rearranges a
// bitmap to match an orientation. The two RyJPEGRead functions walk the marker list and pass raw
// bytes to RyJPEGParseExifOrientation and RyJPEGAssembleICCProfile, which need no decoder. Those
// write their results only when they return true. RyBitmapApplyExifOrientation works separately,
// on decoded pixels.
uint32_t Get16(const uint8_t *p, bool little)
{
    return little ? uint32_t(p[0]) | uint32_t(p[1]) << 8 : uint32_t(p[0]) << 8 | p[1];
}

uint32_t Get32(const uint8_t *p, bool little)
{
    return little ? Get16(p, true) | Get16(p + 2, true) << 16
                  : Get16(p, false) << 16 | Get16(p + 2, false);
}

} // namespace

// Checks the Exif prefix, byte order mark and the number 42, then searches the first directory for
// tag 0x0112. The value is returned without a range check; RyBitmapApplyExifOrientation ignores
// those outside 1 to 8.
bool RyJPEGParseExifOrientation(const uint8_t *data, size_t length, uint32_t &r_orientation)
{
    // The 14 bytes are the 6-byte prefix and the 8-byte TIFF header read below.
    if (length < 14 || std::memcmp(data, "Exif\0\0", 6) != 0) return false;
    const uint8_t *tiff = data + 6;
    bool little;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        little = true;
    else if (tiff[0] == 'M' && tiff[1] == 'M')
        little = false;
    else
        return false;
    if (Get16(tiff + 2, little) != 42) return false;
    uint64_t directory = Get32(tiff + 4, little);
    // The offset counts from the TIFF header, 6 bytes into the data, and the entry count takes 2
    // more, hence 8.
    if (length < directory + 8) return false;
    uint32_t count = Get16(tiff + directory, little);
    // Each entry takes 12 bytes. A directory at 8 with 10 entries needs 8 + 8 + 120 = 136 bytes.
    if (count == 0 || length < directory + 8 + uint64_t{12} * count) return false;
    for (uint32_t i = 0; i < count; i++)
    {
        const uint8_t *entry = tiff + directory + 2 + size_t{12} * i;
        if (Get16(entry, little) == 0x0112)
        {
            // A 16-bit value sits in the first two bytes of the entry's value field, in either
            // byte order.
            r_orientation = Get16(entry + 8, little);
            return true;
        }
    }
    return false;
}

bool RyJPEGReadExifOrientation(jpeg_decompress_struct *info, uint32_t &r_orientation)
{
    for (jpeg_saved_marker_ptr marker = info->marker_list; marker != nullptr; marker = marker->next)
        if (marker->marker == JPEG_APP0 + 1)
            return RyJPEGParseExifOrientation(marker->data, marker->data_length, r_orientation);
    return false;
}

// Joins the chunks by sequence number, whatever order the segments come in. The result is a
// malloc'd copy that the caller frees; a missing, repeated or inconsistent chunk fails the whole
// profile.
bool RyJPEGAssembleICCProfile(const uint8_t *const *segments, const uint32_t *lengths,
                              uint32_t segment_count, uint8_t *&r_bytes, uint32_t &r_length)
{
    // The chunk with each sequence number, 1 to 255.
    const uint8_t *chunks[256] = {};
    uint32_t chunk_lengths[256] = {};
    uint32_t chunk_count = 0, found = 0;
    for (uint32_t i = 0; i < segment_count; i++)
    {
        const uint8_t *data = segments[i];
        // The identifier takes 12 bytes, the sequence number and the chunk count one each. Other
        // APP2 segments are passed over.
        if (lengths[i] < 14 || std::memcmp(data, "ICC_PROFILE\0", 12) != 0) continue;
        uint32_t sequence = data[12], count = data[13];
        if (found != 0 && count != chunk_count) return false;
        chunk_count = count;
        // The count is one byte, so an accepted sequence number is at most 255 and fits the
        // arrays.
        if (sequence == 0 || sequence > count || chunks[sequence] != nullptr) return false;
        chunks[sequence] = data + 14;
        chunk_lengths[sequence] = lengths[i] - 14;
        found++;
    }
    // Accepted numbers are distinct and within 1 to the count, so equal totals prove that no chunk
    // is missing.
    if (found == 0 || found != chunk_count) return false;
    uint64_t total = 0;
    for (uint32_t s = 1; s <= chunk_count; s++)
        total += chunk_lengths[s];
    if (total == 0) return false;
    auto *bytes = static_cast<uint8_t *>(std::malloc(total));
    if (bytes == nullptr) return false;
    uint8_t *at = bytes;
    for (uint32_t s = 1; s <= chunk_count; s++)
    {
        if (chunk_lengths[s] != 0) std::memcpy(at, chunks[s], chunk_lengths[s]);
        at += chunk_lengths[s];
    }
    r_bytes = bytes;
    r_length = uint32_t(total);
    return true;
}

bool RyJPEGReadICCProfile(jpeg_decompress_struct *info, uint8_t *&r_bytes, uint32_t &r_length)
{
    const uint8_t *segments[256];
    uint32_t lengths[256];
    uint32_t count = 0;
    for (jpeg_saved_marker_ptr marker = info->marker_list; marker != nullptr; marker = marker->next)
    {
        if (marker->marker != JPEG_APP0 + 2) continue;
        // More segments than sequence numbers cannot make one profile.
        if (count == 256) return false;
        // Borrowed from libjpeg's marker list, which outlives this call; only the assembled
        // profile is copied.
        segments[count] = marker->data;
        lengths[count++] = marker->data_length;
    }
    return RyJPEGAssembleICCProfile(segments, lengths, count, r_bytes, r_length);
}

// Builds each orientation from up to three steps: mirror the rows, swap top and bottom, then
// transpose. Orientation 6 swaps and transposes: rows AB and CD become CD and AB, then CA and DB,
// a quarter turn clockwise.
bool RyBitmapApplyExifOrientation(uint32_t orientation, RyBitmap *bitmap)
{
    static const struct
    {
        bool mirror, swap, transpose;
    } steps[9] = {{false, false, false}, {false, false, false}, {true, false, false},
                  {true, true, false},   {false, true, false},  {false, false, true},
                  {false, true, true},   {true, true, true},    {true, false, true}};
    // An unknown orientation counts as success and leaves the bitmap alone.
    if (orientation < 1 || orientation > 8) return true;
    uint32_t width = bitmap->width, height = bitmap->height;
    if (steps[orientation].mirror)
        for (uint32_t y = 0; y < height; y++)
        {
            uint32_t *row = RyBitmapRow(bitmap, y);
            // b is one past the right-hand pixel. Five pixels swap 0 with 4 and 1 with 3, and the
            // middle one stays.
            for (uint32_t a = 0, b = width; a + 1 < b; a++, b--)
                std::swap(row[a], row[b - 1]);
        }
    if (steps[orientation].swap)
        for (uint32_t a = 0, b = height; a + 1 < b; a++, b--)
        {
            uint32_t *top = RyBitmapRow(bitmap, a), *bottom = RyBitmapRow(bitmap, b - 1);
            for (uint32_t x = 0; x < width; x++)
                std::swap(top[x], bottom[x]);
        }
    if (!steps[orientation].transpose) return true;
    // The extra byte keeps the request above zero, since malloc may answer a zero size with null,
    // which would look like a failure.
    auto *turned = static_cast<uint8_t *>(std::malloc(size_t{width} * height * 4 + 1));
    if (turned == nullptr) return false;
    // Pixel x, y moves to row y's column in row x. In a picture 3 wide and 2 high, pixel 2, 1
    // lands at word 2 * 2 + 1 = 5, the last.
    for (uint32_t y = 0; y < height; y++)
    {
        const uint32_t *row = RyBitmapRow(bitmap, y);
        for (uint32_t x = 0; x < width; x++)
            reinterpret_cast<uint32_t *>(turned)[size_t{x} * height + y] = row[x];
    }
    // Pixels the bitmap does not own are left to their owner; the new buffer belongs to the
    // bitmap.
    if (bitmap->owns_pixels) std::free(bitmap->pixels);
    bitmap->pixels = turned;
    bitmap->owns_pixels = true;
    bitmap->width = height;
    bitmap->height = width;
    bitmap->stride = 4 * height;
    return true;
}
