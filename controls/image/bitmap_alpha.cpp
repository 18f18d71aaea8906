// Transparency flags and the premultiply and unpremultiply arithmetic of bitmaps. The
// premultiplication itself is the graphics library's, so both sides give the same bytes.
#include <algorithm>

#include "controls/image/bitmap.h"
#include "graphics/pixel_premultiply.h"

namespace
{

// Derives the transparency flags from the pixels and converts colours to and from premultiplied
// form in place. RyBitmapCheckTransparency sets the flags; RyBitmapPremultiply,
// RyBitmapUnpremultiply and RyBitmapClampToAlpha read has_transparency and leave a bitmap marked
// opaque alone, so a flag left false by mistake makes them do nothing.
// RyBitmapUnpremultiplyClamped visits every pixel whatever the flag says. ForEachPixel covers the
// width of each row, not the padding a larger stride adds.
template <typename Function> void ForEachPixel(RyBitmap *bitmap, Function function)
{
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        uint32_t *row = RyBitmapRow(bitmap, y);
        for (uint32_t x = 0; x < bitmap->width; x++)
            row[x] = function(row[x]);
    }
}

} // namespace

void RyBitmapCheckTransparency(RyBitmap *bitmap)
{
    if (bitmap == nullptr) return;
    // Both start false, so a scan can also withdraw a flag that no longer holds.
    bitmap->has_transparency = false;
    bitmap->has_alpha = false;
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        const uint32_t *row = RyBitmapRow(bitmap, y);
        for (uint32_t x = 0; x < bitmap->width; x++)
        {
            uint32_t alpha = row[x] >> 24;
            if (alpha == 255) continue;
            bitmap->has_transparency = true;
            if (alpha != 0)
            {
                bitmap->has_alpha = true;
                // Both flags are now set and no later pixel can change them. A pixel of alpha 0
                // does not end the scan, because a partly transparent one may follow.
                return;
            }
        }
    }
}

bool RyBitmapHasTransparency(const RyBitmap *bitmap)
{
    return bitmap != nullptr && bitmap->has_transparency;
}

// For a null bitmap r_has_alpha is left unwritten.
bool RyBitmapGetTransparency(const RyBitmap *bitmap, bool &r_has_alpha)
{
    if (bitmap == nullptr) return false;
    r_has_alpha = bitmap->has_alpha;
    return bitmap->has_transparency;
}

// ⌊c × 255 ÷ a⌋ per channel, keeping its low 8 bits: a channel above its alpha (which valid
// premultiplied input never has) wraps rather than saturates.
uint32_t RyPixelUnpremultiply(uint32_t pixel)
{
    uint32_t a = pixel >> 24;
    // Alpha 0 carries no colour and would divide by zero below.
    if (a == 0) return 0;
    if (a == 255) return pixel;
    // Multiplies by 255 already shifted into red's place. The largest product, 255 × 0xFF0000 =
    // 4,261,478,400, still fits in 32 bits. Red 64 at alpha 128 gives 127, and the mask drops the
    // fraction.
    uint32_t r = (((pixel >> 16) & 0xFF) * 0xFF0000 / a) & 0x00FF0000;
    uint32_t g = ((((pixel >> 8) & 0xFF) << 8) * 255 / a) & 0x0000FF00;
    uint32_t b = ((pixel & 0xFF) * 255 / a) & 0xFF;
    return (a << 24) | r | g | b;
}

void RyBitmapPremultiply(RyBitmap *bitmap)
{
    if (bitmap == nullptr || !bitmap->has_transparency || bitmap->height == 0) return;
    ForEachPixel(bitmap, RyGPixelPremultiply);
}

void RyBitmapUnpremultiply(RyBitmap *bitmap)
{
    if (bitmap == nullptr || !bitmap->has_transparency || bitmap->height == 0) return;
    ForEachPixel(bitmap, RyPixelUnpremultiply);
}

void RyBitmapUnpremultiplyClamped(RyBitmap *bitmap)
{
    if (bitmap == nullptr) return;
    ForEachPixel(bitmap,
                 [](uint32_t pixel)
                 {
                     uint32_t a = pixel >> 24;
                     if (a == 0) return 0u;
                     if (a == 255) return pixel;
                     uint32_t result = a << 24;
                     for (int shift = 0; shift <= 16; shift += 8)
                     {
                         uint32_t c = (pixel >> shift) & 0xFF;
                         // A channel above its alpha becomes 255: 200 at alpha 100 would be 510,
                         // which RyPixelUnpremultiply wraps to 254.
                         result |= (c > a ? 255 : c * 255 / a) << shift;
                     }
                     return result;
                 });
}

void RyBitmapClampToAlpha(RyBitmap *bitmap)
{
    if (bitmap == nullptr || !bitmap->has_transparency) return;
    ForEachPixel(bitmap,
                 [](uint32_t pixel)
                 {
                     uint32_t a = pixel >> 24;
                     if (a == 0) return 0u;
                     // Lowers each channel to at most the alpha, which premultiplied colour
                     // requires: 0x64C83210 becomes 0x64643210.
                     uint32_t result = a << 24;
                     for (int shift = 0; shift <= 16; shift += 8)
                         result |= std::min((pixel >> shift) & 0xFF, a) << shift;
                     return result;
                 });
}

void RyBitmapCopyRectPremultiplied(const RyBitmap *bitmap, int32_t x, int32_t y, uint32_t width,
                                   uint32_t height, void *buffer, uint32_t buffer_stride)
{
    if (bitmap == nullptr) return;
    // Clips in 64 bits; without an overlap the loops do not run and the buffer stays as it was.
    int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    int64_t right = std::min<int64_t>(int64_t{x} + width, bitmap->width);
    int64_t bottom = std::min<int64_t>(int64_t{y} + height, bitmap->height);
    auto *target = static_cast<uint8_t *>(buffer);
    for (int64_t row = top; row < bottom; row++)
    {
        const uint32_t *from = RyBitmapRow(bitmap, uint32_t(row));
        // Buffer rows count from y, not from the clipped top: with y = -2, bitmap row 0 lands in
        // buffer row 2, and the two rows before it are left unwritten.
        auto *to = reinterpret_cast<uint32_t *>(target + size_t(row - y) * buffer_stride);
        for (int64_t column = left; column < right; column++)
            to[column - x] = RyGPixelPremultiply(from[column]);
    }
}
