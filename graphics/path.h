// Vector paths: reference-counted, with a valid flag that a failed or illegal operation clears
// for good and a mutable flag that holds while the path is being built. Copies handed out as
// values are immutable; every operation on an invalid path does nothing.
#pragma once

#include "graphics/geometry.h"

struct RyGPath;
typedef RyGPath *RyGPathRef;

enum RyGPathCommand : uint32_t
{
    kRyGPathCommandEnd = 0,
    kRyGPathCommandMoveTo = 1,
    kRyGPathCommandLineTo = 2,
    kRyGPathCommandCubicTo = 3,
    kRyGPathCommandQuadraticTo = 4,
    kRyGPathCommandClose = 5,
};

// Move and line pass their target, a quadratic its control and end, a cubic its two controls
// and end; close and end pass no points. Answering false stops the walk.
typedef bool (*RyGPathIterateCallback)(void *context, RyGPathCommand command,
                                       const RyGPoint *points, uint32_t point_count);

RY_API [[nodiscard]] bool RyGPathCreateMutable(RyGPathRef &r_path);
RY_API RyGPathRef RyGPathRetain(RyGPathRef path);
RY_API void RyGPathRelease(RyGPathRef path);
RY_API void RyGPathDestroy(RyGPathRef path);

RY_API [[nodiscard]] bool RyGPathIsValid(RyGPathRef path);
RY_API [[nodiscard]] bool RyGPathIsMutable(RyGPathRef path);
RY_API [[nodiscard]] bool RyGPathIsEmpty(RyGPathRef path);
RY_API [[nodiscard]] bool RyGPathIsEqual(RyGPathRef path1, RyGPathRef path2);
// Equal paths hash alike: every command and point counts, each in its place, so that paths of
// the same shape in different places differ.
RY_API uint32_t RyGPathHash(RyGPathRef path);

// The copy functions answer whether a valid path was handed out; on failure r_copy is none.
// The copy functions answer whether a valid path was handed out; on failure r_copy is none.
RY_API [[nodiscard]] bool RyGPathCopy(RyGPathRef path, RyGPathRef &r_copy);
RY_API [[nodiscard]] bool RyGPathCopyAndRelease(RyGPathRef path, RyGPathRef &r_copy);
RY_API [[nodiscard]] bool RyGPathMutableCopy(RyGPathRef path, RyGPathRef &r_copy);
RY_API [[nodiscard]] bool RyGPathMutableCopyAndRelease(RyGPathRef path, RyGPathRef &r_copy);
RY_API [[nodiscard]] bool RyGPathCopySubpaths(RyGPathRef path, uint32_t first, uint32_t last,
                                              RyGPathRef &r_subpaths);

RY_API void RyGPathAddRectangle(RyGPathRef path, RyGRectangle rect);
// The rectangles one after another, as that many RyGPathAddRectangle calls would add them.
RY_API void RyGPathAddRectangles(RyGPathRef path, const RyGRectangle *rects, uint32_t count);

// The outline of one rectangle, as RyGPathAddRectangle adds it to an empty path, held in this
// object rather than in a path made for it: a rectangle is drawn, hashed or compared as a path
// without a path's allocations. Its path is immutable and lives exactly as long as the object;
// it is handed to calls that use it and let go, never retained or kept.
class RyGRectanglePath
{
  public:
    explicit RyGRectanglePath(RyGRectangle rect);
    ~RyGRectanglePath();
    RyGRectanglePath(const RyGRectanglePath &) = delete;
    RyGRectanglePath &operator=(const RyGRectanglePath &) = delete;
    RyGPathRef Get() const { return m_path; }

  private:
    RyGPathRef m_path;
    alignas(8) unsigned char m_object[64];
    uint8_t m_commands[5];
    RyGPoint m_points[4];
};

RY_API void RyGPathAddRoundedRectangle(RyGPathRef path, RyGRectangle rect, RyGSize radii);
RY_API void RyGPathAddEllipse(RyGPathRef path, RyGPoint centre, RyGSize radii, float rotation);
RY_API void RyGPathAddArc(RyGPathRef path, RyGPoint centre, RyGSize radii, float rotation,
                          float start, float end);
RY_API void RyGPathAddSector(RyGPathRef path, RyGPoint centre, RyGSize radii, float rotation,
                             float start, float end);
RY_API void RyGPathAddSegment(RyGPathRef path, RyGPoint centre, RyGSize radii, float rotation,
                              float start, float end);
RY_API void RyGPathAddLine(RyGPathRef path, RyGPoint from, RyGPoint to);
RY_API void RyGPathAddPolygon(RyGPathRef path, const RyGPoint *points, uint32_t count);
RY_API void RyGPathAddPolyline(RyGPathRef path, const RyGPoint *points, uint32_t count);
RY_API void RyGPathAddPath(RyGPathRef path, RyGPathRef other);

RY_API void RyGPathMoveTo(RyGPathRef path, RyGPoint point);
RY_API void RyGPathLineTo(RyGPathRef path, RyGPoint point);
RY_API void RyGPathQuadraticTo(RyGPathRef path, RyGPoint control, RyGPoint end);
RY_API void RyGPathCubicTo(RyGPathRef path, RyGPoint control1, RyGPoint control2, RyGPoint end);
RY_API void RyGPathCloseSubpath(RyGPathRef path);

// Endpoint arcs from the current point (rotation in degrees).
RY_API void RyGPathArcTo(RyGPathRef path, RyGSize radii, float rotation, bool large_arc, bool sweep,
                         RyGPoint end);
RY_API void RyGPathArcToBestFit(RyGPathRef path, RyGSize radii, float rotation, RyGPoint end);
RY_API void RyGPathArcToTangent(RyGPathRef path, RyGPoint corner, RyGPoint end, float radius);

RY_API [[nodiscard]] bool RyGPathTransform(RyGPathRef path, RyGAffineTransform transform);
RY_API [[nodiscard]] bool RyGPathGetLastPoint(RyGPathRef path, RyGPoint &r_point);
RY_API [[nodiscard]] bool RyGPathGetPreviousPoint(RyGPathRef path, RyGPoint &r_point);
RY_API [[nodiscard]] bool RyGPathGetBounds(RyGPathRef path, RyGRectangle &r_bounds);
RY_API [[nodiscard]] bool RyGPathIterate(RyGPathRef path, RyGPathIterateCallback callback,
                                         void *context);

// Arc building blocks, in radians. A start mode says how the arc joins what is before it:
// 0 nothing, 1 move to the arc's start, 2 line to the arc's start.
RY_API void RyGPathAddEllipticArc(RyGPathRef path, uint32_t mode, RyGPoint centre, RyGSize radii,
                                  float start, float sweep, float rotation);
RY_API void RyGPathAddArcSegment(RyGPathRef path, uint32_t mode, RyGPoint centre, RyGSize radii,
                                 float start, float sweep, float rotation);
RY_API void RyGPathArcToRadians(RyGPathRef path, RyGSize radii, float rotation, bool large_arc,
                                bool sweep, RyGPoint end);
RY_API void RyGPathArcToBestFitRadians(RyGPathRef path, RyGSize radii, float rotation,
                                       RyGPoint end);
// The signed angle from u to v, negative when v lies clockwise of u in y-up terms.
RY_API float RyGVectorAngle(RyGPoint u, RyGPoint v);
