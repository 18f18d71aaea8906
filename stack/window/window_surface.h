// The surface of one window update: the window's damaged region drawn into a buffer of the
// region's bounds only, then copied to the window through the rectangles actually locked (within
// the region), so that
// a redraw of one control sends that control's pixels and nothing else. The copy goes to a
// graphics context the window layer gives, over its own bitmap of the window.
#pragma once

#include "stack/window/stack_surface.h"

class RyWindowStackSurface final : public RyStackSurface
{
  public:
    // The update region (window pixels) is borrowed for the surface's life; so are the window's
    // context, which null leaves without a copy, and the mask of a soft-edged window shape,
    // which the pixels are put under before the copy.
    RyWindowStackSurface(RyGRegionRef update_region, RyGContextRef window,
                         const RyGRaster *mask = nullptr);
    // Over the window's own bitmap (32-bit pixels of the window's size, borrowed): the update is
    // drawn into it in place, with no buffer and no copy, and put under the mask when there is
    // one. What the window layer then sends of the bitmap is the update region's rectangles;
    // pixels locked past the region may change in the bitmap, but are not sent.
    RyWindowStackSurface(RyGRegionRef update_region, const RyGRaster &bitmap,
                         const RyGRaster *mask = nullptr);
    ~RyWindowStackSurface() override;

    [[nodiscard]] bool LockPixels(RyGIntegerRectangle area,
                                  RyStackSurfacePixels &r_pixels) override;
    // False when an update runs already or the update region is empty.
    [[nodiscard]] bool Lock() override;
    // Copies what was locked to the window, then frees the buffer.
    void Unlock() override { Finish(true); }
    // Frees the buffer without copying.
    void Discard() { Finish(false); }

    // The update region's bounds while an update runs.
    RyGIntegerRectangle GetBounds() const { return m_bounds; }
    // The buffer over the bounds while an update runs: opaque 32-bit pixels.
    const RyGRaster &GetRaster() const { return m_raster; }
    // Every rectangle handed out since Lock.
    RyGRegionRef GetLockedRegion() const { return m_locked; }

  protected:
    RyGRegionRef GetClipRegion() const override { return m_update_region; }

  private:
    void Finish(bool present);
    void Present();

    RyGRegionRef m_update_region;
    RyGContextRef m_window;
    const RyGRaster *m_mask;
    RyGRegionRef m_locked = nullptr;
    RyGIntegerRectangle m_bounds = {0, 0, 0, 0};
    RyGRaster m_raster = {kRyGRasterFormatXRGB, 0, 0, 0, nullptr};
    // The window's bitmap in the second form; no pixels in the first.
    RyGRaster m_bitmap = {kRyGRasterFormatXRGB, 0, 0, 0, nullptr};
};
