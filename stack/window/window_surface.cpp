// A window update's buffer: allocated at Lock over the update region's bounds, handed out in
// rectangles of it, copied to the window at Unlock where the lock region meets the update region,
// and freed. Stack windows are opaque, so the pixels handed out are opaque ones; the buffer
// starts black, so that a part nothing draws never shows what the memory held before. Over the
// window's bitmap the buffer is the bitmap's own part under the bounds: a part nothing draws
// then keeps what the window showed.
#include "stack/window/window_surface.h"

#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "graphics/raster_mask.h"

RyWindowStackSurface::RyWindowStackSurface(RyGRegionRef update_region, RyGContextRef window,
                                           const RyGRaster *mask)
    : m_update_region(update_region), m_window(window), m_mask(mask)
{
}

RyWindowStackSurface::RyWindowStackSurface(RyGRegionRef update_region, const RyGRaster &bitmap,
                                           const RyGRaster *mask)
    : m_update_region(update_region), m_window(nullptr), m_mask(mask), m_bitmap(bitmap)
{
}

RyWindowStackSurface::~RyWindowStackSurface()
{
    Discard();
}

bool RyWindowStackSurface::Lock()
{
    if (m_raster.pixels != nullptr || RyGRegionIsEmpty(m_update_region)) return false;
    RyGIntegerRectangle bounds = RyGRegionGetBounds(m_update_region);
    if (m_bitmap.pixels != nullptr)
    {
        bounds = RyGIntegerRectangleIntersection(
            bounds, {0, 0, int32_t(m_bitmap.width), int32_t(m_bitmap.height)});
        if (bounds.width <= 0 || bounds.height <= 0 || !RyGRegionCreate(m_locked))
        {
            RyErrorReset();
            m_locked = nullptr;
            return false;
        }
        m_bounds = bounds;
        m_raster = {kRyGRasterFormatXRGB, uint32_t(bounds.width), uint32_t(bounds.height),
                    m_bitmap.stride,
                    static_cast<uint8_t *>(m_bitmap.pixels) + size_t(bounds.y) * m_bitmap.stride +
                        size_t(bounds.x) * 4};
        return true;
    }
    // No window is that wide, and its rows' length would not fit.
    if (uint32_t(bounds.width) > UINT32_MAX / 4) return false;
    void *pixels;
    uint32_t stride = uint32_t(bounds.width) * 4;
    if (!RyGRegionCreate(m_locked) || !RyMemoryNewArray(uint32_t(bounds.height), stride, pixels))
    {
        // The window keeps what it shows for this update.
        RyErrorReset();
        RyGRegionDestroy(m_locked);
        m_locked = nullptr;
        return false;
    }
    m_bounds = bounds;
    m_raster = {kRyGRasterFormatXRGB, uint32_t(bounds.width), uint32_t(bounds.height), stride,
                pixels};
    return true;
}

bool RyWindowStackSurface::LockPixels(RyGIntegerRectangle area, RyStackSurfacePixels &r_pixels)
{
    if (m_raster.pixels == nullptr) return false;
    RyGIntegerRectangle rect = RyGIntegerRectangleIntersection(area, m_bounds);
    if (rect.width <= 0 || rect.height <= 0 || !RyGRegionAddRect(m_locked, rect)) return false;
    auto *origin = static_cast<uint8_t *>(m_raster.pixels) +
                   size_t(rect.y - m_bounds.y) * m_raster.stride + size_t(rect.x - m_bounds.x) * 4;
    r_pixels = {{kRyGRasterFormatXRGB, uint32_t(rect.width), uint32_t(rect.height), m_raster.stride,
                 origin},
                rect};
    return true;
}

void RyWindowStackSurface::Finish(bool present)
{
    if (m_raster.pixels == nullptr) return;
    if (m_bitmap.pixels != nullptr)
    {
        // Drawn in place: only the mask is left to apply.
        if (present && m_mask != nullptr)
            RyRasterApplyMask(m_raster, *m_mask, -m_bounds.x, -m_bounds.y);
    }
    else
    {
        if (present && m_window != nullptr) Present();
        RyMemoryDeleteArray(m_raster.pixels);
    }
    RyGRegionDestroy(m_locked);
    m_locked = nullptr;
    m_raster.pixels = nullptr;
}

void RyWindowStackSurface::Present()
{
    if (m_mask != nullptr) RyRasterApplyMask(m_raster, *m_mask, -m_bounds.x, -m_bounds.y);
    RyGContextSave(m_window);
    // A lock may reach past the update region; the window shows only what was drawn for it.
    RyGContextClipToDeviceRegion(m_window, m_update_region);
    RyGContextClipToDeviceRegion(m_window, m_locked);
    RyGContextSetBlendMode(m_window, kRyGBlendModeCopy);
    RyGContextDrawPixels(
        m_window, m_raster,
        {float(m_bounds.x), float(m_bounds.y), float(m_bounds.width), float(m_bounds.height)},
        kRyGImageFilterNone);
    RyGContextRestore(m_window);
    RyGContextFlush(m_window);
}
