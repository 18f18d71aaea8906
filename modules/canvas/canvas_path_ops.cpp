// The path value's operations. A path value never changes: each change edits a mutable copy of
// its graphics path and wraps an immutable copy of the result in a new value, which replaces the
// variable only when the whole change worked.
#include <vector>

#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "modules/canvas/canvas_geometry.h"
#include "modules/canvas/canvas_path.h"
#include "modules/canvas/canvas_values_internal.h"

namespace
{

// Builds, reads and edits path values by passing small drawing callbacks to shared helpers. Making
// mostly goes through MakePath, which runs a callback on an empty graphics path, and changing
// through ChangePath, which runs one on a mutable copy; both end in WrapBuilt, where the path is
// frozen, hashed and put into a value. Apart from the transform, the callbacks return true without
// testing the drawing calls, so a path they have spoiled is turned away at the freezing step. A
// path made from a rectangle carries bounds instead of a graphics path until one is asked for.
bool ThrowInvalidPath()
{
    return RyErrorThrowGeneric(RySTR("invalid path"));
}

// Wraps a path built here and held nowhere else, taking its reference: it turns immutable as
// it stands rather than being copied.
bool WrapBuilt(RyGPathRef path, RyCustomValueRef &r_path)
{
    // When freezing fails the reference is still held here, so it is released before the error is
    // raised; after success only frozen is used.
    RyGPathRef frozen = nullptr;
    if (!RyGPathCopyAndRelease(path, frozen))
    {
        RyGPathRelease(path);
        return ThrowInvalidPath();
    }
    // The hash can be stored because frozen no longer changes. RyCanvasPathGetGPath reads the
    // payload's rectangle only when its path is null, so the rectangle stays empty here.
    return RyCanvasValueCreate(kRyCanvasPathTypeInfo,
                               RyCanvasPathPayload{frozen, RyGPathHash(frozen), {}}, r_path);
}

// Builds a new path value from an empty mutable path.
template <typename Build> bool MakePath(Build build, RyCustomValueRef &r_path)
{
    RyGPathRef path = nullptr;
    if (!RyGPathCreateMutable(path)) return RyErrorThrowOutOfMemory();
    // A build that returns false must have raised its own error, since none is raised for it here.
    if (!build(path))
    {
        RyGPathRelease(path);
        return false;
    }
    return WrapBuilt(path, r_path);
}

// Changes a mutable copy of the variable's path and puts the new value in its place.
template <typename Change> bool ChangePath(RyCustomValueRef &x_path, Change change)
{
    RyGPathRef copy = nullptr;
    // The outline is a temporary that lasts only to the end of this full expression, which is long
    // enough because the copy is made within it.
    if (!RyGPathMutableCopy(RyCanvasPathOutline(x_path).Get(), copy)) return ThrowInvalidPath();
    if (!change(copy))
    {
        RyGPathRelease(copy);
        return false;
    }
    RyCustomValueRef value = nullptr;
    if (!WrapBuilt(copy, value)) return false;
    // The last step: at each earlier return x_path still holds its old value.
    RyCanvasReplace(x_path, value);
    return true;
}

// Asks for two numbers, the x radius first, and sets r_radii only when the list reader succeeds.
// Callers join it with &&, so a bad list stops them before a graphics path is created or x_path is
// touched.
bool Radii(RyProperListRef list, RyGSize &r_radii)
{
    float v[2]{};
    if (!RyCanvasReadFloatList(list, 2, kRyCanvasErrorRadiiListFormat, v)) return false;
    r_radii = {v[0], v[1]};
    return true;
}

RyGPoint PointOf(RyCustomValueRef point)
{
    return RyCanvasPointGetGPoint(point);
}

// Takes two radii so that it serves circular and elliptic arcs alike; the public function with one
// radius passes it twice. The arc is left open.
bool Arc(RyCustomValueRef center, RyGSize radii, float start, float end, RyCustomValueRef &r_path)
{
    return MakePath(
        [&](RyGPathRef path)
        {
            RyGPathAddArc(path, PointOf(center), radii, 0, start, end);
            return true;
        },
        r_path);
}

// The arc, a line back to the centre, and a close.
bool Sector(RyCustomValueRef center, RyGSize radii, float start, float end,
            RyCustomValueRef &r_path)
{
    return MakePath(
        [&](RyGPathRef path)
        {
            RyGPathAddArc(path, PointOf(center), radii, 0, start, end);
            // The line must come before the close: it joins the arc's end to the centre, and the
            // close then joins the centre to the arc's start.
            RyGPathLineTo(path, PointOf(center));
            RyGPathCloseSubpath(path);
            return true;
        },
        r_path);
}

// The arc and a chord back to its start.
bool Segment(RyCustomValueRef center, RyGSize radii, float start, float end,
             RyCustomValueRef &r_path)
{
    return MakePath(
        [&](RyGPathRef path)
        {
            RyGPathAddArc(path, PointOf(center), radii, 0, start, end);
            // The close alone draws the chord, because in a new path the arc's start is also the
            // start of the subpath. A line to the centre before it would make this a sector.
            RyGPathCloseSubpath(path);
            return true;
        },
        r_path);
}

bool Transformed(RyCustomValueRef &x_path, RyGAffineTransform m)
{
    // A failed transform raises the error and also makes the callback give false, on which
    // ChangePath drops the copy.
    return ChangePath(x_path, [&](RyGPathRef path)
                      { return RyGPathTransform(path, m) || ThrowInvalidPath(); });
}

} // namespace

// For a path the caller goes on holding: the caller's reference is left alone and the value gets a
// copy, whereas WrapBuilt uses up the reference it is given.
bool RyCanvasPathCreateWithGPath(RyGPathRef path, RyCustomValueRef &r_path)
{
    RyGPathRef frozen = nullptr;
    if (!RyGPathIsValid(path) || !RyGPathCopy(path, frozen)) return ThrowInvalidPath();
    return RyCanvasValueCreate(kRyCanvasPathTypeInfo,
                               RyCanvasPathPayload{frozen, RyGPathHash(frozen), {}}, r_path);
}

// The result belongs to the value's payload, so callers must not release it and must keep the
// value alive while they use it. It can be null when a rectangle's path could not be created.
RyGPathRef RyCanvasPathGetGPath(RyCustomValueRef path)
{
    RyCanvasPathPayload &payload = RyCanvasPayload<RyCanvasPathPayload>(RyValueOf(path));
    if (payload.path != nullptr) return payload.path;
    // A rectangle's outline is made a path of its own the first time one is asked for; the value
    // stays what it was, so its hash and equality do not change.
    RyGPathRef built = nullptr;
    if (!RyGPathCreateMutable(built)) return nullptr;
    RyGPathAddRectangle(built, payload.rect);
    // The payload keeps the frozen path, so later calls return at the test above. On failure the
    // built path is still held here and has to be released.
    if (!RyGPathCopyAndRelease(built, payload.path)) RyGPathRelease(built);
    return payload.path;
}

// Making.

bool RyCanvasPathMakeEmpty(RyCustomValueRef &r_path)
{
    // One shared value serves all callers, which works because a change replaces a variable's
    // value instead of editing it.
    r_path = RyValueRetain(RyCanvasDefaultPath());
    return true;
}

bool RyCanvasPathMakeWithInstructionsAsString(RyStringRef instructions, RyCustomValueRef &r_path)
{
    RyGPathRef path = nullptr;
    if (!RyCanvasPathParseInstructions(instructions, path)) return false;
    bool made = RyCanvasPathCreateWithGPath(path, r_path);
    // The value has its own copy, so the parsed path is released whether or not a value was made.
    RyGPathRelease(path);
    return made;
}

bool RyCanvasPathMakeWithRectangle(RyCustomValueRef rect, RyCustomValueRef &r_path)
{
    // A reference into the rectangle's own payload: the path value made below is stored there, so
    // asking again for the same rectangle gives the same value.
    RyCustomValueRef &made = RyCanvasPayload<RyCanvasRectanglePayload>(RyValueOf(rect)).path;
    if (made == nullptr)
    {
        // The outline stands in for a graphics path until one is asked for.
        RyGRectangle bounds = RyCanvasRectangleGetGRectangle(rect);
        RyGRectanglePath outline(bounds);
        // A null path with bounds is the form that RyCanvasPathGetGPath later turns into a real
        // path. Only the hash is taken from outline, which ends with this block.
        if (!RyCanvasValueCreate(kRyCanvasPathTypeInfo,
                                 RyCanvasPathPayload{nullptr, RyGPathHash(outline.Get()), bounds},
                                 made))
            return false;
    }
    // The rectangle keeps its reference, and the caller gets one of its own.
    r_path = RyValueRetain(made);
    return true;
}

bool RyCanvasPathMakeWithRoundedRectangleWithRadii(RyCustomValueRef rect, float radius_x,
                                                   float radius_y, RyCustomValueRef &r_path)
{
    return MakePath(
        [&](RyGPathRef path)
        {
            RyGPathAddRoundedRectangle(path, RyCanvasRectangleGetGRectangle(rect),
                                       {radius_x, radius_y});
            return true;
        },
        r_path);
}

bool RyCanvasPathMakeWithRoundedRectangle(RyCustomValueRef rect, float radius,
                                          RyCustomValueRef &r_path)
{
    return RyCanvasPathMakeWithRoundedRectangleWithRadii(rect, radius, radius, r_path);
}

bool RyCanvasPathMakeWithRoundedRectangleWithRadiiAsList(RyCustomValueRef rect,
                                                         RyProperListRef radii,
                                                         RyCustomValueRef &r_path)
{
    RyGSize r{};
    return Radii(radii, r) &&
           RyCanvasPathMakeWithRoundedRectangleWithRadii(rect, r.width, r.height, r_path);
}

bool RyCanvasPathMakeWithEllipse(RyCustomValueRef center, float radius_x, float radius_y,
                                 RyCustomValueRef &r_path)
{
    return MakePath(
        [&](RyGPathRef path)
        {
            RyGPathAddEllipse(path, PointOf(center), {radius_x, radius_y}, 0);
            return true;
        },
        r_path);
}

bool RyCanvasPathMakeWithEllipseWithRadiiAsList(RyCustomValueRef center, RyProperListRef radii,
                                                RyCustomValueRef &r_path)
{
    RyGSize r{};
    return Radii(radii, r) && RyCanvasPathMakeWithEllipse(center, r.width, r.height, r_path);
}

bool RyCanvasPathMakeWithCircle(RyCustomValueRef center, float radius, RyCustomValueRef &r_path)
{
    return RyCanvasPathMakeWithEllipse(center, radius, radius, r_path);
}

bool RyCanvasPathMakeWithLine(RyCustomValueRef start, RyCustomValueRef end,
                              RyCustomValueRef &r_path)
{
    return MakePath(
        [&](RyGPathRef path)
        {
            RyGPathAddLine(path, PointOf(start), PointOf(end));
            return true;
        },
        r_path);
}

bool RyCanvasPathMakeWithPoints(bool close, RyProperListRef points, RyCustomValueRef &r_path)
{
    uint32_t count = RyProperListGetLength(points);
    // The points are gathered before MakePath runs, so an element of the wrong type returns with
    // no graphics path to release.
    std::vector<RyGPoint> corners;
    corners.reserve(count);
    for (uint32_t i = 0; i < count; i++)
    {
        RyValueRef element = RyProperListFetchElementAtIndex(points, i);
        // The type code is tested first, so type info is asked only of custom values.
        if (RyValueGetTypeCode(element) != kRyValueTypeCodeCustom ||
            RyValueGetTypeInfo(element) != kRyCanvasPointTypeInfo)
            return RyCanvasThrow(kRyCanvasErrorPathPointListFormat);
        corners.push_back(RyCanvasPayload<RyGPoint>(element));
    }
    return MakePath(
        [&](RyGPathRef path)
        {
            // count equals corners.size() here, since the loop adds one point per element or
            // returns. Points 0,0 5,0 and 5,5 give a closed triangle as a polygon and two joined
            // open lines as a polyline.
            if (close)
                RyGPathAddPolygon(path, corners.data(), count);
            else
                RyGPathAddPolyline(path, corners.data(), count);
            return true;
        },
        r_path);
}

bool RyCanvasPathMakeWithArcWithRadius(RyCustomValueRef center, float radius, float start_angle,
                                       float end_angle, RyCustomValueRef &r_path)
{
    return Arc(center, {radius, radius}, start_angle, end_angle, r_path);
}

bool RyCanvasPathMakeWithArcWithRadiiAsList(RyCustomValueRef center, RyProperListRef radii,
                                            float start_angle, float end_angle,
                                            RyCustomValueRef &r_path)
{
    RyGSize r{};
    return Radii(radii, r) && Arc(center, r, start_angle, end_angle, r_path);
}

bool RyCanvasPathMakeWithSectorWithRadius(RyCustomValueRef center, float radius, float start_angle,
                                          float end_angle, RyCustomValueRef &r_path)
{
    return Sector(center, {radius, radius}, start_angle, end_angle, r_path);
}

bool RyCanvasPathMakeWithSectorWithRadiiAsList(RyCustomValueRef center, RyProperListRef radii,
                                               float start_angle, float end_angle,
                                               RyCustomValueRef &r_path)
{
    RyGSize r{};
    return Radii(radii, r) && Sector(center, r, start_angle, end_angle, r_path);
}

bool RyCanvasPathMakeWithSegmentWithRadius(RyCustomValueRef center, float radius, float start_angle,
                                           float end_angle, RyCustomValueRef &r_path)
{
    return Segment(center, {radius, radius}, start_angle, end_angle, r_path);
}

bool RyCanvasPathMakeWithSegmentWithRadiiAsList(RyCustomValueRef center, RyProperListRef radii,
                                                float start_angle, float end_angle,
                                                RyCustomValueRef &r_path)
{
    RyGSize r{};
    return Radii(radii, r) && Segment(center, r, start_angle, end_angle, r_path);
}

// Reading.

bool RyCanvasPathGetSubpaths(uint32_t start, uint32_t end, RyCustomValueRef path,
                             RyCustomValueRef &r_subpaths)
{
    RyGPathRef subpaths = nullptr;
    if (!RyGPathCopySubpaths(RyCanvasPathOutline(path).Get(), start, end, subpaths))
        return ThrowInvalidPath();
    bool made = RyCanvasPathCreateWithGPath(subpaths, r_subpaths);
    RyGPathRelease(subpaths);
    return made;
}

bool RyCanvasPathGetSubpath(uint32_t index, RyCustomValueRef path, RyCustomValueRef &r_subpath)
{
    // The range includes its end, so index 2 asks for subpaths 2 to 2, which is one subpath.
    return RyCanvasPathGetSubpaths(index, index, path, r_subpath);
}

bool RyCanvasPathGetBoundingBox(RyCustomValueRef path, RyCustomValueRef &r_rect)
{
    RyGRectangle bounds{0, 0, 0, 0};
    RyCanvasPathOutline outline(path);
    // An empty path is not asked for its bounds and gives a zero rectangle at 0,0. The reset gives
    // the same answer when the call fails, whatever it may have written to bounds.
    if (!RyGPathIsEmpty(outline.Get()) && !RyGPathGetBounds(outline.Get(), bounds))
        bounds = {0, 0, 0, 0};
    return RyCanvasRectangleCreateWithGRectangle(bounds, r_rect);
}

bool RyCanvasPathGetInstructionsAsString(RyCustomValueRef path, RyStringRef &r_text)
{
    return RyCanvasPathFormatInstructions(RyCanvasPathOutline(path).Get(), r_text);
}

// Changing.

bool RyCanvasPathTransform(RyCustomValueRef &x_path, RyCustomValueRef transform)
{
    return Transformed(x_path, RyCanvasTransformGetGTransform(transform));
}

bool RyCanvasPathScale(RyCustomValueRef &x_path, float x, float y)
{
    // Scaling is about the origin and not the path's centre, so the path's position changes too:
    // with x 2 and y 0.5 the point 3,4 goes to 6,2.
    return Transformed(x_path, RyGAffineTransformMakeScale(x, y));
}

bool RyCanvasPathScaleWithList(RyCustomValueRef &x_path, RyProperListRef list)
{
    float x = 0, y = 0;
    return RyCanvasReadScaleList(list, x, y) && RyCanvasPathScale(x_path, x, y);
}

bool RyCanvasPathRotate(RyCustomValueRef &x_path, float rotation)
{
    // The turn is about the origin as well; to turn a path about another point, translate that
    // point to the origin, rotate, and translate back.
    return Transformed(x_path, RyGAffineTransformMakeRotation(rotation));
}

bool RyCanvasPathTranslate(RyCustomValueRef &x_path, float x, float y)
{
    return Transformed(x_path, RyGAffineTransformMakeTranslation(x, y));
}

bool RyCanvasPathTranslateWithList(RyCustomValueRef &x_path, RyProperListRef list)
{
    float v[2]{};
    return RyCanvasReadFloatList(list, 2, kRyCanvasErrorTranslationListFormat, v) &&
           RyCanvasPathTranslate(x_path, v[0], v[1]);
}

bool RyCanvasPathAddPath(RyCustomValueRef source, RyCustomValueRef &x_path)
{
    return ChangePath(x_path,
                      [&](RyGPathRef path)
                      {
                          // source may be the very value in x_path: the elements go into the copy,
                          // and x_path holds the old value until the end, so the path does not
                          // grow while it is being read.
                          RyGPathAddPath(path, RyCanvasPathOutline(source).Get());
                          return true;
                      });
}

bool RyCanvasPathMoveTo(RyCustomValueRef point, RyCustomValueRef &x_path)
{
    return ChangePath(x_path,
                      [&](RyGPathRef path)
                      {
                          RyGPathMoveTo(path, PointOf(point));
                          return true;
                      });
}

bool RyCanvasPathLineTo(RyCustomValueRef point, RyCustomValueRef &x_path)
{
    return ChangePath(x_path,
                      [&](RyGPathRef path)
                      {
                          RyGPathLineTo(path, PointOf(point));
                          return true;
                      });
}

bool RyCanvasPathCurveThroughPoint(RyCustomValueRef through, RyCustomValueRef to,
                                   RyCustomValueRef &x_path)
{
    return ChangePath(x_path,
                      [&](RyGPathRef path)
                      {
                          // through is the control point, so the curve is pulled toward it and in
                          // general does not touch it: from 0,0 with through 10,20 and to 20,0 the
                          // middle of the curve is at 10,10.
                          RyGPathQuadraticTo(path, PointOf(through), PointOf(to));
                          return true;
                      });
}

bool RyCanvasPathCurveThroughPoints(RyCustomValueRef through_a, RyCustomValueRef through_b,
                                    RyCustomValueRef to, RyCustomValueRef &x_path)
{
    return ChangePath(x_path,
                      [&](RyGPathRef path)
                      {
                          // Both are control points and their order matters: the curve leaves
                          // toward through_a and arrives from the direction of through_b.
                          RyGPathCubicTo(path, PointOf(through_a), PointOf(through_b), PointOf(to));
                          return true;
                      });
}

bool RyCanvasPathArcTo(RyCustomValueRef through, RyCustomValueRef to, float radius,
                       RyCustomValueRef &x_path)
{
    return ChangePath(x_path,
                      [&](RyGPathRef path)
                      {
                          RyGPathArcToTangent(path, PointOf(through), PointOf(to), radius);
                          return true;
                      });
}

bool RyCanvasPathEllipticArcToWithRadiiAsList(RyCustomValueRef to, RyProperListRef radii,
                                              float rotation, RyCustomValueRef &x_path)
{
    RyGSize r{};
    return Radii(radii, r) && ChangePath(x_path,
                                         [&](RyGPathRef path)
                                         {
                                             // No flags are passed, so the choice among the
                                             // possible arcs is left to RyGPathArcToBestFit; the
                                             // function below lets the caller choose.
                                             RyGPathArcToBestFit(path, r, rotation, PointOf(to));
                                             return true;
                                         });
}

bool RyCanvasPathEllipticArcToWithFlagsWithRadiiAsList(RyCustomValueRef to, RyProperListRef radii,
                                                       float rotation, bool largest, bool clockwise,
                                                       RyCustomValueRef &x_path)
{
    RyGSize r{};
    return Radii(radii, r) &&
           ChangePath(x_path,
                      [&](RyGPathRef path)
                      {
                          // The same call that the path-data reader makes for an arc command, with
                          // largest and clockwise in the places of its fourth and fifth numbers.
                          RyGPathArcTo(path, r, rotation, largest, clockwise, PointOf(to));
                          return true;
                      });
}

bool RyCanvasPathClosePath(RyCustomValueRef &x_path)
{
    return ChangePath(x_path,
                      [&](RyGPathRef path)
                      {
                          // Goes through ChangePath like the drawing calls, so even a lone close
                          // gives x_path a new value, and other holders of the old one see no
                          // change.
                          RyGPathCloseSubpath(path);
                          return true;
                      });
}
