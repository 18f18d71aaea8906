// The Xlib back end behind a context: the drawable becomes the context's base surface, and every
// drawing operation goes through the same states and layers as over pixels.
#include "graphics/xlib_context.h"

#include <cairo-xlib.h>

#include "graphics/context_internal.h"

namespace
{

// Layers are linked from the top down through `below`, so the bottom one draws on the drawable
// itself. The returned surface is borrowed from its cairo_t and must not be destroyed by the
// caller.
cairo_surface_t *BaseSurface(RyGContextRef context)
{
    RyGContextLayer *layer = context->layer;
    while (layer->below != nullptr)
        layer = layer->below;
    return cairo_get_target(layer->cr);
}

bool IsXlib(cairo_surface_t *surface)
{
    return cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_XLIB;
}

} // namespace

bool RyGContextCreateWithXlibDrawable(void *display, unsigned long drawable, void *visual,
                                      uint32_t width, uint32_t height, RyGContextRef &r_context)
{
    // Cairo takes the sizes as int, so a larger value would turn negative in the casts below.
    if (display == nullptr || visual == nullptr || width == 0 || height == 0 || width > INT32_MAX ||
        height > INT32_MAX)
        return false;
    cairo_surface_t *surface = cairo_xlib_surface_create(
        static_cast<Display *>(display), drawable, static_cast<Visual *>(visual),
        static_cast<int>(width), static_cast<int>(height));
    // Cairo reports failure through an error surface, not null, hence the status check.
    bool made = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
                RyGContextCreateWithSurface(surface, r_context);
    // Dropped on success and failure alike; a context's cairo_t holds its own reference to its
    // target.
    cairo_surface_destroy(surface);
    return made;
}

void RyGContextSetXlibDrawableSize(RyGContextRef context, uint32_t width, uint32_t height)
{
    if (!RyGContextIsValid(context) || width == 0 || height == 0 || width > INT32_MAX ||
        height > INT32_MAX)
        return;
    cairo_surface_t *surface = BaseSurface(context);
    // Cairo puts a surface of another type into an error state when given an Xlib size.
    if (IsXlib(surface))
        cairo_xlib_surface_set_size(surface, static_cast<int>(width), static_cast<int>(height));
}
