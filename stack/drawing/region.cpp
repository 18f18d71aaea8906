// Regions cross to the graphics library widened to 32-bit rectangles and come back held to the
// engine's 16-bit fields.
#include "stack/drawing/region.h"

#include <algorithm>

namespace
{

// Every 16-bit coordinate and size fits its wider field, so nothing is clamped on the way in.
RyGIntegerRectangle Widen(const RyRectangle &rect)
{
    return {rect.x, rect.y, rect.width, rect.height};
}

} // namespace

// The caller owns the region and ends it with Destroy, as it does one from CopyWithTransform.
bool RyRegion::Create(RyGRegionRef &r_region)
{
    return RyGRegionCreate(r_region);
}

void RyRegion::Destroy(RyGRegionRef region)
{
    RyGRegionDestroy(region);
}

bool RyRegion::SetEmpty(RyGRegionRef region)
{
    return RyGRegionSetEmpty(region);
}

bool RyRegion::IsEmpty(RyGRegionRef region)
{
    return RyGRegionIsEmpty(region);
}

bool RyRegion::SetRect(RyGRegionRef region, const RyRectangle &rect)
{
    return RyGRegionSetRect(region, Widen(rect));
}

bool RyRegion::AddRect(RyGRegionRef region, const RyRectangle &rect)
{
    return RyGRegionAddRect(region, Widen(rect));
}

RyRectangle RyRegion::GetBounds(RyGRegionRef region)
{
    RyGIntegerRectangle bounds = RyGRegionGetBounds(region);
    // Clamping comes before the casts, which would otherwise wrap: an x of 40000 is held to 32767
    // instead of turning negative. Each field is held on its own, so an x that is moved leaves the
    // width as it was.
    auto clamp = [](int64_t v, int64_t low, int64_t high) { return std::clamp(v, low, high); };
    return {int16_t(clamp(bounds.x, -32768, 32767)), int16_t(clamp(bounds.y, -32768, 32767)),
            uint16_t(clamp(bounds.width, 0, 65535)), uint16_t(clamp(bounds.height, 0, 65535))};
}

bool RyRegion::CopyWithTransform(RyGRegionRef region, const RyGAffineTransform &transform,
                                 RyGRegionRef &r_copy)
{
    return RyGRegionCopyWithTransform(region, transform, r_copy);
}
