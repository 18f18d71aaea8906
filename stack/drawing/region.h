// The engine's regions: a graphics-library region with one owner, taking the engine's 16-bit
// rectangles. A stack gathers its pending update area in one, in window coordinates.
#pragma once

#include "graphics/region.h"
#include "platform/interface/screen_types.h"

class RyRegion
{
  public:
    RyRegion() = delete;

    // A new empty region.
    [[nodiscard]] static bool Create(RyGRegionRef &r_region);
    static void Destroy(RyGRegionRef region);
    [[nodiscard]] static bool SetEmpty(RyGRegionRef region);
    [[nodiscard]] static bool IsEmpty(RyGRegionRef region);
    // The region becomes the rectangle.
    [[nodiscard]] static bool SetRect(RyGRegionRef region, const RyRectangle &rect);
    // The union with the rectangle.
    [[nodiscard]] static bool AddRect(RyGRegionRef region, const RyRectangle &rect);
    // The bounds held to the 16-bit fields.
    static RyRectangle GetBounds(RyGRegionRef region);
    // A new region of the rectangles mapped through the transform.
    [[nodiscard]] static bool CopyWithTransform(RyGRegionRef region,
                                                const RyGAffineTransform &transform,
                                                RyGRegionRef &r_copy);
};
