// A stack surface over a pixel buffer of its own: the window drawn off screen, for snapshots and
// for comparing what a window shows with what the stack draws. It keeps every rectangle handed
// out since Lock, which is what a window surface would put on the screen.
#pragma once

#include <cstdint>

#include "stack/window/stack_surface.h"

class RyMemoryStackSurface final : public RyStackSurface
{
  public:
    RyMemoryStackSurface() = default;
    ~RyMemoryStackSurface() override;

    // width × height pixels of transparent black, or opaque black with opaque set; the rasters
    // handed out are then opaque 32-bit pixels rather than premultiplied ones. False, with the
    // out-of-memory error pending, when the buffer cannot be made.
    [[nodiscard]] bool Create(uint32_t width, uint32_t height, bool opaque);

    [[nodiscard]] bool LockPixels(RyGIntegerRectangle area,
                                  RyStackSurfacePixels &r_pixels) override;
    [[nodiscard]] bool Lock() override;
    void Unlock() override;

    // The whole buffer.
    const RyGRaster &GetRaster() const { return m_raster; }
    uint32_t GetPixel(uint32_t x, uint32_t y) const;
    // Every rectangle locked since the last Lock, kept after Unlock until the next; null before
    // the first Lock.
    RyGRegionRef GetLockedRegion() const { return m_locked; }

  private:
    RyGRaster m_raster = {kRyGRasterFormatARGB, 0, 0, 0, nullptr};
    RyGRegionRef m_locked = nullptr;
    bool m_in_update = false;
};
