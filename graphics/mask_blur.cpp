/*
 * Grows and softens a coverage mask: an optional elliptical dilation, then three box passes along
 * each axis that together come close to a Gaussian. RyGMaskBlur splits each size into a spread and
 * a blur radius, works out the grown bounds and passes the image back and forth between two heap
 * buffers. The third and sixth passes transpose it, so one routine that only knows rows serves
 * both axes. The dilation first turns rows into distances to the nearest covered pixel, which
 * leaves the ellipse test only a vertical search.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/values/memory.h"
#include "graphics/geometry_internal.h"
#include "graphics/mask.h"

namespace
{

// Both the cap on a distance and the mark for no pixel in reach. The two can share a value while
// half-axes stay at 255 or below, because the tests ask for a distance strictly smaller than the
// half-axis.
constexpr uint8_t kNoPixel = 255;

// The three pass radii that together give a support of 2·radius + 1 shaped like a Gaussian.
void SplitRadius(uint32_t radius, uint32_t r_radii[3])
{
    // The parts always add up to the radius, so the three passes widen the image by exactly
    // 2·radius: 7 splits into 3, 2, 2 and 1 into 1, 0, 0.
    r_radii[0] = (radius + 2) / 3;
    r_radii[1] = (radius - r_radii[0] + 1) / 2;
    r_radii[2] = radius - r_radii[0] - r_radii[1];
}

// Per-axis radii of the spread and of the blur for a blur size.
void AxisRadii(float size, float spread, uint32_t &r_spread, uint32_t &r_blur)
{
    // The blur takes what the spread leaves, rounded up: size 10.5 with spread 0.25 gives a spread
    // of 2 and a blur of 9. The cap of 254 keeps the spread below kNoPixel; a size of 400 at
    // spread 1 becomes 254 and 146.
    int32_t spread_radius = std::clamp(RyGSaturateToInt(std::floor(size * spread)), 0, 254);
    r_spread = static_cast<uint32_t>(spread_radius);
    r_blur = static_cast<uint32_t>(std::max(RyGSaturateToInt(std::ceil(size - spread_radius)), 0));
}

// Each map row that holds a source row gets, per column, the horizontal distance to the
// nearest non-zero source byte, capped at 255; other rows stay 255.
void BuildDistanceMap(const uint8_t *source, uint32_t source_stride, uint8_t *map, uint32_t a,
                      uint32_t b, uint32_t width, uint32_t height)
{
    const uint32_t map_width = width + 2 * a;
    const uint32_t map_height = height + 2 * b;
    std::fill(map, map + size_t{map_width} * map_height, kNoPixel);
    for (uint32_t j = 0; j < height; j++)
    {
        const uint8_t *row = source + size_t{j} * source_stride;
        uint8_t *out = map + size_t{j + b} * map_width;
        uint32_t distance = kNoPixel;
        for (uint32_t c = 0; c < map_width; c++)
        {
            // Testing c >= a first keeps c - a from wrapping in the left margin.
            bool set = c >= a && c < a + width && row[c - a] != 0;
            distance = set ? 0 : std::min<uint32_t>(distance + 1, kNoPixel);
            out[c] = static_cast<uint8_t>(distance);
        }
        distance = kNoPixel;
        // The way back adds distances to pixels on the right. With a = 2, the source row 0 9 0
        // reads 255 255 255 0 1 2 3 after the first scan and 3 2 1 0 1 2 3 after this one.
        for (uint32_t c = map_width; c-- > 0;)
        {
            distance = out[c] == 0 ? 0 : std::min<uint32_t>(distance + 1, kNoPixel);
            out[c] = static_cast<uint8_t>(std::min<uint32_t>(out[c], distance));
        }
    }
}

} // namespace

bool RyGMaskSpread(const uint8_t *source, uint32_t source_stride, uint8_t *output, uint32_t a,
                   uint32_t b, uint32_t width, uint32_t height, uint32_t &r_width,
                   uint32_t &r_height)
{
    const uint32_t map_width = width + 2 * a;
    const uint32_t map_height = height + 2 * b;
    uint8_t *map;
    if (!RyMemoryNewArray(size_t{map_width} * map_height, map)) return false;
    BuildDistanceMap(source, source_stride, map, a, b, width, height);

    // Squares of every distance within reach; the entry for 255 never passes the test.
    uint64_t x_terms[256], y_terms[256];
    for (uint32_t t = 0; t < 255; t++)
    {
        x_terms[t] = uint64_t{t} * t * a * a;
        y_terms[t] = uint64_t{t} * t * b * b;
    }
    x_terms[255] = y_terms[255] = UINT64_MAX;
    // The ellipse test multiplied out to stay in integers: d²·b² + dy²·a² < a²·b². For a = 3 and b
    // = 2 the limit is 36, so d = 2, dy = 1 gives 16 + 9 = 25 and is covered, while d = 3, dy = 0
    // gives 36 and is not.
    const uint64_t limit = uint64_t{a} * a * b * b;

    for (uint32_t y = 0; y < map_height; y++)
        for (uint32_t x = 0; x < map_width; x++)
        {
            bool covered = false;
            if (b == 0)
            {
                // A spread along x only: the ellipse's limit is the horizontal segment.
                covered = map[size_t{y} * map_width + x] < a;
            }
            else if (a == 0)
            {
                // A spread along y only: the vertical segment through the pixel.
                for (uint32_t dy = 0; dy < b && !covered; dy++)
                    covered = (y + dy < map_height && map[size_t{y + dy} * map_width + x] == 0) ||
                              (dy <= y && map[size_t{y - dy} * map_width + x] == 0);
            }
            else
            {
                // Rows below first, then rows above; the first hit ends the search.
                for (uint32_t dy = 0; dy < b && !covered; dy++)
                {
                    if (y + dy >= map_height) break;
                    uint8_t d = map[size_t{y + dy} * map_width + x];
                    // The check for kNoPixel has to come first, since adding to its UINT64_MAX
                    // entry would wrap to a small number and pass.
                    covered = d != kNoPixel && y_terms[d] + x_terms[dy] < limit;
                }
                for (uint32_t dy = 1; dy < b && !covered && dy <= y; dy++)
                {
                    uint8_t d = map[size_t{y - dy} * map_width + x];
                    covered = d != kNoPixel && y_terms[d] + x_terms[dy] < limit;
                }
            }
            output[size_t{y} * map_width + x] = covered ? 255 : 0;
        }
    RyMemoryDeleteArray(map);
    r_width = map_width;
    r_height = map_height;
    return true;
}

uint32_t RyGBoxBlurPass(const uint8_t *source, uint32_t source_stride, uint8_t *output,
                        uint32_t radius, uint32_t width, uint32_t height, bool transpose)
{
    const uint32_t kernel = 2 * radius + 1;
    // The division by the kernel as a 24-bit fixed-point factor. The sum is at most 255 × kernel,
    // so the product stays within 255 × 2^24 and fits 32 bits. A radius of 0 gives a factor of
    // 2^24 and copies the row.
    const uint32_t scale = (1u << 24) / kernel;
    const uint32_t out_width = width + 2 * radius;
    for (uint32_t y = 0; y < height; y++)
    {
        const uint8_t *row = source + size_t{y} * source_stride;
        uint32_t sum = 0;
        for (uint32_t x = 0; x < out_width; x++)
        {
            if (x < width) sum += row[x];
            auto value = static_cast<uint8_t>((sum * scale) >> 24);
            if (transpose)
                output[size_t{x} * height + y] = value;
            else
                output[size_t{y} * out_width + x] = value;
            // The window for output x covers source bytes x - 2·radius to x, so its oldest byte
            // leaves only after the value is stored.
            if (x >= 2 * radius) sum -= row[x - 2 * radius];
        }
    }
    return out_width;
}

bool RyGMaskBlur(const RyGMask &source, float size_x, float size_y, float spread, RyGMask &r_mask)
{
    uint32_t gx, nx, gy, ny;
    AxisRadii(size_x, spread, gx, nx);
    AxisRadii(size_y, spread, gy, ny);
    const int64_t width = int64_t{source.right} - source.left;
    const int64_t height = int64_t{source.bottom} - source.top;
    const int64_t out_width = width + 2 * (int64_t{gx} + nx);
    const int64_t out_height = height + 2 * (int64_t{gy} + ny);
    // Checked in 64 bits before the sizes are narrowed to unsigned or used for an allocation.
    if (width < 0 || height < 0 || out_width > INT32_MAX || out_height > INT32_MAX) return false;

    RyGMask mask;
    mask.left = RyGSaturateToInt(double(source.left) - (gx + nx));
    mask.top = RyGSaturateToInt(double(source.top) - (gy + ny));
    mask.right = RyGSaturateToInt(double(source.right) + (gx + nx));
    mask.bottom = RyGSaturateToInt(double(source.bottom) + (gy + ny));
    mask.row_bytes = static_cast<uint32_t>(out_width);
    mask.format = kRyGMaskFormatAlpha8;
    mask.pixels = nullptr;
    if (source.pixels == nullptr)
    {
        r_mask = mask;
        return true;
    }

    const size_t image_size = static_cast<size_t>(out_width) * static_cast<size_t>(out_height);
    // The extra byte keeps an empty image from asking for 0 bytes, for which malloc may answer
    // null and look like a failure. Later passes only enlarge the image, so the final size also
    // holds every intermediate one.
    auto *a = static_cast<uint8_t *>(std::malloc(image_size + 1));
    auto *b = static_cast<uint8_t *>(std::malloc(image_size + 1));
    if (a == nullptr || b == nullptr)
    {
        std::free(a);
        std::free(b);
        return false;
    }

    const uint8_t *input = source.pixels;
    uint32_t stride = source.row_bytes;
    uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
    if (gx != 0 || gy != 0)
    {
        // w and h go in by value and come back through the references as the grown size.
        if (!RyGMaskSpread(source.pixels, source.row_bytes, a, gx, gy, w, h, w, h))
        {
            std::free(a);
            std::free(b);
            return false;
        }
        input = a;
        stride = w;
    }

    uint32_t radii[3];
    SplitRadius(nx, radii);
    // The passes alternate b, a, b, a, b, a: the first may read a, where the spread left its
    // result, and the last leaves the finished image in a.
    w = RyGBoxBlurPass(input, stride, b, radii[0], w, h, false);
    w = RyGBoxBlurPass(b, w, a, radii[1], w, h, false);
    w = RyGBoxBlurPass(a, w, b, radii[2], w, h, true);
    // The data is now transposed: its rows are the columns.
    SplitRadius(ny, radii);
    h = RyGBoxBlurPass(b, h, a, radii[0], h, w, false);
    h = RyGBoxBlurPass(a, h, b, radii[1], h, w, false);
    RyGBoxBlurPass(b, h, a, radii[2], h, w, true);

    std::free(b);
    mask.pixels = a;
    r_mask = mask;
    return true;
}
