// Fuzzes the legacy decoder over a record built from the bytes: width, height, colour count
// and the number of colours given, the colours, then the index or pixel stream, the mask and
// up to eight planes, each stream preceded by its length. A decoded picture whose alpha is
// binary encodes and decodes again to the same pixels, transparent ones being 0.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "controls/image/compressed_bitmap.h"
#include "foundation/fuzz/fuzz_support.h"

namespace
{

class Reader
{
  public:
    Reader(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    uint32_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint32_t Word() { return Byte() | Byte() << 8; }
    // A malloc'ed copy of the next stream, or none for an empty one.
    uint8_t *Stream(uint32_t &r_size)
    {
        size_t length = std::min<size_t>(Word(), m_size - m_at);
        r_size = uint32_t(length);
        if (length == 0) return nullptr;
        auto *copy = static_cast<uint8_t *>(std::malloc(length));
        std::memcpy(copy, m_data + m_at, length);
        m_at += length;
        return copy;
    }

  private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

std::vector<uint32_t> PixelsOf(const RyBitmap *bitmap)
{
    std::vector<uint32_t> pixels;
    for (uint32_t y = 0; y < bitmap->height; y++)
        for (uint32_t x = 0; x < bitmap->width; x++)
        {
            uint32_t pixel = RyBitmapGetPixel(bitmap, x, y);
            pixels.push_back((pixel >> 24) == 0 ? 0 : pixel);
        }
    return pixels;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Reader reader(data, size);
    RyCompressedBitmap *record;
    if (!RyCompressedBitmapCreate(0, record)) return 0;
    record->width = reader.Byte();
    record->height = reader.Byte();
    record->color_count = reader.Word() % 300;
    record->colors_length = reader.Word() % 300;
    if (record->colors_length != 0)
    {
        record->colors =
            static_cast<RyColor *>(std::calloc(record->colors_length, sizeof(RyColor)));
        for (uint32_t i = 0; i < record->colors_length; i++)
            record->colors[i] = {uint16_t(reader.Byte() * 257), uint16_t(reader.Byte() * 257),
                                 uint16_t(reader.Byte() * 257)};
    }
    record->data = reader.Stream(record->data_size);
    record->mask = reader.Stream(record->mask_size);
    if (record->color_count >= 1 && record->color_count <= 8)
    {
        record->planes = static_cast<uint8_t **>(std::calloc(8, sizeof(uint8_t *)));
        record->plane_sizes = static_cast<uint32_t *>(std::calloc(8, sizeof(uint32_t)));
        for (uint32_t i = 0; i < record->color_count; i++)
            record->planes[i] = reader.Stream(record->plane_sizes[i]);
    }
    RyBitmap *bitmap = nullptr;
    bool decoded = RyCompressedBitmapDecodeLegacy(record, bitmap);
    RyCompressedBitmapDestroy(record);
    if (!decoded) return 0;
    if (!bitmap->has_alpha)
    {
        RyCompressedBitmap *again;
        RyBitmap *round_trip;
        RY_FUZZ_CHECK(RyBitmapCompressLegacy(bitmap, again));
        RY_FUZZ_CHECK(RyCompressedBitmapDecodeLegacy(again, round_trip));
        RY_FUZZ_CHECK(PixelsOf(round_trip) == PixelsOf(bitmap));
        RyBitmapDestroy(round_trip);
        RyCompressedBitmapDestroy(again);
    }
    RyBitmapDestroy(bitmap);
    return 0;
}
