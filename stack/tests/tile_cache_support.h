// What the tile-cache tests and the tile-cache fuzz target share: layers of one colour that count
// their draws, a compositor that counts its textures around the software one, the check that
// every tile record sits on one list with the texture bytes adding up, and a model that paints
// the same layers bottom-up straight into pixels by the combiners.
#pragma once

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "graphics/combiners.h"
#include "stack/compositing/software_compositor.h"
#include "stack/compositing/tile_cache_internal.h"
#include "stack/window/memory_surface.h"

namespace tile_cache_support
{

constexpr uint32_t kSourceOver = 3;

inline RyGIntegerRectangle Cut(RyGIntegerRectangle a, RyGIntegerRectangle b)
{
    int64_t left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    int64_t right = std::min(int64_t(a.x) + a.width, int64_t(b.x) + b.width);
    int64_t bottom = std::min(int64_t(a.y) + a.height, int64_t(b.y) + b.height);
    return {int32_t(left), int32_t(top), int32_t(std::max<int64_t>(0, right - left)),
            int32_t(std::max<int64_t>(0, bottom - top))};
}

// Source-over of one premultiplied colour over a rectangle of 32-bit pixels.
inline void FillOver(uint32_t *pixels, uint32_t stride, RyGIntegerRectangle rect, uint32_t color)
{
    for (int32_t row = 0; row < rect.height; row++)
    {
        uint32_t *line = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(pixels) +
                                                      size_t(rect.y + row) * stride) +
                         rect.x;
        for (int32_t column = 0; column < rect.width; column++)
            RyCombinerTable[kSourceOver](line + column, 4, &color, 4, 1, 1, 255);
    }
}

// A layer of one premultiplied colour over its rectangle, with another over an inner one: for
// scenery in viewport pixels, for a sprite in its own pixels. It paints straight into the bitmap
// under the context it is handed (whose pixels start at the area's top left), so the model can
// paint it the same way.
struct SolidLayer
{
    RyGIntegerRectangle rect;
    uint32_t color;
    RyGIntegerRectangle inner = {0, 0, 0, 0};
    uint32_t inner_color = 0;
    uint32_t draws = 0;

    static bool Draw(void *context, RyGContextRef target, RyGIntegerRectangle area)
    {
        SolidLayer &layer = *static_cast<SolidLayer *>(context);
        layer.draws++;
        auto *pixels = static_cast<uint32_t *>(RyGContextGetPixels(target));
        uint32_t stride = RyGContextGetWidth(target) * 4;
        for (auto [rect, color] :
             {std::pair{layer.rect, layer.color}, std::pair{layer.inner, layer.inner_color}})
        {
            RyGIntegerRectangle part = Cut(rect, area);
            part.x -= area.x;
            part.y -= area.y;
            FillOver(pixels, stride, part, color);
        }
        return true;
    }
};

// The software compositor with its textures counted: every handle it makes, and every one given
// back, which must be a live one.
struct CountingCompositor
{
    RyTileCacheCompositor software = {};
    std::set<void *> live;
    uint32_t created = 0;
    uint32_t destroyed = 0;
    uint32_t foreign = 0;
    uint32_t begin_frames = 0;
    uint32_t end_frames = 0;
    uint32_t colors = 0;

    void Install(RyTileCache *cache)
    {
        RyTileCacheSetCompositor(cache, kRyTileCacheCompositorSoftware);
        RyTileCacheCompositor &table = RyTileCacheGetCompositor(cache);
        software = table;
        table.context = this;
        table.destroy = [](void *self)
        {
            CountingCompositor &c = *static_cast<CountingCompositor *>(self);
            c.software.destroy(c.software.context);
        };
        table.create_tile =
            [](void *self, int32_t size, const void *pixels, uint32_t stride, void *&r_tile)
        {
            CountingCompositor &c = *static_cast<CountingCompositor *>(self);
            if (!c.software.create_tile(c.software.context, size, pixels, stride, r_tile))
                return false;
            c.live.insert(r_tile);
            c.created++;
            return true;
        };
        table.destroy_tile = [](void *self, void *tile)
        {
            CountingCompositor &c = *static_cast<CountingCompositor *>(self);
            if (c.live.erase(tile) == 0)
            {
                c.foreign++;
                return;
            }
            c.destroyed++;
            c.software.destroy_tile(c.software.context, tile);
        };
        table.begin_frame = [](void *self, RyStackSurface &surface, RyGRegionRef region)
        {
            CountingCompositor &c = *static_cast<CountingCompositor *>(self);
            c.begin_frames++;
            return c.software.begin_frame(c.software.context, surface, region);
        };
        table.end_frame = [](void *self, RyStackSurface &surface)
        {
            CountingCompositor &c = *static_cast<CountingCompositor *>(self);
            c.end_frames++;
            return c.software.end_frame(c.software.context, surface);
        };
        table.begin_layer = [](void *self, const RyRectangle &clip, uint32_t opacity, uint32_t ink)
        {
            CountingCompositor &c = *static_cast<CountingCompositor *>(self);
            return c.software.begin_layer(c.software.context, clip, opacity, ink);
        };
        table.end_layer = [](void *self)
        {
            CountingCompositor &c = *static_cast<CountingCompositor *>(self);
            return c.software.end_layer(c.software.context);
        };
        table.composite_tile = [](void *self, int32_t x, int32_t y, void *tile)
        {
            CountingCompositor &c = *static_cast<CountingCompositor *>(self);
            return c.software.composite_tile(c.software.context, x, y, tile);
        };
        table.composite_color = [](void *self, int32_t x, int32_t y, uint32_t color)
        {
            CountingCompositor &c = *static_cast<CountingCompositor *>(self);
            c.colors++;
            return c.software.composite_color(c.software.context, x, y, color);
        };
    }
};

// Empty when every record is on at most one list, the lists are linked both ways, every cell and
// sprite grid names tiles in use, and the texture bytes are the textured tiles' within the budget.
inline std::string CheckLists(const RyTileCache *cache)
{
    std::vector<int> seen(cache->next_tile, 0);
    auto walk = [&](const RyTileCacheList &list, int mark, const char *name) -> std::string
    {
        uint16_t previous = 0;
        for (uint16_t id = list.head; id != 0; id = cache->tiles[id].next)
        {
            if (id >= cache->next_tile) return std::string(name) + ": id past the records";
            if (seen[id] != 0) return std::string(name) + ": tile " + std::to_string(id) + " twice";
            if (cache->tiles[id].previous != previous) return std::string(name) + ": broken link";
            seen[id] = mark;
            previous = id;
        }
        if (list.tail != previous) return std::string(name) + ": wrong tail";
        return "";
    };
    for (auto [list, mark, name] :
         {std::tuple{&cache->in_use, 1, "in use"}, std::tuple{&cache->discard, 2, "discard"},
          std::tuple{&cache->free, 3, "free"}})
        if (std::string problem = walk(*list, mark, name); !problem.empty()) return problem;
    uint64_t textured = 0;
    for (uint32_t id = 1; id < cache->next_tile; id++)
    {
        const RyTileCacheTile &tile = cache->tiles[id];
        if (tile.texture != nullptr) textured++;
        if (tile.texture != nullptr && seen[id] == 3) return "a free record holds a texture";
    }
    uint32_t ts = cache->tile_size;
    if (cache->texture_bytes != textured * ts * ts * 4)
        return "texture bytes " + std::to_string(cache->texture_bytes) + " for " +
               std::to_string(textured) + " textures";
    if (cache->texture_bytes > cache->budget) return "over the budget";
    for (uint32_t i = 0; i < cache->columns * cache->rows; i++)
        for (uint32_t k = 0; k < cache->cells[i].count; k++)
            if (seen[cache->cells[i].ids[k]] != 1) return "a cell names a tile not in use";
    for (uint32_t s = 0; s < cache->sprite_count; s++)
    {
        const RyTileCacheSprite &sprite = cache->sprites[s];
        uint32_t places =
            uint32_t(sprite.right - sprite.left) * uint32_t(sprite.bottom - sprite.top);
        for (uint32_t k = 0; sprite.grid != nullptr && k < places; k++)
            if (sprite.grid[k] != 0 && seen[sprite.grid[k]] != 1)
                return "a sprite grid names a tile not in use";
    }
    return "";
}

// One layer of a test frame, topmost first. A sprite paints its colour over its whole region,
// clipped to its clip, which the tests keep within the region.
struct FrameLayer
{
    bool sprite;
    RyGIntegerRectangle region;
    uint32_t color;
    bool opaque = false;
    RyGIntegerRectangle clip = {0, 0, 0, 0};
    uint32_t opacity = 255;
    uint32_t ink = kSourceOver;
    // A sprite that paints all of its own pixels rather than its region.
    bool covers = false;
    // A second colour over this rectangle, in the layer's pixels for a sprite, moved by the
    // sprite's scrolling.
    RyGIntegerRectangle inner = {0, 0, 0, 0};
    uint32_t inner_color = 0;
    int32_t scroll_x = 0;
    int32_t scroll_y = 0;
};

constexpr RyGIntegerRectangle kEverywhere = {-1000000, -1000000, 2000000, 2000000};

// Describes the layers, keeping their ids and draw counters from frame to frame.
struct Frame
{
    std::vector<FrameLayer> layers;
    std::vector<SolidLayer> painters;
    std::vector<uint32_t> ids;

    void Describe(RyTileCache *cache)
    {
        painters.resize(layers.size());
        ids.resize(layers.size(), 0);
        RyTileCacheBeginFrame(cache);
        for (size_t i = 0; i < layers.size(); i++)
        {
            const FrameLayer &layer = layers[i];
            SolidLayer &painter = painters[i];
            painter.color = layer.color;
            painter.rect = !layer.sprite ? layer.region
                           : layer.covers
                               ? kEverywhere
                               : RyGIntegerRectangle{0, 0, layer.region.width, layer.region.height};
            painter.inner = layer.inner;
            painter.inner.x += layer.scroll_x;
            painter.inner.y += layer.scroll_y;
            painter.inner_color = layer.inner_color;
            RyTileCacheLayer description = {ids[i],           layer.region,  layer.opaque,
                                            layer.clip,       layer.opacity, layer.ink,
                                            SolidLayer::Draw, &painter};
            if (layer.sprite)
                RyTileCacheRenderSprite(cache, description);
            else
                RyTileCacheRenderScenery(cache, description);
            ids[i] = description.id;
        }
        RyTileCacheEndFrame(cache);
    }

    // The layers painted bottom-up into pixels of the given size, which start transparent.
    std::vector<uint32_t> Model(uint32_t width, uint32_t height) const
    {
        std::vector<uint32_t> pixels(size_t(width) * height, 0);
        RyGIntegerRectangle all = {0, 0, int32_t(width), int32_t(height)};
        for (size_t i = layers.size(); i > 0; i--)
        {
            const FrameLayer &layer = layers[i - 1];
            RyGIntegerRectangle part = Cut(layer.region, all);
            if (!layer.sprite)
            {
                FillOver(pixels.data(), width * 4, part, layer.color);
                FillOver(pixels.data(), width * 4, Cut(layer.inner, all), layer.inner_color);
                continue;
            }
            part = Cut(part, layer.clip);
            RyCombiner combiner = RyCombinerForInk(layer.ink);
            RyGIntegerRectangle inner = {layer.region.x + layer.inner.x + layer.scroll_x,
                                         layer.region.y + layer.inner.y + layer.scroll_y,
                                         layer.inner.width, layer.inner.height};
            for (int32_t y = part.y; y < part.y + part.height; y++)
                for (int32_t x = part.x; x < part.x + part.width; x++)
                {
                    uint32_t source = 0;
                    FillOver(&source, 4, {0, 0, 1, 1}, layer.color);
                    if (x >= inner.x && x < inner.x + inner.width && y >= inner.y &&
                        y < inner.y + inner.height)
                        FillOver(&source, 4, {0, 0, 1, 1}, layer.inner_color);
                    combiner(&pixels[size_t(y) * width + size_t(x)], 4, &source, 4, 1, 1,
                             layer.opacity);
                }
        }
        return pixels;
    }
};

// The cache's frame composited over the whole of a transparent surface of the given size.
inline std::vector<uint32_t> Composite(RyTileCache *cache, uint32_t width, uint32_t height)
{
    RyMemoryStackSurface surface;
    if (!surface.Create(width, height, false) || !surface.Lock()) return {};
    RyGRegionRef region;
    if (!RyGRegionCreate(region)) return {};
    if (RyGRegionSetRect(region, {0, 0, int32_t(width), int32_t(height)}))
        RyTileCacheComposite(cache, surface, region);
    RyGRegionDestroy(region);
    surface.Unlock();
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (uint32_t y = 0; y < height; y++)
        for (uint32_t x = 0; x < width; x++)
            pixels[size_t(y) * width + x] = surface.GetPixel(x, y);
    return pixels;
}

} // namespace tile_cache_support
