// Geometry of the graphics library: float and integer rectangles, points, sizes and the 2-D
// affine transform, with pure functions to combine, invert and apply them.
#pragma once

#include "foundation/api.h"

struct RyGPoint
{
    float x;
    float y;
};

struct RyGSize
{
    float width;
    float height;
};

// Origin at the top left, y growing downwards. Negative sizes are kept as they are.
struct RyGRectangle
{
    float x;
    float y;
    float width;
    float height;
};

struct RyGIntegerRectangle
{
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// The edge form of an integer rectangle.
struct RyGIntegerBounds
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// Maps (x, y) to (a·x + c·y + tx, b·x + d·y + ty). Angles are in degrees.
struct RyGAffineTransform
{
    float a;
    float b;
    float c;
    float d;
    float tx;
    float ty;
};

RY_API RyGRectangle RyGRectangleIntersection(RyGRectangle r1, RyGRectangle r2);
RY_API RyGRectangle RyGRectangleUnion(RyGRectangle r1, RyGRectangle r2);
RY_API RyGIntegerRectangle RyGIntegerRectangleIntersection(RyGIntegerRectangle r1,
                                                           RyGIntegerRectangle r2);
RY_API RyGIntegerRectangle RyGRectangleGetIntegerBounds(RyGRectangle r);

RY_API RyGIntegerBounds RyGIntegerBoundsMake(int32_t left, int32_t top, int32_t right,
                                             int32_t bottom);
RY_API RyGIntegerBounds RyGIntegerBoundsFromRectangle(RyGRectangle r);
RY_API RyGIntegerBounds RyGIntegerBoundsUnion(RyGIntegerBounds a, RyGIntegerBounds b);
RY_API RyGIntegerBounds RyGIntegerBoundsIntersection(RyGIntegerBounds a, RyGIntegerBounds b);
RY_API RyGIntegerBounds RyGIntegerBoundsOffset(RyGIntegerBounds b, int32_t dx, int32_t dy);
RY_API RyGIntegerBounds RyGIntegerBoundsOutset(RyGIntegerBounds b, int32_t dx, int32_t dy);

RY_API RyGAffineTransform RyGAffineTransformMakeIdentity(void);
RY_API RyGAffineTransform RyGAffineTransformMakeRotation(float angle);
RY_API RyGAffineTransform RyGAffineTransformMakeTranslation(float tx, float ty);
RY_API RyGAffineTransform RyGAffineTransformMakeScale(float sx, float sy);
RY_API RyGAffineTransform RyGAffineTransformMakeSkew(float kx, float ky);
// The result maps p to t1(t2(p)): t2 is applied first.
RY_API RyGAffineTransform RyGAffineTransformConcat(RyGAffineTransform t1, RyGAffineTransform t2);
RY_API RyGAffineTransform RyGAffineTransformPostRotate(RyGAffineTransform t, float angle);
RY_API RyGAffineTransform RyGAffineTransformPreRotate(RyGAffineTransform t, float angle);
RY_API RyGAffineTransform RyGAffineTransformPostTranslate(RyGAffineTransform t, float dx, float dy);
RY_API RyGAffineTransform RyGAffineTransformPreTranslate(RyGAffineTransform t, float dx, float dy);
RY_API RyGAffineTransform RyGAffineTransformPostScale(RyGAffineTransform t, float sx, float sy);
RY_API RyGAffineTransform RyGAffineTransformPreScale(RyGAffineTransform t, float sx, float sy);
RY_API RyGAffineTransform RyGAffineTransformPostSkew(RyGAffineTransform t, float kx, float ky);
RY_API RyGAffineTransform RyGAffineTransformPreSkew(RyGAffineTransform t, float kx, float ky);
// No singularity test: a zero determinant gives non-finite entries.
RY_API RyGAffineTransform RyGAffineTransformInvert(RyGAffineTransform t);
RY_API RyGAffineTransform RyGAffineTransformFromRectangles(RyGRectangle from, RyGRectangle to);
RY_API [[nodiscard]] bool RyGAffineTransformFromPoints(const RyGPoint from[3], const RyGPoint to[3],
                                                       RyGAffineTransform &r_transform);

// Solves x1·u + y1·w + z1 = 0, x2·u + y2·w + z2 = 0, each equation given as {x, y, z}.
RY_API [[nodiscard]] bool RyGSolveLinearPair(const float e1[3], const float e2[3], float &r_u,
                                             float &r_w);

RY_API RyGPoint RyGPointApplyAffineTransform(RyGPoint p, RyGAffineTransform t);
RY_API RyGSize RyGSizeApplyAffineTransform(RyGSize s, RyGAffineTransform t);
RY_API RyGRectangle RyGRectangleApplyAffineTransform(RyGRectangle r, RyGAffineTransform t);
RY_API RyGIntegerRectangle RyGIntegerRectangleApplyAffineTransform(RyGIntegerRectangle r,
                                                                   RyGAffineTransform t);
