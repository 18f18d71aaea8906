// The renderers of visual effects: each frame of an effect is drawn straight onto the window
// surface from two prepared images, the start image (what the window showed) and the end image
// (the new card, or a plain colour), by where the effect stands in its time. Rectangles of the
// images are in their pixels, the image's origin at the device rectangle's origin.
#pragma once

#include <cstdint>

#include "graphics/context.h"
#include "graphics/image.h"
#include "platform/interface/screen_types.h"

class RyStackSurface;
struct RyVisualEffect;

// One frame handed to the renderers: the images (none draws nothing), the effect, the device
// rectangle of the window it plays in, the elapsed time t and the duration, in milliseconds.
struct RyVisualEffectFrame
{
    RyGImageRef start;
    RyGImageRef end;
    const RyVisualEffect *effect;
    RyRectangle device_rect;
    uint32_t t;
    uint32_t duration;
};

// One piece of a frame: a rectangle of an image (in its pixels) drawn into a rectangle of the
// window (device pixels), scaled when the sizes differ, at the opacity in the blend mode.
struct RyVisualEffectPiece
{
    RyGImageRef image;
    RyGRectangle source;
    RyGRectangle destination;
    float opacity;
    RyGBlendMode mode;
};
typedef void (*RyVisualEffectPieceSink)(void *context, const RyVisualEffectPiece &piece);

// How long an effect lasts at the effect rate: the rate divided by its speed's divisor, at least
// 1, twice that for dissolve. "very" alone counts as very slow.
uint32_t RyVisualEffectDuration(const RyVisualEffect &effect, uint32_t effect_rate);
// The start image, whole, into the device rectangle.
bool RyVisualEffectDrawStart(RyStackSurface &surface, const RyVisualEffectFrame &frame);
// The frame of the effect's type; false for the types that draw nothing (plain, curl, flip and
// codes without a renderer).
bool RyVisualEffectDrawFrame(RyStackSurface &surface, const RyVisualEffectFrame &frame);
// The pieces of the frame, in drawing order, each within the device rectangle once drawn; false,
// listing none, for the types that draw nothing.
bool RyVisualEffectListPieces(const RyVisualEffectFrame &frame, RyVisualEffectPieceSink sink,
                              void *sink_context);
