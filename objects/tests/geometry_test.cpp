// Rectangles, point lists and outlines: the edges that count as inside, empty operands, 16-bit
// sizes that would go negative, crossing tests far from the origin and arcs by degree.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/values/memory.h"
#include "objects/appearance/geometry.h"
#include "objects/utilities/utilities.h"

namespace
{

bool Same(const RyRectangle &a, const RyRectangle &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(GeometryTest, Rectangles)
{
    struct Row
    {
        const char *name;
        RyRectangle got;
        RyRectangle expected;
    };
    const RyRectangle far_empty = {3000, 3000, 0, 7};
    const RyRectangle box = {10, 20, 30, 40};
    const Row rows[] = {
        {"two equal points give one pixel", RyRectangleFromPoints(5, 6, 5, 6), {5, 6, 1, 1}},
        {"points in any order", RyRectangleFromPoints(9, 2, 3, 8), {3, 2, 7, 7}},
        {"a 3-wide inset by 2 has no width", RyRectangleInset({0, 0, 3, 10}, 2), {2, 2, 0, 6}},
        {"scaling by -2 halves x and y too",
         RyRectangleScale({10, -6, 30, 40}, -2),
         {5, -3, 15, 20}},
        {"scaling by 3", RyRectangleScale({1, 2, 3, 4}, 3), {3, 6, 9, 12}},
        {"union with an empty one far away", RyRectangleUnion(box, far_empty), box},
        {"union from the empty side", RyRectangleUnion(far_empty, box), box},
        {"union bounds both", RyRectangleUnion(box, {0, 0, 5, 5}), {0, 0, 40, 60}},
        {"intersect answers an empty operand", RyRectangleIntersect(far_empty, box), far_empty},
        {"intersect without overlap", RyRectangleIntersect(box, {100, 20, 5, 5}), {100, 20, 0, 5}},
        {"clip to bounds", RyRectangleClip(box, 0, 0, 20, 30), {10, 20, 10, 10}},
        {"centred", RyRectangleCenter(box, 10, 11), {20, 34, 10, 11}},
        {"moved inside from the right",
         RyRectangleMoveInside({90, 5, 20, 20}, 0, 0, 100, 100),
         {80, 5, 20, 20}},
        {"larger than the bounds sits at their start",
         RyRectangleMoveInside({-5, -5, 200, 20}, 0, 0, 100, 100),
         {0, 0, 200, 20}},
        {"offset wraps in 16 bits", RyRectangleOffset({32767, 0, 1, 1}, 1, 0), {-32768, 0, 1, 1}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(Same(row.got, row.expected));
    }
}

TEST(GeometryTest, ContainmentAndMeeting)
{
    const RyRectangle rect = {10, 10, 10, 10};
    EXPECT_TRUE(RyRectangleContainsPoint(rect, 10, 10));
    EXPECT_FALSE(RyRectangleContainsPoint(rect, 20, 15));
    EXPECT_FALSE(RyRectangleContainsPoint(rect, 15, 20));
    EXPECT_TRUE(RyRectangleContainsRect(rect, rect));
    EXPECT_FALSE(RyRectangleContainsRect({9, 10, 2, 2}, rect));
    // A box of no width is one pixel wide; left of the rectangle it reaches one further left.
    EXPECT_TRUE(RyRectangleMeetsBox(rect, {15, 12, 0, 3}));
    EXPECT_FALSE(RyRectangleMeetsBox(rect, {9, 12, 0, 3}));
    EXPECT_FALSE(RyRectangleMeetsBox(rect, {20, 12, 0, 3}));
}

TEST(GeometryTest, MasksAndTheGrid)
{
    uint32_t shift, width;
    RyMaskToShiftAndWidth(0x00FF0000, shift, width);
    EXPECT_EQ(shift, 16u);
    EXPECT_EQ(width, 8u);
    RyMaskToShiftAndWidth(0, shift, width);
    EXPECT_EQ(shift, 32u);
    EXPECT_EQ(width, 0u);
    RyMaskToShiftAndWidth(0xF0000000, shift, width);
    EXPECT_EQ(width, 4u);

    int16_t coordinate = 13;
    RySnapToGrid(coordinate);
    EXPECT_EQ(coordinate, 12);
    coordinate = 14;
    RySnapToGrid(coordinate);
    EXPECT_EQ(coordinate, 16);
    RyGridSize = 0;
    coordinate = 13;
    RySnapToGrid(coordinate);
    EXPECT_EQ(coordinate, 13);
    RyGridSize = 4;
}

TEST(GeometryTest, PolygonContainment)
{
    // A closed square: the last point repeats the first.
    const RyPoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    EXPECT_TRUE(RyPolygonContainsPoint(square, 5, 5, 5));
    EXPECT_FALSE(RyPolygonContainsPoint(square, 5, 15, 5));
    EXPECT_FALSE(RyPolygonContainsPoint(square, 1, 5, 5));
    // A vertex on the point's line counts with the points below it: a spike whose tip lies on
    // y = 5 is crossed once, not twice.
    const RyPoint spike[] = {{-10, 0}, {20, 5}, {-10, 10}, {-10, 0}};
    EXPECT_TRUE(RyPolygonContainsPoint(spike, 4, 0, 5));
    // Far apart coordinates make products past 32 bits.
    const RyPoint wide[] = {
        {-32000, -32000}, {32000, -32000}, {32000, 32000}, {-32000, 32000}, {-32000, -32000}};
    EXPECT_TRUE(RyPolygonContainsPoint(wide, 5, 31000, -31000));
    EXPECT_TRUE(RyPolygonContainsPoint(wide, 5, -31999, 31999));
    EXPECT_FALSE(RyPolygonContainsPoint(wide, 5, 32100, 0));
    const RyPoint slanted[] = {{-32000, -32000}, {32000, 31000}, {-32000, 32000}, {-32000, -32000}};
    EXPECT_TRUE(RyPolygonContainsPoint(slanted, 4, -20000, 20000));
    EXPECT_FALSE(RyPolygonContainsPoint(slanted, 4, 20000, -20000));
}

TEST(GeometryTest, PolylineHitsWithinHalfTheLineWidth)
{
    const RyPoint line[] = {{0, 0}, {100, 0}, {100, 100}};
    EXPECT_TRUE(RyPolylineHitTest(line, 3, 50, 3, 1));
    EXPECT_FALSE(RyPolylineHitTest(line, 3, 50, 4, 1));
    EXPECT_TRUE(RyPolylineHitTest(line, 3, 50, 5, 8));
    EXPECT_TRUE(RyPolylineHitTest(line, 3, 103, 50, 1));
    EXPECT_FALSE(RyPolylineHitTest(line, 3, -5, 0, 1));
    EXPECT_FALSE(RyPolylineHitTest(line, 1, 0, 0, 1));

    RyPoint points[] = {{1, 2}, {kRyPointSeparator, kRyPointSeparator}, {3, 4}};
    RyOffsetPoints(points, 3, 10, 20);
    EXPECT_EQ(points[0].x, 11);
    EXPECT_EQ(points[1].x, kRyPointSeparator);
    EXPECT_EQ(points[2].y, 24);
}

class ArcTest : public testing::Test
{
  protected:
    void SetUp() override { RyUtilitiesInitialize(); }
    // The degree of each point around the oval's centre, rounded.
    static int DegreeOf(const RyPoint &point, double cx, double cy)
    {
        double degrees = std::atan2(cy - point.y, point.x - cx) * 180 / M_PI;
        return int(std::lround(degrees < 0 ? degrees + 360 : degrees));
    }
};

TEST_F(ArcTest, OvalsAndArcs)
{
    const RyRectangle oval = {0, 0, 201, 201};
    RyPoint *points = nullptr;
    uint16_t count = 0;
    ASSERT_TRUE(RyComputeArcPoints(points, count, oval, 100, 0, 0, 0));
    // A whole outline, east first at the vertical centre: a point per degree, less the one
    // at 180 that the two left quarters share.
    EXPECT_EQ(count, 359);
    EXPECT_EQ(points[0].x, 200);
    EXPECT_EQ(points[0].y, 100);
    EXPECT_EQ(DegreeOf(points[45], 100, 100), 45);
    EXPECT_EQ(DegreeOf(points[179], 100, 100), 180);
    RyMemoryDeleteArray(points);

    ASSERT_TRUE(RyComputeArcPoints(points, count, oval, 100, 45, 90, 0));
    EXPECT_EQ(count, 91);
    EXPECT_EQ(DegreeOf(points[0], 100, 100), 45);
    EXPECT_EQ(DegreeOf(points[count - 1], 100, 100), 135);
    RyMemoryDeleteArray(points);

    // Closed through the centre: the centre once for the degrees outside, without repeats.
    ASSERT_TRUE(RyComputeArcPoints(points, count, oval, 100, 45, 90, kRyArcFlagClosed));
    EXPECT_EQ(count, 93);
    EXPECT_EQ(points[0].x, 100);
    EXPECT_EQ(points[0].y, 100);
    RyMemoryDeleteArray(points);

    // Wrapping past east: 300 to 60.
    ASSERT_TRUE(RyComputeArcPoints(points, count, oval, 100, 300, 120, 0));
    EXPECT_EQ(count, 121);
    EXPECT_EQ(DegreeOf(points[0], 100, 100), 0);
    RyMemoryDeleteArray(points);
}

} // namespace
