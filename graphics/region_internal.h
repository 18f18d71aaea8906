// Regions as the library's own sources see them.
#pragma once

#include <pixman.h>

#include "graphics/region.h"

struct RyGRegion
{
    pixman_region32_t region;
};

// Sets target to the pixels whose centres the source covers once mapped through a transform
// with a rotation or a skew, cut to the 32-bit coordinate range; false, with the out-of-memory
// error pending, for a result that a region cannot hold.
[[nodiscard]] bool RyGRegionSetTransformed(RyGRegionRef target, RyGRegionRef source,
                                           RyGAffineTransform transform);
