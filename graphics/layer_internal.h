// The effect passes of an effect layer, over one-byte alpha masks in device pixels.
#pragma once

#include "graphics/context_internal.h"
#include "graphics/mask.h"

enum RyGEffectMode : int32_t
{
    // Shadows and outer glows: the blurred shape, coloured.
    kRyGEffectModeShadow = 0,
    // An inner glow from the centre: the blurred shape within the shape.
    kRyGEffectModeCentreGlow = 1,
    // Inner shadows and glows from the edges: the shape less the blurred shape.
    kRyGEffectModeInner = 2,
    // A shadow that the shape cuts out of.
    kRyGEffectModeKnockout = 3,
};

// Combines the shape's mask and its blurred, shifted copy into the mask to draw, scaled by the
// colour's alpha. The result may reuse the blurred mask's pixels; it always owns its pixels
// and the blurred mask is consumed. False (nothing to draw) when there is no room.
[[nodiscard]] bool RyGEffectMaskCompose(const RyGMask &shape, RyGMask &x_blurred,
                                        RyGEffectMode mode, uint8_t alpha, RyGMask &r_result);

// Draws the effects and the layer's own pixels onto the layer below, in device space.
void RyGContextCompositeEffects(RyGContextRef context, RyGContextLayer *layer);
