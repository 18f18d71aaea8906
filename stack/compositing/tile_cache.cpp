// The tile cache object: its settings, its grid of cells, the tile records threaded on three
// lists (in use, most recent first; given up, waiting for the next frame to destroy their
// textures; free), the byte budget that evicts the least recently used tiles, invalidation as
// layers change, and playing the display list through the compositor.
//
// Every list is threaded through the records by 16-bit ids, so touching, giving up, evicting and
// recycling a tile cost constant time. A record gives up its texture handle when the texture is
// destroyed, so a flush destroys only live textures and the texture bytes end at 0.
#include <cstring>

#include "foundation/values/memory.h"
#include "stack/compositing/tile_cache_internal.h"

namespace
{

// Four bytes per pixel, so a 64-pixel tile costs 16384 bytes. The same figure is added on creation
// and subtracted on destruction, which is why the tile size may change only after a flush.
uint32_t TileBytes(const RyTileCache *cache)
{
    return cache->tile_size * cache->tile_size * 4;
}

// The tile must be on the list passed in: when it has no neighbour on one side, that list's head
// or tail is rewritten. Id 0 marks the end of a chain, so record 0 is never handed out.
void Unlink(RyTileCache *cache, RyTileCacheList &x_list, uint16_t id)
{
    RyTileCacheTile &tile = cache->tiles[id];
    if (tile.previous != 0)
        cache->tiles[tile.previous].next = tile.next;
    else
        x_list.head = tile.next;
    if (tile.next != 0)
        cache->tiles[tile.next].previous = tile.previous;
    else
        x_list.tail = tile.previous;
    tile.next = tile.previous = 0;
}

// Overwrites both links, so the tile must already be off its former list. On an empty list the
// tile becomes the tail as well.
void LinkAtHead(RyTileCache *cache, RyTileCacheList &x_list, uint16_t id)
{
    RyTileCacheTile &tile = cache->tiles[id];
    tile.previous = 0;
    tile.next = x_list.head;
    if (x_list.head != 0)
        cache->tiles[x_list.head].previous = id;
    else
        x_list.tail = id;
    x_list.head = id;
}

// Steps the boundary one tile towards the tail when the boundary tile itself is about to move. It
// must run before Unlink, which zeroes the next link read here. If the boundary was the tail it
// becomes 0, and Evict then refuses.
void PassBoundary(RyTileCache *cache, uint16_t id)
{
    if (cache->eviction_boundary == id) cache->eviction_boundary = cache->tiles[id].next;
}

// Solid tiles hold no texture and were never counted in texture_bytes, so they leave early.
// Clearing the handle makes a second call harmless and keeps the byte count from being reduced
// twice.
void DestroyTexture(RyTileCache *cache, RyTileCacheTile &x_tile)
{
    if (x_tile.solid || x_tile.texture == nullptr) return;
    if (cache->compositor.destroy_tile != nullptr)
        cache->compositor.destroy_tile(cache->compositor.context, x_tile.texture);
    x_tile.texture = nullptr;
    cache->texture_bytes -= TileBytes(cache);
}

// Closes the gap and keeps the order: removing 7 from {5, 7, 9} moves one id and leaves {5, 9}. An
// id that is absent changes nothing, and a list that becomes empty gives its storage back.
void RemoveId(RyTileCacheIds &x_ids, uint16_t id)
{
    for (uint32_t i = 0; i < x_ids.count; i++)
        if (x_ids.ids[i] == id)
        {
            std::memmove(x_ids.ids + i, x_ids.ids + i + 1,
                         (x_ids.count - i - 1) * sizeof(uint16_t));
            if (--x_ids.count == 0) RyTileCacheFreeIds(x_ids);
            return;
        }
}

// Cells are stored row by row: with 10 columns, row 2 and column 3 give index 23. Null means the
// tile's place lies outside the current grid.
RyTileCacheIds *CellOf(RyTileCache *cache, const RyTileCacheTile &tile)
{
    if (tile.column >= cache->columns || tile.row >= cache->rows) return nullptr;
    return &cache->cells[tile.row * cache->columns + tile.column];
}

// The grid holds just the sprite's own extent, with right and bottom exclusive. For left 2, right
// 6 and top 1, column 3 of row 2 is place 1 * 4 + 1 = 5.
uint16_t *SpriteGridPlace(RyTileCacheSprite &sprite, uint32_t column, uint32_t row)
{
    if (sprite.grid == nullptr || column < sprite.left || column >= sprite.right ||
        row < sprite.top || row >= sprite.bottom)
        return nullptr;
    return &sprite.grid[(row - sprite.top) * uint32_t(sprite.right - sprite.left) +
                        (column - sprite.left)];
}

// Least recently used first, among the tiles this frame has not used.
bool Evict(RyTileCache *cache)
{
    uint16_t id = cache->in_use.tail;
    // A boundary of 0 means no tile behind it is left to evict, even though the list itself may
    // not be empty.
    if (cache->eviction_boundary == 0 || id == 0) return false;
    RyTileCacheTile &tile = cache->tiles[id];
    // A nonzero bottom marks a scenery tile, found through its cell; otherwise top is a sprite's
    // one-based id. Whichever place names this tile must forget it now, because the record goes
    // straight to the free list and its id can be reused for another tile.
    if (tile.bottom != 0)
    {
        if (RyTileCacheIds *cell = CellOf(cache, tile)) RemoveId(*cell, id);
    }
    else if (tile.top != 0 && tile.top <= cache->sprite_count)
    {
        if (uint16_t *place = SpriteGridPlace(cache->sprites[tile.top - 1], tile.column, tile.row))
            *place = 0;
    }
    DestroyTexture(cache, tile);
    PassBoundary(cache, id);
    Unlink(cache, cache->in_use, id);
    LinkAtHead(cache, cache->free, id);
    return true;
}

// Evicting a solid tile frees no bytes, so several evictions may pass before one texture fits.
// With 256-pixel tiles (262144 bytes), a budget of 1000000 and 786432 bytes held, losing one
// textured tile is enough. When nothing more can be evicted the cache becomes invalid.
bool MakeRoomForTexture(RyTileCache *cache)
{
    // The sum is taken in 64 bits so that it can't wrap around and appear to fit the budget.
    while (uint64_t(cache->texture_bytes) + TileBytes(cache) > cache->budget)
        if (!Evict(cache))
        {
            cache->valid = false;
            return false;
        }
    return true;
}

// Narrowing without the clamp would wrap: an x of 40000 becomes 32767 here instead of a negative
// number, and a width of -5 becomes 0.
RyRectangle ClampRectangle(int32_t x, int32_t y, int32_t width, int32_t height)
{
    auto clamp = [](int32_t v, int32_t low, int32_t high) {
        return v < low ? low : v > high ? high : v;
    };
    return {int16_t(clamp(x, -32768, 32767)), int16_t(clamp(y, -32768, 32767)),
            uint16_t(clamp(width, 0, 65535)), uint16_t(clamp(height, 0, 65535))};
}

// The display list from its end back: tiles at their cells, sprite layers between their
// header's opening 0 and their closing 0.
bool Play(RyTileCache *cache)
{
    const RyTileCacheCompositor &compositor = cache->compositor;
    const uint16_t *entries = cache->display_list.ids;
    int32_t origin_x = cache->viewport.x, origin_y = cache->viewport.y;
    int32_t ts = int32_t(cache->tile_size);
    bool in_layer = false;
    uint32_t i = cache->display_list.count;
    while (i > 0)
    {
        uint16_t entry = entries[--i];
        if (entry == 0 && !in_layer)
        {
            // A layer header takes 13 more entries: six 32-bit values of two entries each, and one
            // packed entry. A shorter remainder would run i below 0.
            if (i < 13) return false;
            // Reading backwards meets the low half first. Low 0x0005 followed by high 0x0001 gives
            // 0x00010005, or 65541. Halves that happen to be 0 are consumed here and so are not
            // mistaken for layer markers.
            auto word = [&]()
            {
                uint32_t low = entries[--i];
                uint32_t high = entries[--i];
                return int32_t((high << 16) | low);
            };
            // The order of these reads is the format: each call moves i, so swapping two of them
            // would swap their values.
            int32_t offset_x = word(), offset_y = word();
            int32_t clip_x = word(), clip_y = word(), clip_width = word(), clip_height = word();
            // Opacity is the high byte and ink the low one, so 0x800A means opacity 128 and ink
            // 10.
            uint16_t packed = entries[--i];
            if (compositor.begin_layer != nullptr &&
                !compositor.begin_layer(compositor.context,
                                        ClampRectangle(clip_x, clip_y, clip_width, clip_height),
                                        packed >> 8, packed & 0xFF))
                return false;
            in_layer = true;
            // Tiles inside the layer are placed by their column and row in the sprite, shifted by
            // the layer's offset. The closing 0 puts the plain viewport origin back for the
            // scenery that follows.
            origin_x = cache->viewport.x + offset_x;
            origin_y = cache->viewport.y + offset_y;
            continue;
        }
        if (entry == 0)
        {
            if (compositor.end_layer != nullptr && !compositor.end_layer(compositor.context))
                return false;
            in_layer = false;
            origin_x = cache->viewport.x;
            origin_y = cache->viewport.y;
            continue;
        }
        const RyTileCacheTile &tile = cache->tiles[entry];
        int32_t x = origin_x + int32_t(tile.column) * ts, y = origin_y + int32_t(tile.row) * ts;
        if (!tile.solid)
        {
            if (tile.texture != nullptr && compositor.composite_tile != nullptr &&
                !compositor.composite_tile(compositor.context, x, y, tile.texture))
                return false;
        }
        else if (tile.opacity_class != 0 && compositor.composite_color != nullptr &&
                 !compositor.composite_color(compositor.context, x, y, tile.color))
            return false;
    }
    return true;
}

// Gives up the scenery tiles of the cells the rectangle meets whose span passes the test.
template <typename Test> void GiveUpScenery(RyTileCache *cache, RyGIntegerRectangle rect, Test test)
{
    if (!cache->valid) return;
    RyTileCacheBounds bounds = RyTileCacheOuterBounds(cache, rect);
    for (int32_t row = bounds.top; row < bounds.bottom; row++)
        for (int32_t column = bounds.left; column < bounds.right; column++)
        {
            RyTileCacheIds &cell = cache->cells[uint32_t(row) * cache->columns + uint32_t(column)];
            // Giving a tile up removes its id from this same cell and shifts the later ids down.
            // Going backwards keeps the unvisited ones in place: dropping 6 from {4, 6, 8} leaves
            // 4 next, whereas a forward walk would skip 8.
            for (uint32_t i = cell.count; i > 0; i--)
            {
                uint16_t id = cell.ids[i - 1];
                if (test(cache->tiles[id])) RyTileCacheGiveUpSceneryTile(cache, id);
            }
        }
}

// Sprite ids count from 1 and slots from 0. After a flush the old ids name nothing, and a slot
// without a callback is not in use, so both give null.
RyTileCacheSprite *SpriteOf(RyTileCache *cache, uint32_t id)
{
    if (!cache->valid || cache->flushed || id == 0 || id > cache->sprite_count) return nullptr;
    RyTileCacheSprite &sprite = cache->sprites[id - 1];
    return sprite.callback != nullptr ? &sprite : nullptr;
}

// The place is zeroed along with giving the tile up, so a later pass can't give up the same id
// again and move it between lists wrongly.
void GiveUpSpritePlaces(RyTileCache *cache, RyTileCacheSprite &sprite, RyTileCacheBounds bounds)
{
    for (int32_t row = bounds.top; row < bounds.bottom; row++)
        for (int32_t column = bounds.left; column < bounds.right; column++)
        {
            uint16_t *place = SpriteGridPlace(sprite, uint32_t(column), uint32_t(row));
            if (place == nullptr || *place == 0) continue;
            RyTileCacheGiveUpTile(cache, *place);
            *place = 0;
        }
}

// Releases the id storage inside the cells; the array of cells stays with the caller.
void FreeCells(RyTileCacheIds *cells, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
        RyTileCacheFreeIds(cells[i]);
}

} // namespace

// Rounds towards minus infinity, where plain division rounds towards 0. With 64-pixel tiles, -1
// gives -1, -64 gives -1 and -65 gives -2. Working in 64 bits lets the most negative n be negated
// without overflow.
int32_t RyTileCacheFloorDiv(const RyTileCache *cache, int32_t n)
{
    int64_t ts = cache->tile_size;
    return int32_t(n >= 0 ? n / ts : -((ts - n - 1) / ts));
}

// Rounds towards plus infinity: with 64-pixel tiles, 1 and 64 give 1, -63 gives 0 and -65 gives
// -1. The 64-bit sum keeps n + ts - 1 from overflowing near the top of the range.
int32_t RyTileCacheCeilDiv(const RyTileCache *cache, int32_t n)
{
    int64_t ts = cache->tile_size;
    return int32_t(n >= 0 ? (n + ts - 1) / ts : -((-int64_t(n)) / ts));
}

// Finds the cells the rectangle touches, even partly, with right and bottom exclusive. For
// 64-pixel tiles and a viewport at 0, x 70 and width 60 give columns 1 and 2. A rectangle outside
// the grid ends with an empty or reversed range, over which loops do nothing.
RyTileCacheBounds RyTileCacheOuterBounds(const RyTileCache *cache, RyGIntegerRectangle rect)
{
    int32_t x = rect.x - cache->viewport.x, y = rect.y - cache->viewport.y;
    RyTileCacheBounds bounds = {RyTileCacheFloorDiv(cache, x), RyTileCacheFloorDiv(cache, y),
                                RyTileCacheCeilDiv(cache, int32_t(int64_t(x) + rect.width)),
                                RyTileCacheCeilDiv(cache, int32_t(int64_t(y) + rect.height))};
    if (bounds.left < 0) bounds.left = 0;
    if (bounds.top < 0) bounds.top = 0;
    if (bounds.right > int32_t(cache->columns)) bounds.right = int32_t(cache->columns);
    if (bounds.bottom > int32_t(cache->rows)) bounds.bottom = int32_t(cache->rows);
    return bounds;
}

// Finds the cells lying wholly inside the rectangle, so the rounding is the reverse of the outer
// bounds. For 64-pixel tiles, x 64 and width 128 give columns 1 and 2, while x 70 and width 20
// give left 2 and right 1, which callers must treat as empty.
RyTileCacheBounds RyTileCacheInnerBounds(const RyTileCache *cache, RyGIntegerRectangle rect)
{
    int32_t x = rect.x - cache->viewport.x, y = rect.y - cache->viewport.y;
    RyTileCacheBounds bounds = {RyTileCacheCeilDiv(cache, x), RyTileCacheCeilDiv(cache, y),
                                RyTileCacheFloorDiv(cache, int32_t(int64_t(x) + rect.width)),
                                RyTileCacheFloorDiv(cache, int32_t(int64_t(y) + rect.height))};
    if (bounds.left < 0) bounds.left = 0;
    if (bounds.top < 0) bounds.top = 0;
    if (bounds.right > int32_t(cache->columns)) bounds.right = int32_t(cache->columns);
    if (bounds.bottom > int32_t(cache->rows)) bounds.bottom = int32_t(cache->rows);
    return bounds;
}

// Capacity starts at first, which must be above 0, and doubles when full: 4, 8, 16. On failure the
// list keeps its ids and count, and the valid flag is not touched, so the caller has to act on the
// result.
bool RyTileCacheAppendId(RyTileCacheIds &x_ids, uint16_t id, uint32_t first)
{
    if (x_ids.count == x_ids.capacity)
    {
        uint32_t capacity = x_ids.capacity == 0 ? first : x_ids.capacity * 2;
        uint16_t *grown;
        if (!RyMemoryReallocateUnits(x_ids.ids, capacity, grown)) return false;
        x_ids.ids = grown;
        x_ids.capacity = capacity;
    }
    x_ids.ids[x_ids.count++] = id;
    return true;
}

void RyTileCacheFreeIds(RyTileCacheIds &x_ids)
{
    RyMemoryDeallocate(x_ids.ids);
    x_ids = {nullptr, 0, 0};
}

// Returns 0 on failure, after clearing the valid flag. The new tile is in use and most recent, but
// the caller must still record its id in a cell or a sprite grid. Growing can move the records, so
// a reference to a tile must not be kept across this call.
uint16_t RyTileCacheAllocateTile(RyTileCache *cache)
{
    // The record that has been free the longest is reused before a fresh one is taken.
    uint16_t id = cache->free.tail;
    if (id != 0)
        Unlink(cache, cache->free, id);
    else
    {
        if (cache->next_tile >= kRyTileCacheMaxRecords)
        {
            cache->valid = false;
            return 0;
        }
        if (cache->next_tile == cache->tile_capacity)
        {
            uint32_t capacity = cache->tile_capacity == 0 ? 4 : cache->tile_capacity * 2;
            if (capacity > kRyTileCacheMaxRecords) capacity = kRyTileCacheMaxRecords;
            RyTileCacheTile *grown;
            if (!RyMemoryReallocateUnits(cache->tiles, capacity, grown))
            {
                cache->valid = false;
                return 0;
            }
            std::memset(grown + cache->tile_capacity, 0,
                        (capacity - cache->tile_capacity) * sizeof(RyTileCacheTile));
            // Id 0 means no tile, so numbering starts at 1: the first four records supply ids 1 to
            // 3 before the array grows to 8.
            if (cache->tile_capacity == 0) cache->next_tile = 1;
            cache->tiles = grown;
            cache->tile_capacity = capacity;
        }
        id = uint16_t(cache->next_tile++);
    }
    cache->tiles[id] = {};
    LinkAtHead(cache, cache->in_use, id);
    return id;
}

// Shields the tile from eviction by moving it ahead of the boundary. With 3, 5, 2 in use and the
// boundary at 3, touching 5 gives 5, 3, 2 with the boundary still at 3; touching 3 instead moves
// the boundary on to its old neighbour.
void RyTileCacheTouchTile(RyTileCache *cache, uint16_t id)
{
    PassBoundary(cache, id);
    Unlink(cache, cache->in_use, id);
    LinkAtHead(cache, cache->in_use, id);
}

// The texture survives until the discard list is emptied. The caller must itself clear the cell or
// grid place that names the tile, which has to be on the in-use list.
void RyTileCacheGiveUpTile(RyTileCache *cache, uint16_t id)
{
    PassBoundary(cache, id);
    Unlink(cache, cache->in_use, id);
    LinkAtHead(cache, cache->discard, id);
}

void RyTileCacheGiveUpSceneryTile(RyTileCache *cache, uint16_t id)
{
    if (RyTileCacheIds *cell = CellOf(cache, cache->tiles[id])) RemoveId(*cell, id);
    RyTileCacheGiveUpTile(cache, id);
}

// Relinking changes just the links, so the texture handle is still there to destroy afterwards.
// Each pass takes the tail off the list, which is what ends the loop.
void RyTileCacheDiscardTiles(RyTileCache *cache)
{
    while (uint16_t id = cache->discard.tail)
    {
        Unlink(cache, cache->discard, id);
        LinkAtHead(cache, cache->free, id);
        DestroyTexture(cache, cache->tiles[id]);
    }
}

// The tile must already be allocated. The stride is in bytes, and failure clears the valid flag
// instead of returning a result.
void RyTileCacheStoreTile(RyTileCache *cache, uint16_t id, const uint32_t *pixels,
                          uint32_t bitmap_width, uint32_t stride)
{
    uint32_t ts = cache->tile_size;
    if (bitmap_width != ts)
    {
        if (cache->tile_buffer == nullptr &&
            !RyMemoryAllocateUnits(size_t(ts) * ts, cache->tile_buffer))
        {
            cache->valid = false;
            return;
        }
        for (uint32_t row = 0; row < ts; row++)
            std::memcpy(cache->tile_buffer + size_t(row) * ts,
                        reinterpret_cast<const uint8_t *>(pixels) + size_t(row) * stride, ts * 4);
        pixels = cache->tile_buffer;
        stride = ts * 4;
    }
    // The OR and the AND of the pixels agree exactly when all the pixels are equal. 0xFF000000
    // with 0xFFFFFFFF gives 0xFFFFFFFF against 0xFF000000, so that tile needs a texture.
    uint32_t any = 0, all = 0xFFFFFFFF;
    for (uint32_t row = 0; row < ts; row++)
    {
        const uint32_t *line = reinterpret_cast<const uint32_t *>(
            reinterpret_cast<const uint8_t *>(pixels) + size_t(row) * stride);
        for (uint32_t column = 0; column < ts; column++)
        {
            any |= line[column];
            all &= line[column];
        }
    }
    RyTileCacheTile &tile = cache->tiles[id];
    // A tile of one colour is kept as a number, costing neither a texture nor any budget. Its
    // opacity class is its exact alpha.
    if (any == all)
    {
        tile.solid = true;
        tile.color = any;
        tile.opacity_class = uint8_t(any >> 24);
        return;
    }
    // Room is made before the texture exists, so the bytes held don't pass the budget even
    // briefly.
    if (!MakeRoomForTexture(cache)) return;
    tile.solid = false;
    // The ANDed alpha is 255 only if every pixel is opaque. Alphas 255 and 254 give 254, so the
    // tile gets 127, meaning not wholly opaque.
    tile.opacity_class = (all >> 24) == 255 ? 255 : 127;
    void *texture = nullptr;
    if (cache->compositor.create_tile == nullptr ||
        !cache->compositor.create_tile(cache->compositor.context, int32_t(ts), pixels, stride,
                                       texture))
    {
        cache->valid = false;
        return;
    }
    tile.texture = texture;
    // Counted only once creation has succeeded, to match the subtraction in DestroyTexture.
    cache->texture_bytes += ts * ts * 4;
}

// The tile size must be above 0, because the grid arithmetic divides by it. On failure r_cache is
// not written.
bool RyTileCacheCreate(uint32_t tile_size, uint32_t budget, RyTileCache *&r_cache)
{
    RyTileCache *cache;
    if (!RyMemoryNew(cache)) return false;
    cache->valid = true;
    cache->tile_size = tile_size;
    cache->budget = budget;
    r_cache = cache;
    return true;
}

// Accepts null. The flush comes first because the textures need the compositor's context to be
// destroyed, and because it frees the sprites' grids before the sprite array goes.
void RyTileCacheDestroy(RyTileCache *cache)
{
    if (cache == nullptr) return;
    RyTileCacheFlush(cache);
    if (cache->compositor.destroy != nullptr) cache->compositor.destroy(cache->compositor.context);
    FreeCells(cache->cells, cache->columns * cache->rows);
    RyMemoryDeallocate(cache->cells);
    RyMemoryDeallocate(cache->sprites);
    RyMemoryDeallocate(cache->tiles);
    RyTileCacheFreeIds(cache->display_list);
    RyMemoryDeallocate(cache->renumbering);
    RyMemoryDeallocate(cache->scenery);
    RyTileCacheFreeIds(cache->new_scenery);
    RyTileCacheFreeIds(cache->new_sprites);
    RyMemoryDeallocate(cache->frame_cells);
    RyMemoryDeallocate(cache->tile_buffer);
    RyMemoryDelete(cache);
}

// Texture handles belong to the compositor that made them, so they are flushed before it is
// destroyed. A type other than software leaves an empty table. The failure flag is set last, since
// the flush would turn it back to valid.
void RyTileCacheSetCompositor(RyTileCache *cache, uint32_t type)
{
    RyTileCacheFlush(cache);
    if (cache->compositor.destroy != nullptr) cache->compositor.destroy(cache->compositor.context);
    cache->compositor = {};
    cache->compositor_type = type;
    if (type == kRyTileCacheCompositorSoftware &&
        !RyTileCacheInstallSoftwareCompositor(cache, cache->compositor))
        cache->valid = false;
}

uint32_t RyTileCacheGetCompositorType(const RyTileCache *cache)
{
    return cache->compositor_type;
}

bool RyTileCacheIsValidCompositorType(uint32_t type)
{
    return type == kRyTileCacheCompositorNone || type == kRyTileCacheCompositorSoftware;
}

RyTileCacheCompositor &RyTileCacheGetCompositor(RyTileCache *cache)
{
    return cache->compositor;
}

bool RyTileCacheIsValid(const RyTileCache *cache)
{
    return cache->valid;
}

bool RyTileCacheIsFlushed(const RyTileCache *cache)
{
    return cache->flushed;
}

// A limit below the bytes held drops the whole cache instead of evicting tile by tile: holding
// 786432 bytes, a limit of 500000 flushes and one of 786432 does not. A limit smaller than one
// tile makes the first textured tile invalidate the cache.
void RyTileCacheSetCacheLimit(RyTileCache *cache, uint32_t bytes)
{
    if (bytes < cache->texture_bytes) RyTileCacheFlush(cache);
    cache->budget = bytes;
}

uint32_t RyTileCacheGetCacheLimit(const RyTileCache *cache)
{
    return cache->budget;
}

void RyTileCacheSetTileSize(RyTileCache *cache, uint32_t size)
{
    if (size == cache->tile_size) return;
    // Runs under the old size, so the textures are subtracted at the size they were added with.
    RyTileCacheFlush(cache);
    cache->tile_size = size;
    RyRectangle viewport = cache->viewport;
    // Setting an unchanged viewport returns early, so it is first emptied to force a grid of the
    // new cell size. The local copy is needed because this call overwrites the stored one.
    RyTileCacheSetViewport(cache, {0, 0, 0, 0});
    RyTileCacheSetViewport(cache, viewport);
}

uint32_t RyTileCacheGetTileSize(const RyTileCache *cache)
{
    return cache->tile_size;
}

// Builds the new grid beside the old one, moves over the cells worth keeping and gives up the
// tiles of the rest. If the new grid can't be allocated, the old grid and viewport stay in step
// and the cache becomes invalid; the next call then flushes first.
void RyTileCacheSetViewport(RyTileCache *cache, const RyRectangle &viewport)
{
    if (!cache->valid) RyTileCacheFlush(cache);
    const RyRectangle &old = cache->viewport;
    if (viewport.x == old.x && viewport.y == old.y && viewport.width == old.width &&
        viewport.height == old.height)
        return;
    uint32_t ts = cache->tile_size;
    // Rounded up so that a partly covered edge gets a cell: width 1000 with 256-pixel tiles needs
    // 4 columns.
    uint32_t columns = (viewport.width + ts - 1) / ts, rows = (viewport.height + ts - 1) / ts;
    RyTileCacheIds *cells = nullptr;
    if (columns * rows != 0 && !RyMemoryNewArray(size_t(columns) * rows, cells))
    {
        cache->valid = false;
        return;
    }
    // Cells are counted from the viewport's corner, so they keep their meaning only if that corner
    // stays put.
    if (viewport.x == old.x && viewport.y == old.y)
    {
        // Rounded down, unlike the new grid: of a 1000-pixel width, 3 columns of 256 lay fully
        // inside. The fourth was cut by the old edge and is not carried over.
        uint32_t kept_columns = old.width / ts, kept_rows = old.height / ts;
        if (kept_columns > columns) kept_columns = columns;
        if (kept_rows > rows) kept_rows = rows;
        for (uint32_t row = 0; row < kept_rows; row++)
            for (uint32_t column = 0; column < kept_columns; column++)
            {
                RyTileCacheIds &cell = cache->cells[row * cache->columns + column];
                cells[row * columns + column] = cell;
                // Ownership of the id storage passes to the new cell. Without this reset the loop
                // below would give up the kept tiles and free their list.
                cell = {nullptr, 0, 0};
            }
    }
    for (uint32_t i = 0; i < cache->columns * cache->rows; i++)
    {
        RyTileCacheIds &cell = cache->cells[i];
        for (uint32_t k = 0; k < cell.count; k++)
            RyTileCacheGiveUpTile(cache, cell.ids[k]);
        RyTileCacheFreeIds(cell);
    }
    RyMemoryDeallocate(cache->cells);
    cache->cells = cells;
    cache->columns = columns;
    cache->rows = rows;
    // Assigned last, because old refers to this very field.
    cache->viewport = viewport;
}

RyRectangle RyTileCacheGetViewport(const RyTileCache *cache)
{
    return cache->viewport;
}

uint32_t RyTileCacheGetTextureBytes(const RyTileCache *cache)
{
    return cache->texture_bytes;
}

// Returns the cache to an empty, valid state while keeping the grid, the tile records and the
// settings. It is the way out of a failure, and it leaves the old sprite ids unusable through the
// flushed flag.
void RyTileCacheFlush(RyTileCache *cache)
{
    FreeCells(cache->cells, cache->columns * cache->rows);
    for (uint32_t i = 0; i < cache->sprite_count; i++)
    {
        RyMemoryDeallocate(cache->sprites[i].grid);
        cache->sprites[i] = {};
    }
    // Walks the records by id, so tiles on whichever list are covered. It must come before the
    // memset, which would lose the handles.
    for (uint32_t id = 1; id < cache->next_tile; id++)
        DestroyTexture(cache, cache->tiles[id]);
    if (cache->compositor.flush != nullptr) cache->compositor.flush(cache->compositor.context);
    if (cache->tiles != nullptr)
    {
        std::memset(cache->tiles, 0, cache->tile_capacity * sizeof(RyTileCacheTile));
        cache->next_tile = 1;
    }
    cache->valid = cache->flushed = true;
    cache->in_use = cache->discard = cache->free = {0, 0};
    cache->eviction_boundary = 0;
    // The tile ids in the list no longer mean anything; with a count of 0, compositing plays
    // nothing.
    cache->display_list.count = 0;
}

// end_frame is called only when begin_frame and the whole display list have succeeded.
void RyTileCacheComposite(RyTileCache *cache, RyStackSurface &surface, RyGRegionRef region)
{
    const RyTileCacheCompositor &compositor = cache->compositor;
    if (compositor.begin_frame != nullptr &&
        !compositor.begin_frame(compositor.context, surface, region))
        return;
    if (!Play(cache)) return;
    if (compositor.end_frame != nullptr) compositor.end_frame(compositor.context, surface);
}

// The display list is played into memory instead of a window. r_image is written only on success,
// and an empty area is refused before anything is allocated.
bool RyTileCacheSnapshot(RyTileCache *cache, RyGIntegerRectangle area, RyGImageRef &r_image)
{
    const RyTileCacheCompositor &compositor = cache->compositor;
    if (compositor.begin_snapshot == nullptr || compositor.end_snapshot == nullptr) return false;
    if (area.width <= 0 || area.height <= 0) return false;
    RyGRaster raster = {kRyGRasterFormatXRGB, uint32_t(area.width), uint32_t(area.height),
                        uint32_t(area.width) * 4, nullptr};
    if (!RyMemoryAllocate(size_t(raster.stride) * raster.height, raster.pixels)) return false;
    RyGImageRef image;
    // The steps run in this order and stop at the first failure. Until the last one succeeds the
    // pixels belong to this function, which frees them; after that they belong to the image.
    if (!compositor.begin_snapshot(compositor.context, area, raster) || !Play(cache) ||
        !compositor.end_snapshot(compositor.context, area, raster) ||
        !RyGImageCreateWithRasterAndRelease(raster, image))
    {
        RyMemoryDeallocate(raster.pixels);
        return false;
    }
    r_image = image;
    return true;
}

// A layer entering between id - 1 and id spoils just the tiles that cover both. For id 4, a tile
// of layers 2 to 5 goes, while 1 to 3 and 4 to 6 stay. Ids 0 and 1 have no layer above them to be
// parted from.
void RyTileCacheInsertScenery(RyTileCache *cache, uint32_t id, RyGIntegerRectangle rect)
{
    if (id <= 1) return;
    GiveUpScenery(cache, rect,
                  [id](const RyTileCacheTile &tile)
                  { return tile.top <= id - 1 && tile.bottom >= id; });
}

// Gives up the tiles whose span includes the layer: for id 4, spans 2 to 5 and 4 to 4 go, and 5 to
// 7 stays.
void RyTileCacheRemoveScenery(RyTileCache *cache, uint32_t id, RyGIntegerRectangle rect)
{
    GiveUpScenery(cache, rect,
                  [id](const RyTileCacheTile &tile)
                  { return tile.top <= id && id <= tile.bottom; });
}

// Changed content spoils the same tiles as removal does, since the layer's pixels are merged into
// them.
void RyTileCacheUpdateScenery(RyTileCache *cache, uint32_t id, RyGIntegerRectangle rect)
{
    RyTileCacheRemoveScenery(cache, id, rect);
}

// The old area loses the tiles that include the layer. In the new area, tiles spanning both id and
// id + 1 go too: for id 4, a span of 2 to 5 goes and 5 to 7 stays. A layer with id 0 stops after
// the first pass.
void RyTileCacheReshapeScenery(RyTileCache *cache, uint32_t id, RyGIntegerRectangle old_rect,
                               RyGIntegerRectangle new_rect)
{
    RyTileCacheRemoveScenery(cache, id, old_rect);
    if (id == 0) return;
    GiveUpScenery(cache, new_rect,
                  [id](const RyTileCacheTile &tile)
                  { return tile.top <= id && tile.bottom >= id + 1; });
}

// Gives up the sprite's tiles over its whole extent; the slot and its grid remain.
void RyTileCacheRemoveSprite(RyTileCache *cache, uint32_t id)
{
    RyTileCacheSprite *sprite = SpriteOf(cache, id);
    if (sprite == nullptr) return;
    GiveUpSpritePlaces(cache, *sprite, {sprite->left, sprite->top, sprite->right, sprite->bottom});
}

// The rectangle is shifted by the sprite's origin into grid pixels, rounded outwards to tiles and
// cut to the grid's extent. With 64-pixel tiles, origin -20, x 100 and width 60 cover 80 to 140,
// which is columns 1 and 2.
void RyTileCacheUpdateSprite(RyTileCache *cache, uint32_t id, RyGIntegerRectangle rect)
{
    RyTileCacheSprite *sprite = SpriteOf(cache, id);
    if (sprite == nullptr) return;
    int32_t x = int32_t(int64_t(sprite->origin_x) + rect.x);
    int32_t y = int32_t(int64_t(sprite->origin_y) + rect.y);
    RyTileCacheBounds bounds = {RyTileCacheFloorDiv(cache, x), RyTileCacheFloorDiv(cache, y),
                                RyTileCacheCeilDiv(cache, int32_t(int64_t(x) + rect.width)),
                                RyTileCacheCeilDiv(cache, int32_t(int64_t(y) + rect.height))};
    if (bounds.left < sprite->left) bounds.left = sprite->left;
    if (bounds.top < sprite->top) bounds.top = sprite->top;
    if (bounds.right > sprite->right) bounds.right = sprite->right;
    if (bounds.bottom > sprite->bottom) bounds.bottom = sprite->bottom;
    GiveUpSpritePlaces(cache, *sprite, bounds);
}

// Moves the origin alone, so the tiles stay as they are and later updates map to shifted places.
// Scrolling by 10 from origin 0 makes it -10, and own pixel 30 then lands at 20.
void RyTileCacheScrollSprite(RyTileCache *cache, uint32_t id, int32_t dx, int32_t dy)
{
    RyTileCacheSprite *sprite = SpriteOf(cache, id);
    if (sprite == nullptr) return;
    sprite->origin_x -= dx;
    sprite->origin_y -= dy;
}
