/*
 * Makes a Cairo image surface from a raster, either around the raster's own memory or around a
 * copy of it. RyGRasterToSurface picks the way from the mode, and falls back to CopyRaster when
 * IsAddressable finds memory that Cairo could not use as it lies. Pixels with unmultiplied alpha
 * go through PremultiplyRows on either way, since Cairo's 32-bit alpha format is premultiplied.
 * The result is written only on success, and after a failure the pixels still belong to the
 * caller.
 */
#include <cstdlib>
#include <cstring>

#include "graphics/image_internal.h"
#include "graphics/pixel_premultiply.h"

namespace
{

// Cairo tells user data apart by the key's address, so the empty value does not matter.
const cairo_user_data_key_t kAdoptedPixelsKey = {};

// Both alpha formats give the same Cairo format, so callers must look at the raster's own format
// to know whether to premultiply.
cairo_format_t FormatOf(RyGRasterFormat format)
{
    switch (format)
    {
    case kRyGRasterFormatXRGB:
        return CAIRO_FORMAT_RGB24;
    case kRyGRasterFormatARGB:
    case kRyGRasterFormatUARGB:
        return CAIRO_FORMAT_ARGB32;
    default:
        return CAIRO_FORMAT_A8;
    }
}

// Source and target may be the same memory with the same stride, as adoption has it: each pixel is
// read before its own place is written.
void PremultiplyRows(const uint8_t *source, size_t source_stride, uint8_t *target,
                     size_t target_stride, uint32_t width, uint32_t height)
{
    for (uint32_t y = 0; y < height; y++)
    {
        const auto *from = reinterpret_cast<const uint32_t *>(source + y * source_stride);
        auto *to = reinterpret_cast<uint32_t *>(target + y * target_stride);
        for (uint32_t x = 0; x < width; x++)
            to[x] = RyGPixelPremultiply(from[x]);
    }
}

// Cairo wants rows padded to its own alignment: an 8-bit raster 5 pixels wide needs a stride of 8,
// so one packed at 5 is refused here and copied instead. A width too large for Cairo gives a
// minimum of -1.
bool IsAddressable(const RyGRaster &raster, cairo_format_t format)
{
    int minimum = cairo_format_stride_for_width(format, static_cast<int>(raster.width));
    return minimum >= 0 && raster.stride >= static_cast<uint32_t>(minimum) &&
           raster.stride % 4 == 0 && raster.pixels != nullptr;
}

// Cairo reports a failed creation through the surface's status, not a null pointer, and even that
// surface is handed to destroy.
bool Finish(cairo_surface_t *surface, cairo_surface_t *&r_surface)
{
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        return false;
    }
    r_surface = surface;
    return true;
}

bool CopyRaster(const RyGRaster &raster, cairo_format_t format, cairo_surface_t *&r_surface)
{
    cairo_surface_t *surface = cairo_image_surface_create(format, static_cast<int>(raster.width),
                                                          static_cast<int>(raster.height));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_flush(surface);
    auto *target = cairo_image_surface_get_data(surface);
    size_t target_stride = static_cast<size_t>(cairo_image_surface_get_stride(surface));
    const auto *source = static_cast<const uint8_t *>(raster.pixels);
    if (raster.format == kRyGRasterFormatUARGB)
        PremultiplyRows(source, raster.stride, target, target_stride, raster.width, raster.height);
    else
    {
        // Only the bytes of the pixels are copied, not the stride, so padding missing after the
        // last source row is never read.
        size_t row = format == CAIRO_FORMAT_A8 ? raster.width : raster.width * 4u;
        for (uint32_t y = 0; y < raster.height; y++)
            std::memcpy(target + y * target_stride, source + y * size_t{raster.stride}, row);
    }
    cairo_surface_mark_dirty(surface);
    r_surface = surface;
    return true;
}

} // namespace

bool RyGRasterToSurface(const RyGRaster &raster, RyGRasterMode mode, cairo_surface_t *&r_surface)
{
    cairo_format_t format = FormatOf(raster.format);
    if (raster.width > INT32_MAX || raster.height > INT32_MAX) return false;
    // Installed memory stays the caller's and must not be rewritten, so premultiplying needs a
    // copy.
    if (mode == kRyGRasterModeInstall && raster.format == kRyGRasterFormatUARGB)
        mode = kRyGRasterModeCopy;
    if (mode != kRyGRasterModeCopy && !IsAddressable(raster, format))
    {
        // An empty raster may have null pixels, as the copy then reads nothing.
        if (raster.pixels == nullptr && raster.width != 0 && raster.height != 0) return false;
        if (!CopyRaster(raster, format, r_surface)) return false;
        // Adoption took the memory over, and with the copy made nothing else would release it.
        if (mode == kRyGRasterModeAdopt) std::free(raster.pixels);
        return true;
    }
    switch (mode)
    {
    case kRyGRasterModeInstall:
        return Finish(cairo_image_surface_create_for_data(
                          static_cast<unsigned char *>(raster.pixels), format,
                          static_cast<int>(raster.width), static_cast<int>(raster.height),
                          static_cast<int>(raster.stride)),
                      r_surface);
    case kRyGRasterModeAdopt:
    {
        auto *pixels = static_cast<uint8_t *>(raster.pixels);
        if (raster.format == kRyGRasterFormatUARGB)
            PremultiplyRows(pixels, raster.stride, pixels, raster.stride, raster.width,
                            raster.height);
        cairo_surface_t *surface = cairo_image_surface_create_for_data(
            pixels, format, static_cast<int>(raster.width), static_cast<int>(raster.height),
            static_cast<int>(raster.stride));
        // From here the surface frees the pixels when it is destroyed. If the key cannot be
        // attached, destroying the surface leaves them alone.
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
            cairo_surface_set_user_data(surface, &kAdoptedPixelsKey, pixels, std::free) !=
                CAIRO_STATUS_SUCCESS)
        {
            cairo_surface_destroy(surface);
            return false;
        }
        r_surface = surface;
        return true;
    }
    default:
        if (raster.pixels == nullptr && raster.width != 0 && raster.height != 0) return false;
        return CopyRaster(raster, format, r_surface);
    }
}

cairo_filter_t RyGImageFilterToCairo(RyGImageFilter filter)
{
    switch (filter)
    {
    case kRyGImageFilterLow:
        return CAIRO_FILTER_BILINEAR;
    case kRyGImageFilterMedium:
        return CAIRO_FILTER_GOOD;
    case kRyGImageFilterHigh:
        return CAIRO_FILTER_BEST;
    default:
        return CAIRO_FILTER_NEAREST;
    }
}
