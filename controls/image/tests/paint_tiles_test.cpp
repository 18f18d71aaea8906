// The paint tools' tile record on a picture whose edges cut tiles short: what it keeps, puts
// back within a rectangle, exchanges, and shares with another record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "controls/image/bitmap.h"
#include "controls/image/paint_tiles.h"

namespace
{

// 70 × 9: two whole tile columns and one of 6, two whole tile rows and one of 1.
constexpr uint32_t kWidth = 70, kHeight = 9;

struct Picture
{
    RyBitmap *bitmap = nullptr;
    Picture()
    {
        EXPECT_TRUE(RyBitmapCreate(kWidth, kHeight, bitmap));
        Fill(0);
    }
    ~Picture() { RyBitmapDestroy(bitmap); }
    // Every pixel a value of its own for each generation.
    void Fill(uint32_t generation)
    {
        for (uint32_t y = 0; y < kHeight; y++)
            for (uint32_t x = 0; x < kWidth; x++)
                RyBitmapSetPixel(bitmap, x, y, generation << 24 | y << 8 | x);
    }
    uint32_t Generation(uint32_t x, uint32_t y) const
    {
        return RyBitmapGetPixel(bitmap, x, y) >> 24;
    }
};

struct KeptRow
{
    const char *name;
    RyRectangle kept;
    RyRectangle restored;
};

// The tiles meeting the kept rectangle come back, but only inside the restored one; a second
// record shares the first one's tiles that it keeps first and copies the others.
TEST(PaintTiles, KeptTilesComeBackWithinTheRectangleOnly)
{
    const KeptRow rows[] = {
        {"one pixel", {33, 5, 1, 1}, {0, 0, 70, 9}},
        {"the short corner tile", {69, 8, 1, 1}, {60, 6, 10, 3}},
        {"across every edge", {-5, -5, 90, 20}, {10, 2, 40, 5}},
        {"nothing", {20, 20, 5, 5}, {0, 0, 70, 9}},
    };
    for (const KeptRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        Picture picture;
        RyPaintTiles tiles;
        ASSERT_TRUE(tiles.Begin(picture.bitmap));
        tiles.KeepRect(picture.bitmap, row.kept);
        picture.Fill(1);
        tiles.RestoreRect(picture.bitmap, row.restored);
        for (uint32_t y = 0; y < kHeight; y++)
            for (uint32_t x = 0; x < kWidth; x++)
            {
                auto in = [x, y](const RyRectangle &rect, uint32_t w, uint32_t h)
                {
                    // The rectangle grown to whole tiles, or as it is.
                    int32_t x0 = rect.x, y0 = rect.y;
                    int32_t x1 = rect.x + int32_t(rect.width), y1 = rect.y + int32_t(rect.height);
                    if (w > 1)
                    {
                        x0 = x0 < 0 ? 0 : x0 / int32_t(w) * int32_t(w);
                        y0 = y0 < 0 ? 0 : y0 / int32_t(h) * int32_t(h);
                        x1 = (x1 + int32_t(w) - 1) / int32_t(w) * int32_t(w);
                        y1 = (y1 + int32_t(h) - 1) / int32_t(h) * int32_t(h);
                    }
                    return int32_t(x) >= x0 && int32_t(x) < x1 && int32_t(y) >= y0 &&
                           int32_t(y) < y1;
                };
                bool kept = row.kept.x < int32_t(kWidth) && row.kept.y < int32_t(kHeight) &&
                            in(row.kept, RyPaintTiles::kTileWidth, RyPaintTiles::kTileHeight);
                bool back = kept && in(row.restored, 1, 1);
                ASSERT_EQ(picture.Generation(x, y), back ? 0u : 1u) << x << ", " << y;
                ASSERT_EQ(RyBitmapGetPixel(picture.bitmap, x, y) & 0xFFFFFF, y << 8 | x);
            }
    }
}

TEST(PaintTiles, ASwapGivesBackTheKeptPictureAndASecondTheOneBeforeIt)
{
    Picture picture;
    picture.bitmap->has_transparency = picture.bitmap->has_alpha = false;
    RyPaintTiles tiles;
    ASSERT_TRUE(tiles.Begin(picture.bitmap));
    tiles.KeepAroundSegment(picture.bitmap, 2.5f, 1.5f, 66.5f, 7.5f, 1.2f);
    picture.Fill(1);
    picture.bitmap->has_transparency = true;
    std::vector<uint32_t> after(kWidth * kHeight);
    for (uint32_t i = 0; i < kWidth * kHeight; i++)
        after[i] = RyBitmapGetPixel(picture.bitmap, i % kWidth, i / kWidth);
    tiles.Swap(picture.bitmap);
    EXPECT_FALSE(picture.bitmap->has_transparency);
    // The segment's own pixels and both its ends came back; a far corner did not.
    for (auto [x, y] : {std::pair{2u, 1u}, {34u, 4u}, {66u, 7u}, {69u, 8u}})
        EXPECT_EQ(picture.Generation(x, y), 0u) << x << ", " << y;
    EXPECT_EQ(picture.Generation(69, 0), 1u);
    EXPECT_EQ(picture.Generation(0, 8), 1u);
    tiles.Swap(picture.bitmap);
    EXPECT_TRUE(picture.bitmap->has_transparency);
    for (uint32_t i = 0; i < kWidth * kHeight; i++)
        ASSERT_EQ(RyBitmapGetPixel(picture.bitmap, i % kWidth, i / kWidth), after[i]) << i;
}

// The band after a kept segment: a tile the undo held already is copied as it is now, one it
// did not is kept in the undo as it was and named by the band.
TEST(PaintTiles, ASharingRecordPutsBackThePictureAsItKeptIt)
{
    Picture picture;
    RyPaintTiles undo, band;
    ASSERT_TRUE(undo.Begin(picture.bitmap));
    ASSERT_TRUE(band.Begin(picture.bitmap));
    undo.KeepRect(picture.bitmap, {0, 0, 32, 4});
    picture.Fill(1);
    band.KeepAroundSegmentSharing(picture.bitmap, 5.5f, 2.5f, 60.5f, 2.5f, 1.0f, undo);
    picture.Fill(2);
    band.RestoreRect(picture.bitmap, {0, 0, 70, 9});
    EXPECT_EQ(picture.Generation(10, 2), 1u);
    // The undo kept the second tile only now, after the fill the band should see.
    EXPECT_EQ(picture.Generation(40, 2), 1u);
    EXPECT_EQ(picture.Generation(40, 6), 2u);
    picture.Fill(1);
    undo.RestoreRect(picture.bitmap, {0, 0, 70, 9});
    EXPECT_EQ(picture.Generation(10, 2), 0u);
    EXPECT_EQ(picture.Generation(40, 2), 1u);
}

struct SegmentRow
{
    const char *name;
    float ax, ay, bx, by, half_width;
};

// Whether a point lies in the square-ended stroke of the segment grown by the margin: within
// half_width + margin of the segment's line, and of the segment's span along it.
bool InStroke(const SegmentRow &row, double margin, double x, double y)
{
    double dx = double(row.bx) - row.ax, dy = double(row.by) - row.ay;
    double length = std::hypot(dx, dy), reach = row.half_width + margin;
    if (length == 0) return std::abs(x - row.ax) <= reach && std::abs(y - row.ay) <= reach;
    double along = ((x - row.ax) * dx + (y - row.ay) * dy) / length;
    double across = ((y - row.ay) * dx - (x - row.ax) * dy) / length;
    return along >= -reach && along <= length + reach && std::abs(across) <= reach;
}

// A segment keeps every tile its square-ended stroke covers a sample of (8 × 8 to a pixel),
// and only tiles that the stroke grown by half a pixel reaches: a slanting wide line keeps
// neither the tiles a circle of its corners' reach would nor those of its bounding box.
TEST(PaintTiles, ASegmentKeepsTheTilesItsSquareEndedStrokeCoversAndNoOthers)
{
    constexpr uint32_t kSide = 160;
    const SegmentRow rows[] = {
        {"level", 10.5f, 30.5f, 140.5f, 30.5f, 1.5f},
        {"upright", 70.5f, 5.5f, 70.5f, 150.5f, 0.5f},
        {"30 degrees, wide", 20.5f, 20.5f, 130.5f, 84.0f, 8.0f},
        {"45 degrees, wide", 10.5f, 150.5f, 150.5f, 10.5f, 6.0f},
        {"steep", 80.5f, 2.5f, 95.5f, 157.5f, 3.0f},
        {"past the edges", -30.5f, 40.5f, 190.5f, 120.5f, 4.0f},
        {"a point", 64.5f, 64.5f, 64.5f, 64.5f, 2.0f},
    };
    RyBitmap *bitmap = nullptr;
    ASSERT_TRUE(RyBitmapCreate(kSide, kSide, bitmap));
    for (const SegmentRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::fill_n(reinterpret_cast<uint32_t *>(bitmap->pixels), kSide * kSide, 0u);
        RyPaintTiles tiles;
        ASSERT_TRUE(tiles.Begin(bitmap));
        tiles.KeepAroundSegment(bitmap, row.ax, row.ay, row.bx, row.by, row.half_width);
        std::fill_n(reinterpret_cast<uint32_t *>(bitmap->pixels), kSide * kSide, 1u);
        tiles.RestoreRect(bitmap, {0, 0, uint16_t(kSide), uint16_t(kSide)});
        constexpr uint32_t kW = RyPaintTiles::kTileWidth, kH = RyPaintTiles::kTileHeight;
        for (uint32_t ty = 0; ty < kSide / kH; ty++)
            for (uint32_t tx = 0; tx < kSide / kW; tx++)
            {
                bool kept = RyBitmapGetPixel(bitmap, tx * kW, ty * kH) == 0;
                bool covered = false, near = false;
                for (uint32_t sy = 0; sy < kH * 8; sy++)
                    for (uint32_t sx = 0; sx < kW * 8; sx++)
                    {
                        double x = tx * kW + (sx + 0.5) / 8, y = ty * kH + (sy + 0.5) / 8;
                        covered = covered || InStroke(row, 0, x, y);
                        near = near || InStroke(row, 0.5, x, y);
                    }
                // A point's square may be turned any way: only the covering is exact.
                bool point = row.ax == row.bx && row.ay == row.by;
                EXPECT_TRUE(kept || !covered) << "tile " << tx << ", " << ty;
                EXPECT_TRUE(!kept || near || point) << "tile " << tx << ", " << ty;
            }
    }
    RyBitmapDestroy(bitmap);
}

} // namespace
