// Rasters under an alpha mask: what a window with a soft-edged outline shows is its drawing,
// opaque as drawn, multiplied by the outline's alpha. The result is premultiplied, ready for a
// window of 32-bit pixels.
#pragma once

#include "graphics/image.h"

// Zero bytes over the rectangle, cut to the raster; 32-bit rasters only.
RY_API void RyRasterClearRect(RyGRaster &raster, RyGIntegerRectangle rect);
// The mask (an 8-bit alpha raster) covers the raster's rectangle {offset, mask size}: inside it
// each pixel's colour is scaled by its mask byte, which becomes its alpha; outside it the raster
// is cleared. The raster becomes premultiplied. Nothing for rasters of other formats.
RY_API void RyRasterApplyMask(RyGRaster &raster, const RyGRaster &mask, int32_t offset_x,
                              int32_t offset_y);
