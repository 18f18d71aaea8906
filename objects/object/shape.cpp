// The object's shape description, masks read by rows of bits, and a rectangle tested against a
// mask.
#include "objects/object/shape.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "objects/object/object.h"

namespace
{

uint32_t AlphaOf(uint32_t pixel)
{
    return pixel >> 24;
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
    if (row < 0 || uint32_t(row) >= height) return;
    const uint32_t *line = pixels + size_t(row) * stride;
    for (uint32_t i = 0; i < count; i++)
    {
        double position = std::floor(x + step * i);
        if (position < 0 || position >= double(width)) continue;
        if (AlphaOf(line[size_t(position)]) >= threshold)
            r_bits[i >> 3] = uint8_t(r_bits[i >> 3] | (0x80u >> (i & 7)));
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
