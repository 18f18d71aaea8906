// Drawing a stack window: the part to draw is a region of the window's device pixels; one
// graphics context over its bounds takes the whole card, mapped from card coordinates through the
// view and the pixel scale, so that one redraw of several rectangles costs one lock. A scrolled
// menu draws its frame and bars first and its card only in what they leave.
#include "objects/appearance/rectangle_conversions.h"
#include "stack/card/card.h"
#include "stack/compositing/tile_cache.h"
#include "stack/core/player_hooks.h"
#include "stack/core/stack.h"
#include "stack/drawing/graphics_context.h"
#include "stack/window/stack_surface.h"

void RyStack::Render(RyStackSurface &surface, RyGRegion *region)
{
    if (RyGRegionIsEmpty(region)) return;
    // A player decides whether it draws into the card before the card is drawn.
    if (RyStackPlayerLayer.sync != nullptr) RyStackPlayerLayer.sync(this, nullptr);
    // A cache that failed, or holds no frame since it was emptied, leaves the card to be drawn
    // directly.
    if (m_tile_cache != nullptr && RyTileCacheIsValid(m_tile_cache) &&
        !RyTileCacheIsFlushed(m_tile_cache))
    {
        RyTileCacheComposite(m_tile_cache, surface, region);
        return;
    }
    RyGContextRef target;
    RyStackSurfacePixels pixels;
    if (!surface.LockGraphics(RyGRegionGetBounds(region), target, pixels)) return;
    if (m_current_card != nullptr)
    {
        RyGAffineTransform device = GetDeviceTransform();
        RyGContextConcatCTM(target, device);
        RyGRectangle locked = {float(pixels.rect.x), float(pixels.rect.y), float(pixels.rect.width),
                               float(pixels.rect.height)};
        RyRectangle dirty = RyRectangleFromGRectangleExterior(
            RyGRectangleApplyAffineTransform(locked, RyGAffineTransformInvert(device)));
        RyGraphicsContext context(target);
        DrawContent(context, dirty);
    }
    surface.UnlockGraphics(target, pixels);
}

void RyStack::DrawContent(RyContext &context, const RyRectangle &dirty)
{
    if (m_current_card == nullptr) return;
    // A menu taller than its window scrolls under its bars, which keep their part of it.
    RyRectangle area = dirty;
    if (!IsMenuScrolled())
    {
        m_current_card->Draw(context, area);
        return;
    }
    DrawMenuFrame(&context, area);
    if (area.width == 0 || area.height == 0) return;
    context.Save();
    context.ClipToRect(area);
    m_current_card->Draw(context, area);
    context.Restore();
}
