// The canvas module's paths: immutable values over graphics paths, made from shapes, points and
// SVG path data, read back as subpaths, bounds and path data, and changed by making a new value.
// A change that leaves the graphics path invalid fails with "invalid path" and leaves the
// variable as it was.
#pragma once

#include <cstddef>

#include "foundation/api.h"
#include "graphics/path.h"

// Why path data could not be read: a reason and the 1-based position where it was found, or no
// reason when the text read but made an invalid graphics path.
struct RyCanvasPathParseFailure
{
    const char *reason;
    uint32_t position;
};

// Reads path data (bytes up to the first NUL) into a mutable path; on failure the path holds
// what was read before the mistake.
[[nodiscard]] bool RyCanvasPathReadInstructions(const char *bytes, size_t length, RyGPathRef path,
                                                RyCanvasPathParseFailure &r_failure);
// The same over a string, into a new immutable graphics path; the failure is raised as
// SVGPathParseError with "reason" and "position", or as "invalid path".
RY_API [[nodiscard]] bool RyCanvasPathParseInstructions(RyStringRef instructions,
                                                        RyGPathRef &r_path);
// Path data for a graphics path: "M", "L", "C", "Q" and "Z" when the kind of element changes,
// then each point's x and y with six decimals.
RY_API [[nodiscard]] bool RyCanvasPathFormatInstructions(RyGPathRef path, RyStringRef &r_text);

// Making paths. Angles are in degrees.
RY_API [[nodiscard]] bool RyCanvasPathMakeEmpty(RyCustomValueRef &r_path);
RY_API [[nodiscard]] bool RyCanvasPathMakeWithInstructionsAsString(RyStringRef instructions,
                                                                   RyCustomValueRef &r_path);
RY_API [[nodiscard]] bool RyCanvasPathMakeWithRectangle(RyCustomValueRef rect,
                                                        RyCustomValueRef &r_path);
RY_API [[nodiscard]] bool RyCanvasPathMakeWithRoundedRectangle(RyCustomValueRef rect, float radius,
                                                               RyCustomValueRef &r_path);
RY_API [[nodiscard]] bool RyCanvasPathMakeWithRoundedRectangleWithRadii(RyCustomValueRef rect,
                                                                        float radius_x,
                                                                        float radius_y,
                                                                        RyCustomValueRef &r_path);
RY_API [[nodiscard]] bool
RyCanvasPathMakeWithRoundedRectangleWithRadiiAsList(RyCustomValueRef rect, RyProperListRef radii,
                                                    RyCustomValueRef &r_path);
RY_API [[nodiscard]] bool RyCanvasPathMakeWithEllipse(RyCustomValueRef center, float radius_x,
                                                      float radius_y, RyCustomValueRef &r_path);
RY_API [[nodiscard]] bool RyCanvasPathMakeWithEllipseWithRadiiAsList(RyCustomValueRef center,
                                                                     RyProperListRef radii,
                                                                     RyCustomValueRef &r_path);
RY_API [[nodiscard]] bool RyCanvasPathMakeWithCircle(RyCustomValueRef center, float radius,
                                                     RyCustomValueRef &r_path);
RY_API [[nodiscard]] bool RyCanvasPathMakeWithLine(RyCustomValueRef start, RyCustomValueRef end,
                                                   RyCustomValueRef &r_path);
RY_API [[nodiscard]] bool RyCanvasPathMakeWithPoints(bool close, RyProperListRef points,
                                                     RyCustomValueRef &r_path);
RY_API [[nodiscard]] bool RyCanvasPathMakeWithArcWithRadius(RyCustomValueRef center, float radius,
                                                            float start_angle, float end_angle,
                                                            RyCustomValueRef &r_path);
RY_API [[nodiscard]] bool RyCanvasPathMakeWithArcWithRadiiAsList(RyCustomValueRef center,
                                                                 RyProperListRef radii,
                                                                 float start_angle, float end_angle,
                                                                 RyCustomValueRef &r_path);
RY_API [[nodiscard]] bool RyCanvasPathMakeWithSectorWithRadius(RyCustomValueRef center,
                                                               float radius, float start_angle,
                                                               float end_angle,
                                                               RyCustomValueRef &r_path);
RY_API [[nodiscard]] bool RyCanvasPathMakeWithSectorWithRadiiAsList(RyCustomValueRef center,
                                                                    RyProperListRef radii,
                                                                    float start_angle,
                                                                    float end_angle,
                                                                    RyCustomValueRef &r_path);
RY_API [[nodiscard]] bool RyCanvasPathMakeWithSegmentWithRadius(RyCustomValueRef center,
                                                                float radius, float start_angle,
                                                                float end_angle,
                                                                RyCustomValueRef &r_path);
RY_API [[nodiscard]] bool RyCanvasPathMakeWithSegmentWithRadiiAsList(RyCustomValueRef center,
                                                                     RyProperListRef radii,
                                                                     float start_angle,
                                                                     float end_angle,
                                                                     RyCustomValueRef &r_path);

// Reading paths; subpaths count from 0, each move beginning the next.
RY_API [[nodiscard]] bool RyCanvasPathGetSubpaths(uint32_t start, uint32_t end,
                                                  RyCustomValueRef path,
                                                  RyCustomValueRef &r_subpaths);
RY_API [[nodiscard]] bool RyCanvasPathGetSubpath(uint32_t index, RyCustomValueRef path,
                                                 RyCustomValueRef &r_subpath);
RY_API [[nodiscard]] bool RyCanvasPathGetBoundingBox(RyCustomValueRef path,
                                                     RyCustomValueRef &r_rect);
RY_API [[nodiscard]] bool RyCanvasPathGetInstructionsAsString(RyCustomValueRef path,
                                                              RyStringRef &r_text);

// Changing a path variable: every point p becomes M(p), or elements are appended.
RY_API [[nodiscard]] bool RyCanvasPathTransform(RyCustomValueRef &x_path,
                                                RyCustomValueRef transform);
RY_API [[nodiscard]] bool RyCanvasPathScale(RyCustomValueRef &x_path, float x, float y);
RY_API [[nodiscard]] bool RyCanvasPathScaleWithList(RyCustomValueRef &x_path, RyProperListRef list);
RY_API [[nodiscard]] bool RyCanvasPathRotate(RyCustomValueRef &x_path, float rotation);
RY_API [[nodiscard]] bool RyCanvasPathTranslate(RyCustomValueRef &x_path, float x, float y);
RY_API [[nodiscard]] bool RyCanvasPathTranslateWithList(RyCustomValueRef &x_path,
                                                        RyProperListRef list);
RY_API [[nodiscard]] bool RyCanvasPathAddPath(RyCustomValueRef source, RyCustomValueRef &x_path);
RY_API [[nodiscard]] bool RyCanvasPathMoveTo(RyCustomValueRef point, RyCustomValueRef &x_path);
RY_API [[nodiscard]] bool RyCanvasPathLineTo(RyCustomValueRef point, RyCustomValueRef &x_path);
RY_API [[nodiscard]] bool RyCanvasPathCurveThroughPoint(RyCustomValueRef through,
                                                        RyCustomValueRef to,
                                                        RyCustomValueRef &x_path);
RY_API [[nodiscard]] bool RyCanvasPathCurveThroughPoints(RyCustomValueRef through_a,
                                                         RyCustomValueRef through_b,
                                                         RyCustomValueRef to,
                                                         RyCustomValueRef &x_path);
RY_API [[nodiscard]] bool RyCanvasPathArcTo(RyCustomValueRef through, RyCustomValueRef to,
                                            float radius, RyCustomValueRef &x_path);
RY_API [[nodiscard]] bool RyCanvasPathEllipticArcToWithRadiiAsList(RyCustomValueRef to,
                                                                   RyProperListRef radii,
                                                                   float rotation,
                                                                   RyCustomValueRef &x_path);
RY_API [[nodiscard]] bool
RyCanvasPathEllipticArcToWithFlagsWithRadiiAsList(RyCustomValueRef to, RyProperListRef radii,
                                                  float rotation, bool largest, bool clockwise,
                                                  RyCustomValueRef &x_path);
RY_API [[nodiscard]] bool RyCanvasPathClosePath(RyCustomValueRef &x_path);

// For other engine code: a value over an immutable copy of a graphics path (failing with
// "invalid path" for an invalid one), and the graphics path of a value (no reference added).
RY_API [[nodiscard]] bool RyCanvasPathCreateWithGPath(RyGPathRef path, RyCustomValueRef &r_path);
RY_API RyGPathRef RyCanvasPathGetGPath(RyCustomValueRef path);
