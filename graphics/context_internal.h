// The context record, its drawing states and its layers.
#pragma once

#include "graphics/cairo_backend.h"
#include "graphics/context.h"
#include "graphics/layer.h"
#include "graphics/object_internal.h"

struct RyGContextLayer;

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
    // Set on the state that was current when a layer began; End returns to it.
    bool layer_base;
    // A clip that only text keeps to, in user space under a drawing transform that has not
    // changed since it was set (a change, or a layer, makes it a clip of everything first).
    bool has_text_clip;
    RyGRectangle text_clip;
    // On a state pushed by a save: the layer it was saved on and what had been sent to that
    // layer then, which the matching restore of the layer's cairo state makes true again.
    RyGContextLayer *saved_layer;
    RyGCairoSent saved_sent;
    // On a state pushed by a save whose cairo state has not been saved yet: until a clip
    // reaches cairo nothing a restore must undo does (the matrix, the font and what was sent are
    // set again before each draw), so most saves and restores never reach cairo at all.
    bool cairo_save_pending;
    // Some clip reached cairo on this state's layer since the layer began: without one a fill
    // need not ask cairo for the clip's rectangles.
    bool clipped;
    // When clipped: the clip is known to leave exactly these pixels of the layer's device space,
    // which a fill of whole-pixel rectangles keeps to without asking cairo for the clip.
    bool clip_is_box;
    RyGIntegerBounds clip_box;
    RyGContextState *previous;
};

// One drawing target; the base layer, made at creation, has none below it. A Begin that needs
// no layer only counts up the nesting of the current one, so that its End only counts down.
struct RyGContextLayer
{
    cairo_t *cr;
    // What was last sent to cr through the back end's setters.
    RyGCairoSent sent;
    RyGContextLayer *below;
    int32_t nesting;
    int32_t origin_x;
    int32_t origin_y;
    bool has_effects;
    RyGBitmapEffects effects;
};

struct RyGContext : RyGObject
{
    ~RyGContext() override;
    RyGContextState *state = nullptr;
    RyGContextLayer *layer = nullptr;
    RyGPathRef path = nullptr;
    // The last current path, emptied once drawn and kept for the next: a path made and freed
    // per fill cost more than the fill of a small rectangle.
    RyGPathRef spare_path = nullptr;
    // States popped and kept for the next push, linked through previous: a save and restore
    // around each label or control would otherwise allocate and free one each time.
    RyGContextState *spare_states = nullptr;
    // Solid paints that popped states alone held, kept for the next colour change that a saved
    // state's share of the current paint would otherwise make a new paint for: a save and
    // restore round a control's colours then allocates nothing.
    RyGPaintRef spare_paints[2] = {nullptr, nullptr};
    bool valid = true;
};

// Makes the current path a new empty one, the spare when there is one; false when there is no
// room.
bool RyGContextNewPath(RyGContextRef context);
// Ends the current path: the spare keeps it when nothing else holds it.
void RyGContextDropPath(RyGContextRef context);

// The drawing transform of the current state: the base transform after the user transform.
RyGAffineTransform RyGContextGetTotalTransform(RyGContextRef context);

// Puts the drawing transform on the current layer; false when it cannot be inverted, in which
// case nothing can be drawn (the back end refuses such a transform).
bool RyGContextSyncTransform(RyGContextRef context);

// Forgets the settings sent to the current layer, which must send each of them again: after
// anything that puts back or replaces the layer's cairo state.
void RyGContextForgetSent(RyGContextRef context);

// Clips the current layer to nothing.
void RyGContextClipToNothing(RyGContextRef context);

// Makes the state's text clip a clip of everything, as it must be before the drawing transform
// changes or a layer begins.
void RyGContextSettleTextClip(RyGContextRef context);

// Called before a clip reaches cairo, which only the matching restore may take away: saves
// cairo's state for the current state when its save put that off, and marks the state clipped.
void RyGContextPrepareClip(RyGContextRef context);

// The pixels of the current layer's device space that its clip is known to leave, everything
// when it has none; null when that is not known.
const RyGIntegerBounds *RyGContextKnownClip(RyGContextRef context);

// A copy of the current state on top of it, its base transform the current drawing transform;
// false when there is no room.
bool RyGContextPushState(RyGContextRef context);
// Drops the current state with its paints and dashes.
void RyGContextPopState(RyGContextRef context);

// Runs draw on the current layer with the fill paint, opacity and blend mode as its source;
// false when the paint cannot be applied. The draw may leave cr's font as it set it; whatever
// else of cr's state it changes (a clip) it saves and restores itself.
bool RyGContextDrawWithFill(RyGContextRef context, void (*draw)(cairo_t *cr, void *data),
                            void *data);

bool RyGContextCreateWithSurface(cairo_surface_t *surface, RyGContextRef &r_context);
