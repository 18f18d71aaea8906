// Indexed bitmaps and exact indexing. Exact indexing hashes whole pixel values into 719
// buckets (not a power of two, so that typical colours spread) and gives indices in order of
// first appearance, the transparent entry taking the next free index when it is first met.
#include <cstring>

#include "controls/image/indexed_bitmap.h"
#include "foundation/values/owned_block.h"

namespace
{

// Converts between 32-bit pixels and one-byte palette indices. RyIndexedBitmapCreate allocates the
// indices and a full-size palette; RyIndexedBitmapCreateExact fills them in one pass over the
// pixels, and RyIndexedBitmapToBitmap goes the other way through a lookup table. Both directions
// agree that a transparent pixel is an entry of its own, found through transparent_index and
// counted in color_count. An exact conversion that meets a pixel it cannot represent destroys its
// partial result and returns false.
constexpr uint32_t kBucketCount = 719;

// One colour already seen, chained to others in the same bucket. The index is its place in the
// palette.
struct ColorNode
{
    ColorNode *next;
    uint32_t pixel;
    uint16_t index;
};

// Keeps the high byte of each component, which undoes the multiplication by 257: 0x80 is stored as
// 0x8080 and comes back as 0x80. Alpha is always full.
uint32_t PixelOf(RyColor color)
{
    return 0xFF000000u | uint32_t(color.red >> 8) << 16 | uint32_t(color.green >> 8) << 8 |
           uint32_t(color.blue >> 8);
}

} // namespace

bool RyIndexedBitmapCreate(uint32_t width, uint32_t height, RyIndexedBitmap *&r_bitmap)
{
    if (!RyImageSizeIsAllowed(width, height, 1)) return false;
    RyOwnedBlock<RyIndexedBitmap, RyIndexedBitmapDestroy> bitmap;
    // The owner destroys a partly built bitmap on any early return, until take() hands it over.
    // The added 1 keeps the index array's size above zero.
    if (!RyMemoryNew(bitmap.out()) ||
        !RyMemoryNewArray(size_t{width} * height + 1, bitmap->indices) ||
        !RyMemoryNewArray(kRyPaletteMaxColors, bitmap->palette))
        return false;
    bitmap->width = width;
    bitmap->height = height;
    bitmap->stride = width;
    bitmap->transparent_index = kRyIndexedNoTransparent;
    r_bitmap = bitmap.take();
    return true;
}

void RyIndexedBitmapDestroy(RyIndexedBitmap *bitmap)
{
    if (bitmap == nullptr) return;
    RyMemoryDeallocate(bitmap->palette);
    RyMemoryDeallocate(bitmap->indices);
    RyMemoryDelete(bitmap);
}

bool RyIndexedBitmapHasTransparency(const RyIndexedBitmap *bitmap)
{
    // The value for no transparency is 256 and color_count never exceeds 256, so a single
    // comparison covers both cases.
    return bitmap->transparent_index < bitmap->color_count;
}

bool RyIndexedBitmapAddTransparent(RyIndexedBitmap *bitmap)
{
    // Repeated calls are harmless: an existing transparent entry is kept, so a palette never gains
    // a second one. With 3 colours the first call sets the index to 3 and the count to 4.
    if (RyIndexedBitmapHasTransparency(bitmap)) return true;
    if (bitmap->color_count == kRyPaletteMaxColors) return false;
    bitmap->transparent_index = bitmap->color_count;
    bitmap->palette[bitmap->color_count++] = {0xFFFF, 0xFFFF, 0xFFFF};
    return true;
}

bool RyIndexedBitmapToBitmap(const RyIndexedBitmap *indexed, RyBitmap *&r_bitmap)
{
    RyBitmap *bitmap;
    if (!RyBitmapCreate(indexed->width, indexed->height, bitmap)) return false;
    // All 256 slots start at 0, so an index beyond color_count reads as a fully transparent pixel,
    // and no one-byte index can fall outside the table.
    uint32_t pixels[kRyPaletteMaxColors] = {};
    for (uint32_t i = 0; i < indexed->color_count; i++)
        pixels[i] = PixelOf(indexed->palette[i]);
    bool transparent = RyIndexedBitmapHasTransparency(indexed);
    // Must follow the loop above, which gave this entry the opaque white stored in the palette.
    if (transparent) pixels[indexed->transparent_index] = 0;
    for (uint32_t y = 0; y < indexed->height; y++)
    {
        uint32_t *row = RyBitmapRow(bitmap, y);
        const uint8_t *from = indexed->indices + size_t{y} * indexed->stride;
        for (uint32_t x = 0; x < indexed->width; x++)
            row[x] = pixels[from[x]];
    }
    bitmap->has_transparency = transparent;
    r_bitmap = bitmap;
    return true;
}

bool RyIndexedBitmapCreateExact(const RyBitmap *bitmap, RyIndexedBitmap *&r_indexed)
{
    if (bitmap == nullptr) return false;
    RyIndexedBitmap *indexed;
    if (!RyIndexedBitmapCreate(bitmap->width, bitmap->height, indexed)) return false;
    // At most 256 distinct colours get a node, so the nodes live in one fixed pool.
    ColorNode *buckets[kBucketCount] = {};
    // Left uninitialised on purpose: a node is reached only through a bucket, and it is filled
    // before being linked there.
    ColorNode nodes[kRyPaletteMaxColors];
    bool ok = true;
    for (uint32_t y = 0; ok && y < bitmap->height; y++)
    {
        const uint32_t *row = RyBitmapRow(bitmap, y);
        uint8_t *to = indexed->indices + size_t{y} * indexed->stride;
        for (uint32_t x = 0; x < bitmap->width; x++)
        {
            uint32_t pixel = row[x];
            uint32_t alpha = pixel >> 24;
            // Colour bits are ignored at alpha 0, so differently coloured transparent pixels share
            // one entry.
            if (alpha == 0)
            {
                if (!RyIndexedBitmapAddTransparent(indexed))
                {
                    ok = false;
                    break;
                }
                to[x] = uint8_t(indexed->transparent_index);
                continue;
            }
            if (alpha != 255)
            {
                ok = false;
                break;
            }
            // A reference, so that assigning to it below replaces the chain's head. 0xFF000000 and
            // 0xFF0002CF differ by 719 and both fall into bucket 594, which is why the whole pixel
            // is compared along the chain.
            ColorNode *&bucket = buckets[pixel % kBucketCount];
            ColorNode *node = bucket;
            while (node != nullptr && node->pixel != pixel)
                node = node->next;
            if (node == nullptr)
            {
                // The transparent entry takes up room too: 256 opaque colours fit, but 256 plus a
                // transparent pixel fail.
                if (indexed->color_count == kRyPaletteMaxColors)
                {
                    ok = false;
                    break;
                }
                uint32_t index = indexed->color_count++;
                // Multiplying by 257 spreads 8 bits over 16, so 0xFF becomes 0xFFFF and 0 stays 0.
                indexed->palette[index] = {uint16_t(((pixel >> 16) & 0xFF) * 257),
                                           uint16_t(((pixel >> 8) & 0xFF) * 257),
                                           uint16_t((pixel & 0xFF) * 257)};
                // Nodes share the palette's numbering, so the pool cannot overflow before the
                // palette does; the transparent entry's slot is just left unused. The new node
                // takes the old head as its next before it becomes the head.
                node = &nodes[index];
                *node = {bucket, pixel, uint16_t(index)};
                bucket = node;
            }
            to[x] = uint8_t(node->index);
        }
    }
    if (!ok)
    {
        RyIndexedBitmapDestroy(indexed);
        return false;
    }
    // The palette keeps its room for 256 entries: later mapping may add a transparent one.
    r_indexed = indexed;
    return true;
}
