/*
 * Does the arithmetic of float and integer rectangles, edge-based integer bounds and affine
 * transforms, using only its arguments and keeping no state. Conversions from floating point to
 * 32-bit integers go through one saturating function, so large values stop at the limits. A
 * transform takes (x, y) to (a x + c y + tx, b x + d y + ty). Concatenation applies its second
 * argument first; accordingly the Post functions act after the given transform and the Pre
 * functions before it. Building a transform from three point pairs solves each output coordinate
 * as a linear pair, then checks the translation against every pair.
 */
#include "graphics/geometry.h"

#include <algorithm>
#include <cmath>

#include "graphics/geometry_internal.h"

int32_t RyGSaturateToInt(double value)
{
    // Written as a negated comparison so that NaN also lands here and becomes 0. Both limit tests
    // must come before the cast, which is undefined for values out of range.
    if (!(value > INT32_MIN)) return std::isnan(value) ? 0 : INT32_MIN;
    if (!(value < INT32_MAX)) return INT32_MAX;
    // The cast drops the fraction towards zero, so -2.7 becomes -2; callers that need another
    // rounding apply floor or ceil first.
    return static_cast<int32_t>(value);
}

int32_t RyGSaturatingAdd(int32_t a, int32_t b)
{
    // A double holds the sum of any two 32-bit integers exactly, so only the final clamp changes
    // it: 2147483647 + 1 stays 2147483647.
    return RyGSaturateToInt(static_cast<double>(a) + static_cast<double>(b));
}

float RyGDegreesToRadians(float angle)
{
    return static_cast<float>(angle * M_PI / 180.0);
}

RyGRectangle RyGRectangleIntersection(RyGRectangle r1, RyGRectangle r2)
{
    RyGRectangle result;
    result.x = std::max(r1.x, r2.x);
    result.y = std::max(r1.y, r2.y);
    // Rectangles that do not meet give a negative difference, cut to 0: spans 0 to 10 and 20 to 30
    // give x = 20 and width 10 - 20, hence 0.
    result.width = std::max(0.0f, std::min(r1.x + r1.width, r2.x + r2.width) - result.x);
    result.height = std::max(0.0f, std::min(r1.y + r1.height, r2.y + r2.height) - result.y);
    return result;
}

RyGRectangle RyGRectangleUnion(RyGRectangle r1, RyGRectangle r2)
{
    // A rectangle with a side of exactly 0 adds nothing, so its position must not stretch the
    // result. When both are empty, the second is returned.
    if (r1.width == 0 || r1.height == 0) return r2;
    if (r2.width == 0 || r2.height == 0) return r1;
    float left = std::min(r1.x, r2.x);
    float top = std::min(r1.y, r2.y);
    float right = std::max(r1.x + r1.width, r2.x + r2.width);
    float bottom = std::max(r1.y + r1.height, r2.y + r2.height);
    return RyGRectangle{left, top, right - left, bottom - top};
}

RyGIntegerRectangle RyGIntegerRectangleIntersection(RyGIntegerRectangle r1, RyGIntegerRectangle r2)
{
    RyGIntegerRectangle result;
    result.x = std::max(r1.x, r2.x);
    result.y = std::max(r1.y, r2.y);
    // Far edges saturate instead of wrapping: x = 2147483000 with width 1000 ends at 2147483647.
    // Where the rectangles do not meet, the far edge is raised to the near one below, which gives
    // size 0.
    int32_t right = std::min(RyGSaturatingAdd(r1.x, r1.width), RyGSaturatingAdd(r2.x, r2.width));
    int32_t bottom = std::min(RyGSaturatingAdd(r1.y, r1.height), RyGSaturatingAdd(r2.y, r2.height));
    result.width = std::max(right, result.x) - result.x;
    result.height = std::max(bottom, result.y) - result.y;
    return result;
}

RyGIntegerRectangle RyGRectangleGetIntegerBounds(RyGRectangle r)
{
    RyGIntegerRectangle result;
    result.x = RyGSaturateToInt(std::floor(r.x));
    result.y = RyGSaturateToInt(std::floor(r.y));
    // Without this test an empty rectangle at x = 0.5 would get width ceil(0.5) - floor(0.5) = 1.
    // With it, x = 0.5 and width 1 cover 0 to 2, while width 0 stays 0.
    if (r.width != 0 && r.height != 0)
    {
        result.width = RyGSaturateToInt(std::ceil(r.x + r.width) - std::floor(r.x));
        result.height = RyGSaturateToInt(std::ceil(r.y + r.height) - std::floor(r.y));
    }
    else
    {
        result.width = 0;
        result.height = 0;
    }
    return result;
}

RyGIntegerBounds RyGIntegerBoundsMake(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return RyGIntegerBounds{left, top, right, bottom};
}

RyGIntegerBounds RyGIntegerBoundsFromRectangle(RyGRectangle r)
{
    // Each edge is rounded outwards and saturated by itself, with no special case for empty input:
    // a zero-width rectangle at x = 0.5 gives left 0 and right 1.
    return RyGIntegerBounds{RyGSaturateToInt(std::floor(r.x)), RyGSaturateToInt(std::floor(r.y)),
                            RyGSaturateToInt(std::ceil(r.x + r.width)),
                            RyGSaturateToInt(std::ceil(r.y + r.height))};
}

RyGIntegerBounds RyGIntegerBoundsUnion(RyGIntegerBounds a, RyGIntegerBounds b)
{
    // Empty bounds are not skipped here, unlike in the float rectangle union: all-zero bounds
    // still pull the result out to the origin.
    return RyGIntegerBounds{std::min(a.left, b.left), std::min(a.top, b.top),
                            std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

RyGIntegerBounds RyGIntegerBoundsIntersection(RyGIntegerBounds a, RyGIntegerBounds b)
{
    // Bounds that do not meet come back inverted, not as zero: 0 to 10 with 20 to 30 gives left 20
    // and right 10.
    return RyGIntegerBounds{std::max(a.left, b.left), std::max(a.top, b.top),
                            std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

RyGIntegerBounds RyGIntegerBoundsOffset(RyGIntegerBounds b, int32_t dx, int32_t dy)
{
    // Edges saturate separately, so bounds pushed against the limit get narrower instead of
    // wrapping.
    return RyGIntegerBounds{RyGSaturatingAdd(b.left, dx), RyGSaturatingAdd(b.top, dy),
                            RyGSaturatingAdd(b.right, dx), RyGSaturatingAdd(b.bottom, dy)};
}

RyGIntegerBounds RyGIntegerBoundsOutset(RyGIntegerBounds b, int32_t dx, int32_t dy)
{
    // The subtraction is done in double because negating dx as an integer would overflow for
    // INT32_MIN. Negative amounts shrink the bounds and can invert them.
    return RyGIntegerBounds{RyGSaturateToInt(static_cast<double>(b.left) - dx),
                            RyGSaturateToInt(static_cast<double>(b.top) - dy),
                            RyGSaturatingAdd(b.right, dx), RyGSaturatingAdd(b.bottom, dy)};
}

RyGAffineTransform RyGAffineTransformMakeIdentity(void)
{
    return RyGAffineTransform{1, 0, 0, 1, 0, 0};
}

RyGAffineTransform RyGAffineTransformMakeRotation(float angle)
{
    float theta = RyGDegreesToRadians(angle);
    float cosine = std::cos(theta);
    float sine = std::sin(theta);
    // The angle is in degrees, and a positive one turns the x axis towards the y axis. The radians
    // are rounded to float, so a quarter turn leaves a tiny cosine instead of an exact 0.
    return RyGAffineTransform{cosine, sine, -sine, cosine, 0, 0};
}

RyGAffineTransform RyGAffineTransformMakeTranslation(float tx, float ty)
{
    return RyGAffineTransform{1, 0, 0, 1, tx, ty};
}

RyGAffineTransform RyGAffineTransformMakeScale(float sx, float sy)
{
    return RyGAffineTransform{sx, 0, 0, sy, 0, 0};
}

RyGAffineTransform RyGAffineTransformMakeSkew(float kx, float ky)
{
    return RyGAffineTransform{1, ky, kx, 1, 0, 0};
}

RyGAffineTransform RyGAffineTransformConcat(RyGAffineTransform t1, RyGAffineTransform t2)
{
    RyGAffineTransform result;
    // The product maps a point through t2 and then t1, so swapping the arguments changes the
    // result. The translation of t2 passes through the linear part of t1 before t1 adds its own.
    result.a = t2.a * t1.a + t2.b * t1.c;
    result.b = t2.a * t1.b + t2.b * t1.d;
    result.c = t2.c * t1.a + t2.d * t1.c;
    result.d = t2.c * t1.b + t2.d * t1.d;
    result.tx = t2.tx * t1.a + t2.ty * t1.c + t1.tx;
    result.ty = t2.tx * t1.b + t2.ty * t1.d + t1.ty;
    return result;
}

RyGAffineTransform RyGAffineTransformPostRotate(RyGAffineTransform t, float angle)
{
    return RyGAffineTransformConcat(RyGAffineTransformMakeRotation(angle), t);
}

RyGAffineTransform RyGAffineTransformPreRotate(RyGAffineTransform t, float angle)
{
    return RyGAffineTransformConcat(t, RyGAffineTransformMakeRotation(angle));
}

RyGAffineTransform RyGAffineTransformPostTranslate(RyGAffineTransform t, float dx, float dy)
{
    t.tx += dx;
    t.ty += dy;
    return t;
}

RyGAffineTransform RyGAffineTransformPreTranslate(RyGAffineTransform t, float dx, float dy)
{
    // The shift happens before t, so it goes through the linear part: under a scale of 2, dx = 5
    // adds 10 to tx.
    float tx = t.a * dx + t.c * dy + t.tx;
    float ty = t.b * dx + t.d * dy + t.ty;
    t.tx = tx;
    t.ty = ty;
    return t;
}

RyGAffineTransform RyGAffineTransformPostScale(RyGAffineTransform t, float sx, float sy)
{
    // Scaling after t also scales its translation; the Pre form leaves the translation alone.
    return RyGAffineTransform{t.a * sx, t.b * sy, t.c * sx, t.d * sy, t.tx * sx, t.ty * sy};
}

RyGAffineTransform RyGAffineTransformPreScale(RyGAffineTransform t, float sx, float sy)
{
    return RyGAffineTransform{t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty};
}

RyGAffineTransform RyGAffineTransformPostSkew(RyGAffineTransform t, float kx, float ky)
{
    return RyGAffineTransform{t.a + kx * t.b, t.b + ky * t.a,   t.c + kx * t.d,
                              t.d + ky * t.c, t.tx + kx * t.ty, t.ty + ky * t.tx};
}

RyGAffineTransform RyGAffineTransformPreSkew(RyGAffineTransform t, float kx, float ky)
{
    return RyGAffineTransform{t.a + ky * t.c, t.b + ky * t.d, t.c + kx * t.a,
                              t.d + kx * t.b, t.tx,           t.ty};
}

RyGAffineTransform RyGAffineTransformInvert(RyGAffineTransform t)
{
    // A transform that flattens the plane has determinant 0, and the divisions then give
    // infinities or NaN; no failure is reported.
    float det = t.a * t.d - t.b * t.c;
    RyGAffineTransform result;
    result.a = t.d / det;
    result.b = -t.b / det;
    result.c = -t.c / det;
    result.d = t.a / det;
    result.tx = t.c / det * t.ty - t.d / det * t.tx;
    result.ty = t.b / det * t.tx - t.a / det * t.ty;
    return result;
}

RyGAffineTransform RyGAffineTransformFromRectangles(RyGRectangle from, RyGRectangle to)
{
    // Example in x: from 5 with width 10 to 0 with width 20 gives sx = 2 and tx = 0 - 2 * 5 = -10,
    // so 5 maps to 0 and 15 to 20. The source sides must not be 0, since they are divisors.
    float sx = to.width / from.width;
    float sy = to.height / from.height;
    return RyGAffineTransform{sx, 0, 0, sy, to.x - sx * from.x, to.y - sy * from.y};
}

// Solves x u + y w + z = 0 for both triples. For (1, 1, -3) and (1, -1, -1) the determinant is 2,
// so w = 1 and u = 2. The outputs are written only on success.
bool RyGSolveLinearPair(const float e1[3], const float e2[3], float &r_u, float &r_w)
{
    float x1 = e1[0], y1 = e1[1], z1 = e1[2];
    float x2 = e2[0], y2 = e2[1], z2 = e2[2];
    float det = x2 * y1 - x1 * y2;
    if (det == 0) return false;
    float w = -(z1 * x2 - z2 * x1) / det;
    float u;
    if (x1 != 0)
    {
        u = -(y1 * w + z1) / x1;
        // The solution must satisfy the other equation exactly in float, so a system whose answer
        // picks up a rounding error here is refused too.
        if (x2 * u + y2 * w + z2 != 0) return false;
    }
    else
    {
        if (x2 == 0) return false;
        u = -(y2 * w + z2) / x2;
        if (y1 * w + z1 != 0) return false;
    }
    r_u = u;
    r_w = w;
    return true;
}

namespace
{

// One row of the transform (the coefficients of x and y) from the differences of the points.
bool SolveRow(const RyGPoint from[3], const float to[3], float &r_x, float &r_y)
{
    // Subtracting the first point removes the translation, leaving two equations in two unknowns.
    // The target difference is negated because the solver expects each sum to equal zero. Source
    // points on one line give determinant 0 and fail.
    float e1[3] = {from[1].x - from[0].x, from[1].y - from[0].y, -(to[1] - to[0])};
    float e2[3] = {from[2].x - from[0].x, from[2].y - from[0].y, -(to[2] - to[0])};
    return RyGSolveLinearPair(e1, e2, r_x, r_y);
}

// The translation of one row, which every point pair must agree on exactly.
bool SolveOffset(const RyGPoint from[3], const float to[3], float x, float y, float &r_offset)
{
    float offset = to[0] - x * from[0].x - y * from[0].y;
    if (to[1] - x * from[1].x - y * from[1].y != offset) return false;
    if (to[2] - x * from[2].x - y * from[2].y != offset) return false;
    r_offset = offset;
    return true;
}

} // namespace

bool RyGAffineTransformFromPoints(const RyGPoint from[3], const RyGPoint to[3],
                                  RyGAffineTransform &r_transform)
{
    float to_x[3] = {to[0].x, to[1].x, to[2].x};
    float to_y[3] = {to[0].y, to[1].y, to[2].y};
    RyGAffineTransform t;
    // Target x values determine a, c and tx, and target y values b, d and ty. The caller's
    // transform is assigned only after both rows pass, so a failure leaves it untouched.
    if (!SolveRow(from, to_x, t.a, t.c) || !SolveRow(from, to_y, t.b, t.d)) return false;
    if (!SolveOffset(from, to_x, t.a, t.c, t.tx) || !SolveOffset(from, to_y, t.b, t.d, t.ty))
        return false;
    r_transform = t;
    return true;
}

RyGPoint RyGPointApplyAffineTransform(RyGPoint p, RyGAffineTransform t)
{
    return RyGPoint{t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}

RyGSize RyGSizeApplyAffineTransform(RyGSize s, RyGAffineTransform t)
{
    // A size has no position, so the translation is left out; a mirroring transform can make the
    // result negative.
    return RyGSize{t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height};
}

RyGRectangle RyGRectangleApplyAffineTransform(RyGRectangle r, RyGAffineTransform t)
{
    if (t.b == 0 && t.c == 0)
    {
        // Without rotation or skew the sides scale directly, which avoids the rounding of
        // subtracting corners. A negative scale is then flipped back: x = 2, width 3 and a = -1
        // give x = -2, width -3, and finally x = -5, width 3.
        RyGRectangle result{t.a * r.x + t.tx, t.d * r.y + t.ty, t.a * r.width, t.d * r.height};
        if (t.a < 0)
        {
            result.x += result.width;
            result.width = -result.width;
        }
        if (t.d < 0)
        {
            result.y += result.height;
            result.height = -result.height;
        }
        return result;
    }
    // Otherwise the result is the upright box around the four mapped corners, which can be larger
    // than the shape: a unit square turned by 45 degrees gives sides of about 1.41.
    RyGPoint corners[4] = {
        RyGPointApplyAffineTransform(RyGPoint{r.x, r.y}, t),
        RyGPointApplyAffineTransform(RyGPoint{r.x + r.width, r.y}, t),
        RyGPointApplyAffineTransform(RyGPoint{r.x, r.y + r.height}, t),
        RyGPointApplyAffineTransform(RyGPoint{r.x + r.width, r.y + r.height}, t),
    };
    float left = corners[0].x, right = corners[0].x;
    float top = corners[0].y, bottom = corners[0].y;
    for (const RyGPoint &corner : corners)
    {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    return RyGRectangle{left, top, right - left, bottom - top};
}

RyGIntegerRectangle RyGIntegerRectangleApplyAffineTransform(RyGIntegerRectangle r,
                                                            RyGAffineTransform t)
{
    // Float holds integers exactly only up to 2^24, so larger coordinates may be rounded before
    // mapping: 16777217 becomes 16777216. The mapped box is then rounded outwards to whole units.
    RyGRectangle rect{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                      static_cast<float>(r.height)};
    return RyGRectangleGetIntegerBounds(RyGRectangleApplyAffineTransform(rect, t));
}
