// The tile cache's layout and the steps its two halves share: the cache object with its records
// and lists (tile_cache.cpp) and the building of frames (tile_cache_frame.cpp). Tests read the
// layout to check that every record sits on one list and the texture bytes add up.
#pragma once

#include "stack/compositing/tile_cache.h"

// Tile ids are 16 bits and 0 names no tile.
constexpr uint32_t kRyTileCacheMaxRecords = 65536;
// A frame cell whose span is closed: an opaque tile covers it.
constexpr uint16_t kRyTileCacheClosed = 65535;

struct RyTileCacheTile
{
    // The span's topmost and bottommost scenery layer, or the sprite id and 0.
    uint16_t top;
    uint16_t bottom;
    uint16_t next;
    uint16_t previous;
    // The cell of a scenery tile, the place in its sprite's grid for a sprite tile.
    uint16_t column;
    uint16_t row;
    // 0 nothing visible, 127 partly transparent, 255 opaque; a solid tile's colour's alpha.
    uint8_t opacity_class;
    bool solid;
    // Null while the record holds no texture: a record gives its handle up with the texture.
    void *texture;
    uint32_t color;
};

struct RyTileCacheList
{
    uint16_t head;
    uint16_t tail;
};

struct RyTileCacheIds
{
    uint16_t *ids;
    uint32_t count;
    uint32_t capacity;
};

struct RyTileCacheSprite
{
    // Null for a free record.
    RyTileCacheDrawCallback callback;
    void *context;
    // Where the layer's (0, 0) lies in the grid's space.
    int32_t origin_x;
    int32_t origin_y;
    // Grid bounds in tiles, right and bottom exclusive.
    uint8_t left;
    uint8_t top;
    uint8_t right;
    uint8_t bottom;
    uint16_t *grid;
};

struct RyTileCacheFrameCell
{
    uint16_t first;
    uint16_t last;
    uint16_t first_old;
    uint16_t last_old;
};

struct RyTileCacheSceneryLayer
{
    RyTileCacheDrawCallback callback;
    void *context;
    // Where the layer draws, in viewport pixels: a layer away from every new tile is not asked.
    RyGIntegerRectangle region;
};

struct RyTileCache
{
    bool valid;
    bool flushed;
    uint32_t tile_size;
    uint32_t texture_bytes;
    uint32_t budget;
    uint32_t compositor_type;
    RyTileCacheCompositor compositor;
    RyRectangle viewport;
    uint32_t columns;
    uint32_t rows;
    // columns × rows lists of scenery tile ids, row by row.
    RyTileCacheIds *cells;
    RyTileCacheSprite *sprites;
    uint32_t sprite_count;
    RyTileCacheTile *tiles;
    uint32_t next_tile;
    uint32_t tile_capacity;
    RyTileCacheList in_use;
    RyTileCacheList discard;
    RyTileCacheList free;
    // The first tile of the in-use list the current frame has not used.
    uint16_t eviction_boundary;
    RyTileCacheIds display_list;
    // Indexed by a scenery layer's id in the last frame: its index in this one.
    uint16_t *renumbering;
    uint32_t renumbering_count;
    RyTileCacheSceneryLayer *scenery;
    uint32_t scenery_count;
    uint32_t scenery_capacity;
    RyTileCacheIds new_scenery;
    RyTileCacheIds new_sprites;
    RyTileCacheFrameCell *frame_cells;
    uint32_t *tile_buffer;
};

// Divisions by the tile size rounding down and up, for negative numbers too.
int32_t RyTileCacheFloorDiv(const RyTileCache *cache, int32_t n);
int32_t RyTileCacheCeilDiv(const RyTileCache *cache, int32_t n);

struct RyTileCacheBounds
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
// Every cell the rectangle meets, and every cell it covers whole.
RyTileCacheBounds RyTileCacheOuterBounds(const RyTileCache *cache, RyGIntegerRectangle rect);
RyTileCacheBounds RyTileCacheInnerBounds(const RyTileCache *cache, RyGIntegerRectangle rect);

// Ids of tiles: a new record at the head of the in-use list (0 and the cache invalid when every id
// is taken), touching one the frame uses, giving one up to the discard list.
uint16_t RyTileCacheAllocateTile(RyTileCache *cache);
void RyTileCacheTouchTile(RyTileCache *cache, uint16_t id);
void RyTileCacheGiveUpTile(RyTileCache *cache, uint16_t id);
// Takes the id out of its cell's list and gives the tile up.
void RyTileCacheGiveUpSceneryTile(RyTileCache *cache, uint16_t id);
// Moves the discard list to the free list, destroying the textures.
void RyTileCacheDiscardTiles(RyTileCache *cache);
// A tile-size square of premultiplied pixels becomes the tile's colour or texture.
void RyTileCacheStoreTile(RyTileCache *cache, uint16_t id, const uint32_t *pixels,
                          uint32_t bitmap_width, uint32_t stride);

[[nodiscard]] bool RyTileCacheAppendId(RyTileCacheIds &x_ids, uint16_t id, uint32_t first);
void RyTileCacheFreeIds(RyTileCacheIds &x_ids);
