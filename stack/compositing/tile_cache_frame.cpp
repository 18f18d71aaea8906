// Building a frame of the tile cache. Layers arrive topmost first; each grid cell collects the
// span of consecutive scenery layers that meet it, until an opaque layer covers the cell or a
// sprite passes over it, and the span becomes one tile: the cell's tile of the last frame when the
// same layers spanned it, else a new one. Sprites take tiles in a grid of their own. At frame end
// the missing tiles are rendered, each sprite's in one bitmap and all scenery in another, drawing
// every scenery layer once from the bottom up and storing each tile as soon as its span is done.
#include <algorithm>
#include <cstring>

#include "foundation/values/memory.h"
#include "stack/compositing/tile_cache_internal.h"

namespace
{

// A frame runs as begin, then one call per scenery or sprite layer from the topmost down, then
// end. The layer calls draw nothing: they fill the display list with tile ids and queue the tiles
// still to be drawn, and the pixels are made at the end. The frame cells carry the state from one
// layer call to the next, so the order of the calls decides which layers share a tile and which
// are hidden. Scenery layers are numbered from 1 in order of arrival, and a table from last
// frame's numbers to this frame's keeps old tiles findable. A failure clears the cache's valid
// flag, after which the remaining steps do nothing.
bool IsClosed(const RyTileCacheFrameCell &cell)
{
    return cell.first == 0 && cell.last == kRyTileCacheClosed;
}

// A cell has three states: all zero is empty, a nonzero first is an open span, and a zero first
// with the closed mark in last is covered. Layer numbers start at 1 so that 0 can mean no span.
bool IsOpen(const RyTileCacheFrameCell &cell)
{
    return cell.first != 0;
}

RyTileCacheFrameCell &FrameCell(RyTileCache *cache, int32_t column, int32_t row)
{
    // The place is not checked, so callers must keep column and row inside the cache's grid.
    return cache->frame_cells[uint32_t(row) * cache->columns + uint32_t(column)];
}

void Append(RyTileCache *cache, uint16_t entry)
{
    if (!RyTileCacheAppendId(cache->display_list, entry, 16)) cache->valid = false;
}

void AppendWord(RyTileCache *cache, int32_t value)
{
    // High half first: 70000 is stored as 1 and 4464, and -1 as two entries of 65535.
    Append(cache, uint16_t(uint32_t(value) >> 16));
    Append(cache, uint16_t(uint32_t(value) & 0xFFFF));
}

// Ends the cell's span and leaves the cell closed or empty. A cell left empty can start another
// span with a lower layer, so one cell can have several tiles in a frame, listed from the top
// down.
void CloseSpan(RyTileCache *cache, int32_t column, int32_t row, bool opaque)
{
    RyTileCacheFrameCell &frame = FrameCell(cache, column, row);
    uint16_t id = 0;
    // A 0 here means that the layer at that end had no number last frame, so no cached tile can
    // match.
    if (frame.first_old != 0 && frame.last_old != 0)
    {
        const RyTileCacheIds &cell =
            cache->cells[uint32_t(row) * cache->columns + uint32_t(column)];
        for (uint32_t i = 0; i < cell.count && id == 0; i++)
        {
            const RyTileCacheTile &tile = cache->tiles[cell.ids[i]];
            // Cached tiles keep last frame's numbers until the end of the frame, so they are
            // compared with the old ends. Tiles made during this frame carry new numbers, but are
            // not yet in the cell's list and cannot be matched by mistake.
            if (tile.top == frame.first_old && tile.bottom == frame.last_old) id = cell.ids[i];
        }
        if (id != 0) RyTileCacheTouchTile(cache, id);
    }
    if (id == 0)
    {
        id = RyTileCacheAllocateTile(cache);
        if (id == 0) return;
        RyTileCacheTile &tile = cache->tiles[id];
        tile.top = frame.first;
        tile.bottom = frame.last;
        tile.column = uint16_t(column);
        tile.row = uint16_t(row);
        // Nothing is drawn yet, so the class is taken from the layers. Being nonzero, it puts the
        // new tile in the display list below.
        tile.opacity_class = opaque ? 255 : 127;
        if (!RyTileCacheAppendId(cache->new_scenery, id, 2))
        {
            cache->valid = false;
            return;
        }
    }
    uint8_t opacity_class = cache->tiles[id].opacity_class;
    if (opacity_class != 0) Append(cache, id);
    // The tile's own class decides, not the argument. A reused tile of class 255 closes the cell
    // even when a sprite ended its span, hiding the sprite there; a reused tile of a lower class
    // leaves the cell empty, so the layers beneath are still collected.
    if (opacity_class == 255)
        frame = {0, kRyTileCacheClosed, 0, 0};
    else
        frame = {0, 0, 0, 0};
}

bool Meets(RyGIntegerRectangle a, RyGIntegerRectangle b)
{
    // The sums are 64-bit so that a far edge cannot overflow. Rectangles that merely touch do not
    // meet: one from 0 to 32 and one starting at 32 give 32 > 32, which is false.
    return int64_t(a.x) + a.width > b.x && int64_t(b.x) + b.width > a.x &&
           int64_t(a.y) + a.height > b.y && int64_t(b.y) + b.height > a.y && a.width > 0 &&
           a.height > 0;
}

RyGIntegerRectangle Intersect(RyGIntegerRectangle a, RyGIntegerRectangle b)
{
    int64_t left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    int64_t right = std::min(int64_t(a.x) + a.width, int64_t(b.x) + b.width);
    int64_t bottom = std::min(int64_t(a.y) + a.height, int64_t(b.y) + b.height);
    // Rectangles that lie apart give a size of 0, not a negative one: 0 to 10 with 20 to 30 has
    // left 20 and right 10, so the width becomes 0. Callers test the size for 0.
    return {int32_t(left), int32_t(top), int32_t(std::max<int64_t>(0, right - left)),
            int32_t(std::max<int64_t>(0, bottom - top))};
}

// A sprite id for a layer that has none (or one this cache does not know): the first free
// record, growing the array when none is.
uint32_t CreateSprite(RyTileCache *cache, const RyTileCacheLayer &layer)
{
    uint32_t index = 0;
    while (index < cache->sprite_count && cache->sprites[index].callback != nullptr)
        index++;
    if (index == cache->sprite_count)
    {
        // Sprite ids are 16 bits.
        uint32_t count = cache->sprite_count == 0 ? 4 : cache->sprite_count * 2;
        // An id is the index plus one, so at most 65535 records fit: doubling 32768 gives 65536,
        // cut to 65535. Once the array has that size the count no longer exceeds it, and the test
        // below fails the cache.
        if (count > kRyTileCacheMaxRecords - 1) count = kRyTileCacheMaxRecords - 1;
        RyTileCacheSprite *grown;
        if (count <= cache->sprite_count || !RyMemoryReallocateUnits(cache->sprites, count, grown))
        {
            cache->valid = false;
            return 0;
        }
        // A null callback marks a record as free, so the added ones must be zeroed before the
        // array is searched again.
        std::memset(grown + cache->sprite_count, 0,
                    (count - cache->sprite_count) * sizeof(RyTileCacheSprite));
        cache->sprites = grown;
        cache->sprite_count = count;
    }
    RyTileCacheSprite &sprite = cache->sprites[index];
    int32_t ts = int32_t(cache->tile_size);
    sprite = {layer.callback, layer.context, 0, 0, 0, 0, 0, 0, nullptr};
    // Grid bounds are bytes, so the layer's corner starts away from the edge to leave room for
    // tiles on both sides. With 32-pixel tiles the origin is 4096, which is column 128; with tiles
    // of 256 or more it is column 64.
    sprite.origin_x = sprite.origin_y = ts * (ts < 256 ? 128 : 64);
    return index + 1;
}

// Grows or shifts the sprite's grid to hold the bounds, which move with any shift and end cut to
// the grid.
bool FitGrid(RyTileCache *cache, RyTileCacheSprite &sprite, RyTileCacheBounds &x_bounds)
{
    // Only places that hold a tile widen the bounds, so empty margins of the old grid are dropped
    // and the grid can also shrink.
    RyTileCacheBounds united = x_bounds;
    for (int32_t row = sprite.top; row < sprite.bottom; row++)
        for (int32_t column = sprite.left; column < sprite.right; column++)
            if (sprite.grid[(row - sprite.top) * (sprite.right - sprite.left) +
                            (column - sprite.left)] != 0)
            {
                united.left = std::min(united.left, column);
                united.top = std::min(united.top, row);
                united.right = std::max(united.right, column + 1);
                united.bottom = std::max(united.bottom, row + 1);
            }
    if (sprite.grid != nullptr && united.left == sprite.left && united.top == sprite.top &&
        united.right == sprite.right && united.bottom == sprite.bottom)
        return true;
    // Brings a range into 0 to 255 by moving it, and cuts it only when it is too long. -3 to 10
    // moves by 3 to become 0 to 13; 250 to 260 moves by -5 to become 245 to 255; 2 to 300 moves by
    // -45 and is cut to 0 to 255.
    auto shift_into_range = [](int32_t &x_low, int32_t &x_high)
    {
        int32_t shift = 0;
        if (x_low < 0)
        {
            shift = -x_low;
            x_high = std::min(x_high + shift, 255);
            x_low = 0;
        }
        else if (x_high > 255)
        {
            shift = 255 - x_high;
            x_high = 255;
            x_low = std::max(0, x_low + shift);
        }
        return shift;
    };
    int32_t column_shift = shift_into_range(united.left, united.right);
    int32_t row_shift = shift_into_range(united.top, united.bottom);
    int32_t width = united.right - united.left, height = united.bottom - united.top;
    uint16_t *grid = nullptr;
    if (width > 0 && height > 0 && !RyMemoryNewArray(size_t(width) * size_t(height), grid))
    {
        cache->valid = false;
        return false;
    }
    for (int32_t row = sprite.top; row < sprite.bottom; row++)
        for (int32_t column = sprite.left; column < sprite.right; column++)
        {
            uint16_t id = sprite.grid[(row - sprite.top) * (sprite.right - sprite.left) +
                                      (column - sprite.left)];
            if (id == 0) continue;
            int32_t to_column = column + column_shift, to_row = row + row_shift;
            // A tile that the cut leaves without a place is given up, since no grid entry would
            // lead to it any more.
            if (to_column < united.left || to_column >= united.right || to_row < united.top ||
                to_row >= united.bottom)
            {
                RyTileCacheGiveUpTile(cache, id);
                continue;
            }
            grid[(to_row - united.top) * width + (to_column - united.left)] = id;
            // The tile's own place must follow the grid, because rendering and storing find its
            // square through these two fields.
            cache->tiles[id].column = uint16_t(to_column);
            cache->tiles[id].row = uint16_t(to_row);
        }
    RyMemoryDeallocate(sprite.grid);
    sprite.grid = grid;
    sprite.left = uint8_t(united.left);
    sprite.top = uint8_t(united.top);
    sprite.right = uint8_t(united.right);
    sprite.bottom = uint8_t(united.bottom);
    int32_t ts = int32_t(cache->tile_size);
    // Moving the origin by the same number of tiles keeps each tile at its spot in the layer. A
    // shift of 3 with 32-pixel tiles takes column 0 to 3 and adds 96 to the origin, so column
    // times size minus origin is unchanged.
    sprite.origin_x += column_shift * ts;
    sprite.origin_y += row_shift * ts;
    // The caller goes on with these bounds, so they are given in the shifted grid's columns and
    // rows. Places that were cut off get no tile.
    x_bounds.left = std::max(x_bounds.left + column_shift, united.left);
    x_bounds.right = std::min(x_bounds.right + column_shift, united.right);
    x_bounds.top = std::max(x_bounds.top + row_shift, united.top);
    x_bounds.bottom = std::min(x_bounds.bottom + row_shift, united.bottom);
    return true;
}

uint16_t *GridPlace(RyTileCacheSprite &sprite, int32_t column, int32_t row)
{
    if (sprite.grid == nullptr || column < sprite.left || column >= sprite.right ||
        row < sprite.top || row >= sprite.bottom)
        return nullptr;
    return &sprite.grid[(row - sprite.top) * (sprite.right - sprite.left) + (column - sprite.left)];
}

// A transparent bitmap over the squares of the tiles and a context over it in the coordinates
// the squares are given in, clipped to them.
struct TileCanvas
{
    uint32_t *pixels = nullptr;
    RyGIntegerRectangle bounds = {0, 0, 0, 0};
    RyGContextRef context = nullptr;

    ~TileCanvas()
    {
        // The context draws into the pixel memory, so it is released before that memory is freed.
        RyGContextRelease(context);
        RyMemoryDeallocate(pixels);
    }

    // The offsets move tile squares from grid space into the space the callbacks draw in. On
    // failure, whatever was already made is left to the destructor.
    bool Make(RyTileCache *cache, const uint16_t *ids, uint32_t count, int32_t dx, int32_t dy)
    {
        int64_t ts = cache->tile_size;
        RyGRegionRef region;
        if (!RyGRegionCreate(region)) return false;
        bool made = true;
        for (uint32_t i = 0; i < count && made; i++)
        {
            const RyTileCacheTile &tile = cache->tiles[ids[i]];
            made =
                RyGRegionAddRect(region, {int32_t(tile.column * ts + dx),
                                          int32_t(tile.row * ts + dy), int32_t(ts), int32_t(ts)});
        }
        // The bitmap spans the box around all the squares, including gaps between tiles far apart.
        // The clip keeps drawing out of those gaps.
        bounds = RyGRegionGetBounds(region);
        made = made && bounds.width > 0 && bounds.height > 0 &&
               RyMemoryNewArray(size_t(bounds.width) * size_t(bounds.height), pixels) &&
               RyGContextCreateWithPixels(uint32_t(bounds.width), uint32_t(bounds.height),
                                          uint32_t(bounds.width) * 4, pixels, true, context);
        if (made)
        {
            // The clip is set in device pixels, so the region is moved to start at 0, while the
            // translation lets callbacks keep their own coordinates. With bounds starting at 96, a
            // point at 96 lands in the bitmap's first column.
            made = RyGRegionOffset(region, -bounds.x, -bounds.y);
            RyGContextClipToDeviceRegion(context, region);
            RyGContextTranslateCTM(context, float(-bounds.x), float(-bounds.y));
        }
        RyGRegionDestroy(region);
        return made;
    }

    uint32_t *Square(int32_t x, int32_t y) const
    {
        return pixels + size_t(y - bounds.y) * size_t(bounds.width) + size_t(x - bounds.x);
    }

    void Clear(int32_t x, int32_t y, uint32_t ts) const
    {
        // Writes to the pixels directly, past the context, so drawing done earlier must have been
        // flushed.
        for (uint32_t row = 0; row < ts; row++)
            std::memset(Square(x, y + int32_t(row)), 0, ts * 4);
    }
};

void RenderSprites(RyTileCache *cache)
{
    int32_t ts = int32_t(cache->tile_size);
    uint32_t start = 0;
    while (start < cache->new_sprites.count && cache->valid)
    {
        const uint16_t *ids = cache->new_sprites.ids;
        uint16_t sprite_id = cache->tiles[ids[start]].top;
        uint32_t end = start;
        // One sprite call queues all its new tiles together, so a run of equal sprite ids is that
        // sprite's whole set for the call and one callback draws it.
        while (end < cache->new_sprites.count && cache->tiles[ids[end]].top == sprite_id)
            end++;
        RyTileCacheSprite &sprite = cache->sprites[sprite_id - 1];
        TileCanvas canvas;
        // Subtracting the origin gives the layer's own coordinates. With origin 4096 and 32-pixel
        // tiles, column 130 starts at x 64.
        if (!canvas.Make(cache, ids + start, end - start, -sprite.origin_x, -sprite.origin_y) ||
            !sprite.callback(sprite.context, canvas.context, canvas.bounds))
        {
            cache->valid = false;
            return;
        }
        // Pending drawing must reach the bitmap before the squares are read from it.
        RyGContextFlush(canvas.context);
        for (uint32_t i = start; i < end && cache->valid; i++)
        {
            RyTileCacheTile &tile = cache->tiles[ids[i]];
            // The grid learns of a new tile here, once its sprite has been drawn, and later frames
            // find the tile through this entry.
            if (uint16_t *place = GridPlace(sprite, tile.column, tile.row)) *place = ids[i];
            RyTileCacheStoreTile(
                cache, ids[i],
                canvas.Square(tile.column * ts - sprite.origin_x, tile.row * ts - sprite.origin_y),
                uint32_t(canvas.bounds.width), uint32_t(canvas.bounds.width) * 4);
        }
        start = end;
    }
}

// Sweeps the layer numbers from the greatest down to 1, which is from the bottom up. With tiles
// spanning 4 to 5 and 1 to 3 in one cell, the cell is cleared at 5, layers 5 and 4 are drawn and
// the first tile stored, then the cell is cleared again at 3 and the second tile stored after
// layer 1.
void RenderScenery(RyTileCache *cache)
{
    uint32_t count = cache->new_scenery.count;
    if (count == 0) return;
    uint16_t *by_bottom = cache->new_scenery.ids;
    uint16_t *by_top;
    if (!RyMemoryAllocateUnits(count, by_top))
    {
        cache->valid = false;
        return;
    }
    std::memcpy(by_top, by_bottom, count * sizeof(uint16_t));
    const RyTileCacheTile *tiles = cache->tiles;
    // Greatest top first, the order in which spans are finished. The other list is sorted upwards
    // by bottom but read from its end, so the lowest spans start first.
    std::stable_sort(by_top, by_top + count,
                     [tiles](uint16_t a, uint16_t b) { return tiles[a].top > tiles[b].top; });
    std::stable_sort(by_bottom, by_bottom + count,
                     [tiles](uint16_t a, uint16_t b) { return tiles[a].bottom < tiles[b].bottom; });
    int32_t ts = int32_t(cache->tile_size);
    TileCanvas canvas;
    uint8_t *cell_state = nullptr;
    int32_t first_column = 0, first_row = 0, span_columns = 0;
    if (canvas.Make(cache, by_bottom, count, 0, 0))
    {
        // The squares were made with no offset, so the bounds are whole multiples of the tile size
        // and the divisions are exact.
        first_column = canvas.bounds.x / ts;
        first_row = canvas.bounds.y / ts;
        span_columns = canvas.bounds.width / ts;
        if (!RyMemoryNewArray(size_t(span_columns) * size_t(canvas.bounds.height / ts), cell_state))
            cache->valid = false;
    }
    else
        cache->valid = false;
    // One state per cell of the bitmap: 0 not used yet, 1 its last tile is stored, 2 cleared and
    // collecting layers.
    auto state = [&](const RyTileCacheTile &tile) -> uint8_t &
    { return cell_state[(tile.row - first_row) * span_columns + (tile.column - first_column)]; };
    uint32_t remaining = count, next_top = 0;
    uint32_t level = remaining != 0 ? tiles[by_bottom[remaining - 1]].bottom : 0;
    while (remaining > 0 && cache->valid)
    {
        while (remaining > 0 && tiles[by_bottom[remaining - 1]].bottom == level)
        {
            const RyTileCacheTile &tile = tiles[by_bottom[--remaining]];
            if (state(tile) == 2) continue;
            // Even a cell not used so far needs clearing. Layers below its span may have been
            // drawn into it while other cells collected them: if one cell starts at layer 5 and
            // another at 2, layers 5 to 3 can mark the second too.
            canvas.Clear(tile.column * ts, tile.row * ts, uint32_t(ts));
            state(tile) = 2;
        }
        // The next bottom up. Layers between the two levels start no span, so they are drawn
        // without any clearing in between. The loop also stops once all tiles are stored, leaving
        // out the layers above the last span.
        uint32_t below = remaining > 0 ? tiles[by_bottom[remaining - 1]].bottom : 0;
        for (uint32_t k = level; k > below && next_top < count && cache->valid; k--)
        {
            const RyTileCacheSceneryLayer &layer = cache->scenery[k - 1];
            // A layer without a callback, or one away from the bitmap, is not drawn, but the steps
            // after this still run, since spans can end at it.
            if (layer.callback != nullptr && Meets(layer.region, canvas.bounds) &&
                !layer.callback(layer.context, canvas.context, canvas.bounds))
            {
                cache->valid = false;
                break;
            }
            // The squares are about to be copied, and later perhaps cleared, straight in memory,
            // so drawing must not still be pending.
            RyGContextFlush(canvas.context);
            while (next_top < count && tiles[by_top[next_top]].top == k && cache->valid)
            {
                const RyTileCacheTile &tile = tiles[by_top[next_top]];
                RyTileCacheStoreTile(
                    cache, by_top[next_top], canvas.Square(tile.column * ts, tile.row * ts),
                    uint32_t(canvas.bounds.width), uint32_t(canvas.bounds.width) * 4);
                state(tile) = 1;
                next_top++;
            }
        }
        level = below;
    }
    RyMemoryDeallocate(cell_state);
    RyMemoryDeallocate(by_top);
}

// Names every cached scenery tile by this frame's indices and puts the new tiles in their cells.
// A tile whose span names a layer this frame did not describe can never be found again: it is
// given up rather than left under a stale name.
void FileSceneryTiles(RyTileCache *cache)
{
    // Old tiles are renamed before the new ones are filed. The new ones already carry this frame's
    // numbers and would be translated a second time if they were in the lists.
    for (uint32_t i = 0; i < cache->columns * cache->rows; i++)
    {
        RyTileCacheIds &cell = cache->cells[i];
        // Goes backwards because giving a tile up takes its id out of this same list.
        for (uint32_t k = cell.count; k > 0; k--)
        {
            uint16_t id = cell.ids[k - 1];
            RyTileCacheTile &tile = cache->tiles[id];
            // If a layer was added on top, old layers 2 and 4 became 3 and 5, and a tile spanning
            // 2 to 4 is renamed 3 to 5. A number outside the table counts as not described.
            uint16_t top = tile.top < cache->renumbering_count ? cache->renumbering[tile.top] : 0;
            uint16_t bottom =
                tile.bottom < cache->renumbering_count ? cache->renumbering[tile.bottom] : 0;
            if (top == 0 || bottom == 0)
            {
                RyTileCacheGiveUpSceneryTile(cache, id);
                continue;
            }
            tile.top = top;
            tile.bottom = bottom;
        }
    }
    for (uint32_t i = 0; i < cache->new_scenery.count && cache->valid; i++)
    {
        uint16_t id = cache->new_scenery.ids[i];
        const RyTileCacheTile &tile = cache->tiles[id];
        if (!RyTileCacheAppendId(cache->cells[tile.row * cache->columns + tile.column], id, 2))
            cache->valid = false;
    }
}

} // namespace

void RyTileCacheBeginFrame(RyTileCache *cache)
{
    if (!cache->valid) return;
    if (!cache->flushed)
    {
        // Entries name last frame's layers by their index two frames ago: start them all at 0.
        uint32_t count = cache->scenery_count + 1;
        uint16_t *renumbering;
        if (!RyMemoryReallocateUnits(cache->renumbering, count, renumbering))
        {
            cache->valid = false;
            return;
        }
        std::memset(renumbering, 0, count * sizeof(uint16_t));
        cache->renumbering = renumbering;
        cache->renumbering_count = count;
    }
    RyMemoryDeallocate(cache->frame_cells);
    cache->frame_cells = nullptr;
    uint32_t cells = cache->columns * cache->rows;
    // With no cells the pointer stays null, and the layer calls return at once.
    if (cells != 0 && !RyMemoryNewArray(cells, cache->frame_cells))
    {
        cache->valid = false;
        return;
    }
    // Tiles given up earlier lose their textures here, just as the display list that may have
    // named them is emptied.
    RyTileCacheDiscardTiles(cache);
    cache->display_list.count = 0;
    cache->new_scenery.count = 0;
    cache->new_sprites.count = 0;
    cache->scenery_count = 0;
    // No tile has been used by the new frame yet, so the boundary starts at the head of the list.
    cache->eviction_boundary = cache->in_use.head;
}

// Takes the next scenery layer down. The layer's id comes in as its number in the last frame and
// goes out as its number in this one, which the caller must hand back in the next frame.
void RyTileCacheRenderScenery(RyTileCache *cache, RyTileCacheLayer &x_layer)
{
    if (!cache->valid || cache->frame_cells == nullptr) return;
    uint32_t old_id = cache->flushed || x_layer.id >= cache->renumbering_count ? 0 : x_layer.id;
    // 65535 marks a closed cell, so the greatest number a layer can get is 65534.
    if (cache->scenery_count + 1 >= kRyTileCacheClosed)
    {
        cache->valid = false;
        return;
    }
    uint32_t index = cache->scenery_count + 1;
    if (cache->scenery_count == cache->scenery_capacity)
    {
        uint32_t capacity = cache->scenery_capacity == 0 ? 4 : cache->scenery_capacity * 2;
        RyTileCacheSceneryLayer *grown;
        if (!RyMemoryReallocateUnits(cache->scenery, capacity, grown))
        {
            cache->valid = false;
            return;
        }
        cache->scenery = grown;
        cache->scenery_capacity = capacity;
    }
    const RyRectangle &v = cache->viewport;
    cache->scenery[index - 1] = {x_layer.callback,
                                 x_layer.context,
                                 {x_layer.region.x - v.x, x_layer.region.y - v.y,
                                  x_layer.region.width, x_layer.region.height}};
    cache->scenery_count = index;
    // Recorded before any cell is looked at, so a layer that is hidden or outside the grid still
    // keeps its old tiles' names valid.
    if (old_id != 0) cache->renumbering[old_id] = uint16_t(index);
    RyTileCacheBounds outer = RyTileCacheOuterBounds(cache, x_layer.region);
    RyTileCacheBounds inner = RyTileCacheInnerBounds(cache, x_layer.region);
    bool covers = x_layer.opaque && x_layer.opacity == 255;
    for (int32_t row = outer.top; row < outer.bottom && cache->valid; row++)
        for (int32_t column = outer.left; column < outer.right && cache->valid; column++)
        {
            RyTileCacheFrameCell &frame = FrameCell(cache, column, row);
            // A covered cell takes no more layers, so what lies beneath it asks for no tile there.
            if (IsClosed(frame)) continue;
            if (!IsOpen(frame))
            {
                frame.first = uint16_t(index);
                frame.first_old = uint16_t(old_id);
            }
            // The top end is set once, while the bottom end moves down with each layer that meets
            // the cell.
            frame.last = uint16_t(index);
            frame.last_old = uint16_t(old_id);
            // The layer must cover the whole cell: one that leaves a strip open lets lower layers
            // show through, so the span goes on.
            if (covers && column >= inner.left && column < inner.right && row >= inner.top &&
                row < inner.bottom)
                CloseSpan(cache, column, row, true);
        }
    x_layer.id = index;
}

// Splits the open scenery spans that the sprite passes under, lists the sprite's visible tiles,
// then closes the cells it covers. The id is the sprite's record number plus one and stays the
// same from frame to frame until a flush or until the record is freed.
void RyTileCacheRenderSprite(RyTileCache *cache, RyTileCacheLayer &x_layer)
{
    // A layer that draws nothing would make its record look free.
    if (!cache->valid || cache->frame_cells == nullptr || x_layer.callback == nullptr) return;
    uint32_t id = cache->flushed ? 0 : x_layer.id;
    if (id > cache->sprite_count || (id != 0 && cache->sprites[id - 1].callback == nullptr)) id = 0;
    if (id == 0) id = CreateSprite(cache, x_layer);
    if (id == 0) return;
    x_layer.id = id;
    RyTileCacheSprite &sprite = cache->sprites[id - 1];
    // Renewed on each call, because rendering at the end of the frame draws through the record and
    // not through the layer.
    sprite.callback = x_layer.callback;
    sprite.context = x_layer.context;
    const RyRectangle &v = cache->viewport;
    RyGIntegerRectangle visible =
        Intersect(Intersect(x_layer.region, x_layer.clip), {v.x, v.y, v.width, v.height});
    // A sprite out of sight keeps its record and id but adds nothing to the frame and ends no
    // span.
    if (visible.width == 0 || visible.height == 0) return;
    RyTileCacheBounds outer = RyTileCacheOuterBounds(cache, visible);
    for (int32_t row = outer.top; row < outer.bottom && cache->valid; row++)
        for (int32_t column = outer.left; column < outer.right && cache->valid; column++)
            if (IsOpen(FrameCell(cache, column, row))) CloseSpan(cache, column, row, false);
    if (!cache->valid) return;
    // Takes the visible part into grid space. With origin 4096, the layer at x 100 and the visible
    // part from 110 to 150, it runs from 4106 to 4146, which is columns 128 and 129 for 32-pixel
    // tiles.
    int64_t local_x = int64_t(sprite.origin_x) - x_layer.region.x + visible.x;
    int64_t local_y = int64_t(sprite.origin_y) - x_layer.region.y + visible.y;
    RyTileCacheBounds places = {RyTileCacheFloorDiv(cache, int32_t(local_x)),
                                RyTileCacheFloorDiv(cache, int32_t(local_y)),
                                RyTileCacheCeilDiv(cache, int32_t(local_x + visible.width)),
                                RyTileCacheCeilDiv(cache, int32_t(local_y + visible.height))};
    // This may move the origin and the places together, so positions below must be worked out from
    // the values after the call.
    if (!FitGrid(cache, sprite, places)) return;
    int32_t ts = int32_t(cache->tile_size);
    int32_t last_column = int32_t(cache->columns) - 1, last_row = int32_t(cache->rows) - 1;
    bool opened = false;
    for (int32_t row = places.top; row < places.bottom && cache->valid; row++)
        for (int32_t column = places.left; column < places.right && cache->valid; column++)
        {
            int32_t x = column * ts - sprite.origin_x + x_layer.region.x - v.x;
            int32_t y = row * ts - sprite.origin_y + x_layer.region.y - v.y;
            // Sprite tiles need not line up with the cells, so one can touch two columns and two
            // rows. At x 40 with 32-pixel tiles these are columns 1 and 2; at x 64 both are 2. The
            // limits keep the lookups inside the grid.
            int32_t columns[2] = {std::max(0, RyTileCacheFloorDiv(cache, x)),
                                  std::min(last_column, RyTileCacheCeilDiv(cache, x))};
            int32_t rows[2] = {std::max(0, RyTileCacheFloorDiv(cache, y)),
                               std::min(last_row, RyTileCacheCeilDiv(cache, y))};
            bool hidden = true;
            for (int32_t r : rows)
                for (int32_t c : columns)
                    hidden = hidden && IsClosed(FrameCell(cache, c, r));
            // A tile is skipped if all the cells it touches are closed; one that is not closed is
            // enough to need it.
            if (hidden) continue;
            if (!opened)
            {
                // The 0 that starts a sprite's run is written with its first tile that is not
                // hidden, so a wholly hidden sprite leaves no trace in the list.
                Append(cache, 0);
                opened = true;
            }
            uint16_t *place = GridPlace(sprite, column, row);
            uint16_t tile_id = place != nullptr ? *place : 0;
            if (tile_id != 0)
                RyTileCacheTouchTile(cache, tile_id);
            else
            {
                tile_id = RyTileCacheAllocateTile(cache);
                if (tile_id == 0) return;
                RyTileCacheTile &tile = cache->tiles[tile_id];
                // For a sprite tile this field holds the sprite id, by which rendering groups the
                // queue and finds the record.
                tile.top = uint16_t(id);
                tile.column = uint16_t(column);
                tile.row = uint16_t(row);
                tile.opacity_class = x_layer.opaque ? 255 : 127;
                if (!RyTileCacheAppendId(cache->new_sprites, tile_id, 2))
                {
                    cache->valid = false;
                    return;
                }
            }
            if (cache->tiles[tile_id].opacity_class != 0) Append(cache, tile_id);
        }
    if (opened)
    {
        // After the ids come 13 entries, opacity with ink and then six numbers of two entries
        // each, and a closing 0. The numbers may contain 0 themselves, so their fixed count from
        // the closing end tells them apart from the ids. Opacity 255 with ink 3 gives 65283.
        Append(cache, uint16_t((x_layer.opacity & 0xFF) * 256 + (x_layer.ink & 0xFF)));
        AppendWord(cache, x_layer.clip.height);
        AppendWord(cache, x_layer.clip.width);
        AppendWord(cache, x_layer.clip.y);
        AppendWord(cache, x_layer.clip.x);
        // Added to a tile's row times the tile size, this gives its position in the viewport, the
        // same sum as in the loop above.
        AppendWord(cache, x_layer.region.y - v.y - sprite.origin_y);
        AppendWord(cache, x_layer.region.x - v.x - sprite.origin_x);
        Append(cache, 0);
    }
    // Done after the sprite's own tiles are listed, or it would hide itself. Spans in these cells
    // were ended above, so overwriting the cells loses none.
    if (x_layer.opaque && x_layer.opacity == 255)
    {
        RyTileCacheBounds inner = RyTileCacheInnerBounds(cache, visible);
        for (int32_t row = inner.top; row < inner.bottom; row++)
            for (int32_t column = inner.left; column < inner.right; column++)
                FrameCell(cache, column, row) = {0, kRyTileCacheClosed, 0, 0};
    }
}

void RyTileCacheEndFrame(RyTileCache *cache)
{
    // Spans end under an opaque layer or at a sprite, so one still open here is dropped without a
    // tile.
    RyMemoryDeallocate(cache->frame_cells);
    cache->frame_cells = nullptr;
    const RyTileCacheCompositor &compositor = cache->compositor;
    // Both compositor calls are optional, and together they bracket all storing of tiles. A begin
    // that reports failure makes the cache invalid, and nothing is then rendered.
    if (cache->valid && compositor.begin_tile_update != nullptr &&
        !compositor.begin_tile_update(compositor.context))
        cache->valid = false;
    if (cache->valid) RenderSprites(cache);
    if (cache->valid) RenderScenery(cache);
    if (cache->valid) FileSceneryTiles(cache);
    if (cache->valid && compositor.end_tile_update != nullptr &&
        !compositor.end_tile_update(compositor.context))
        cache->valid = false;
    RyMemoryDeallocate(cache->tile_buffer);
    cache->tile_buffer = nullptr;
    // From here on the ids handed out in this frame count as known, and the next frame builds its
    // renumbering table.
    cache->flushed = false;
}
