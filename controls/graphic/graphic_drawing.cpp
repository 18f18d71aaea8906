// The graphic drawn through the card's context: the fill, the stroke with its dashes, caps,
// joins and arrow heads, the markers at a polygon's vertices, the label, then the border.
#include <cmath>
#include <numbers>

#include "controls/graphic/graphic.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "objects/appearance/font_cache.h"
#include "objects/appearance/geometry.h"
#include "objects/appearance/text_style.h"
#include "stack/core/stack.h"
#include "stack/drawing/context.h"
#include "stack/drawing/path.h"

namespace
{

// The kind of a raised border.
constexpr uint32_t kRaisedBorder = 1;

// Both coordinates must match, so a point such as (-32768, 5) is still an ordinary vertex.
bool IsSeparator(const RyPoint &point)
{
    return point.x == kRyPointSeparator && point.y == kRyPointSeparator;
}

// Where the line style of every stroke and fill goes back to.
void ResetLine(RyContext &context)
{
    // Strokes leave their width and dash style set in the context, so Draw calls this before the
    // border, and FillShape after an inset fill.
    context.SetLineAttributes(0, kRyLineSolid, kRyCapButt, kRyJoinBevel);
}

// The graphic's join numbering in the context's.
uint16_t ContextJoin(uint32_t join)
{
    // A value outside the three joins falls to round.
    switch (join)
    {
    case kRyGraphicJoinMiter:
        return kRyJoinMiter;
    case kRyGraphicJoinBevel:
        return kRyJoinBevel;
    default:
        return kRyJoinRound;
    }
}

// Calls the action for each run of the list, separators left out.
template <typename Action> void ForEachRun(const std::vector<RyPoint> &points, Action action)
{
    // For A, B, separator, C the action gets (A, 2) and then (C, 1). Leading, trailing or doubled
    // separators give empty runs, which are skipped. The pointer handed over points into the list
    // itself, so the action must not change that list.
    size_t start = 0;
    while (start < points.size())
    {
        size_t stop = start;
        while (stop < points.size() && !IsSeparator(points[stop]))
            stop++;
        if (stop > start) action(points.data() + start, uint16_t(stop - start));
        start = stop + 1;
    }
}

} // namespace

// Fills either the whole list as one path, where the rule decides what overlapping runs cover, or
// each run as a polygon of its own, where the rule plays no part. The caller sets the colour
// beforehand; shape bodies and vertex markers both come through here.
void RyGraphic::FillPoints(RyContext &context, const std::vector<RyPoint> &points)
{
    uint32_t rule = GetFillRule();
    // The path needs both a fill rule and antialiasing; with either one missing, the runs are
    // filled separately.
    if (rule != kRyGraphicFillRuleNone && (GetFlags() & kRyGraphicFlagAntialiased) != 0)
    {
        RyPath *path = RyPath::CreatePolygonWithGaps(points.data(), uint16_t(points.size()), true);
        if (path == nullptr) return;
        context.FillPath(path, rule == kRyGraphicFillRuleEvenOdd);
        // The path is created for this one fill, so it is released here once the context has used
        // it.
        RyPath::Release(path);
        return;
    }
    ForEachRun(points,
               [&](const RyPoint *run, uint16_t count)
               {
                   // One or two points enclose nothing.
                   if (count <= 2) return;
                   bool one_x = true, one_y = true;
                   for (uint16_t i = 1; i < count; i++)
                   {
                       one_x = one_x && run[i].x == run[0].x;
                       one_y = one_y && run[i].y == run[0].y;
                   }
                   // A run lying on one vertical or horizontal line has no area and is left out. A
                   // slanted one such as (0,0), (5,5), (9,9) is not caught by this test and still
                   // goes to the context.
                   if (!one_x && !one_y) context.FillPolygon(run, count);
               });
}

// Strokes each run with the colour, width, cap and join already set in the context, so callers set
// those first.
void RyGraphic::StrokePoints(RyContext &context, const std::vector<RyPoint> &points)
{
    bool antialiased = (GetFlags() & kRyGraphicFlagAntialiased) != 0;
    ForEachRun(points,
               [&](const RyPoint *run, uint16_t count)
               {
                   bool all_equal = true;
                   for (uint16_t i = 1; i < count; i++)
                       all_equal = all_equal && run[i].x == run[0].x && run[i].y == run[0].y;
                   // A run of one place is a dot, which butt caps leave without area.
                   if (all_equal && count > 1 && antialiased)
                   {
                       if (GetCapStyle() != kRyGraphicCapButt) context.DrawLines(run, 1, false);
                       return;
                   }
                   // A run that ends on its first point, such as (0,0), (10,0), (10,10), (0,0), is
                   // passed as closed, with the repeated point still in the count.
                   bool closed =
                       count > 1 && run[0].x == run[count - 1].x && run[0].y == run[count - 1].y;
                   context.DrawLines(run, count, closed);
               });
}

// Fills a triangle whose direction is that of the segment between the two points. Its tip lies
// beyond the end point and its two back corners lie behind it, so the head covers the line's end.
// It uses the stroke colour or gradient still set by StrokeShape.
void RyGraphic::DrawArrowHead(RyContext &context, RyPoint from, RyPoint to)
{
    // Two equal points give no direction to turn the head to.
    if (m_arrow_size == 0 || (from.x == to.x && from.y == to.y)) return;
    double theta = std::atan2(double(to.y - from.y), double(to.x - from.x));
    // The length grows with the arrow size and, in eighths, with the line size. Arrow size 3 gives
    // (11 * 1 >> 3) + 5 = 6 for a line of 1, and 11 + 5 = 16 for a line of 8.
    double length = uint16_t(((m_arrow_size + 8) * m_line_size >> 3) + m_arrow_size + 2);
    RyPoint head[3];
    // The corners are the tip and 135 degrees to either side. For length 6 and a segment pointing
    // right they fall at +6 along the line, and at -4 along it and 4 to each side.
    const double turns[3] = {0, 3 * std::numbers::pi / 4, -3 * std::numbers::pi / 4};
    for (int i = 0; i < 3; i++)
        head[i] = {int16_t(to.x + int32_t(length * std::cos(theta + turns[i]))),
                   int16_t(to.y + int32_t(length * std::sin(theta + turns[i])))};
    context.FillPolygon(head, 3);
}

void RyGraphic::FillShape(RyContext &context, const RyRectangle &frame)
{
    SetDrawingColor(context, kRyColorBack, false, false, false);
    // The context is lent the gradient for this fill and it is taken back at the end; otherwise
    // the stroke that follows would be painted with it.
    if (m_fill_gradient != nullptr) context.SetGradientFill(&m_fill_gradient->GetFill());
    uint32_t style = GetStyle();
    // The outlined shapes fill to the middle of their stroke, so the two share its centre line.
    bool inset = m_line_size != 0 && (style == kRyGraphicRectangle ||
                                      style == kRyGraphicRoundRect || style == kRyGraphicOval);
    if (inset) context.SetLineAttributes(m_line_size, kRyLineSolid, kRyCapButt, kRyJoinBevel);
    switch (style)
    {
    case kRyGraphicRectangle:
        context.FillRect(frame, inset);
        break;
    case kRyGraphicRoundRect:
        context.FillRoundRect(frame, m_round_radius, inset);
        break;
    case kRyGraphicPolygon:
    case kRyGraphicCurve:
        FillPoints(context, m_points);
        break;
    case kRyGraphicOval:
        context.FillSegment(frame, m_start_angle, m_arc_angle, inset);
        break;
    case kRyGraphicRegular:
        // Draw computes the vertices before calling this, as nothing here fills an empty cache.
        context.FillPolygon(m_vertices.data(), uint16_t(m_vertices.size()));
        break;
    // A line has no inside, so it is not filled even when the filled flag is on.
    default:
        break;
    }
    if (inset) ResetLine(context);
    if (m_fill_gradient != nullptr) context.SetGradientFill(nullptr);
}

// Draw calls this for a non-zero line size, after the fill. Each style sets its own caps and
// joins; only the point styles in the default case use the graphic's cap and join properties.
void RyGraphic::StrokeShape(RyContext &context, const RyRectangle &frame)
{
    SetDrawingColor(context, kRyColorFore, false, false, false);
    if (m_stroke_gradient != nullptr) context.SetGradientFill(&m_stroke_gradient->GetFill());
    uint16_t line = kRyLineSolid;
    if (!m_dashes.empty())
    {
        context.SetDashes(0, m_dashes.data(), uint16_t(m_dashes.size()));
        line = kRyLineOnOffDash;
    }
    bool filled = (GetFlags() & kRyObjectFlagOpaque) != 0;
    switch (GetStyle())
    {
    case kRyGraphicRectangle:
        // A rectangle's corners are always square, whatever the joins of the other styles.
        context.SetLineAttributes(m_line_size, line, kRyCapButt, kRyJoinMiter);
        context.SetMiterLimit(10.0);
        context.DrawRect(frame, true);
        break;
    case kRyGraphicRoundRect:
        context.SetLineAttributes(m_line_size, line, kRyCapButt, kRyJoinBevel);
        context.DrawRoundRect(frame, m_round_radius, true);
        break;
    case kRyGraphicRegular:
        context.SetLineAttributes(m_line_size, line, kRyCapButt, kRyJoinRound);
        context.DrawLines(m_vertices.data(), uint16_t(m_vertices.size()), true);
        break;
    case kRyGraphicOval:
        context.SetLineAttributes(m_line_size, line, kRyCapButt, kRyJoinBevel);
        // A filled partial oval is stroked as a segment to match its fill; an unfilled or full one
        // is stroked as an arc.
        if (filled && m_arc_angle != 360)
            context.DrawSegment(frame, m_start_angle, m_arc_angle, true);
        else
            context.DrawArc(frame, m_start_angle, m_arc_angle, true);
        break;
    default:
    {
        bool start = (GetFlags() & kRyGraphicFlagStartArrow) != 0;
        bool end = (GetFlags() & kRyGraphicFlagEndArrow) != 0;
        bool antialiased = (GetFlags() & kRyGraphicFlagAntialiased) != 0;
        // Unsmoothed arrowed lines end flat so that the head covers the line's end.
        uint16_t cap = kRyCapButt;
        // Cap styles run from 1 to 3, so adding 4 for a start arrow and 8 for an end arrow keeps
        // the three apart: round caps with an end arrow give 2 + 8 = 10.
        if (antialiased || (!start && !end))
            cap = uint16_t(GetCapStyle() + (start ? 4 : 0) + (end ? 8 : 0));
        uint32_t join = GetJoinStyle();
        context.SetLineAttributes(m_line_size, line, cap, ContextJoin(join));
        if (join == kRyGraphicJoinMiter) context.SetMiterLimit(GetDrawnMiterLimit());
        StrokePoints(context, m_points);
        size_t n = m_points.size();
        // Heads go on the two ends of the whole list, not on each run, and each takes its
        // direction from the neighbouring point.
        if (n > 1)
        {
            if (start) DrawArrowHead(context, m_points[1], m_points[0]);
            if (end) DrawArrowHead(context, m_points[n - 2], m_points[n - 1]);
        }
        break;
    }
    }
    if (m_stroke_gradient != nullptr) context.SetGradientFill(nullptr);
}

// Moves one copy of the marker from vertex to vertex, leaving the stored marker points as they
// are. For vertices (10,10) and (30,15) the copy is shifted by (10,10) and then by (20,5).
void RyGraphic::DrawMarkers(RyContext &context)
{
    bool filled = (GetFlags() & kRyGraphicFlagMarkerFilled) != 0;
    if (m_marker_line_size == 0 && !filled) return;
    SetDrawingColor(context, kRyColorHilite, false, false, false);
    context.SetLineAttributes(m_marker_line_size, kRyLineSolid, kRyCapRound, kRyJoinRound);
    std::vector<RyPoint> marker = m_marker_points;
    RyPoint at = {0, 0};
    for (const RyPoint &point : m_points)
    {
        // The last position stays unchanged across a separator, so the next shift is still
        // measured from where the copy really is.
        if (IsSeparator(point)) continue;
        RyOffsetPoints(marker.data(), uint32_t(marker.size()), int16_t(point.x - at.x),
                       int16_t(point.y - at.y));
        at = point;
        if (filled)
        {
            // The fill takes the border colour; the hilite colour is set again afterwards for the
            // outline.
            SetDrawingColor(context, kRyColorBorder, false, false, false);
            FillPoints(context, marker);
            SetDrawingColor(context, kRyColorHilite, false, false, false);
        }
        if (m_marker_line_size != 0) StrokePoints(context, marker);
    }
}

void RyGraphic::DrawLabel(RyContext &context, const RyRectangle &frame)
{
    // The label comes back retained, and the owner releases it on every return.
    RyOwned<RyString> label(GetEffectiveLabel());
    uint32_t length = RyStringGetLength(label);
    if (length == 0) return;
    std::vector<RyRange> lines;
    // "ab\ncd" gives the ranges {0, 2} and {3, 2}. A line feed at the end adds an empty last line,
    // which still counts in the height of the block.
    for (uint32_t start = 0;;)
    {
        uint32_t end = length;
        if (!RyStringFirstIndexOfChar(label, '\n', start, kRyStringOptionExact, end)) end = length;
        lines.push_back({start, end - start});
        if (end >= length) break;
        start = end + 1;
    }
    SetDrawingColor(context, kRyColorFore, false, false, false);
    RyFont *font = GetFont();
    double ascent = RyFontGetAscent(font), descent = RyFontGetDescent(font);
    double leading = RyFontGetLeading(font);
    const int16_t(&margins)[4] = GetMargins();
    int32_t left = margins[0], right = margins[1], top = margins[2], bottom = margins[3];
    int32_t border = GetBorderWidth();
    // Unequal margins move the centre: a width of 100 with margins of 10 and 20 puts it at 10 + 35
    // = 45.
    int32_t centre_x = frame.x + left + ((frame.width - right - left) >> 1);
    int32_t centre_y = frame.y + top + ((frame.height - bottom - top) >> 1);
    double line_height = ascent + descent + leading;
    // The value is a baseline. With ascent 10, descent 4 and leading 2, a single line sits 3 below
    // the centre, while two lines start 5 above it and the second follows 16 lower.
    double y = lines.size() == 1
                   ? centre_y + std::round((ascent - descent) * 0.5)
                   : centre_y - lines.size() * line_height * 0.5 + leading * 0.5 + ascent;
    RyGAffineTransform transform = {1, 0, 0, 1, 0, 0};
    if (auto *stack = dynamic_cast<RyStack *>(GetStack())) transform = stack->GetDeviceTransform();
    uint32_t align = GetFlags() & kRyTextAlignMask;
    for (const RyRange &line : lines)
    {
        RyOwned<RyString> text;
        if (!RyStringCopySubstring(label, line, text.out())) return;
        int32_t width = RyFontMeasureTextRounded(font, text, transform);
        // Zero alignment bits mean left, and any value other than left or right is centred.
        double x = align == kRyTextAlignRight ? frame.x + frame.width - right - border - width + 2
                   : align == 0               ? frame.x + left + border - 2
                                              : centre_x - width / 2.0;
        // The baseline is cut to a whole number only here; the running value keeps its fraction,
        // so rounding does not build up from line to line.
        context.DrawText(float(int32_t(x)), int16_t(y), text, font, false, false, false, false);
        y += line_height;
    }
}

// Paints from back to front, ignoring the dirty rectangle. An isolated draw leaves opacity, ink
// and the Begin and End pair alone; a sprite draw keeps the opacity and ink already in the
// context.
void RyGraphic::Draw(RyContext &context, const RyRectangle &, bool isolated, bool sprite)
{
    bool antialiased = (GetFlags() & kRyGraphicFlagAntialiased) != 0;
    context.SetQuality(antialiased ? 1 : 0);
    if (!isolated)
    {
        // An opacity of 50 becomes 50 * 255 / 100 = 127.
        if (!sprite)
        {
            // The object keeps its opacity in percent; the context takes 0 to 255.
            context.SetOpacity(uint8_t(uint32_t(GetOpacity()) * 255 / 100));
            context.SetInk(GetInk());
        }
        bool begun = GetBitmapEffects() != nullptr
                         ? context.BeginWithEffects(*GetBitmapEffects(), GetRect())
                         : context.Begin(m_stroke_gradient != nullptr ||
                                         (context.GetType() == kRyContextTypePrinting &&
                                          m_fill_gradient != nullptr));
        if (!begun) return;
    }
    bool border = (GetFlags() & kRyObjectFlagShowBorder) != 0;
    // Shape and label are laid out inside the border, which is itself drawn on the full rectangle.
    RyRectangle frame = border ? RyRectangleInset(GetRect(), int16_t(GetBorderWidth())) : GetRect();
    // The vertices are computed on the first draw after the cache is cleared, and before the fill
    // and stroke that read them.
    if (GetStyle() == kRyGraphicRegular && m_vertices.empty())
        m_vertices = ComputeRegularVertices();
    if ((GetFlags() & kRyObjectFlagOpaque) != 0) FillShape(context, frame);
    if (m_line_size != 0) StrokeShape(context, frame);
    if (GetStyle() == kRyGraphicPolygon && (GetFlags() & kRyGraphicFlagMarkerDrawn) != 0 &&
        !m_points.empty() && !m_marker_points.empty())
        DrawMarkers(context);
    if ((GetFlags() & kRyGraphicFlagShowName) != 0) DrawLabel(context, frame);
    ResetLine(context);
    context.SetQuality(0);
    if (border)
    {
        if ((GetFlags() & kRyObjectFlagThreeD) != 0)
            RyObject::Draw3DBorder(context, GetRect(), kRaisedBorder, GetBorderWidth());
        else
            DrawBorder(context, GetRect(), GetBorderWidth());
    }
    // The handles go over the shape; the card has no selection layer of its own yet.
    if (m_edit_tool != nullptr) m_edit_tool->Draw(context);
    if (!isolated) context.End();
    context.SetQuality(0);
}
