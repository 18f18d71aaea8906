// The software compositor on a surface whose lock answers what the test says: tiles cut to the
// frame and layer clips with the source offset to match, layers switching ink, opacity and clip
// and back, the frame clip limited to 16 bits, the one fill row of solid tiles, and tiles copied
// out of a larger bitmap.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "stack/compositing/software_compositor.h"
#include "stack/compositing/tile_cache.h"

namespace
{

// A 64 × 64 surface of premultiplied pixels whose lock is cut to the buffer, or, with a forced
// rectangle, answers that rectangle over the buffer's first pixel.
class TestSurface final : public RyStackSurface
{
  public:
    // Opaque black at the start, so a pixel that no pass touches is easy to tell from one that was
    // drawn.
    std::vector<uint32_t> pixels = std::vector<uint32_t>(64 * 64, 0xFF000000);
    std::optional<RyGIntegerRectangle> forced;
    // One entry for each UnlockPixels call, holding the rectangle the compositor hands back, which
    // need not be the one the lock answered.
    std::vector<RyGIntegerRectangle> unlocked;

    bool LockPixels(RyGIntegerRectangle area, RyStackSurfacePixels &r_pixels) override
    {
        RyGIntegerRectangle rect =
            forced ? *forced : RyGIntegerRectangleIntersection(area, {0, 0, 64, 64});
        // An area that misses the surface leaves nothing after the cut, and the lock fails. This
        // is the path the failed lock test takes.
        if (rect.width <= 0 || rect.height <= 0) return false;
        // The origin is the pixel at the rectangle's own top left corner, while the stride stays
        // that of the whole 64-pixel row. A forced rectangle may begin at a negative x, where such
        // an offset would leave the buffer, so it gets the first pixel, and a test that forces one
        // must not draw.
        uint32_t *origin = forced ? pixels.data() : pixels.data() + rect.y * 64 + rect.x;
        r_pixels = {
            {kRyGRasterFormatARGB, uint32_t(rect.width), uint32_t(rect.height), 64 * 4, origin},
            rect};
        return true;
    }
    void UnlockPixels(const RyStackSurfacePixels &locked) override
    {
        unlocked.push_back(locked.rect);
    }
    bool Lock() override { return true; }
    void Unlock() override {}
};

struct Compositor
{
    RyTileCache *cache = nullptr;
    RySoftwareCompositor *state = nullptr;

    explicit Compositor(uint32_t tile_size = 16)
    {
        EXPECT_TRUE(RyTileCacheCreate(tile_size, 0x400000, cache));
        // The software compositor has to be chosen before its context is fetched, because the cast
        // below holds only for that kind. The destructor destroys the cache alone; the state is
        // only borrowed from it.
        RyTileCacheSetCompositor(cache, kRyTileCacheCompositorSoftware);
        state = static_cast<RySoftwareCompositor *>(RyTileCacheGetCompositor(cache).context);
    }
    ~Compositor() { RyTileCacheDestroy(cache); }

    bool Begin(RyStackSurface &surface, RyGIntegerRectangle area)
    {
        RyGRegionRef region;
        if (!RyGRegionCreate(region)) return false;
        // When the rectangle cannot be set, no frame is begun. The region is destroyed either way,
        // and directly after the frame has begun, so tiles composited later cannot depend on it.
        bool begun = RyGRegionSetRect(region, area) &&
                     RySoftwareCompositorBeginFrame(state, surface, region);
        RyGRegionDestroy(region);
        return begun;
    }
};

// A tile whose every pixel differs, half of them translucent.
std::vector<uint32_t> PatternTile(int32_t size)
{
    std::vector<uint32_t> tile(size_t(size) * size);
    for (int32_t y = 0; y < size; y++)
        for (int32_t x = 0; x < size; x++)
        {
            // Alpha alternates like a chessboard, and each colour is taken modulo alpha so that it
            // stays below it, as premultiplied pixels need. At x 3, y 2 the sum is odd: alpha 128,
            // red 21, green 10 and blue 5 give 0x80150A05. In a 16-pixel tile red reaches 105 and
            // green 75, so neither wraps and no two pixels are alike.
            uint32_t alpha = (x + y) % 2 == 0 ? 255 : 128;
            tile[size_t(y) * size + x] = alpha << 24 | uint32_t(x * 7 % alpha) << 16 |
                                         uint32_t(y * 5 % alpha) << 8 | uint32_t((x + y) % alpha);
        }
    return tile;
}

// What one BeginLayer call is given. The clip is in surface coordinates, like the tile's place,
// and not relative to the tile. An opacity of 255 leaves the source at full strength.
struct LayerSettings
{
    RyRectangle clip;
    uint32_t opacity;
    uint32_t ink;
};

struct TileRow
{
    const char *name;
    RyGIntegerRectangle frame;
    // Without a layer the tile is composited straight into the frame, and the expectation then
    // uses ink 3 at opacity 255.
    std::optional<LayerSettings> layer;
    int32_t x, y;
    // A second tile at the same place after the layer ends.
    bool again_after_layer;
};

class SoftwareCompositorTileTest : public testing::TestWithParam<TileRow>
{
};

TEST_P(SoftwareCompositorTileTest, TilesAreCutToTheClipsWithTheSourceOffset)
{
    const TileRow &row = GetParam();
    constexpr int32_t kSize = 16;
    Compositor compositor(kSize);
    TestSurface surface;
    // Copied before the frame begins. The passes are then applied to it in the order of the
    // compositor's calls, since a combiner reads the pixel already there and a second pass builds
    // on the first.
    std::vector<uint32_t> expected = surface.pixels;
    std::vector<uint32_t> tile = PatternTile(kSize);
    // What every pixel should become: the combiner of the pass's ink over the pixels inside the
    // tile, the frame and the pass's clip.
    auto expect_pass = [&](std::optional<LayerSettings> layer)
    {
        for (int32_t y = 0; y < 64; y++)
            for (int32_t x = 0; x < 64; x++)
            {
                // Far edges are left out: a frame at x 10 with width 30 takes in columns 10 to 39.
                auto inside = [x, y](int32_t rx, int32_t ry, int32_t rw, int32_t rh)
                { return x >= rx && x < rx + rw && y >= ry && y < ry + rh; };
                if (!inside(row.x, row.y, kSize, kSize) ||
                    !inside(row.frame.x, row.frame.y, row.frame.width, row.frame.height))
                    continue;
                if (layer &&
                    !inside(layer->clip.x, layer->clip.y, layer->clip.width, layer->clip.height))
                    continue;
                // The tile is indexed from its own corner, wherever the clips begin. With the tile
                // at 0, 0 and the frame at 10, 12 the first pixel drawn is taken from row 12,
                // column 10 of the tile, index 202, and not from index 0.
                uint32_t source = tile[size_t(y - row.y) * kSize + size_t(x - row.x)];
                // A run of one pixel by one row, for which the two strides of 4 bytes have no
                // effect. The combiner comes from the same lookup by ink number, so what is tested
                // here is the cutting, the offset and the switching of settings, not the
                // arithmetic of an ink.
                RyCombinerForInk(layer ? layer->ink : 3)(&expected[size_t(y) * 64 + x], 4, &source,
                                                         4, 1, 1, layer ? layer->opacity : 255);
            }
    };
    ASSERT_TRUE(compositor.Begin(surface, row.frame));
    if (row.layer)
    {
        // A layer whose clip misses the frame must still begin with success; the tile inside it
        // then draws nothing.
        EXPECT_TRUE(RySoftwareCompositorBeginLayer(compositor.state, row.layer->clip,
                                                   row.layer->opacity, row.layer->ink));
    }
    // True is expected even when the clips leave nothing of the tile: being cut away altogether is
    // no failure.
    EXPECT_TRUE(RySoftwareCompositorCompositeTile(compositor.state, row.x, row.y, tile.data()));
    expect_pass(row.layer);
    if (row.layer)
    {
        EXPECT_TRUE(RySoftwareCompositorEndLayer(compositor.state));
    }
    if (row.again_after_layer)
    {
        // Ending the layer has to bring back ink 3, opacity 255 and the frame's clip. Any of them
        // left over from the layer would make this tile differ from the expectation.
        EXPECT_TRUE(RySoftwareCompositorCompositeTile(compositor.state, row.x, row.y, tile.data()));
        expect_pass(std::nullopt);
    }
    EXPECT_TRUE(RySoftwareCompositorEndFrame(compositor.state, surface));
    EXPECT_EQ(surface.pixels, expected);
    ASSERT_EQ(surface.unlocked.size(), 1u);
    EXPECT_EQ(surface.unlocked[0].x, row.frame.x);
    EXPECT_EQ(surface.unlocked[0].width, row.frame.width);
}

// The sizes left after the cut, for 16-pixel tiles: straddling the frame clip keeps 6 × 4 pixels;
// over the far edges, with the frame ending at 40 and 42, keeps 10 × 7; the layer clip at 5, 6
// keeps 9 × 12 of the tile at 3, 2, whose last row is 17.
INSTANTIATE_TEST_SUITE_P(
    Rows, SoftwareCompositorTileTest,
    testing::Values(
        TileRow{"inside", {0, 0, 64, 64}, std::nullopt, 8, 8, false},
        TileRow{"straddling the frame clip", {10, 12, 30, 30}, std::nullopt, 0, 0, false},
        TileRow{"over the frame's far edges", {10, 12, 30, 30}, std::nullopt, 30, 35, false},
        TileRow{"wholly outside the layer clip",
                {0, 0, 64, 64},
                LayerSettings{{40, 40, 10, 10}, 255, 3},
                0,
                0,
                false},
        TileRow{"a layer clip outside the frame, then source-over again",
                {0, 0, 32, 32},
                LayerSettings{{40, 40, 10, 10}, 255, 37},
                4,
                4,
                true},
        TileRow{"the layer's ink and opacity inside its clip",
                {0, 0, 64, 64},
                LayerSettings{{5, 6, 9, 20}, 128, 37},
                3,
                2,
                true},
        TileRow{"an ink past the table composites source-over",
                {0, 0, 64, 64},
                LayerSettings{{0, 0, 64, 64}, 200, 250},
                20,
                20,
                false}),
    [](const testing::TestParamInfo<TileRow> &info)
    {
        // GoogleTest takes only letters, digits and underscores in a parameter's name, so
        // everything else becomes an underscore, and two rows must not end up alike. The cast is
        // needed because isalnum is undefined for a negative char.
        std::string name;
        for (const char *c = info.param.name; *c != 0; c++)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(SoftwareCompositorTest, TheFrameClipIsLimitedTo16Bits)
{
    Compositor compositor;
    TestSurface surface;
    surface.forced = RyGIntegerRectangle{-40000, 5, 70000, 10};
    ASSERT_TRUE(compositor.Begin(surface, {0, 0, 64, 64}));
    const RyRectangle &clip = compositor.state->frame_clip;
    // Position and width are limited separately: -40000 becomes -32768 and 70000 becomes 65535.
    // Keeping the right edge at 30000 would have given a width of 62768 instead.
    EXPECT_EQ(clip.x, -32768);
    EXPECT_EQ(clip.y, 5);
    EXPECT_EQ(clip.width, 65535);
    EXPECT_EQ(clip.height, 10);
    EXPECT_TRUE(RySoftwareCompositorEndFrame(compositor.state, surface));
    // The unlock gets the limited rectangle, not the one the lock answered.
    EXPECT_EQ(surface.unlocked[0].x, -32768);
    EXPECT_EQ(surface.unlocked[0].width, 65535);
}

TEST(SoftwareCompositorTest, AFailedLockBeginsNoFrame)
{
    Compositor compositor;
    TestSurface surface;
    // The area lies wholly beyond the 64 × 64 surface, so the lock answers false. No frame is open
    // afterwards, hence no EndFrame.
    EXPECT_FALSE(compositor.Begin(surface, {100, 100, 10, 10}));
}

TEST(SoftwareCompositorTest, OneFillRowServesTilesOfOneColourAndIsRefilledForAnother)
{
    Compositor compositor;
    TestSurface surface;
    ASSERT_TRUE(compositor.Begin(surface, {0, 0, 64, 64}));
    constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kMark = 0xFF00FF00;
    EXPECT_TRUE(RySoftwareCompositorCompositeColor(compositor.state, 0, 0, kRed));
    // A row that is not written again shows the mark in the next tile of the same colour.
    compositor.state->fill_row[0] = kMark;
    // Beginning a layer must leave the fill row as it is, since the colour has not changed.
    EXPECT_TRUE(RySoftwareCompositorBeginLayer(compositor.state, {0, 0, 64, 64}, 255, 3));
    EXPECT_TRUE(RySoftwareCompositorCompositeColor(compositor.state, 16, 0, kRed));
    EXPECT_TRUE(RySoftwareCompositorEndLayer(compositor.state));
    // Index 16 is the first pixel of the second tile. Red here would mean that the row had been
    // written again.
    EXPECT_EQ(surface.pixels[16], kMark);
    // Another colour forces a refill, which also overwrites the mark left at the row's first
    // pixel.
    EXPECT_TRUE(RySoftwareCompositorCompositeColor(compositor.state, 32, 0, kBlue));
    EXPECT_EQ(surface.pixels[32], kBlue);
    // The last pixel of the tile at 32, 0, column 47 of row 15; the next check looks one row below
    // the tile, which must still be black.
    EXPECT_EQ(surface.pixels[15 * 64 + 47], kBlue);
    EXPECT_EQ(surface.pixels[16 * 64 + 32], 0xFF000000u);
    EXPECT_TRUE(RySoftwareCompositorEndFrame(compositor.state, surface));
}

TEST(SoftwareCompositorTest, AFrameAfterATileSizeChangeFillsWholeNewTiles)
{
    Compositor compositor(32);
    TestSurface surface;
    ASSERT_TRUE(compositor.Begin(surface, {0, 0, 64, 64}));
    EXPECT_TRUE(RySoftwareCompositorCompositeColor(compositor.state, 0, 0, 0xFFFF0000));
    EXPECT_TRUE(RySoftwareCompositorEndFrame(compositor.state, surface));
    // Changed between two frames, with the fill row already made for 32 pixels. The next tile
    // needs a row of 64, and it covers the whole surface, so a row of the old length would show in
    // the comparison of all the pixels.
    RyTileCacheSetTileSize(compositor.cache, 64);
    ASSERT_TRUE(compositor.Begin(surface, {0, 0, 64, 64}));
    EXPECT_TRUE(RySoftwareCompositorCompositeColor(compositor.state, 0, 0, 0xFF0000FF));
    EXPECT_TRUE(RySoftwareCompositorEndFrame(compositor.state, surface));
    EXPECT_EQ(surface.pixels, std::vector<uint32_t>(64 * 64, 0xFF0000FF));
}

TEST(SoftwareCompositorTest, TilesAreCopiedOutOfALargerBitmap)
{
    Compositor compositor;
    std::vector<uint32_t> bitmap(40 * 20);
    // Every pixel holds its own index, so a wrong offset or stride shows up as a wrong number.
    for (size_t i = 0; i < bitmap.size(); i++)
        bitmap[i] = 0xFF000000 | uint32_t(i);
    void *tile = nullptr;
    // The tile begins at column 3, row 2 of a bitmap 40 pixels wide, and the stride passed is the
    // bitmap's 160 bytes. It covers columns 3 to 18 and rows 2 to 17, inside the 40 × 20.
    ASSERT_TRUE(RySoftwareCompositorCreateTile(compositor.state, 16, bitmap.data() + 40 * 2 + 3,
                                               40 * 4, tile));
    // The copy is packed: its rows follow each other every 16 pixels, without the bitmap's stride.
    const auto *pixels = static_cast<const uint32_t *>(tile);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            ASSERT_EQ(pixels[y * 16 + x], bitmap[size_t(y + 2) * 40 + size_t(x + 3)])
                << x << "," << y;
    RySoftwareCompositorDestroyTile(compositor.state, tile);
}

} // namespace
