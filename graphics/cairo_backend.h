// The rasterising back end as the library's own sources see it. Only the library's .cpp files
// include this header, so Cairo never reaches the public interface.
#pragma once

#include <cairo.h>

#include "graphics/geometry.h"
#include "graphics/paint.h"
#include "graphics/path.h"

cairo_matrix_t RyGAffineTransformToCairoMatrix(RyGAffineTransform t);
RyGAffineTransform RyGAffineTransformFromCairoMatrix(const cairo_matrix_t &m);

// Replaces the current path of the cairo context by the path's commands.
void RyGPathEmit(cairo_t *cr, RyGPathRef path);

cairo_operator_t RyGBlendModeToCairo(RyGBlendMode mode);

// Operators that change the destination outside the drawn shape, which the library's blend
// modes never do; such draws are confined to the shape by a clip.
bool RyGCairoOperatorIsUnbounded(cairo_operator_t op);

// The device pixels the clip of the cairo context leaves, as integer bounds.
RyGIntegerBounds RyGCairoGetDeviceClipBounds(cairo_t *cr);
