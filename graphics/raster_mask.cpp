// The mask multiplication is the library's one premultiplication, with the mask byte standing
// for the pixel's alpha: a drawing made opaque takes the outline's alpha whole.
#include "graphics/raster_mask.h"

#include <cstring>

#include "graphics/pixel_premultiply.h"

namespace
{

// Only 8-bit rasters are refused by format, as the others all hold 32-bit pixels. The size limits
// let callers cast width and height to int32_t.
bool IsPixelRaster(const RyGRaster &raster)
{
    return raster.format != kRyGRasterFormatA8 && raster.pixels != nullptr &&
           raster.width <= INT32_MAX && raster.height <= INT32_MAX;
}

uint32_t *Row(const RyGRaster &raster, int32_t y)
{
    return reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(raster.pixels) +
                                        size_t(y) * raster.stride);
}

} // namespace

void RyRasterClearRect(RyGRaster &raster, RyGIntegerRectangle rect)
{
    if (!IsPixelRaster(raster)) return;
    RyGIntegerRectangle cut = RyGIntegerRectangleIntersection(
        rect, {0, 0, int32_t(raster.width), int32_t(raster.height)});
    // A rectangle wholly outside the raster, or of no size, ends here, so callers may pass empty
    // strips.
    if (cut.width <= 0 || cut.height <= 0) return;
    for (int32_t y = cut.y; y < cut.y + cut.height; y++)
        std::memset(Row(raster, y) + cut.x, 0, size_t(cut.width) * 4);
}

void RyRasterApplyMask(RyGRaster &raster, const RyGRaster &mask, int32_t offset_x, int32_t offset_y)
{
    if (!IsPixelRaster(raster) || mask.format != kRyGRasterFormatA8 || mask.width > INT32_MAX ||
        mask.height > INT32_MAX)
        return;
    int32_t width = int32_t(raster.width), height = int32_t(raster.height);
    RyGIntegerRectangle covered = RyGIntegerRectangleIntersection(
        {offset_x, offset_y, int32_t(mask.width), int32_t(mask.height)}, {0, 0, width, height});
    // A mask that misses the raster, or has no pixels, counts as zero alpha everywhere.
    if (covered.width <= 0 || covered.height <= 0 || mask.pixels == nullptr)
    {
        RyRasterClearRect(raster, {0, 0, width, height});
        raster.format = kRyGRasterFormatARGB;
        return;
    }
    int32_t left = covered.x, top = covered.y;
    int32_t right = covered.x + covered.width, bottom = covered.y + covered.height;
    // Four strips clear what surrounds the mask without overlapping. For a 10 by 8 raster and a 4
    // by 3 mask at (2, 1), they are row 0, rows 4 to 7, then columns 0 to 1 and 6 to 9 of rows 1
    // to 3.
    RyRasterClearRect(raster, {0, 0, width, top});
    RyRasterClearRect(raster, {0, bottom, width, height - bottom});
    RyRasterClearRect(raster, {0, top, left, covered.height});
    RyRasterClearRect(raster, {right, top, width - right, covered.height});
    for (int32_t y = top; y < bottom; y++)
    {
        uint32_t *pixels = Row(raster, y);
        // The mask is read from where the covered part starts in it: with offset_x at -3, left is
        // 0 and reading starts at mask column 3.
        const uint8_t *alpha = static_cast<const uint8_t *>(mask.pixels) +
                               size_t(y - offset_y) * mask.stride + (left - offset_x);
        // Branch-free, so that the compiler can take several pixels a step.
        for (int32_t x = left; x < right; x++)
            pixels[x] = RyGPixelPremultiplyWithAlpha(pixels[x], alpha[x - left]);
    }
    // Whatever the format was, the top byte now holds the mask's alpha and the colours are scaled
    // by it, so a second call would scale them again.
    raster.format = kRyGRasterFormatARGB;
}
