// Images and rasters as the library's own sources see them.
#pragma once

#include "graphics/cairo_backend.h"
#include "graphics/image.h"
#include "graphics/object_internal.h"

struct RyGImage : RyGSharedObject
{
    explicit RyGImage(cairo_surface_t *p_surface) : surface(cairo_surface_reference(p_surface)) {}
    ~RyGImage() override { cairo_surface_destroy(surface); }
    cairo_surface_t *surface;
    bool valid = true;
};

enum RyGRasterMode
{
    // The surface draws into the raster's own pixels.
    kRyGRasterModeInstall,
    // The surface takes over the raster's C-heap pixel buffer and frees it.
    kRyGRasterModeAdopt,
    // The surface gets new pixels holding a copy.
    kRyGRasterModeCopy,
};

// Makes an image surface over a raster. An unpremultiplied raster is premultiplied: in place
// when adopted, otherwise into a copy. A stride that the back end cannot address makes the
// install a copy (and the adoption a copy that frees the buffer).
bool RyGRasterToSurface(const RyGRaster &raster, RyGRasterMode mode, cairo_surface_t *&r_surface);

// An image over a surface, sharing its pixels.
bool RyGImageCreateWithSurface(cairo_surface_t *surface, RyGImageRef &r_image);

cairo_filter_t RyGImageFilterToCairo(RyGImageFilter filter);
