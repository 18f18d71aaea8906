// The tile cache through the software compositor: the display list of a small frame written out
// by hand, the spans each cell collects, what settings and viewport changes keep or flush, the
// budget and eviction, sprites that scroll and shift their grid, and the composited pixels
// against the same layers painted directly. After every step every tile record sits on one list
// and the texture bytes add up.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "stack/tests/tile_cache_support.h"

namespace
{

using namespace tile_cache_support;

// Colours are written as alpha, red, green, blue from the high byte down. The helpers below take
// the top byte as the opacity.
constexpr uint32_t kOpaqueGrey = 0xFF808080;
constexpr uint32_t kOpaqueRed = 0xFFFF0000;
constexpr uint32_t kOpaqueBlue = 0xFF0000FF;
// Alpha 0x80 with green 0x80: no channel exceeds the alpha, as premultiplied pixels require.
constexpr uint32_t kHalfGreen = 0x80008000;
// 4096 bytes, one texture at the default tile size of 32 with four bytes a pixel. The budgets
// below are multiples of it, give or take a byte, so they hold only for caches of that tile size.
constexpr uint32_t kTileBytes = 32 * 32 * 4;

struct CacheDeleter
{
    void operator()(RyTileCache *cache) const { RyTileCacheDestroy(cache); }
};

struct TestCache
{
    // The cache gives its textures back to the compositor as it goes.
    CountingCompositor compositor;
    // Declared after the compositor, so it is destroyed first: the cache's destructor still finds
    // a live compositor to return textures to. Swapping the two members would break that.
    std::unique_ptr<RyTileCache, CacheDeleter> owner;
    // A plain pointer for the tests to look into the cache with; the owner above does the
    // destroying.
    RyTileCache *cache = nullptr;

    // The default budget of 0x2000000 bytes is 32 MiB, room for 8192 textures of 4096 bytes, so
    // eviction plays no part unless a test passes a smaller one.
    TestCache(uint16_t width, uint16_t height, uint32_t tile_size = 32, uint32_t budget = 0x2000000)
    {
        EXPECT_TRUE(RyTileCacheCreate(tile_size, budget, cache));
        owner.reset(cache);
        RyTileCacheSetViewport(cache, {0, 0, width, height});
        compositor.Install(cache);
    }

    // Counts the tiles the latest frame had to add, scenery and sprite alike. Zero means that the
    // frame was put together from cached tiles alone.
    uint32_t NewTiles() const { return cache->new_scenery.count + cache->new_sprites.count; }
};

FrameLayer Scenery(RyGIntegerRectangle region, uint32_t color)
{
    // The last value marks the layer opaque when its alpha byte is 255: 0xFF808080 >> 24 is 255,
    // while 0x80008000 >> 24 is 128. Clip, opacity and ink keep their defaults.
    return {false, region, color, (color >> 24) == 255};
}

FrameLayer Sprite(RyGIntegerRectangle region, uint32_t color, uint32_t ink = kSourceOver,
                  uint32_t opacity = 255)
{
    // The region is given twice, as the area of the layer and as its clip. The opaque flag follows
    // the colour alone, so a sprite drawn at opacity 128 can still carry it.
    return {true, region, color, (color >> 24) == 255, region, opacity, ink};
}

// The opaque bottom layer the stack adds, over every cell.
FrameLayer Backdrop()
{
    // 8192 pixels reach across the widest viewport used here, the 8192 × 16 one of the grid test,
    // so no cell is left without a bottom layer.
    return Scenery({0, 0, 8192, 8192}, kOpaqueGrey);
}

// Test names may hold only letters, digits and underscores, so "same tile size" becomes
// "same_tile_size". Rows of one suite must still differ after this replacement.
template <typename Row> std::string RowName(const testing::TestParamInfo<Row> &info)
{
    std::string name;
    // The cast matters because isalnum is undefined for a negative char.
    for (const char *c = info.param.name; *c != 0; c++)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

std::vector<uint16_t> DisplayList(const RyTileCache *cache)
{
    // Copies the entries in stored order, which is the reverse of playing order: the topmost tiles
    // come first.
    return {cache->display_list.ids, cache->display_list.ids + cache->display_list.count};
}

// The tile ids of the display list in playing order, without the sprite layers' headers.
std::vector<uint16_t> PlacedTiles(const RyTileCache *cache)
{
    // Walks from the end of the list, where playing starts. The first 0 it meets opens a sprite
    // layer and the next one ends it. For the list 0, 1, thirteen header entries, 0, 2, 3 it
    // collects 3, 2, jumps the header at the 0, collects 1 and stops at the final 0.
    std::vector<uint16_t> ids;
    bool in_layer = false;
    // The unsigned index runs one above the entry it reads, so the loop can end at 0 without
    // wrapping. The header has to be jumped as a block, since it holds zeros of its own that would
    // look like layer marks.
    for (uint32_t i = cache->display_list.count; i > 0; i--)
    {
        uint16_t entry = cache->display_list.ids[i - 1];
        if (entry != 0)
            ids.push_back(entry);
        else if (!in_layer && i > 13)
            i -= 13;
        // Tests the entry read before the jump, not the one the index now points at.
        if (entry == 0) in_layer = !in_layer;
    }
    return ids;
}

// "top-bottom" of the scenery tiles each cell holds, cells row by row, separated by "|".
std::string Spans(const RyTileCache *cache)
{
    // The numbers are scenery layer ids, counted from the top without the sprites, so a sprite
    // between layers 1 and 2 shows as a split and takes no number. A cell without tiles gives
    // empty text, as in "||1-2".
    std::string text;
    for (uint32_t i = 0; i < cache->columns * cache->rows; i++)
    {
        if (i != 0) text += "|";
        const RyTileCacheIds &cell = cache->cells[i];
        // A cell holds more than one tile where a sprite passes between its layers; the spans then
        // read from the top down, as in "1-1 2-3".
        for (uint32_t k = 0; k < cell.count; k++)
        {
            const RyTileCacheTile &tile = cache->tiles[cell.ids[k]];
            text +=
                (k != 0 ? " " : "") + std::to_string(tile.top) + "-" + std::to_string(tile.bottom);
        }
    }
    return text;
}

TEST(TileCacheFrameTest, DisplayListOfATranslucentLayerAndASpriteIsAsLaidOut)
{
    TestCache test(64, 32);
    Frame frame;
    // Layers are listed topmost first. The sprite straddles both viewport cells but needs a single
    // tile, because its grid starts at its own corner and not at the viewport's. No backdrop is
    // needed: the red layer covers both cells.
    frame.layers = {Sprite({16, 0, 32, 32}, kHalfGreen), Scenery({0, 0, 64, 32}, kHalfGreen),
                    Scenery({0, 0, 64, 32}, kOpaqueRed)};
    frame.Describe(test.cache);
    // The sprite's origin starts 128 tiles into its grid: offset x = 16 - 4096, y = -4096.
    const std::vector<uint16_t> expected = {0,      1, // the end of the layer, its one tile
                                            0xFF03,    // opacity 255, ink 3
                                            0,      32,     0,      32,     // clip height, width
                                            0,      0,      0,      16,     // clip y, x
                                            0xFFFF, 0xF000, 0xFFFF, 0xF010, // offset y, x
                                            0,                              // the layer's start
                                            2,      3}; // the two cells' tiles under it
    // Header values of 32 bits take two entries, high half first: 0xFFFF, 0xF010 is -4080, which
    // is 16 - 4096.
    EXPECT_EQ(DisplayList(test.cache), expected);
    EXPECT_EQ(Spans(test.cache), "1-2|1-2");
    EXPECT_EQ(Composite(test.cache, 64, 32), frame.Model(64, 32));
    EXPECT_EQ(CheckLists(test.cache), "");

    // Remembers how often each layer was painted in the first frame, so the loop below can show
    // that the second one called no painter.
    std::vector<uint32_t> draws;
    for (const SolidLayer &painter : frame.painters)
        draws.push_back(painter.draws);
    // The ids kept in the frame from the first pass are handed in again; they are what lets the
    // cache recognise the spans.
    frame.Describe(test.cache);
    EXPECT_EQ(test.NewTiles(), 0u) << "an unchanged frame renders no tile";
    EXPECT_EQ(DisplayList(test.cache), expected);
    for (size_t i = 0; i < draws.size(); i++)
        EXPECT_EQ(frame.painters[i].draws, draws[i]) << "layer " << i;
    EXPECT_EQ(Composite(test.cache, 64, 32), frame.Model(64, 32));
    EXPECT_EQ(CheckLists(test.cache), "");
}

struct SpanRow
{
    const char *name;
    std::vector<FrameLayer> layers;
    // Cells of a 96 × 32 viewport.
    const char *spans;
};

class TileCacheSpanTest : public testing::TestWithParam<SpanRow>
{
};

TEST_P(TileCacheSpanTest, CellsCollectTheSpansBetweenOpaqueLayersAndSprites)
{
    TestCache test(96, 32);
    Frame frame;
    frame.layers = GetParam().layers;
    // Goes last because the list runs from top to bottom. It therefore has the highest scenery id
    // of the row: 2 when the row has one scenery layer of its own, 3 when it has two.
    frame.layers.push_back(Backdrop());
    frame.Describe(test.cache);
    EXPECT_EQ(Spans(test.cache), GetParam().spans);
    EXPECT_EQ(Composite(test.cache, 96, 32), frame.Model(96, 32));
    EXPECT_EQ(CheckLists(test.cache), "");
    // The second frame finds every span's tile, opaque ones closing their cells again.
    std::vector<uint16_t> list = DisplayList(test.cache);
    frame.Describe(test.cache);
    EXPECT_EQ(test.NewTiles(), 0u);
    EXPECT_EQ(DisplayList(test.cache), list);
    EXPECT_EQ(Spans(test.cache), GetParam().spans);
}

// Cells span x 0-32, 32-64 and 64-96. A layer at 10-60 meets the first two, so the third holds the
// backdrop alone, "2-2". An opaque one at 0-40 covers the first whole and closes it, "1-1", but
// the second only in part, "1-2". A sprite at 40-60 lies in the middle cell alone, and only that
// cell splits. Under an opaque sprite at 0-64 two cells stay empty.
INSTANTIATE_TEST_SUITE_P(
    Rows, TileCacheSpanTest,
    testing::Values(
        SpanRow{"translucent layers join the backdrop's span",
                {Scenery({10, 0, 50, 32}, kHalfGreen)},
                "1-2|1-2|2-2"},
        SpanRow{"an opaque layer closes the cells it covers whole",
                {Scenery({0, 0, 40, 32}, kOpaqueRed)},
                "1-1|1-2|2-2"},
        SpanRow{"layers below an opaque one add nothing there",
                {Scenery({0, 0, 32, 32}, kOpaqueRed), Scenery({0, 0, 96, 32}, kHalfGreen)},
                "1-1|2-3|2-3"},
        SpanRow{"an opaque layer at less than full opacity does not close",
                {FrameLayer{false, {0, 0, 32, 32}, kHalfGreen, true, {}, 128}},
                "1-2|2-2|2-2"},
        SpanRow{"a sprite splits the spans it passes over",
                {Scenery({0, 0, 96, 32}, kHalfGreen), Sprite({40, 0, 20, 32}, kHalfGreen),
                 Scenery({0, 0, 96, 32}, kHalfGreen)},
                "1-3|1-1 2-3|1-3"},
        SpanRow{"an opaque sprite closes the cells it covers whole for the layers below",
                {Sprite({0, 0, 64, 32}, kOpaqueBlue), Scenery({0, 0, 96, 32}, kHalfGreen)},
                "||1-2"},
        SpanRow{"a sprite under opaque cells is not placed",
                {Scenery({0, 0, 96, 32}, kOpaqueRed), Sprite({0, 0, 96, 32}, kHalfGreen)},
                "1-1|1-1|1-1"}),
    RowName<SpanRow>);

TEST(TileCacheFrameTest, ASpriteUnderOpaqueCellsGetsNoLayerInTheList)
{
    TestCache test(96, 32);
    Frame frame;
    frame.layers = {Scenery({0, 0, 96, 32}, kOpaqueRed), Sprite({0, 0, 96, 32}, kHalfGreen),
                    Backdrop()};
    frame.Describe(test.cache);
    // Three scenery tiles and no 0 entry: neither a header nor a layer end was written for the
    // hidden sprite.
    EXPECT_EQ(DisplayList(test.cache), (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(test.cache->new_sprites.count, 0u);
}

// Layers with colours that vary across a tile, so that their tiles need textures.
FrameLayer Stripe(int32_t x, int32_t width)
{
    // Leaves five pixels free on both sides, so the cells at the ends mix two colours. Stripe(0,
    // 96) paints x 5-91: the first and third cells need a texture, the middle one is plain red and
    // needs none. The width has to exceed 10.
    return Scenery({x + 5, 0, width - 10, 32}, kOpaqueRed);
}

struct SettingRow
{
    const char *name;
    // Applied between two descriptions of the same frame.
    std::function<void(RyTileCache *)> change;
    bool flushes;
    // The frame's two textures fit the budget afterwards.
    bool fits = true;
};

class TileCacheSettingTest : public testing::TestWithParam<SettingRow>
{
};

TEST_P(TileCacheSettingTest, KeepsOrFlushesItsTiles)
{
    TestCache test(96, 32);
    Frame frame;
    frame.layers = {Stripe(0, 96), Backdrop()};
    frame.Describe(test.cache);
    // An assertion, because the budget rows are written in terms of exactly these two textures,
    // the ones for the stripe's ends.
    ASSERT_EQ(RyTileCacheGetTextureBytes(test.cache), 2 * kTileBytes);
    GetParam().change(test.cache);
    EXPECT_EQ(RyTileCacheIsFlushed(test.cache), GetParam().flushes);
    EXPECT_EQ(CheckLists(test.cache), "");
    if (GetParam().flushes)
    {
        EXPECT_EQ(RyTileCacheGetTextureBytes(test.cache), 0u);
    }
    frame.Describe(test.cache);
    EXPECT_EQ(RyTileCacheIsValid(test.cache), GetParam().fits);
    EXPECT_EQ(CheckLists(test.cache), "");
    // The checks below compare a complete frame, which a row that overruns its budget does not
    // have.
    if (!GetParam().fits) return;
    // Read after the change, since a new tile size alters the grid: with 16 the 96 × 32 viewport
    // goes from 3 cells to 6 × 2 = 12, and all of them are rendered anew.
    uint32_t cells = test.cache->columns * test.cache->rows;
    EXPECT_EQ(test.NewTiles(), GetParam().flushes ? cells : 0u);
    uint32_t width = RyTileCacheGetViewport(test.cache).width;
    EXPECT_EQ(Composite(test.cache, width, 32), frame.Model(width, 32));
    EXPECT_EQ(CheckLists(test.cache), "");
    EXPECT_EQ(test.compositor.foreign, 0u);
}

// Setting a value that is already in force must not flush. The budget is inclusive: 8192 bytes
// keep both textures, while 8191 flush the cache and then cannot hold the second texture of the
// next frame.
INSTANTIATE_TEST_SUITE_P(
    Rows, TileCacheSettingTest,
    testing::Values(
        SettingRow{"same tile size", [](RyTileCache *c) { RyTileCacheSetTileSize(c, 32); }, false},
        SettingRow{"other tile size", [](RyTileCache *c) { RyTileCacheSetTileSize(c, 16); }, true},
        SettingRow{"budget at the bytes in use",
                   [](RyTileCache *c) { RyTileCacheSetCacheLimit(c, 2 * kTileBytes); }, false},
        SettingRow{"budget below the bytes in use",
                   [](RyTileCache *c) { RyTileCacheSetCacheLimit(c, 2 * kTileBytes - 1); }, true,
                   false},
        SettingRow{"same viewport",
                   [](RyTileCache *c) {
                       RyTileCacheSetViewport(c, {0, 0, 96, 32});
                   },
                   false}),
    RowName<SettingRow>);

TEST(TileCacheSettingTest, ANewCompositorFlushesThroughTheOldOne)
{
    // Declared before the cache so that it outlives it: at the end of the test the cache holds
    // textures of this compositor.
    CountingCompositor again;
    TestCache test(96, 32);
    Frame frame;
    frame.layers = {Stripe(0, 96), Backdrop()};
    frame.Describe(test.cache);
    again.Install(test.cache);
    EXPECT_TRUE(RyTileCacheIsFlushed(test.cache));
    EXPECT_TRUE(test.compositor.live.empty()) << "every texture went back to the old compositor";
    EXPECT_EQ(RyTileCacheGetTextureBytes(test.cache), 0u);
    frame.Describe(test.cache);
    // The two end cells of the stripe again, now created by the new compositor.
    EXPECT_EQ(again.created, 2u);
    EXPECT_EQ(Composite(test.cache, 96, 32), frame.Model(96, 32));
}

TEST(TileCacheViewportTest, AWiderViewportKeepsTheWholeCellsAndAMovedOneNone)
{
    // 80 pixels make two whole cells and a third that is cut at x = 80.
    TestCache test(80, 32);
    Frame frame;
    frame.layers = {Sprite({0, 0, 40, 32}, kHalfGreen), Stripe(0, 96), Backdrop()};
    frame.Describe(test.cache);
    ASSERT_EQ(test.cache->new_scenery.count, 3u);
    uint32_t sprite_tiles = test.cache->new_sprites.count;

    // Widening to 128 makes four cells. The third one's tile was made for 16 visible pixels and
    // now has to cover 32, so it goes, and the next frame renders two tiles: the third cell and
    // the new fourth.
    RyTileCacheSetViewport(test.cache, {0, 0, 128, 32});
    EXPECT_EQ(Spans(test.cache), "1-2|1-1||") << "the partial third cell is given up";
    EXPECT_EQ(CheckLists(test.cache), "");
    frame.Describe(test.cache);
    EXPECT_EQ(test.cache->new_scenery.count, 2u);
    EXPECT_EQ(test.cache->new_sprites.count, 0u) << "sprites survive";
    EXPECT_EQ(Composite(test.cache, 128, 32), frame.Model(128, 32));

    // One pixel down is enough to drop all scenery, because each cell now stands for other pixels
    // of the layers.
    RyTileCacheSetViewport(test.cache, {0, 1, 128, 32});
    EXPECT_EQ(Spans(test.cache), "|||");
    EXPECT_EQ(CheckLists(test.cache), "");
    frame.Describe(test.cache);
    EXPECT_EQ(test.cache->new_scenery.count, 4u);
    // An upper bound only: sprite tiles lie on the sprite's own grid, so a moved viewport may
    // reuse them.
    EXPECT_LE(test.cache->new_sprites.count, sprite_tiles);
    EXPECT_EQ(CheckLists(test.cache), "");
}

TEST(TileCacheBudgetTest, OneColourTilesTakeNoTextureAndClearOnesAreNotComposited)
{
    // One byte short of a single 4096-byte texture.
    TestCache test(96, 32, 32, kTileBytes - 1);
    Frame frame;
    frame.layers = {Scenery({0, 0, 96, 32}, 0), Sprite({0, 0, 96, 32}, kHalfGreen), Backdrop()};
    frame.Describe(test.cache);
    EXPECT_TRUE(RyTileCacheIsValid(test.cache)) << "a budget below one texture holds solid tiles";
    EXPECT_EQ(RyTileCacheGetTextureBytes(test.cache), 0u);
    EXPECT_EQ(test.compositor.created, 0u);
    EXPECT_EQ(Composite(test.cache, 96, 32), frame.Model(96, 32));
    // The clear tiles above the sprite stay in the list but are skipped when playing it: only
    // the sprite's three tiles and the backdrop's three are composited.
    uint32_t clear = 0;
    for (uint16_t id : PlacedTiles(test.cache))
        clear += test.cache->tiles[id].solid && test.cache->tiles[id].opacity_class == 0;
    EXPECT_EQ(clear, 3u);
    EXPECT_EQ(test.compositor.colors, 6u);

    frame.layers[0] = Stripe(0, 96);
    // Without ids all layers count as new. With the old ones the cells would name the same spans
    // as before, and the cached clear tiles would be found in place of the stripe.
    frame.ids = {};
    frame.Describe(test.cache);
    EXPECT_FALSE(RyTileCacheIsValid(test.cache)) << "the first texture does not fit";
    EXPECT_EQ(CheckLists(test.cache), "");
}

TEST(TileCacheBudgetTest, EvictsTheLeastRecentlyUsedTilesAndFailsWhenTheFrameNeedsMore)
{
    TestCache test(96, 32, 32, 2 * kTileBytes);
    Frame frame;
    frame.layers = {Stripe(0, 64), Backdrop()};
    frame.Describe(test.cache);
    ASSERT_EQ(RyTileCacheGetTextureBytes(test.cache), 2 * kTileBytes);
    // The tail of the list is its least recently used end, so this is the tile that should lose
    // its texture first.
    uint16_t oldest = test.cache->in_use.tail;

    // The stripe moves to the third cell without being invalidated: its old tiles are the least
    // recently used, and one of them makes room.
    Frame moved;
    // A separate frame brings its own empty ids, so no tile of the first frame matches. Its stripe
    // lies at x 69-91 and needs one texture, in the third cell.
    moved.layers = {Stripe(64, 32), Backdrop()};
    moved.Describe(test.cache);
    EXPECT_TRUE(RyTileCacheIsValid(test.cache));
    // Still two textures: one left from the first frame and the new one. Eviction stops as soon as
    // there is room.
    EXPECT_EQ(RyTileCacheGetTextureBytes(test.cache), 2 * kTileBytes);
    EXPECT_EQ(test.cache->tiles[oldest].texture, nullptr);
    EXPECT_EQ(CheckLists(test.cache), "");
    EXPECT_EQ(Composite(test.cache, 96, 32), moved.Model(96, 32));

    Frame wide;
    // Each stripe stays inside one cell and needs a texture there: 3 × 4096 = 12288 bytes against
    // a budget of 8192. Tiles the current frame uses cannot be evicted, so the frame fails.
    wide.layers = {Stripe(0, 32), Stripe(32, 32), Stripe(64, 32), Backdrop()};
    wide.Describe(test.cache);
    EXPECT_FALSE(RyTileCacheIsValid(test.cache)) << "three textures this frame needs";
    EXPECT_EQ(CheckLists(test.cache), "");
    RyTileCacheFlush(test.cache);
    EXPECT_TRUE(RyTileCacheIsFlushed(test.cache));
    EXPECT_EQ(RyTileCacheGetTextureBytes(test.cache), 0u);
    EXPECT_TRUE(test.compositor.live.empty());
    EXPECT_EQ(test.compositor.foreign, 0u);
}

TEST(TileCacheFlushTest, DestroysOnlyLiveTexturesOnce)
{
    TestCache test(96, 32, 32, 2 * kTileBytes);
    Frame frame;
    frame.layers = {Stripe(0, 64), Backdrop()};
    frame.Describe(test.cache);
    // One tile given up and destroyed by the next frame, one evicted, one waiting to be destroyed.
    RyTileCacheUpdateScenery(test.cache, frame.ids[0], {0, 0, 32, 32});
    Frame moved;
    moved.layers = {Stripe(64, 32), Backdrop()};
    moved.Describe(test.cache);
    // No frame follows this update, so the tile is still waiting when the flush comes.
    RyTileCacheUpdateScenery(test.cache, moved.ids[0], {64, 0, 32, 32});
    EXPECT_EQ(CheckLists(test.cache), "");
    RyTileCacheFlush(test.cache);
    EXPECT_EQ(RyTileCacheGetTextureBytes(test.cache), 0u);
    EXPECT_EQ(test.compositor.foreign, 0u);
    EXPECT_TRUE(test.compositor.live.empty());
    // Equal counts, with no foreign texture and none left alive, mean that each texture was
    // destroyed exactly once, whichever of the three ways it went.
    EXPECT_EQ(test.compositor.destroyed, test.compositor.created);
    EXPECT_EQ(CheckLists(test.cache), "");
}

TEST(TileCacheInvalidationTest, AChangedLayerRendersOnlyTheTilesUnderIt)
{
    TestCache test(128, 64);
    Frame frame;
    // At x 40-80 and y 8-28 the layer meets the second and third cells of the upper row, out of 4
    // × 2 cells.
    frame.layers = {Scenery({40, 8, 40, 20}, kHalfGreen), Stripe(0, 128), Backdrop()};
    frame.Describe(test.cache);
    frame.layers[0].color = kOpaqueBlue;
    // A new colour does not change the layer's id, so the cache has to be told; otherwise it would
    // find the old tiles and keep showing green.
    RyTileCacheUpdateScenery(test.cache, frame.ids[0], frame.layers[0].region);
    EXPECT_EQ(CheckLists(test.cache), "");
    frame.Describe(test.cache);
    EXPECT_EQ(test.cache->new_scenery.count, 2u) << "the two cells under the layer";
    EXPECT_EQ(Composite(test.cache, 128, 64), frame.Model(128, 64));

    // Removing the layer gives up its cells; the frame without it matches.
    RyTileCacheRemoveScenery(test.cache, frame.ids[0], frame.layers[0].region);
    frame.layers.erase(frame.layers.begin());
    frame.ids.erase(frame.ids.begin());
    frame.painters.clear();
    frame.Describe(test.cache);
    EXPECT_EQ(test.cache->new_scenery.count, 2u);
    EXPECT_EQ(Composite(test.cache, 128, 64), frame.Model(128, 64));
    EXPECT_EQ(CheckLists(test.cache), "");

    // A layer inserted between the stripe and the backdrop gives up the spans across its place,
    // which the same topmost and bottommost layers would otherwise name again.
    frame.layers.insert(frame.layers.begin() + 1, Scenery({10, 10, 5, 5}, kOpaqueBlue));
    // An id of 0 asks for a new one. The insertion then names ids[2], the backdrop, which is the
    // layer directly below the new place.
    frame.ids.insert(frame.ids.begin() + 1, 0);
    RyTileCacheInsertScenery(test.cache, frame.ids[2], frame.layers[1].region);
    frame.Describe(test.cache);
    // The count is what shows the insertion here: the new rectangle at x 10-15 lies wholly under
    // the opaque stripe, so the pixels are the same with or without it.
    EXPECT_EQ(test.cache->new_scenery.count, 1u);
    EXPECT_EQ(Composite(test.cache, 128, 64), frame.Model(128, 64));
    EXPECT_EQ(CheckLists(test.cache), "");
}

TEST(TileCacheSpriteTest, ScrollingKeepsTheTilesAndRendersOnlyWhatComesIntoView)
{
    TestCache test(96, 32);
    Frame frame;
    frame.layers = {Sprite({0, 0, 96, 32}, kHalfGreen), Backdrop()};
    frame.Describe(test.cache);
    ASSERT_EQ(test.cache->new_sprites.count, 3u);
    // Off the tile edges by ten pixels, the 96 visible ones meet four tiles, three of them cached.
    RyTileCacheScrollSprite(test.cache, frame.ids[0], 10, 0);
    frame.Describe(test.cache);
    EXPECT_EQ(test.cache->new_sprites.count, 1u);
    EXPECT_EQ(Composite(test.cache, 96, 32), frame.Model(96, 32));
    EXPECT_EQ(CheckLists(test.cache), "");

    // A scroll far enough to need more than 255 grid places shifts the grid and gives up the
    // places that fall off it.
    RyTileCacheScrollSprite(test.cache, frame.ids[0], -400 * 32, 0);
    frame.Describe(test.cache);
    // Sprite ids start at 1 and records at 0.
    const RyTileCacheSprite &sprite = test.cache->sprites[frame.ids[0] - 1];
    EXPECT_LE(sprite.right, 255);
    // 400 × 32 is a whole number of tiles, so the ten-pixel shift remains and four tiles are in
    // view again, none of them among the earlier ones.
    EXPECT_EQ(test.cache->new_sprites.count, 4u);
    EXPECT_NE(test.cache->discard.head, 0) << "the old places were given up";
    EXPECT_EQ(Composite(test.cache, 96, 32), frame.Model(96, 32));
    EXPECT_EQ(CheckLists(test.cache), "");
}

TEST(TileCacheSpriteTest, RemovedSpritesKeepTheirRecordsUntilAFlush)
{
    TestCache test(64, 32);
    Frame frame;
    frame.layers = {Sprite({0, 0, 40, 32}, kHalfGreen), Backdrop()};
    frame.Describe(test.cache);
    EXPECT_EQ(frame.ids[0], 1u);
    RyTileCacheRemoveSprite(test.cache, frame.ids[0]);
    EXPECT_EQ(CheckLists(test.cache), "");
    // Asks for a new record, and the result is 2: the removed record 1 is not handed out again
    // yet.
    frame.ids[0] = 0;
    frame.Describe(test.cache);
    EXPECT_EQ(frame.ids[0], 2u) << "a new record";
    // One pixel at the corner meets one of the two tiles that the 40-pixel sprite needs.
    RyTileCacheUpdateSprite(test.cache, frame.ids[0], {0, 0, 1, 1});
    frame.Describe(test.cache);
    EXPECT_EQ(test.cache->new_sprites.count, 1u) << "the one place the update met";
    RyTileCacheFlush(test.cache);
    frame.ids[0] = 2;
    frame.Describe(test.cache);
    EXPECT_EQ(frame.ids[0], 1u) << "after a flush every record is free and old ids count as 0";
    EXPECT_EQ(Composite(test.cache, 64, 32), frame.Model(64, 32));
}

TEST(TileCacheSnapshotTest, TheSoftwareCompositorTakesNone)
{
    TestCache test(64, 32);
    Frame frame;
    frame.layers = {Backdrop()};
    frame.Describe(test.cache);
    RyGImageRef image = nullptr;
    // The image starts as null, so the check after this also shows that the refused call stored
    // nothing.
    EXPECT_FALSE(RyTileCacheSnapshot(test.cache, {0, 0, 64, 32}, image));
    EXPECT_EQ(image, nullptr);
}

// Tiles far to the right of a wide window with small tiles keep their columns.
TEST(TileCacheGridTest, AWideViewportPlacesTilesPastColumn255)
{
    // 8192 / 16 gives 512 columns. The blue layer at x 8000 starts in column 500, which would turn
    // into 244 if it were kept in eight bits, and the sprite at 5000 starts in column 312.
    TestCache test(8192, 16, 16);
    Frame frame;
    frame.layers = {Scenery({8000, 2, 30, 10}, kOpaqueBlue), Sprite({5000, 0, 20, 16}, kHalfGreen),
                    Backdrop()};
    frame.Describe(test.cache);
    EXPECT_EQ(Composite(test.cache, 8192, 16), frame.Model(8192, 16));
    EXPECT_EQ(CheckLists(test.cache), "");
}

struct InkRow
{
    const char *name;
    std::vector<FrameLayer> layers;
};

class TileCachePixelTest : public testing::TestWithParam<InkRow>
{
};

TEST_P(TileCachePixelTest, CompositeEqualsTheLayersPaintedBottomUp)
{
    // Neither side is a multiple of 32: the grid has 4 × 3 cells, the last column 4 pixels wide
    // and the last row 6 high, so cut tiles are compared too.
    TestCache test(100, 70);
    Frame frame;
    frame.layers = GetParam().layers;
    frame.layers.push_back(Backdrop());
    frame.Describe(test.cache);
    ASSERT_TRUE(RyTileCacheIsValid(test.cache));
    EXPECT_EQ(Composite(test.cache, 100, 70), frame.Model(100, 70));
    EXPECT_EQ(CheckLists(test.cache), "");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TileCachePixelTest,
    testing::Values(
        InkRow{"scenery straddling cells", {Scenery({5, 7, 50, 40}, kOpaqueRed), Stripe(40, 60)}},
        InkRow{"a translucent sprite over opaque scenery",
               {Sprite({20, 10, 45, 50}, kHalfGreen), Scenery({0, 30, 100, 10}, kOpaqueRed)}},
        InkRow{"ink 32 at opacity 128",
               {Sprite({20, 10, 45, 50}, 0xFF40C080, 32, 128), Stripe(0, 100)}},
        InkRow{"a raster ink clipped inside its region",
               {FrameLayer{true, {10, 10, 80, 50}, 0xFF123456, true, {15, 12, 60, 30}, 200, 6}}},
        InkRow{"opaque scenery over a sprite",
               {Scenery({30, 0, 20, 70}, kOpaqueBlue), Sprite({0, 0, 100, 70}, 0xC0400000, 35),
                Scenery({0, 20, 100, 30}, kOpaqueRed)}},
        InkRow{"two sprites, the lower opaque",
               {Sprite({50, 20, 40, 40}, kHalfGreen, 37, 254),
                Sprite({-20, -10, 100, 50}, kOpaqueBlue)}},
        InkRow{"a sprite partly outside the viewport",
               {Sprite({70, 50, 60, 60}, 0x80800000, 29, 1)}}),
    RowName<InkRow>);

} // namespace

namespace
{

// A translucent rectangle drawn through the context's own fill, in viewport pixels.
struct DrawnRectangle
{
    RyGRectangle rect;
    float red, green, blue, alpha;

    // Has the form of the cache's paint callback, and the direct painting calls it as well, so
    // both results come from the same drawing code. The area argument is ignored: the whole shape
    // is filled and the target context limits what lands.
    static bool Draw(void *context, RyGContextRef target, RyGIntegerRectangle)
    {
        const DrawnRectangle &layer = *static_cast<const DrawnRectangle *>(context);
        RyGContextSetFillRGBAColor(target, layer.red, layer.green, layer.blue, layer.alpha);
        RyGContextAddRectangle(target, layer.rect);
        RyGContextFill(target);
        return true;
    }
};

TEST(TileCacheDrawingTest, CompositeEqualsTheLayersDrawnStraightIntoTheWindow)
{
    constexpr uint16_t kWidth = 100, kHeight = 70;
    TestCache test(kWidth, kHeight);
    // Listed topmost first. The left edge at 12.5 falls inside a pixel, so tiles and direct
    // drawing must also agree on a partly covered column.
    std::vector<DrawnRectangle> layers = {{{12.5f, 3, 50, 40}, 0.2f, 0.4f, 0.9f, 0.5f},
                                          {{40, 20, 55, 45}, 0.9f, 0.1f, 0.3f, 0.75f},
                                          {{0, 30, 100, 6}, 0.0f, 0.8f, 0.2f, 1.0f},
                                          {{0, 0, 8192, 8192}, 0.6f, 0.6f, 0.5f, 1.0f}};
    std::vector<uint32_t> ids(layers.size(), 0);
    auto describe = [&]()
    {
        RyTileCacheBeginFrame(test.cache);
        for (size_t i = 0; i < layers.size(); i++)
        {
            RyGIntegerRectangle region = RyGRectangleGetIntegerBounds(layers[i].rect);
            // Only the last layer is declared opaque. The layers are passed by address, so the
            // vector must not grow while the cache may still paint from it.
            RyTileCacheLayer layer = {ids[i], region, i + 1 == layers.size(), region,
                                      255,    3,      DrawnRectangle::Draw,   &layers[i]};
            RyTileCacheRenderScenery(test.cache, layer);
            // The cache writes the id it chose into the layer. Keeping it lets the next frame find
            // its tiles and gives the later update an id to name.
            ids[i] = layer.id;
        }
        RyTileCacheEndFrame(test.cache);
    };
    auto direct = [&]()
    {
        RyMemoryStackSurface surface;
        EXPECT_TRUE(surface.Create(kWidth, kHeight, false));
        EXPECT_TRUE(surface.Lock());
        RyGContextRef context;
        RyStackSurfacePixels pixels;
        EXPECT_TRUE(surface.LockGraphics({0, 0, kWidth, kHeight}, context, pixels));
        // Paints from the last layer to the first, bottom up, since each fill goes over what is
        // already there.
        for (size_t i = layers.size(); i > 0; i--)
            DrawnRectangle::Draw(&layers[i - 1], context, {0, 0, kWidth, kHeight});
        surface.UnlockGraphics(context, pixels);
        surface.Unlock();
        std::vector<uint32_t> result;
        // Row by row from the top left, to match the order of the composited pixels.
        for (uint32_t y = 0; y < kHeight; y++)
            for (uint32_t x = 0; x < kWidth; x++)
                result.push_back(surface.GetPixel(x, y));
        return result;
    };
    describe();
    EXPECT_EQ(Composite(test.cache, kWidth, kHeight), direct());

    // Recoloured, the second layer renders again only the tiles it meets.
    layers[1].green = 0.7f;
    RyGIntegerRectangle second = RyGRectangleGetIntegerBounds(layers[1].rect);
    // The painter reads the new colour through its pointer, but it runs again only where tiles
    // were given up. The rectangle spans x 40-95 and y 20-65: columns 32-64 and 64-96, and three
    // rows, as its last pixel row passes y = 64.
    RyTileCacheUpdateScenery(test.cache, ids[1], second);
    describe();
    EXPECT_EQ(test.cache->new_scenery.count, 6u) << "two columns by three rows";
    EXPECT_EQ(Composite(test.cache, kWidth, kHeight), direct());
    EXPECT_EQ(CheckLists(test.cache), "");
}

} // namespace
