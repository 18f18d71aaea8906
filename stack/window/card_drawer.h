// What draws a card into a window's context. The renderer of a stack window owns the surface,
// the context and the transform from card to device pixels; the card's own drawing plugs in here,
// called directly with a context in card coordinates and the part to draw. Unset, the renderer
// draws nothing.
#pragma once

#include "platform/interface/screen_types.h"

class RyCard;
class RyContext;

// The dirty rectangle is in card coordinates and already clips the context.
typedef void (*RyStackCardDrawer)(RyCard &card, RyContext &context, const RyRectangle &dirty);

extern RyStackCardDrawer RyStackCardDraw;

// Installs the card drawer; null removes it.
void RyStackSetCardDrawer(RyStackCardDrawer drawer);
