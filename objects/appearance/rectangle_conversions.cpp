/*
 * Rounds the four edges of a float rectangle in double, outwards or inwards, and only then derives
 * the size from the rounded edges and clamps corner and size separately to 16 bits.
 */
#include "objects/appearance/rectangle_conversions.h"

#include <algorithm>
#include <cmath>

namespace
{

// Clamped before the conversion, so that huge or non-finite edges never overflow it.
int16_t ClampCoordinate(double value)
{
    // std::clamp would pass NaN through, and converting that to an integer is undefined.
    if (std::isnan(value)) return 0;
    return int16_t(std::clamp(value, -32768.0, 32767.0));
}

uint16_t ClampSize(double value)
{
    if (std::isnan(value)) return 0;
    return uint16_t(std::clamp(value, 0.0, 65535.0));
}

RyRectangle FromEdges(double left, double top, double right, double bottom)
{
    return {ClampCoordinate(left), ClampCoordinate(top), ClampSize(right - left),
            ClampSize(bottom - top)};
}

} // namespace

RyRectangle RyRectangleFromGRectangleExterior(const RyGRectangle &rect)
{
    double left = std::floor(double(rect.x)), top = std::floor(double(rect.y));
    double right = std::ceil(double(rect.x) + rect.width);
    double bottom = std::ceil(double(rect.y) + rect.height);
    return FromEdges(left, top, right, bottom);
}

RyRectangle RyRectangleFromGRectangleInterior(const RyGRectangle &rect)
{
    double left = std::ceil(double(rect.x)), top = std::ceil(double(rect.y));
    double right = std::floor(double(rect.x) + rect.width);
    // Edges can cross when no whole pixel is covered: y 0.2 with height 0.5 gives top 1 and bottom
    // 0, and ClampSize turns the -1 into 0.
    double bottom = std::floor(double(rect.y) + rect.height);
    return FromEdges(left, top, right, bottom);
}
