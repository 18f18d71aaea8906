// The surface a stack window is drawn into. The stack's renderer asks it for raw pixels or a
// graphics context over a rectangle of the window, draws, and gives them back; the surface then
// presents what was drawn. Rectangles are in the window's device pixels. Each surface lives for one
// update: Lock starts it, Unlock ends it and, for a window, puts what was drawn on the screen.
//
// Every surface here is a 32-bit pixel buffer, so the context and the composite are made over
// LockPixels once, here; a surface implements the pixel lock and its start and end.
#pragma once

#include "graphics/context.h"
#include "graphics/image.h"
#include "graphics/region.h"

// What a pixel lock hands out: a raster over the locked part of the surface and where that part
// lies in the window.
struct RyStackSurfacePixels
{
    RyGRaster raster;
    RyGIntegerRectangle rect;
};

class RyStackSurface
{
  public:
    RyStackSurface() = default;
    RyStackSurface(const RyStackSurface &) = delete;
    RyStackSurface &operator=(const RyStackSurface &) = delete;
    virtual ~RyStackSurface() = default;

    // A context over the pixels of the rectangle, translated so that window pixel coordinates
    // land in place and clipped to the rectangle and to what the surface presents; false, with
    // nothing locked, when no pixel of the rectangle is there or the context cannot be made.
    [[nodiscard]] virtual bool LockGraphics(RyGIntegerRectangle area, RyGContextRef &r_context,
                                            RyStackSurfacePixels &r_pixels);
    // Releases the context, then the pixels under it.
    virtual void UnlockGraphics(RyGContextRef context, const RyStackSurfacePixels &pixels);
    // The part of the rectangle the surface has pixels for: false when it has none or the part
    // is empty. Every rectangle handed out joins what Unlock presents.
    [[nodiscard]] virtual bool LockPixels(RyGIntegerRectangle area,
                                          RyStackSurfacePixels &r_pixels) = 0;
    virtual void UnlockPixels(const RyStackSurfacePixels &pixels);
    // Draws the image scaled into the destination, its edges outside the centre rectangle kept
    // unscaled, at the opacity (0 to 1) and in the blend mode.
    [[nodiscard]] virtual bool Composite(RyGRectangle destination, RyGImageRef image,
                                         RyGRectangle centre, float opacity, RyGBlendMode mode);
    // Starts an update; false when the surface cannot take one (already started, or its
    // buffer cannot be made), and then nothing is drawn.
    [[nodiscard]] virtual bool Lock() = 0;
    // Ends the update and presents what was locked.
    virtual void Unlock() = 0;

  protected:
    // The region besides the locked rectangle that a context is clipped to, in window pixels;
    // none when the surface presents all of its pixels.
    virtual RyGRegionRef GetClipRegion() const { return nullptr; }
};
