// The graphic's settings, flags and point lists: defaults, the copy, the setters with their
// limits, and the ends of every change.
#include "controls/graphic/graphic.h"

#include <new>

#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/values/name.h"
#include "objects/appearance/geometry.h"
#include "objects/appearance/text_style.h"
#include "stack/control/kinds.h"

namespace
{

// The two fill-rule bits: "none" alone, "nonzero" alone, both for "evenodd".
constexpr uint32_t kFillRuleBits = kRyGraphicFlagFillNone | kRyGraphicFlagFillNonZero;
// Miter alone means miter and both bits mean bevel. Round alone and no bit at all both read as
// round.
constexpr uint32_t kJoinBits = kRyGraphicFlagJoinRound | kRyGraphicFlagJoinMiter;

uint16_t ReduceAngle(int64_t angle)
{
    // The remainder takes the sign of the angle, so -90 leaves -90 and needs a full turn added to
    // give 270. The result lies between 0 and 359 and fits the 16-bit fields.
    int64_t reduced = angle % 360;
    return uint16_t(reduced < 0 ? reduced + 360 : reduced);
}

} // namespace

RyGraphic::RyGraphic()
{
    // The base class's flags are adjusted, not replaced, so those not named here stay as RyControl
    // set them.
    uint32_t flags = GetFlags() & ~(kRyObjectFlagOpaque | kRyObjectFlagShowBorder |
                                    kRyObjectFlagTraversalOn | kRyGraphicFlagStyle);
    flags |= kRyGraphicFlagAntialiased | kRyGraphicFlagRoundEnds | kRyTextAlignCenter |
             kRyGraphicFlagFillNone;
    SetFlags(flags);
}

// The vertex cache and the snapshot are the source's own: the copy works them out again.
RyGraphic::RyGraphic(const RyGraphic &source)
    : RyControl(source), m_line_size(source.m_line_size), m_angle(source.m_angle),
      m_start_angle(source.m_start_angle), m_arc_angle(source.m_arc_angle),
      m_round_radius(source.m_round_radius), m_arrow_size(source.m_arrow_size),
      m_poly_sides(source.m_poly_sides), m_marker_line_size(source.m_marker_line_size),
      m_dashes(source.m_dashes), m_points(source.m_points), m_marker_points(source.m_marker_points),
      m_miter_limit(source.m_miter_limit)
{
    // The label is shared by taking another reference, while the gradients are duplicated so that
    // a change to one graphic does not show in the other. Their Copy leaves the capture behind.
    if (source.m_label != nullptr) m_label.reset(RyValueRetain(source.m_label.get()));
    if (source.m_fill_gradient != nullptr)
        m_fill_gradient = std::make_unique<RyGraphicGradient>(source.m_fill_gradient->Copy());
    if (source.m_stroke_gradient != nullptr)
        m_stroke_gradient = std::make_unique<RyGraphicGradient>(source.m_stroke_gradient->Copy());
}

RyGraphic::~RyGraphic() = default;

uint32_t RyGraphic::GetScriptStyle() const
{
    // Text is not stored as a style of its own: a rectangle with no line and its name shown reads
    // as text, the state SetStyle leaves for it. An arc is not told apart and reads as an oval.
    if (GetStyle() == kRyGraphicRectangle && m_line_size == 0 &&
        (GetFlags() & kRyGraphicFlagShowName) != 0)
        return kRyGraphicText;
    return GetStyle();
}

void RyGraphic::SetStyle(uint32_t style)
{
    // The rectangle is taken before anything changes, as Changed compares it with the one after.
    // The other setters that can alter the extent follow the same order.
    RyRectangle old = GetRect();
    uint32_t stored = style;
    if (style == kRyGraphicText)
    {
        stored = kRyGraphicRectangle;
        SetFlag(true, kRyGraphicFlagShowName);
        m_line_size = 0;
    }
    else if (style == kRyGraphicArc)
    {
        stored = kRyGraphicOval;
        // Choosing the arc style sets the sweep to a quarter turn, whatever it was before.
        m_arc_angle = 90;
    }
    else if (style > kRyGraphicLine)
        return;
    SetFlags((GetFlags() & ~kRyGraphicFlagStyle) | stored);
    // This comes after the new style is in the flags. Styles that are not made of points keep the
    // rectangle they had.
    if (IsPointStyle(stored)) ComputeRectFromPoints();
    ClearVertexCache();
    Changed(old);
}

uint32_t RyGraphic::GetCapStyle() const
{
    // The round bit wins, so a graphic with both cap bits set reads as round.
    if ((GetFlags() & kRyGraphicFlagRoundEnds) != 0) return kRyGraphicCapRound;
    return (GetFlags() & kRyGraphicFlagSquareCaps) != 0 ? kRyGraphicCapSquare : kRyGraphicCapButt;
}

void RyGraphic::SetCapStyle(uint32_t cap)
{
    if (cap == GetCapStyle()) return;
    RyRectangle old = GetRect();
    // Round sets one bit, square the other, and butt clears both, so the two are not left on
    // together.
    SetFlag(cap == kRyGraphicCapRound, kRyGraphicFlagRoundEnds);
    SetFlag(cap == kRyGraphicCapSquare, kRyGraphicFlagSquareCaps);
    // The cap can alter how far the line reaches, so the rectangle is worked out again before the
    // redraw.
    ComputeRectFromPoints();
    Changed(old);
}

uint32_t RyGraphic::GetJoinStyle() const
{
    switch (GetFlags() & kJoinBits)
    {
    case kRyGraphicFlagJoinMiter:
        return kRyGraphicJoinMiter;
    case kJoinBits:
        return kRyGraphicJoinBevel;
    default:
        return kRyGraphicJoinRound;
    }
}

void RyGraphic::SetJoinStyle(uint32_t join)
{
    // A graphic with neither join bit already reads as round, so asking for round leaves its bits
    // as they are.
    if (join == GetJoinStyle()) return;
    RyRectangle old = GetRect();
    // Round ends up with the round bit alone, miter with the miter bit alone and bevel with both,
    // the pattern GetJoinStyle reads back.
    SetFlag(join != kRyGraphicJoinMiter, kRyGraphicFlagJoinRound);
    SetFlag(join != kRyGraphicJoinRound, kRyGraphicFlagJoinMiter);
    ComputeRectFromPoints();
    Changed(old);
}

uint32_t RyGraphic::GetFillRule() const
{
    // Neither bit set also reads as no fill rule.
    switch (GetFlags() & kFillRuleBits)
    {
    case kRyGraphicFlagFillNonZero:
        return kRyGraphicFillRuleNonZero;
    case kFillRuleBits:
        return kRyGraphicFillRuleEvenOdd;
    default:
        return kRyGraphicFillRuleNone;
    }
}

void RyGraphic::SetFillRule(uint32_t rule)
{
    if (rule == GetFillRule()) return;
    SetFlag(rule != kRyGraphicFillRuleNonZero, kRyGraphicFlagFillNone);
    SetFlag(rule != kRyGraphicFillRuleNone, kRyGraphicFlagFillNonZero);
    // The rule does not alter the extent, so passing the present rectangle asks for a plain
    // redraw.
    Changed(GetRect());
}

void RyGraphic::SetLineSize(uint16_t size)
{
    RyRectangle old = GetRect();
    m_line_size = size;
    ComputeRectFromPoints();
    ClearVertexCache();
    Changed(old);
}

void RyGraphic::SetAngle(int64_t angle)
{
    // For an oval the angle is where its arc starts, so it goes to the start angle and m_angle
    // stays as it was.
    if (GetStyle() == kRyGraphicOval)
        m_start_angle = ReduceAngle(angle);
    else
        m_angle = ReduceAngle(angle);
    ClearVertexCache();
    Changed(GetRect());
}

void RyGraphic::SetStartAngle(int64_t angle)
{
    m_start_angle = ReduceAngle(angle);
    Changed(GetRect());
}

void RyGraphic::SetArcAngle(int64_t angle)
{
    // A full turn is kept as 360 and not reduced to 0, which would be an empty arc. 400 becomes
    // 360 and -5 becomes 0.
    m_arc_angle = angle < 1 ? 0 : angle >= 360 ? 360 : uint16_t(angle);
    Changed(GetRect());
}

void RyGraphic::SetRoundRadius(uint16_t radius)
{
    m_round_radius = radius;
    ClearVertexCache();
    Changed(GetRect());
}

void RyGraphic::SetArrowSize(uint16_t size)
{
    RyRectangle old = GetRect();
    m_arrow_size = size;
    ComputeRectFromPoints();
    Changed(old);
}

void RyGraphic::SetPolySides(uint32_t sides)
{
    // The top is checked before narrowing: 70000 gives 65535, where a bare cast would give 4464.
    // Anything under 4 gives 3.
    m_poly_sides = sides < 4 ? 3 : uint16_t(sides > 0xFFFF ? 0xFFFF : sides);
    ClearVertexCache();
    Changed(GetRect());
}

void RyGraphic::SetMarkerLineSize(uint16_t size)
{
    RyRectangle old = GetRect();
    m_marker_line_size = size;
    ComputeRectFromPoints();
    Changed(old);
}

void RyGraphic::SetMiterLimit(double limit)
{
    // The last test catches a limit that is not a number, which then becomes 1. The comparison
    // below is made on the narrowed float, since a double such as 1.1 would differ from its stored
    // form each time.
    float stored = float(limit < 1.0 || limit != limit ? 1.0 : limit);
    if (stored == m_miter_limit) return;
    RyRectangle old = GetRect();
    m_miter_limit = stored;
    ComputeRectFromPoints();
    Changed(old);
}

bool RyGraphic::SetDashes(const uint32_t *lengths, uint32_t count)
{
    bool any = false;
    // All lengths are checked before the old dashes are cleared, so a length over 255 refuses the
    // call and changes nothing.
    for (uint32_t i = 0; i < count; i++)
    {
        if (lengths[i] > 255) return false;
        any = any || lengths[i] != 0;
    }
    m_dashes.clear();
    // A list of zeros counts as no dashes: {0,0} clears the pattern and the flag, while {4,0} is
    // stored as given.
    if (any)
        for (uint32_t i = 0; i < count; i++)
            m_dashes.push_back(uint8_t(lengths[i]));
    SetFlag(!m_dashes.empty(), kRyGraphicFlagDashes);
    Changed(GetRect());
    return true;
}

void RyGraphic::ChangeGraphicFlag(uint32_t flag, bool on, bool recompute)
{
    RyRectangle old = GetRect();
    // When the flag already had this value, the rectangle is not recomputed and nothing is
    // redrawn.
    if (!ChangeFlag(on, flag)) return;
    if (recompute) ComputeRectFromPoints();
    Changed(old);
}

bool RyGraphic::CloseRuns(std::vector<RyPoint> &x_points) const
{
    // A polygon's points are runs divided by separator points, and each open run gets its first
    // point again at the end. A B C | D E becomes A B C A | D E D. Other styles and lists of fewer
    // than two points pass through unchanged.
    if (GetStyle() != kRyGraphicPolygon || x_points.size() < 2) return true;
    auto separator = [](const RyPoint &p)
    { return p.x == kRyPointSeparator && p.y == kRyPointSeparator; };
    bool trailing = separator(x_points.back());
    size_t end = trailing ? x_points.size() - 1 : x_points.size();
    std::vector<RyPoint> closed;
    // The first pass only counts, so a list that is already closed is not rebuilt and the size
    // limit is tested before anything is changed.
    size_t open_runs = 0;
    for (size_t start = 0; start < end;)
    {
        size_t stop = start;
        while (stop < end && !separator(x_points[stop]))
            stop++;
        // Two separators in a row make an empty run, which is skipped. A run of one point begins
        // and ends at the same place and so counts as closed.
        if (stop > start && (x_points[start].x != x_points[stop - 1].x ||
                             x_points[start].y != x_points[stop - 1].y))
            open_runs++;
        start = stop + 1;
    }
    if (open_runs == 0) return true;
    // The closing points count towards the limit too. On refusal the caller's list is as it was.
    if (x_points.size() + open_runs > kRyGraphicMaxPoints) return false;
    closed.reserve(x_points.size() + open_runs);
    for (size_t start = 0; start < end;)
    {
        size_t stop = start;
        while (stop < end && !separator(x_points[stop]))
            stop++;
        closed.insert(closed.end(), x_points.begin() + long(start), x_points.begin() + long(stop));
        if (stop > start && (x_points[start].x != x_points[stop - 1].x ||
                             x_points[start].y != x_points[stop - 1].y))
            closed.push_back(x_points[start]);
        if (stop < end) closed.push_back(x_points[stop]);
        start = stop + 1;
    }
    // A separator at the very end was kept out of the passes and goes back after the last run's
    // closing point.
    if (trailing) closed.push_back(x_points.back());
    x_points = std::move(closed);
    return true;
}

bool RyGraphic::SetPoints(const RyPoint *points, uint32_t count, bool relative)
{
    if (count > kRyGraphicMaxPoints) return false;
    // Work is done on a copy, so a refusal leaves the graphic untouched, and the caller may even
    // pass the graphic's own points.
    std::vector<RyPoint> copy(points, points + count);
    if (relative)
    {
        RyRectangle content = GetContentRect(GetRect());
        RyOffsetPoints(copy.data(), count, content.x, content.y);
    }
    // Only a filled graphic needs closed runs; otherwise the points are kept open as given.
    if ((GetFlags() & kRyObjectFlagOpaque) != 0 && !CloseRuns(copy)) return false;
    bool point_tool = !relative && GetEditMode() == kRyGraphicEditPolygon;
    // The handles are redrawn once while the old points are still in place and again below at the
    // new ones, so that no old handle is left on screen.
    if (point_tool) RedrawEditHandles();
    RyRectangle old = GetRect();
    m_snapshot.clear();
    m_points = std::move(copy);
    ComputeRectFromPoints();
    Changed(old);
    if (point_tool) RedrawEditHandles();
    return true;
}

bool RyGraphic::SetMarkerPoints(const RyPoint *points, uint32_t count)
{
    if (count > kRyGraphicMaxPoints) return false;
    std::vector<RyPoint> copy(points, points + count);
    // Closing the marker depends on the marker's own filled flag, not on whether the graphic is
    // filled.
    if ((GetFlags() & kRyGraphicFlagMarkerFilled) != 0 && !CloseRuns(copy)) return false;
    RyRectangle old = GetRect();
    m_marker_points = std::move(copy);
    // An empty list turns the marker off; any other turns it on.
    SetFlag(count != 0, kRyGraphicFlagMarkerDrawn);
    ComputeRectFromPoints();
    Changed(old);
    return true;
}

bool RyGraphic::SetFilled(bool filled)
{
    bool was = (GetFlags() & kRyObjectFlagOpaque) != 0;
    if (filled == was) return true;
    if (filled)
    {
        std::vector<RyPoint> closed = m_points;
        // Closing is tried on a copy, so if it would exceed the limit neither the points nor the
        // flag change. Turning the fill off later does not take the added points away.
        if (!CloseRuns(closed)) return false;
        // Closing can only add points, so comparing the sizes is enough to tell whether any were
        // added.
        if (closed.size() != m_points.size())
        {
            m_points = std::move(closed);
            m_snapshot.clear();
        }
    }
    RyRectangle old = GetRect();
    SetFlag(filled, kRyObjectFlagOpaque);
    Changed(old);
    return true;
}

void RyGraphic::SetPoint(uint32_t index, int16_t x, int16_t y, bool recompute)
{
    if (index >= m_points.size() || (m_points[index].x == x && m_points[index].y == y)) return;
    m_points[index] = {x, y};
    m_snapshot.clear();
    // Without recompute the point is stored but the rectangle and screen stay as they are, leaving
    // both to the caller.
    if (!recompute) return;
    if ((GetFlags() & kRyObjectFlagOpaque) != 0 && !CloseRuns(m_points)) return;
    RyRectangle old = GetRect();
    ComputeRectFromPoints();
    const RyRectangle &now = GetRect();
    // The new extent came from moving a point, not from a resize, so the captured positions no
    // longer match it. Once released, they are taken afresh at the next FollowContent.
    if (now.x != old.x || now.y != old.y || now.width != old.width || now.height != old.height)
        for (RyGraphicGradient *gradient : {m_fill_gradient.get(), m_stroke_gradient.get()})
            if (gradient != nullptr) gradient->ReleaseCapture();
    Changed(old);
}

void RyGraphic::SetLabel(RyStringRef label)
{
    if (RyStringIsEqualTo(GetLabel(), label, kRyStringOptionExact)) return;
    m_label.reset(RyValueRetain(label));
    Changed(GetRect());
}

RyStringRef RyGraphic::GetEffectiveLabel() const
{
    // Both returns hand over a retained reference, so the caller must release the string whether
    // it is the label or the name standing in for an empty one.
    if (!RyStringIsEmpty(GetLabel())) return RyValueRetain(GetLabel());
    return RyValueRetain(RyNameGetString(GetName()));
}

void RyGraphic::Changed(const RyRectangle &old)
{
    // A graphic that is not open has nothing on screen to refresh. Otherwise an unchanged
    // rectangle needs a redraw in place, while a changed one goes first to the parent group; the
    // old rectangle is used for redrawing only when ResizeParentGroup returns false.
    if (GetOpenCount() == 0) return;
    bool moved = old.x != GetRect().x || old.y != GetRect().y || old.width != GetRect().width ||
                 old.height != GetRect().height;
    if (!moved)
    {
        RedrawAll();
        return;
    }
    if (ResizeParentGroup()) return;
    RedrawFromOldRect(old);
}

RyControl *RyGraphic::Clone(bool attach, uint32_t placement, bool invisible)
{
    // Failure to allocate gives null, which the caller has to expect. A copy that is not attached
    // is returned without being placed.
    RyGraphic *copy = new (std::nothrow) RyGraphic(*this);
    if (copy != nullptr && attach) copy->Place(placement, invisible);
    return copy;
}

void RyGraphicRegisterKind()
{
    // The factory also returns null when memory runs out, and a new graphic gets its defaults from
    // the constructor above.
    RyControlKindRegister(kRyKindGraphic,
                          []() -> RyControl * { return new (std::nothrow) RyGraphic; });
}
