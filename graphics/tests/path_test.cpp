/*
 * Checks how paths are built, read back, copied, compared, hashed, transformed and measured. Most
 * tests fill a path, record the commands that iteration reports and compare them with an expected
 * list, which differs from the calls made because steps that leave nothing to draw are dropped. A
 * path is mutable until it is copied or frozen; building on an immutable one makes it invalid, and
 * the invalid state spreads to a path it is added to. References obtained from the copy calls are
 * released by hand, while local paths live in a holder.
 */
#include <gtest/gtest.h>

#include "graphics/tests/test_support.h"

namespace
{

using C = RyGPathCommand;
constexpr C kMove = kRyGPathCommandMoveTo, kLine = kRyGPathCommandLineTo,
            kCubic = kRyGPathCommandCubicTo, kQuad = kRyGPathCommandQuadraticTo,
            kClose = kRyGPathCommandClose, kEnd = kRyGPathCommandEnd;

// The fatal assertion ends this helper alone, so the calling test carries on after a failure. It
// keeps the comparisons from reading a rectangle that was never filled in.
void ExpectBounds(RyGPathRef path, float x, float y, float w, float h)
{
    RyGRectangle b;
    ASSERT_TRUE(RyGPathGetBounds(path, b));
    EXPECT_FLOAT_EQ(b.x, x);
    EXPECT_FLOAT_EQ(b.y, y);
    EXPECT_FLOAT_EQ(b.width, w);
    EXPECT_FLOAT_EQ(b.height, h);
}

TEST(GraphicsPath, ClosedTriangleIteratesWithoutItsClosingLine)
{
    PathHolder path;
    const RyGPoint triangle[3] = {{0, 0}, {10, 0}, {0, 10}};
    RyGPathAddPolygon(path, triangle, 3);
    bool result = false;
    // The flag starts as false, so the expectation below proves that recording set it.
    std::vector<RecordedCommand> commands = RecordPath(path, &result);
    EXPECT_TRUE(result);
    ASSERT_EQ(CommandsOf(path), (std::vector<C>{kMove, kLine, kLine, kClose, kEnd}));
    // The last line ends at the third corner (0, 10). The way back to (0, 0) is expressed by the
    // close command alone.
    EXPECT_EQ(commands[2].points[0].x, 0);
    EXPECT_EQ(commands[2].points[0].y, 10);
}

TEST(GraphicsPath, IterationStepsOverWhatDoesNotMoveThePen)
{
    struct Case
    {
        const char *name;
        void (*build)(RyGPathRef);
        std::vector<C> expected;
    };
    const Case cases[] = {
        {"move after move keeps the last",
         [](RyGPathRef p)
         {
             RyGPathMoveTo(p, {1, 1});
             // The second move replaces the first, as nothing was drawn from (1, 1).
             RyGPathMoveTo(p, {2, 2});
             RyGPathLineTo(p, {3, 3});
         },
         {kMove, kLine, kEnd}},
        {"zero-length line",
         [](RyGPathRef p)
         {
             RyGPathMoveTo(p, {1, 1});
             // The line ends where the pen already is, so it is not reported.
             RyGPathLineTo(p, {1, 1});
             RyGPathLineTo(p, {4, 1});
         },
         {kMove, kLine, kEnd}},
        {"trailing move",
         [](RyGPathRef p)
         {
             RyGPathMoveTo(p, {1, 1});
             RyGPathLineTo(p, {4, 1});
             // A move with nothing after it is dropped at the end of the path.
             RyGPathMoveTo(p, {9, 9});
         },
         {kMove, kLine, kEnd}},
        {"close of an empty subpath",
         [](RyGPathRef p)
         {
             RyGPathMoveTo(p, {1, 1});
             // Nothing was drawn, so the close disappears together with its move and the end
             // command is left.
             RyGPathCloseSubpath(p);
         },
         {kEnd}},
        {"curves",
         [](RyGPathRef p)
         {
             RyGPathMoveTo(p, {0, 0});
             RyGPathQuadraticTo(p, {1, 1}, {2, 0});
             RyGPathCubicTo(p, {3, 1}, {4, 1}, {5, 0});
         },
         {kMove, kQuad, kCubic, kEnd}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        PathHolder path;
        c.build(path);
        EXPECT_EQ(CommandsOf(path), c.expected);
    }
}

TEST(GraphicsPath, LinesStartAtTheOriginOrAtTheClosedSubpathsStart)
{
    PathHolder path;
    // There is no move yet, so iteration reports one at (0, 0) before this line.
    RyGPathLineTo(path, {5, 5});
    RyGPathCloseSubpath(path);
    // Closing puts the pen back at the start of the subpath, (0, 0). The line begins a new subpath
    // there, which shows up as a move of its own, command 3.
    RyGPathLineTo(path, {7, 0});
    std::vector<RecordedCommand> commands = RecordPath(path);
    ASSERT_EQ(CommandsOf(path), (std::vector<C>{kMove, kLine, kClose, kMove, kLine, kEnd}));
    EXPECT_EQ(commands[0].points[0].x, 0);
    EXPECT_EQ(commands[3].points[0].x, 0);
    EXPECT_EQ(commands[3].points[0].y, 0);
}

TEST(GraphicsPath, BoundsIncludeControlPoints)
{
    PathHolder path;
    // An empty path has valid bounds, all zero.
    ExpectBounds(path, 0, 0, 0, 0);
    RyGPathMoveTo(path, {0, 0});
    // The curve itself rises only to y = 5, half the height of its control point, yet the bounds
    // reach 10.
    RyGPathQuadraticTo(path, {10, 10}, {20, 0});
    ExpectBounds(path, 0, 0, 20, 10);
    RyGPathCubicTo(path, {25, -5}, {30, 0}, {20, 0});
    // The new control points widen the box to x = 30 and y = -5. From -5 to the earlier 10 makes a
    // height of 15.
    ExpectBounds(path, 0, -5, 30, 15);
}

TEST(GraphicsPath, CopiesOfMutableAndImmutablePaths)
{
    PathHolder path;
    RyGPathAddRectangle(path, {0, 0, 4, 4});
    RyGPathRef copy = nullptr;
    ASSERT_TRUE(RyGPathCopy(path, copy));
    // Copying a mutable path must make a new object, as the original can still change.
    EXPECT_NE(copy, static_cast<RyGPathRef>(path));
    EXPECT_FALSE(RyGPathIsMutable(copy));
    EXPECT_TRUE(RyGPathIsEqual(copy, path));

    // A copy of an immutable path is the same path.
    RyGPathRef again = nullptr;
    ASSERT_TRUE(RyGPathCopy(copy, again));
    EXPECT_EQ(again, copy);
    // The second copy returned the same pointer but counts as a reference of its own, so it is
    // released separately.
    RyGPathRelease(again);

    // The copy is independent of the original's later changes.
    RyGPathAddRectangle(path, {10, 10, 4, 4});
    EXPECT_FALSE(RyGPathIsEqual(copy, path));
    ExpectBounds(copy, 0, 0, 4, 4);

    // Building on an immutable path invalidates it for good.
    RyGPathAddRectangle(copy, {0, 0, 1, 1});
    // The failed call gives no status, so it shows in the path's state, and from then on asking
    // for bounds fails as well.
    EXPECT_FALSE(RyGPathIsValid(copy));
    RyGRectangle bounds;
    EXPECT_FALSE(RyGPathGetBounds(copy, bounds));
    RyGPathRelease(copy);

    RyGPathRef mutable_copy = nullptr;
    ASSERT_TRUE(RyGPathMutableCopy(path, mutable_copy));
    RyGPathAddRectangle(mutable_copy, {30, 30, 1, 1});
    EXPECT_TRUE(RyGPathIsValid(mutable_copy));
    // Both rectangles of the original span 0 to 14. The one added at 30 must have stayed in the
    // mutable copy.
    ExpectBounds(path, 0, 0, 14, 14);
    RyGPathRelease(mutable_copy);
}

TEST(GraphicsPath, CopyAndReleaseTakesOverASoleReference)
{
    RyGPathRef path = nullptr;
    ASSERT_TRUE(RyGPathCreateMutable(path));
    RyGPathAddRectangle(path, {0, 0, 4, 4});
    RyGPathRef frozen = nullptr;
    // The call uses up the reference in path. As it was the sole one, the same object is frozen in
    // place, and the release of frozen at the end is the only one due.
    ASSERT_TRUE(RyGPathCopyAndRelease(path, frozen));
    EXPECT_EQ(frozen, path);
    EXPECT_FALSE(RyGPathIsMutable(frozen));

    // With another holder the path is copied and the caller's reference dropped.
    RyGPathRef shared = nullptr;
    ASSERT_TRUE(RyGPathCreateMutable(shared));
    // Stands for a second holder. After the call one reference to shared is left, released below,
    // and the copy has its own. Freezing in place would have taken a mutable path away from that
    // holder.
    RyGPathRetain(shared);
    RyGPathRef copy = nullptr;
    ASSERT_TRUE(RyGPathCopyAndRelease(shared, copy));
    EXPECT_NE(copy, shared);
    EXPECT_TRUE(RyGPathIsMutable(shared));
    RyGPathRelease(shared);
    RyGPathRelease(copy);
    RyGPathRelease(frozen);
}

TEST(GraphicsPath, SubpathsAreCopiedByIndex)
{
    PathHolder path;
    for (float x : {0.0f, 10.0f, 20.0f})
        RyGPathAddRectangle(path, {x, 0, 5, 5});
    struct Case
    {
        uint32_t first, last;
        float x, width;
        size_t commands;
    };
    // Both indices are inclusive: 0 to 1 gives the first two rectangles, from 0 to 15. A last
    // index past the end is limited to the last subpath, so 2 to 9 gives one. A rectangle is five
    // commands and the list ends with one more, hence 6 and 11.
    const Case cases[] = {{1, 1, 10, 5, 6}, {0, 1, 0, 15, 11}, {2, 9, 20, 5, 6}};
    for (const Case &c : cases)
    {
        RyGPathRef part = nullptr;
        ASSERT_TRUE(RyGPathCopySubpaths(path, c.first, c.last, part));
        // The part can be built on further, unlike the result of a plain copy.
        EXPECT_TRUE(RyGPathIsMutable(part));
        ExpectBounds(part, c.x, 0, c.width, 5);
        EXPECT_EQ(CommandsOf(part).size(), c.commands);
        RyGPathRelease(part);
    }
}

// Several rectangles in one call make the path that one call for each makes, whatever comes
// before and after them.
TEST(GraphicsPath, RectanglesInOneCallAsOneByOne)
{
    // The set includes a negative width and an empty rectangle, which the batched call must store
    // just as the single one does. A count of 0 must leave the path alone.
    const RyGRectangle rects[] = {{0, 0, 5, 5}, {10.5f, 2, -3, 4}, {1, 1, 0, 0}};
    for (uint32_t count : {0u, 1u, 3u})
    {
        PathHolder batched, single;
        for (RyGPathRef path : {RyGPathRef(batched), RyGPathRef(single)})
            RyGPathAddLine(path, {1, 2}, {3, 4});
        RyGPathAddRectangles(batched, rects, count);
        for (uint32_t i = 0; i < count; i++)
            RyGPathAddRectangle(single, rects[i]);
        // A line without a move starts from wherever the last rectangle left the pen, so this also
        // checks the state behind the stored commands.
        for (RyGPathRef path : {RyGPathRef(batched), RyGPathRef(single)})
            RyGPathLineTo(path, {7, 8});
        EXPECT_TRUE(RyGPathIsEqual(batched, single)) << count;
    }
    // As a single rectangle would, they leave an immutable path invalid.
    PathHolder source;
    RyGPathAddRectangle(source, {0, 0, 1, 1});
    RyGPathRef frozen = nullptr;
    ASSERT_TRUE(RyGPathCopy(source, frozen));
    // A batch that adds something counts as building on the path, so the frozen copy becomes
    // invalid.
    RyGPathAddRectangles(frozen, rects, 2);
    EXPECT_FALSE(RyGPathIsValid(frozen));
    RyGPathRelease(frozen);
}

// Equal paths hash alike; paths of one shape in different places, which an unordered sum of
// the points' hashes would give one hash, do not.
TEST(GraphicsPath, EqualPathsHashAlikeAndMovedShapesApart)
{
    struct Row
    {
        const char *name;
        RyGRectangle first, second;
        // Drives both expectations below. Zero and negative zero compare equal but differ in their
        // bits, so hashing raw float bits would separate two equal paths. Swapped edges check that
        // the x and y values keep their places in the hash.
        bool equal;
    } rows[] = {
        {"the same rectangle", {10, 10, 50, 30}, {10, 10, 50, 30}, true},
        {"a zero edge and a negative zero edge", {0, 0, 5, 5}, {-0.0f, -0.0f, 5, 5}, true},
        {"moved right", {10, 10, 50, 30}, {11, 10, 50, 30}, false},
        {"moved down", {10, 10, 50, 30}, {10, 12, 50, 30}, false},
        {"wider", {10, 10, 50, 30}, {10, 10, 51, 30}, false},
        {"the edges swapped", {0, 0, 10, 20}, {0, 0, 20, 10}, false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        PathHolder first, second;
        RyGPathAddRectangle(first, row.first);
        RyGPathAddRectangle(second, row.second);
        EXPECT_EQ(RyGPathIsEqual(first, second), row.equal);
        EXPECT_EQ(RyGPathHash(first) == RyGPathHash(second), row.equal);
    }
    // The same points in another order of commands.
    PathHolder lines, polygon;
    const RyGPoint corners[3] = {{0, 0}, {10, 0}, {0, 10}};
    RyGPathAddPolygon(polygon, corners, 3);
    // The same three corners as the polygon, but without the close. The commands must therefore
    // count in both the comparison and the hash, not the points alone.
    RyGPathMoveTo(lines, corners[0]);
    RyGPathLineTo(lines, corners[1]);
    RyGPathLineTo(lines, corners[2]);
    EXPECT_FALSE(RyGPathIsEqual(lines, polygon));
    EXPECT_NE(RyGPathHash(lines), RyGPathHash(polygon));
}

TEST(GraphicsPath, AddingAnInvalidPathInvalidates)
{
    PathHolder path, other;
    RyGPathRef frozen = nullptr;
    ASSERT_TRUE(RyGPathCopy(other, frozen));
    // Building on the immutable copy is a simple way to get an invalid path for the next step.
    RyGPathLineTo(frozen, {1, 1});
    ASSERT_FALSE(RyGPathIsValid(frozen));
    RyGPathAddPath(path, frozen);
    EXPECT_FALSE(RyGPathIsValid(path));
    // Starts as true, so the expectation below proves that reading an invalid path reports
    // failure.
    bool result = true;
    RecordPath(path, &result);
    EXPECT_FALSE(result);
    RyGPathRelease(frozen);
}

TEST(GraphicsPath, AddingAPathToItselfDoublesIt)
{
    PathHolder path;
    RyGPathAddRectangle(path, {0, 0, 4, 4});
    // The source grows while it is being read, so the amount to copy has to be fixed beforehand.
    // Two rectangles of five commands and the end make 11.
    RyGPathAddPath(path, path);
    EXPECT_EQ(CommandsOf(path).size(), 11u);
}

TEST(GraphicsPath, TransformOnlyChangesMutablePaths)
{
    PathHolder path;
    RyGPathAddRectangle(path, {1, 1, 2, 2});
    // Origin and size are both scaled: x and width by 2, y and height by 3, so {1, 1, 2, 2}
    // becomes {2, 3, 4, 6}.
    ASSERT_TRUE(RyGPathTransform(path, RyGAffineTransformMakeScale(2, 3)));
    ExpectBounds(path, 2, 3, 4, 6);
    RyGPathRef frozen = nullptr;
    ASSERT_TRUE(RyGPathCopy(path, frozen));
    // Here the refusal comes back as the return value and the path stays valid, whereas adding to
    // an immutable path spoils it.
    EXPECT_FALSE(RyGPathTransform(frozen, RyGAffineTransformMakeScale(2, 2)));
    EXPECT_TRUE(RyGPathIsValid(frozen));
    RyGPathRelease(frozen);
}

TEST(GraphicsPath, LastAndPreviousPoints)
{
    PathHolder path;
    RyGPoint p;
    EXPECT_FALSE(RyGPathGetLastPoint(path, p));
    RyGPathMoveTo(path, {1, 2});
    // One point is enough for a last point, but a previous one needs two.
    EXPECT_FALSE(RyGPathGetPreviousPoint(path, p));
    RyGPathLineTo(path, {3, 4});
    ASSERT_TRUE(RyGPathGetPreviousPoint(path, p));
    EXPECT_EQ(p.x, 1);
    ASSERT_TRUE(RyGPathGetLastPoint(path, p));
    EXPECT_EQ(p.y, 4);
}

TEST(GraphicsPath, ShapesAndTheirSubpaths)
{
    struct Case
    {
        const char *name;
        void (*build)(RyGPathRef);
        std::vector<C> expected;
        RyGRectangle bounds;
    };
    // Angles are in degrees. A sector starts at its centre and draws a line out to the arc; a
    // segment starts on the arc, and its close is the chord. An arc stays open unless it makes a
    // full turn.
    const Case cases[] = {
        {"rectangle",
         [](RyGPathRef p) {
             RyGPathAddRectangle(p, {1, 2, 3, 4});
         },
         {kMove, kLine, kLine, kLine, kClose, kEnd},
         {1, 2, 3, 4}},
        {"oval",
         [](RyGPathRef p) {
             RyGPathAddEllipse(p, {5, 5}, {4, 2}, 0);
         },
         {kMove, kCubic, kCubic, kCubic, kCubic, kClose, kEnd},
         {1, 3, 8, 4}},
        {"rounded rectangle",
         [](RyGPathRef p) {
             RyGPathAddRoundedRectangle(p, {0, 0, 20, 10}, {2, 2});
         },
         {kMove, kLine, kCubic, kLine, kCubic, kLine, kCubic, kLine, kCubic, kClose, kEnd},
         {0, 0, 20, 10}},
        // Radii too big for the rectangle shrink to fit: a 10-high rectangle gets radius 5.
        {"rounded rectangle with large radii",
         [](RyGPathRef p) {
             // Both radii shrink to 5, which uses up the whole height of 10. The two upright edges
             // then have no length and are skipped, leaving two lines of length 10 between pairs
             // of curves.
             RyGPathAddRoundedRectangle(p, {0, 0, 20, 10}, {20, 20});
         },
         {kMove, kLine, kCubic, kCubic, kLine, kCubic, kCubic, kClose, kEnd},
         {0, 0, 20, 10}},
        {"sector",
         [](RyGPathRef p) {
             RyGPathAddSector(p, {0, 0}, {10, 10}, 0, 0, 90);
         },
         {kMove, kLine, kCubic, kClose, kEnd},
         {0, 0, 10, 10}},
        {"segment",
         [](RyGPathRef p) {
             RyGPathAddSegment(p, {0, 0}, {10, 10}, 0, 0, 90);
         },
         {kMove, kCubic, kClose, kEnd},
         {0, 0, 10, 10}},
        {"arc",
         [](RyGPathRef p) {
             RyGPathAddArc(p, {0, 0}, {10, 10}, 0, 0, 180);
         },
         {kMove, kCubic, kCubic, kEnd},
         {-10, 0, 20, 10}},
        {"full arc closes",
         [](RyGPathRef p) {
             RyGPathAddArc(p, {0, 0}, {1, 1}, 0, 0, 360);
         },
         {kMove, kCubic, kCubic, kCubic, kCubic, kClose, kEnd},
         {-1, -1, 2, 2}},
        {"line",
         [](RyGPathRef p) {
             RyGPathAddLine(p, {1, 1}, {3, 5});
         },
         {kMove, kLine, kEnd},
         {1, 1, 2, 4}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        PathHolder path;
        c.build(path);
        EXPECT_EQ(CommandsOf(path), c.expected);
        RyGRectangle b;
        ASSERT_TRUE(RyGPathGetBounds(path, b));
        // The near comparison allows for rounding in the curve points, which need not hit whole
        // numbers such as 0 exactly.
        EXPECT_NEAR(b.x, c.bounds.x, 1e-4);
        EXPECT_NEAR(b.y, c.bounds.y, 1e-4);
        EXPECT_NEAR(b.width, c.bounds.width, 1e-4);
        EXPECT_NEAR(b.height, c.bounds.height, 1e-4);
    }
}

TEST(GraphicsPath, SectorWithATinyRotationKeepsItsSize)
{
    PathHolder plain, rotated;
    RyGPathAddSector(plain, {50, 50}, {30, 20}, 0, 0, 360);
    // A rotation of 1e-4 shifts points about 30 from the centre by roughly 0.003 at most, so the
    // two boxes, about 60 by 40, must agree within 0.01. Starting and ending at angles a full turn
    // apart, the sector must not collapse to nothing.
    RyGPathAddSector(rotated, {50, 50}, {30, 20}, 1e-4f, 0, 360);
    RyGRectangle a, b;
    ASSERT_TRUE(RyGPathGetBounds(plain, a));
    ASSERT_TRUE(RyGPathGetBounds(rotated, b));
    EXPECT_NEAR(a.width, b.width, 0.01);
    EXPECT_NEAR(a.height, b.height, 0.01);
}

} // namespace
