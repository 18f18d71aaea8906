// The shape tools: a preview drawn over the picture as it was when the shape began, put back
// from the undo tiles before every new preview, and the curve and polygon drawn from their
// points. Each draw keeps first the tiles it may change, so that the undo picture costs what
// the shape reaches.
#include <algorithm>
#include <cmath>

#include "controls/image/bitmap.h"
#include "controls/image/bitmap_edit.h"
#include "controls/image/editable_image_rep.h"
#include "controls/image/image.h"
#include "controls/image/interface_settings.h"
#include "controls/image/paint_tools.h"
#include "foundation/values/memory.h"
#include "objects/appearance/geometry.h"
#include "platform/interface/screen_context.h"
#include "stack/core/lock_state.h"
#include "stack/window/engine_view.h"

namespace
{

// The engine-wide area of the preview drawn last, in picture coordinates.
RyRectangle s_shape = {0, 0, 0, 0};

bool ShiftDown()
{
    return (RyScreenContextGet().GetModifierState() & kRyModifierShift) != 0;
}

// The angle rounded to the nearest multiple of 2π / slices; unchanged without slices.
double SnapAngle(double angle)
{
    if (RyPaint.slices == 0) return angle;
    double step = 2 * M_PI / RyPaint.slices;
    return std::floor((angle + step / 2) / step) * step;
}

void MakeSquare(int32_t ax, int32_t ay, int16_t &x_x, int16_t &x_y)
{
    int32_t dx = x_x - ax, dy = x_y - ay;
    if (std::abs(dy) >= std::abs(dx))
        x_y = int16_t(ay + (dy < 0 ? -std::abs(dx) : std::abs(dx)));
    else
        x_x = int16_t(ax + (dx < 0 ? -std::abs(dy) : std::abs(dy)));
}

// How far beyond its corners a shape's stroke may reach: a square end, turned 45°, reaches
// half the line size times √2 past its end point along each axis.
int32_t PreviewMargin()
{
    return RyPaint.line_size * 3 / 4 + 1;
}

RyGRectangle ToG(const RyRectangle &rect)
{
    return {float(rect.x), float(rect.y), float(rect.width), float(rect.height)};
}

// Half the width the shapes stroke with (a line size of 0 strokes 1 wide): the undo tiles
// around each segment are kept for a square-ended stroke this far to either side.
float StrokeHalfWidth()
{
    return RyPaint.line_size != 0 ? RyPaint.line_size / 2.0f : 0.5f;
}

// How far from its path a stroke may change pixels: a square end's corners lie half the line
// size times √2 from the end point and joins are bevelled; half a pixel more leaves room for
// the rasteriser's rounding.
float StrokeReach()
{
    return StrokeHalfWidth() * 1.4144f + 0.5f;
}

// The pixels a shape's fill covers wholly, so that they come out the same whatever was under
// them: a colour fills opaquely. A rectangle's inside, a rounded one's inside its corners, an
// oval's inscribed rectangle, each a little inset for the curves' flattening; nothing for a
// pattern (which may be transparent), the eraser, an unfilled shape or any other tool.
RyRectangle FilledInterior(uint32_t tool, const RyRectangle &shape)
{
    if (!RyPaint.filled || RyPaintEraseMode || RyPaint.brush_pattern != nullptr)
        return {0, 0, 0, 0};
    double x0 = shape.x, y0 = shape.y, x1 = x0 + shape.width, y1 = y0 + shape.height;
    double inset;
    switch (tool)
    {
    case kRyToolRectangle:
        inset = 1;
        break;
    case kRyToolRoundRect:
        inset = RyPaint.round_radius + 1.0;
        break;
    case kRyToolOval:
    {
        if (RyPaint.arc_angle == 0 || RyPaint.arc_angle % 360 != 0) return {0, 0, 0, 0};
        double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        double hx = shape.width / 2.0 * M_SQRT1_2, hy = shape.height / 2.0 * M_SQRT1_2;
        x0 = cx - hx, x1 = cx + hx, y0 = cy - hy, y1 = cy + hy;
        inset = 2;
        break;
    }
    default:
        return {0, 0, 0, 0};
    }
    double left = std::ceil(x0 + inset), right = std::floor(x1 - inset);
    double top = std::ceil(y0 + inset), bottom = std::floor(y1 - inset);
    if (!(right > left && bottom > top)) return {0, 0, 0, 0};
    return {int16_t(left), int16_t(top), uint16_t(right - left), uint16_t(bottom - top)};
}

// Puts back the kept pixels of the rectangle except those in the hole: the bands above and
// below it and the two sides beside it.
void RestoreAround(const RyPaintTiles &tiles, RyBitmap *picture, const RyRectangle &rect,
                   const RyRectangle &hole)
{
    RyRectangle inside = RyRectangleIntersect(rect, hole);
    if (inside.width == 0 || inside.height == 0)
    {
        tiles.RestoreRect(picture, rect);
        return;
    }
    int32_t top = rect.y, bottom = rect.y + int32_t(rect.height);
    int32_t left = rect.x, right = rect.x + int32_t(rect.width);
    int32_t in_top = inside.y, in_bottom = inside.y + int32_t(inside.height);
    int32_t in_left = inside.x, in_right = inside.x + int32_t(inside.width);
    auto restore = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        if (x1 > x0 && y1 > y0)
            tiles.RestoreRect(picture,
                              {int16_t(x0), int16_t(y0), uint16_t(x1 - x0), uint16_t(y1 - y0)});
    };
    restore(left, top, right, in_top);
    restore(left, in_top, in_left, in_bottom);
    restore(in_right, in_top, right, in_bottom);
    restore(left, in_bottom, right, bottom);
}

} // namespace

RyGContextRef RyEditableImageRep::ShapeContext()
{
    if (m_shape_context != nullptr && RyGContextGetPixels(m_shape_context) == m_working->pixels &&
        RyGContextGetWidth(m_shape_context) == m_working->width &&
        RyGContextGetHeight(m_shape_context) == m_working->height)
        return m_shape_context;
    ReleaseShapeContext();
    if (!RyGContextCreateWithPixels(m_working->width, m_working->height, m_working->stride,
                                    m_working->pixels, true, m_shape_context))
        m_shape_context = nullptr;
    return m_shape_context;
}

void RyEditableImageRep::ReleaseShapeContext()
{
    if (m_shape_context != nullptr) RyGContextRelease(m_shape_context);
    m_shape_context = nullptr;
}

// Runs the drawing over the working bitmap, within the rectangle, whose transparency is
// noted afterwards. Each draw starts from the context's first state, as a new context would.
template <typename Painter>
void RyEditableImageRep::DrawShape(const RyRectangle &changed, Painter paint)
{
    RyGContextRef context = ShapeContext();
    if (context == nullptr) return;
    RyGContextSave(context);
    RyGContextSetShouldAntialias(context, true);
    paint(context);
    RyGContextRestore(context);
    RyPaintUnlockPaints();
    RyBitmapNoteChangedRect(m_working, changed);
}

void RyEditableImageRep::BeginShape(bool keeps_under)
{
    m_flags |= kRyEditFlagOperating;
    RySnapToGrid(m_x);
    RySnapToGrid(m_y);
    s_shape = {PictureX(m_x), PictureY(m_y), 1, 1};
    m_anchor_x = m_x;
    m_anchor_y = m_y;
    m_keeps_under = keeps_under;
    // Without its block the band stays, as every preview of a scripted drag does.
    if (keeps_under && !m_under.Begin(m_working)) m_under.Free();
}

void RyEditableImageRep::DiscardSnapshot()
{
    // The block stays for the next polygon; only the tiles it owned were ever written.
    m_under.Forget();
    m_keeps_under = false;
}

void RyEditableImageRep::KeepPreview()
{
    m_under.Forget();
}

void RyEditableImageRep::RestoreUnderBand(const RyRectangle &band)
{
    m_under.RestoreRect(m_working, band);
    m_under.Forget();
}

RyRectangle RyEditableImageRep::ShapeArea(const RyRectangle &shape, int32_t extra) const
{
    RyRectangle area = RyRectangleInset(shape, int16_t(-PreviewMargin()));
    area.width = uint16_t(area.width + extra);
    area.height = uint16_t(area.height + extra);
    return RyRectangleClip(area, 0, 0, uint16_t(m_working->width), uint16_t(m_working->height));
}

RyRectangle RyEditableImageRep::RestorePreview(const RyRectangle &previous, const RyRectangle &next,
                                               int32_t extra, const RyRectangle &refilled)
{
    RyRectangle redraw = ShapeArea(RyRectangleUnion(previous, next), extra);
    // A scripted drag's previews stay, as they always have.
    if (RyScriptedDrag) return ToCard(redraw);
    if (m_keeps_under)
        // Puts back the last band, after which the picture is what it was before it; the band
        // keeps what the next one will cover as it draws it.
        RestoreUnderBand(ShapeArea(previous, extra));
    else
        // Where no preview wrote, the picture is still the one the shape began on; what the
        // new shape's fill covers wholly it writes again whatever is there.
        RestoreAround(m_undo_tiles, m_working, redraw, refilled);
    return ToCard(redraw);
}

RyRectangle RyEditableImageRep::ConstrainShape(bool line_mode, bool fills)
{
    RySnapToGrid(m_x);
    RySnapToGrid(m_y);
    // The constrained corner is kept apart from the pointer, so that the release's last draw
    // constrains the pointer again rather than the corner already constrained.
    m_end_x = m_x;
    m_end_y = m_y;
    if (ShiftDown())
    {
        if (line_mode)
        {
            double dx = m_x - m_anchor_x, dy = m_y - m_anchor_y;
            double r = std::sqrt(dx * dx + dy * dy);
            double angle = SnapAngle(std::atan2(dy, dx));
            m_end_x = int16_t(m_anchor_x + std::trunc(r * std::cos(angle)));
            m_end_y = int16_t(m_anchor_y + std::trunc(r * std::sin(angle)));
        }
        else
            MakeSquare(m_anchor_x, m_anchor_y, m_end_x, m_end_y);
    }
    int32_t cx = m_anchor_x, cy = m_anchor_y;
    if (RyPaint.centered)
    {
        cx = 2 * m_anchor_x - m_end_x;
        cy = 2 * m_anchor_y - m_end_y;
    }
    RyRectangle next =
        RyRectangleFromPoints(PictureX(cx), PictureY(cy), PictureX(m_end_x), PictureY(m_end_y));
    // The fill is drawn only with a context to draw it in.
    RyRectangle refilled = fills && ShapeContext() != nullptr ? FilledInterior(GetTool(), next)
                                                              : RyRectangle{0, 0, 0, 0};
    RyRectangle redraw = RestorePreview(s_shape, next, 1, refilled);
    s_shape = next;
    return redraw;
}

void RyEditableImageRep::FillPath(RyGPath *path, const RyRectangle &changed)
{
    DrawShape(changed,
              [path](RyGContextRef context)
              {
                  RyPaintSetFillPaint(context);
                  RyGContextAddPathAndFill(context, path);
              });
}

void RyEditableImageRep::StrokePath(RyGPath *path, const RyRectangle &changed)
{
    DrawShape(changed,
              [path](RyGContextRef context)
              {
                  RyPaintSetStrokeStyle(context);
                  RyPaintSetStrokePaint(context);
                  RyGContextAddPathAndStroke(context, path);
              });
}

void RyEditableImageRep::FillAndStrokeShape(RyGPath *path, const RyRectangle &changed)
{
    // The joins of these outlines are bevelled: they stay within the preview's margin of the
    // shape's rectangle.
    BeforeWrite(ShapeArea(s_shape, 1));
    if (RyPaint.filled) FillPath(path, changed);
    if (RyPaint.line_size != 0) StrokePath(path, changed);
}

RyRectangle RyEditableImageRep::DrawLineShape(bool centred)
{
    RyRectangle redraw = ConstrainShape(true);
    int32_t fx = m_anchor_x, fy = m_anchor_y;
    if (centred && RyPaint.centered)
    {
        fx = 2 * m_anchor_x - m_end_x;
        fy = 2 * m_anchor_y - m_end_y;
    }
    RyGPathRef path = nullptr;
    if (!RyGPathCreateMutable(path)) return redraw;
    // Through the pixels' centres, so that a line 1 wide covers whole pixels.
    RyGPoint from = {PictureX(fx) + 0.5f, PictureY(fy) + 0.5f};
    RyGPoint to = {PictureX(m_end_x) + 0.5f, PictureY(m_end_y) + 0.5f};
    RyGPathAddLine(path, from, to);
    float half_width = StrokeHalfWidth();
    // Keeping the band's pixels keeps in the undo tiles whatever they did not hold.
    if (m_keeps_under && !RyScriptedDrag && m_under.IsStarted())
        m_under.KeepAroundSegmentSharing(m_working, from.x, from.y, to.x, to.y, half_width,
                                         m_undo_tiles);
    else
        BeforeStroke(from.x, from.y, to.x, to.y, half_width);
    m_last_segment = {from.x, from.y, to.x, to.y, half_width};
    StrokePath(path, PictureRect(redraw));
    RyGPathRelease(path);
    return redraw;
}

RyRectangle RyEditableImageRep::DrawRectangleShape(bool rounded)
{
    RyGPathRef path = nullptr;
    bool made = RyGPathCreateMutable(path);
    RyRectangle redraw = ConstrainShape(false, made);
    if (!made) return redraw;
    if (rounded)
        RyGPathAddRoundedRectangle(path, ToG(s_shape),
                                   {float(RyPaint.round_radius), float(RyPaint.round_radius)});
    else
        RyGPathAddRectangle(path, ToG(s_shape));
    FillAndStrokeShape(path, PictureRect(redraw));
    RyGPathRelease(path);
    return redraw;
}

RyRectangle RyEditableImageRep::DrawOval()
{
    RyGPathRef path = nullptr;
    bool made = RyGPathCreateMutable(path);
    RyRectangle redraw = ConstrainShape(false, made);
    if (!made) return redraw;
    RyGPoint centre = {s_shape.x + s_shape.width / 2.0f, s_shape.y + s_shape.height / 2.0f};
    RyGSize radii = {s_shape.width / 2.0f, s_shape.height / 2.0f};
    float from = 360.0f - RyPaint.start_angle - RyPaint.arc_angle;
    float to = 360.0f - RyPaint.start_angle;
    if (RyPaint.arc_angle != 0 && RyPaint.arc_angle % 360 == 0)
        RyGPathAddArc(path, centre, radii, 0, from, to);
    else
        RyGPathAddSector(path, centre, radii, 0, from, to);
    FillAndStrokeShape(path, PictureRect(redraw));
    RyGPathRelease(path);
    return redraw;
}

RyRectangle RyEditableImageRep::DrawRegularPolygon()
{
    double dx = m_x - m_anchor_x, dy = m_y - m_anchor_y;
    double r = std::sqrt(dx * dx + dy * dy);
    double theta = dx == 0 && dy == 0 ? 0 : std::atan2(dy, dx);
    uint32_t sides = RyPaint.poly_sides != 0 ? RyPaint.poly_sides : 1;
    RyGPoint vertices[1024];
    sides = std::min(sides, 1024u);
    int16_t ax = PictureX(m_anchor_x), ay = PictureY(m_anchor_y);
    if (ShiftDown())
    {
        theta = SnapAngle(theta);
        vertices[0] = {float(ax + std::trunc(r * std::cos(theta))),
                       float(ay + std::trunc(r * std::sin(theta)))};
    }
    else
        vertices[0] = {float(PictureX(m_x)), float(PictureY(m_y))};
    float left = vertices[0].x, right = left, top = vertices[0].y, bottom = top;
    for (uint32_t k = 1; k < sides; k++)
    {
        double a = theta + 2 * M_PI * k / sides;
        vertices[k] = {float(ax + std::trunc(r * std::cos(a))),
                       float(ay + std::trunc(r * std::sin(a)))};
        left = std::min(left, vertices[k].x);
        right = std::max(right, vertices[k].x);
        top = std::min(top, vertices[k].y);
        bottom = std::max(bottom, vertices[k].y);
    }
    RyRectangle next =
        RyRectangleFromPoints(int16_t(left), int16_t(top), int16_t(right), int16_t(bottom));
    RyRectangle redraw = RestorePreview(s_shape, next, 0, {0, 0, 0, 0});
    s_shape = next;
    RyGPathRef path = nullptr;
    if (!RyGPathCreateMutable(path)) return redraw;
    RyGPathAddPolygon(path, vertices, sides);
    FillAndStrokeShape(path, PictureRect(redraw));
    RyGPathRelease(path);
    return redraw;
}

void RyEditableImageRep::BeginPoints()
{
    RyPaintPoints &points = RyPaintPointsBuffer;
    RyMemoryDeleteArray(points.points);
    points = RyPaintPoints{};
    uint16_t capacity = RyScreenContextGet().GetMaxPoints();
    if (capacity == 0 || !RyMemoryNewArray(capacity, points.points)) return;
    points.capacity = capacity;
    points.points[0] = {m_x, m_y};
    points.count = 1;
    // The first point's side is its own square, which the first band drew when it started
    // there.
    m_kept_sides = 0;
    m_sides_x = m_image_rect.x;
    m_sides_y = m_image_rect.y;
    m_sides_half_width = m_last_segment.half_width;
    NoteFixedSide();
}

void RyEditableImageRep::NoteFixedSide()
{
    const RyPaintPoints &points = RyPaintPointsBuffer;
    if (points.count == 0 || m_kept_sides + 1 != points.count) return;
    RyPoint from = points.points[points.count == 1 ? 0 : points.count - 2];
    RyPoint to = points.points[points.count - 1];
    KeptSegment side = {PictureX(from.x) + 0.5f, PictureY(from.y) + 0.5f, PictureX(to.x) + 0.5f,
                        PictureY(to.y) + 0.5f, m_sides_half_width};
    if (side == m_last_segment && m_image_rect.x == m_sides_x && m_image_rect.y == m_sides_y)
        m_kept_sides++;
}

RyRectangle RyEditableImageRep::AppendCurvePoint()
{
    RyPaintPoints &points = RyPaintPointsBuffer;
    if (points.count == 0 || points.count + 1 >= points.capacity) return {0, 0, 0, 0};
    RyPoint last = points.points[points.count - 1];
    points.points[points.count++] = {m_x, m_y};
    // As far as a shape's corners: a square end along a slanting segment reaches past half
    // the line size.
    RyRectangle redraw = RyRectangleInset(RyRectangleFromPoints(last.x, last.y, m_x, m_y),
                                          int16_t(-PreviewMargin()));
    RyGPathRef path = nullptr;
    if (RyGPathCreateMutable(path))
    {
        RyGPoint from = {PictureX(last.x) + 0.5f, PictureY(last.y) + 0.5f};
        RyGPoint to = {PictureX(m_x) + 0.5f, PictureY(m_y) + 0.5f};
        RyGPathAddLine(path, from, to);
        BeforeStroke(from.x, from.y, to.x, to.y, StrokeHalfWidth());
        StrokePath(path, PictureRect(redraw));
        RyGPathRelease(path);
    }
    return redraw;
}

void RyEditableImageRep::EndPoints()
{
    RyPaintPoints &points = RyPaintPointsBuffer;
    RyOffsetPoints(points.points, points.count, int16_t(-m_image_rect.x), int16_t(-m_image_rect.y));
    RyGPathRef path = nullptr;
    if (points.count > 0 && RyGPathCreateMutable(path))
    {
        bool closed = RyPaint.filled && points.count > 2;
        float half_width = StrokeHalfWidth(), reach = StrokeReach();
        auto at = [&points](uint32_t i) -> RyGPoint {
            return {points.points[i].x + 0.5f, points.points[i].y + 0.5f};
        };
        // The outline's joins are bevelled: it stays within reach of its segments, and the
        // fill within the points' bounds.
        RyGPoint first = at(0);
        float left = first.x, right = first.x, top = first.y, bottom = first.y;
        // The sides the bands kept, drawn no wider, need not be kept again.
        uint32_t kept = m_image_rect.x == m_sides_x && m_image_rect.y == m_sides_y &&
                                half_width <= m_sides_half_width
                            ? m_kept_sides
                            : 0;
        RyGPathMoveTo(path, first);
        for (uint32_t i = 0; i < points.count; i++)
        {
            RyGPoint from = at(i == 0 ? 0 : i - 1), to = at(i);
            if (i >= kept) BeforeStroke(from.x, from.y, to.x, to.y, half_width);
            left = std::min(left, to.x);
            right = std::max(right, to.x);
            top = std::min(top, to.y);
            bottom = std::max(bottom, to.y);
            RyGPathLineTo(path, to);
        }
        int32_t margin = int32_t(std::ceil(reach)) + 1;
        RyRectangle bounds = RyRectangleFromPoints(
            int16_t(std::clamp<float>(left - margin, INT16_MIN, INT16_MAX)),
            int16_t(std::clamp<float>(top - margin, INT16_MIN, INT16_MAX)),
            int16_t(std::clamp<float>(right + margin, INT16_MIN, INT16_MAX)),
            int16_t(std::clamp<float>(bottom + margin, INT16_MIN, INT16_MAX)));
        bounds = RyRectangleIntersect(bounds, WholePicture());
        if (closed)
        {
            RyGPoint last = at(points.count - 1);
            BeforeStroke(last.x, last.y, first.x, first.y, half_width);
            BeforeWrite(bounds);
            RyGPathCloseSubpath(path);
            FillPath(path, bounds);
        }
        StrokePath(path, bounds);
        RyGPathRelease(path);
    }
    RyMemoryDeleteArray(points.points);
    points = RyPaintPoints{};
    Redraw(m_image_rect);
}
