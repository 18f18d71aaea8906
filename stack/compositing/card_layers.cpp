// The card's side of the stack's tile cache. Each frame describes the card's layers topmost
// first: what lies over the controls (its border and selection), then every control as the
// scenery or the sprite its layer mode asks for, descending into container groups, then what
// lies under them (its background, or the look's menu). The draw callbacks
// bring the cache's device pixels back to card units and draw through the drawing context as
// the direct drawing does, so a card composited from tiles shows the same pixels.
#include <algorithm>
#include <cmath>

#include "objects/appearance/geometry.h"
#include "objects/appearance/rectangle_conversions.h"
#include "stack/card/card.h"
#include "stack/compositing/layer_drawing.h"
#include "stack/compositing/tile_cache.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "stack/drawing/graphics_context.h"
#include "stack/group/group.h"

namespace
{

// Used in two ways: RenderLayers gives it to the card's own two layers, and RenderControlLayer
// compares a sprite's ink with it to decide whether an opaque sprite hides what lies below.
constexpr uint32_t kInkBlendSrcOver = 29;

RyGRectangle ToFloat(const RyRectangle &rect)
{
    return {float(rect.x), float(rect.y), float(rect.width), float(rect.height)};
}

// Card units to whole device pixels. A negative width or height is raised to 0, so callers get an
// empty rectangle at worst and never a reversed one.
RyGIntegerRectangle Bounds(const RyRectangle &rect, const RyGAffineTransform &transform)
{
    RyGIntegerRectangle bounds =
        RyGRectangleGetIntegerBounds(RyGRectangleApplyAffineTransform(ToFloat(rect), transform));
    bounds.width = std::max(0, bounds.width);
    bounds.height = std::max(0, bounds.height);
    return bounds;
}

bool IsEmpty(const RyRectangle &rect)
{
    return rect.width == 0 || rect.height == 0;
}

// What a scrolling group's sprite holds.
RyRectangle ScrollingLayerRect(RyControl &control)
{
    RyGroup *group = RyObjectAsGroup(&control);
    return group != nullptr ? group->GetScrollingLayerRect() : control.GetEffectiveRect();
}

// Draws at the card's own coordinates: the area arrives in card units and the origin is left
// alone, unlike in DrawSprite. Whether the control shows is left to DrawIfVisible.
bool DrawScenery(RyObject &object, RyContext &context, const RyRectangle &area)
{
    auto &control = static_cast<RyControl &>(object);
    if (RyStack *stack = control.GetControlStack())
        context.SetClipToDeviceRect(stack->GetVisibleCardRect());
    control.DrawIfVisible(context, area);
    return true;
}

// A sprite's area is relative to the sprite's own corner, so it is first moved onto the card, then
// cut to the sprite's rectangle. For a sprite at 100,50, an area at 0,0 of 32 by 32 becomes 100,50
// of the same size. The rectangle must be chosen as RenderControlLayer chooses the layer's shape,
// or the pixels would be offset from the region given to the cache.
bool DrawSprite(RyObject &object, RyContext &context, const RyRectangle &area)
{
    auto &control = static_cast<RyControl &>(object);
    RyRectangle origin = control.GetEffectiveLayerMode() == kRyLayerModeScrolling
                             ? ScrollingLayerRect(control)
                             : control.GetEffectiveRect();
    RyRectangle visible = RyRectangleIntersect(RyRectangleOffset(area, origin.x, origin.y), origin);
    // An area with nothing of the sprite in it counts as drawn; false is kept for a failure.
    if (IsEmpty(visible)) return true;
    // Card coordinates now land relative to the sprite's corner. This goes before the clip because
    // the clip rectangle, like the one passed to Draw, is in card units.
    context.SetOrigin(int16_t(-origin.x), int16_t(-origin.y));
    context.ClipToRect(visible);
    // The control's ink and opacity travel with the tile cache layer, so the sprite's pixels are
    // made plain here. Applying them in both places would, for instance, fade a half-opaque
    // control twice.
    context.SetInk(kRyInkSrcCopy);
    context.SetOpacity(255);
    control.Draw(context, visible, false, true);
    return true;
}

bool DrawCardForeground(RyObject &object, RyContext &context, const RyRectangle &area)
{
    auto &card = static_cast<RyCard &>(object);
    context.SetInk(kRyInkSrcCopy);
    context.SetOpacity(255);
    card.DrawOverControls(context, area);
    return true;
}

bool DrawCardBackground(RyObject &object, RyContext &context, const RyRectangle &area)
{
    auto &card = static_cast<RyCard &>(object);
    if (RyStack *stack = card.GetCardStack()) context.ClipToRect(stack->GetVisibleCardRect());
    context.SetInk(kRyInkSrcCopy);
    context.SetOpacity(255);
    card.DrawUnderControls(context, area);
    return true;
}

// Turns a drawing routine into the plain function the cache calls. The pointer comes back through
// void, so it must have been stored as a RyControl pointer, as RenderControlLayer does, and the
// control must still exist when the cache calls. The sprite argument must agree with the kind of
// layer, since it decides whether the stack's translation applies. A control without a stack draws
// nothing and reports success.
template <RyLayerRoutine routine, bool sprite>
bool ControlCallback(void *context, RyGContextRef target, RyGIntegerRectangle area)
{
    auto &control = *static_cast<RyControl *>(context);
    RyStack *stack = control.GetControlStack();
    return stack == nullptr ||
           RyRedrawRunLayerCallback(routine, control, *stack, target, area, sprite);
}

// The same for the card, whose layers are both scenery, hence the fixed false. The stored pointer
// must be a RyCard pointer, as the one RenderLayers passes is.
template <RyLayerRoutine routine>
bool CardCallback(void *context, RyGContextRef target, RyGIntegerRectangle area)
{
    auto &card = *static_cast<RyCard *>(context);
    RyStack *stack = card.GetCardStack();
    return stack == nullptr || RyRedrawRunLayerCallback(routine, card, *stack, target, area, false);
}

// Resets a control and, through nested groups, all its descendants, whatever their layer mode.
// Children form a ring, so the walk stops on coming back to the first; an empty group has no first
// child.
void ResetControlLayers(RyControl &control)
{
    control.ResetLayerAttributes();
    RyGroup *group = RyObjectAsGroup(&control);
    if (group == nullptr) return;
    RyControl *first = group->GetControls();
    RyControl *child = first;
    if (child != nullptr) do
        {
            ResetControlLayers(*child);
            child = static_cast<RyControl *>(child->Next());
        } while (child != first);
}

// Takes a control out of the cache. An id of 0 means it has no layer. The caller passes the kind
// the layer was made as, not the kind the control has now, because sprites and scenery are removed
// by different calls. Clearing the id keeps a later frame from naming a removed layer.
void DropLayer(RyTileCache *cache, RyControl &control, bool was_sprite, RyGIntegerRectangle region)
{
    if (control.GetLayerId() == 0) return;
    if (was_sprite)
        RyTileCacheRemoveSprite(cache, control.GetLayerId());
    else
        RyTileCacheRemoveScenery(cache, control.GetLayerId(), region);
    control.SetLayerId(0);
}

// Brings one control's layer up to date, descending first into a group that is, or just was, a
// container. The clip is in card units and narrows at each level. With include false an enclosing
// group no longer splits into layers, so this control and its descendants give up theirs.
void RenderControlLayer(RyTileCache *cache, RyStack &stack, RyControl &control,
                        const RyRectangle &clip, bool include)
{
    // The old kind and mode are read before ComputeLayerAttributes works them out anew; they tell
    // which layers are left over from the last frame.
    bool was_sprite = control.IsLayerSprite();
    RyLayerMode mode_before = control.GetEffectiveLayerMode();
    RyLayerMode mode = control.ComputeLayerAttributes(true);
    // Percent to the cache's 0 to 255, rounded down: 100 gives 255 and 50 gives 127.
    uint32_t opacity = uint32_t(control.GetOpacity()) * 255 / 100;
    uint32_t ink = control.GetInk();
    // A hidden control keeps these empty rectangles but still goes through the code below. A
    // hidden container thus hands its children an empty clip, and they show nothing either.
    RyRectangle shape = {0, 0, 0, 0}, area = {0, 0, 0, 0};
    if (control.IsVisible(false) || stack.GetShowInvisibles())
    {
        // For a scrolling group the shape is its whole scrolling layer, while the area is only the
        // part seen through the group's rectangle.
        shape = mode == kRyLayerModeScrolling ? ScrollingLayerRect(control)
                                              : control.GetEffectiveRect();
        area = RyRectangleIntersect(control.GetEffectiveRect(), clip);
        RyRectangle layer_clip;
        if (control.GetLayerClip(layer_clip)) area = RyRectangleIntersect(area, layer_clip);
    }
    RyGIntegerRectangle region = RyRedrawDeviceRect(stack, shape);
    RyGIntegerRectangle device_clip = RyRedrawDeviceRect(stack, area);
    bool container = mode == kRyLayerModeContainer;
    // A group that has just stopped being a container is still walked, with include false for the
    // children, so their separate layers go before the group is drawn as one layer.
    if (mode_before == kRyLayerModeContainer || (container && include))
    {
        if (RyGroup *group = RyObjectAsGroup(&control); group != nullptr)
            if (RyControl *first = group->GetControls())
            {
                // The child before the first in the ring is the last, which lies topmost, and
                // layers are given topmost first. The test after the call lets the first child, or
                // an only child, be rendered before the loop ends.
                RyControl *child = static_cast<RyControl *>(first->Prev());
                for (;;)
                {
                    RenderControlLayer(cache, stack, *child, area, include && container);
                    if (child == first) break;
                    child = static_cast<RyControl *>(child->Prev());
                }
            }
    }
    if (!include || (container && !include))
    {
        DropLayer(cache, control, was_sprite, region);
        return;
    }
    if (container) return;
    if (control.IsLayerSprite())
    {
        // An opaque sprite hides what lies below only when its ink lays its pixels over it.
        bool replaces =
            control.IsLayerOpaque() && (ink == kRyInkSrcCopy || ink == kInkBlendSrcOver);
        // The id names a scenery layer, which cannot go on as a sprite. With the id at 0 the
        // control enters the cache as a new layer.
        if (!was_sprite && control.GetLayerId() != 0)
        {
            RyTileCacheRemoveScenery(cache, control.GetLayerId(), region);
            control.SetLayerId(0);
        }
        // The region is the whole shape, uncut; only the clip limits what shows. Scenery below is
        // cut instead.
        RyTileCacheLayer layer = {control.GetLayerId(),
                                  region,
                                  replaces,
                                  device_clip,
                                  opacity,
                                  ink,
                                  ControlCallback<DrawSprite, true>,
                                  &control};
        RyTileCacheRenderSprite(cache, layer);
        // The id is read back from the layer and kept, so that the next frame names the same
        // layer.
        control.SetLayerId(layer.id);
        return;
    }
    // The opposite change: the sprite goes before the control is given as scenery.
    if (was_sprite && control.GetLayerId() != 0)
    {
        RyTileCacheRemoveSprite(cache, control.GetLayerId());
        control.SetLayerId(0);
    }
    RyGIntegerRectangle cut = RyGIntegerRectangleIntersection(region, device_clip);
    // A control wholly outside its clip gets one plain empty region, whatever position or size the
    // intersection came out with, and still keeps its layer.
    if (cut.width <= 0 || cut.height <= 0) cut = {0, 0, 0, 0};
    RyTileCacheLayer layer = {control.GetLayerId(),
                              cut,
                              control.IsLayerOpaque(),
                              device_clip,
                              opacity,
                              ink,
                              ControlCallback<DrawScenery, false>,
                              &control};
    RyTileCacheRenderScenery(cache, layer);
    control.SetLayerId(layer.id);
}

} // namespace

RyGIntegerRectangle RyRedrawDeviceRect(const RyStack &stack, const RyRectangle &rect)
{
    return Bounds(rect, stack.GetDeviceTransform());
}

RyGIntegerRectangle RyRedrawSpriteRect(const RyStack &stack, const RyRectangle &rect)
{
    RyGAffineTransform scale = stack.GetDeviceTransform();
    scale.tx = scale.ty = 0;
    return Bounds(rect, scale);
}

bool RyRedrawRunLayerCallback(RyLayerRoutine routine, RyObject &object, RyStack &stack,
                              RyGContextRef target, RyGIntegerRectangle area, bool sprite)
{
    RyGAffineTransform transform = stack.GetDeviceTransform();
    // A sprite's pixels are counted from its own corner, so where the card sits in the window must
    // not shift them; the scale still applies.
    if (sprite) transform.tx = transform.ty = 0;
    RyGContextSave(target);
    RyGContextConcatCTM(target, transform);
    // The inner block ends the drawing context's life before the target's state is restored.
    bool drawn;
    {
        RyGraphicsContext context(target);
        // Rounded outward, so card units only partly inside the area are drawn too. At a scale of
        // 2, device pixels 5 to 15 are card units 2.5 to 7.5 and become 2 to 8.
        RyRectangle card_area = RyRectangleFromGRectangleExterior(RyGRectangleApplyAffineTransform(
            {float(area.x), float(area.y), float(area.width), float(area.height)},
            RyGAffineTransformInvert(transform)));
        drawn = routine(object, context, card_area);
    }
    RyGContextRestore(target);
    return drawn;
}

// Gives the cache the foreground, the controls from last to first, then the background. It must
// run between the cache's begin and end of frame, as RenderTileCacheFrame arranges, which adds the
// backdrop afterwards.
void RyCard::RenderLayers()
{
    RyStack *stack = GetCardStack();
    RyTileCache *cache = stack != nullptr ? stack->GetTileCache() : nullptr;
    if (cache == nullptr) return;
    RyCardControlRef *head = GetControls();
    // After a flush, what the controls remember of their layers no longer matches the cache, so
    // all are reset before the first layer is given.
    if (head != nullptr && RyTileCacheIsFlushed(cache))
    {
        RyCardControlRef *entry = head;
        do
        {
            if (RyControl *control = entry->GetControl()) ResetControlLayers(*control);
            entry = entry->GetNext();
        } while (entry != head);
    }
    RyRectangle visible = stack->GetVisibleCardRect();
    RyGIntegerRectangle device_visible = RyRedrawDeviceRect(*stack, visible);
    // Not opaque, since the controls must show through wherever the border and selection leave the
    // card uncovered.
    RyTileCacheLayer foreground = {
        m_foreground_layer_id, RyRedrawDeviceRect(*stack, GetRect()), false, device_visible, 255,
        kInkBlendSrcOver,      CardCallback<DrawCardForeground>,      this};
    foreground.region = RyGIntegerRectangleIntersection(foreground.region, device_visible);
    RyTileCacheRenderScenery(cache, foreground);
    m_foreground_layer_id = foreground.id;
    if (head != nullptr)
    {
        // The card's controls form a ring as well: the entry before the head is the topmost
        // control. An entry without a control is passed over.
        RyCardControlRef *entry = head->GetPrev();
        for (;;)
        {
            if (RyControl *control = entry->GetControl())
                RenderControlLayer(cache, *stack, *control, visible, true);
            if (entry == head) break;
            entry = entry->GetPrev();
        }
    }
    // Opaque over the whole visible card, so nothing under it, such as the stack's backdrop, needs
    // to show there.
    RyTileCacheLayer background = {m_background_layer_id,
                                   device_visible,
                                   true,
                                   device_visible,
                                   255,
                                   kInkBlendSrcOver,
                                   CardCallback<DrawCardBackground>,
                                   this};
    RyTileCacheRenderScenery(cache, background);
    m_background_layer_id = background.id;
}
