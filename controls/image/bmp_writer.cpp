// The BMP writer and the headerless writers: raw pixels in four byte orders and packed
// palette indexes. Each writes one buffer per row, so a stream sees one call per row.
#include <cstdlib>
#include <cstring>

#include "controls/image/image_codecs.h"
#include "objects/io/primitives.h"

namespace
{

// Stores the low byte first and drops bits above 15, which Put32 relies on when it passes the
// whole value for the lower half.
void Put16(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void Put32(uint8_t *p, uint32_t v)
{
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

// The smallest of 1, 2, 4 or 8 bits that can number the colours: 2 colours need 1 bit, 5 need 4
// and 17 need 8. The result stops at 8 for larger counts.
uint32_t IndexBits(uint32_t colors)
{
    uint32_t bits = 1;
    while (bits < 8 && (1u << bits) < colors)
        bits *= 2;
    return bits;
}

// Packs the leftmost pixel into the highest bits: at 2 bits, pixel 1 is shifted by 8 - 2 * 2 = 4.
// Below 8 bits the values are ORed in, so the caller must zero the row first, and each index must
// fit in the given bits or it would disturb its neighbour.
void PackRow(const uint8_t *indices, uint32_t width, uint32_t bits, uint8_t *out)
{
    if (bits == 8)
    {
        std::memcpy(out, indices, width);
        return;
    }
    uint32_t per_byte = 8 / bits;
    for (uint32_t x = 0; x < width; x++)
        out[x / per_byte] |= uint8_t(indices[x] << (8 - bits * (x % per_byte + 1)));
}

bool Write(const void *bytes, size_t size, RyIOHandle *stream)
{
    return RyIOWriteBytes(bytes, size, 1, stream) == kRyIOStatusNormal;
}

// Writes the rows bottom-up, as the positive height in the header implies. With an indexed bitmap
// it packs indexes; otherwise it writes blue, green, red and drops alpha.
bool WriteBMPRows(const RyBitmap *bitmap, const RyIndexedBitmap *indexed, uint32_t bits,
                  uint32_t row_bytes, RyIOHandle *stream)
{
    // Zeroed memory also supplies the padding of 24-bit rows, which the pixel loop never touches.
    // The extra byte keeps the request nonzero for an empty row.
    auto *row = static_cast<uint8_t *>(std::calloc(size_t{row_bytes} + 1, 1));
    if (row == nullptr) return false;
    bool written = true;
    // The test comes before the decrement, so the body sees height - 1 down to 0 and a height of 0
    // runs no rows.
    for (uint32_t line = bitmap->height; line-- > 0 && written;)
    {
        if (indexed != nullptr)
        {
            std::memset(row, 0, row_bytes);
            PackRow(indexed->indices + size_t{line} * indexed->stride, bitmap->width, bits, row);
        }
        else
        {
            const uint32_t *in = RyBitmapRow(bitmap, line);
            for (uint32_t x = 0; x < bitmap->width; x++)
            {
                row[3 * x] = uint8_t(in[x]);
                row[3 * x + 1] = uint8_t(in[x] >> 8);
                row[3 * x + 2] = uint8_t(in[x] >> 16);
            }
        }
        written = Write(row, row_bytes, stream);
    }
    std::free(row);
    return written;
}

} // namespace

// Uses a palette when an exact indexed bitmap can be made, and 24 bits otherwise. A false result
// may leave part of the file in the stream; the byte count is set only on success.
bool RyBitmapWriteBMP(const RyBitmap *bitmap, RyIOHandle *stream, uint32_t &r_byte_count)
{
    RyIndexedBitmap *indexed = nullptr;
    if (!RyIndexedBitmapCreateExact(bitmap, indexed)) indexed = nullptr;
    uint32_t colors = indexed != nullptr ? indexed->color_count : 0;
    // Three to 16 colours take 4 bits, so the 2-bit depth that IndexBits can choose is not used
    // here.
    uint32_t bits = indexed == nullptr ? 24 : colors <= 2 ? 1 : colors <= 16 ? 4 : 8;
    uint32_t row_bytes = uint32_t((uint64_t{bits} * bitmap->width + 31) / 32 * 4);
    uint64_t data_size = uint64_t{row_bytes} * bitmap->height;
    // The 54 bytes are the 14-byte file header and the 40-byte information header. A 10 by 10
    // bitmap with 2 colours has 4-byte rows, so 54 + 8 + 40 = 102.
    uint64_t file_size = 54 + 4 * uint64_t{colors} + data_size;
    bool written = file_size <= UINT32_MAX;
    if (written)
    {
        // Fields not set below stay 0, among them the compression, the resolution and each palette
        // entry's fourth byte.
        uint8_t header[54 + 256 * 4] = {'B', 'M'};
        Put32(header + 2, uint32_t(file_size));
        Put32(header + 10, 54 + 4 * colors);
        Put32(header + 14, 40);
        Put32(header + 18, bitmap->width);
        Put32(header + 22, bitmap->height);
        Put16(header + 26, 1);
        Put16(header + 28, bits);
        Put32(header + 34, uint32_t(data_size));
        Put32(header + 46, colors);
        for (uint32_t i = 0; i < colors; i++)
        {
            uint8_t *entry = header + 54 + 4 * i;
            // The header takes the byte at bits 8-15 of each palette component, in the order blue,
            // green, red.
            entry[0] = uint8_t(indexed->palette[i].blue >> 8);
            entry[1] = uint8_t(indexed->palette[i].green >> 8);
            entry[2] = uint8_t(indexed->palette[i].red >> 8);
        }
        written = Write(header, 54 + 4 * size_t{colors}, stream) &&
                  WriteBMPRows(bitmap, indexed, bits, row_bytes, stream);
    }
    RyIndexedBitmapDestroy(indexed);
    if (written) r_byte_count = uint32_t(file_size);
    return written;
}

bool RyBitmapWriteRawPixels(const RyBitmap *bitmap, RyIOHandle *stream, uint32_t format,
                            uint32_t &r_byte_count)
{
    // The shift of each output byte's channel in the 0xAARRGGBB word.
    static const uint8_t orders[4][4] = {
        {24, 16, 8, 0}, // argb
        {24, 0, 8, 16}, // abgr
        {16, 8, 0, 24}, // rgba
        {0, 8, 16, 24}, // bgra
    };
    if (format < kRyImportExportFormatARGB || format > kRyImportExportFormatBGRA) return false;
    uint64_t total = uint64_t{4} * bitmap->width * bitmap->height;
    if (total > UINT32_MAX) return false;
    // The four format constants index the table relative to the first, so their order must match
    // its rows. With rgba, 0x80112233 is written as 11 22 33 80.
    const uint8_t *order = orders[format - kRyImportExportFormatARGB];
    auto *row = static_cast<uint8_t *>(std::malloc(size_t{4} * bitmap->width + 1));
    if (row == nullptr) return false;
    bool written = true;
    for (uint32_t y = 0; y < bitmap->height && written; y++)
    {
        const uint32_t *in = RyBitmapRow(bitmap, y);
        for (uint32_t x = 0; x < bitmap->width; x++)
            for (int i = 0; i < 4; i++)
                row[4 * x + i] = uint8_t(in[x] >> order[i]);
        written = Write(row, size_t{4} * bitmap->width, stream);
    }
    std::free(row);
    if (written) r_byte_count = uint32_t(total);
    return written;
}

bool RyIndexedBitmapWritePackedIndices(const RyIndexedBitmap *indexed, RyIOHandle *stream,
                                       uint32_t &r_byte_count)
{
    uint32_t bits = IndexBits(indexed->color_count);
    // Rows end on a whole byte, not on a 4-byte word as in the BMP: 10 pixels at 1 bit take 2
    // bytes.
    uint32_t row_bytes = uint32_t((uint64_t{bits} * indexed->width + 7) / 8);
    uint64_t total = uint64_t{row_bytes} * indexed->height;
    if (total > UINT32_MAX) return false;
    auto *row = static_cast<uint8_t *>(std::malloc(size_t{row_bytes} + 1));
    if (row == nullptr) return false;
    bool written = true;
    for (uint32_t y = 0; y < indexed->height && written; y++)
    {
        // PackRow ORs into the buffer, so the previous row's bits must be cleared.
        std::memset(row, 0, row_bytes);
        PackRow(indexed->indices + size_t{y} * indexed->stride, indexed->width, bits, row);
        written = Write(row, row_bytes, stream);
    }
    std::free(row);
    if (written) r_byte_count = uint32_t(total);
    return written;
}

bool RyBitmapWritePackedIndices(const RyBitmap *bitmap, RyIOHandle *stream, uint32_t &r_byte_count)
{
    RyIndexedBitmap *indexed;
    // Without an exact indexed form nothing is written and the byte count stays as it was.
    if (!RyIndexedBitmapCreateExact(bitmap, indexed)) return false;
    bool written = RyIndexedBitmapWritePackedIndices(indexed, stream, r_byte_count);
    RyIndexedBitmapDestroy(indexed);
    return written;
}
