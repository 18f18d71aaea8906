// Transparency layers and bitmap effects. Drawing between a Begin and its End lands in an
// off-screen layer no larger than what can be seen; End composites it onto the layer below
// with the opacity and blend mode current at Begin, or draws the layer's shadows, glows and
// colour overlay around and over it. Begins that need no layer only count, so every Begin is
// matched by exactly one End whatever it made.
#pragma once

#include "graphics/geometry.h"

struct RyGContext;

// Colours are ARGB with alpha in the top byte; blend modes are RyGBlendMode values; sizes and
// offsets are in user units (callers convert distance and angle to offsets).
struct RyGBitmapEffects
{
    uint32_t overlay_colour;
    int32_t overlay_blend_mode;

    uint32_t inner_glow_colour;
    int32_t inner_glow_blend_mode;
    float inner_glow_size;
    float inner_glow_spread;
    // False glows from the centre.
    bool inner_glow_from_edges;

    uint32_t inner_shadow_colour;
    int32_t inner_shadow_blend_mode;
    float inner_shadow_size;
    float inner_shadow_spread;
    float inner_shadow_x_offset;
    float inner_shadow_y_offset;

    uint32_t outer_glow_colour;
    int32_t outer_glow_blend_mode;
    float outer_glow_size;
    float outer_glow_spread;

    uint32_t drop_shadow_colour;
    int32_t drop_shadow_blend_mode;
    float drop_shadow_size;
    float drop_shadow_spread;
    float drop_shadow_x_offset;
    float drop_shadow_y_offset;
    bool drop_shadow_knockout;

    bool has_overlay;
    bool has_inner_glow;
    bool has_inner_shadow;
    bool has_outer_glow;
    bool has_drop_shadow;

    // Draw only the effects, not the layer's own pixels.
    bool effect_only;
};

RY_API void RyGContextBegin(RyGContext *context, bool force);
// The shape's bounds are in user space.
RY_API void RyGContextBeginWithEffects(RyGContext *context, RyGRectangle shape,
                                       const RyGBitmapEffects &effects);
RY_API void RyGContextEnd(RyGContext *context);
