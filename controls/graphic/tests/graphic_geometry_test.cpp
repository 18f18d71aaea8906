// The graphic's rectangle and points: the room kept for the stroke, the smallest polygon, the
// rectangle that ignores its points, lossless resizing through the snapshot and moves, the
// regular polygon's vertices, and what a probe hits in each style.
#include "controls/graphic/tests/graphic_test_support.h"
#include "objects/appearance/geometry.h"
#include "script/property_ids.h"

namespace
{

using GraphicGeometryTest = GraphicFixture;

// Turns the points into std::pair values, which compare with == and which gtest can print when a
// test fails. Separator points go in as ordinary pairs, so a lost or shifted run break shows as a
// difference too.
std::vector<std::pair<int, int>> Pairs(const std::vector<RyPoint> &points)
{
    std::vector<std::pair<int, int>> pairs;
    for (const RyPoint &point : points)
        pairs.emplace_back(point.x, point.y);
    return pairs;
}

TEST_F(GraphicGeometryTest, ResizingAndBackRestoresThePointsExactly)
{
    // The second and third lists are a vertical and a horizontal line, whose content has no width
    // or no height, so scaling has to cope with an extent of 0. The last list holds two runs with
    // a separator between them.
    const char *lists[] = {"20,30\n80,30\n50,90", "40,10\n40,70", "10,40\n90,40",
                           "20,30\n27,31\n\n33,80\n71,79"};
    for (const char *list : lists)
    {
        RyGraphic *shape = AddGraphic({0, 0, 10, 10});
        ASSERT_TRUE(Write(*shape, kRyPropertyStyle, "polygon"));
        ASSERT_TRUE(Write(*shape, kRyPropertyPoints, list));
        // This has to be a copy, since the resizes below change the graphic's own points.
        std::vector<RyPoint> before = shape->GetPoints();
        RyRectangle rect = shape->GetRect();
        // The two sizes follow each other with no return between them. At 7 high, a pixel of room
        // on each side leaves 5 rows, so y 30 and 31 of the last list, 50 high, fall on the same
        // row. Scaling the current points back could not tell them apart; an exact result needs
        // the points from before the first resize.
        for (const RyRectangle &other : {RyRectangle{5, 5, 13, 9}, RyRectangle{0, 0, 301, 7}})
            shape->SetRect(other);
        shape->SetRect(rect);
        EXPECT_EQ(Pairs(shape->GetPoints()), Pairs(before)) << list;
        // A move of the same size moves every point but the separators.
        shape->SetRect({int16_t(rect.x + 5), int16_t(rect.y - 3), rect.width, rect.height});
        for (size_t i = 0; i < before.size(); i++)
        {
            // A separator holds a marker value, not a position. Adding 5 or -3 to it would turn a
            // break between runs into a stray point.
            if (before[i].x == kRyPointSeparator) continue;
            EXPECT_EQ(std::make_pair(shape->GetPoints()[i].x - before[i].x,
                                     shape->GetPoints()[i].y - before[i].y),
                      std::make_pair(5, -3));
        }
    }
}

TEST_F(GraphicGeometryTest, AResizeScalesThePointsIntoTheNewContent)
{
    ASSERT_TRUE(Write(*graphic, kRyPropertyStyle, "polygon"));
    ASSERT_TRUE(Write(*graphic, kRyPropertyPoints, "20,30\n80,30\n50,90"));
    ASSERT_EQ(Box(graphic->GetRect()), Box({19, 29, 62, 62}));
    // Worked for the last point: x 50 lies 30 of 60 across, so 15 of the new 30, plus 1 is 16; y
    // 90 lies at the full height, so 120 plus 1 is 121.
    graphic->SetRect({0, 0, 32, 122});
    // Content {1, 1, 30, 120} from {20, 30, 60, 60}.
    EXPECT_EQ(Read(*graphic, kRyPropertyPoints), "1,1\n31,1\n16,121");
}

TEST_F(GraphicGeometryTest, APolygonIsNeverSmallerThanEightUnlessItIgnoresItsPoints)
{
    ASSERT_TRUE(Write(*graphic, kRyPropertyStyle, "polygon"));
    ASSERT_TRUE(Write(*graphic, kRyPropertyPoints, "50,50\n52,50"));
    // The points span 2 by 0 around 51,50, so a box of 8 around that centre starts at 51 - 4 = 47
    // and 50 - 4 = 46.
    EXPECT_EQ(Box(graphic->GetRect()), Box({47, 46, 8, 8}));
    // Markers make room for themselves instead.
    ASSERT_TRUE(Write(*graphic, kRyPropertyMarkerPoints, "-3,-3\n3,3"));
    // The room is now 5 on each side, 3 of it the reach of the markers: 50 - 5 = 45, 2 + 10 = 12
    // wide and 0 + 10 = 10 high.
    EXPECT_EQ(Box(graphic->GetRect()), Box({45, 45, 12, 10}));

    RyGraphic *fixed = AddGraphic({10, 10, 30, 30});
    // This must come before the points are written, or the rectangle would already have followed
    // them.
    ASSERT_TRUE(Write(*fixed, kRyPropertyDontResize, "true"));
    ASSERT_TRUE(Write(*fixed, kRyPropertyStyle, "line"));
    ASSERT_TRUE(Write(*fixed, kRyPropertyPoints, "100,100\n200,250"));
    EXPECT_EQ(Box(fixed->GetRect()), Box({10, 10, 30, 30}));
}

TEST_F(GraphicGeometryTest, TheRoomForTheStrokeFollowsCapsJoinsAndArrows)
{
    struct Row
    {
        const char *style;
        uint32_t property;
        const char *value;
        RyRectangle rect;
    };
    // Points 100,100 to 200,150 and line size 4.
    const Row rows[] = {
        {"line", kRyPropertyCapStyle, "round", {97, 97, 106, 56}},
        // Square caps: 4 × √2 rounded up is 6.
        {"line", kRyPropertyCapStyle, "square", {96, 96, 108, 58}},
        // Miter joins of a polygon: 4 × 10.
        {"polygon", kRyPropertyJoinStyle, "miter", {79, 79, 142, 92}},
        {"line", kRyPropertyJoinStyle, "miter", {97, 97, 106, 56}},
        // Arrows: ((3 + 8) × 4 >> 3) + 3 + 2 = 10.
        {"line", kRyPropertyEndArrow, "true", {90, 90, 120, 70}},
    };
    // The figures fit half the stroke's reach plus 1 on each side: 4 / 2 + 1 = 3 for round caps, 6
    // / 2 + 1 = 4 for square ones, 40 / 2 + 1 = 21 for the miter. The miter row of the line stays
    // at 3, as a join counts only for the polygon here.
    for (const Row &row : rows)
    {
        RyGraphic *shape = AddGraphic({0, 0, 10, 10});
        ASSERT_TRUE(Write(*shape, kRyPropertyStyle, row.style));
        ASSERT_TRUE(Write(*shape, kRyPropertyLineSize, "4"));
        ASSERT_TRUE(Write(*shape, row.property, row.value));
        ASSERT_TRUE(Write(*shape, kRyPropertyPoints, "100,100\n200,150"));
        EXPECT_EQ(Box(shape->GetRect()), Box(row.rect)) << row.style << " " << row.value;
        // Taking the room off again must give the bare bounds of the points, whatever the caps,
        // joins or arrows added.
        EXPECT_EQ(Box(shape->GetContentRect(shape->GetRect())), Box({100, 100, 100, 50}));
    }
}

TEST_F(GraphicGeometryTest, ARegularTriangleStartsOnTheRightEdgesCentreLine)
{
    ASSERT_TRUE(Write(*graphic, kRyPropertyStyle, "regular"));
    // The second vertex lies at 60 + 49 × cos 120° = 35.5, read as 36, and 40 + 29 × sin 120° =
    // 65.1, read as 65. The first vertex comes again at the end and closes the outline.
    ASSERT_TRUE(Write(*graphic, kRyPropertyPolySides, "3"));
    // Centre 60,40, radii 49 and 29; 120 degrees apart, clockwise on the screen.
    EXPECT_EQ(Read(*graphic, kRyPropertyPoints, true), "109,40\n36,65\n36,15\n109,40");
    ASSERT_TRUE(Write(*graphic, kRyPropertyAngle, "90"));
    // A quarter turn puts the first vertex straight below the centre, at 40 + 29 = 69. The six
    // characters compared cover that vertex alone.
    EXPECT_EQ(Read(*graphic, kRyPropertyPoints, true).substr(0, 6), "60,69\n");
}

TEST_F(GraphicGeometryTest, AProbeHitsTheShapeOfEachStyle)
{
    struct Row
    {
        const char *style;
        bool filled;
        RyRectangle probe;
        bool hit;
    };
    // Each graphic is 10,10 100 × 60; the line and polygon run along y = 20 from x 20 to 80
    // (the polygon on to 50,60).
    const Row rows[] = {
        {"rectangle", false, {50, 40, 1, 1}, false},
        {"rectangle", false, {10, 40, 1, 1}, true},
        {"rectangle", false, {11, 11, 1, 1}, false},
        {"rectangle", true, {50, 40, 1, 1}, true},
        {"oval", false, {61, 41, 1, 1}, false},
        {"oval", false, {11, 41, 1, 1}, true},
        {"oval", false, {10, 10, 1, 1}, false},
        {"oval", true, {61, 41, 1, 1}, true},
        {"line", false, {50, 20, 1, 1}, true},
        {"line", false, {50, 30, 1, 1}, false},
        {"polygon", false, {50, 30, 1, 1}, false},
        {"polygon", true, {50, 30, 1, 1}, true},
        {"regular", false, {60, 40, 1, 1}, false},
        {"regular", true, {60, 40, 1, 1}, true},
        // A rubber band wider than 2 pixels hits whatever it meets.
        {"oval", false, {50, 30, 20, 20}, true},
        {"line", false, {200, 200, 1, 1}, false},
    };
    for (const Row &row : rows)
    {
        RyGraphic *shape = AddGraphic({10, 10, 100, 60});
        ASSERT_TRUE(Write(*shape, kRyPropertyStyle, row.style));
        // Keeps the rectangle at 100 × 60 when the points are written, so a point style is probed
        // in the same box as the others.
        ASSERT_TRUE(Write(*shape, kRyPropertyDontResize, "true"));
        ASSERT_TRUE(Write(*shape, kRyPropertyPoints, "20,20\n80,20\n50,60"));
        // Comparing through std::string compares the text; two plain char pointers would compare
        // addresses.
        if (std::string(row.style) == "line")
        {
            ASSERT_TRUE(Write(*shape, kRyPropertyPoints, "20,20\n80,20"));
        }
        ASSERT_TRUE(Write(*shape, kRyPropertyFilled, row.filled ? "true" : "false"));
        EXPECT_EQ(shape->Intersects(row.probe), row.hit)
            << row.style << (row.filled ? " filled " : " ") << row.probe.x << "," << row.probe.y;
    }
}

TEST_F(GraphicGeometryTest, AnInvisibleGraphicIsNotHit)
{
    // Filled, so that the probe in the middle hits at first and the cleared flag alone makes the
    // difference.
    ASSERT_TRUE(Write(*graphic, kRyPropertyFilled, "true"));
    EXPECT_TRUE(graphic->Intersects({50, 40, 1, 1}));
    graphic->SetFlag(false, kRyObjectFlagVisible);
    EXPECT_FALSE(graphic->Intersects({50, 40, 1, 1}));
}

} // namespace
