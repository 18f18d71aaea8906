// How a graphic's rectangle relates to its points: the room around the content for the stroke,
// the rectangle that follows the points, rescaling from a snapshot so that resizing back and
// forth is lossless, the outlines of the shape styles, and the hit test.
#include <cmath>
#include <numbers>

#include "controls/graphic/graphic.h"
#include "foundation/values/memory.h"
#include "objects/appearance/geometry.h"

namespace
{

// A pair with both coordinates equal to kRyPointSeparator marks a break in a point list and is no
// position, so bounds, scaling and flipping all have to pass over it.
bool IsSeparator(const RyPoint &point)
{
    return point.x == kRyPointSeparator && point.y == kRyPointSeparator;
}

} // namespace

// Gives the room in pixels that the stroke needs on each side of the content. Half the line size
// plus one is the base, so a line size of 4 gives 3; joins, caps and arrows can ask for more.
int32_t RyGraphic::GetExtent() const
{
    int32_t w = m_line_size;
    uint32_t style = GetStyle();
    if (style == kRyGraphicRectangle || style == kRyGraphicRoundRect || style == kRyGraphicOval)
        return w / 2 + 1;
    // A mitred corner can reach out by the line size times the limit: line size 4 with a drawn
    // limit of 10 makes w 40 and the extent 21.
    if ((style == kRyGraphicPolygon || style == kRyGraphicCurve) &&
        GetJoinStyle() == kRyGraphicJoinMiter && GetDrawnMiterLimit() > 1)
        w = int32_t(std::ceil(m_line_size * GetDrawnMiterLimit()));
    // The corner of a square cap on a slanted line lies further out by the square root of two, so
    // line size 4 becomes 6 and the extent 4.
    if (style != kRyGraphicRegular && GetCapStyle() == kRyGraphicCapSquare)
        w = std::max(w, int32_t(std::ceil(w * 1.414213562)));
    // Arrows replace whatever was worked out above instead of adding to it. With arrow size 3 and
    // line size 4 the result is (11 * 4 >> 3) + 3 + 2 = 10.
    if ((GetFlags() & (kRyGraphicFlagStartArrow | kRyGraphicFlagEndArrow)) != 0)
        return int32_t(uint16_t(((m_arrow_size + 8) * m_line_size >> 3) + m_arrow_size + 2));
    return w / 2 + 1;
}

// Finds the bounds of the marker's points, leaving out separators. It returns false and leaves the
// four results untouched when there is no real point, so callers set them to zero first.
bool RyGraphic::GetMarkerBox(int32_t &r_left, int32_t &r_top, int32_t &r_right,
                             int32_t &r_bottom) const
{
    bool any = false;
    for (const RyPoint &point : m_marker_points)
    {
        if (IsSeparator(point)) continue;
        r_left = any ? std::min<int32_t>(r_left, point.x) : point.x;
        r_right = any ? std::max<int32_t>(r_right, point.x) : point.x;
        r_top = any ? std::min<int32_t>(r_top, point.y) : point.y;
        r_bottom = any ? std::max<int32_t>(r_bottom, point.y) : point.y;
        any = true;
    }
    return any;
}

// Grows a content rectangle to the control's rectangle. GetContentRect takes the same steps
// backwards, including the early return, so a change to the room given here has to be made there
// as well.
RyRectangle RyGraphic::GetOuterRect(const RyRectangle &content) const
{
    if ((GetFlags() & kRyGraphicFlagDontResize) != 0 || m_line_size == 0) return content;
    int32_t e = GetExtent();
    int32_t x = content.x - e, y = content.y - e;
    int32_t w = content.width + 2 * e, h = content.height + 2 * e;
    if (GetStyle() == kRyGraphicPolygon)
    {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        // Marker coordinates are relative to the vertex they are drawn on, so only the part left
        // of or above zero moves the origin. With left -3, right 5 and a marker line size of 2, m
        // is 2, x moves back by 5 and w grows by 3 + 5 + 4 = 12.
        if ((GetFlags() & kRyGraphicFlagMarkerDrawn) != 0 && GetMarkerBox(left, top, right, bottom))
        {
            int32_t grow_left = left < 0 ? -left : 0, grow_top = top < 0 ? -top : 0;
            int32_t m = m_marker_line_size / 2 + 1;
            x -= grow_left + m;
            y -= grow_top + m;
            w += grow_left + std::max(right, 0) + 2 * m;
            h += grow_top + std::max(bottom, 0) + 2 * m;
        }
        else if ((GetFlags() & kRyGraphicFlagMarkerDrawn) == 0)
        {
            // A polygon without markers is kept at least 8 pixels on a side and stays centred: a
            // width of 5 moves x back by 1 and becomes 8.
            if (w < 8)
            {
                x -= (8 - w) / 2;
                w = 8;
            }
            if (h < 8)
            {
                y -= (8 - h) / 2;
                h = 8;
            }
        }
    }
    return {int16_t(x), int16_t(y), uint16_t(w), uint16_t(h)};
}

// Takes the stroke and marker room off the control's rectangle to find where the points lie. An
// outer width of 100 with an extent of 3 leaves 94, starting 3 pixels in.
RyRectangle RyGraphic::GetContentRect(const RyRectangle &outer) const
{
    if ((GetFlags() & kRyGraphicFlagDontResize) != 0 || m_line_size == 0) return outer;
    int32_t e = GetExtent();
    int32_t x = outer.x + e, y = outer.y + e;
    int32_t w = outer.width - 2 * e, h = outer.height - 2 * e;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    if (GetStyle() == kRyGraphicPolygon && (GetFlags() & kRyGraphicFlagMarkerDrawn) != 0 &&
        GetMarkerBox(left, top, right, bottom))
    {
        int32_t grow_left = left < 0 ? -left : 0, grow_top = top < 0 ? -top : 0;
        int32_t m = m_marker_line_size / 2 + 1;
        x += grow_left + m;
        y += grow_top + m;
        w -= grow_left + std::max(right, 0) + 2 * m;
        h -= grow_top + std::max(bottom, 0) + 2 * m;
        // With markers drawn the content keeps at least one pixel on a side, however small the
        // outer rectangle is.
        w = std::max(w, 1);
        h = std::max(h, 1);
    }
    // The sides are held at zero before the cast, since a negative one would wrap to a huge
    // unsigned width or height.
    return {int16_t(x), int16_t(y), uint16_t(std::max(w, 0)), uint16_t(std::max(h, 0))};
}

// Makes the rectangle follow the points, the reverse of SetRect. It does nothing for styles
// without points, when kRyGraphicFlagDontResize is set, or when the list holds no real point.
void RyGraphic::ComputeRectFromPoints()
{
    if (!IsPointStyle(GetStyle()) || (GetFlags() & kRyGraphicFlagDontResize) != 0) return;
    bool any = false;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    for (const RyPoint &point : m_points)
    {
        if (IsSeparator(point)) continue;
        left = any ? std::min<int32_t>(left, point.x) : point.x;
        right = any ? std::max<int32_t>(right, point.x) : point.x;
        top = any ? std::min<int32_t>(top, point.y) : point.y;
        bottom = any ? std::max<int32_t>(bottom, point.y) : point.y;
        any = true;
    }
    if (!any) return;
    RyRectangle content = {int16_t(left), int16_t(top), uint16_t(right - left),
                           uint16_t(bottom - top)};
    // The base class's SetRect is called on purpose: the graphic's own would move or rescale the
    // very points this rectangle was just taken from.
    RyControl::SetRect(GetOuterRect(content));
}

// Moves or resizes the graphic together with its points and gradients. The handles are redrawn
// before and after, so that both their old and new places are refreshed.
void RyGraphic::SetRect(const RyRectangle &rect)
{
    RedrawEditHandles();
    const RyRectangle current = GetRect();
    if (!m_points.empty())
    {
        // A pure move shifts the points exactly and drops the snapshot; the next resize takes a
        // new one from the shifted points.
        if (rect.width == current.width && rect.height == current.height)
        {
            RyOffsetPoints(m_points.data(), uint32_t(m_points.size()), int16_t(rect.x - current.x),
                           int16_t(rect.y - current.y));
            m_snapshot.clear();
        }
        else
        {
            RyRectangle target = GetContentRect(rect);
            // The snapshot is taken at the first resize, relative to its content rectangle, and
            // kept for those that follow. Each size is then computed from the same original
            // points, so rounding does not build up. It is indexed in step with m_points, so code
            // that changes the number of points must clear it.
            if (m_snapshot.empty())
            {
                m_snapshot_rect = GetContentRect(current);
                m_snapshot = m_points;
                RyOffsetPoints(m_snapshot.data(), uint32_t(m_snapshot.size()),
                               int16_t(-m_snapshot_rect.x), int16_t(-m_snapshot_rect.y));
            }
            for (size_t i = 0; i < m_points.size(); i++)
            {
                const RyPoint &s = m_snapshot[i];
                if (IsSeparator(s))
                {
                    // A separator is copied as it is, because scaling would turn it into an
                    // ordinary point and join two parts of the outline.
                    m_points[i] = s;
                    continue;
                }
                m_points[i] = {
                    RescaleSnapshot(s.x, i, m_snapshot_rect.width, target.x, target.width, true),
                    RescaleSnapshot(s.y, i, m_snapshot_rect.height, target.y, target.height,
                                    false)};
            }
        }
    }
    // The gradients have to be laid out before the base class stores the new rectangle, as
    // RelayoutGradient reads the old one from GetRect.
    for (RyGraphicGradient *gradient : {m_fill_gradient.get(), m_stroke_gradient.get()})
        if (gradient != nullptr) RelayoutGradient(*gradient, rect);
    RyControl::SetRect(rect);
    ClearVertexCache();
    RedrawEditHandles();
}

// A move only offsets the gradient; a resize maps it from the old content rectangle to the new
// one. GetRect must still return the old rectangle.
void RyGraphic::RelayoutGradient(RyGraphicGradient &gradient, const RyRectangle &rect) const
{
    const RyRectangle &current = GetRect();
    if (rect.width == current.width && rect.height == current.height)
        gradient.Offset(rect.x - current.x, rect.y - current.y);
    else
        gradient.FollowContent(GetContentRect(current), GetContentRect(rect));
}

// Maps one snapshot coordinate to the target side: value 50 of a side of 100, with target 200 and
// origin 10, gives 10 + 50 * 200 / 100 = 110.
int16_t RyGraphic::RescaleSnapshot(int16_t value, size_t index, uint16_t side, int16_t origin,
                                   uint16_t target, bool horizontal) const
{
    // Back at the side the snapshot was taken at, the points are where they were.
    if (target == side) return int16_t(origin + value);
    // Two points on one vertical or horizontal would leave the line without a side to grow
    // along: the second one stands a pixel further, and the side with it.
    int32_t scaled = value;
    int32_t span = side;
    if (m_snapshot.size() == 2)
    {
        bool shared =
            horizontal ? m_snapshot[0].x == m_snapshot[1].x : m_snapshot[0].y == m_snapshot[1].y;
        // A vertical line has side 0 and both x values 0. Widened to 20, the span becomes 1, the
        // first point stays at the origin and the second lands at origin + 1 * 20 / 1.
        if (shared)
        {
            span++;
            if (index == 1) scaled++;
        }
    }
    // Three or more points on one vertical or horizontal still have a zero span; they stay in
    // line, and the division by zero is avoided.
    if (span == 0) return int16_t(origin + value);
    return int16_t(origin + int64_t(scaled) * target / span);
}

// Mirrors only the snapshot and the gradients' captures, so that later resizes start from the
// flipped shape; m_points is not touched here. In a snapshot 100 wide, x 20 becomes 80.
void RyGraphic::FlipHorizontally()
{
    for (RyPoint &point : m_snapshot)
        if (!IsSeparator(point)) point.x = int16_t(m_snapshot_rect.width - point.x);
    for (RyGraphicGradient *gradient : {m_fill_gradient.get(), m_stroke_gradient.get()})
        if (gradient != nullptr) gradient->FlipCaptureHorizontally();
}

void RyGraphic::FlipVertically()
{
    for (RyPoint &point : m_snapshot)
        if (!IsSeparator(point)) point.y = int16_t(m_snapshot_rect.height - point.y);
    for (RyGraphicGradient *gradient : {m_fill_gradient.get(), m_stroke_gradient.get()})
        if (gradient != nullptr) gradient->FlipCaptureVertically();
}

// Places the vertices on an ellipse one pixel inside the rectangle, starting at m_angle degrees. A
// 100 by 100 rectangle at the origin with angle 0 has centre 50, radius 49 and its first vertex at
// (99, 50).
std::vector<RyPoint> RyGraphic::ComputeRegularVertices() const
{
    const RyRectangle &r = GetRect();
    int32_t cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    int32_t rx = r.width / 2 - 1, ry = r.height / 2 - 1;
    double a0 = m_angle * 2 * std::numbers::pi / 360;
    std::vector<RyPoint> vertices;
    vertices.reserve(m_poly_sides + 1u);
    for (uint32_t k = 0; k < m_poly_sides; k++)
    {
        double a = a0 + k * 2 * std::numbers::pi / m_poly_sides;
        vertices.push_back(
            {int16_t(cx + int32_t(std::cos(a) * rx)), int16_t(cy + int32_t(std::sin(a) * ry))});
    }
    // The first vertex is repeated at the end so that the polyline also covers the closing side.
    vertices.push_back(vertices.front());
    return vertices;
}

std::vector<RyPoint> RyGraphic::GetRectanglePoints() const
{
    const RyRectangle &r = GetRect();
    int16_t right = int16_t(r.x + r.width), bottom = int16_t(r.y + r.height);
    return {{r.x, r.y}, {right, r.y}, {right, bottom}, {r.x, bottom}};
}

namespace
{

// Copies the computed array into the vector and frees it. On failure r_points keeps what it held.
bool ArcPoints(std::vector<RyPoint> &r_points, const RyRectangle &rect, uint16_t radius,
               int32_t start, int32_t arc, uint32_t flags)
{
    RyPoint *points = nullptr;
    uint16_t count = 0;
    if (!RyComputeArcPoints(points, count, rect, radius, start, arc, flags)) return false;
    r_points.assign(points, points + count);
    RyMemoryDeleteArray(points);
    return true;
}

} // namespace

bool RyGraphic::GetRoundRectPoints(std::vector<RyPoint> &r_points) const
{
    return ArcPoints(r_points, GetRect(), m_round_radius, 0, 0, GetFlags());
}

bool RyGraphic::GetOvalPoints(std::vector<RyPoint> &r_points) const
{
    const RyRectangle &r = GetRect();
    return ArcPoints(r_points, r, std::max(r.width, r.height) / 2, m_start_angle, m_arc_angle,
                     GetFlags());
}

// The shape itself is tested only for a probe whose overlap is at most 2 by 2 pixels, as with a
// click. A larger overlap, or a selected graphic, counts as hit anywhere in the rectangle.
bool RyGraphic::Intersects(const RyRectangle &probe)
{
    if ((GetFlags() & kRyObjectFlagVisible) == 0 && !GetShowInvisibles()) return false;
    RyRectangle hit = RyRectangleIntersect(probe, GetRect());
    if (hit.width == 0 || hit.height == 0) return false;
    if (HasState(kRyControlStateSelected) || hit.width > 2 || hit.height > 2) return true;
    if (m_edit_tool != nullptr && m_edit_tool->HitHandle(hit.x, hit.y) != -1) return true;
    return HitsShape(hit.x, hit.y);
}

// Unfilled shapes are hit on their line alone, filled ones inside as well.
bool RyGraphic::HitsShape(int16_t px, int16_t py)
{
    bool filled = (GetFlags() & kRyObjectFlagOpaque) != 0;
    const RyRectangle &r = GetRect();
    uint32_t count = uint32_t(m_points.size());
    switch (GetStyle())
    {
    case kRyGraphicRectangle:
    case kRyGraphicRoundRect:
    {
        if (filled) return true;
        int32_t inset = m_line_size;
        if ((GetFlags() & kRyObjectFlagShowBorder) != 0) inset += GetBorderWidth();
        RyRectangle inner = RyRectangleInset(r, int16_t(inset));
        return !RyRectangleContainsPoint(inner, px, py);
    }
    case kRyGraphicPolygon:
    case kRyGraphicCurve:
        // With fewer than two points there is no line to test, so the whole rectangle counts and
        // the graphic can still be picked.
        if (count < 2) return true;
        if (filled && RyPolygonContainsPoint(m_points.data(), count, px, py)) return true;
        return RyPolylineHitTest(m_points.data(), count, px, py, m_line_size);
    case kRyGraphicLine:
        return RyPolylineHitTest(m_points.data(), count, px, py, m_line_size);
    case kRyGraphicRegular:
    {
        // The vertices are computed on first use and kept until the cache is cleared, which
        // SetRect does because they depend on the rectangle.
        if (m_vertices.empty()) m_vertices = ComputeRegularVertices();
        uint32_t n = uint32_t(m_vertices.size());
        if (RyPolylineHitTest(m_vertices.data(), n, px, py, m_line_size)) return true;
        return filled && RyPolygonContainsPoint(m_vertices.data(), n, px, py);
    }
    case kRyGraphicOval:
    {
        if (r.width <= 4 || r.height <= 4) return true;
        double rx = r.width / 2 + 1, ry = r.height / 2 + 1;
        double dx = std::fabs(px - (r.x + rx)), dy = std::fabs(py - (r.y + ry));
        if ((dx / rx) * (dx / rx) + (dy / ry) * (dy / ry) > 1) return false;
        if (filled) return true;
        // The line is the ring between two ellipses. For a 100 by 60 oval at the origin with line
        // size 4, the outer radius is 51 and the inner 45, so the point (3, 31), 48 from the
        // centre, is a hit.
        double irx = rx - 2 - m_line_size, iry = ry - 2 - m_line_size;
        // The line is thick enough to leave no hole, so any point within the outer ellipse is on
        // it.
        if (irx <= 0 || iry <= 0) return true;
        return (dx / irx) * (dx / irx) + (dy / iry) * (dy / iry) > 1;
    }
    default:
        return false;
    }
}
