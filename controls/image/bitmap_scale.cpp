// Nearest and bilinear scaling in fixed-point integer arithmetic. Positions start at 0 with no
// half-pixel offset; bilinear weights come from the fractional bytes and two channels share
// each 32-bit multiply.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "controls/image/bitmap_scale.h"
#include "controls/image/bitmap_spline.h"

namespace
{

void ScaleNearest(const RyBitmap *source, RyBitmap *target)
{
    uint32_t xstep = source->width * 65536u / target->width;
    uint32_t ystep = source->height * 65536u / target->height;
    uint32_t sy = 0;
    for (uint32_t y = 0; y < target->height; y++, sy += ystep)
    {
        const uint32_t *from = RyBitmapRow(source, sy >> 16);
        uint32_t *to = RyBitmapRow(target, y);
        uint32_t sx = 0;
        for (uint32_t x = 0; x < target->width; x++, sx += xstep)
            to[x] = from[sx >> 16];
    }
}

// Two channels at bits 0-7 and 16-23 of each word, weighted and rounded together.
uint32_t BlendPair(uint32_t w00, uint32_t p00, uint32_t w10, uint32_t p10, uint32_t w01,
                   uint32_t p01, uint32_t w11, uint32_t p11)
{
    uint32_t s = w00 * p00 + w10 * p10 + w01 * p01 + w11 * p11 + 0x00800080;
    return ((s + ((s >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
}

// Where a destination column reads: its source column, the step to the right neighbour (0 at
// the last column) and the fractional byte.
struct BilinearColumn
{
    uint32_t column;
    uint32_t right;
    uint32_t ax;
};

// The columns' positions are worked out once, so a pixel costs the four reads and the
// multiplies; nothing divides inside the rows.
bool ScaleBilinear(const RyBitmap *source, RyBitmap *target)
{
    uint32_t sw = source->width, sh = source->height, dw = target->width, dh = target->height;
    auto *columns = static_cast<BilinearColumn *>(std::malloc(dw * sizeof(BilinearColumn)));
    if (columns == nullptr) return false;
    for (uint32_t x = 0; x < dw; x++)
    {
        uint32_t px = uint32_t(uint64_t{x} * sw * 256 / dw);
        uint32_t column = px >> 8;
        columns[x] = {column, column + 1 < sw ? 1u : 0u, px & 0xFF};
    }
    const uint32_t m = 0x00FF00FF;
    for (uint32_t y = 0; y < dh; y++)
    {
        uint32_t py = uint32_t(uint64_t{y} * sh * 256 / dh);
        uint32_t row = py >> 8, ay = py & 0xFF;
        const uint32_t *top = RyBitmapRow(source, row);
        const uint32_t *below = RyBitmapRow(source, row + 1 < sh ? row + 1 : row);
        uint32_t *to = RyBitmapRow(target, y);
        for (uint32_t x = 0; x < dw; x++)
        {
            BilinearColumn at = columns[x];
            uint32_t ax = at.ax;
            uint32_t t = ax * ay + 128;
            uint32_t w11 = (t + (t >> 8)) >> 8;
            uint32_t w10 = ax - w11, w01 = ay - w11, w00 = 255 - ax - ay + w11;
            const uint32_t *a = top + at.column, *b = below + at.column;
            uint32_t p00 = a[0], p10 = a[at.right], p01 = b[0], p11 = b[at.right];
            uint32_t rb = BlendPair(w00, p00 & m, w10, p10 & m, w01, p01 & m, w11, p11 & m);
            uint32_t ag = BlendPair(w00, (p00 >> 8) & m, w10, (p10 >> 8) & m, w01, (p01 >> 8) & m,
                                    w11, (p11 >> 8) & m);
            to[x] = rb | ag << 8;
        }
    }
    std::free(columns);
    return true;
}

} // namespace

bool RyBitmapScale(const RyBitmap *source, uint32_t width, uint32_t height, uint8_t quality,
                   RyBitmap *&r_bitmap)
{
    if (source == nullptr) return false;
    bool empty = width == 0 || height == 0 || source->width == 0 || source->height == 0;
    // Every kernel writes every pixel, so only what runs no kernel needs its pixels cleared.
    bool cleared = empty || quality > 3;
    RyBitmap *target;
    if (!(cleared ? RyBitmapCreateCleared : RyBitmapCreate)(width, height, target)) return false;
    if (empty)
    {
        r_bitmap = target;
        return true;
    }
    target->has_transparency = source->has_transparency;
    target->has_alpha = source->has_alpha;
    bool ok = true;
    switch (quality)
    {
    case kRyImageResizeQualityNormal:
    case 3:
        ScaleNearest(source, target);
        break;
    case kRyImageResizeQualityGood:
        ok = ScaleBilinear(source, target);
        target->has_alpha = source->has_transparency;
        break;
    case kRyImageResizeQualityBest:
        ok = RyBitmapScaleSpline(source, target);
        target->has_alpha = source->has_transparency;
        break;
    default:
        // An unknown quality runs no kernel; the cleared pixels stay.
        break;
    }
    if (!ok)
    {
        RyBitmapDestroy(target);
        return false;
    }
    r_bitmap = target;
    return true;
}

void RyBitmapFlip(RyBitmap *bitmap, bool horizontally, bool vertically)
{
    if (bitmap == nullptr || bitmap->width == 0) return;
    uint32_t w = bitmap->width, h = bitmap->height;
    if (horizontally && vertically)
    {
        // Row y against row h − 1 − y, reversed; a middle row against itself.
        for (uint32_t y = 0; y < (h + 1) / 2; y++)
        {
            uint32_t *a = RyBitmapRow(bitmap, y);
            uint32_t *b = RyBitmapRow(bitmap, h - 1 - y);
            if (a == b)
                std::reverse(a, a + w);
            else
                for (uint32_t x = 0; x < w; x++)
                    std::swap(a[x], b[w - 1 - x]);
        }
    }
    else if (horizontally)
    {
        for (uint32_t y = 0; y < h; y++)
            std::reverse(RyBitmapRow(bitmap, y), RyBitmapRow(bitmap, y) + w);
    }
    else if (vertically)
    {
        for (uint32_t y = 0; y < h / 2; y++)
            std::swap_ranges(RyBitmapRow(bitmap, y), RyBitmapRow(bitmap, y) + w,
                             RyBitmapRow(bitmap, h - 1 - y));
    }
}
