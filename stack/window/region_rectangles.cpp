// A window system's rectangle cannot hold every region rectangle: a region can reach past
// 16 bits, and what lies there is held to the edge rather than wrapped round, so a huge rectangle
// stays a huge one.
#include "stack/window/region_rectangles.h"

#include <algorithm>

#include "foundation/values/memory.h"

namespace
{

// The write position for the filling pass, handed to the region's callback through its context
// pointer because the callback captures nothing.
struct Collected
{
    RyRectangle *next;
};

} // namespace

// Each field is clamped on its own: x of 40000 becomes 32767, a width of 70000 becomes 65535 and a
// negative width becomes 0.
RyRectangle RyRegionSaturateRect(RyGIntegerRectangle rect)
{
    return {int16_t(std::clamp<int32_t>(rect.x, INT16_MIN, INT16_MAX)),
            int16_t(std::clamp<int32_t>(rect.y, INT16_MIN, INT16_MAX)),
            uint16_t(std::clamp<int32_t>(rect.width, 0, UINT16_MAX)),
            uint16_t(std::clamp<int32_t>(rect.height, 0, UINT16_MAX))};
}

// Walks the region twice, first to count and then to fill, so the array has exactly one slot for
// each rectangle visited.
bool RyRegionToRectangles(RyGRegionRef region, RyRectangle *&r_rectangles, uint32_t &r_count)
{
    uint32_t count = 0;
    auto count_one = [](void *context, const RyGIntegerRectangle &)
    {
        ++*static_cast<uint32_t *>(context);
        return true;
    };
    if (!RyGRegionIsEmpty(region)) (void)RyGRegionIterate(region, count_one, &count);
    if (count == 0)
    {
        r_rectangles = nullptr;
        r_count = 0;
        return true;
    }
    RyRectangle *rectangles;
    // On failure the caller's pointer and count are left untouched.
    if (!RyMemoryNewArray(count, rectangles)) return false;
    Collected collected = {rectangles};
    auto add = [](void *context, const RyGIntegerRectangle &rect)
    {
        *static_cast<Collected *>(context)->next++ = RyRegionSaturateRect(rect);
        return true;
    };
    (void)RyGRegionIterate(region, add, &collected);
    r_rectangles = rectangles;
    r_count = count;
    return true;
}

// The caller owns the new region and must destroy it.
bool RyRegionFromRectangles(const RyRectangle *rectangles, uint32_t count, RyGRegionRef &r_region)
{
    RyGRegionRef region;
    if (!RyGRegionCreate(region)) return false;
    for (uint32_t i = 0; i < count; i++)
        if (!RyGRegionAddRect(region,
                              {rectangles[i].x, rectangles[i].y, int32_t(rectangles[i].width),
                               int32_t(rectangles[i].height)}))
        {
            // A half-built region is destroyed here, and r_region is set only after every
            // rectangle has gone in, so a failure leaves it unchanged.
            RyGRegionDestroy(region);
            return false;
        }
    r_region = region;
    return true;
}
