// Elliptical arcs and pie slices given by a bounding box and two angles, as the engine's graphic
// objects describe them: degrees, counter-clockwise, 0 at three o'clock. The arc runs between the
// points where the ellipse meets the rays through the two angles' points on a box-sized ellipse.
#pragma once

#include "graphics/context.h"

// Strokes the arc, or fills and strokes the pie slice, with the context's paints. Nothing when
// the angles are equal; a start a full turn past the end fills and strokes the whole ellipse.
RY_API void RyDrawArc(RyGContextRef context, bool pie, int32_t left, int32_t top, int32_t right,
                      int32_t bottom, int32_t start, int32_t end);
