// The surface of an update of a window with a soft-edged shape: the window's whole picture lives
// in a bitmap of the shape's size, and an update draws the part of the bitmap under the update's
// bounds, opaque as every stack draws, then puts it under the shape's alpha. The bitmap then holds
// premultiplied pixels for a window of 32-bit pixels, which the window layer puts on the screen.
#pragma once

#include "stack/window/stack_surface.h"

class RyLayeredStackSurface final : public RyStackSurface
{
  public:
    // The bitmap (32-bit pixels) and the shape's mask are borrowed for the surface's life; the
    // bounds are the update's, in window pixels, and are cut to the bitmap.
    RyLayeredStackSurface(const RyGRaster &bitmap, RyGIntegerRectangle bounds,
                          const RyGRaster *mask);
    ~RyLayeredStackSurface() override;

    [[nodiscard]] bool LockPixels(RyGIntegerRectangle area,
                                  RyStackSurfacePixels &r_pixels) override;
    [[nodiscard]] bool Lock() override;
    // Puts the drawn part under the mask.
    void Unlock() override;

    // Where the part drawn lies in the bitmap, and its pixels.
    RyGIntegerRectangle GetRect() const { return m_rect; }
    // Every rectangle handed out since Lock, until Unlock.
    RyGRegionRef GetLockedRegion() const { return m_locked; }

  private:
    RyGRaster m_raster;
    RyGIntegerRectangle m_rect;
    const RyGRaster *m_mask;
    RyGRegionRef m_locked = nullptr;
};
