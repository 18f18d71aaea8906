// The context and composite every pixel surface shares: both ride on the surface's pixel lock.
#include "stack/window/stack_surface.h"

// Fails without touching the out parameters: pixels already locked are given back when no context
// can be made over them, so a caller unlocks only after true.
bool RyStackSurface::LockGraphics(RyGIntegerRectangle area, RyGContextRef &r_context,
                                  RyStackSurfacePixels &r_pixels)
{
    RyStackSurfacePixels pixels;
    if (!LockPixels(area, pixels)) return false;
    RyGContextRef context;
    if (!RyGContextCreateWithRaster(pixels.raster, context))
    {
        UnlockPixels(pixels);
        return false;
    }
    // The raster starts at the corner of the locked part: with a lock at x 40 the shift is -40,
    // and window pixel 40 lands in raster column 0. The shift comes before both clips because they
    // are given in window pixels.
    RyGContextTranslateCTM(context, -float(pixels.rect.x), -float(pixels.rect.y));
    if (RyGRegionRef clip = GetClipRegion()) RyGContextClipToRegion(context, clip);
    RyGContextClipToRect(context, {float(pixels.rect.x), float(pixels.rect.y),
                                   float(pixels.rect.width), float(pixels.rect.height)});
    r_context = context;
    r_pixels = pixels;
    return true;
}

void RyStackSurface::UnlockGraphics(RyGContextRef context, const RyStackSurfacePixels &pixels)
{
    RyGContextRelease(context);
    UnlockPixels(pixels);
}

void RyStackSurface::UnlockPixels(const RyStackSurfacePixels &) {}

bool RyStackSurface::Composite(RyGRectangle destination, RyGImageRef image, RyGRectangle centre,
                               float opacity, RyGBlendMode mode)
{
    RyGContextRef context;
    RyStackSurfacePixels pixels;
    if (!LockGraphics(RyGRectangleGetIntegerBounds(destination), context, pixels)) return false;
    // Mode and opacity are set on a context that lives for this one draw, so nothing has to be
    // restored.
    RyGContextSetBlendMode(context, mode);
    RyGContextSetOpacity(context, opacity);
    // Transition frames are scaled images, which look best smoothed.
    bool drawn =
        RyGContextDrawImageWithCenter(context, image, centre, destination, kRyGImageFilterLow);
    UnlockGraphics(context, pixels);
    return drawn;
}
