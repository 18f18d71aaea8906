// A picture with a mask is brought to the union of the two rectangles first, so that the mask
// and the image line up bit for bit. Where the mask is set the pixel is opaque: black where the
// image is set, else white; everything else is transparent. Without a mask (icons), white
// pixels stay transparent.
#include "controls/classic/picture_conversion.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "controls/classic/bitmap_decoder.h"
#include "controls/image/bitmap.h"
#include "controls/image/compressed_bitmap.h"
#include "controls/image/image.h"
#include "controls/image/image_export.h"
#include "controls/image/image_rep.h"
#include "controls/image/indexed_bitmap.h"
#include "controls/image/interface_settings.h"
#include "foundation/values/error.h"
#include "graphics/image_limits.h"
#include "objects/io/hypercard_import.h"
#include "stack/core/templates.h"

namespace
{

// Each byte of a plane as its eight pixels, a byte each, leftmost first.
constexpr auto kByteBits = []
{
    std::array<uint64_t, 256> table{};
    for (uint32_t value = 0; value < 256; value++)
        for (uint32_t bit = 0; bit < 8; bit++)
            if ((value >> (7 - bit) & 1) != 0) table[value] |= uint64_t(1) << (8 * bit);
    return table;
}();

struct Plane
{
    int32_t left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> rows;

    // The row at y of the union, null where the plane has none.
    const uint8_t *Row(int32_t y) const
    {
        y -= top;
        if (y < 0 || y >= height) return nullptr;
        return rows.data() + size_t(y) * RyHyperCardBitmapStride(width);
    }
    // The bits of the union's row at y, one byte each (1 where set), into r_bits, which holds
    // the union's width from its left edge on. The union begins at or before the plane, so its
    // bits are taken a whole byte at a time.
    void Unpack(int32_t y, int32_t union_left, std::vector<uint8_t> &r_bits) const
    {
        std::fill(r_bits.begin(), r_bits.end(), uint8_t(0));
        const uint8_t *row = Row(y);
        if (row == nullptr) return;
        size_t start = size_t(left - union_left);
        size_t count = std::min(size_t(width), r_bits.size() - start);
        uint8_t *out = r_bits.data() + start;
        size_t whole = count / 8;
        for (size_t i = 0; i < whole; i++)
            std::memcpy(out + 8 * i, &kByteBits[row[i]], 8);
        for (size_t x = whole * 8; x < count; x++)
            out[x] = uint8_t(row[x / 8] >> (7 - x % 8) & 1);
    }
};

bool Decoded(const std::vector<uint8_t> &bytes, bool compressed, int32_t left, int32_t top,
             int32_t width, int32_t height, Plane &r_plane)
{
    r_plane.left = left;
    r_plane.top = top;
    r_plane.width = width;
    r_plane.height = height;
    if (!compressed)
    {
        r_plane.rows = bytes;
        return r_plane.rows.size() >= RyHyperCardBitmapStride(width) * size_t(height);
    }
    return RyHyperCardDecodeBitmap(bytes.data(), bytes.size(), width, height, r_plane.rows);
}

void Store(RyImage &image, RyCompressedBitmap *record, bool &r_made)
{
    RyImageRep *rep = nullptr;
    r_made = RyImageRepCreateCompressed(record, rep);
    RyCompressedBitmapDestroy(record);
    if (!r_made) return;
    image.SetRep(rep);
    RyImageRepRelease(rep);
}

// The pixels as a stored image; false when memory runs out.
bool SetPixels(RyImage &image, const RyBitmap *bitmap)
{
    RyCompressedBitmap *record = nullptr;
    if (!RyImageCompressBitmap(bitmap, false, record)) return false;
    bool made = false;
    Store(image, record, made);
    return made;
}

// The pixels as the image compressor stores a picture of whole transparency under the
// run-length setting, from indices made straight from the planes: each colour takes the next
// entry where it first appears, as exact indexing would give it. False when memory runs out.
bool SetIndexedPixels(RyImage &image, const RyIndexedBitmap *indexed)
{
    RyCompressedBitmap *record = nullptr;
    if (!RyIndexedBitmapCompressLegacy(indexed, record)) return false;
    bool made = false;
    Store(image, record, made);
    return made;
}

} // namespace

RyControl *RyHyperCardConvertPicture(const RyHyperCardBitmap &picture, RyObject *owner)
{
    if (picture.image_width <= 0 || picture.image_height <= 0 || picture.image.empty())
        return nullptr;
    bool masked = !picture.mask.empty() && picture.mask_width > 0 && picture.mask_height > 0;
    int32_t left = picture.image_left, top = picture.image_top;
    int32_t right = left + picture.image_width, bottom = top + picture.image_height;
    if (masked)
    {
        left = std::min(left, picture.mask_left);
        top = std::min(top, picture.mask_top);
        right = std::max(right, picture.mask_left + picture.mask_width);
        bottom = std::max(bottom, picture.mask_top + picture.mask_height);
    }
    int32_t width = right - left, height = bottom - top;
    if (width > 32767 || height > 32767 || !RyImageSizeIsAllowed(size_t(width), size_t(height), 1))
    {
        RyHyperCardLog("Error: picture %u of %d by %d is too large", picture.id, width, height);
        return nullptr;
    }
    Plane image, mask;
    if (!Decoded(picture.image, picture.compressed, picture.image_left, picture.image_top,
                 picture.image_width, picture.image_height, image) ||
        (masked && !Decoded(picture.mask, picture.compressed, picture.mask_left, picture.mask_top,
                            picture.mask_width, picture.mask_height, mask)))
        return nullptr;
    RyIndexedBitmap *indexed = nullptr;
    if (!RyIndexedBitmapCreate(uint32_t(width), uint32_t(height), indexed))
    {
        RyErrorReset();
        return nullptr;
    }
    // Each pixel's kind first (0 black, 1 white where the mask makes it opaque, 2 clear), then
    // the kinds become palette entries in the order they first appear, as exact indexing gives
    // them.
    std::vector<uint8_t> ink(static_cast<size_t>(width)), opaque(static_cast<size_t>(width));
    uint32_t seen = 0;
    for (int32_t y = 0; y < height; y++)
    {
        uint8_t *row = indexed->indices + size_t(y) * indexed->stride;
        image.Unpack(top + y, left, ink);
        if (masked) mask.Unpack(top + y, left, opaque);
        // Written without branches, so that the loop goes a vector at a time: 1 << kind is
        // (kind² + kind + 2) / 2 for the three kinds.
        uint8_t row_seen = 0;
        for (size_t x = 0; x < size_t(width); x++)
        {
            uint8_t kind = uint8_t((1 - ink[x]) * (2 - opaque[x]));
            row[x] = kind;
            row_seen |= uint8_t((kind * kind + kind + 2) / 2);
        }
        seen |= row_seen;
    }
    uint8_t entries[3] = {};
    uint32_t assigned = 0;
    size_t pixel_count = size_t(width) * size_t(height);
    // Every kind seen lies somewhere in the pixels, so the walk ends inside them.
    for (size_t i = 0; assigned != seen; i++)
    {
        uint8_t kind = indexed->indices[i];
        if ((assigned >> kind & 1) != 0) continue;
        assigned |= 1u << kind;
        // Three entries at most, so there is always room.
        if (kind == 2)
        {
            (void)RyIndexedBitmapAddTransparent(indexed);
            entries[2] = uint8_t(indexed->transparent_index);
            continue;
        }
        entries[kind] = uint8_t(indexed->color_count);
        indexed->palette[indexed->color_count++] =
            kind == 0 ? RyColor{0, 0, 0} : RyColor{0xFFFF, 0xFFFF, 0xFFFF};
    }
    for (size_t i = 0; i < pixel_count; i++)
        indexed->indices[i] = entries[indexed->indices[i]];
    // From the template where the image kind has one, else an image with the class defaults.
    auto *model = dynamic_cast<RyImage *>(RyTemplateGet(kRyTemplateImage));
    auto *result = model != nullptr ? static_cast<RyImage *>(model->Clone(false, 0, false))
                                    : new (std::nothrow) RyImage;
    bool stored = false;
    if (result != nullptr && RyInterfaceGetPaintCompression() == kRyPaintCompressionRLE)
        stored = SetIndexedPixels(*result, indexed);
    else if (result != nullptr)
    {
        // Another setting compresses the pixels its own way.
        RyBitmap *bitmap = nullptr;
        stored = RyIndexedBitmapToBitmap(indexed, bitmap);
        if (stored)
        {
            RyBitmapCheckTransparency(bitmap);
            stored = SetPixels(*result, bitmap);
        }
        RyBitmapDestroy(bitmap);
    }
    RyIndexedBitmapDestroy(indexed);
    if (!stored)
    {
        delete result;
        RyErrorReset();
        return nullptr;
    }
    result->SetOwner(owner);
    result->SetId(picture.id);
    result->SetRect({int16_t(left), int16_t(top), uint16_t(width), uint16_t(height)});
    if (!picture.visible) result->SetFlags(result->GetFlags() & ~kRyObjectFlagVisible);
    if (!picture.name.empty() && !result->SetNameFromCString(picture.name.c_str())) RyErrorReset();
    // The file gives a cursor's hot spot vertical first.
    if (picture.has_hot_spot) result->SetHotSpot(picture.hot_h, picture.hot_v);
    return result;
}
