/*
 * Checks the cubic pieces that arcs, ellipses, sectors and segments are made of. A test builds a
 * path, then reads it back as recorded commands or as one flat list of points, and compares piece
 * counts, joins and distances from a known centre. Angles come in two units: the elliptic arc and
 * arc segment calls take radians, while the arc, sector and segment calls take degrees. The
 * remaining tests cover arcs given by their end points, by a tangent or by the incoming line,
 * where zero or too small radii need special treatment.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "graphics/tests/test_support.h"

namespace
{

constexpr float kPi = 3.14159265f;

// The points of every cubic piece in order, with the start point first.
std::vector<RyGPoint> CurvePoints(RyGPathRef path)
{
    // The points of moves and lines are gathered as well, so indices shift when a line comes
    // before the arc. A move and one cubic give four points with the cubic ending at 3; a move, a
    // line and a cubic give five with the cubic ending at 4.
    std::vector<RyGPoint> points;
    for (const RecordedCommand &c : RecordPath(path))
        points.insert(points.end(), c.points.begin(), c.points.end());
    return points;
}

size_t CountOf(RyGPathRef path, RyGPathCommand command)
{
    size_t count = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (RyGPathCommand c : CommandsOf(path))
        count += c == command;
    return count;
}

// The point of the cubic piece ending at index i (of the flattened points) at t = 0.5.
RyGPoint CubicMidpoint(const std::vector<RyGPoint> &p, size_t end)
{
    // A cubic at t = 0.5 weighs its four points 1, 3, 3 and 1, over 8. The index must be at least
    // 3, and the point three places before it must be the piece's start.
    RyGPoint a = p[end - 3], b = p[end - 2], c = p[end - 1], d = p[end];
    return RyGPoint{(a.x + 3 * b.x + 3 * c.x + d.x) / 8, (a.y + 3 * b.y + 3 * c.y + d.y) / 8};
}

TEST(GraphicsPathArcs, SweepsAreCutIntoQuarterTurns)
{
    struct Case
    {
        float sweep;
        size_t pieces;
    };
    // A partial quarter counts as a whole piece: 3 * pi / 4 is one and a half quarters and takes
    // two. The float kPi lies slightly above pi, so a count that rounds up strictly must not spill
    // into a third piece for a half turn. The direction does not change the number.
    const Case cases[] = {{kPi, 2}, {3 * kPi / 4, 2}, {-kPi, 2}, {2 * kPi, 4}, {0, 0}, {0.1f, 1}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.sweep);
        PathHolder path;
        RyGPathAddEllipticArc(path, 1, {0, 0}, {1, 1}, 0, c.sweep, 0);
        EXPECT_EQ(CountOf(path, kRyGPathCommandCubicTo), c.pieces);
        // A zero sweep adds nothing at all, not even its move.
        EXPECT_EQ(RyGPathIsEmpty(path), c.pieces == 0);
    }
}

TEST(GraphicsPathArcs, AnEndlessSweepEnds)
{
    PathHolder path;
    // Subtracting quarter turns from infinity, or from 1e30 as a float, leaves the value
    // unchanged, so a loop that did so would never finish. The sweep has to be bounded first.
    RyGPathAddEllipticArc(path, 1, {0, 0}, {1, 1}, 0, INFINITY, 0);
    RyGPathAddEllipticArc(path, 1, {0, 0}, {1, 1}, 0, 1e30f, 0);
    EXPECT_TRUE(RyGPathIsValid(path));
}

TEST(GraphicsPathArcs, SweepsBeyondATurnDrawTheWholeEllipseOnce)
{
    struct Case
    {
        const char *name;
        void (*build)(RyGPathRef path);
    };
    // At 2.5e7 neighbouring floats are 2 apart, more than a quarter turn in radians, and at 1.9e9
    // they are 128 apart. Stepping through such angles would lose the steps to rounding, so the
    // sweep must be cut to one turn before it is divided.
    const Case cases[] = {
        {"radian sweep of 2.5e7",
         [](RyGPathRef path) {
             RyGPathAddEllipticArc(path, 1, {0, 0}, {10, 5}, 0, 2.5e7f, 0);
         }},
        {"negative radian sweep",
         [](RyGPathRef path) {
             RyGPathAddEllipticArc(path, 1, {0, 0}, {10, 5}, 0, -2.5e7f, 0);
         }},
        {"endless sweep",
         [](RyGPathRef path) {
             RyGPathAddEllipticArc(path, 1, {0, 0}, {10, 5}, 0, INFINITY, 0);
         }},
        {"rotated arc to 1.9e9 degrees",
         [](RyGPathRef path) {
             RyGPathAddArc(path, {0, 0}, {10, 5}, 1, 0, 1.9e9f);
         }},
        {"rotated arc back to -1.9e9 degrees",
         [](RyGPathRef path) {
             RyGPathAddArc(path, {0, 0}, {10, 5}, 1, 0, -1.9e9f);
         }},
        {"rotated sector",
         [](RyGPathRef path) {
             RyGPathAddSector(path, {0, 0}, {10, 5}, 1, 0, 1.9e9f);
         }},
        {"rotated segment",
         [](RyGPathRef path) {
             RyGPathAddSegment(path, {0, 0}, {10, 5}, 1, 0, 1.9e9f);
         }},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        PathHolder path;
        c.build(path);
        ASSERT_TRUE(RyGPathIsValid(path));
        // One full turn is four quarter pieces, whichever call drew it and in whichever direction.
        EXPECT_EQ(CountOf(path, kRyGPathCommandCubicTo), 4u);
        // The last piece ends where the first began: one turn, not a part of one.
        std::vector<RecordedCommand> commands = RecordPath(path);
        // The start is the last point seen before the first cubic. A sector moves to its centre
        // and then draws a line to the arc, so the line's point replaces the centre. Closing
        // commands after the arc leave both values alone.
        RyGPoint first{}, last{};
        bool started = false;
        for (const RecordedCommand &command : commands)
        {
            if (command.command == kRyGPathCommandCubicTo)
            {
                last = command.points.back();
                started = true;
            }
            else if (!started && !command.points.empty())
                first = command.points.back();
        }
        EXPECT_NEAR(last.x, first.x, 1e-3);
        EXPECT_NEAR(last.y, first.y, 1e-3);
        RyGRectangle bounds;
        ASSERT_TRUE(RyGPathGetBounds(path, bounds));
        // Twice the radius of 10. The tolerance leaves room for the slight rotation and for
        // control points, which count towards the bounds.
        EXPECT_NEAR(bounds.width, 20, 0.5);
    }
}

TEST(GraphicsPathArcs, QuarterCircleControlPoints)
{
    PathHolder path;
    RyGPathAddArcSegment(path, 1, {0, 0}, {1, 1}, 0, kPi / 2, 0);
    std::vector<RyGPoint> p = CurvePoints(path);
    ASSERT_EQ(p.size(), 4u);
    // The control points of a quarter circle lie 4/3 * tan(angle / 4) radii along the tangents,
    // which is about 0.5523 here. The piece therefore runs (1, 0), (1, 0.5523), (0.5523, 1), (0,
    // 1).
    const float kappa = 4.0f / 3.0f * std::tan(kPi / 8);
    EXPECT_NEAR(kappa, 0.5523f, 1e-4);
    EXPECT_FLOAT_EQ(p[1].x, 1);
    EXPECT_FLOAT_EQ(p[1].y, kappa);
    EXPECT_NEAR(p[2].x, kappa, 1e-6);
    EXPECT_FLOAT_EQ(p[2].y, 1);
    EXPECT_NEAR(p[3].x, 0, 1e-6);
}

TEST(GraphicsPathArcs, RotatedEllipseIsFourOpenPieces)
{
    PathHolder path;
    RyGPathAddEllipse(path, {10, 10}, {5, 2}, 90);
    // A rotated ellipse ends without a close command, though its last piece returns to the start.
    // The unrotated oval in the path tests does have one.
    EXPECT_EQ(CommandsOf(path),
              (std::vector<RyGPathCommand>{kRyGPathCommandMoveTo, kRyGPathCommandCubicTo,
                                           kRyGPathCommandCubicTo, kRyGPathCommandCubicTo,
                                           kRyGPathCommandCubicTo, kRyGPathCommandEnd}));
    // Turned by 90 degrees, the long axis is vertical.
    std::vector<RyGPoint> p = CurvePoints(path);
    // The arc starts at the end of the x radius, (5, 0) from the centre. The quarter turn takes
    // that to (0, 5), hence (10, 15).
    EXPECT_NEAR(p[0].x, 10, 1e-4);
    EXPECT_NEAR(p[0].y, 15, 1e-4);
}

TEST(GraphicsPathArcs, EndpointArcWithTooSmallRadiiIsAHalfCircle)
{
    struct Case
    {
        bool sweep;
        float through_y;
    };
    // Radii of 1 cannot span a chord of 10, so both are scaled up to 5 and the centre falls on the
    // chord's middle, (5, 0). The sweep flag then decides which half is drawn.
    for (const Case &c : {Case{true, -5}, Case{false, 5}})
    {
        SCOPED_TRACE(c.sweep);
        PathHolder path;
        RyGPathMoveTo(path, {0, 0});
        RyGPathArcTo(path, {1, 1}, 0, false, c.sweep, {10, 0});
        std::vector<RyGPoint> p = CurvePoints(path);
        // A start point and two cubics of three points each; index 3 is where the two pieces join.
        ASSERT_EQ(p.size(), 7u);
        // The two pieces meet half-way round, at the top or the bottom of the circle.
        EXPECT_NEAR(p[3].x, 5, 1e-4);
        EXPECT_NEAR(p[3].y, c.through_y, 1e-4);
        EXPECT_NEAR(p[6].x, 10, 1e-4);
        EXPECT_NEAR(p[6].y, 0, 1e-4);
        // Half-way through the first quarter the arc has turned 45 degrees, so x is 5 - 5 *
        // 0.7071, about 1.46.
        EXPECT_NEAR(CubicMidpoint(p, 3).x, 5 - 5 * std::sqrt(0.5f), 0.01);
    }
}

TEST(GraphicsPathArcs, EndpointArcFlagsChooseTheArc)
{
    struct Case
    {
        bool large_arc, sweep;
        size_t pieces;
        float centre_y;
    };
    // From (0, 0) to (10, 0) on a circle of radius 10: the small arcs turn a sixth of a circle.
    const Case cases[] = {{false, true, 1, 8.660254f},
                          {true, true, 4, -8.660254f},
                          {false, false, 1, -8.660254f},
                          {true, false, 4, 8.660254f}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.large_arc << c.sweep);
        PathHolder path;
        RyGPathMoveTo(path, {0, 0});
        RyGPathArcTo(path, {10, 10}, 0, c.large_arc, c.sweep, {10, 0});
        EXPECT_EQ(CountOf(path, kRyGPathCommandCubicTo), c.pieces);
        // Every point of the arc lies on the circle around its centre.
        std::vector<RyGPoint> p = CurvePoints(path);
        // The end points would fit either centre, so the middle of the first piece is what tells
        // them apart.
        RyGPoint mid = CubicMidpoint(p, 3);
        EXPECT_NEAR(std::hypot(mid.x - 5, mid.y - c.centre_y), 10, 0.01);
    }
}

TEST(GraphicsPathArcs, DegenerateEndpointArcs)
{
    PathHolder line, same;
    RyGPathMoveTo(line, {0, 0});
    // A zero radius on one axis is enough to turn the arc into a straight line to its end point.
    RyGPathArcTo(line, {0, 5}, 0, false, true, {10, 0});
    EXPECT_EQ(CountOf(line, kRyGPathCommandLineTo), 1u);
    RyGPathMoveTo(same, {3, 3});
    RyGPathArcTo(same, {5, 5}, 0, false, true, {3, 3});
    // An arc that ends where it starts adds nothing. The move alone is skipped on reading, which
    // leaves the end command.
    EXPECT_EQ(CommandsOf(same).size(), 1u);
}

TEST(GraphicsPathArcs, RadiiThatJustSpanTheChordGiveNoNaN)
{
    // Radii of half the chord, where rounding takes the centre's radicand below zero.
    PathHolder path;
    RyGPathMoveTo(path, {0, 0});
    // The chord is (1.85, 0.55), about 1.93003 long, and half of that is the radius. A square root
    // of a radicand just below zero would give NaN, so it has to be held at zero.
    RyGPathArcTo(path, {0.965012968f, 0.965012968f}, 0, false, true, {0.37f * 5, 0.11f * 5});
    std::vector<RyGPoint> p = CurvePoints(path);
    ASSERT_EQ(p.size(), 7u);
    for (RyGPoint point : p)
        ASSERT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
    // The centre is the chord's midpoint, so the arc is a half circle.
    EXPECT_NEAR(std::hypot(p[3].x - 0.925f, p[3].y - 0.275f), 0.965f, 1e-3);
}

TEST(GraphicsPathArcs, BestFitContinuesTheIncomingLine)
{
    PathHolder path;
    RyGPathMoveTo(path, {0, 0});
    RyGPathLineTo(path, {10, 0});
    RyGPathArcToBestFit(path, {10, 10}, 0, {20, 10});
    std::vector<RyGPoint> p = CurvePoints(path);
    // The move, the line's end and the three points of one cubic. The piece therefore starts at
    // index 1 and ends at 4.
    ASSERT_EQ(p.size(), 5u);
    // The first control point lies ahead on the line, so the arc leaves tangent to it, and
    // the arc bends towards +y around the centre (10, 10).
    EXPECT_GT(p[2].x, 10);
    EXPECT_NEAR(p[2].y, 0, 1e-4);
    EXPECT_NEAR(std::hypot(CubicMidpoint(p, 4).x - 10, CubicMidpoint(p, 4).y - 10), 10, 0.01);
    EXPECT_NEAR(p[4].x, 20, 1e-4);
    EXPECT_NEAR(p[4].y, 10, 1e-4);
}

TEST(GraphicsPathArcs, BestFitWithoutIncomingDirectionTakesTheSmallPositiveArc)
{
    PathHolder fitted, flagged;
    RyGPathMoveTo(fitted, {0, 0});
    // After a lone move there is no direction to continue, so the result must equal the flagged
    // arc with large_arc false and sweep true.
    RyGPathArcToBestFit(fitted, {10, 10}, 0, {10, 0});
    RyGPathMoveTo(flagged, {0, 0});
    RyGPathArcTo(flagged, {10, 10}, 0, false, true, {10, 0});
    EXPECT_TRUE(RyGPathIsEqual(fitted, flagged));
}

TEST(GraphicsPathArcs, TangentArcRoundsTheCorner)
{
    PathHolder path;
    RyGPathMoveTo(path, {0, 0});
    // At a right angle the arc begins and ends one radius from the corner (10, 0): the line stops
    // at (8, 0) and the curve ends at (10, 2). A last line then runs on to the second point
    // itself.
    RyGPathArcToTangent(path, {10, 0}, {10, 10}, 2);
    std::vector<RecordedCommand> c = RecordPath(path);
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[1].command, kRyGPathCommandLineTo);
    EXPECT_NEAR(c[1].points[0].x, 8, 1e-4);
    EXPECT_NEAR(c[1].points[0].y, 0, 1e-4);
    ASSERT_EQ(c[2].command, kRyGPathCommandCubicTo);
    EXPECT_NEAR(c[2].points[2].x, 10, 1e-4);
    EXPECT_NEAR(c[2].points[2].y, 2, 1e-4);
    EXPECT_EQ(c[3].command, kRyGPathCommandLineTo);
    EXPECT_NEAR(c[3].points[0].y, 10, 1e-4);
}

TEST(GraphicsPathArcs, ArcsOnAnImmutablePathInvalidateIt)
{
    PathHolder path;
    RyGPathMoveTo(path, {0, 0});
    RyGPathRef frozen = nullptr;
    ASSERT_TRUE(RyGPathCopy(path, frozen));
    // The arc returns nothing, so the validity of the path is the only sign that building on an
    // immutable copy failed.
    RyGPathArcTo(frozen, {5, 5}, 0, false, true, {10, 0});
    EXPECT_FALSE(RyGPathIsValid(frozen));
    RyGPathRelease(frozen);
}

TEST(GraphicsPathArcs, VectorAngleIsSigned)
{
    // Angles from +x towards +y are positive. Exactly opposite vectors give +pi, not -pi.
    EXPECT_FLOAT_EQ(RyGVectorAngle({1, 0}, {0, 1}), kPi / 2);
    EXPECT_FLOAT_EQ(RyGVectorAngle({0, 1}, {1, 0}), -kPi / 2);
    EXPECT_FLOAT_EQ(RyGVectorAngle({1, 0}, {-1, 0}), kPi);
}

} // namespace
