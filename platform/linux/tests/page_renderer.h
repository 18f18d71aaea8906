// A recording context that renders into a page of 32-bit pixels, for tests that compare a
// replay with the same drawing done directly.
#pragma once

#include <cstdlib>

#include "graphics/context.h"
#include "platform/linux/recording_context.h"
#include "stack/drawing/graphics_context.h"

// A page of 32-bit pixels; direct items are replayed into it, the others come through rasters
// that are laid onto it at their bounds.
class PageRenderer : public RyRecordingContext
{
  public:
    PageRenderer(uint16_t width, uint16_t height, bool direct)
        : RyRecordingContext({0, 0, width, height}), m_page(width, height, true), m_direct(direct)
    {
    }
    RyGraphicsContext &Page() { return m_page; }
    uint32_t rasters = 0;

  protected:
    bool CanRenderDirectly(const RyDisplayItem &item) override
    {
        return m_direct && item.kind != kRyDisplayGroup;
    }
    void RenderItem(const RyDisplayItem &item) override
    {
        (void)Replay(m_page, item, GetClipBounds(), nullptr);
    }
    bool BeginRaster(const RyRectangle &bounds, RyGRaster &r_raster) override
    {
        m_bounds = bounds;
        void *pixels = std::calloc(size_t(bounds.width) * bounds.height, 4);
        if (pixels == nullptr) return false;
        r_raster = {kRyGRasterFormatARGB, bounds.width, bounds.height, uint32_t(bounds.width) * 4,
                    pixels};
        rasters++;
        return true;
    }
    void EndRaster(const RyGRaster &raster) override
    {
        RyGImageRef image = nullptr;
        if (RyGImageCreateWithRasterAndRelease(raster, image))
        {
            RyGContext *page = nullptr;
            if (m_page.LockGraphicsContext(page))
            {
                // The raster holds what lies beneath too: it replaces that part of the page.
                RyGContextSetBlendMode(page, kRyGBlendModeCopy);
                RyGContextDrawImage(page, image,
                                    {float(m_bounds.x), float(m_bounds.y), float(m_bounds.width),
                                     float(m_bounds.height)},
                                    kRyGImageFilterNone);
                m_page.UnlockGraphicsContext(page);
            }
            RyGImageRelease(image);
        }
        else
            std::free(raster.pixels);
    }

  private:
    RyGraphicsContext m_page;
    bool m_direct;
    RyRectangle m_bounds{};
};
