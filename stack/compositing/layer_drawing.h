// What the card's layers and the redraw requests share about the tile cache: card rectangles in
// the window's device pixels, and running a layer's drawing routine for the cache.
#pragma once

#include "graphics/context.h"
#include "platform/interface/screen_types.h"

class RyContext;
class RyObject;
class RyStack;

// The card rectangle through the stack's device transform, as whole device pixels around it.
RyGIntegerRectangle RyRedrawDeviceRect(const RyStack &stack, const RyRectangle &rect);
// The same with the transform's translation dropped: a rectangle relative to a sprite's
// origin in the sprite's own device pixels.
RyGIntegerRectangle RyRedrawSpriteRect(const RyStack &stack, const RyRectangle &rect);

typedef bool (*RyLayerRoutine)(RyObject &object, RyContext &context, const RyRectangle &area);

// Draws with the routine into the cache's context: the object's stack's device transform (its
// translation dropped for a sprite) over the context, the area taken back to card units.
bool RyRedrawRunLayerCallback(RyLayerRoutine routine, RyObject &object, RyStack &stack,
                              RyGContextRef target, RyGIntegerRectangle area, bool sprite);
