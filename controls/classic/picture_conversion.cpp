// A picture with a mask is brought to the union of the two rectangles first, so that the mask
// and the image line up bit for bit. Where the mask is set the pixel is opaque: black where the
// image is set, else white; everything else is transparent. Without a mask (icons), white
// pixels stay transparent.
#include "controls/classic/picture_conversion.h"

#include <algorithm>

#include "controls/classic/bitmap_decoder.h"
#include "controls/image/bitmap.h"
#include "controls/image/compressed_bitmap.h"
#include "controls/image/image.h"
#include "controls/image/image_export.h"
#include "controls/image/image_rep.h"
#include "foundation/values/error.h"
#include "graphics/image_limits.h"
#include "objects/io/hypercard_import.h"
#include "stack/core/templates.h"

namespace
{

constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kClear = 0;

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
    // The bit at x of the union in a row Row gave.
    bool Bit(const uint8_t *row, int32_t x) const
    {
        x -= left;
        if (row == nullptr || x < 0 || x >= width) return false;
        return (row[size_t(x) / 8] >> (7 - x % 8) & 1) != 0;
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

// The pixels as a stored image; false when memory runs out.
bool SetPixels(RyImage &image, const RyBitmap *bitmap)
{
    RyCompressedBitmap *record = nullptr;
    if (!RyImageCompressBitmap(bitmap, false, record)) return false;
    RyImageRep *rep = nullptr;
    bool made = RyImageRepCreateCompressed(record, rep);
    RyCompressedBitmapDestroy(record);
    if (!made) return false;
    image.SetRep(rep);
    RyImageRepRelease(rep);
    return true;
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
    RyBitmap *bitmap = nullptr;
    if (!RyBitmapCreateCleared(uint32_t(width), uint32_t(height), bitmap))
    {
        RyErrorReset();
        return nullptr;
    }
    for (int32_t y = 0; y < height; y++)
    {
        uint32_t *row = RyBitmapRow(bitmap, uint32_t(y));
        const uint8_t *image_row = image.Row(top + y);
        const uint8_t *mask_row = masked ? mask.Row(top + y) : nullptr;
        for (int32_t x = 0; x < width; x++)
        {
            bool black = image.Bit(image_row, left + x);
            bool opaque = black || (mask_row != nullptr && mask.Bit(mask_row, left + x));
            row[x] = !opaque ? kClear : black ? kBlack : kWhite;
        }
    }
    RyBitmapCheckTransparency(bitmap);
    // From the template where the image kind has one, else an image with the class defaults.
    auto *model = dynamic_cast<RyImage *>(RyTemplateGet(kRyTemplateImage));
    auto *result = model != nullptr ? static_cast<RyImage *>(model->Clone(false, 0, false))
                                    : new (std::nothrow) RyImage;
    if (result == nullptr || !SetPixels(*result, bitmap))
    {
        RyBitmapDestroy(bitmap);
        delete result;
        RyErrorReset();
        return nullptr;
    }
    RyBitmapDestroy(bitmap);
    result->SetOwner(owner);
    result->SetId(picture.id);
    result->SetRect({int16_t(left), int16_t(top), uint16_t(width), uint16_t(height)});
    if (!picture.visible) result->SetFlags(result->GetFlags() & ~kRyObjectFlagVisible);
    if (!picture.name.empty() && !result->SetNameFromCString(picture.name.c_str())) RyErrorReset();
    // The file gives a cursor's hot spot vertical first.
    if (picture.has_hot_spot) result->SetHotSpot(picture.hot_h, picture.hot_v);
    return result;
}
