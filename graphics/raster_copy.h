// Pixels moved one to one between rasters: the copy the transition frames make of most of their
// pieces, done by pixman's block transfer, which keeps its speed however the rows of the two
// rasters lie in memory.
#pragma once

#include "graphics/image.h"

// Copies the rectangle of the source raster to (x, y) of the target, both 32-bit rasters (an
// opaque source over a premultiplied target gives opaque pixels). False, copying nothing, when
// either raster is of another format or the rectangle does not lie wholly inside both.
RY_API [[nodiscard]] bool RyRasterCopyRect(RyGRaster &target, int32_t x, int32_t y,
                                           const RyGRaster &source, RyGIntegerRectangle rect);
