// The block transfer copies bits as they are; only an opaque source going into premultiplied
// pixels needs its unused byte made opaque, which pixman's source composite does.
#include "graphics/raster_copy.h"

#include <pixman.h>

#include <cstring>

namespace
{

// Pixman takes sizes and strides as int, and its block transfer counts strides in whole 32-bit
// units, hence the limits. Dividing the stride, rather than multiplying the width by 4, keeps the
// comparison from overflowing.
bool IsPixelRaster(const RyGRaster &raster)
{
    return (raster.format == kRyGRasterFormatXRGB || raster.format == kRyGRasterFormatARGB) &&
           raster.pixels != nullptr && raster.width <= INT32_MAX && raster.height <= INT32_MAX &&
           raster.stride % 4 == 0 && raster.stride / 4 >= raster.width &&
           raster.stride <= INT32_MAX;
}

// The sums are made in 64 bits: x = 2147483647 with a width of 1 gives 2147483648 and is refused,
// where 32 bits would overflow.
bool Holds(const RyGRaster &raster, int64_t x, int64_t y, int64_t width, int64_t height)
{
    return x >= 0 && y >= 0 && x + width <= int64_t(raster.width) &&
           y + height <= int64_t(raster.height);
}

// The image borrows the raster's pixels, so dropping its reference does not free them.
pixman_image_t *ImageOf(const RyGRaster &raster, pixman_format_code_t format)
{
    return pixman_image_create_bits(format, int(raster.width), int(raster.height),
                                    static_cast<uint32_t *>(raster.pixels), int(raster.stride));
}

} // namespace

bool RyRasterCopyRect(RyGRaster &target, int32_t x, int32_t y, const RyGRaster &source,
                      RyGIntegerRectangle rect)
{
    if (!IsPixelRaster(target) || !IsPixelRaster(source) || rect.width < 0 || rect.height < 0 ||
        !Holds(source, rect.x, rect.y, rect.width, rect.height) ||
        !Holds(target, x, y, rect.width, rect.height))
        return false;
    if (rect.width == 0 || rect.height == 0) return true;
    auto *from = static_cast<uint32_t *>(source.pixels);
    auto *to = static_cast<uint32_t *>(target.pixels);
    // Plain bits will do when the source already has alpha or the target ignores that byte, which
    // leaves only opaque into premultiplied for the composite below.
    if (source.format == kRyGRasterFormatARGB || target.format == kRyGRasterFormatXRGB)
    {
        // The transfer returns false when pixman has no routine for it on this processor, and the
        // rows are then copied one by one.
        if (pixman_blt(from, to, int(source.stride / 4), int(target.stride / 4), 32, 32, rect.x,
                       rect.y, x, y, rect.width, rect.height))
            return true;
        for (int32_t row = 0; row < rect.height; row++)
            std::memcpy(to + size_t(y + row) * (target.stride / 4) + x,
                        from + size_t(rect.y + row) * (source.stride / 4) + rect.x,
                        size_t(rect.width) * 4);
        return true;
    }
    // Read as x8r8g8b8, a pixel 0x00123456 counts as fully opaque, and the source operator stores
    // it as 0xFF123456.
    pixman_image_t *from_image = ImageOf(source, PIXMAN_x8r8g8b8);
    pixman_image_t *to_image = ImageOf(target, PIXMAN_a8r8g8b8);
    bool done = from_image != nullptr && to_image != nullptr;
    if (done)
        pixman_image_composite32(PIXMAN_OP_SRC, from_image, nullptr, to_image, rect.x, rect.y, 0, 0,
                                 x, y, rect.width, rect.height);
    // Either image may have failed alone, so each is released by itself.
    if (from_image != nullptr) pixman_image_unref(from_image);
    if (to_image != nullptr) pixman_image_unref(to_image);
    return done;
}
