// Playback of vector drawing data: the 12-byte header (the bytes "VND", a zero byte, width and
// height as little-endian floats) followed by drawing operations, drawn from its source
// rectangle into a destination rectangle.
#pragma once

#include "graphics/context.h"

// Draws nothing for malformed data beyond what came before the fault; paint is the current
// colour paint, or none.
RY_API void RyGContextDrawDrawing(RyGContextRef context, const void *bytes, uint32_t length,
                                  RyGRectangle source, RyGRectangle destination, RyGPaintRef paint);
