// Turning bitmaps: quarter turns as exact index moves, any other angle resampled in 8.8 fixed
// point (nearest or bilinear), walking the source position incrementally across each row.
#include <algorithm>
#include <cmath>

#include "controls/image/bitmap_edit.h"

namespace
{

// dst(y, W - 1 - x), dst(W - 1 - x, H - 1 - y) or dst(H - 1 - y, x) = src(x, y) for turns
// 1, 2 and 3. The transposing turns go in square tiles, so that both the rows read and the
// columns written stay in the cache.
bool QuarterTurn(const RyBitmap *source, uint32_t turns, RyBitmap *&r_bitmap)
{
    constexpr uint32_t kTile = 32;
    uint32_t w = source->width, h = source->height;
    // Turns 1 and 3 exchange width and height; a half turn keeps them.
    bool swap = turns != 2;
    RyBitmap *turned = nullptr;
    if (!RyBitmapCreate(swap ? h : w, swap ? w : h, turned)) return false;
    if (turns == 2)
        for (uint32_t y = 0; y < h; y++)
        {
            const uint32_t *row = RyBitmapRow(source, y);
            // Reversing each row and the order of the rows together makes the half turn, with no
            // need for tiles.
            std::reverse_copy(row, row + w, RyBitmapRow(turned, h - 1 - y));
        }
    else
        for (uint32_t ty = 0; ty < h; ty += kTile)
            for (uint32_t tx = 0; tx < w; tx += kTile)
            {
                // Tiles at the right and bottom edges are cut to what remains of the source.
                uint32_t y_end = std::min(h, ty + kTile), x_end = std::min(w, tx + kTile);
                for (uint32_t y = ty; y < y_end; y++)
                {
                    const uint32_t *row = RyBitmapRow(source, y);
                    // In a source 3 wide and 2 high, turn 1 sends pixel (0, 0) to column 0 of row
                    // 2, so the top left corner becomes the bottom left one.
                    for (uint32_t x = tx; x < x_end; x++)
                        if (turns == 1)
                            RyBitmapRow(turned, w - 1 - x)[y] = row[x];
                        else
                            RyBitmapRow(turned, x)[h - 1 - y] = row[x];
                }
            }
    turned->has_transparency = source->has_transparency;
    turned->has_alpha = source->has_alpha;
    r_bitmap = turned;
    return true;
}

struct Walk
{
    // Cosine and sine in 1/256 units: the source step for one result pixel to the right is (c, s),
    // and for one row down (-s, c).
    int32_t c, s;
    // Source position in 1/256 pixel, so sx >> 8 is the column and sx & 255 the fraction.
    int32_t sx, sy;
};

// The result's size and the source position of its pixel (0, 0).
bool BeginWalk(const RyBitmap *source, double angle, RyBitmap *&r_bitmap, Walk &r_walk)
{
    double theta = angle * M_PI / 180;
    double c = std::cos(theta), s = std::sin(theta);
    uint32_t w = source->width, h = source->height;
    // The box around the turned source: 100 by 50 at 30 degrees needs 86.6 + 25, rounded up to
    // 112, by 50 + 43.3, rounded up to 94.
    uint32_t rw = uint32_t(std::ceil(w * std::fabs(c) + h * std::fabs(s))) % 65536;
    uint32_t rh = uint32_t(std::ceil(w * std::fabs(s) + h * std::fabs(c))) % 65536;
    if (!RyBitmapCreate(rw, rh, r_bitmap)) return false;
    r_walk.c = int32_t(c * 256);
    r_walk.s = int32_t(s * 256);
    // w * 128 is half the source width in 1/256 pixel. Stepping back from there by half the
    // result's columns and rows gives the start, so the centre of the result falls on the centre
    // of the source.
    r_walk.sx = int32_t(w * 128) + int32_t(rh / 2) * r_walk.s - int32_t(rw / 2) * r_walk.c;
    r_walk.sy = int32_t(h * 128) - int32_t(rh / 2) * r_walk.c - int32_t(rw / 2) * r_walk.s;
    // Both flags are set without looking at the pixels, since uncovered corners take whatever
    // background the caller gives.
    r_bitmap->has_transparency = true;
    r_bitmap->has_alpha = true;
    return true;
}

// t = p w + q (255 - w) + 128 and (t + (t >> 8)) >> 8 for every channel, two channels at a
// time in 16-bit lanes (each t stays below 65536).
inline uint32_t Blend(uint32_t p, uint32_t q, uint32_t w)
{
    // The weights sum to 255, so w = 255 gives p exactly and w = 0 gives q.
    uint32_t v = 255 - w;
    uint32_t even = (p & 0x00FF00FF) * w + (q & 0x00FF00FF) * v + 0x00800080;
    uint32_t odd = (p >> 8 & 0x00FF00FF) * w + (q >> 8 & 0x00FF00FF) * v + 0x00800080;
    even = (even + (even >> 8 & 0x00FF00FF)) >> 8 & 0x00FF00FF;
    // The odd channels already sit in the upper byte of their lanes, where the result needs them,
    // so they are masked but not shifted down.
    odd = (odd + (odd >> 8 & 0x00FF00FF)) & 0xFF00FF00;
    return even | odd;
}

} // namespace

bool RyBitmapRotateNearest(const RyBitmap *source, double angle, uint32_t background,
                           RyBitmap *&r_bitmap)
{
    // No turn means a plain copy, which avoids resampling.
    if (angle == 0) return RyBitmapCopy(source, r_bitmap);
    RyBitmap *result = nullptr;
    Walk walk;
    if (!BeginWalk(source, angle, result, walk)) return false;
    int32_t w = int32_t(source->width), h = int32_t(source->height);
    for (uint32_t y = 0; y < result->height; y++)
    {
        // Each row's start is worked out from the row number, and only the steps along the row
        // accumulate.
        int32_t sx = walk.sx - int32_t(y) * walk.s, sy = walk.sy + int32_t(y) * walk.c;
        uint32_t *row = RyBitmapRow(result, y);
        // The sign is tested before the shift and the far edges after it. The fraction is dropped,
        // so sx = 640 reads column 2.
        for (uint32_t x = 0; x < result->width; x++, sx += walk.c, sy += walk.s)
            row[x] = sx < 0 || sy < 0 || (sx >> 8) >= w || (sy >> 8) >= h
                         ? background
                         : RyBitmapRow(source, uint32_t(sy >> 8))[sx >> 8];
    }
    r_bitmap = result;
    return true;
}

bool RyBitmapRotateBilinear(const RyBitmap *source, double angle, uint32_t background,
                            RyBitmap *&r_bitmap)
{
    if (angle == 0) return RyBitmapCopy(source, r_bitmap);
    RyBitmap *result = nullptr;
    Walk walk;
    if (!BeginWalk(source, angle, result, walk)) return false;
    int32_t w = int32_t(source->width), h = int32_t(source->height);
    auto at = [source, w, h](int32_t x, int32_t y) -> uint32_t
    {
        // Needed because the caller's x0 and y0 can be -1 along the left and top edges.
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return RyBitmapRow(source, uint32_t(y))[x];
    };
    for (uint32_t y = 0; y < result->height; y++)
    {
        int32_t sx = walk.sx - int32_t(y) * walk.s, sy = walk.sy + int32_t(y) * walk.c;
        uint32_t *row = RyBitmapRow(result, y);
        for (uint32_t x = 0; x < result->width; x++, sx += walk.c, sy += walk.s)
        {
            // Positions down to -256 are let through because their right or lower neighbour can
            // still be column or row 0.
            if (sx < -256 || sy < -256 || (sx >> 8) >= w || (sy >> 8) >= h)
            {
                row[x] = background;
                continue;
            }
            // The shift rounds down and the mask keeps the fraction positive: sx = -64 gives x0 =
            // -1 and fx = 192, that is -256 + 192.
            int32_t x0 = sx >> 8, y0 = sy >> 8;
            uint32_t fx = uint32_t(sx & 255), fy = uint32_t(sy & 255);
            uint32_t tl, tr, bl, br;
            // With all four neighbours inside, the pixels are read directly, without a bounds
            // check for each.
            if (x0 >= 0 && y0 >= 0 && x0 + 1 < w && y0 + 1 < h)
            {
                const uint32_t *upper = RyBitmapRow(source, uint32_t(y0)) + x0;
                const uint32_t *lower = RyBitmapRow(source, uint32_t(y0 + 1)) + x0;
                tl = upper[0];
                tr = upper[1];
                bl = lower[0];
                br = lower[1];
            }
            else
            {
                tl = at(x0, y0);
                tr = x0 + 1 == w ? background : at(x0 + 1, y0);
                bl = y0 + 1 == h ? background : at(x0, y0 + 1);
                br = x0 + 1 == w || y0 + 1 == h ? background : at(x0 + 1, y0 + 1);
            }
            // Each column is blended vertically first, fy being the weight of the lower pixel; the
            // two results are then blended with fx as the weight of the right one.
            uint32_t left = Blend(bl, tl, fy), right = Blend(br, tr, fy);
            row[x] = Blend(right, left, fx);
        }
    }
    r_bitmap = result;
    return true;
}

bool RyBitmapRotate(const RyBitmap *source, double angle, bool smooth, uint32_t background,
                    RyBitmap *&r_bitmap)
{
    uint32_t turns = 0;
    // The nearest quarter turn is taken exactly and only the rest is resampled: 100 becomes one
    // turn and 10 degrees, 80 one turn and -10. Exactly 45 takes no turn, and angles below 0 or
    // above 315 go to the resampler whole.
    if (angle > 45 && angle <= 135)
        turns = 1;
    else if (angle > 135 && angle <= 225)
        turns = 2;
    else if (angle > 225 && angle <= 315)
        turns = 3;
    angle -= 90.0 * turns;
    RyBitmap *turned = nullptr;
    if (turns != 0 && !QuarterTurn(source, turns, turned)) return false;
    if (angle == 0)
    {
        // An exact quarter turn is already the result, and its ownership passes to the caller.
        if (turned != nullptr)
        {
            r_bitmap = turned;
            return true;
        }
        return RyBitmapCopy(source, r_bitmap);
    }
    const RyBitmap *from = turned != nullptr ? turned : source;
    bool rotated = smooth ? RyBitmapRotateBilinear(from, angle, background, r_bitmap)
                          : RyBitmapRotateNearest(from, angle, background, r_bitmap);
    // The intermediate bitmap is released whether or not resampling succeeded.
    RyBitmapDestroy(turned);
    return rotated;
}

RyRectangle RyBitmapGetOpaqueBounds(const RyBitmap *bitmap, uint8_t threshold)
{
    // The flag alone decides here, whatever the threshold, so no pixel is read.
    if (!bitmap->has_transparency) return {0, 0, uint16_t(bitmap->width), uint16_t(bitmap->height)};
    // The bounds start inside out, so the first qualifying pixel sets all four; right still at -1
    // afterwards means none was found.
    int32_t left = int32_t(bitmap->width), right = -1, top = int32_t(bitmap->height), bottom = -1;
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        const uint32_t *row = RyBitmapRow(bitmap, y);
        for (uint32_t x = 0; x < bitmap->width; x++)
            if ((row[x] >> 24) > threshold)
            {
                left = std::min(left, int32_t(x));
                right = std::max(right, int32_t(x));
                top = std::min(top, int32_t(y));
                // Rows are visited downwards, so the latest match is the lowest.
                bottom = int32_t(y);
            }
    }
    if (right < 0) return {0, 0, 0, 0};
    // Both edges are inclusive: left 3 and right 7 make a width of 5.
    return {int16_t(left), int16_t(top), uint16_t(right - left + 1), uint16_t(bottom - top + 1)};
}
