// Numeric helpers shared by the library's own sources.
#pragma once

#include "graphics/geometry.h"

// Float-to-integer and integer sums that clamp to the 32-bit range instead of overflowing.
int32_t RyGSaturateToInt(double value);
int32_t RyGSaturatingAdd(int32_t a, int32_t b);

// Degrees to radians in double precision, rounded to float.
float RyGDegreesToRadians(float angle);
