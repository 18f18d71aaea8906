// The software compositor of the tile cache: tiles are plain blocks of premultiplied ARGB pixels
// in memory, and a frame is put together by one pixel-combiner call per tile, straight into the
// window surface's locked pixels. Solid tiles are composited row by row from one row of their
// colour, rewritten only when the colour changes.
#pragma once

#include "graphics/combiners.h"
#include "stack/compositing/tile_cache.h"
#include "stack/window/stack_surface.h"

struct RySoftwareCompositor
{
    // Read only for its tile size.
    RyTileCache *owner;
    int32_t tile_size;
    // The locked part of the surface, in surface coordinates; the target's pixels start at its
    // top left.
    RyRectangle frame_clip;
    RyGRaster target;
    // The frame clip outside layers, cut by the layer's clip inside one.
    RyRectangle layer_clip;
    RyCombiner combiner;
    uint32_t opacity;
    // Tile-size pixels of the fill colour, made on first need in a frame.
    uint32_t *fill_row;
    uint32_t fill_color;
};

void RySoftwareCompositorDestroy(void *state);
bool RySoftwareCompositorCreateTile(void *state, int32_t tile_size, const void *pixels,
                                    uint32_t stride, void *&r_tile);
void RySoftwareCompositorDestroyTile(void *state, void *tile);
bool RySoftwareCompositorBeginFrame(void *state, RyStackSurface &surface, RyGRegionRef region);
bool RySoftwareCompositorEndFrame(void *state, RyStackSurface &surface);
bool RySoftwareCompositorBeginLayer(void *state, const RyRectangle &clip, uint32_t opacity,
                                    uint32_t ink);
bool RySoftwareCompositorEndLayer(void *state);
bool RySoftwareCompositorCompositeTile(void *state, int32_t x, int32_t y, void *tile);
bool RySoftwareCompositorCompositeColor(void *state, int32_t x, int32_t y, uint32_t color);
