// The bridge between bitmaps and the graphics library. A bitmap becomes a drawable image by
// handing its pixel buffer over, so decoding a picture needs one buffer, not two.
#include <cstdlib>

#include "controls/image/bitmap.h"

RyGRaster RyBitmapGetRaster(const RyBitmap *bitmap, bool premultiplied)
{
    RyGRasterFormat format = !bitmap->has_transparency ? kRyGRasterFormatXRGB
                             : premultiplied           ? kRyGRasterFormatARGB
                                                       : kRyGRasterFormatUARGB;
    return {format, bitmap->width, bitmap->height, bitmap->stride, bitmap->pixels};
}

void RyBitmapInitWithRaster(RyBitmap *bitmap, const RyGRaster &raster)
{
    bitmap->width = raster.width;
    bitmap->height = raster.height;
    bitmap->stride = raster.stride;
    bitmap->pixels = static_cast<uint8_t *>(raster.pixels);
    bitmap->has_transparency = raster.format != kRyGRasterFormatXRGB;
    bitmap->has_alpha = bitmap->has_transparency;
    bitmap->owns_pixels = false;
}

bool RyBitmapConvertToGImage(RyBitmap *&x_bitmap, bool premultiplied, RyGImageRef &r_image)
{
    RyBitmap *bitmap = x_bitmap;
    if (bitmap == nullptr) return false;
    // A view of someone else's pixels cannot hand them over.
    if (!bitmap->owns_pixels || bitmap->pixels == nullptr)
    {
        if (!RyBitmapCopyAsGImage(bitmap, premultiplied, r_image)) return false;
    }
    else if (!RyGImageCreateWithRasterAndRelease(RyBitmapGetRaster(bitmap, premultiplied), r_image))
        return false;
    else
        bitmap->pixels = nullptr;
    RyBitmapDestroy(bitmap);
    x_bitmap = nullptr;
    return true;
}

bool RyBitmapCopyAsGImage(const RyBitmap *bitmap, bool premultiplied, RyGImageRef &r_image)
{
    if (bitmap == nullptr) return false;
    return RyGImageCreateWithRaster(RyBitmapGetRaster(bitmap, premultiplied), r_image);
}
