// The bucket fill's region, span by span: a span is filled whole, then the rows above and
// below it are searched under it for runs still to fill. The pending runs are a growing stack
// rather than a fixed table, so no part of the region is left out however ragged it is; each
// run is pushed once from each filled span beside it, so the stack stays within the picture.
#include <algorithm>
#include <vector>

#include "controls/image/bitmap_edit.h"

namespace
{

struct Seed
{
    int32_t x;
    int32_t y;
};

} // namespace

RyRectangle RyBitmapFloodFillMask(const RyBitmap *bitmap, uint32_t value, uint8_t *mask, int32_t x,
                                  int32_t y)
{
    int32_t width = int32_t(bitmap->width), height = int32_t(bitmap->height);
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    if (RyBitmapRow(bitmap, uint32_t(y))[x] != value) return {0, 0, 0, 0};
    int32_t left = x, right = x, top = y, bottom = y;
    std::vector<Seed> pending;
    pending.push_back({x, y});
    while (!pending.empty())
    {
        Seed seed = pending.back();
        pending.pop_back();
        const uint32_t *row = RyBitmapRow(bitmap, uint32_t(seed.y));
        uint8_t *mask_row = mask + size_t(seed.y) * size_t(width);
        if (mask_row[seed.x] == 255) continue;
        int32_t l = seed.x, r = seed.x;
        while (l > 0 && row[l - 1] == value && mask_row[l - 1] != 255)
            l--;
        while (r + 1 < width && row[r + 1] == value && mask_row[r + 1] != 255)
            r++;
        std::fill(mask_row + l, mask_row + r + 1, uint8_t(255));
        left = std::min(left, l);
        right = std::max(right, r);
        top = std::min(top, seed.y);
        bottom = std::max(bottom, seed.y);
        for (int32_t ny : {seed.y - 1, seed.y + 1})
        {
            if (ny < 0 || ny >= height) continue;
            const uint32_t *next = RyBitmapRow(bitmap, uint32_t(ny));
            const uint8_t *next_mask = mask + size_t(ny) * size_t(width);
            bool in_run = false;
            for (int32_t i = l; i <= r; i++)
            {
                bool open = next[i] == value && next_mask[i] != 255;
                if (open && !in_run) pending.push_back({i, ny});
                in_run = open;
            }
        }
    }
    return {int16_t(left), int16_t(top), uint16_t(right - left + 1), uint16_t(bottom - top + 1)};
}
