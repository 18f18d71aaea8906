// The drawn part of a layered bitmap: a raster over the bitmap's own rows, so drawing lands in
// the bitmap in place, and the mask applied to that part alone at the part's offset in the shape.
#include "stack/window/layered_surface.h"

#include "foundation/values/error.h"
#include "graphics/raster_mask.h"

RyLayeredStackSurface::RyLayeredStackSurface(const RyGRaster &bitmap, RyGIntegerRectangle bounds,
                                             const RyGRaster *mask)
    : m_mask(mask)
{
    // Bounds reaching past the bitmap are trimmed: {-10, 5, 50, 20} on a 40 by 30 bitmap becomes
    // {0, 5, 40, 20}.
    m_rect = RyGIntegerRectangleIntersection(bounds,
                                             {0, 0, int32_t(bitmap.width), int32_t(bitmap.height)});
    if (m_rect.width <= 0 || m_rect.height <= 0 || bitmap.pixels == nullptr)
    {
        // Null pixels mark an empty part; LockPixels and Unlock both test for them, so nothing is
        // handed out or masked.
        m_rect = {0, 0, 0, 0};
        m_raster = {kRyGRasterFormatXRGB, 0, 0, bitmap.stride, nullptr};
        return;
    }
    m_raster = {kRyGRasterFormatXRGB, uint32_t(m_rect.width), uint32_t(m_rect.height),
                bitmap.stride,
                static_cast<uint8_t *>(bitmap.pixels) + size_t(m_rect.y) * bitmap.stride +
                    size_t(m_rect.x) * 4};
}

RyLayeredStackSurface::~RyLayeredStackSurface()
{
    RyGRegionDestroy(m_locked);
}

bool RyLayeredStackSurface::Lock()
{
    // A non-null region doubles as the mark of a running update, so a second Lock before Unlock
    // fails.
    if (m_locked != nullptr) return false;
    if (!RyGRegionCreate(m_locked))
    {
        RyErrorReset();
        m_locked = nullptr;
        return false;
    }
    return true;
}

bool RyLayeredStackSurface::LockPixels(RyGIntegerRectangle area, RyStackSurfacePixels &r_pixels)
{
    if (m_locked == nullptr || m_raster.pixels == nullptr) return false;
    RyGIntegerRectangle rect = RyGIntegerRectangleIntersection(area, m_rect);
    if (rect.width <= 0 || rect.height <= 0 || !RyGRegionAddRect(m_locked, rect)) return false;
    // Offsets count from the corner of m_rect, not the bitmap's: with m_rect at (10, 20), an area
    // cut to start at (12, 25) begins 5 rows and 8 bytes into m_raster.
    r_pixels = {{kRyGRasterFormatXRGB, uint32_t(rect.width), uint32_t(rect.height), m_raster.stride,
                 static_cast<uint8_t *>(m_raster.pixels) +
                     size_t(rect.y - m_rect.y) * m_raster.stride + size_t(rect.x - m_rect.x) * 4},
                rect};
    return true;
}

void RyLayeredStackSurface::Unlock()
{
    if (m_locked == nullptr) return;
    // The negative offsets make the part's first pixel meet the mask pixel at m_rect.x, m_rect.y.
    // A repeated Unlock has already returned above, so the alpha is not applied twice for one
    // Lock.
    if (m_mask != nullptr && m_raster.pixels != nullptr)
        RyRasterApplyMask(m_raster, *m_mask, -m_rect.x, -m_rect.y);
    RyGRegionDestroy(m_locked);
    m_locked = nullptr;
}
