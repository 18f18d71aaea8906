// The arc's ends come from two points on rays, in whole pixels, the way the graphic objects
// always placed them: each point is the centre plus the angle's cosine and sine times the box's
// width and height, truncated. The ellipse is then drawn from the ray of the first point round
// counter-clockwise to the ray of the second.
#include "graphics/draw_arc.h"

#include <cmath>

namespace
{

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

double Radians(int32_t degrees)
{
    return double(degrees) / kDegreesPerRadian;
}

// The ellipse's own angle, in degrees counter-clockwise with y upwards, of the ray towards
// (dx, dy) in screen pixels from the centre.
double RayAngle(double dx, double dy, double rx, double ry)
{
    return std::atan2(-dy / ry, dx / rx) * kDegreesPerRadian;
}

} // namespace

void RyDrawArc(RyGContextRef context, bool pie, int32_t left, int32_t top, int32_t right,
               int32_t bottom, int32_t start, int32_t end)
{
    if (start == end) return;
    bool full = int64_t{start} == int64_t{end} + 360;
    // A pie's box takes its right and bottom edges in; 64 bits, so the widest box still can.
    int64_t far_x = int64_t{right} + (pie && !full), far_y = int64_t{bottom} + (pie && !full);
    int64_t w = far_x - left, h = far_y - top;
    if (w <= 0 || h <= 0) return;
    // The path runs along the middle of the box's outer pixels, so that a one-pixel pen stays
    // inside the box.
    RyGPoint centre = {float((double(left) + double(far_x)) / 2),
                       float((double(top) + double(far_y)) / 2)};
    RyGSize radii = {float(w - 1) / 2.0f, float(h - 1) / 2.0f};
    if (radii.width <= 0) radii.width = 0.5f;
    if (radii.height <= 0) radii.height = 0.5f;
    RyGContextBeginPath(context);
    if (full)
    {
        RyGContextAddEllipse(context, centre, radii, 0);
        RyGContextFillAndStroke(context);
        return;
    }
    double sx = std::trunc(std::cos(Radians(start)) * double(w));
    double sy = -std::trunc(std::sin(Radians(start)) * double(h));
    double ex = std::trunc(std::cos(Radians(end)) * double(w));
    double ey_scaled = std::trunc(std::sin(Radians(end)) * double(h));
    double ey = -ey_scaled;
    // A ray straight down the middle with no height would point nowhere: it points down.
    if (ey_scaled == 0 && ex == 0) ey = 1;
    double from = RayAngle(sx, sy, double(w) / 2, double(h) / 2);
    double to = RayAngle(ex, ey, double(w) / 2, double(h) / 2);
    double sweep = std::fmod(to - from, 360.0);
    if (sweep <= 0) sweep += 360;
    // The library's angles run clockwise on the screen.
    float first = float(-from), last = float(-from - sweep);
    if (pie)
    {
        RyGContextAddSector(context, centre, radii, 0, first, last);
        RyGContextFillAndStroke(context);
    }
    else
    {
        RyGContextAddArc(context, centre, radii, 0, first, last);
        RyGContextStroke(context);
    }
}
