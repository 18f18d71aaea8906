// 1-bit masks and 8-bit alpha planes over 32-bit pixels, as the stored transparency of images
// and the alpha data scripts set.
#include <algorithm>

#include "controls/image/bitmap.h"
#include "graphics/pixel_premultiply.h"

namespace
{

// Moves transparency between the top byte of 32-bit pixels and two outside forms: packed masks,
// whose leftmost pixel is the highest bit of a byte, and planes of one byte a pixel. Strides count
// bytes, so rows are reached through byte pointers. The functions on raw pixels know no flags;
// those that change a RyBitmap bring its flags up to date before they return.
uint32_t *PixelRow(void *pixels, uint32_t stride, uint32_t y)
{
    return reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(pixels) + size_t{y} * stride);
}

const uint32_t *PixelRow(const void *pixels, uint32_t stride, uint32_t y)
{
    return reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(pixels) +
                                              size_t{y} * stride);
}

} // namespace

void RyMaskToAlpha(void *pixels, uint32_t pixel_stride, const uint8_t *mask, uint32_t mask_stride,
                   uint32_t offset, uint32_t width, uint32_t height)
{
    // Rounds the stride down to whole pixels, so 4103 becomes 4100 and each row starts on a pixel
    // boundary.
    pixel_stride &= ~3u;
    for (uint32_t y = 0; y < height; y++)
    {
        uint32_t *row = PixelRow(pixels, pixel_stride, y);
        const uint8_t *bits = mask + size_t{y} * mask_stride;
        for (uint32_t x = 0; x < width; x++)
        {
            // The offset skips leading bits in every mask row: with offset 3, pixel 6 reads bit 9,
            // which is byte 1 shifted right by 6. A clear bit zeroes the whole pixel, colour
            // included.
            uint32_t bit = x + offset;
            if ((bits[bit >> 3] >> (7 - (bit & 7))) & 1)
                row[x] |= 0xFF000000;
            else
                row[x] = 0;
        }
    }
}

void RyAlphaToMask(const void *pixels, uint32_t pixel_stride, uint8_t *mask, uint32_t mask_stride,
                   uint32_t width, uint32_t height, uint8_t threshold)
{
    for (uint32_t y = 0; y < height; y++)
    {
        const uint32_t *row = PixelRow(pixels, pixel_stride, y);
        uint8_t *bits = mask + size_t{y} * mask_stride;
        uint8_t byte = 0;
        for (uint32_t x = 0; x < width; x++)
        {
            // The comparison is strict: with threshold 127, alpha 128 sets the bit and 127 does
            // not; threshold 255 sets none.
            if ((row[x] >> 24) > threshold) byte |= uint8_t(0x80 >> (x & 7));
            if ((x & 7) == 7)
            {
                bits[x >> 3] = byte;
                byte = 0;
            }
        }
        // Writes the last, partly used byte: a width of 10 puts two pixels in the top bits of byte
        // 1 and leaves the other six 0.
        if ((width & 7) != 0) bits[width >> 3] = byte;
    }
}

void RyBitmapExtractMask(const RyBitmap *bitmap, uint8_t *mask, uint32_t mask_stride,
                         uint8_t threshold)
{
    if (bitmap == nullptr) return;
    RyAlphaToMask(bitmap->pixels, bitmap->stride, mask, mask_stride, bitmap->width, bitmap->height,
                  threshold);
}

void RyBitmapApplyMask(RyBitmap *bitmap, const uint8_t *mask, uint32_t mask_stride)
{
    if (bitmap == nullptr) return;
    bool any_clear = false;
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        uint32_t *row = RyBitmapRow(bitmap, y);
        const uint8_t *bits = mask + size_t{y} * mask_stride;
        for (uint32_t x = 0; x < bitmap->width; x++)
        {
            if ((bits[x >> 3] >> (7 - (x & 7))) & 1)
                row[x] |= 0xFF000000;
            else
            {
                // Only the alpha is cleared; the colour stays in the pixel, unlike in
                // RyMaskToAlpha.
                row[x] &= 0x00FFFFFF;
                any_clear = true;
            }
        }
    }
    // Each alpha is now 0 or 255, so one clear bit is enough for has_transparency and has_alpha
    // cannot hold.
    bitmap->has_transparency = any_clear;
    bitmap->has_alpha = false;
}

void RyAlphaPlaneExtract(const void *pixels, uint32_t pixel_stride, uint8_t *plane,
                         uint32_t plane_stride, uint32_t width, uint32_t height)
{
    for (uint32_t y = 0; y < height; y++)
    {
        const uint32_t *row = PixelRow(pixels, pixel_stride, y);
        for (uint32_t x = 0; x < width; x++)
            plane[size_t{y} * plane_stride + x] = uint8_t(row[x] >> 24);
    }
}

void RyAlphaPlaneApply(void *pixels, uint32_t pixel_stride, const uint8_t *plane,
                       uint32_t plane_stride, uint32_t width, uint32_t height)
{
    for (uint32_t y = 0; y < height; y++)
    {
        uint32_t *row = PixelRow(pixels, pixel_stride, y);
        for (uint32_t x = 0; x < width; x++)
        {
            uint32_t v = plane[size_t{y} * plane_stride + x];
            // The plane's alpha replaces the old one before premultiplying, so the colour is taken
            // as not yet premultiplied.
            row[x] = RyGPixelPremultiply((v << 24) | (row[x] & 0x00FFFFFF));
        }
    }
}

void RyBitmapSetAlphaFromBytes(RyBitmap *bitmap, const uint8_t *bytes, uint32_t length, bool mask)
{
    // Guards the division below.
    if (bitmap->height == 0) return;
    // Short data is shared evenly among the rows: 100 bytes over 10 rows of 16 pixels give 10 a
    // row, and the last 6 pixels keep their alpha.
    uint32_t row_length = std::min(length / bitmap->height, bitmap->width);
    for (uint32_t y = 0; y < bitmap->height; y++, bytes += row_length)
    {
        uint32_t *row = RyBitmapRow(bitmap, y);
        for (uint32_t x = 0; x < row_length; x++)
        {
            // As a mask, any nonzero byte means opaque; otherwise the byte is the alpha itself.
            uint32_t alpha = mask ? (bytes[x] != 0 ? 255 : 0) : bytes[x];
            row[x] = alpha << 24 | (row[x] & 0x00FFFFFF);
        }
    }
    RyBitmapCheckTransparency(bitmap);
}
