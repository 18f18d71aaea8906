// Life, copies and block moves of bitmaps. Rows are copied with block copies; a whole copy is
// one block copy.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "controls/image/bitmap.h"
#include "controls/image/bitmap_edit.h"
#include "foundation/values/owned_block.h"

namespace
{

// Creates, copies, clears and moves blocks of 32-bit bitmaps. AllocateBitmap makes the tightly
// packed pixel blocks and hands out a record only when everything has succeeded. Full copies and
// buffer transfers run through RyPixelRowsCopy, while bitmap-to-bitmap moves clip first and end in
// RyBitmapBlit. Clipping is done in 64 bits, so offset plus length cannot wrap. The transparency
// flags are copied, set or rescanned depending on what the operation can have changed.
bool AllocateBitmap(uint32_t width, uint32_t height, bool cleared, RyBitmap *&r_bitmap)
{
    if (!RyImageSizeIsAllowed(width, height, 1)) return false;
    RyOwnedBlock<RyBitmap, RyBitmapDestroy> bitmap;
    if (!RyMemoryNew(bitmap.out())) return false;
    bitmap->owns_pixels = true;
    // Widening the first factor keeps the product from wrapping at 32 bits: 40000 × 40000 × 4 is
    // 6,400,000,000.
    size_t bytes = size_t{width} * height * 4;
    // A width or height of 0 asks for no pixel block and is not a failure in itself.
    if (bytes != 0 && !(cleared ? RyMemoryNewArray(bytes, bitmap->pixels)
                                : RyMemoryAllocateUnits(bytes, bitmap->pixels)))
        return false;
    bitmap->width = width;
    bitmap->height = height;
    bitmap->stride = width * 4;
    r_bitmap = bitmap.take();
    return true;
}

// The overlap of [start, start + length) with [0, limit).
void ClipSpan(int32_t start, uint32_t length, uint32_t limit, uint32_t &r_start, uint32_t &r_length)
{
    // With start -3, length 10 and limit 5 the ends are 0 and min(7, 5) = 5, giving start 0 and
    // length 5.
    int64_t from = std::max<int64_t>(start, 0);
    int64_t to = std::min<int64_t>(int64_t{start} + length, limit);
    // A start beyond the limit is pulled back to it, so start 8 with limit 5 gives start 5 and
    // length 0, and a pointer formed from it stays at the row's end.
    r_start = static_cast<uint32_t>(std::min<int64_t>(from, limit));
    r_length = to > from ? static_cast<uint32_t>(to - from) : 0;
}

} // namespace

bool RyBitmapCreate(uint32_t width, uint32_t height, RyBitmap *&r_bitmap)
{
    return AllocateBitmap(width, height, false, r_bitmap);
}

bool RyBitmapCreateCleared(uint32_t width, uint32_t height, RyBitmap *&r_bitmap)
{
    return AllocateBitmap(width, height, true, r_bitmap);
}

bool RyBitmapCreateEmpty(RyBitmap *&r_bitmap)
{
    // Makes the record alone, without a pixel block; the caller fills in the fields.
    RyBitmap *bitmap;
    if (!RyMemoryNew(bitmap)) return false;
    r_bitmap = bitmap;
    return true;
}

void RyBitmapDestroy(RyBitmap *bitmap)
{
    if (bitmap == nullptr) return;
    // A raster view's pixels belong to the raster, so only its record is freed.
    if (bitmap->owns_pixels) RyMemoryDeallocate(bitmap->pixels);
    RyMemoryDelete(bitmap);
}

bool RyBitmapCopy(const RyBitmap *bitmap, RyBitmap *&r_copy)
{
    if (bitmap == nullptr) return false;
    RyBitmap *copy;
    if (!RyBitmapCreate(bitmap->width, bitmap->height, copy)) return false;
    RyPixelRowsCopy(copy->pixels, copy->stride, bitmap->pixels, bitmap->stride, bitmap->width,
                    bitmap->height);
    // The pixels are identical, so the source's flags are taken over without a scan.
    copy->has_transparency = bitmap->has_transparency;
    copy->has_alpha = bitmap->has_alpha;
    r_copy = copy;
    return true;
}

bool RyBitmapCopyReplacing(const RyBitmap *bitmap, RyBitmap *&x_copy)
{
    if (bitmap == nullptr) return false;
    RyBitmap *old = x_copy;
    // The old block serves again only if the old bitmap owns it, it has the same size and its rows
    // are packed; a record without pixels or a raster view takes the path through RyBitmapCopy.
    bool reusable = old != nullptr && old->owns_pixels && old->pixels != nullptr &&
                    old->width == bitmap->width && old->height == bitmap->height &&
                    old->stride == bitmap->width * 4;
    RyBitmap *copy = nullptr;
    if (!reusable)
    {
        if (!RyBitmapCopy(bitmap, copy)) return false;
        // Freed only once the new copy exists, so a failed copy leaves the caller's bitmap in
        // place.
        RyBitmapDestroy(old);
        x_copy = copy;
        return true;
    }
    // A new bitmap over the old block: whoever compares undo pictures sees a new one.
    if (!RyBitmapCreateEmpty(copy)) return false;
    *copy = *old;
    // Both records point at the same block here. Clearing the old pointer keeps RyBitmapDestroy
    // from freeing pixels that now belong to the copy.
    old->pixels = nullptr;
    RyBitmapDestroy(old);
    RyPixelRowsCopy(copy->pixels, copy->stride, bitmap->pixels, bitmap->stride, bitmap->width,
                    bitmap->height);
    copy->has_transparency = bitmap->has_transparency;
    copy->has_alpha = bitmap->has_alpha;
    x_copy = copy;
    return true;
}

bool RyBitmapCopyRect(const RyBitmap *bitmap, RyRectangle rect, RyBitmap *&r_copy)
{
    if (bitmap == nullptr) return false;
    if (rect.x == 0 && rect.y == 0 && rect.width == bitmap->width && rect.height == bitmap->height)
        return RyBitmapCopy(bitmap, r_copy);
    // Cleared, so that what lies outside the source is transparent rather than old heap bytes.
    RyBitmap *copy;
    if (!RyBitmapCreateCleared(rect.width, rect.height, copy)) return false;
    RyBitmapBlit(bitmap, copy, rect.x, rect.y, 0, 0, rect.width, rect.height);
    // The 16-bit fields are added as int, so the largest sum, 32767 + 65535 = 98302, does not
    // wrap.
    bool outside = rect.x < 0 || rect.y < 0 || rect.x + rect.width > int32_t(bitmap->width) ||
                   rect.y + rect.height > int32_t(bitmap->height);
    // The cleared part is transparent, so it counts like the source's own transparency.
    if (bitmap->has_transparency || outside) RyBitmapCheckTransparency(copy);
    r_copy = copy;
    return true;
}

bool RyBitmapCreateWithPixels(const void *pixels, uint32_t stride, uint32_t width, uint32_t height,
                              RyBitmap *&r_bitmap)
{
    RyBitmap *bitmap;
    if (!RyBitmapCreate(width, height, bitmap)) return false;
    RyPixelRowsCopy(bitmap->pixels, bitmap->stride, pixels, stride, width, height);
    r_bitmap = bitmap;
    return true;
}

uint32_t RyBitmapGetPixel(const RyBitmap *bitmap, uint32_t x, uint32_t y)
{
    // Outside the bitmap the answer is 0, which a caller cannot tell from a transparent black
    // pixel.
    if (bitmap == nullptr || x >= bitmap->width || y >= bitmap->height) return 0;
    return RyBitmapRow(bitmap, y)[x];
}

void RyBitmapSetPixel(RyBitmap *bitmap, uint32_t x, uint32_t y, uint32_t value)
{
    // The bitmap must exist and (x, y) lie inside it. The flags are not touched, so a caller that
    // writes an alpha below 255 has to update them.
    RyBitmapRow(bitmap, y)[x] = value;
}

void RyBitmapClear(RyBitmap *bitmap)
{
    if (bitmap == nullptr) return;
    if (bitmap->pixels != nullptr)
        std::memset(bitmap->pixels, 0, size_t{bitmap->stride} * bitmap->height);
    bitmap->has_transparency = true;
}

void RyBitmapClearRect(RyBitmap *bitmap, RyRectangle rect)
{
    if (bitmap == nullptr) return;
    uint32_t x, width, y, height;
    ClipSpan(rect.x, rect.width, bitmap->width, x, width);
    ClipSpan(rect.y, rect.height, bitmap->height, y, height);
    // The clipped x is at most the bitmap's width, so a span of width 0 clears no bytes.
    for (uint32_t row = 0; row < height; row++)
        std::memset(RyBitmapRow(bitmap, y + row) + x, 0, size_t{width} * 4);
    bitmap->has_transparency = true;
}

void RyBitmapFill(RyBitmap *bitmap, uint32_t value)
{
    if (bitmap == nullptr) return;
    // Goes row by row because a raster view's stride may be larger than its width. The flags stay
    // as they were.
    for (uint32_t y = 0; y < bitmap->height; y++)
        std::fill_n(RyBitmapRow(bitmap, y), bitmap->width, value);
}

void RyBitmapBlit(const RyBitmap *source, RyBitmap *destination, int32_t sx, int32_t sy, int32_t dx,
                  int32_t dy, uint32_t width, uint32_t height)
{
    if (source == nullptr || destination == nullptr) return;
    // Negative offsets are only raised to 0, without shortening the block or shifting the other
    // side. RyBitmapBlitRect makes that correction before it calls here.
    sx = std::max(sx, 0);
    sy = std::max(sy, 0);
    dx = std::max(dx, 0);
    dy = std::max(dy, 0);
    // The pixels left from an offset to the edge, or 0 past it. With 10 left in the source, 5 in
    // the destination and a width of 20, 5 columns are copied.
    auto room = [](uint32_t size, int32_t at) -> int64_t
    { return std::max<int64_t>(int64_t{size} - at, 0); };
    int64_t columns =
        std::min({int64_t{width}, room(source->width, sx), room(destination->width, dx)});
    int64_t rows =
        std::min({int64_t{height}, room(source->height, sy), room(destination->height, dy)});
    if (columns == 0 || rows == 0) return;
    for (int64_t row = 0; row < rows; row++)
        std::memmove(RyBitmapRow(destination, uint32_t(dy + row)) + dx,
                     RyBitmapRow(source, uint32_t(sy + row)) + sx, size_t(columns) * 4);
    // Only the copied rows can have brought transparency in: a preview restored over a large
    // picture must cost its rectangle, not the picture.
    if (!source->has_transparency) return;
    // RyRectangle has 16-bit fields, in which 70000 columns would turn into 4464, so larger blocks
    // have the whole destination scanned.
    if (dx > INT16_MAX || dy > INT16_MAX || columns > UINT16_MAX || rows > UINT16_MAX)
        RyBitmapCheckTransparency(destination);
    else
        RyBitmapNoteChangedRect(destination,
                                {int16_t(dx), int16_t(dy), uint16_t(columns), uint16_t(rows)});
}

void RyBitmapBlitRect(RyBitmap *destination, const RyBitmap *source, int32_t dx, int32_t dy,
                      RyRectangle source_rect)
{
    if (source == nullptr || destination == nullptr) return;
    uint32_t sx, width, sy, height;
    ClipSpan(source_rect.x, source_rect.width, source->width, sx, width);
    ClipSpan(source_rect.y, source_rect.height, source->height, sy, height);
    // The destination moves with whatever the clip took off the source's leading edges.
    int64_t tx = int64_t{dx} + (int64_t{sx} - source_rect.x);
    // Computed in 64 bits, since the offset plus the clipped amount may leave the 32-bit range.
    int64_t ty = int64_t{dy} + (int64_t{sy} - source_rect.y);
    // What lies left of the destination comes off the source too. With dx -5, a rectangle at x -2
    // and width 10, the clip leaves sx 0 and width 8, and tx is -3; this step makes them sx 3,
    // width 5 and tx 0.
    if (tx < 0)
    {
        if (-tx >= width) return;
        sx += uint32_t(-tx), width -= uint32_t(-tx), tx = 0;
    }
    if (ty < 0)
    {
        if (-ty >= height) return;
        sy += uint32_t(-ty), height -= uint32_t(-ty), ty = 0;
    }
    // Tested before the narrowing to int32_t in the call below.
    if (tx >= destination->width || ty >= destination->height) return;
    RyBitmapBlit(source, destination, int32_t(sx), int32_t(sy), int32_t(tx), int32_t(ty), width,
                 height);
}

void RyBitmapGetRect(const RyBitmap *bitmap, uint32_t x, uint32_t y, uint32_t width,
                     uint32_t height, void *buffer, uint32_t buffer_stride)
{
    // Nothing is clipped: the rectangle must lie inside the bitmap, and the buffer must hold
    // height rows at its own stride.
    RyPixelRowsCopy(buffer, buffer_stride, RyBitmapRow(bitmap, y) + x, bitmap->stride, width,
                    height);
}

void RyBitmapSetRect(RyBitmap *bitmap, RyRectangle rect, const void *buffer, uint32_t buffer_stride)
{
    if (bitmap == nullptr) return;
    // The signed fields are read as unsigned 16-bit numbers, so column 40000, stored as -25536, is
    // reached as 40000.
    RyPixelRowsCopy(RyBitmapRow(bitmap, uint16_t(rect.y)) + uint16_t(rect.x), bitmap->stride,
                    buffer, buffer_stride, rect.width, rect.height);
    // The new pixels may remove transparency as well as add it, so the whole bitmap is scanned.
    RyBitmapCheckTransparency(bitmap);
}

void RyPixelRowsCopy(void *destination, uint32_t destination_stride, const void *source,
                     uint32_t source_stride, uint32_t width, uint32_t height)
{
    // Returns before either pointer is used, so an empty bitmap without a pixel block can be
    // copied.
    if (height == 0 || width == 0) return;
    auto *to = static_cast<uint8_t *>(destination);
    const auto *from = static_cast<const uint8_t *>(source);
    size_t row = size_t{width} * 4;
    // Equal strides alone are not enough: if they exceed the row, the bytes between rows may be
    // pixels outside the rectangle, and one block copy would overwrite them.
    if (destination_stride == source_stride && source_stride == row)
    {
        std::memcpy(to, from, row * height);
        return;
    }
    for (uint32_t y = 0; y < height; y++)
        std::memcpy(to + size_t{y} * destination_stride, from + size_t{y} * source_stride, row);
}
