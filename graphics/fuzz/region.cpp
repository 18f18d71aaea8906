// Region operations against a set of pixels. The input is a program over three regions with
// small rectangles, offsets and exact quarter-turn copies, so every region stays a few thousand
// pixels that the model can hold, far from the coordinate limits (region_limits goes there).
// After every step each region's rectangles must be well-formed, disjoint and in band order,
// cover exactly the pixels of its model, and its bounds must be the model's bounds.
#include <algorithm>
#include <climits>
#include <iterator>
#include <vector>

#include "foundation/fuzz/fuzz_support.h"
#include "graphics/fuzz/graphics_fuzz_support.h"
#include "graphics/library.h"
#include "graphics/region.h"

namespace
{

constexpr uint32_t kRegionCount = 3;
constexpr uint32_t kLongestProgram = 32;

// A set of pixels: sorted keys, row by row and left to right within a row, as bands run.
using Pixels = std::vector<uint64_t>;

uint64_t Key(int32_t x, int32_t y)
{
    return uint64_t(uint32_t(y) ^ 0x80000000u) << 32 | (uint32_t(x) ^ 0x80000000u);
}

int32_t XOf(uint64_t key)
{
    return int32_t(uint32_t(key) ^ 0x80000000u);
}

int32_t YOf(uint64_t key)
{
    return int32_t(uint32_t(key >> 32) ^ 0x80000000u);
}

void Sort(Pixels &pixels)
{
    std::sort(pixels.begin(), pixels.end());
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
}

Pixels Union(const Pixels &a, const Pixels &b)
{
    Pixels result;
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(result));
    return result;
}

Pixels Intersection(const Pixels &a, const Pixels &b)
{
    Pixels result;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(result));
    return result;
}

struct Walk
{
    std::vector<RyGIntegerRectangle> rects;
};

bool Collect(void *context, const RyGIntegerRectangle &rect)
{
    static_cast<Walk *>(context)->rects.push_back(rect);
    return true;
}

Pixels PixelsOf(RyGIntegerRectangle rect)
{
    Pixels pixels;
    for (int32_t y = rect.y; y < rect.y + rect.height; y++)
        for (int32_t x = rect.x; x < rect.x + rect.width; x++)
            pixels.push_back(Key(x, y));
    return pixels;
}

void Check(RyGRegionRef region, const Pixels &model)
{
    Walk walk;
    RY_FUZZ_CHECK(RyGRegionIterate(region, Collect, &walk));
    Pixels covered;
    const RyGIntegerRectangle *previous = nullptr;
    for (const RyGIntegerRectangle &rect : walk.rects)
    {
        RY_FUZZ_CHECK(rect.width > 0 && rect.height > 0);
        // Bands run top to bottom and left to right inside a band.
        if (previous != nullptr)
            RY_FUZZ_CHECK(rect.y > previous->y ||
                          (rect.y == previous->y && rect.x >= previous->x + previous->width));
        previous = &rect;
        Pixels pixels = PixelsOf(rect);
        covered.insert(covered.end(), pixels.begin(), pixels.end());
    }
    size_t count = covered.size();
    Sort(covered);
    // Rectangles that overlapped would have covered some pixel twice.
    RY_FUZZ_CHECK(covered.size() == count);
    RY_FUZZ_CHECK(covered == model);
    RY_FUZZ_CHECK(RyGRegionIsEmpty(region) == model.empty());
    if (model.empty()) return;
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (uint64_t key : model)
    {
        int32_t x = XOf(key), y = YOf(key);
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
    }
    RyGIntegerRectangle bounds = RyGRegionGetBounds(region);
    RY_FUZZ_CHECK(bounds.x == left && bounds.y == top && bounds.width == right - left &&
                  bounds.height == bottom - top);
}

// Quarter turns and mirrors with a whole translation map pixels onto pixels.
RyGAffineTransform QuarterTurn(uint32_t choice, int32_t tx, int32_t ty)
{
    static const float kMatrices[8][4] = {{1, 0, 0, 1},  {0, 1, -1, 0}, {-1, 0, 0, -1},
                                          {0, -1, 1, 0}, {-1, 0, 0, 1}, {1, 0, 0, -1},
                                          {0, 1, 1, 0},  {0, -1, -1, 0}};
    const float *m = kMatrices[choice % 8];
    return {m[0], m[1], m[2], m[3], float(tx), float(ty)};
}

// The pixel [x, x+1) x [y, y+1) lands on the unit square whose corner is the least of its
// mapped corners.
Pixels Transformed(const Pixels &pixels, const RyGAffineTransform &t)
{
    Pixels result;
    for (uint64_t key : pixels)
    {
        int32_t x = XOf(key), y = YOf(key);
        float x0 = t.a * x + t.c * y + t.tx, y0 = t.b * x + t.d * y + t.ty;
        float x1 = t.a * (x + 1) + t.c * (y + 1) + t.tx, y1 = t.b * (x + 1) + t.d * (y + 1) + t.ty;
        result.push_back(Key(int32_t(std::min(x0, x1)), int32_t(std::min(y0, y1))));
    }
    Sort(result);
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartGraphics();
    RyFuzzInput input(data, size);
    RyGRegionRef regions[kRegionCount];
    Pixels models[kRegionCount];
    for (RyGRegionRef &region : regions)
        RY_FUZZ_CHECK(RyGRegionCreate(region));

    auto coordinate = [&] { return int32_t(input.Byte() % 96) - 32; };
    auto extent = [&] { return int32_t(input.Byte() % 48) - 4; };
    for (uint32_t step = 0; step < kLongestProgram && input.RestSize() > 0; step++)
    {
        uint32_t op = input.Below(9);
        uint32_t target = input.Below(kRegionCount), other = input.Below(kRegionCount);
        RyGRegionRef region = regions[target];
        Pixels &model = models[target];
        RyGIntegerRectangle rect = {coordinate(), coordinate(), extent(), extent()};
        // A rectangle without width or height holds no pixel.
        Pixels rect_pixels = PixelsOf(rect);
        switch (op)
        {
        case 0:
            RY_FUZZ_CHECK(RyGRegionSetEmpty(region));
            model.clear();
            break;
        case 1:
            RY_FUZZ_CHECK(RyGRegionSetRect(region, rect));
            model = rect_pixels;
            break;
        case 2:
            RY_FUZZ_CHECK(RyGRegionSetRegion(region, regions[other]));
            model = models[other];
            break;
        case 3:
            RY_FUZZ_CHECK(RyGRegionAddRect(region, rect));
            model = Union(model, rect_pixels);
            break;
        case 4:
            RY_FUZZ_CHECK(RyGRegionAddRegion(region, regions[other]));
            model = Union(model, models[other]);
            break;
        case 5:
            RY_FUZZ_CHECK(RyGRegionIntersectRect(region, rect));
            model = Intersection(model, rect_pixels);
            break;
        case 6:
            RY_FUZZ_CHECK(RyGRegionIntersectRegion(region, regions[other]));
            model = Intersection(model, models[other]);
            break;
        case 7:
        {
            // Offsets stay small, so no coordinate comes near the limits of 32 bits.
            int32_t dx = int8_t(input.Byte()) / 4, dy = int8_t(input.Byte()) / 4;
            RY_FUZZ_CHECK(RyGRegionOffset(region, dx, dy));
            // Moving every pixel by the same amount keeps their order.
            for (uint64_t &key : model)
                key = Key(XOf(key) + dx, YOf(key) + dy);
            break;
        }
        default:
        {
            RyGAffineTransform t =
                QuarterTurn(input.Byte(), int8_t(input.Byte()) / 4, int8_t(input.Byte()) / 4);
            RyGRegionRef copy;
            RY_FUZZ_CHECK(RyGRegionCopyWithTransform(regions[other], t, copy));
            RyGRegionDestroy(region);
            regions[target] = copy;
            model = Transformed(models[other], t);
            region = copy;
            break;
        }
        }
        RyFuzzDropError();
        Check(region, model);
    }
    for (RyGRegionRef region : regions)
        RyGRegionDestroy(region);
    return 0;
}
