/*
 * Wraps cairo image surfaces in reference-counted images and reads their size, transparency and
 * pixels back. The three raster constructors share one helper and differ only in the mode that
 * decides who owns the pixels. Pixel lookup goes through the raster view, which exposes the
 * surface's own memory and copies nothing. The width and height getters read the surface without a
 * check, so callers need a non-null image.
 */
#include "graphics/image_internal.h"

namespace
{

bool CreateFromRaster(const RyGRaster &raster, RyGRasterMode mode, RyGImageRef &r_image)
{
    // The image takes its own reference to the surface, so the local one is dropped whether or not
    // creation succeeded; after a failure that drop keeps the surface from leaking.
    cairo_surface_t *surface;
    if (!RyGRasterToSurface(raster, mode, surface)) return false;
    bool made = RyGImageCreateWithSurface(surface, r_image);
    cairo_surface_destroy(surface);
    return made;
}

bool IsUsable(RyGImageRef image)
{
    return image != nullptr && image->valid && image->surface != nullptr;
}

} // namespace

bool RyGImageCreateWithSurface(cairo_surface_t *surface, RyGImageRef &r_image)
{
    return RyGObjectCreate(r_image, surface);
}

bool RyGImageCreateWithRaster(const RyGRaster &raster, RyGImageRef &r_image)
{
    return CreateFromRaster(raster, kRyGRasterModeCopy, r_image);
}

bool RyGImageCreateWithRasterNoCopy(const RyGRaster &raster, RyGImageRef &r_image)
{
    return CreateFromRaster(raster, kRyGRasterModeInstall, r_image);
}

bool RyGImageCreateWithRasterAndRelease(const RyGRaster &raster, RyGImageRef &r_image)
{
    return CreateFromRaster(raster, kRyGRasterModeAdopt, r_image);
}

RyGImageRef RyGImageRetain(RyGImageRef image)
{
    return RyGObjectRetain(image);
}

void RyGImageRelease(RyGImageRef image)
{
    RyGObjectRelease(image);
}

bool RyGImageIsValid(RyGImageRef image)
{
    return image != nullptr && image->valid;
}

int32_t RyGImageGetWidth(RyGImageRef image)
{
    return cairo_image_surface_get_width(image->surface);
}

int32_t RyGImageGetHeight(RyGImageRef image)
{
    return cairo_image_surface_get_height(image->surface);
}

RyGSize RyGImageGetSize(RyGImageRef image)
{
    // The check comes first because the two getters dereference the image; a null or invalid image
    // measures 0 by 0.
    if (!RyGImageIsValid(image)) return RyGSize{0, 0};
    return RyGSize{static_cast<float>(RyGImageGetWidth(image)),
                   static_cast<float>(RyGImageGetHeight(image))};
}

bool RyGImageIsOpaque(RyGImageRef image)
{
    return image != nullptr && cairo_image_surface_get_format(image->surface) == CAIRO_FORMAT_RGB24;
}

bool RyGImageHasPartialTransparency(RyGImageRef image)
{
    if (!IsUsable(image) || RyGImageIsOpaque(image)) return false;
    cairo_format_t format = cairo_image_surface_get_format(image->surface);
    // RGB24 was ruled out above, so a format other than ARGB32 counts as partly transparent
    // without a scan of its pixels.
    if (format != CAIRO_FORMAT_ARGB32) return true;
    cairo_surface_flush(image->surface);
    const unsigned char *pixels = cairo_image_surface_get_data(image->surface);
    int stride = cairo_image_surface_get_stride(image->surface);
    int width = RyGImageGetWidth(image), height = RyGImageGetHeight(image);
    for (int y = 0; y < height; y++)
    {
        const auto *row =
            reinterpret_cast<const uint32_t *>(pixels + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; x++)
        {
            // Fully clear and fully solid pixels don't count: 0x80400000 has alpha 128 and ends
            // the scan, while 0x00000000 and 0xFF102030 let it go on.
            uint32_t alpha = row[x] >> 24;
            if (alpha != 0 && alpha != 255) return true;
        }
    }
    return false;
}

bool RyGImageGetRaster(RyGImageRef image, RyGRaster &r_raster)
{
    if (!IsUsable(image)) return false;
    // Cairo must finish pending drawing before its pixel memory is read directly.
    cairo_surface_flush(image->surface);
    switch (cairo_image_surface_get_format(image->surface))
    {
    case CAIRO_FORMAT_RGB24:
        r_raster.format = kRyGRasterFormatXRGB;
        break;
    case CAIRO_FORMAT_ARGB32:
        r_raster.format = kRyGRasterFormatARGB;
        break;
    default:
        r_raster.format = kRyGRasterFormatA8;
        break;
    }
    r_raster.width = static_cast<uint32_t>(RyGImageGetWidth(image));
    r_raster.height = static_cast<uint32_t>(RyGImageGetHeight(image));
    r_raster.stride = static_cast<uint32_t>(cairo_image_surface_get_stride(image->surface));
    r_raster.pixels = cairo_image_surface_get_data(image->surface);
    return true;
}

bool RyGImageGetPixel(RyGImageRef image, int32_t x, int32_t y, uint32_t &r_pixel)
{
    RyGRaster raster;
    if (!RyGImageGetRaster(image, raster)) return false;
    // The casts turn negative coordinates into huge values, so -1 becomes 4294967295 and fails the
    // same test as one past the edge. On failure r_pixel is left untouched.
    if (static_cast<uint32_t>(x) >= raster.width || static_cast<uint32_t>(y) >= raster.height)
        return false;
    // The stride counts bytes, so the row is found before the pixel type is applied: with stride
    // 16, pixel (1, 2) of a 32-bit image starts at byte 2 * 16 + 4 = 36.
    const auto *row =
        static_cast<const uint8_t *>(raster.pixels) + static_cast<size_t>(y) * raster.stride;
    if (raster.format == kRyGRasterFormatA8)
        r_pixel = row[x];
    else
        r_pixel = reinterpret_cast<const uint32_t *>(row)[x];
    return true;
}
