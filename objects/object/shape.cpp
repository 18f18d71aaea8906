// The object's shape description, masks read by rows of bits, and a rectangle tested against a
// mask.
#include "objects/object/shape.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "objects/object/object.h"

namespace
{

uint32_t AlphaOf(uint32_t pixel)
{
    return pixel >> 24;
}

// Eight pixels against the least value, the first in the byte's top bit.
uint8_t EightBits(const uint32_t *pixels, uint32_t least)
{
    // With least 0 every pixel counts, which "least - 1" below cannot say.
    if (least == 0) return 0xFF;
#if defined(__SSE2__)
    // Unsigned comparison through signed: both sides with the sign bit flipped. A mask of four
    // comparisons comes out first pixel lowest, so each half is reversed through a table.
    static constexpr uint8_t kReversed[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    const __m128i flip = _mm_set1_epi32(int32_t(0x80000000u));
    const __m128i below = _mm_set1_epi32(int32_t((least - 1) ^ 0x80000000u));
    __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels));
    __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels + 4));
    int first = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(_mm_xor_si128(low, flip), below)));
    int second =
        _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(_mm_xor_si128(high, flip), below)));
    return uint8_t(kReversed[first] << 4 | kReversed[second]);
#else
    uint32_t byte = 0;
    for (int k = 0; k < 8; k++)
        byte |= uint32_t(pixels[k] >= least) << (7 - k);
    return uint8_t(byte);
#endif
}

} // namespace

bool RyMask::Allocate(uint32_t new_width, uint32_t new_height)
{
    try
    {
        storage.assign(size_t(new_width) * new_height, 0);
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
    pixels = storage.data();
    width = new_width;
    height = new_height;
    stride = new_width;
    return true;
}

void RyMask::BuildRowBits(uint32_t threshold, int32_t row, double x, double step, uint32_t count,
                          uint8_t *r_bits) const
{
    std::memset(r_bits, 0, (size_t(count) + 7) / 8);
    if (row < 0 || uint32_t(row) >= height || count == 0) return;
    const uint32_t *line = pixels + size_t(row) * stride;
    // Alpha is the top byte, so a pixel reaches the threshold when it is at least the threshold
    // shifted up; 256 and above reach nothing.
    if (threshold > 255) return;
    uint32_t least = threshold << 24;
    if (step == 1 && std::fabs(x) < double(INT32_MAX))
    {
        // One sample a pixel, sample i at the pixel floor(x) + i: those inside the raster are
        // read eight to a byte.
        int64_t start = int64_t(std::floor(x));
        int64_t first = std::max<int64_t>(0, -start);
        int64_t last = std::min<int64_t>(count, int64_t(width) - start);
        int64_t i = first;
        for (; i < last && (i & 7) != 0; i++)
            if (line[start + i] >= least) r_bits[i >> 3] |= uint8_t(0x80u >> (i & 7));
        for (; i + 8 <= last; i += 8)
            r_bits[i >> 3] = EightBits(line + start + i, least);
        for (; i < last; i++)
            if (line[start + i] >= least) r_bits[i >> 3] |= uint8_t(0x80u >> (i & 7));
        return;
    }
    for (uint32_t i = 0; i < count; i++)
    {
        double position = std::floor(x + step * i);
        if (position < 0 || position >= double(width)) continue;
        if (line[size_t(position)] >= least) r_bits[i >> 3] |= uint8_t(0x80u >> (i & 7));
    }
}

bool RyRectangleIntersectsMask(const RyRectangle &rect, const RyMask &mask, uint32_t threshold)
{
    double scale = mask.scale > 0 ? mask.scale : 1;
    auto low = [scale](double from) { return int64_t(std::floor(from * scale)); };
    auto high = [scale](double to) { return int64_t(std::ceil(to * scale)); };
    int64_t left = std::max<int64_t>(low(double(rect.x) - mask.origin_x), 0);
    int64_t top = std::max<int64_t>(low(double(rect.y) - mask.origin_y), 0);
    int64_t right =
        std::min<int64_t>(high(double(rect.x) + rect.width - mask.origin_x), mask.width);
    int64_t bottom =
        std::min<int64_t>(high(double(rect.y) + rect.height - mask.origin_y), mask.height);
    for (int64_t y = top; y < bottom; y++)
    {
        const uint32_t *line = mask.pixels + size_t(y) * mask.stride;
        for (int64_t x = left; x < right; x++)
            if (AlphaOf(line[x]) > threshold) return true;
    }
    return false;
}

void RyObject::GetContentDescription(RyObjectShape &r_shape)
{
    r_shape = RyObjectShape{};
    r_shape.kind = kRyObjectShapeDrawn;
    r_shape.rect = GetRect();
}

RyRectangle RyObject::GetShapeBounds(const RyObjectShape &shape)
{
    if (shape.kind != kRyObjectShapeImage) return shape.rect;
    double scale = shape.scale > 0 ? shape.scale : 1;
    auto side = [scale](uint32_t pixels)
    { return uint16_t(std::min(std::ceil(pixels / scale), double(UINT16_MAX))); };
    return {int16_t(std::clamp<int32_t>(shape.origin_x, INT16_MIN, INT16_MAX)),
            int16_t(std::clamp<int32_t>(shape.origin_y, INT16_MIN, INT16_MAX)),
            side(shape.raster.width), side(shape.raster.height)};
}
