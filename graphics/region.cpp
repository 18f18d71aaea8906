/*
 * Keeps sets of pixels as pixman regions, whose boxes hold their left and top edges but not their
 * right and bottom ones. Incoming rectangles pass through ToBox, which turns origin and size into
 * edges and rejects empty ones; boxes handed out pass through RectangleOf, which turns them back.
 * The setters and set operations change the region they are given in place. The copying functions
 * fill a new region first and store it in r_copy only once it is complete, so a failed copy leaves
 * the caller's variable as it was.
 */
#include <algorithm>

#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "graphics/geometry_internal.h"
#include "graphics/region_internal.h"

namespace
{

// The rectangle's edges, or false when it holds no pixel.
bool ToBox(RyGIntegerRectangle rect, pixman_box32_t &r_box)
{
    if (rect.width <= 0 || rect.height <= 0) return false;
    r_box.x1 = rect.x;
    r_box.y1 = rect.y;
    r_box.x2 = RyGSaturatingAdd(rect.x, rect.width);
    r_box.y2 = RyGSaturatingAdd(rect.y, rect.height);
    // An edge held at the limit can meet the one it started from: x = INT32_MAX with width 5 gives
    // x2 = x1, a box without pixels.
    return r_box.x2 > r_box.x1 && r_box.y2 > r_box.y1;
}

// Adds the box. A region of one rectangle meeting a box inside it or around it needs no
// rebuilding: redraws that repeat or grow what they asked before (a brush stroke's, move after
// move) then cost a comparison.
void UnionBox(pixman_region32_t *region, const pixman_box32_t &box)
{
    const pixman_box32_t &e = region->extents;
    // In pixman a null data pointer means that extents is itself the single rectangle. An empty
    // region has a non-null pointer, so it takes the union below.
    if (region->data == nullptr)
    {
        if (box.x1 >= e.x1 && box.y1 >= e.y1 && box.x2 <= e.x2 && box.y2 <= e.y2) return;
        if (box.x1 <= e.x1 && box.y1 <= e.y1 && box.x2 >= e.x2 && box.y2 >= e.y2)
        {
            pixman_region32_reset(region, &box);
            return;
        }
    }
    // Both callers get the box from ToBox, so neither side exceeds the int32_t width or height it
    // came from and the subtractions cannot overflow.
    pixman_region32_union_rect(region, region, box.x1, box.y1,
                               static_cast<unsigned>(box.x2 - box.x1),
                               static_cast<unsigned>(box.y2 - box.y1));
}

// The rectangle of a box; a side longer than the 32-bit range is cut to the longest there is.
RyGIntegerRectangle RectangleOf(const pixman_box32_t &box)
{
    // The subtraction is done in double because a joined region can be wider than int32_t: edges
    // at -2000000000 and 2000000000 lie 4000000000 apart, which is reported as 2147483647.
    return RyGIntegerRectangle{box.x1, box.y1,
                               RyGSaturateToInt(static_cast<double>(box.x2) - box.x1),
                               RyGSaturateToInt(static_cast<double>(box.y2) - box.y1)};
}

// The coordinates that stay within the 32-bit range when moved by (dx, dy).
pixman_box32_t KeptByMove(int32_t dx, int32_t dy)
{
    // Worked in 64 bits, since the difference itself may leave the 32-bit range. For a delta of 10
    // the low bound stays INT32_MIN and the high one becomes INT32_MAX - 10; for -10 they are
    // INT32_MIN + 10 and INT32_MAX.
    auto low = [](int32_t delta)
    { return static_cast<int32_t>(std::max<int64_t>(INT32_MIN, int64_t{INT32_MIN} - delta)); };
    auto high = [](int32_t delta)
    { return static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t{INT32_MAX} - delta)); };
    return pixman_box32_t{low(dx), low(dy), high(dx), high(dy)};
}

// The source under a transform without rotation or skew: every box mapped on its own, then
// joined in one pass, since a union per box would cost the size of the result each time.
bool SetMapped(RyGRegionRef target, RyGRegionRef source, RyGAffineTransform transform)
{
    int count;
    const pixman_box32_t *boxes = pixman_region32_rectangles(&source->region, &count);
    void *block;
    // At least one element is asked for, so an empty source takes the same path and ends as an
    // empty region.
    if (!RyMemoryNewArray(std::max(count, 1), sizeof(pixman_box32_t), block)) return false;
    auto *mapped = static_cast<pixman_box32_t *>(block);
    int kept = 0;
    for (int i = 0; i < count; i++)
        if (ToBox(RyGIntegerRectangleApplyAffineTransform(RectangleOf(boxes[i]), transform),
                  mapped[kept]))
            kept++;
    pixman_region32_t joined;
    // Mapped boxes may overlap, or come in another order when the transform mirrors; pixman sorts
    // and joins them here into the banded form its other calls rely on.
    bool done = pixman_region32_init_rects(&joined, mapped, kept);
    RyMemoryDeleteArray(mapped);
    if (!done)
    {
        pixman_region32_fini(&joined);
        return RyErrorThrowOutOfMemory();
    }
    pixman_region32_fini(&target->region);
    // The structure is copied with its pointer to the boxes, so target now owns them and joined
    // must not be finalised as well.
    target->region = joined;
    return true;
}

} // namespace

bool RyGRegionCreate(RyGRegionRef &r_region)
{
    RyGRegionRef region;
    if (!RyMemoryNew(region)) return false;
    pixman_region32_init(&region->region);
    r_region = region;
    return true;
}

void RyGRegionDestroy(RyGRegionRef region)
{
    if (region == nullptr) return;
    pixman_region32_fini(&region->region);
    RyMemoryDelete(region);
}

bool RyGRegionIsEmpty(RyGRegionRef region)
{
    return region == nullptr || !pixman_region32_not_empty(&region->region);
}

RyGIntegerRectangle RyGRegionGetBounds(RyGRegionRef region)
{
    if (RyGRegionIsEmpty(region)) return RyGIntegerRectangle{0, 0, 0, 0};
    return RectangleOf(*pixman_region32_extents(&region->region));
}

bool RyGRegionSetEmpty(RyGRegionRef region)
{
    if (region == nullptr) return false;
    pixman_region32_clear(&region->region);
    return true;
}

bool RyGRegionSetRect(RyGRegionRef region, RyGIntegerRectangle rect)
{
    if (!RyGRegionSetEmpty(region)) return false;
    pixman_box32_t box;
    // The region has just been emptied, so a rectangle without pixels leaves it empty and still
    // counts as success.
    if (ToBox(rect, box)) UnionBox(&region->region, box);
    return true;
}

bool RyGRegionSetRegion(RyGRegionRef region, RyGRegionRef other)
{
    if (region == nullptr || other == nullptr) return false;
    return pixman_region32_copy(&region->region, &other->region);
}

bool RyGRegionAddRect(RyGRegionRef region, RyGIntegerRectangle rect)
{
    if (region == nullptr) return false;
    pixman_box32_t box;
    if (ToBox(rect, box)) UnionBox(&region->region, box);
    return true;
}

bool RyGRegionAddRegion(RyGRegionRef region, RyGRegionRef other)
{
    if (region == nullptr || other == nullptr) return false;
    return pixman_region32_union(&region->region, &region->region, &other->region);
}

bool RyGRegionIntersectRect(RyGRegionRef region, RyGIntegerRectangle rect)
{
    if (region == nullptr) return false;
    pixman_box32_t box;
    // Nothing can be shared with a rectangle that holds no pixel, so the result is empty rather
    // than unchanged, unlike in RyGRegionAddRect.
    if (!ToBox(rect, box))
    {
        pixman_region32_clear(&region->region);
        return true;
    }
    return pixman_region32_intersect_rect(&region->region, &region->region, box.x1, box.y1,
                                          static_cast<unsigned>(box.x2 - box.x1),
                                          static_cast<unsigned>(box.y2 - box.y1));
}

bool RyGRegionIntersectRegion(RyGRegionRef region, RyGRegionRef other)
{
    if (region == nullptr || other == nullptr) return false;
    return pixman_region32_intersect(&region->region, &region->region, &other->region);
}

bool RyGRegionOffset(RyGRegionRef region, int32_t dx, int32_t dy)
{
    if (region == nullptr) return false;
    if (!pixman_region32_not_empty(&region->region)) return true;
    // What the move would carry past the coordinate range is cut off first, so that every box
    // stays within it and well-formed.
    pixman_box32_t kept = KeptByMove(dx, dy);
    const pixman_box32_t *extents = pixman_region32_extents(&region->region);
    // Comparing the bounds first spares the usual move an intersection. A region from x 2147483600
    // to 2147483640 moved by 20 is first cut at 2147483627, then lands on 2147483620 to
    // 2147483647. If the cut fails, nothing is moved.
    if (extents->x1 < kept.x1 || extents->y1 < kept.y1 || extents->x2 > kept.x2 ||
        extents->y2 > kept.y2)
    {
        pixman_region32_t clip;
        pixman_region32_init_with_extents(&clip, &kept);
        bool cut = pixman_region32_intersect(&region->region, &region->region, &clip);
        pixman_region32_fini(&clip);
        if (!cut) return false;
    }
    pixman_region32_translate(&region->region, dx, dy);
    return true;
}

bool RyGRegionIterate(RyGRegionRef region, RyGRegionIterateCallback callback, void *context)
{
    if (region == nullptr) return false;
    int count;
    // The boxes lie in the region's own storage, so the callback must not change or destroy the
    // region while the loop runs. An empty region gives no calls and answers true.
    const pixman_box32_t *boxes = pixman_region32_rectangles(&region->region, &count);
    for (int i = 0; i < count; i++)
    {
        if (!callback(context, RectangleOf(boxes[i]))) return false;
    }
    return true;
}

bool RyGRegionCopy(RyGRegionRef region, RyGRegionRef &r_copy)
{
    if (region == nullptr) return false;
    RyGRegionRef copy;
    if (!RyGRegionCreate(copy)) return false;
    if (!RyGRegionSetRegion(copy, region))
    {
        RyGRegionDestroy(copy);
        return false;
    }
    r_copy = copy;
    return true;
}

bool RyGRegionCopyWithTransform(RyGRegionRef region, RyGAffineTransform transform,
                                RyGRegionRef &r_copy)
{
    if (region == nullptr) return false;
    RyGRegionRef copy;
    if (!RyGRegionCreate(copy)) return false;
    bool done;
    // With b and c zero each box stays a box, even when scaled or mirrored. A quarter turn has
    // them non-zero and so goes through the row-by-row conversion too.
    if (transform.b == 0 && transform.c == 0)
        done = SetMapped(copy, region, transform);
    else
        done = RyGRegionSetTransformed(copy, region, transform);
    if (!done)
    {
        RyGRegionDestroy(copy);
        return false;
    }
    r_copy = copy;
    return true;
}
