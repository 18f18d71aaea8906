// Drawing works in float rectangles, objects in 16-bit ones. Going from one to the other
// either covers every pixel the float rectangle touches (exterior) or keeps only the pixels it
// covers whole (interior); either way the result fits the object's fields.
#pragma once

#include "graphics/geometry.h"
#include "platform/interface/screen_types.h"

// Floor of the left and top, ceiling of the right and bottom.
RyRectangle RyRectangleFromGRectangleExterior(const RyGRectangle &rect);
// Ceiling of the left and top, floor of the right and bottom.
RyRectangle RyRectangleFromGRectangleInterior(const RyGRectangle &rect);
