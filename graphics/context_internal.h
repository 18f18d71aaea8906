// The context record, its drawing states and its layers.
#pragma once

#include "graphics/cairo_backend.h"
#include "graphics/context.h"
#include "graphics/object_internal.h"

struct RyGContextState
{
    RyGAffineTransform base_transform;
    RyGAffineTransform user_transform;
    float opacity;
    RyGBlendMode blend_mode;
    float flatness;
    bool antialias;
    RyGPaintRef fill_paint;
    float fill_opacity;
    RyGFillRule fill_rule;
    RyGPaintStyle fill_paint_style;
    RyGPaintRef stroke_paint;
    float stroke_opacity;
    float stroke_width;
    RyGJoinStyle join_style;
    RyGCapStyle cap_style;
    float miter_limit;
    RyGDashesRef dashes;
    RyGPaintStyle stroke_paint_style;
    RyGContextState *previous;
};

// One drawing target; the base layer, made at creation, has none below it.
struct RyGContextLayer
{
    cairo_t *cr;
    RyGContextLayer *below;
};

struct RyGContext : RyGObject
{
    ~RyGContext() override;
    RyGContextState *state = nullptr;
    RyGContextLayer *layer = nullptr;
    RyGPathRef path = nullptr;
    bool valid = true;
};

// The drawing transform of the current state: the base transform after the user transform.
RyGAffineTransform RyGContextGetTotalTransform(RyGContextRef context);

// Puts the drawing transform on the current layer; false when it cannot be inverted, in which
// case nothing can be drawn (the back end refuses such a transform).
bool RyGContextSyncTransform(RyGContextRef context);

// Clips the current layer to nothing.
void RyGContextClipToNothing(RyGContextRef context);

bool RyGContextCreateWithSurface(cairo_surface_t *surface, RyGContextRef &r_context);
