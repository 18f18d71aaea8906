// The tile cache of a stack window: the composited window kept as square tiles of premultiplied
// ARGB pixels, so that a redraw renders only the tiles whose layers changed and puts the window
// together again from the rest. A frame is described one layer at a time, topmost first: runs of
// static (scenery) layers that meet in a grid cell share one tile per cell, and sprites keep tiles
// of their own that move and scroll without being drawn again. The cache records a display list
// of tile placements that a compositor (a table of callbacks) plays onto the window.
//
// Nothing is reported: every failure clears the valid flag, after which frame, layer and sprite
// operations do nothing and the stack draws its card directly until a flush rebuilds the cache.
#pragma once

#include <cstdint>

#include "graphics/context.h"
#include "graphics/image.h"
#include "graphics/region.h"
#include "platform/interface/screen_types.h"

class RyStackSurface;
struct RyTileCache;

// Draws a layer into the context over area: for scenery the area is in viewport pixels, for a
// sprite in the layer's own pixels, whose (0, 0) is the top left of the layer's region.
typedef bool (*RyTileCacheDrawCallback)(void *context, RyGContextRef target,
                                        RyGIntegerRectangle area);

// One layer of a frame. The id goes in as the layer's id in the last frame (0 for a new layer)
// and comes out as its id in this one.
struct RyTileCacheLayer
{
    uint32_t id;
    // Device pixels, already cut to the clip for scenery.
    RyGIntegerRectangle region;
    bool opaque;
    RyGIntegerRectangle clip;
    // 0 to 255, and the engine ink number the layer composites with; sprites only.
    uint32_t opacity;
    uint32_t ink;
    RyTileCacheDrawCallback callback;
    void *context;
};

// What composites the tiles. Every entry may be null; the handles belong to the compositor.
struct RyTileCacheCompositor
{
    void *context;
    void (*destroy)(void *context);
    void (*flush)(void *context);
    bool (*begin_tile_update)(void *context);
    bool (*end_tile_update)(void *context);
    // A texture of a tile-size square of premultiplied pixels with the stride in bytes.
    bool (*create_tile)(void *context, int32_t tile_size, const void *pixels, uint32_t stride,
                        void *&r_tile);
    void (*destroy_tile)(void *context, void *tile);
    bool (*begin_frame)(void *context, RyStackSurface &surface, RyGRegionRef region);
    bool (*end_frame)(void *context, RyStackSurface &surface);
    bool (*begin_layer)(void *context, const RyRectangle &clip, uint32_t opacity, uint32_t ink);
    bool (*end_layer)(void *context);
    bool (*composite_tile)(void *context, int32_t x, int32_t y, void *tile);
    bool (*composite_color)(void *context, int32_t x, int32_t y, uint32_t color);
    bool (*begin_snapshot)(void *context, RyGIntegerRectangle area, RyGRaster &raster);
    bool (*end_snapshot)(void *context, RyGIntegerRectangle area, RyGRaster &raster);
};

// "Interface.CompositorType"; only none and software are offered.
enum RyTileCacheCompositorType : uint32_t
{
    kRyTileCacheCompositorNone = 0,
    kRyTileCacheCompositorSoftware = 1,
    kRyTileCacheCompositorCoreGraphics = 2,
    kRyTileCacheCompositorOpenGL = 3,
    kRyTileCacheCompositorStaticOpenGL = 4,
    kRyTileCacheCompositorDynamicOpenGL = 5,
};

[[nodiscard]] bool RyTileCacheCreate(uint32_t tile_size, uint32_t budget, RyTileCache *&r_cache);
void RyTileCacheDestroy(RyTileCache *cache);

void RyTileCacheSetCompositor(RyTileCache *cache, uint32_t type);
uint32_t RyTileCacheGetCompositorType(const RyTileCache *cache);
bool RyTileCacheIsValidCompositorType(uint32_t type);
// The table the cache calls; replacing it is for tests and later compositors.
RyTileCacheCompositor &RyTileCacheGetCompositor(RyTileCache *cache);

bool RyTileCacheIsValid(const RyTileCache *cache);
bool RyTileCacheIsFlushed(const RyTileCache *cache);

void RyTileCacheSetCacheLimit(RyTileCache *cache, uint32_t bytes);
uint32_t RyTileCacheGetCacheLimit(const RyTileCache *cache);
void RyTileCacheSetTileSize(RyTileCache *cache, uint32_t size);
uint32_t RyTileCacheGetTileSize(const RyTileCache *cache);
void RyTileCacheSetViewport(RyTileCache *cache, const RyRectangle &viewport);
RyRectangle RyTileCacheGetViewport(const RyTileCache *cache);
// Bytes held in textures.
uint32_t RyTileCacheGetTextureBytes(const RyTileCache *cache);

void RyTileCacheFlush(RyTileCache *cache);

// What the cache holds now and what its last frame did, for a script to see how well its window
// is cached.
struct RyTileCacheStatistics
{
    uint32_t tile_size;
    uint32_t cache_limit;
    uint32_t texture_bytes;
    // Tiles of the in-use list, those among them holding a texture and those of one colour.
    uint32_t cached_tiles;
    uint32_t textures;
    uint32_t solid_tiles;
    // Tiles given up and waiting for the next frame to destroy them, and records freed for
    // new tiles to take again.
    uint32_t discarded_tiles;
    uint32_t free_tiles;
    uint32_t sprites;
    // The last frame's scenery layers and the tiles it rendered.
    uint32_t scenery_layers;
    uint32_t rendered_scenery_tiles;
    uint32_t rendered_sprite_tiles;
};
RyTileCacheStatistics RyTileCacheGetStatistics(const RyTileCache *cache);

void RyTileCacheBeginFrame(RyTileCache *cache);
void RyTileCacheRenderScenery(RyTileCache *cache, RyTileCacheLayer &x_layer);
void RyTileCacheRenderSprite(RyTileCache *cache, RyTileCacheLayer &x_layer);
void RyTileCacheEndFrame(RyTileCache *cache);

// Plays the last frame's display list onto the surface for the region.
void RyTileCacheComposite(RyTileCache *cache, RyStackSurface &surface, RyGRegionRef region);
// False when the compositor takes no snapshots or a step fails.
[[nodiscard]] bool RyTileCacheSnapshot(RyTileCache *cache, RyGIntegerRectangle area,
                                       RyGImageRef &r_image);

// Between frames, as layers change; ids are the layers' ids in the last frame and rectangles
// device pixels.
void RyTileCacheInsertScenery(RyTileCache *cache, uint32_t id, RyGIntegerRectangle rect);
void RyTileCacheRemoveScenery(RyTileCache *cache, uint32_t id, RyGIntegerRectangle rect);
void RyTileCacheUpdateScenery(RyTileCache *cache, uint32_t id, RyGIntegerRectangle rect);
void RyTileCacheReshapeScenery(RyTileCache *cache, uint32_t id, RyGIntegerRectangle old_rect,
                               RyGIntegerRectangle new_rect);
void RyTileCacheRemoveSprite(RyTileCache *cache, uint32_t id);
// The rectangle is in the sprite's own pixels.
void RyTileCacheUpdateSprite(RyTileCache *cache, uint32_t id, RyGIntegerRectangle rect);
void RyTileCacheScrollSprite(RyTileCache *cache, uint32_t id, int32_t dx, int32_t dy);

// Fills the table with the software compositor (stack/compositing/software_compositor.cpp).
[[nodiscard]] bool RyTileCacheInstallSoftwareCompositor(RyTileCache *cache,
                                                        RyTileCacheCompositor &r_table);
