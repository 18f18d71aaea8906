// The software compositor: per-frame bookkeeping (the locked target, the clips, the current
// combiner and opacity) around the pixel combiners. Outside layers it composites source-over at
// full opacity over the whole locked area; a layer switches to its own ink, opacity and clip.
//
// Tile squares are cut against the clips in 32 bits: a tile placed past 32,767 pixels must be
// clipped away, not wrapped onto the left of the window.
#include <algorithm>
#include <cstring>

#include "foundation/values/memory.h"
#include "stack/compositing/software_compositor.h"

namespace
{

// An index straight into RyCombinerTable, not an ink as layers give it; those go through
// RyCombinerForInk.
constexpr uint32_t kSourceOverInk = 3;

RySoftwareCompositor &State(void *state)
{
    return *static_cast<RySoftwareCompositor *>(state);
}

// The part of a tile to draw, in surface coordinates and wide enough for tiles placed beyond 16
// bits.
struct Span
{
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// Cuts a square tile to the clip. The far edges are summed in 64 bits so that a position near the
// 32-bit limit cannot overflow. A tile of 32 at x -10 against a clip from 0 to 100 gives x 0 and
// width 22. Without overlap a size is 0 and the position may lie outside the tile, so callers must
// test the size before using it.
Span Overlap(int32_t x, int32_t y, int32_t size, const RyRectangle &clip)
{
    int64_t left = std::max<int64_t>(x, clip.x), top = std::max<int64_t>(y, clip.y);
    int64_t right = std::min<int64_t>(int64_t(x) + size, int64_t(clip.x) + clip.width);
    int64_t bottom = std::min<int64_t>(int64_t(y) + size, int64_t(clip.y) + clip.height);
    return {int32_t(left), int32_t(top), int32_t(std::max<int64_t>(0, right - left)),
            int32_t(std::max<int64_t>(0, bottom - top))};
}

// The target's first pixel is the frame clip's corner, not the surface's. With the clip at 32,8
// and a stride of 1024 bytes, a span at 40,12 starts 4 * 1024 + 8 * 4 = 4128 bytes in. The span
// must not be empty and must lie inside the frame clip, which cutting to the layer clip ensures.
uint32_t *Destination(const RySoftwareCompositor &compositor, const Span &span)
{
    return reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(compositor.target.pixels) +
                                        int64_t(span.y - compositor.frame_clip.y) *
                                            compositor.target.stride +
                                        int64_t(span.x - compositor.frame_clip.x) * 4);
}

// Holds a coordinate at the 16-bit limits: 40000 becomes 32767, where a bare cast would wrap to
// -25536.
int16_t ClampCoordinate(int32_t v)
{
    return int16_t(std::clamp(v, -32768, 32767));
}

// Likewise for sizes: 70000 becomes 65535 instead of wrapping to 4464.
uint16_t ClampSize(int32_t v)
{
    return uint16_t(std::min<uint32_t>(uint32_t(v), 65535));
}

} // namespace

// The table is filled only once the state exists, so a failure leaves it untouched. From then on
// the table holds the state, which its destroy entry frees; the cache itself is only referred to.
bool RyTileCacheInstallSoftwareCompositor(RyTileCache *cache, RyTileCacheCompositor &r_table)
{
    RySoftwareCompositor *state;
    if (!RyMemoryNew(state)) return false;
    state->owner = cache;
    r_table.context = state;
    r_table.destroy = RySoftwareCompositorDestroy;
    r_table.create_tile = RySoftwareCompositorCreateTile;
    r_table.destroy_tile = RySoftwareCompositorDestroyTile;
    r_table.begin_frame = RySoftwareCompositorBeginFrame;
    r_table.end_frame = RySoftwareCompositorEndFrame;
    r_table.begin_layer = RySoftwareCompositorBeginLayer;
    r_table.end_layer = RySoftwareCompositorEndLayer;
    r_table.composite_tile = RySoftwareCompositorCompositeTile;
    r_table.composite_color = RySoftwareCompositorCompositeColor;
    return true;
}

// The fill row belongs to the state and has to go first, while its pointer can still be read.
void RySoftwareCompositorDestroy(void *state)
{
    RyMemoryDeallocate(State(state).fill_row);
    RyMemoryDelete(state);
}

// Copies the tile into a block of its own with no gaps between rows, whatever the source stride. A
// tile of 32 takes 128 bytes a row and 4096 in all. Compositing counts on this packing. On failure
// r_tile is not set.
bool RySoftwareCompositorCreateTile(void *, int32_t tile_size, const void *pixels, uint32_t stride,
                                    void *&r_tile)
{
    size_t row_bytes = size_t(tile_size) * 4;
    void *block;
    if (!RyMemoryAllocate(row_bytes * size_t(tile_size), block)) return false;
    for (int32_t row = 0; row < tile_size; row++)
        std::memcpy(static_cast<uint8_t *>(block) + size_t(row) * row_bytes,
                    static_cast<const uint8_t *>(pixels) + size_t(row) * stride, row_bytes);
    r_tile = block;
    return true;
}

void RySoftwareCompositorDestroyTile(void *, void *tile)
{
    RyMemoryDeallocate(tile);
}

// Nothing in the state changes unless the lock succeeds. On success EndFrame must follow to
// release the pixels.
bool RySoftwareCompositorBeginFrame(void *state, RyStackSurface &surface, RyGRegionRef region)
{
    RySoftwareCompositor &compositor = State(state);
    RyStackSurfacePixels locked;
    if (!surface.LockPixels(RyGRegionGetBounds(region), locked)) return false;
    compositor.target = locked.raster;
    // The row is as long as the tile size of the frame it was made in, and that size is read anew
    // below, so a kept row could be too short.
    RyMemoryDeallocate(compositor.fill_row);
    compositor.fill_row = nullptr;
    compositor.fill_color = 0;
    compositor.tile_size = int32_t(RyTileCacheGetTileSize(compositor.owner));
    compositor.frame_clip = {ClampCoordinate(locked.rect.x), ClampCoordinate(locked.rect.y),
                             ClampSize(locked.rect.width), ClampSize(locked.rect.height)};
    compositor.layer_clip = compositor.frame_clip;
    compositor.combiner = RyCombinerTable[kSourceOverInk];
    compositor.opacity = 255;
    return true;
}

bool RySoftwareCompositorEndFrame(void *state, RyStackSurface &surface)
{
    RySoftwareCompositor &compositor = State(state);
    const RyRectangle &clip = compositor.frame_clip;
    // The lock's record is not stored; it is put together again from the target and the frame
    // clip, so neither may change during the frame.
    surface.UnlockPixels({compositor.target, {clip.x, clip.y, clip.width, clip.height}});
    return true;
}

// The layer clip never reaches outside the frame clip, which keeps Destination within the locked
// pixels. A clip from 10 to 50 in a frame from 0 to 30 leaves 10 to 30. If the two do not meet the
// size is 0 and the layer's tiles are skipped.
bool RySoftwareCompositorBeginLayer(void *state, const RyRectangle &clip, uint32_t opacity,
                                    uint32_t ink)
{
    RySoftwareCompositor &compositor = State(state);
    const RyRectangle &frame = compositor.frame_clip;
    int32_t left = std::max<int32_t>(clip.x, frame.x), top = std::max<int32_t>(clip.y, frame.y);
    int32_t right = std::min(clip.x + int32_t(clip.width), frame.x + int32_t(frame.width));
    int32_t bottom = std::min(clip.y + int32_t(clip.height), frame.y + int32_t(frame.height));
    compositor.layer_clip = {int16_t(left), int16_t(top), uint16_t(std::max(0, right - left)),
                             uint16_t(std::max(0, bottom - top))};
    compositor.opacity = opacity;
    compositor.combiner = RyCombinerForInk(ink);
    return true;
}

// Goes back to the frame's settings, not to those of an enclosing layer, so layers cannot be
// nested.
bool RySoftwareCompositorEndLayer(void *state)
{
    RySoftwareCompositor &compositor = State(state);
    compositor.layer_clip = compositor.frame_clip;
    compositor.opacity = 255;
    compositor.combiner = RyCombinerTable[kSourceOverInk];
    return true;
}

bool RySoftwareCompositorCompositeTile(void *state, int32_t x, int32_t y, void *tile)
{
    RySoftwareCompositor &compositor = State(state);
    int32_t ts = compositor.tile_size;
    Span span = Overlap(x, y, ts, compositor.layer_clip);
    if (span.width == 0 || span.height == 0) return true;
    // Skips the tile's rows and columns that were clipped away. A tile at x -10 with the clip
    // starting at 0 is read from its eleventh column. The source stride stays a whole tile row,
    // however narrow the span.
    const uint32_t *source =
        static_cast<const uint32_t *>(tile) + size_t(span.y - y) * size_t(ts) + size_t(span.x - x);
    compositor.combiner(Destination(compositor, span), int32_t(compositor.target.stride), source,
                        uint32_t(ts) * 4, uint32_t(span.width), uint32_t(span.height),
                        compositor.opacity & 0xFF);
    return true;
}

bool RySoftwareCompositorCompositeColor(void *state, int32_t x, int32_t y, uint32_t color)
{
    RySoftwareCompositor &compositor = State(state);
    int32_t ts = compositor.tile_size;
    // A new row must be filled even if the colour seems unchanged: BeginFrame sets fill_color to
    // 0, so a first colour of 0 would otherwise match a row that was never written.
    bool fresh = compositor.fill_row == nullptr;
    if (fresh && !RyMemoryAllocateUnits(size_t(ts), compositor.fill_row)) return false;
    if (fresh || compositor.fill_color != color)
    {
        std::fill(compositor.fill_row, compositor.fill_row + ts, color);
        compositor.fill_color = color;
    }
    Span span = Overlap(x, y, ts, compositor.layer_clip);
    if (span.width == 0 || span.height == 0) return true;
    uint8_t *destination = reinterpret_cast<uint8_t *>(Destination(compositor, span));
    // Only one row of colour exists, so each call combines a single row. Its pixels are all alike,
    // so unlike a tile it needs no offset for a clipped left edge.
    for (int32_t row = 0; row < span.height; row++)
        compositor.combiner(
            reinterpret_cast<uint32_t *>(destination + int64_t(row) * compositor.target.stride),
            int32_t(compositor.target.stride), compositor.fill_row, uint32_t(ts) * 4,
            uint32_t(span.width), 1, compositor.opacity & 0xFF);
    return true;
}
