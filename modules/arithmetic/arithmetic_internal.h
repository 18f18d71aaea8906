// What the arithmetic module's kinds share: the wrap formula and the making of number values.
#pragma once

#include <cmath>

#include "foundation/values/number.h"
#include "modules/arithmetic/arithmetic.h"

// ((a − 1) fmod b) + 1 for a > 0, mirrored for a < 0; maps 1..b onto itself.
double RyArithmeticWrap(double a, double b);

// Replaces a number reference with a new real number, releasing the old one only on success.
[[nodiscard]] bool RyArithmeticStoreReal(double value, RyNumberRef &x_number);
