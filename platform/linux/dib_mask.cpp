// Splitting a bitmap into colour and mask. Both are made before either is handed out, so a
// failure leaves the caller with neither.
#include "platform/linux/dib_mask.h"

#include <algorithm>
#include <cstring>

#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned_block.h"

namespace
{

using OwnedDIB = RyOwnedBlock<RyDIB, RyDIBDestroy>;

bool MakeDIB(uint32_t width, uint32_t height, uint8_t bits_per_pixel, OwnedDIB &r_dib)
{
    // Rows of the 1-bit form are rounded up to whole bytes, then to a multiple of four: 33 pixels
    // need 5 bytes and take 8.
    uint32_t stride = bits_per_pixel == 32 ? width * 4 : ((width + 7) / 8 + 3) & ~3u;
    if (!RyMemoryNew(r_dib.out())) return false;
    *r_dib.get() = {width, height, stride, bits_per_pixel, nullptr};
    // The bits are already null here, so if this fails the owner can still destroy the half-made
    // bitmap. A bitmap without pixels asks for one byte.
    return RyMemoryNewArray(std::max<size_t>(size_t{stride} * height, 1), r_dib->bits);
}

// Channels are premultiplied, so adding 255 − alpha to each lays the pixel over white: 0x80400000
// has a lift of 127 and becomes 0xFFBF7F7F. The cap at 255 keeps a channel larger than its alpha
// from carrying into the next one.
uint32_t OverWhite(uint32_t pixel)
{
    uint32_t alpha = pixel >> 24;
    if (alpha == 255) return pixel;
    if (alpha == 0) return 0xFFFFFFFF;
    uint32_t lift = 255 - alpha, flattened = 0xFF000000;
    for (uint32_t shift = 0; shift < 24; shift += 8)
        flattened |= std::min<uint32_t>(((pixel >> shift) & 0xFF) + lift, 255) << shift;
    return flattened;
}

} // namespace

bool RyBitmapToDIBAndMask(const RyBitmap *bitmap, RyDIB *&r_colour, RyDIB *&r_mask)
{
    OwnedDIB colour, mask;
    if (bitmap == nullptr || !MakeDIB(bitmap->width, bitmap->height, 32, colour) ||
        (bitmap->has_transparency && !MakeDIB(bitmap->width, bitmap->height, 1, mask)))
    {
        RyErrorReset();
        return false;
    }
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        const uint32_t *source = RyBitmapRow(bitmap, y);
        auto *target = reinterpret_cast<uint32_t *>(colour->bits + size_t{y} * colour->stride);
        // Without partial alpha the row is copied unchanged, fully transparent pixels included;
        // the mask alone tells those apart.
        if (bitmap->has_alpha)
            std::transform(source, source + bitmap->width, target, OverWhite);
        else
            std::memcpy(target, source, size_t{bitmap->width} * 4);
        if (mask.get() == nullptr) continue;
        uint8_t *bits = mask->bits + size_t{y} * mask->stride;
        // Bits are only set, never cleared, so the row must start as zeros. Pixel 10 sets 0x20 in
        // byte 1.
        for (uint32_t x = 0; x < bitmap->width; x++)
            if ((source[x] >> 24) != 0) bits[x / 8] |= uint8_t(0x80 >> (x % 8));
    }
    r_colour = colour.take();
    r_mask = mask.take();
    return true;
}

bool RyImageToDIBAndMask(RyGImageRef image, RyDIB *&r_colour, RyDIB *&r_mask)
{
    RyGRaster raster;
    if (!RyGImageGetRaster(image, raster) || raster.format == kRyGRasterFormatA8)
    {
        RyErrorReset();
        return false;
    }
    // The view borrows the raster's pixels without copying them, and its flags start false for the
    // scan to raise.
    RyBitmap view = {
        raster.width, raster.height, raster.stride, static_cast<uint8_t *>(raster.pixels),
        false,        false,         false};
    // Opaque pixels carry no alpha to look at.
    for (uint32_t y = 0; y < view.height && raster.format != kRyGRasterFormatXRGB; y++)
    {
        const uint32_t *row = RyBitmapRow(&view, y);
        for (uint32_t x = 0; x < view.width; x++)
        {
            uint32_t alpha = row[x] >> 24;
            // Alpha 0 raises only has_transparency, which asks for a mask; alpha 128 raises both
            // flags, so the colours are flattened too.
            view.has_transparency |= alpha != 255;
            view.has_alpha |= alpha != 0 && alpha != 255;
        }
    }
    return RyBitmapToDIBAndMask(&view, r_colour, r_mask);
}

void RyDIBDestroy(RyDIB *dib)
{
    if (dib == nullptr) return;
    RyMemoryDeleteArray(dib->bits);
    RyMemoryDelete(dib);
}
