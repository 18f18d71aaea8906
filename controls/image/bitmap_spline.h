// The cubic spline kernel of bitmap scaling.
#pragma once

#include "controls/image/bitmap.h"

// Scales the source into the whole of the target (both non-empty); false when its work
// buffers cannot be allocated.
bool RyBitmapScaleSpline(const RyBitmap *source, RyBitmap *target);
