// Region operations across the whole 32-bit plane: rectangles, offsets and copies under any
// transform, rotations and skews included, which no pixel model could follow. After every step
// the changed region's rectangles must be well-formed, disjoint, in bands of one height and in
// band order, its bounds must be those of its rectangles (a side longer than the range cut to
// the longest there is), and an offset must keep exactly the pixels that stay in range. A copy
// under a rotation or a skew costs one step per row it crosses, so copies that cross more than
// 2^16 rows are not made unless they cross so many that the copy must be refused at once.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "foundation/fuzz/fuzz_support.h"
#include "graphics/fuzz/graphics_fuzz_support.h"
#include "graphics/library.h"
#include "graphics/region.h"

namespace
{

constexpr uint32_t kRegionCount = 3;
constexpr uint32_t kLongestProgram = 32;
// Copies that cross no more rows than this are made and must succeed.
constexpr double kMostRowsMade = 1 << 16;
// Copies that cross at least this many rows hold more rectangles than a region can.
constexpr double kLeastRowsRefused = 1 << 28;

struct Box
{
    int64_t x1, y1, x2, y2;
};

bool Collect(void *context, const RyGIntegerRectangle &rect)
{
    static_cast<std::vector<RyGIntegerRectangle> *>(context)->push_back(rect);
    return true;
}

std::vector<RyGIntegerRectangle> RectanglesOf(RyGRegionRef region)
{
    std::vector<RyGIntegerRectangle> rects;
    RY_FUZZ_CHECK(RyGRegionIterate(region, Collect, &rects));
    return rects;
}

Box BoxOf(const RyGIntegerRectangle &rect)
{
    return {rect.x, rect.y, int64_t{rect.x} + rect.width, int64_t{rect.y} + rect.height};
}

int32_t Saturate(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void Check(RyGRegionRef region)
{
    std::vector<RyGIntegerRectangle> rects = RectanglesOf(region);
    RY_FUZZ_CHECK(RyGRegionIsEmpty(region) == rects.empty());
    int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    for (size_t i = 0; i < rects.size(); i++)
    {
        RY_FUZZ_CHECK(rects[i].width > 0 && rects[i].height > 0);
        Box box = BoxOf(rects[i]);
        RY_FUZZ_CHECK(box.x2 <= INT32_MAX && box.y2 <= INT32_MAX);
        if (i > 0)
        {
            Box previous = BoxOf(rects[i - 1]);
            // Inside a band: one height, left to right without overlap; bands do not overlap.
            if (box.y1 == previous.y1)
                RY_FUZZ_CHECK(box.y2 == previous.y2 && box.x1 >= previous.x2);
            else
                RY_FUZZ_CHECK(box.y1 >= previous.y2);
        }
        left = std::min(left, box.x1);
        top = std::min(top, box.y1);
        right = std::max(right, box.x2);
        bottom = std::max(bottom, box.y2);
    }
    RyGIntegerRectangle bounds = RyGRegionGetBounds(region);
    if (rects.empty())
    {
        RY_FUZZ_CHECK(bounds.width == 0 && bounds.height == 0);
        return;
    }
    RY_FUZZ_CHECK(bounds.x == left && bounds.y == top);
    RY_FUZZ_CHECK(bounds.width == Saturate(right - left) &&
                  bounds.height == Saturate(bottom - top));
}

// The number of pixels of the region inside [x1, x2) x [y1, y2), which needs more than 64 bits.
__int128 AreaWithin(const std::vector<RyGIntegerRectangle> &rects, Box within)
{
    __int128 area = 0;
    for (const RyGIntegerRectangle &rect : rects)
    {
        Box box = BoxOf(rect);
        int64_t width = std::min(box.x2, within.x2) - std::max(box.x1, within.x1);
        int64_t height = std::min(box.y2, within.y2) - std::max(box.y1, within.y1);
        if (width > 0 && height > 0) area += __int128{width} * height;
    }
    return area;
}

// A side longer than the range comes back cut to the longest there is, and the area of such a
// region cannot be read from its rectangles.
bool HasLongSide(const std::vector<RyGIntegerRectangle> &rects)
{
    for (const RyGIntegerRectangle &rect : rects)
        if (rect.width == INT32_MAX || rect.height == INT32_MAX) return true;
    return false;
}

// The rows a copy under the transform crosses, cut to the coordinate range as the copy cuts
// them: at least, taking each rectangle as given, and at most, taking a side cut to the
// longest there is to reach the end of the range.
void RowsCrossed(const std::vector<RyGIntegerRectangle> &rects, const RyGAffineTransform &t,
                 double &r_least, double &r_most)
{
    r_least = r_most = 0;
    for (const RyGIntegerRectangle &rect : rects)
    {
        Box box = BoxOf(rect);
        for (bool most : {false, true})
        {
            double x2 = most && rect.width == INT32_MAX ? INT32_MAX : double(box.x2);
            double y2 = most && rect.height == INT32_MAX ? INT32_MAX : double(box.y2);
            double top = INFINITY, bottom = -INFINITY;
            for (double x : {double(box.x1), x2})
                for (double y : {double(box.y1), y2})
                {
                    double mapped = double{t.b} * x + double{t.d} * y + t.ty;
                    top = std::min(top, mapped);
                    bottom = std::max(bottom, mapped);
                }
            double first = std::clamp(std::floor(top), double{INT32_MIN}, double{INT32_MAX});
            double last = std::clamp(std::ceil(bottom), double{INT32_MIN}, double{INT32_MAX});
            if (!(first <= last)) continue;
            (most ? r_most : r_least) += last - first + (most ? 3 : 0);
        }
    }
}

void Offset(RyGRegionRef region, int32_t dx, int32_t dy)
{
    std::vector<RyGIntegerRectangle> before = RectanglesOf(region);
    RY_FUZZ_CHECK(RyGRegionOffset(region, dx, dy));
    std::vector<RyGIntegerRectangle> after = RectanglesOf(region);
    if (HasLongSide(before) || HasLongSide(after)) return;
    // What the move would carry past the range is gone; the rest moved whole.
    Box kept = {std::max<int64_t>(INT32_MIN, int64_t{INT32_MIN} - dx),
                std::max<int64_t>(INT32_MIN, int64_t{INT32_MIN} - dy),
                std::min<int64_t>(INT32_MAX, int64_t{INT32_MAX} - dx),
                std::min<int64_t>(INT32_MAX, int64_t{INT32_MAX} - dy)};
    Box everywhere = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    RY_FUZZ_CHECK(AreaWithin(after, everywhere) == AreaWithin(before, kept));
    RY_FUZZ_CHECK(after.size() <= before.size());
}

// A copy under the transform, or nothing when it would take too long to make.
void CopyWithTransform(RyGRegionRef &x_target, RyGRegionRef source, const RyGAffineTransform &t)
{
    bool rectilinear = t.b == 0 && t.c == 0;
    double least = 0, most = 0;
    if (!rectilinear) RowsCrossed(RectanglesOf(source), t, least, most);
    if (!rectilinear && most > kMostRowsMade && least < kLeastRowsRefused) return;
    RyGRegionRef copy;
    bool made = RyGRegionCopyWithTransform(source, t, copy);
    if (least >= kLeastRowsRefused)
    {
        // Unless the transform flattens the plane, which covers no pixel centre at all.
        RY_FUZZ_CHECK(!made || RyGRegionIsEmpty(copy));
        if (made) RyGRegionDestroy(copy);
        return;
    }
    RY_FUZZ_CHECK(made);
    RyGRegionDestroy(x_target);
    x_target = copy;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartGraphics();
    RyFuzzInput input(data, size);
    RyGRegionRef regions[kRegionCount];
    for (RyGRegionRef &region : regions)
        RY_FUZZ_CHECK(RyGRegionCreate(region));

    for (uint32_t step = 0; step < kLongestProgram && input.RestSize() > 0; step++)
    {
        uint32_t op = input.Below(7);
        uint32_t target = input.Below(kRegionCount), other = input.Below(kRegionCount);
        RyGRegionRef &region = regions[target];
        RyGIntegerRectangle rect = {input.Int32(), input.Int32(), input.Int32(), input.Int32()};
        switch (op)
        {
        case 0:
            RY_FUZZ_CHECK(RyGRegionSetRect(region, rect));
            break;
        case 1:
            RY_FUZZ_CHECK(RyGRegionAddRect(region, rect));
            break;
        case 2:
            RY_FUZZ_CHECK(RyGRegionIntersectRect(region, rect));
            break;
        case 3:
            RY_FUZZ_CHECK(RyGRegionAddRegion(region, regions[other]));
            break;
        case 4:
            RY_FUZZ_CHECK(RyGRegionIntersectRegion(region, regions[other]));
            break;
        case 5:
            Offset(region, rect.x, rect.y);
            break;
        default:
        {
            RyGAffineTransform t;
            t.a = input.Float();
            t.b = input.Float();
            t.c = input.Float();
            t.d = input.Float();
            t.tx = input.Float();
            t.ty = input.Float();
            CopyWithTransform(region, regions[other], t);
            break;
        }
        }
        RyFuzzDropError();
        Check(region);
    }
    for (RyGRegionRef region : regions)
        RyGRegionDestroy(region);
    return 0;
}
