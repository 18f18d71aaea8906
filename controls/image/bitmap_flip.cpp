// Mirrored and upside-down copies, a uniform alpha, and the transparency of a changed part.
#include <algorithm>
#include <cstring>

#include "controls/image/bitmap_edit.h"

// Builds reversed copies in new bitmaps, and sets or re-examines alpha in place. A copy reaches
// r_bitmap only once its pixels and flags are complete, so a failed creation leaves the caller's
// pointer untouched. Moving pixels changes no alpha value, so the flags carry over as they are.
// The last two functions keep the flags in step with the pixels: one derives them from the uniform
// alpha, the other only ever raises them.
bool RyBitmapCopyFlippedVertically(const RyBitmap *bitmap, RyBitmap *&r_bitmap)
{
    RyBitmap *flipped = nullptr;
    if (!RyBitmapCreate(bitmap->width, bitmap->height, flipped)) return false;
    for (uint32_t y = 0; y < bitmap->height; y++)
        std::memcpy(RyBitmapRow(flipped, bitmap->height - 1 - y), RyBitmapRow(bitmap, y),
                    size_t{bitmap->width} * 4);
    flipped->has_transparency = bitmap->has_transparency;
    flipped->has_alpha = bitmap->has_alpha;
    r_bitmap = flipped;
    return true;
}

bool RyBitmapCopyMirrored(const RyBitmap *bitmap, RyBitmap *&r_bitmap)
{
    RyBitmap *mirrored = nullptr;
    if (!RyBitmapCreate(bitmap->width, bitmap->height, mirrored)) return false;
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        const uint32_t *row = RyBitmapRow(bitmap, y);
        std::reverse_copy(row, row + bitmap->width, RyBitmapRow(mirrored, y));
    }
    mirrored->has_transparency = bitmap->has_transparency;
    mirrored->has_alpha = bitmap->has_alpha;
    r_bitmap = mirrored;
    return true;
}

bool RyBitmapCopyFlipped(const RyBitmap *bitmap, bool horizontal, RyBitmap *&r_bitmap)
{
    return horizontal ? RyBitmapCopyMirrored(bitmap, r_bitmap)
                      : RyBitmapCopyFlippedVertically(bitmap, r_bitmap);
}

void RyBitmapSetAlpha(RyBitmap *bitmap, uint8_t alpha)
{
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        uint32_t *row = RyBitmapRow(bitmap, y);
        for (uint32_t x = 0; x < bitmap->width; x++)
            row[x] = (row[x] & 0x00FFFFFF) | uint32_t{alpha} << 24;
    }
    // Alpha 0 sets has_transparency alone, 128 sets both flags, and 255 clears both.
    bitmap->has_transparency = alpha < 255;
    bitmap->has_alpha = alpha > 0 && alpha < 255;
}

void RyBitmapNoteChangedRect(RyBitmap *bitmap, RyRectangle rect)
{
    if (bitmap->has_alpha) return;
    int32_t x0 = std::max<int32_t>(rect.x, 0), y0 = std::max<int32_t>(rect.y, 0);
    // Clipped to the bitmap: x -5 with width 20 leaves columns 0 to 14, and a rectangle wholly
    // outside leaves an empty loop.
    int32_t x1 = std::min<int64_t>(int64_t{rect.x} + rect.width, bitmap->width);
    int32_t y1 = std::min<int64_t>(int64_t{rect.y} + rect.height, bitmap->height);
    for (int32_t y = y0; y < y1; y++)
    {
        const uint32_t *row = RyBitmapRow(bitmap, uint32_t(y));
        for (int32_t x = x0; x < x1; x++)
        {
            uint32_t alpha = row[x] >> 24;
            if (alpha == 255) continue;
            bitmap->has_transparency = true;
            // A fully clear pixel raises only has_transparency, so the scan goes on; a partial one
            // settles both flags and ends it.
            if (alpha != 0)
            {
                bitmap->has_alpha = true;
                return;
            }
        }
    }
}
