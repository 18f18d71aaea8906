// Redraw requests of a control: each area it asks for is cut to every enclosing group and grown
// by the groups' effects on its way up, then joins the pending update of its stack, which draws
// it with the next screen update. Nothing is asked while the control is closed or hidden (its
// stack showing no invisible objects); a control a stack owns directly draws nowhere.
#include "objects/appearance/geometry.h"
#include "stack/compositing/layer_drawing.h"
#include "stack/compositing/tile_cache.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "stack/drawing/bitmap_effects.h"
#include "stack/group/group.h"

namespace
{

bool SameRect(const RyRectangle &a, const RyRectangle &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool IsScrolling(const RyControl &control)
{
    return control.GetEffectiveLayerMode() == kRyLayerModeScrolling;
}

// What a scrolling group's sprite holds.
RyRectangle ScrollingLayerRect(RyControl &control)
{
    RyGroup *group = RyObjectAsGroup(&control);
    return group != nullptr ? group->GetScrollingLayerRect() : control.GetEffectiveRect();
}

} // namespace

// The rectangle is in the stack's coordinates and may reach past the visible part of the control,
// since the sprite also holds what is scrolled out of view.
void RyControl::RedrawScrollingLayerRect(const RyRectangle &rect, bool window)
{
    if (rect.width == 0 || rect.height == 0) return;
    RyStack *stack = GetControlStack();
    if (stack != nullptr && stack->HasTileCache() && m_layer_id != 0)
    {
        // The sprite's content lives in its own pixels, from the layer rectangle's corner.
        RyGIntegerRectangle area = RyRedrawDeviceRect(*stack, rect);
        RyGIntegerRectangle origin = RyRedrawDeviceRect(*stack, ScrollingLayerRect(*this));
        // Taking the corner off makes the area relative to the sprite: an area at device x 130 in
        // a layer that starts at 100 updates from 30.
        RyTileCacheUpdateSprite(stack->GetTileCache(), m_layer_id,
                                {area.x - origin.x, area.y - origin.y, area.width, area.height});
    }
    // On screen only the visible part can change, so the window gets the area cut to the control,
    // while the sprite above got all of it.
    if (window && stack != nullptr)
        stack->DirtyRect(RyRectangleIntersect(rect, GetEffectiveRect()));
}

void RyControl::ScrollLayer(int32_t dx, int32_t dy)
{
    RyStack *stack = GetControlStack();
    if (GetOpenCount() == 0 || !IsScrolling(*this) || m_layer_id == 0 || stack == nullptr ||
        !stack->HasTileCache())
        return;
    // A distance needs only the scale of the transform, not its offset: at a scale of 2, a dx of 5
    // moves the sprite by 10 pixels.
    RyGAffineTransform device = stack->GetDeviceTransform();
    RyTileCacheScrollSprite(stack->GetTileCache(), m_layer_id, int32_t(float(dx) * device.a),
                            int32_t(float(dy) * device.d));
}

bool RyControl::ShowsInWindow()
{
    if (IsVisible(true)) return true;
    RyStack *stack = GetControlStack();
    return stack != nullptr && stack->GetShowInvisibles();
}

// Climbs from the control towards the card, fitting the area to each group passed, until a layer
// is found that holds the drawing. The window flag is false when only cached tiles are to be
// refreshed.
void RyControl::RedrawRectInLayer(const RyRectangle &rect, bool window)
{
    RyRectangle area = rect;
    RyStack *stack = GetControlStack();
    bool cached = stack != nullptr && stack->HasTileCache();
    RyControl *layer = this;
    for (RyObject *owner = GetOwner(); owner != nullptr && owner->GetType() != kRyTypeCard;
         owner = owner->GetOwner())
    {
        // This control or group has a layer of its own, so the change belongs there and the climb
        // ends.
        if (cached && layer->m_layer_id != 0) break;
        if (owner->GetType() != kRyTypeGroup) return;
        auto *group = static_cast<RyControl *>(owner);
        if (IsScrolling(*group))
        {
            // A scrolling group keeps its content in its own sprite, so it takes over both the
            // sprite and the window part.
            group->RedrawScrollingLayerRect(area, window);
            return;
        }
        // Cut first, then grown: the group's effects may draw outside its rectangle, and cutting
        // last would lose that part.
        area = RyRectangleIntersect(area, group->GetRect());
        if (group->m_effects != nullptr)
            area = RyBitmapEffects::InflateRect(group->m_effects, area);
        layer = group;
    }
    if (cached && layer->m_layer_id != 0)
    {
        // Scenery is updated in the stack's device coordinates, a sprite from its own corner. For
        // a sprite at x 100, an area at 130 is therefore moved to 30 before it is converted.
        if (!layer->m_layer_sprite)
            RyTileCacheUpdateScenery(stack->GetTileCache(), layer->m_layer_id,
                                     RyRedrawDeviceRect(*stack, area));
        else
        {
            const RyRectangle origin = layer->GetEffectiveRect();
            RyTileCacheUpdateSprite(
                stack->GetTileCache(), layer->m_layer_id,
                RyRedrawSpriteRect(
                    *stack, RyRectangleOffset(area, int16_t(-origin.x), int16_t(-origin.y))));
        }
    }
    if (window && stack != nullptr) stack->DirtyRect(area);
}

// Redraws for a change between the given area and the present one. With force false, equal areas
// mean that nothing is to be done; force says that the content changed as well.
void RyControl::RedrawRectChange(const RyRectangle &old, bool force, bool window)
{
    // A control that does not show covers nothing, so hiding it compares its former area with an
    // empty one.
    RyRectangle current =
        IsVisible(false) || ShowsInWindow() ? GetEffectiveRect() : RyRectangle{0, 0, 0, 0};
    if (SameRect(old, current))
    {
        if (!force) return;
        if (IsScrolling(*this))
            RedrawScrollingLayerRect(ScrollingLayerRect(*this), window);
        else
            RedrawRectInLayer(current, window);
        return;
    }
    RyStack *stack = GetControlStack();
    RyObject *owner = GetOwner();
    bool card_layer =
        owner != nullptr &&
        (owner->GetType() == kRyTypeCard ||
         (owner->GetType() == kRyTypeGroup &&
          static_cast<RyControl *>(owner)->GetEffectiveLayerMode() == kRyLayerModeContainer));
    // Without a layer directly on the card or in a container group there is nothing to reshape, so
    // both areas are redrawn: the old to uncover what lay beneath, the new to draw the control.
    if (!card_layer || stack == nullptr || !stack->HasTileCache())
    {
        RedrawRectInLayer(old, window);
        RedrawRectInLayer(current, window);
        return;
    }
    if (window)
    {
        stack->DirtyRect(old);
        stack->DirtyRect(current);
    }
    if (m_layer_id == 0) return;
    if (!m_layer_sprite)
        RyTileCacheReshapeScenery(stack->GetTileCache(), m_layer_id,
                                  RyRedrawDeviceRect(*stack, old),
                                  RyRedrawDeviceRect(*stack, current));
    else if (force)
    {
        // A sprite that only moved keeps its tiles.
        RyRectangle layer = IsScrolling(*this) ? ScrollingLayerRect(*this) : old;
        RyTileCacheUpdateSprite(stack->GetTileCache(), m_layer_id,
                                RyRedrawSpriteRect(*stack, {0, 0, layer.width, layer.height}));
    }
}

// A control with a sprite counts even while it does not show, which keeps its tiles up to date;
// callers then pass ShowsInWindow() as false and leave the window alone.
bool RyControl::WantsRedraw()
{
    return GetOpenCount() != 0 && (m_layer_sprite || ShowsInWindow());
}

void RyControl::RedrawAll()
{
    if (!WantsRedraw()) return;
    if (IsScrolling(*this))
        RedrawScrollingLayerRect(ScrollingLayerRect(*this), ShowsInWindow());
    else
        RedrawRectInLayer(GetEffectiveRect(), ShowsInWindow());
}

void RyControl::RedrawRect(const RyRectangle &rect)
{
    if (!WantsRedraw()) return;
    // The control's own effects are added here, as RedrawRectInLayer adds only those of the groups
    // above it.
    if (IsScrolling(*this))
        RedrawScrollingLayerRect(rect, ShowsInWindow());
    else
        RedrawRectInLayer(RyBitmapEffects::InflateRect(m_effects, rect), ShowsInWindow());
}

// To be called while the control still has its present rectangle. The coming one is set only to
// measure its effective area and is put back at once, so storing it for good is left to the
// caller.
void RyControl::RedrawForRectChange(const RyRectangle &rect, bool force)
{
    if (!WantsRedraw()) return;
    // The area the coming rectangle gives, effects and focus border included.
    RyRectangle now = GetRect();
    SetRect(rect);
    RyRectangle coming = GetEffectiveRect();
    SetRect(now);
    // A new size changes the content, a move does not: 100 by 20 becoming 100 by 30 forces the
    // redraw, the same size at another place leaves force as given.
    if (!IsScrolling(*this) && (rect.width != now.width || rect.height != now.height)) force = true;
    RedrawRectChange(coming, force, ShowsInWindow());
}

void RyControl::RedrawLayerArea()
{
    if (!WantsRedraw()) return;
    if (!IsScrolling(*this))
    {
        RedrawRectInLayer(GetEffectiveRect(), ShowsInWindow());
        return;
    }
    RyStack *stack = GetControlStack();
    // For a scrolling control only the window is asked to draw again; the tiles of its sprite are
    // left as they are.
    if (ShowsInWindow() && stack != nullptr) stack->DirtyRect(GetEffectiveRect());
}

void RyControl::RedrawWithOutset(uint16_t width)
{
    if (!WantsRedraw()) return;
    // A negative inset grows the rectangle: a width of 3 turns x 10, width 100 into x 7, width
    // 106. Passed as the old area, it is redrawn along with the present one.
    RyRectangle grown = RyRectangleInset(GetRect(), int16_t(-int32_t(width)));
    RedrawRectChange(RyBitmapEffects::InflateRect(m_effects, grown), true, ShowsInWindow());
}

void RyControl::RedrawFromOldRect(const RyRectangle &old)
{
    if (WantsRedraw()) RedrawRectChange(old, true, ShowsInWindow());
}

// To be called after the visibility has changed, with the area the control had before.
void RyControl::RedrawForVisibility(const RyRectangle &before)
{
    if (GetOpenCount() == 0) return;
    RyObject *owner = GetOwner();
    RyStack *stack = GetControlStack();
    // The owner is asked, not the control: one that was just hidden no longer shows, yet its area
    // still has to be redrawn.
    bool owner_shown = owner != nullptr && owner->IsVisible(true);
    if (!owner_shown && (stack == nullptr || !stack->GetShowInvisibles())) return;
    // Just shown, it goes from an empty area to its own; just hidden, from its former area to
    // whatever it still covers.
    RedrawRectChange(IsVisible(false) ? RyRectangle{0, 0, 0, 0} : before, false, true);
}

void RyControl::SetRectAndRedraw(const RyRectangle &rect, bool force)
{
    // The native view follows the rectangle even when the control itself asks for no redraw.
    if (GetNativeView() != nullptr) GetNativeView()->SetRect(rect);
    if (!WantsRedraw())
    {
        SetRect(rect);
        return;
    }
    // The old area and the comparison of sizes both have to come before SetRect, which replaces
    // what they read.
    RyRectangle old = GetEffectiveRect();
    const RyRectangle &now = GetRect();
    if (!IsScrolling(*this) && (rect.width != now.width || rect.height != now.height)) force = true;
    SetRect(rect);
    RedrawRectChange(old, force, ShowsInWindow());
}
