// The off-screen surface: a plain buffer, presenting nothing.
#include "stack/window/memory_surface.h"

#include <algorithm>
#include <cstring>

#include "foundation/values/error.h"
#include "foundation/values/memory.h"

RyMemoryStackSurface::~RyMemoryStackSurface()
{
    RyMemoryDeallocate(m_raster.pixels);
    RyGRegionDestroy(m_locked);
}

bool RyMemoryStackSurface::Create(uint32_t width, uint32_t height, bool opaque)
{
    // Width times 4 must fit the 32-bit stride, and both sides must fit int32_t for the casts in
    // LockPixels.
    if (width > UINT32_MAX / 4 || width > INT32_MAX || height > INT32_MAX)
        return RyErrorThrowOutOfMemory();
    uint32_t stride = width * 4;
    size_t size = size_t{stride} * height;
    void *pixels;
    // A size of 0 still allocates one byte, so the pixels are non-null and Lock works on an empty
    // surface, while LockPixels refuses whatever area is asked for.
    if (!RyMemoryAllocate(size > 0 ? size : 1, pixels)) return false;
    if (opaque)
        std::fill_n(static_cast<uint32_t *>(pixels), size / 4, 0xFF000000u);
    else
        std::memset(pixels, 0, size);
    // The old buffer goes only once the new one is made and filled, so a failed Create leaves the
    // surface as it was. Rasters handed out earlier point into freed memory from here on.
    RyMemoryDeallocate(m_raster.pixels);
    m_raster = {opaque ? kRyGRasterFormatXRGB : kRyGRasterFormatARGB, width, height, stride,
                pixels};
    return true;
}

bool RyMemoryStackSurface::LockPixels(RyGIntegerRectangle area, RyStackSurfacePixels &r_pixels)
{
    if (!m_in_update) return false;
    RyGIntegerRectangle rect = RyGIntegerRectangleIntersection(
        area, {0, 0, int32_t(m_raster.width), int32_t(m_raster.height)});
    if (rect.width <= 0 || rect.height <= 0) return false;
    if (!RyGRegionAddRect(m_locked, rect)) return false;
    auto *origin = static_cast<uint8_t *>(m_raster.pixels) + size_t(rect.y) * m_raster.stride +
                   size_t(rect.x) * 4;
    r_pixels = {
        {m_raster.format, uint32_t(rect.width), uint32_t(rect.height), m_raster.stride, origin},
        rect};
    return true;
}

bool RyMemoryStackSurface::Lock()
{
    if (m_in_update || m_raster.pixels == nullptr) return false;
    // The region is made on the first Lock and reused; emptying it below starts the new update's
    // record.
    if (m_locked == nullptr && !RyGRegionCreate(m_locked))
    {
        RyErrorReset();
        return false;
    }
    if (!RyGRegionSetEmpty(m_locked)) return false;
    m_in_update = true;
    return true;
}

void RyMemoryStackSurface::Unlock()
{
    m_in_update = false;
}

uint32_t RyMemoryStackSurface::GetPixel(uint32_t x, uint32_t y) const
{
    // Before Create both sides are 0, so this test also keeps the null buffer from being read. A
    // point outside gives the same value as a transparent black pixel.
    if (x >= m_raster.width || y >= m_raster.height) return 0;
    const auto *row = static_cast<const uint8_t *>(m_raster.pixels) + size_t{y} * m_raster.stride;
    return reinterpret_cast<const uint32_t *>(row)[x];
}
