// Compiled drawings: vector pictures held as image data, a compact display list of shapes,
// paths, paints and stroke settings, played into a context on every draw so that the source
// rectangle of the drawing fills the destination rectangle.
#pragma once

#include <cstddef>

#include "graphics/context.h"

// Plays the drawing; malformed data draws what came before the fault and leaves the context as
// it was otherwise: states restored, no path left open. current_colour may be none.
RY_API void RyGContextDrawDrawing(RyGContextRef context, const void *data, size_t length,
                                  RyGRectangle source, RyGRectangle destination,
                                  RyGPaintRef current_colour);
