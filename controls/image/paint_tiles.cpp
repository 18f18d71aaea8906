// Tiles of a picture kept on first asking, written back and exchanged.
#include "controls/image/paint_tiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/values/memory.h"

namespace
{

constexpr uint32_t kTilePixels = RyPaintTiles::kTileWidth * RyPaintTiles::kTileHeight;

// A stroke's edges may lie this far from where the rasteriser takes them.
constexpr double kRounding = 0.25;

int32_t ClampedIndex(double at, uint32_t count)
{
    if (!(at >= 0)) return 0;
    if (at >= count) return int32_t(count) - 1;
    return int32_t(at);
}

// The index of the tile column or row holding the coordinate, clamped to [0, count).
int32_t TileIndex(double coordinate, uint32_t size, uint32_t count)
{
    return ClampedIndex(std::floor(coordinate / size), count);
}

// The last tile column or row that a span ending at the coordinate enters, clamped: a span
// ending on a tile's first edge does not enter it.
int32_t LastTileIndex(double end, uint32_t size, uint32_t count)
{
    return ClampedIndex(std::ceil(end / size) - 1, count);
}

} // namespace

RyPaintTiles::~RyPaintTiles()
{
    Free();
}

bool RyPaintTiles::Begin(const RyBitmap *picture)
{
    uint32_t columns = (picture->width + kTileWidth - 1) / kTileWidth;
    uint32_t rows = (picture->height + kTileHeight - 1) / kTileHeight;
    if (m_slots != nullptr && columns == m_columns && rows == m_rows)
        Forget();
    else
    {
        Free();
        size_t tiles = size_t{columns} * rows;
        if (tiles != 0 &&
            (!RyMemoryNewArray(tiles, m_slots) || !RyMemoryAllocateUnits(tiles, m_kept) ||
             !RyMemoryAllocateUnits(tiles * kTilePixels, m_block)))
        {
            Free();
            return false;
        }
        m_columns = columns;
        m_rows = rows;
    }
    m_width = picture->width;
    m_height = picture->height;
    m_has_transparency = picture->has_transparency;
    m_has_alpha = picture->has_alpha;
    // An empty picture has no tiles, and keeps nothing, but is started all the same.
    if (m_slots == nullptr && !RyMemoryNewArray(1, m_slots)) return false;
    return true;
}

void RyPaintTiles::Forget()
{
    for (size_t i = 0; i < m_kept_count; i++)
        m_slots[m_kept[i]] = 0;
    m_kept_count = 0;
    m_used = 0;
    m_shared_with = nullptr;
}

void RyPaintTiles::Free()
{
    RyMemoryDeleteArray(m_slots);
    RyMemoryDeallocate(m_kept);
    RyMemoryDeallocate(m_block);
    m_slots = m_kept = m_block = nullptr;
    m_kept_count = m_used = 0;
    m_width = m_height = m_columns = m_rows = 0;
    m_shared_with = nullptr;
}

uint32_t *RyPaintTiles::Slot(uint32_t tile) const
{
    uint32_t entry = m_slots[tile];
    const RyPaintTiles &owner = (entry & kSharedSlot) != 0 ? *m_shared_with : *this;
    return owner.m_block + size_t((entry & ~kSharedSlot) - 1) * kTilePixels;
}

inline void RyPaintTiles::CopyTileAt(const RyBitmap *picture, uint32_t column, uint32_t row,
                                     uint32_t *slot) const
{
    uint32_t x = column * kTileWidth, y = row * kTileHeight;
    uint32_t width = std::min(kTileWidth, m_width - x);
    uint32_t height = std::min(kTileHeight, m_height - y);
    const uint8_t *pixels = picture->pixels + size_t{y} * picture->stride + size_t{x} * 4;
    // A whole tile is fixed-size copies the compiler does in registers.
    if (width == kTileWidth && height == kTileHeight)
    {
        for (uint32_t line = 0; line < kTileHeight; line++, pixels += picture->stride)
            std::memcpy(slot + line * kTileWidth, pixels, kTileWidth * 4);
        return;
    }
    for (uint32_t line = 0; line < height; line++, pixels += picture->stride)
        std::memcpy(slot + line * kTileWidth, pixels, size_t{width} * 4);
}

inline void RyPaintTiles::KeepTile(const RyBitmap *picture, uint32_t column, uint32_t row)
{
    uint32_t tile = row * m_columns + column;
    uint32_t *slot = m_block + m_used * kTilePixels;
    m_slots[tile] = uint32_t(++m_used);
    m_kept[m_kept_count++] = tile;
    CopyTileAt(picture, column, row, slot);
}

void RyPaintTiles::ShareTile(uint32_t tile, uint32_t other_entry)
{
    m_slots[tile] = kSharedSlot | other_entry;
    m_kept[m_kept_count++] = tile;
}

void RyPaintTiles::Keep(const RyBitmap *picture, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min<int64_t>(x1, m_width);
    y1 = std::min<int64_t>(y1, m_height);
    if (m_slots == nullptr || x0 >= x1 || y0 >= y1) return;
    for (uint32_t ty = uint32_t(y0) / kTileHeight; ty <= uint32_t(y1 - 1) / kTileHeight; ty++)
        for (uint32_t tx = uint32_t(x0) / kTileWidth; tx <= uint32_t(x1 - 1) / kTileWidth; tx++)
        {
            if (m_slots[ty * m_columns + tx] == 0) KeepTile(picture, tx, ty);
        }
}

void RyPaintTiles::KeepRect(const RyBitmap *picture, const RyRectangle &rect)
{
    Keep(picture, rect.x, rect.y, rect.x + int32_t(rect.width), rect.y + int32_t(rect.height));
}

template <typename KeepOne>
void RyPaintTiles::ForTilesAroundSegment(float ax, float ay, float bx, float by, float half_width,
                                         KeepOne keep_one)
{
    if (m_slots == nullptr || m_columns == 0 || m_rows == 0) return;
    // The stroke with square ends is the rectangle half_width to either side of the segment
    // and past either end; round ends, dashes and the bevelled joins of a path of such
    // segments stay within it. It is grown a little for the rasteriser's rounding. A segment
    // of no length is a square about its point, which may be turned any way.
    double dx = double(bx) - ax, dy = double(by) - ay;
    double length = std::sqrt(dx * dx + dy * dy);
    double grown = double(half_width) + kRounding;
    double ux = 1, uy = 0;
    if (length > 0)
    {
        ux = dx / length;
        uy = dy / length;
    }
    else
        grown = double(half_width) * M_SQRT2 + kRounding;
    double ex = ux * grown, ey = uy * grown, nx = -uy * grown, ny = ux * grown;
    const double corner_x[4] = {ax - ex + nx, bx + ex + nx, bx + ex - nx, ax - ex - nx};
    const double corner_y[4] = {ay - ey + ny, by + ey + ny, by + ey - ny, ay - ey - ny};
    double top = std::min({corner_y[0], corner_y[1], corner_y[2], corner_y[3]});
    double bottom = std::max({corner_y[0], corner_y[1], corner_y[2], corner_y[3]});
    if (!(bottom > 0) || !(top < m_height)) return;
    int32_t first_row = TileIndex(top, kTileHeight, m_rows);
    int32_t last_row = LastTileIndex(bottom, kTileHeight, m_rows);
    for (int32_t ty = first_row; ty <= last_row; ty++)
    {
        // Where the rectangle crosses the tile row: its corners within the row and its edges
        // where they cross the row's top and bottom.
        double y0 = double(ty) * kTileHeight, y1 = y0 + kTileHeight;
        double left = INFINITY, right = -INFINITY;
        for (int i = 0; i < 4; i++)
        {
            double px = corner_x[i], py = corner_y[i];
            double qx = corner_x[(i + 1) % 4], qy = corner_y[(i + 1) % 4];
            if (py >= y0 && py <= y1)
            {
                left = std::min(left, px);
                right = std::max(right, px);
            }
            for (double edge : {y0, y1})
                if ((py - edge) * (qy - edge) < 0)
                {
                    double x = px + (edge - py) / (qy - py) * (qx - px);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        }
        if (!(left <= right) || !(right > 0) || !(left < m_width)) continue;
        int32_t first_column = TileIndex(left, kTileWidth, m_columns);
        int32_t last_column = std::max(first_column, LastTileIndex(right, kTileWidth, m_columns));
        for (int32_t tx = first_column; tx <= last_column; tx++)
            keep_one(uint32_t(tx), uint32_t(ty));
    }
}

void RyPaintTiles::KeepAroundSegment(const RyBitmap *picture, float ax, float ay, float bx,
                                     float by, float half_width)
{
    ForTilesAroundSegment(ax, ay, bx, by, half_width,
                          [&](uint32_t column, uint32_t row)
                          {
                              if (m_slots[row * m_columns + column] == 0)
                                  KeepTile(picture, column, row);
                          });
}

void RyPaintTiles::KeepAroundSegmentSharing(const RyBitmap *picture, float ax, float ay, float bx,
                                            float by, float half_width, RyPaintTiles &other)
{
    if (other.m_slots == nullptr || other.m_columns != m_columns || other.m_rows != m_rows)
    {
        KeepAroundSegment(picture, ax, ay, bx, by, half_width);
        return;
    }
    m_shared_with = &other;
    ForTilesAroundSegment(ax, ay, bx, by, half_width,
                          [&](uint32_t column, uint32_t row)
                          {
                              uint32_t tile = row * m_columns + column;
                              if (m_slots[tile] != 0) return;
                              // A tile the other keeps only now is as it was when the other
                              // started, which is what this one would copy.
                              if (other.m_slots[tile] != 0)
                                  KeepTile(picture, column, row);
                              else
                              {
                                  other.KeepTile(picture, column, row);
                                  ShareTile(tile, other.m_slots[tile]);
                              }
                          });
}

void RyPaintTiles::RestoreRect(RyBitmap *picture, const RyRectangle &rect) const
{
    int32_t x0 = std::max<int32_t>(rect.x, 0), y0 = std::max<int32_t>(rect.y, 0);
    int32_t x1 = std::min<int64_t>(rect.x + int32_t(rect.width), m_width);
    int32_t y1 = std::min<int64_t>(rect.y + int32_t(rect.height), m_height);
    if (m_slots == nullptr || x0 >= x1 || y0 >= y1 || m_kept_count == 0) return;
    for (uint32_t ty = uint32_t(y0) / kTileHeight; ty <= uint32_t(y1 - 1) / kTileHeight; ty++)
        for (uint32_t tx = uint32_t(x0) / kTileWidth; tx <= uint32_t(x1 - 1) / kTileWidth; tx++)
        {
            uint32_t tile = ty * m_columns + tx;
            if (m_slots[tile] == 0) continue;
            const uint32_t *slot = Slot(tile);
            int32_t left = int32_t(tx * kTileWidth), top = int32_t(ty * kTileHeight);
            int32_t from_x = std::max(x0, left), to_x = std::min<int32_t>(x1, left + kTileWidth);
            int32_t from_y = std::max(y0, top), to_y = std::min<int32_t>(y1, top + kTileHeight);
            // Only the rectangle is written: outside it the picture may hold what the kept
            // pixels do not.
            for (int32_t y = from_y; y < to_y; y++)
                std::memcpy(RyBitmapRow(picture, uint32_t(y)) + from_x,
                            slot + (y - top) * kTileWidth + (from_x - left),
                            size_t(to_x - from_x) * 4);
        }
}

void RyPaintTiles::Swap(RyBitmap *picture)
{
    for (size_t i = 0; i < m_kept_count; i++)
    {
        uint32_t tile = m_kept[i];
        uint32_t *slot = Slot(tile);
        uint32_t x = tile % m_columns * kTileWidth, y = tile / m_columns * kTileHeight;
        uint32_t width = std::min(kTileWidth, m_width - x);
        uint32_t height = std::min(kTileHeight, m_height - y);
        for (uint32_t row = 0; row < height; row++)
        {
            uint32_t *pixels = RyBitmapRow(picture, y + row) + x;
            uint32_t *kept = slot + row * kTileWidth;
            uint32_t held[kTileWidth];
            if (width == kTileWidth)
            {
                std::memcpy(held, pixels, sizeof held);
                std::memcpy(pixels, kept, sizeof held);
                std::memcpy(kept, held, sizeof held);
            }
            else
                std::swap_ranges(pixels, pixels + width, kept);
        }
    }
    std::swap(m_has_transparency, picture->has_transparency);
    std::swap(m_has_alpha, picture->has_alpha);
}
