// The bucket fill's region, span by span: a span is filled whole, then the row it was reached
// towards is searched under it for runs still to fill, and the row it came from only where
// the span reaches past its parent (beneath the parent all is filled already). The pending
// runs are a growing stack rather than a fixed table, so no part of the region is left out
// however ragged it is; each run is pushed once from each filled span beside it, so the stack
// stays within the picture.
#include <algorithm>
#include <cstring>
#include <vector>

#include "controls/image/bitmap_edit.h"

namespace
{

struct Seed
{
    int32_t x;
    int32_t y;
    // The row it was reached from is y - direction, where the parent span was [left, right];
    // left above right for the first seed, which has no parent.
    int32_t direction;
    int32_t parent_left;
    int32_t parent_right;
};

class Filler
{
  public:
    Filler(const RyBitmap *bitmap, uint32_t value, uint8_t *mask)
        : m_bitmap(bitmap), m_value(value), m_mask(mask), m_width(int32_t(bitmap->width)),
          m_height(int32_t(bitmap->height))
    {
    }

    RyRectangle Fill(int32_t x, int32_t y)
    {
        int32_t left = x, right = x, top = y, bottom = y;
        m_pending.push_back({x, y, 1, 1, 0});
        while (!m_pending.empty())
        {
            Seed seed = m_pending.back();
            m_pending.pop_back();
            const uint32_t *row = RyBitmapRow(m_bitmap, uint32_t(seed.y));
            uint8_t *mask_row = m_mask + size_t(seed.y) * size_t(m_width);
            if (mask_row[seed.x] == 255) continue;
            int32_t l = seed.x, r = seed.x;
            while (l > 0 && row[l - 1] == m_value && mask_row[l - 1] != 255)
                l--;
            while (r + 1 < m_width && row[r + 1] == m_value && mask_row[r + 1] != 255)
                r++;
            std::memset(mask_row + l, 255, size_t(r - l + 1));
            left = std::min(left, l);
            right = std::max(right, r);
            top = std::min(top, seed.y);
            bottom = std::max(bottom, seed.y);
            int32_t d = seed.direction;
            Scan(seed.y + d, l, r, d, l, r);
            if (seed.parent_left > seed.parent_right)
                Scan(seed.y - d, l, r, -d, l, r);
            else
            {
                Scan(seed.y - d, l, seed.parent_left - 1, -d, l, r);
                Scan(seed.y - d, seed.parent_right + 1, r, -d, l, r);
            }
        }
        return {int16_t(left), int16_t(top), uint16_t(right - left + 1),
                uint16_t(bottom - top + 1)};
    }

  private:
    // Pushes one seed for each run of open pixels of row y within [from, to].
    void Scan(int32_t y, int32_t from, int32_t to, int32_t direction, int32_t l, int32_t r)
    {
        if (y < 0 || y >= m_height || from > to) return;
        const uint32_t *row = RyBitmapRow(m_bitmap, uint32_t(y));
        const uint8_t *mask_row = m_mask + size_t(y) * size_t(m_width);
        int32_t i = from;
        while (i <= to)
        {
            while (i <= to && (row[i] != m_value || mask_row[i] == 255))
                i++;
            if (i > to) break;
            m_pending.push_back({i, y, direction, l, r});
            while (i <= to && row[i] == m_value && mask_row[i] != 255)
                i++;
        }
    }

    const RyBitmap *m_bitmap;
    uint32_t m_value;
    uint8_t *m_mask;
    int32_t m_width, m_height;
    std::vector<Seed> m_pending;
};

} // namespace

RyRectangle RyBitmapFloodFillMask(const RyBitmap *bitmap, uint32_t value, uint8_t *mask, int32_t x,
                                  int32_t y)
{
    if (x < 0 || y < 0 || x >= int32_t(bitmap->width) || y >= int32_t(bitmap->height))
        return {0, 0, 0, 0};
    if (RyBitmapRow(bitmap, uint32_t(y))[x] != value) return {0, 0, 0, 0};
    Filler filler(bitmap, value, mask);
    return filler.Fill(x, y);
}
