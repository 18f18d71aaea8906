// Reals to 32-bit integers the way the language rounds them: half away from zero, unsigned
// results never below 0. Out-of-range reals saturate at the type's limits rather than wrap, and
// NaN converts to nothing.
#pragma once

#include <cmath>
#include <cstdint>

[[nodiscard]] inline bool RyRoundToInt32(double real, int32_t &r_integer)
{
    if (std::isnan(real)) return false;
    double rounded = real < 0 ? std::ceil(real - 0.5) : std::floor(real + 0.5);
    if (rounded <= -2147483648.0)
        r_integer = INT32_MIN;
    else if (rounded >= 2147483647.0)
        r_integer = INT32_MAX;
    else
        r_integer = int32_t(rounded);
    return true;
}

[[nodiscard]] inline bool RyRoundToUInt32(double real, uint32_t &r_integer)
{
    if (std::isnan(real)) return false;
    if (real <= 0)
        r_integer = 0;
    else if (real + 0.5 >= 4294967295.0)
        r_integer = UINT32_MAX;
    else
        r_integer = uint32_t(real + 0.5);
    return true;
}
