/*
 * Appends arcs and ovals to a path as cubic curves. The endpoint arcs first solve for the ellipse
 * in its own unrotated frame, with the chord's midpoint as origin, then choose one of two mirrored
 * centres and a direction, and hand a centre, start angle and sweep to RyGPathAddEllipticArc,
 * which cuts the arc into pieces of at most a quarter turn. They begin at the path's current
 * point, so what was added before decides their shape. The core works in radians; the degree forms
 * convert and forward. The full axis-aligned oval bypasses all this and writes its four curves
 * directly.
 */
#include <algorithm>
#include <cmath>

#include "graphics/geometry_internal.h"
#include "graphics/path_internal.h"

namespace
{

constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.14159265f;

// Turns the offset (x, y) by the angle whose cosine and sine are given, then moves it to the
// centre: (1, 0) at a quarter turn lands at centre + (0, 1).
RyGPoint Place(RyGPoint centre, float x, float y, float cosine, float sine)
{
    return RyGPoint{centre.x + x * cosine - y * sine, centre.y + y * cosine + x * sine};
}

bool SamePoint(RyGPoint p, RyGPoint q)
{
    return p.x == q.x && p.y == q.y;
}

// The endpoint arc in the ellipse's own frame: the midpoint of the chord, the start point
// relative to it, and the radii enlarged when they cannot span the chord.
struct EndpointArc
{
    RyGPoint start;
    RyGPoint mid;
    float cosine;
    float sine;
    // The start in the turned frame, measured from the midpoint; the end is therefore (-x1, -y1)
    // and needs no fields of its own.
    float x1;
    float y1;
    float rx;
    float ry;
    // Whether the radii were enlarged, which puts the centre on the chord's midpoint.
    bool enlarged;
    // The centre offset for large-arc 0 with sweep 1; the other candidate is its negation.
    float cx;
    float cy;
};

// Steps shared by the endpoint arcs; false when nothing further is to be added.
bool BeginEndpointArc(RyGPathRef path, RyGSize radii, float rotation, RyGPoint end,
                      EndpointArc &r_arc)
{
    // An ellipse with a zero radius is flat, so the arc becomes a line; false tells the caller
    // that the path already has all it will get.
    if (radii.width == 0 || radii.height == 0)
    {
        RyGPathLineTo(path, end);
        return false;
    }
    RyGPoint start = RyGPathGetCurrentPoint(path);
    // Coinciding ends leave x1 and y1 zero, which would make the radicand below a division by
    // zero.
    if (SamePoint(start, end)) return false;
    EndpointArc arc;
    arc.start = start;
    arc.mid = RyGPoint{(start.x + end.x) / 2, (start.y + end.y) / 2};
    float dx = start.x - arc.mid.x, dy = start.y - arc.mid.y;
    arc.cosine = std::cos(rotation);
    arc.sine = std::sin(rotation);
    arc.x1 = arc.cosine * dx + arc.sine * dy;
    arc.y1 = -arc.sine * dx + arc.cosine * dy;
    arc.rx = std::fabs(radii.width);
    arc.ry = std::fabs(radii.height);
    float x1s = arc.x1 * arc.x1, y1s = arc.y1 * arc.y1;
    float rxs = arc.rx * arc.rx, rys = arc.ry * arc.ry;
    // Above 1 the half chord reaches outside the ellipse. From (0, 0) to (40, 0) with radii 10, x1
    // is -20 and lambda 400 / 100 = 4, so both radii double to 20 and just span the chord.
    float lambda = x1s / rxs + y1s / rys;
    arc.enlarged = lambda > 1;
    if (arc.enlarged)
    {
        arc.rx *= std::sqrt(lambda);
        arc.ry *= std::sqrt(lambda);
        arc.cx = 0;
        arc.cy = 0;
    }
    else
    {
        // Rounding can push the radicand of a chord that the radii just span below zero; the
        // centre then lies on the chord.
        float radicand = (rxs * rys - rxs * y1s - rys * x1s) / (rys * x1s + rxs * y1s);
        // From (0, 0) to (6, 0) with radii 5, x1 is -3, the radicand 400 / 225 and q 4/3, which
        // gives the offset (0, 4): the centre (3, 4) is 5 away from both ends.
        float q = std::sqrt(std::max(radicand, 0.0f));
        arc.cx = q * arc.rx * arc.y1 / arc.ry;
        arc.cy = -q * arc.ry * arc.x1 / arc.rx;
    }
    r_arc = arc;
    return true;
}

// Dividing by the radii maps the ellipse to the unit circle, so the vector's angle is the
// parameter that RyGPathAddArcSegment puts through sine and cosine, not the angle seen on the
// stretched ellipse.
RyGPoint StartVector(const EndpointArc &arc, float cx, float cy)
{
    return RyGPoint{(arc.x1 - cx) / arc.rx, (arc.y1 - cy) / arc.ry};
}

void FinishEndpointArc(RyGPathRef path, const EndpointArc &arc, float rotation, float cx, float cy,
                       bool sweep)
{
    RyGPoint centre{arc.cosine * cx - arc.sine * cy + arc.mid.x,
                    arc.sine * cx + arc.cosine * cy + arc.mid.y};
    RyGPoint u1 = StartVector(arc, cx, cy);
    RyGPoint u2{(-arc.x1 - cx) / arc.rx, (-arc.y1 - cy) / arc.ry};
    float theta = RyGVectorAngle(RyGPoint{1, 0}, u1);
    float delta = std::fmod(RyGVectorAngle(u1, u2), kTwoPi);
    // The angle between the vectors is the short way round, from -π to π; a whole turn is added or
    // taken off when its sign disagrees with the sweep. An angle of 1.287 with sweep false becomes
    // -4.996, the long way back.
    if (sweep && delta < 0)
        delta += kTwoPi;
    else if (!sweep && delta > 0)
        delta -= kTwoPi;
    RyGPathAddEllipticArc(path, 0, centre, RyGSize{arc.rx, arc.ry}, theta, delta, rotation);
}

} // namespace

const float kRyGQuarterArcKappa = 4.0f / 3.0f * std::tan(kHalfPi / 4.0f);

// The sign comes from the cross product: (1, 0) to (0, -1) has cosine 0 and cross product -1,
// giving -π/2. The clamp keeps a cosine rounded just past 1 from turning acos into NaN. Neither
// vector may have zero length, as the cosine would then be 0 / 0.
float RyGVectorAngle(RyGPoint u, RyGPoint v)
{
    float cosine = (u.x * v.x + u.y * v.y) /
                   (std::sqrt(u.x * u.x + u.y * u.y) * std::sqrt(v.x * v.x + v.y * v.y));
    float angle = std::acos(std::clamp(cosine, -1.0f, 1.0f));
    if (u.x * v.y - v.x * u.y < 0) angle = -angle;
    return angle;
}

// Draws one cubic whose controls lie along the tangents at both ends, kappa times the radii away.
// A negative sweep makes kappa negative too, which turns both controls to the other side without a
// separate case. In mode 0 the start point is computed but not added, so the path must already
// stand there.
void RyGPathAddArcSegment(RyGPathRef path, uint32_t mode, RyGPoint centre, RyGSize radii,
                          float start, float sweep, float rotation)
{
    if (!RyGPathIsValid(path)) return;
    float rx = radii.width, ry = radii.height;
    float end = start + sweep;
    float kappa = 4.0f / 3.0f * std::tan(sweep / 4.0f);
    float cs = std::cos(start), ss = std::sin(start);
    float ce = std::cos(end), se = std::sin(end);
    float cr = std::cos(rotation), sr = std::sin(rotation);
    RyGPoint p0 = Place(centre, rx * cs, ry * ss, cr, sr);
    RyGPoint p1 = Place(centre, rx * cs - kappa * rx * ss, ry * ss + kappa * ry * cs, cr, sr);
    RyGPoint p2 = Place(centre, rx * ce + kappa * rx * se, ry * se - kappa * ry * ce, cr, sr);
    RyGPoint p3 = Place(centre, rx * ce, ry * se, cr, sr);
    if (mode == 1)
        RyGPathMoveTo(path, p0);
    else if (mode == 2)
        RyGPathLineTo(path, p0);
    RyGPathCubicTo(path, p1, p2, p3);
}

void RyGPathAddEllipticArc(RyGPathRef path, uint32_t mode, RyGPoint centre, RyGSize radii,
                           float start, float sweep, float rotation)
{
    if (!RyGPathIsValid(path)) return;
    // Dropping whole turns keeps precision for the small steps added to the angle below.
    start = std::fmod(start, kTwoPi);
    float direction = sweep < 0 ? -1.0f : 1.0f;
    // More than a turn draws the whole ellipse once, so that the number of pieces stays
    // bounded whatever the sweep.
    float remaining = std::min(std::fabs(sweep), kTwoPi);
    // A sweep of 3.5 gives two quarter turns and a rest of about 0.358. A zero sweep never enters
    // the loop, so not even the move or line of the start mode is added.
    while (remaining > 0 && RyGPathIsValid(path))
    {
        float piece = remaining < kHalfPi ? remaining : kHalfPi;
        RyGPathAddArcSegment(path, mode, centre, radii, start, direction * piece, rotation);
        // Only the first piece joins what came before; each later one starts where its predecessor
        // ended.
        mode = 0;
        start += direction * piece;
        remaining -= piece;
    }
}

void RyGPathArcToRadians(RyGPathRef path, RyGSize radii, float rotation, bool large_arc, bool sweep,
                         RyGPoint end)
{
    if (!RyGPathIsValid(path)) return;
    EndpointArc arc;
    if (!BeginEndpointArc(path, radii, rotation, end, arc)) return;
    // Of the two ellipses through both ends, the flags pick one: equal flags take the negated
    // offset, differing flags the stored one.
    float sign = large_arc == sweep ? -1.0f : 1.0f;
    FinishEndpointArc(path, arc, rotation, sign * arc.cx, sign * arc.cy, sweep);
}

void RyGPathArcToBestFitRadians(RyGPathRef path, RyGSize radii, float rotation, RyGPoint end)
{
    if (!RyGPathIsValid(path)) return;
    EndpointArc arc;
    if (!BeginEndpointArc(path, radii, rotation, end, arc)) return;
    // Without a preceding segment of some length there is no direction to follow, and these
    // defaults stand: the shorter arc with a positive sweep.
    float cx = arc.cx, cy = arc.cy;
    bool sweep = true;
    RyGPoint last, previous;
    if (RyGPathGetLastPoint(path, last) && RyGPathGetPreviousPoint(path, previous) &&
        !SamePoint(last, previous))
    {
        float dx = last.x - previous.x, dy = last.y - previous.y;
        // The incoming direction is turned into the ellipse's frame, where the candidates'
        // tangents are computed.
        RyGPoint incoming{arc.cosine * dx + arc.sine * dy, -arc.sine * dx + arc.cosine * dy};
        // The backward tangent at the start of each candidate, compared with the incoming
        // segment's line: the closer one wins, and the sweep runs along the incoming direction.
        RyGPoint u = StartVector(arc, cx, cy);
        RyGPoint w = StartVector(arc, -cx, -cy);
        float v_angle = std::fabs(RyGVectorAngle(incoming, RyGPoint{u.y * arc.rx, -u.x * arc.ry}));
        float w_angle = std::fabs(RyGVectorAngle(incoming, RyGPoint{w.y * arc.rx, -w.x * arc.ry}));
        // The lesser of an angle and its supplement ignores which way a tangent points. An angle
        // above π/2 to the backward tangent means that a positive sweep continues forwards.
        // Enlarged radii make both candidates the same, and the tie keeps the first.
        if (std::min(w_angle, kPi - w_angle) >= std::min(v_angle, kPi - v_angle))
        {
            sweep = v_angle > kPi - v_angle;
        }
        else
        {
            cx = -cx;
            cy = -cy;
            sweep = w_angle > kPi - w_angle;
        }
    }
    FinishEndpointArc(path, arc, rotation, cx, cy, sweep);
}

void RyGPathArcTo(RyGPathRef path, RyGSize radii, float rotation, bool large_arc, bool sweep,
                  RyGPoint end)
{
    RyGPathArcToRadians(path, radii, RyGDegreesToRadians(rotation), large_arc, sweep, end);
}

void RyGPathArcToBestFit(RyGPathRef path, RyGSize radii, float rotation, RyGPoint end)
{
    RyGPathArcToBestFitRadians(path, radii, RyGDegreesToRadians(rotation), end);
}

void RyGPathArcToTangent(RyGPathRef path, RyGPoint corner, RyGPoint end, float radius)
{
    if (!RyGPathIsValid(path) || !RyGPathIsMutable(path)) return;
    RyGPoint start = RyGPathGetCurrentPoint(path);
    RyGPoint a{start.x - corner.x, start.y - corner.y};
    RyGPoint b{end.x - corner.x, end.y - corner.y};
    float theta = RyGVectorAngle(a, b);
    // How far from the corner the circle touches each leg. With legs along (10, 0) and (0, 10)
    // from a corner at the origin and radius 3, theta is π/2 and the distance 3, so the arc runs
    // from (3, 0) to (0, 3) about (3, 3).
    float distance = std::fabs(radius / std::tan(theta / 2));
    float a_length = std::sqrt(a.x * a.x + a.y * a.y);
    float b_length = std::sqrt(b.x * b.x + b.y * b.y);
    // A leg no longer than the distance keeps its own end as the arc's end; the arc then need not
    // be tangent to that leg.
    RyGPoint t1 = start, t2 = end;
    if (a_length > distance)
        t1 = RyGPoint{corner.x + a.x * distance / a_length, corner.y + a.y * distance / a_length};
    if (b_length > distance)
        t2 = RyGPoint{corner.x + b.x * distance / b_length, corner.y + b.y * distance / b_length};
    RyGPathLineTo(path, t1);
    if (RyGPathIsValid(path) && RyGPathIsMutable(path))
        RyGPathArcToRadians(path, RyGSize{radius, radius}, 0, false, theta < 0, t2);
    RyGPathLineTo(path, end);
}

// The ends come straight from the box's edges, without sine or cosine, so the curve meets them
// exactly; the last curve returns to the starting point before the close.
void RyGPathAppendOval(RyGPathRef path, RyGPoint centre, RyGSize radii)
{
    const float left = centre.x - radii.width, right = centre.x + radii.width;
    const float top = centre.y - radii.height, bottom = centre.y + radii.height;
    const float kx = radii.width * kRyGQuarterArcKappa, ky = radii.height * kRyGQuarterArcKappa;
    RyGPathMoveTo(path, RyGPoint{right, centre.y});
    RyGPathCubicTo(path, RyGPoint{right, centre.y + ky}, RyGPoint{centre.x + kx, bottom},
                   RyGPoint{centre.x, bottom});
    RyGPathCubicTo(path, RyGPoint{centre.x - kx, bottom}, RyGPoint{left, centre.y + ky},
                   RyGPoint{left, centre.y});
    RyGPathCubicTo(path, RyGPoint{left, centre.y - ky}, RyGPoint{centre.x - kx, top},
                   RyGPoint{centre.x, top});
    RyGPathCubicTo(path, RyGPoint{centre.x + kx, top}, RyGPoint{right, centre.y - ky},
                   RyGPoint{right, centre.y});
    RyGPathCloseSubpath(path);
}

void RyGPathAppendOvalArc(RyGPathRef path, RyGPoint centre, RyGSize radii, float start, float sweep,
                          bool force_move)
{
    sweep = std::clamp(sweep, -360.0f, 360.0f);
    uint32_t mode = force_move || RyGPathIsEmpty(path) ? 1 : 2;
    float angle = RyGDegreesToRadians(start);
    // RyGPathAddEllipticArc adds nothing for a zero sweep, so the arc's single point is joined
    // here, keeping the current point right for what follows.
    if (sweep == 0)
    {
        RyGPoint point{centre.x + radii.width * std::cos(angle),
                       centre.y + radii.height * std::sin(angle)};
        if (mode == 1)
            RyGPathMoveTo(path, point);
        else
            RyGPathLineTo(path, point);
        return;
    }
    RyGPathAddEllipticArc(path, mode, centre, radii, angle, RyGDegreesToRadians(sweep), 0);
}
