// The arithmetic that the drawing context and the shape paths share when they build arcs out of
// cubic pieces, so that an arc drawn directly and one kept as a path land on the same pixels.
#pragma once

#include <cmath>
#include <cstdint>

// 36195 / 65536 is the handle length of a cubic that follows a quarter circle.
inline int32_t RyArcQuarterHandle(int32_t radius)
{
    return int32_t(int64_t(radius) * 36195 / 65536);
}

// The cosine and sine of whole degrees, exact on the quarters so that the ends of quarter
// pieces truncate onto the axes rather than a half pixel short of them.
inline void RyArcCosSin(int32_t degrees, double &r_cos, double &r_sin)
{
    switch (degrees % 360)
    {
    case 0:
        r_cos = 1, r_sin = 0;
        return;
    case 90:
        r_cos = 0, r_sin = 1;
        return;
    case 180:
        r_cos = -1, r_sin = 0;
        return;
    case 270:
        r_cos = 0, r_sin = -1;
        return;
    default:
        break;
    }
    double radians = degrees * M_PI / 180;
    r_cos = std::cos(radians);
    r_sin = std::sin(radians);
}
