// What the drawing context draws: lines, rectangles, polygons, arcs, paths, text and images.
// Strokes run through pixel centres and shapes inset by half their line width, so that an
// integer rectangle's outline covers exactly its edge pixels. Arcs and rounded rectangles are
// built in half-pixel integer units, one cubic to a quarter, so that whole quarters need no
// trigonometry and the same shape lands on the same pixels wherever it is drawn.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "foundation/strings/strings.h"
#include "graphics/path.h"
#include "objects/appearance/font_cache.h"
#include "stack/drawing/arc_math.h"
#include "stack/drawing/graphics_context.h"
#include "stack/drawing/image_descriptor.h"
#include "stack/drawing/path.h"

namespace
{

// Builds each shape as a path on the shared library context and then strokes or fills it, with the
// colours, widths and clips set beforehand. The methods start a new path before adding to it, and
// those that change library state put a save and restore around the change. Rectangles pass first
// through StrokeInset or FillInset, which read the stored line width, so SetLineAttributes must
// come before the drawing it affects. Rounded rectangles and arcs take the inset result, work in
// doubled integers and halve them on output; stored paths are converted to library paths and
// released after use.
float Half(double doubled)
{
    // Drops the fraction of a doubled coordinate before halving, so every result lies on a half
    // pixel: 41.7 becomes 41 and then 20.5.
    return float(std::trunc(doubled)) * 0.5f;
}

RyGPoint Centre(RyPoint point)
{
    return {point.x + 0.5f, point.y + 0.5f};
}

} // namespace

RyGRectangle RyGraphicsContext::StrokeInset(const RyRectangle &rect, bool inside) const
{
    float e = m_line_width == 0 ? 0.5f : inside ? float(m_line_width) / 2 : 0.0f;
    return {rect.x + e, rect.y + e, std::max(0.0f, rect.width - 2 * e),
            std::max(0.0f, rect.height - 2 * e)};
}

// With adjust, the fill shrinks to the path that StrokeInset gives an inside stroke, so a fill and
// an outline of the same rectangle share one edge. Without it the rectangle passes through
// unchanged.
RyGRectangle RyGraphicsContext::FillInset(const RyRectangle &rect, bool adjust) const
{
    if (!adjust) return {float(rect.x), float(rect.y), float(rect.width), float(rect.height)};
    float e = m_line_width == 0 ? 0.5f : float(m_line_width) / 2;
    return {rect.x + e, rect.y + e, std::max(0.0f, rect.width - 2 * e),
            std::max(0.0f, rect.height - 2 * e)};
}

void RyGraphicsContext::DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    RyGContextBeginPath(m_context);
    RyGContextAddLine(m_context, {x1 + 0.5f, y1 + 0.5f}, {x2 + 0.5f, y2 + 0.5f});
    RyGContextStroke(m_context);
}

void RyGraphicsContext::DrawLines(const RyPoint *points, uint16_t count, bool closed)
{
    if (count == 0) return;
    if (count == 1)
    {
        // A dot as wide as the line: a tiny square at the pixel centre, stroked round.
        RyGContextSave(m_context);
        // Join, cap and miter limit are set for the dot alone; the Restore below gives the
        // caller's line attributes back.
        RyGContextSetStrokeJoinStyle(m_context, kRyGJoinStyleRound);
        RyGContextSetStrokeCapStyle(m_context, kRyGCapStyleButt);
        RyGContextSetStrokeMiterLimit(m_context, 4);
        RyGContextBeginPath(m_context);
        RyGContextAddPoint(m_context, Centre(points[0]));
        RyGContextStroke(m_context);
        RyGContextRestore(m_context);
        return;
    }
    // Bevels, wedges and ticks are a few points each: those go through a buffer on the stack.
    RyGPoint local[16];
    // The vector stays empty, and allocates nothing, for up to 16 points; 17 or more go to the
    // heap.
    std::vector<RyGPoint> heap(count > std::size(local) ? count : 0);
    RyGPoint *centres = heap.empty() ? local : heap.data();
    for (uint16_t i = 0; i < count; i++)
        centres[i] = Centre(points[i]);
    RyGContextBeginPath(m_context);
    // A closed polygon gets a join at its first point, where a polyline ends in caps.
    if (closed)
        RyGContextAddPolygon(m_context, centres, count);
    else
        RyGContextAddPolyline(m_context, centres, count);
    RyGContextStroke(m_context);
}

// Points come in pairs, one pair to a segment, and count is the number of segments. The
// coordinates go to the library unshifted, unlike those of DrawCentredSegments.
void RyGraphicsContext::DrawSegments(const RyPoint *points, uint16_t count)
{
    RyGContextBeginPath(m_context);
    for (uint16_t i = 0; i + 1 < 2 * count; i += 2)
    {
        RyGContextMoveTo(m_context, {float(points[i].x), float(points[i].y)});
        RyGContextLineTo(m_context, {float(points[i + 1].x), float(points[i + 1].y)});
    }
    RyGContextStroke(m_context);
}

// Here too count is the number of segments, so the array must hold twice as many points.
void RyGraphicsContext::DrawCentredSegments(const RyPoint *points, uint16_t count)
{
    if (count == 0) return;
    RyGContextBeginPath(m_context);
    for (uint16_t i = 0; i < count; i++)
    {
        RyGContextAddLine(m_context, Centre(points[2 * i]), Centre(points[2 * i + 1]));
    }
    RyGContextStroke(m_context);
}

void RyGraphicsContext::DrawText(float x, int16_t y, RyStringRef string, RyFont *font, bool box,
                                 bool segmented, bool right_to_left, bool opaque_box)
{
    // The whole string is the range from 0 over its full length.
    DrawTextSubstring(x, y, string, {0, RyStringGetLength(string)}, font, box, segmented,
                      right_to_left, opaque_box);
}

void RyGraphicsContext::DrawTextSubstring(float x, int16_t y, RyStringRef string, RyRange range,
                                          RyFont *font, bool box, bool segmented,
                                          bool right_to_left, bool)
{
    // The box is filled before the glyphs so that they land on top of it. The save and restore
    // keep the background colour from becoming the fill colour of the text.
    if (box)
    {
        // Measured under the device transform, so that the box fits the text as it will be laid
        // out on the device.
        int32_t width = RyFontMeasureTextSubstringRounded(font, string, range,
                                                          RyGContextGetDeviceTransform(m_context));
        float ascent = RyFontGetAscent(font);
        RyGContextSave(m_context);
        RyGContextSetFillRGBAColor(m_context, float(m_background.red >> 8) / 255.0f,
                                   float(m_background.green >> 8) / 255.0f,
                                   float(m_background.blue >> 8) / 255.0f, 1);
        RyGContextBeginPath(m_context);
        // y is the baseline: with y = 20, ascent 12 and descent 3 the box starts at 8 and is 15
        // high.
        RyGContextAddRectangle(m_context,
                               {x, y - ascent, float(width), ascent + RyFontGetDescent(font)});
        RyGContextFill(m_context);
        RyGContextRestore(m_context);
    }
    RyFontDrawTextSubstring(font, m_context, string, range, {x, float(y)}, right_to_left,
                            segmented);
}

void RyGraphicsContext::DrawRect(const RyRectangle &rect, bool inside)
{
    RyGContextBeginPath(m_context);
    RyGContextAddRectangle(m_context, StrokeInset(rect, inside));
    RyGContextStroke(m_context);
}

void RyGraphicsContext::FillRect(const RyRectangle &rect, bool adjust)
{
    RyGContextBeginPath(m_context);
    RyGContextAddRectangle(m_context, FillInset(rect, adjust));
    RyGContextFill(m_context);
}

// Adds all the rectangles to one path and fills it once. The fixed buffer avoids an allocation:
// 150 rectangles go in as 64, 64 and 22.
void RyGraphicsContext::FillRects(const RyRectangle *rects, uint32_t count)
{
    RyGContextBeginPath(m_context);
    // A batch at a time, each added to the path in one call.
    RyGRectangle batch[64];
    for (uint32_t done = 0; done < count;)
    {
        uint32_t n = std::min<uint32_t>(count - done, uint32_t(std::size(batch)));
        for (uint32_t i = 0; i < n; i++)
            batch[i] = FillInset(rects[done + i], false);
        RyGContextAddRectangles(m_context, batch, n);
        done += n;
    }
    RyGContextFill(m_context);
}

namespace
{

// Whether every edge of the closed polygon runs along a row or a column.
bool IsRectilinear(const RyPoint *points, uint16_t count)
{
    for (uint16_t i = 0; i < count; i++)
    {
        // The modulo joins the last point back to the first, so the closing edge is tested as
        // well. Repeated points and a single point count as rectilinear.
        const RyPoint &a = points[i], &b = points[(i + 1) % count];
        if (a.x != b.x && a.y != b.y) return false;
    }
    return true;
}

} // namespace

// A quarter-pixel offset puts each integer vertex just inside the pixel it names, so that a
// polygon's edges take the same pixels whichever way they run. Edges along rows and columns
// take the same pixels without it when pixels count by their centres, and whole-pixel edges
// let the library fill the shape as boxes, as bevels and borders are.
void RyGraphicsContext::FillPolygon(const RyPoint *points, uint16_t count)
{
    if (count == 0) return;
    // Both conditions are needed: a slanted edge, or a context that does not draw whole pixels,
    // takes the quarter-pixel offset.
    float offset =
        IsRectilinear(points, count) && RyGContextDrawsWholePixels(m_context) ? 0.0f : 0.25f;
    // Borders and bevels are a few points each: those go through a buffer on the stack.
    RyGPoint local[16];
    std::vector<RyGPoint> heap(count > std::size(local) ? count : 0);
    RyGPoint *moved = heap.empty() ? local : heap.data();
    for (uint16_t i = 0; i < count; i++)
        moved[i] = {points[i].x + offset, points[i].y + offset};
    RyGContextBeginPath(m_context);
    RyGContextAddPolygon(m_context, moved, count);
    RyGContextFill(m_context);
}

namespace
{

// Traces the outline from the right end of the top edge, through the top right corner and round by
// the bottom, with one cubic to a corner and straight lines between; closing the subpath draws the
// top edge.
void AddRoundRect(RyGContextRef g, const RyGRectangle &rect, uint16_t corner)
{
    // The insets move edges by multiples of half a pixel, so doubling gives whole numbers and the
    // casts lose nothing.
    int32_t l = int32_t(2 * rect.x), t = int32_t(2 * rect.y);
    int32_t w = int32_t(2 * rect.width), h = int32_t(2 * rect.height);
    int32_t d = corner;
    // Each radius is limited to half its side, separately for x and y. A rectangle of 19 by 9
    // pixels is 38 by 18 here, so a corner of 8 stays 8 (4 pixels), while a corner of 40 becomes
    // 19 across and 9 down, and the corners meet.
    int32_t rx = std::min(d, w / 2), ry = std::min(d, h / 2);
    // The distance from a quarter's end to its control point, reckoned per axis because the two
    // radii can differ.
    int32_t kx = RyArcQuarterHandle(rx), ky = RyArcQuarterHandle(ry);
    int32_t r = l + w, b = t + h;
    auto p = [](int32_t x, int32_t y) { return RyGPoint{x * 0.5f, y * 0.5f}; };
    RyGContextMoveTo(g, p(r - rx, t));
    RyGContextCubicTo(g, p(r - rx + kx, t), p(r, t + ry - ky), p(r, t + ry));
    RyGContextLineTo(g, p(r, b - ry));
    RyGContextCubicTo(g, p(r, b - ry + ky), p(r - rx + kx, b), p(r - rx, b));
    RyGContextLineTo(g, p(l + rx, b));
    RyGContextCubicTo(g, p(l + rx - kx, b), p(l, b - ry + ky), p(l, b - ry));
    RyGContextLineTo(g, p(l, t + ry));
    RyGContextCubicTo(g, p(l, t + ry - ky), p(l + rx - kx, t), p(l + rx, t));
    RyGContextCloseSubpath(g);
}

} // namespace

// The corner size is a diameter; twice the radius in half-pixel units is the same number.
void RyGraphicsContext::DrawRoundRect(const RyRectangle &rect, uint16_t corner, bool inside)
{
    RyGContextBeginPath(m_context);
    AddRoundRect(m_context, StrokeInset(rect, inside), corner);
    RyGContextStroke(m_context);
}

void RyGraphicsContext::FillRoundRect(const RyRectangle &rect, uint16_t corner, bool adjust)
{
    RyGContextBeginPath(m_context);
    AddRoundRect(m_context, FillInset(rect, adjust), corner);
    RyGContextFill(m_context);
}

// Builds an elliptical arc in whole degrees, running counterclockwise from the right-hand side.
// The sweep is cut at multiples of 90 degrees, each piece becoming one cubic; segment adds the
// lines to the centre that make a pie slice. It begins the path itself, so callers only stroke or
// fill afterwards.
void RyGraphicsContext::AddArc(const RyGRectangle &rect, uint16_t start, uint16_t angle,
                               bool segment)
{
    // A radius is half the width, so in half-pixel units it equals the width. For {10.5, 10.5, 19,
    // 9}, rx is 19, and cx is 21 + 19 = 40, which is x = 20 in pixels.
    int32_t rx = int32_t(rect.width), ry = int32_t(rect.height);
    if (rx == 0 || ry == 0 || angle == 0) return;
    int32_t cx = int32_t(2 * rect.x) + rx, cy = int32_t(2 * rect.y) + ry;
    // Brings the start below 360, so 405 becomes 45. The sweep is limited to one full turn, since
    // going round again would add nothing to the shape.
    int32_t a = start % 360;
    int32_t remaining = std::min<int32_t>(angle, 360);
    bool first = true;
    RyGContextBeginPath(m_context);
    while (remaining > 0)
    {
        // Stops at the next multiple of 90: a start of 30 with a sweep of 100 gives 60 and then
        // 40, and a full turn from 45 gives 45, 90, 90, 90 and 45. As a is below 360, a2 is at
        // most 360.
        int32_t span = std::min(remaining, 90 - a % 90);
        int32_t a2 = a + span;
        double kx, ky;
        if (span == 90)
            kx = RyArcQuarterHandle(rx), ky = RyArcQuarterHandle(ry);
        else
        {
            // The usual cubic approximation of an arc, 4/3 of the tangent of a quarter of the
            // angle; dividing by 720 both converts degrees to radians and takes the quarter. For a
            // span of 60, t is about 0.357, and a radius of 19 gives a handle of 6 after
            // truncation.
            double t = 4 * std::tan(span * M_PI / 720) / 3;
            kx = std::trunc(rx * t), ky = std::trunc(ry * t);
        }
        double c1, s1, c2, s2;
        RyArcCosSin(a, c1, s1);
        RyArcCosSin(a2, c2, s2);
        // Subtracting the sine makes positive angles go up the screen, where y grows downwards.
        // Only the first piece moves the pen; the others continue from the end of the one before.
        if (first) RyGContextMoveTo(m_context, {Half(cx + rx * c1), Half(cy - ry * s1)});
        first = false;
        // The control points lie along the tangents, forward from the start of the piece and
        // backward from its end, so neighbouring pieces meet smoothly.
        RyGContextCubicTo(m_context, {Half(cx + rx * c1 - kx * s1), Half(cy - ry * s1 - ky * c1)},
                          {Half(cx + rx * c2 + kx * s2), Half(cy - ry * s2 + ky * c2)},
                          {Half(cx + rx * c2), Half(cy - ry * s2)});
        remaining -= span;
        // A piece that ends at 360 goes on from 0, which keeps a within the range the split relies
        // on.
        a = a2 % 360;
    }
    if (segment)
    {
        // The line runs from the end of the arc to the centre, and closing draws the second side
        // back to its start.
        RyGContextLineTo(m_context, {cx * 0.5f, cy * 0.5f});
        RyGContextCloseSubpath(m_context);
    }
    else if (angle >= 360)
        RyGContextCloseSubpath(m_context);
}

// The arc stays open below a full turn; DrawSegment strokes the same curve with its two radii.
void RyGraphicsContext::DrawArc(const RyRectangle &rect, uint16_t start, uint16_t angle,
                                bool inside)
{
    AddArc(StrokeInset(rect, inside), start, angle, false);
    RyGContextStroke(m_context);
}

void RyGraphicsContext::DrawSegment(const RyRectangle &rect, uint16_t start, uint16_t angle,
                                    bool inside)
{
    AddArc(StrokeInset(rect, inside), start, angle, true);
    RyGContextStroke(m_context);
}

// The adjusted inset gives the same curve as DrawSegment drawn inside, so the fill and its outline
// match.
void RyGraphicsContext::FillSegment(const RyRectangle &rect, uint16_t start, uint16_t angle,
                                    bool adjust)
{
    AddArc(FillInset(rect, adjust), start, angle, true);
    RyGContextFill(m_context);
}

namespace
{

// The stored 24.8 values the constructors make are whole half pixels.
RyGPoint FromFixed(const RyPathPoint &point)
{
    // Shifting a 24.8 value right by 7 leaves a count of half pixels: 10.5 is stored as 2688,
    // which gives 21 and then 10.5 again. Any finer fraction would be dropped.
    return {float(point.x >> 7) * 0.5f, float(point.y >> 7) * 0.5f};
}

// Walks the command bytes up to the end marker, taking points from a parallel array: one for a
// move or a line, two for a quadratic, three for a cubic and none for a close. The two arrays must
// agree, because nothing here checks the number of points. On true the caller owns r_path and must
// release it; a null path returns false.
bool ConvertPath(const RyPath *path, RyGPathRef &r_path)
{
    if (path == nullptr || !RyGPathCreateMutable(r_path)) return false;
    const RyPathPoint *points = path->GetPoints();
    for (const uint8_t *command = path->GetCommands(); *command != kRyPathEnd; command++)
    {
        switch (*command)
        {
        case kRyPathMoveTo:
            RyGPathMoveTo(r_path, FromFixed(*points++));
            break;
        case kRyPathLineTo:
            RyGPathLineTo(r_path, FromFixed(*points++));
            break;
        case kRyPathCubicTo:
            // Points are read by index and the pointer is advanced afterwards, because the order
            // in which arguments are evaluated is not fixed and several increments in one call
            // could mix the points up.
            RyGPathCubicTo(r_path, FromFixed(points[0]), FromFixed(points[1]),
                           FromFixed(points[2]));
            points += 3;
            break;
        case kRyPathQuadraticTo:
            RyGPathQuadraticTo(r_path, FromFixed(points[0]), FromFixed(points[1]));
            points += 2;
            break;
        case kRyPathClose:
            RyGPathCloseSubpath(r_path);
            break;
        // An unknown command is skipped and uses up no points.
        default:
            break;
        }
    }
    return true;
}

} // namespace

// The coordinates are used as stored, with no shift to pixel centres and no inset for the line
// width.
void RyGraphicsContext::DrawPath(const RyPath *path)
{
    RyGPathRef converted;
    if (!ConvertPath(path, converted)) return;
    RyGContextBeginPath(m_context);
    RyGContextAddPath(m_context, converted);
    RyGContextStroke(m_context);
    RyGPathRelease(converted);
}

void RyGraphicsContext::FillPath(const RyPath *path, bool even_odd)
{
    RyGPathRef converted;
    if (!ConvertPath(path, converted)) return;
    RyGContextSave(m_context);
    // The rule is set inside the save and restore so that later fills keep their own. Without
    // even_odd the context's current rule applies.
    if (even_odd) RyGContextSetFillRule(m_context, kRyGFillRuleEvenOdd);
    RyGContextBeginPath(m_context);
    RyGContextAddPath(m_context, converted);
    RyGContextFill(m_context);
    RyGContextRestore(m_context);
    RyGPathRelease(converted);
}

// Draws an image in one of two ways: whole, under its transform, or, when it has a centre
// rectangle and the transform has no turn or skew, as nine pieces whose corners keep their size
// while the middle stretches.
void RyGraphicsContext::DrawImage(const RyImageDescriptor &image, int16_t source_x,
                                  int16_t source_y, uint16_t width, uint16_t height,
                                  int16_t destination_x, int16_t destination_y)
{
    // A scale of 0 counts as unset and means 1, which also keeps the divisions below from dividing
    // by zero.
    float sx = image.x_scale == 0 ? 1 : image.x_scale;
    float sy = image.y_scale == 0 ? 1 : image.y_scale;
    // Where the image's own corner falls: drawing from source x 10 to destination x 100 puts it at
    // 90.
    float ox = float(destination_x - source_x), oy = float(destination_y - source_y);
    float iw = float(RyGImageGetWidth(image.image)), ih = float(RyGImageGetHeight(image.image));
    bool transformed = (image.flags & RyImageDescriptor::kHasTransform) != 0;
    const RyGAffineTransform &t = image.transform;
    RyGImageFilter filter = RyGImageFilter(image.filter);
    // Shrinks by the image's scale about its corner, so that a 40 by 20 image at scale 2 covers 20
    // by 10 units while the code goes on working in image pixels.
    auto scale_step = [&]
    {
        if (sx == 1 && sy == 1) return;
        RyGContextTranslateCTM(m_context, ox, oy);
        RyGContextScaleCTM(m_context, 1 / sx, 1 / sy);
        RyGContextTranslateCTM(m_context, -ox, -oy);
    };
    RyGContextSave(m_context);
    bool nine = (image.flags & RyImageDescriptor::kHasCentre) != 0 &&
                (!transformed || (t.b == 0 && t.c == 0));
    if (!nine)
    {
        // The whole image is drawn from its corner, so the clip is what hides the part before the
        // source offset. It is set ahead of the transforms, which would otherwise move and scale
        // it too.
        if (source_x != 0 || source_y != 0)
            RyGContextClipToRect(m_context, {float(destination_x), float(destination_y),
                                             float(width), float(height)});
        if (transformed)
        {
            // Moving to the corner and back makes the transform act about the image's corner
            // rather than the origin of the context.
            RyGContextTranslateCTM(m_context, ox, oy);
            RyGContextConcatCTM(m_context, t);
            RyGContextTranslateCTM(m_context, -ox, -oy);
        }
        scale_step();
        RyGContextDrawImage(m_context, image.image, {ox, oy, iw, ih}, filter);
        RyGContextRestore(m_context);
        return;
    }
    scale_step();
    RyGRectangle c = image.centre;
    // The centre is brought into image pixels by the scale and then widened to whole ones, so no
    // source piece begins partway through a pixel.
    c = {c.x * sx, c.y * sy, c.width * sx, c.height * sy};
    float left = std::floor(c.x), top = std::floor(c.y);
    float right = std::ceil(c.x + c.width), bottom = std::ceil(c.y + c.height);
    float a = transformed ? t.a : 1, d = transformed ? t.d : 1;
    float dw = iw * a, dh = ih * d;
    // The destination centre, widened to whole device pixels.
    float dl = ox + std::max(0.0f, left), dt = oy + std::max(0.0f, top);
    // Measures back from the stretched far edge by the unstretched border. A 30-wide image with
    // its centre from 10 to 20 and a stretch of 2 is 60 wide: the centre then runs from 10 to 50,
    // and both borders stay 10.
    float dr = ox + dw - std::max(0.0f, iw - right), db = oy + dh - std::max(0.0f, ih - bottom);
    RyGAffineTransform device = RyGContextGetDeviceTransform(m_context);
    RyGPoint p1 = RyGPointApplyAffineTransform({dl, dt}, device);
    RyGPoint p2 = RyGPointApplyAffineTransform({dr, db}, device);
    RyGAffineTransform inverse = RyGAffineTransformInvert(device);
    // Rounding is done in device space and mapped back, so the inner edges fall between device
    // pixels and neighbouring pieces show no seam.
    p1 = RyGPointApplyAffineTransform({std::floor(p1.x), std::floor(p1.y)}, inverse);
    p2 = RyGPointApplyAffineTransform({std::ceil(p2.x), std::ceil(p2.y)}, inverse);
    // Four edges along each axis bound the three columns and three rows; piece i lies between
    // edges i and i + 1.
    float source_columns[4] = {0, left, right, iw};
    float source_rows[4] = {0, top, bottom, ih};
    float columns[4] = {ox, p1.x, p2.x, ox + dw};
    float rows[4] = {oy, p1.y, p2.y, oy + dh};
    for (int row = 0; row < 3; row++)
        for (int column = 0; column < 3; column++)
        {
            RyGRectangle source = {source_columns[column], source_rows[row],
                                   source_columns[column + 1] - source_columns[column],
                                   source_rows[row + 1] - source_rows[row]};
            RyGRectangle target = {columns[column], rows[row],
                                   columns[column + 1] - columns[column],
                                   rows[row + 1] - rows[row]};
            // A centre that touches the image's side leaves a border piece with no width, and a
            // destination narrower than its two borders gives the middle a negative one. Such
            // pieces are skipped.
            if (source.width <= 0 || source.height <= 0 || target.width <= 0 || target.height <= 0)
                continue;
            RyGContextDrawRectOfImage(m_context, image.image, source, target, filter);
        }
    RyGContextRestore(m_context);
}
