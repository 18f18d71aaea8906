// The NetPBM writers: raw PBM of a bitmap's alpha (a mask: 1, black, where a pixel is not
// fully transparent) and raw PPM of its colours. One write per row.
#include <cstdio>
#include <cstdlib>

#include "controls/image/image_codecs.h"
#include "objects/io/primitives.h"

namespace
{

// Writes a bitmap as a text header followed by packed rows, with one row buffer reused for the
// whole picture and freed after the loop. Both writers work out the full byte count first and
// refuse one that does not fit in 32 bits before anything reaches the stream. A later failure
// leaves the bytes already written there, and r_byte_count is set only on success.
bool WriteHeader(const char *text, int length, RyIOHandle *stream)
{
    return length > 0 && RyIOWriteBytes(text, size_t(length), 1, stream) == kRyIOStatusNormal;
}

} // namespace

bool RyBitmapWritePBM(const RyBitmap *bitmap, RyIOHandle *stream, uint32_t &r_byte_count)
{
    char header[64];
    int length = std::snprintf(header, sizeof header, "P4\n%u %u\n", bitmap->width, bitmap->height);
    uint32_t row_bytes = (bitmap->width + 7) / 8;
    // For 10 by 3 pixels the header "P4\n10 3\n" is 8 bytes and each row 2, so the total is 8 + 2
    // * 3 = 14.
    uint64_t total = uint64_t(length) + uint64_t{row_bytes} * bitmap->height;
    if (total > UINT32_MAX || !WriteHeader(header, length, stream)) return false;
    // The extra byte keeps the request above zero, since malloc(0) may return null and would look
    // like a lack of memory.
    auto *row = static_cast<uint8_t *>(std::malloc(size_t{row_bytes} + 1));
    if (row == nullptr) return false;
    bool written = true;
    for (uint32_t y = 0; y < bitmap->height && written; y++)
    {
        RyAlphaToMask(RyBitmapRow(bitmap, y), bitmap->stride, row, row_bytes, bitmap->width, 1, 0);
        written = RyIOWriteBytes(row, row_bytes, 1, stream) == kRyIOStatusNormal;
    }
    std::free(row);
    if (written) r_byte_count = uint32_t(total);
    return written;
}

bool RyBitmapWritePPM(const RyBitmap *bitmap, RyIOHandle *stream, uint32_t &r_byte_count)
{
    char header[64];
    int length =
        std::snprintf(header, sizeof header, "P6\n%u %u\n255\n", bitmap->width, bitmap->height);
    uint64_t total = uint64_t(length) + uint64_t{3} * bitmap->width * bitmap->height;
    if (total > UINT32_MAX || !WriteHeader(header, length, stream)) return false;
    auto *row = static_cast<uint8_t *>(std::malloc(size_t{3} * bitmap->width + 1));
    if (row == nullptr) return false;
    bool written = true;
    for (uint32_t y = 0; y < bitmap->height && written; y++)
    {
        const uint32_t *in = RyBitmapRow(bitmap, y);
        for (uint32_t x = 0; x < bitmap->width; x++)
        {
            // Pixels hold alpha in the top byte, then red, green and blue: 0xFF204060 is written
            // as 0x20, 0x40, 0x60. Alpha is dropped and not blended in.
            row[3 * x] = uint8_t(in[x] >> 16);
            row[3 * x + 1] = uint8_t(in[x] >> 8);
            row[3 * x + 2] = uint8_t(in[x]);
        }
        written = RyIOWriteBytes(row, size_t{3} * bitmap->width, 1, stream) == kRyIOStatusNormal;
    }
    std::free(row);
    if (written) r_byte_count = uint32_t(total);
    return written;
}
