// The shape tools: a preview drawn over the snapshot taken when the shape began, restored
// from it before every new preview, and the curve and polygon drawn from their points.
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

// Runs the drawing over the working bitmap, within the rectangle, whose transparency is
// noted afterwards.
template <typename Draw> void DrawInto(RyBitmap *bitmap, const RyRectangle &changed, Draw draw)
{
    RyGContextRef context = nullptr;
    if (!RyGContextCreateWithPixels(bitmap->width, bitmap->height, bitmap->stride, bitmap->pixels,
                                    true, context))
        return;
    RyGContextSetShouldAntialias(context, true);
    draw(context);
    RyGContextRelease(context);
    RyPaintUnlockPaints();
    RyBitmapNoteChangedRect(bitmap, changed);
}

} // namespace

void RyEditableImageRep::BeginShape(bool whole_snapshot)
{
    m_flags |= kRyEditFlagOperating;
    RySnapToGrid(m_x);
    RySnapToGrid(m_y);
    s_shape = {PictureX(m_x), PictureY(m_y), 1, 1};
    m_anchor_x = m_x;
    m_anchor_y = m_y;
    RyBitmapDestroy(m_snapshot);
    m_snapshot = nullptr;
    m_under_rect = {0, 0, 0, 0};
    m_keeps_under = !whole_snapshot;
    if (whole_snapshot && !RyScriptedDrag && !RyBitmapCopy(m_working, m_snapshot))
        m_snapshot = nullptr;
}

void RyEditableImageRep::DiscardSnapshot()
{
    RyBitmapDestroy(m_under);
    m_under = nullptr;
    m_under_capacity = 0;
    m_under_rect = {0, 0, 0, 0};
    m_keeps_under = false;
    if (RyScriptedDrag) return;
    RyBitmapDestroy(m_snapshot);
    m_snapshot = nullptr;
}

void RyEditableImageRep::KeepPreview()
{
    m_under_rect = {0, 0, 0, 0};
}

void RyEditableImageRep::RestoreUnderBand()
{
    if (m_under == nullptr || m_under_rect.width == 0 || m_under_rect.height == 0) return;
    RyBitmapBlit(m_under, m_working, 0, 0, m_under_rect.x, m_under_rect.y, m_under_rect.width,
                 m_under_rect.height);
    m_under_rect = {0, 0, 0, 0};
}

void RyEditableImageRep::KeepUnderBand(const RyRectangle &rect)
{
    // A scripted drag keeps nothing: its band stays, as its other shapes' previews do.
    if (RyScriptedDrag || rect.width == 0 || rect.height == 0) return;
    size_t pixels = size_t{rect.width} * rect.height;
    if (pixels > m_under_capacity)
    {
        RyBitmapDestroy(m_under);
        m_under_capacity = 0;
        if (!RyBitmapCreate(rect.width, rect.height, m_under))
        {
            // Without the pixels under it this band stays, as without a snapshot.
            m_under = nullptr;
            return;
        }
        m_under_capacity = pixels;
    }
    m_under->width = rect.width;
    m_under->height = rect.height;
    m_under->stride = uint32_t{rect.width} * 4;
    m_under->has_transparency = m_under->has_alpha = false;
    RyBitmapBlit(m_working, m_under, rect.x, rect.y, 0, 0, rect.width, rect.height);
    m_under_rect = rect;
}

RyRectangle RyEditableImageRep::ShapeArea(const RyRectangle &shape, int32_t extra) const
{
    RyRectangle area = RyRectangleInset(shape, int16_t(-PreviewMargin()));
    area.width = uint16_t(area.width + extra);
    area.height = uint16_t(area.height + extra);
    return RyRectangleClip(area, 0, 0, uint16_t(m_working->width), uint16_t(m_working->height));
}

RyRectangle RyEditableImageRep::RestorePreview(const RyRectangle &previous, const RyRectangle &next,
                                               int32_t extra)
{
    RyRectangle redraw = ShapeArea(RyRectangleUnion(previous, next), extra);
    if (m_keeps_under)
    {
        // Puts back the last band, after which the picture is what it was before it, then keeps
        // what the next one will cover.
        RestoreUnderBand();
        KeepUnderBand(ShapeArea(next, extra));
    }
    // Without a snapshot (a scripted drag takes none) the previous preview stays.
    else if (m_snapshot != nullptr)
        RyBitmapBlit(m_snapshot, m_working, redraw.x, redraw.y, redraw.x, redraw.y, redraw.width,
                     redraw.height);
    return ToCard(redraw);
}

RyRectangle RyEditableImageRep::ConstrainShape(bool line_mode)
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
    RyRectangle redraw = RestorePreview(s_shape, next, 1);
    s_shape = next;
    return redraw;
}

void RyEditableImageRep::FillPath(RyGPath *path, const RyRectangle &changed)
{
    DrawInto(m_working, changed,
             [path](RyGContextRef context)
             {
                 RyPaintSetFillPaint(context);
                 RyGContextBeginPath(context);
                 RyGContextAddPath(context, path);
                 RyGContextFill(context);
             });
}

void RyEditableImageRep::StrokePath(RyGPath *path, const RyRectangle &changed)
{
    DrawInto(m_working, changed,
             [path](RyGContextRef context)
             {
                 RyPaintSetStrokeStyle(context);
                 RyPaintSetStrokePaint(context);
                 RyGContextBeginPath(context);
                 RyGContextAddPath(context, path);
                 RyGContextStroke(context);
             });
}

void RyEditableImageRep::FillAndStrokeShape(RyGPath *path, const RyRectangle &changed)
{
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
    RyGPathAddLine(path, {PictureX(fx) + 0.5f, PictureY(fy) + 0.5f},
                   {PictureX(m_end_x) + 0.5f, PictureY(m_end_y) + 0.5f});
    StrokePath(path, PictureRect(redraw));
    RyGPathRelease(path);
    return redraw;
}

RyRectangle RyEditableImageRep::DrawRectangleShape(bool rounded)
{
    RyRectangle redraw = ConstrainShape(false);
    RyGPathRef path = nullptr;
    if (!RyGPathCreateMutable(path)) return redraw;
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
    RyRectangle redraw = ConstrainShape(false);
    RyGPathRef path = nullptr;
    if (!RyGPathCreateMutable(path)) return redraw;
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
    RyRectangle redraw = RestorePreview(s_shape, next, 0);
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
}

RyRectangle RyEditableImageRep::AppendCurvePoint()
{
    RyPaintPoints &points = RyPaintPointsBuffer;
    if (points.count == 0 || points.count + 1 >= points.capacity) return {0, 0, 0, 0};
    RyPoint last = points.points[points.count - 1];
    points.points[points.count++] = {m_x, m_y};
    RyRectangle redraw = RyRectangleInset(RyRectangleFromPoints(last.x, last.y, m_x, m_y),
                                          int16_t(-(RyPaint.line_size / 2 + 1)));
    RyGPathRef path = nullptr;
    if (RyGPathCreateMutable(path))
    {
        RyGPathAddLine(path, {PictureX(last.x) + 0.5f, PictureY(last.y) + 0.5f},
                       {PictureX(m_x) + 0.5f, PictureY(m_y) + 0.5f});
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
        RyGPathMoveTo(path, {points.points[0].x + 0.5f, points.points[0].y + 0.5f});
        for (uint32_t i = 0; i < points.count; i++)
            RyGPathLineTo(path, {points.points[i].x + 0.5f, points.points[i].y + 0.5f});
        if (RyPaint.filled && points.count > 2)
        {
            RyGPathCloseSubpath(path);
            FillPath(path, WholePicture());
        }
        StrokePath(path, WholePicture());
        RyGPathRelease(path);
    }
    RyMemoryDeleteArray(points.points);
    points = RyPaintPoints{};
    Redraw(m_image_rect);
}
