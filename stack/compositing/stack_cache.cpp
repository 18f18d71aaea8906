// A stack's tile cache: made by "acceleratedrendering" or a compositor type, its grid kept over
// the window's device pixels, and one frame built per screen update from the current card's
// layers over the stack's own opaque backdrop.
//
// The backdrop closes every cell of the grid, so no span is left open at frame end: it covers
// the viewport however large the window, and at least 8,192 pixels each way.
#include <algorithm>

#include "graphics/context.h"
#include "objects/appearance/geometry.h"
#include "objects/appearance/rectangle_conversions.h"
#include "stack/card/card.h"
#include "stack/compositing/tile_cache.h"
#include "stack/core/stack.h"

namespace
{

constexpr uint32_t kTileSize = 32;
constexpr uint32_t kAcceleratedBudget = 0x2000000;
constexpr uint32_t kCompositorBudget = 0x400000;
constexpr int32_t kBackdropSize = 8192;
constexpr uint32_t kInkBlendSrcOver = 29;

bool DrawBackdrop(void *, RyGContextRef target, RyGIntegerRectangle area)
{
    RyGContextSetFillRGBAColor(target, 0, 0, 0, 1);
    RyGContextAddRectangle(target,
                           {float(area.x), float(area.y), float(area.width), float(area.height)});
    RyGContextFill(target);
    return true;
}

} // namespace

void RyStack::SetTileCacheEnabled(bool enabled)
{
    if (!enabled)
    {
        RyTileCacheDestroy(m_tile_cache);
        m_tile_cache = nullptr;
    }
    else if (m_tile_cache == nullptr &&
             RyTileCacheCreate(kTileSize, kAcceleratedBudget, m_tile_cache))
    {
        UpdateTileCacheViewport();
        RyTileCacheSetCompositor(m_tile_cache, kRyTileCacheCompositorSoftware);
    }
    DirtyAll();
}

uint32_t RyStack::GetCompositorType() const
{
    return m_tile_cache != nullptr ? RyTileCacheGetCompositorType(m_tile_cache) : 0;
}

void RyStack::SetCompositorType(uint32_t type)
{
    if (type == kRyTileCacheCompositorNone)
    {
        RyTileCacheDestroy(m_tile_cache);
        m_tile_cache = nullptr;
    }
    else
    {
        if (m_tile_cache == nullptr &&
            RyTileCacheCreate(kTileSize, kCompositorBudget, m_tile_cache))
            UpdateTileCacheViewport();
        if (m_tile_cache != nullptr) RyTileCacheSetCompositor(m_tile_cache, type);
    }
    DirtyAll();
}

uint32_t RyStack::GetCompositorCacheLimit() const
{
    return m_tile_cache != nullptr ? RyTileCacheGetCacheLimit(m_tile_cache) : 0;
}

void RyStack::SetCompositorCacheLimit(uint32_t bytes)
{
    if (m_tile_cache == nullptr) return;
    RyTileCacheSetCacheLimit(m_tile_cache, bytes);
    DirtyAll();
}

uint32_t RyStack::GetCompositorTileSize() const
{
    return m_tile_cache != nullptr ? RyTileCacheGetTileSize(m_tile_cache) : 0;
}

void RyStack::SetCompositorTileSize(uint32_t size)
{
    if (m_tile_cache == nullptr || !IsValidCompositorTileSize(size)) return;
    RyTileCacheSetTileSize(m_tile_cache, size);
    DirtyAll();
}

bool RyStack::GetCompositorStatistics(RyTileCacheStatistics &r_statistics) const
{
    if (m_tile_cache == nullptr) return false;
    r_statistics = RyTileCacheGetStatistics(m_tile_cache);
    return true;
}

bool RyStack::IsValidCompositorTileSize(uint32_t size)
{
    return size >= 16 && size <= 256 && (size & (size - 1)) == 0;
}

bool RyStack::IsCompositorTypeAvailable(uint32_t type)
{
    return RyTileCacheIsValidCompositorType(type);
}

void RyStack::UpdateTileCacheViewport()
{
    if (m_tile_cache == nullptr) return;
    // Inward: a device pixel only partly inside the window is not the window's.
    auto scaled = [this](uint16_t v)
    { return uint16_t(std::min(65535.0f, float(v) * m_pixel_scale)); };
    RyTileCacheSetViewport(m_tile_cache,
                           {0, 0, scaled(m_window_rect.width), scaled(m_window_rect.height)});
}

void RyStack::FlushTileCache()
{
    if (m_tile_cache != nullptr) RyTileCacheFlush(m_tile_cache);
}

void RyStack::RenderTileCacheFrame()
{
    if (m_tile_cache == nullptr) return;
    if (!RyTileCacheIsValid(m_tile_cache)) RyTileCacheFlush(m_tile_cache);
    RyTileCacheBeginFrame(m_tile_cache);
    if (m_current_card != nullptr) m_current_card->RenderLayers();
    RyRectangle viewport = RyTileCacheGetViewport(m_tile_cache);
    RyGIntegerRectangle backdrop = {0, 0, std::max<int32_t>(kBackdropSize, viewport.width),
                                    std::max<int32_t>(kBackdropSize, viewport.height)};
    RyTileCacheLayer layer = {m_backdrop_layer_id, backdrop,     true,   backdrop, 255,
                              kInkBlendSrcOver,    DrawBackdrop, nullptr};
    RyTileCacheRenderScenery(m_tile_cache, layer);
    m_backdrop_layer_id = layer.id;
    RyTileCacheEndFrame(m_tile_cache);
}

bool RyStack::SnapshotTileCache(const RyRectangle &area, RyGImageRef &r_image)
{
    if (m_tile_cache == nullptr) return false;
    // Inward at each step, as the window's pixels are: the card's area in the window, then in
    // device pixels.
    RyGRectangle window = RyGRectangleApplyAffineTransform(
        {float(area.x), float(area.y), float(area.width), float(area.height)}, GetViewTransform());
    RyRectangle shown = RyRectangleIntersect(RyRectangleFromGRectangleInterior(window),
                                             {0, 0, m_window_rect.width, m_window_rect.height});
    RyRectangle device = RyRectangleFromGRectangleInterior(
        {float(shown.x) * m_pixel_scale, float(shown.y) * m_pixel_scale,
         float(shown.width) * m_pixel_scale, float(shown.height) * m_pixel_scale});
    return RyTileCacheSnapshot(
        m_tile_cache, {device.x, device.y, int32_t(device.width), int32_t(device.height)}, r_image);
}
