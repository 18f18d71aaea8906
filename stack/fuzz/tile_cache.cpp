// The tile cache driven by the input: viewport, tile size and budget, then layers of solid colours
// added, removed, recoloured, moved and scrolled with the invalidation each change calls for,
// frames, flushes and viewport changes. After every frame the composite must equal the layers
// painted bottom-up by the combiners, and every tile record must sit on one list with the
// texture bytes adding up. A cache that ran out of budget or records is flushed before the next
// frame, as the stack does.
#include "foundation/fuzz/fuzz_support.h"
#include "stack/tests/tile_cache_support.h"

namespace
{

using namespace tile_cache_support;

struct Layers
{
    Frame frame;
    RyGIntegerRectangle viewport;
};

// Alpha is fixed at 255 and the input supplies the other three channels, so the word is already
// valid as a premultiplied colour.
uint32_t OpaqueColor(RyFuzzInput &input)
{
    return 0xFF000000 | uint32_t(input.Byte()) << 16 | uint32_t(input.Byte()) << 8 | input.Byte();
}

// Premultiplied, never wholly transparent.
uint32_t SpriteColor(RyFuzzInput &input)
{
    // Alpha lies in 1 to 255, and each channel is reduced modulo alpha + 1 so that it cannot
    // exceed alpha: with alpha 100, a byte of 250 becomes 250 % 101 = 48.
    uint32_t alpha = 1 + input.Below(255), word = alpha << 24;
    for (int shift = 0; shift < 24; shift += 8)
        word |= (input.Byte() % (alpha + 1)) << shift;
    return word;
}

// Needs a width and height of at least 1. For a width of 100, x runs from -20 to 119 and the
// rectangle is 1 to 100 wide, so it is never empty but may hang over an edge or miss the viewport
// altogether.
RyGIntegerRectangle Rect(RyFuzzInput &input, int32_t width, int32_t height)
{
    int32_t x = int32_t(input.Below(uint32_t(width) + 40)) - 20;
    int32_t y = int32_t(input.Below(uint32_t(height) + 40)) - 20;
    return {x, y, int32_t(1 + input.Below(uint32_t(width))),
            int32_t(1 + input.Below(uint32_t(height)))};
}

// The id of the first scenery layer at or below position, which the frame named.
uint32_t SceneryIdBelow(const Frame &frame, size_t position)
{
    // Index 0 is the topmost layer, so counting up walks down the stack. Sprites and layers whose
    // id is still 0 are passed over, and 0 comes back when no named scenery is left.
    for (size_t i = position; i < frame.layers.size(); i++)
        if (!frame.layers[i].sprite && frame.ids[i] != 0) return frame.ids[i];
    return 0;
}

FrameLayer NewSprite(RyFuzzInput &input, int32_t width, int32_t height)
{
    FrameLayer layer = {true, Rect(input, width, height), SpriteColor(input)};
    RyGIntegerRectangle clip = layer.region;
    // The clip is cut from the left and the bottom only. With region x 10 and width 50, a cut of
    // 20 gives x 30 and width 30, so the right edge stays at 60; at least one pixel remains each
    // way.
    clip.x += int32_t(input.Below(uint32_t(clip.width)));
    clip.width -= clip.x - layer.region.x;
    clip.height -= int32_t(input.Below(uint32_t(clip.height)));
    layer.clip = clip;
    layer.opacity = input.Byte();
    // Now and then an ink past the table, which composites source-over.
    layer.ink = input.Below(56);
    layer.covers = true;
    // The inner rectangle is measured from the sprite's own corner. It may be empty, and it may
    // run past the region's far edges.
    layer.inner = {int32_t(input.Below(uint32_t(layer.region.width))),
                   int32_t(input.Below(uint32_t(layer.region.height))),
                   int32_t(input.Below(uint32_t(layer.region.width))),
                   int32_t(input.Below(uint32_t(layer.region.height)))};
    layer.inner_color = SpriteColor(input);
    // Opaque only where the ink and colours replace what is below.
    bool opaque = input.Flag();
    layer.opaque = opaque && (layer.ink == 3 || layer.ink == 29) && (layer.color >> 24) == 255 &&
                   (layer.inner_color >> 24) == 255;
    return layer;
}

FrameLayer NewScenery(RyFuzzInput &input, int32_t width, int32_t height)
{
    FrameLayer layer = {false, Rect(input, width, height), OpaqueColor(input)};
    layer.opaque = input.Flag();
    // Full opacity goes with the opaque mark; otherwise the layers beneath would show through one
    // that claims to hide them.
    layer.opacity = layer.opaque ? 255 : input.Byte();
    return layer;
}

void Check(RyTileCache *cache, const Frame &frame)
{
    RY_FUZZ_CHECK(CheckLists(cache).empty());
    // Describing a frame can itself exhaust the cache, even just after a flush; then only the
    // lists can be checked.
    if (!RyTileCacheIsValid(cache)) return;
    RyRectangle viewport = RyTileCacheGetViewport(cache);
    if (viewport.width == 0 || viewport.height == 0) return;
    RY_FUZZ_CHECK(Composite(cache, viewport.width, viewport.height) ==
                  frame.Model(viewport.width, viewport.height));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 2048) return 0;
    RyFuzzStartFoundation();
    RyFuzzInput input(data, size);
    static const uint32_t kTileSizes[] = {16, 32, 64};
    uint32_t ts = kTileSizes[input.Below(3)];
    // Room for none, one, three or twelve tiles at four bytes a pixel, or 16 MiB. For 16-pixel
    // tiles the middle three are 1024, 3072 and 12288 bytes.
    uint32_t budgets[] = {0, ts * ts * 4, ts * ts * 4 * 3, ts * ts * 4 * 12, 1u << 24};
    uint32_t budget = budgets[input.Below(5)];
    int32_t width = int32_t(1 + input.Below(160)), height = int32_t(1 + input.Below(100));
    RyTileCache *cache;
    if (!RyTileCacheCreate(ts, budget, cache)) return 0;
    CountingCompositor compositor;
    RyTileCacheSetViewport(cache, {0, 0, uint16_t(width), uint16_t(height)});
    compositor.Install(cache);
    Frame frame;
    // The backdrop is larger than the largest viewport, 160 by 100, and stays last: insertions go
    // in front of a picked layer, while removal and moving skip it. There is thus always a layer
    // to pick.
    frame.layers.push_back({false, {0, 0, 8192, 8192}, OpaqueColor(input), true});
    // The ids run parallel to the layers, so an insertion or removal must change both; 0 marks a
    // layer no frame has named yet.
    frame.ids.push_back(0);
    for (int step = 0; step < 40 && input.RestSize() != 0; step++)
    {
        size_t count = frame.layers.size();
        size_t pick = input.Below(uint32_t(count));
        // Inserting or erasing invalidates this reference, so the cases that do so must finish
        // with it first.
        FrameLayer &picked = frame.layers[pick];
        uint32_t picked_id = frame.ids[pick];
        bool backdrop = pick + 1 == count;
        switch (input.Below(10))
        {
        case 0:
            if (!RyTileCacheIsValid(cache)) RyTileCacheFlush(cache);
            frame.Describe(cache);
            Check(cache, frame);
            break;
        case 1:
        {
            FrameLayer layer = NewScenery(input, width, height);
            RyTileCacheInsertScenery(cache, SceneryIdBelow(frame, pick), layer.region);
            frame.layers.insert(frame.layers.begin() + long(pick), layer);
            frame.ids.insert(frame.ids.begin() + long(pick), 0);
            break;
        }
        case 2:
            // Unlike new scenery, a new sprite calls for no invalidation; the cache first hears of
            // it when the next frame is described.
            frame.layers.insert(frame.layers.begin() + long(pick), NewSprite(input, width, height));
            frame.ids.insert(frame.ids.begin() + long(pick), 0);
            break;
        case 3:
            if (backdrop) break;
            if (picked.sprite)
                RyTileCacheRemoveSprite(cache, picked_id);
            else
                RyTileCacheRemoveScenery(cache, picked_id, picked.region);
            frame.layers.erase(frame.layers.begin() + long(pick));
            frame.ids.erase(frame.ids.begin() + long(pick));
            break;
        case 4:
            if (picked.sprite)
            {
                picked.inner_color = SpriteColor(input);
                // The mark can be lost here but not regained: a later colour with alpha 255 leaves
                // it false.
                picked.opaque = picked.opaque && (picked.inner_color >> 24) == 255;
                RyTileCacheUpdateSprite(cache, picked_id, kEverywhere);
            }
            else
            {
                picked.color = OpaqueColor(input);
                RyTileCacheUpdateScenery(cache, picked_id, picked.region);
            }
            break;
        case 5:
        {
            if (backdrop) break;
            // Kept because the scenery branch reports both the old and new areas, and the sprite
            // branch needs the old size and position.
            RyGIntegerRectangle old = picked.region;
            picked.region = Rect(input, width, height);
            if (picked.sprite)
            {
                // A sprite's tiles are in its own pixels: moving it keeps them, but its clip goes
                // with it.
                picked.region.width = old.width;
                picked.region.height = old.height;
                // Moving a region from x 10 to 25 takes a clip at 30 to 45, the same 20 pixels
                // into the sprite.
                picked.clip.x += picked.region.x - old.x;
                picked.clip.y += picked.region.y - old.y;
            }
            else
                RyTileCacheReshapeScenery(cache, picked_id, old, picked.region);
            break;
        }
        case 6:
            if (!picked.sprite) break;
            {
                int32_t dx = int32_t(input.Below(81)) - 40, dy = int32_t(input.Below(81)) - 40;
                RyTileCacheScrollSprite(cache, picked_id, dx, dy);
                // The cache is told each distance, from -40 to 40, while the model keeps the
                // running sum.
                picked.scroll_x += dx;
                picked.scroll_y += dy;
            }
            break;
        case 7:
            // The model is left alone, so the next frame must rebuild the same picture from
            // nothing.
            RyTileCacheFlush(cache);
            break;
        case 8:
            // Existing layers keep their places, so a smaller viewport can leave some wholly
            // outside.
            width = int32_t(1 + input.Below(160));
            height = int32_t(1 + input.Below(100));
            RyTileCacheSetViewport(cache, {0, 0, uint16_t(width), uint16_t(height)});
            break;
        case 9:
            // The budget is not recomputed: twelve 16-pixel tiles' worth, 12288 bytes, is less
            // than one 64-pixel tile, 16384.
            RyTileCacheSetTileSize(cache, kTileSizes[input.Below(3)]);
            break;
        }
        RY_FUZZ_CHECK(CheckLists(cache).empty());
    }
    // A closing frame checks the changes made since the last one, even if the input never asked
    // for a frame.
    if (!RyTileCacheIsValid(cache)) RyTileCacheFlush(cache);
    frame.Describe(cache);
    Check(cache, frame);
    RyTileCacheFlush(cache);
    // Checked before the cache is destroyed, so that destruction cannot hide a texture the flush
    // left behind.
    RY_FUZZ_CHECK(RyTileCacheGetTextureBytes(cache) == 0);
    RY_FUZZ_CHECK(compositor.live.empty() && compositor.foreign == 0);
    RyTileCacheDestroy(cache);
    RyFuzzDropError();
    return 0;
}
