// Beginning and ending transparency layers. A layer covers the device clip (or, with effects,
// the part of the shape whose pixels or effects can reach it); its first state starts at full
// opacity with source-over so that nothing drawn inside is faded twice, and End returns to the
// state that was current at Begin.
#include <cmath>

#include "foundation/values/memory.h"
#include "graphics/geometry_internal.h"
#include "graphics/layer_internal.h"
#include "graphics/legacy_inks.h"

namespace
{

bool IsEmpty(RyGIntegerBounds b)
{
    return b.left >= b.right || b.top >= b.bottom;
}

bool CreateLayer(RyGIntegerBounds bounds, RyGContextLayer *&r_layer)
{
    int64_t width = int64_t{bounds.right} - bounds.left;
    int64_t height = int64_t{bounds.bottom} - bounds.top;
    if (width > INT32_MAX || height > INT32_MAX) return false;
    cairo_surface_t *surface = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
    cairo_t *cr = cairo_create(surface);
    cairo_surface_destroy(surface);
    RyGContextLayer *layer;
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS || !RyMemoryNew(layer))
    {
        cairo_destroy(cr);
        return false;
    }
    layer->cr = cr;
    layer->origin_x = bounds.left;
    layer->origin_y = bounds.top;
    r_layer = layer;
    return true;
}

// Copies the clip of the layer below, without antialiasing, when the back end can express it
// as rectangles. Where it cannot, the layer stays unclipped: its pixels reach the picture only
// through the clip of the layer below, which End composites under.
void ReplayClip(cairo_t *below, cairo_t *cr, RyGIntegerBounds bounds)
{
    cairo_matrix_t saved;
    cairo_get_matrix(below, &saved);
    cairo_identity_matrix(below);
    cairo_rectangle_list_t *list = cairo_copy_clip_rectangle_list(below);
    cairo_set_matrix(below, &saved);
    if (list->status == CAIRO_STATUS_SUCCESS)
    {
        cairo_translate(cr, -bounds.left, -bounds.top);
        for (int i = 0; i < list->num_rectangles; i++)
        {
            const cairo_rectangle_t &r = list->rectangles[i];
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        }
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_clip(cr);
        cairo_identity_matrix(cr);
    }
    cairo_rectangle_list_destroy(list);
}

// Makes the new layer current and starts its first state.
void EnterLayer(RyGContextRef context, RyGContextLayer *layer)
{
    layer->below = context->layer;
    context->layer = layer;
    context->state->layer_base = true;
    if (!RyGContextPushState(context))
    {
        context->valid = false;
        return;
    }
    RyGContextState *state = context->state;
    // A new layer's cairo context may start clipped to the layer's part of the one below.
    state->clipped = true;
    state->clip_is_box = false;
    state->base_transform = RyGAffineTransformConcat(
        RyGAffineTransformMakeTranslation(-float(layer->origin_x), -float(layer->origin_y)),
        state->base_transform);
    state->opacity = 1;
    state->blend_mode = kRyGBlendModeSourceOver;
    RyGContextSyncTransform(context);
}

// The extent of an effect that blurs by size and shifts by offset, both mapped to device
// pixels; mirrors and turns make mapped components negative, and only their length counts.
struct DeviceEffect
{
    int32_t grow_x, grow_y;
    RyGPoint offset;
};

DeviceEffect MapEffect(RyGAffineTransform total, float size, float dx, float dy)
{
    RyGSize s = RyGSizeApplyAffineTransform({size, size}, total);
    RyGSize o = RyGSizeApplyAffineTransform({dx, dy}, total);
    return DeviceEffect{RyGSaturateToInt(std::ceil(std::fabs(s.width))),
                        RyGSaturateToInt(std::ceil(std::fabs(s.height))),
                        {o.width, o.height}};
}

// The part of the shape that a blurred copy of the visible shape, shifted by the offset, can
// reach; a drop shadow is cut by the clip where it lands, an inner shadow where it starts.
RyGIntegerBounds ShiftedReach(RyGIntegerBounds shape, RyGIntegerBounds clip, const DeviceEffect &e,
                              bool cut_where_it_lands)
{
    RyGIntegerBounds reach[2];
    const double dx[2] = {std::ceil(e.offset.x), std::floor(e.offset.x)};
    const double dy[2] = {std::ceil(e.offset.y), std::floor(e.offset.y)};
    for (int i = 0; i < 2; i++)
    {
        int32_t x = RyGSaturateToInt(dx[i]), y = RyGSaturateToInt(dy[i]);
        RyGIntegerBounds source = cut_where_it_lands ? RyGIntegerBoundsOffset(shape, x, y) : shape;
        RyGIntegerBounds seen = RyGIntegerBoundsIntersection(source, clip);
        reach[i] = RyGIntegerBoundsOffset(seen, RyGSaturateToInt(-dx[i]), RyGSaturateToInt(-dy[i]));
    }
    return RyGIntegerBoundsIntersection(
        RyGIntegerBoundsOutset(RyGIntegerBoundsUnion(reach[0], reach[1]), e.grow_x, e.grow_y),
        shape);
}

RyGIntegerBounds EffectLayerBounds(RyGContextRef context, RyGRectangle shape,
                                   const RyGBitmapEffects &effects)
{
    RyGAffineTransform total = RyGContextGetTotalTransform(context);
    RyGIntegerBounds clip = RyGCairoGetDeviceClipBounds(context->layer->cr);
    RyGIntegerBounds s =
        RyGIntegerBoundsFromRectangle(RyGRectangleApplyAffineTransform(shape, total));
    RyGIntegerBounds r = RyGIntegerBoundsIntersection(s, clip);
    if (effects.has_drop_shadow)
    {
        DeviceEffect e = MapEffect(total, effects.drop_shadow_size, effects.drop_shadow_x_offset,
                                   effects.drop_shadow_y_offset);
        r = RyGIntegerBoundsUnion(r, ShiftedReach(s, clip, e, true));
    }
    if (effects.has_inner_shadow)
    {
        DeviceEffect e = MapEffect(total, effects.inner_shadow_size, effects.inner_shadow_x_offset,
                                   effects.inner_shadow_y_offset);
        r = RyGIntegerBoundsUnion(r, ShiftedReach(s, clip, e, false));
    }
    const float glows[2] = {effects.has_outer_glow ? effects.outer_glow_size : -1,
                            effects.has_inner_glow ? effects.inner_glow_size : -1};
    for (float size : glows)
    {
        if (size < 0) continue;
        DeviceEffect e = MapEffect(total, size, 0, 0);
        r = RyGIntegerBoundsUnion(
            r,
            RyGIntegerBoundsIntersection(
                RyGIntegerBoundsOutset(RyGIntegerBoundsIntersection(s, clip), e.grow_x, e.grow_y),
                s));
    }
    return RyGIntegerBoundsIntersection(r, s);
}

void CompositePlain(cairo_t *cr, RyGContextLayer *layer, cairo_operator_t op, double alpha)
{
    cairo_surface_t *surface = cairo_get_target(layer->cr);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, surface, layer->origin_x, layer->origin_y);
    cairo_set_operator(cr, op);
    if (RyGCairoOperatorIsUnbounded(op))
    {
        cairo_rectangle(cr, layer->origin_x, layer->origin_y,
                        cairo_image_surface_get_width(surface),
                        cairo_image_surface_get_height(surface));
        cairo_clip(cr);
    }
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

} // namespace

void RyGContextBegin(RyGContextRef context, bool force)
{
    if (!RyGContextIsValid(context)) return;
    RyGContextSettleTextClip(context);
    const RyGContextState &state = *context->state;
    RyGContextLayer *current = context->layer;
    if (!force && state.opacity == 1 && state.blend_mode == kRyGBlendModeSourceOver)
    {
        current->nesting++;
        return;
    }
    RyGIntegerBounds clip = RyGCairoGetDeviceClipBounds(current->cr);
    if (IsEmpty(clip))
    {
        current->nesting++;
        return;
    }
    RyGContextLayer *layer;
    if (!CreateLayer(clip, layer))
    {
        context->valid = false;
        return;
    }
    ReplayClip(current->cr, layer->cr, clip);
    EnterLayer(context, layer);
}

void RyGContextBeginWithEffects(RyGContextRef context, RyGRectangle shape,
                                const RyGBitmapEffects &effects)
{
    if (!RyGContextIsValid(context)) return;
    RyGContextSettleTextClip(context);
    RyGIntegerBounds bounds = EffectLayerBounds(context, shape, effects);
    if (IsEmpty(bounds))
    {
        context->layer->nesting++;
        return;
    }
    RyGContextLayer *layer;
    if (!CreateLayer(bounds, layer))
    {
        context->valid = false;
        return;
    }
    layer->has_effects = true;
    layer->effects = effects;
    EnterLayer(context, layer);
}

void RyGContextEnd(RyGContextRef context)
{
    if (!RyGContextIsValid(context)) return;
    RyGContextLayer *layer = context->layer;
    if (layer->nesting > 0)
    {
        layer->nesting--;
        return;
    }
    if (layer->below == nullptr) return;
    while (!context->state->layer_base && context->state->previous != nullptr)
        RyGContextPopState(context);
    RyGContextState &state = *context->state;
    state.layer_base = false;
    context->layer = layer->below;

    cairo_t *cr = context->layer->cr;
    double alpha = static_cast<int>(state.opacity * 255) / 255.0;
    cairo_operator_t op = RyGBlendModeToCairo(state.blend_mode);
    // A legacy ink combines the layer at its opacity, as the compositor does.
    const bool legacy = RyGLegacyInkApplies(cr, state.blend_mode);
    const uint32_t opacity = static_cast<uint32_t>(alpha * 255 + 0.5);
    if (legacy)
    {
        cairo_push_group(cr);
        op = CAIRO_OPERATOR_OVER;
        alpha = 1;
    }
    if (!layer->has_effects)
        CompositePlain(cr, layer, op, alpha);
    else
    {
        const bool grouped = state.opacity != 1 || state.blend_mode != kRyGBlendModeSourceOver;
        if (grouped) cairo_push_group(cr);
        RyGContextCompositeEffects(context, layer);
        if (grouped)
        {
            cairo_pop_group_to_source(cr);
            cairo_save(cr);
            cairo_set_operator(cr, op);
            cairo_paint_with_alpha(cr, alpha);
            cairo_restore(cr);
        }
    }
    if (legacy) RyGLegacyInkCompositeGroup(cr, state.blend_mode, opacity);
    cairo_destroy(layer->cr);
    RyMemoryDelete(layer);
    RyGContextForgetSent(context);
    RyGContextSyncTransform(context);
}
