// Shape paths: what the array constructor refuses, what the point constructors store, and the
// pixels the drawing context fills from them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "stack/drawing/graphics_context.h"
#include "stack/drawing/path.h"

namespace
{

struct ArraysRow
{
    const char *name;
    std::vector<uint8_t> commands;
    uint32_t points;
    // 0 when refused, else the commands the path counts.
    uint32_t counted;
};

const ArraysRow kArraysRows[] = {
    {"the end byte alone", {kRyPathEnd}, 0, 1},
    {"every command", {1, 2, 3, 4, 5, 0}, 7, 6},
    {"bytes after the end are not kept", {1, 2, 0, 9, 9}, 2, 3},
    {"no end byte within n", {1, 2, 2}, 3, 0},
    {"a cubic short of points", {1, 3, 0}, 2, 0},
    {"more points than the commands use", {1, 2, 0}, 5, 0},
    {"a byte that is no command", {1, 6, 0}, 1, 0},
    {"no commands at all", {}, 0, 0},
};

TEST(PathTest, ArraysAreCheckedAgainstTheirCommands)
{
    for (const ArraysRow &row : kArraysRows)
    {
        std::vector<RyPathPoint> points(row.points);
        for (uint32_t i = 0; i < row.points; i++)
            points[i] = {int32_t(i * 256), int32_t(i * 512)};
        const uint8_t *commands = row.commands.empty() ? nullptr : row.commands.data();
        RyPath *path = RyPath::CreateFromArrays(commands, uint32_t(row.commands.size()),
                                                points.data(), row.points);
        if (row.counted == 0)
        {
            EXPECT_EQ(path, nullptr) << row.name;
            continue;
        }
        ASSERT_NE(path, nullptr) << row.name;
        uint32_t counted_commands, counted_points;
        RyPath::Count(path, counted_commands, counted_points);
        EXPECT_EQ(counted_commands, row.counted) << row.name;
        EXPECT_EQ(counted_points, row.points) << row.name;
        for (uint32_t i = 0; i < row.points; i++)
            EXPECT_EQ(path->GetPoints()[i].y, int32_t(i * 512)) << row.name;
        RyPath::Release(path);
    }
}

TEST(PathTest, PointsLieOnPixelCornersOrCentres)
{
    const RyPoint kPoints[3] = {{1, 2}, {3, -4}, {5, 6}};
    RyPath *polygon = RyPath::CreatePolygon(kPoints, 3, true);
    ASSERT_NE(polygon, nullptr);
    uint32_t commands, points;
    RyPath::Count(polygon, commands, points);
    EXPECT_EQ(commands, 5u) << "move, two lines, close, end";
    EXPECT_EQ(points, 3u);
    EXPECT_EQ(polygon->GetPoints()[1].x, 7 * 128) << "3 and a half pixels";
    EXPECT_EQ(polygon->GetPoints()[1].y, -7 * 128);
    RyPath::Release(polygon);
    RyPath *line = RyPath::CreatePolyline(kPoints, 2, false);
    EXPECT_EQ(line->GetPoints()[0].x, 256);
    EXPECT_EQ(line->GetCommands()[2], kRyPathEnd);
    RyPath::Release(line);
    RyPath *empty = RyPath::CreatePolyline(kPoints, 0, false);
    RyPath *other = RyPath::CreateEmpty();
    EXPECT_EQ(empty, other) << "no points give the shared empty path";
    RyPath::Count(empty, commands, points);
    EXPECT_EQ(commands, 1u);
    EXPECT_EQ(points, 0u);
    RyPath::Release(empty);
    RyPath::Release(other);
}

TEST(PathTest, GapsStartNewParts)
{
    const RyPoint kPoints[] = {{0, 0}, {4, 0}, {-32768, 0}, {8, 8}, {9, 9}, {-32768, 5}};
    RyPath *path = RyPath::CreatePolygonWithGaps(kPoints, 6, false);
    ASSERT_NE(path, nullptr);
    const uint8_t kExpected[] = {kRyPathMoveTo, kRyPathLineTo, kRyPathMoveTo,
                                 kRyPathLineTo, kRyPathClose,  kRyPathEnd};
    EXPECT_EQ(std::vector<uint8_t>(path->GetCommands(), path->GetCommands() + 6),
              std::vector<uint8_t>(std::begin(kExpected), std::end(kExpected)));
    EXPECT_EQ(path->GetPoints()[2].x, 8 * 256) << "gaps are not stored";
    RyPath::Release(path);
    const RyPoint kFirstIsAGapValue[] = {{-32768, 3}};
    RyPath *single = RyPath::CreatePolygonWithGaps(kFirstIsAGapValue, 1, false);
    uint32_t commands, points;
    RyPath::Count(single, commands, points);
    EXPECT_EQ(points, 1u) << "the first point is always a move";
    RyPath::Release(single);
}

// The angles, counter-clockwise from three o'clock with y down, at which each cubic of an arc
// ends, and whether every cubic's midpoint lies within half a pixel of the true ellipse.
struct ArcShape
{
    std::vector<int> ends;
    bool on_ellipse = true;
};

ArcShape Shape(const RyPath *path, double cx, double cy, double rx, double ry)
{
    ArcShape shape;
    const RyPathPoint *p = path->GetPoints();
    auto px = [](int32_t v) { return v / 256.0; };
    RyPathPoint last = *p++;
    for (const uint8_t *command = path->GetCommands() + 1; *command == kRyPathCubicTo; command++)
    {
        double mx = (px(last.x) + 3 * px(p[0].x) + 3 * px(p[1].x) + px(p[2].x)) / 8 - cx;
        double my = (px(last.y) + 3 * px(p[0].y) + 3 * px(p[1].y) + px(p[2].y)) / 8 - cy;
        double theta = std::atan2(my, mx);
        double radius = rx * ry / std::hypot(ry * std::cos(theta), rx * std::sin(theta));
        if (std::fabs(std::hypot(mx, my) - radius) > 0.5)
        {
            shape.on_ellipse = false;
            ADD_FAILURE() << "midpoint " << mx << "," << my << " off by "
                          << std::hypot(mx, my) - radius;
        }
        // The angle of the ellipse's parameter, which the pieces are cut by.
        double end = std::atan2(-(px(p[2].y) - cy) / ry, (px(p[2].x) - cx) / rx) * 180 / M_PI;
        shape.ends.push_back((int(std::lround(end)) + 360) % 360);
        last = p[2];
        p += 3;
    }
    return shape;
}

// Whole-half-pixel truncation moves an end off a quarter by less than a degree.
bool NearAngles(const std::vector<int> &ends, const std::vector<int> &expected)
{
    if (ends.size() != expected.size()) return false;
    for (size_t i = 0; i < ends.size(); i++)
    {
        int difference = std::abs(ends[i] - expected[i]) % 360;
        if (std::min(difference, 360 - difference) > 1) return false;
    }
    return true;
}

TEST(PathTest, ArcsAreCutAtQuartersAndFollowTheEllipse)
{
    RyPath *full = RyPath::CreateArc({0, 0, 100, 60}, 45, 360, false);
    ArcShape shape = Shape(full, 50, 30, 50, 30);
    EXPECT_TRUE(NearAngles(shape.ends, {90, 180, 270, 0, 45}))
        << "pieces of 45, 90, 90, 90 and 45 degrees";
    EXPECT_TRUE(shape.on_ellipse);
    uint32_t commands, points;
    RyPath::Count(full, commands, points);
    EXPECT_EQ(commands, 8u) << "move, five cubics, close, end";
    EXPECT_EQ(points, 16u);
    RyPath::Release(full);

    for (uint16_t size : {4, 17, 60, 255, 1000})
        for (int32_t start : {0, 30, 45, 359})
        {
            RyPath *arc =
                RyPath::CreateArc({10, 20, size, uint16_t(size / 2 + 2)}, start, 300, false);
            double rx = size / 2.0, ry = (size / 2 + 2) / 2.0;
            EXPECT_TRUE(Shape(arc, 10 + rx, 20 + ry, rx, ry).on_ellipse)
                << "size " << size << " from " << start;
            RyPath::Release(arc);
        }

    RyPath *negative = RyPath::CreateArc({0, 0, 40, 40}, -45, 90, false);
    EXPECT_TRUE(NearAngles(Shape(negative, 20, 20, 20, 20).ends, {0, 45}))
        << "-45 starts at 315, so no piece spans more than 90 degrees";
    RyPath::Release(negative);
}

TEST(PathTest, SharedShapesFitTheirBlocks)
{
    const struct
    {
        const char *name;
        RyPath *path;
        uint32_t commands, points;
    } rows[] = {
        {"line", RyPath::CreateLine(1, 2, 3, 4, true), 3, 2},
        {"rectangle", RyPath::CreateRectangle({1, 2, 30, 40}, true), 6, 4},
        {"rounded rectangle", RyPath::CreateRoundRect({1, 2, 30, 40}, 5, true), 10, 16},
        {"arc", RyPath::CreateArc({0, 0, 30, 20}, 45, 720, true), 8, 16},
        {"segment", RyPath::CreateSegment({0, 0, 30, 20}, 45, 360, true), 9, 17},
        {"empty rectangle", RyPath::CreateRectangle({1, 2, 0, 40}, true), 1, 0},
        {"round rectangle of radius 0", RyPath::CreateRoundRect({1, 2, 3, 4}, 0, false), 6, 4},
    };
    for (const auto &row : rows)
    {
        ASSERT_NE(row.path, nullptr) << row.name;
        uint32_t commands, points;
        RyPath::Count(row.path, commands, points);
        EXPECT_EQ(commands, row.commands) << row.name;
        EXPECT_EQ(points, row.points) << row.name;
        RyPath::Release(row.path);
    }
}

TEST(PathTest, AHeldSharedPathIsNotReused)
{
    RyPath *held = RyPath::CreateRectangle({0, 0, 10, 10}, false);
    RyPath *other = RyPath::CreateRectangle({5, 5, 20, 20}, false);
    EXPECT_NE(held, other) << "two blocks while the first is held";
    EXPECT_EQ(held->GetPoints()[2].x, 10 * 256) << "the held path keeps its corners";
    EXPECT_EQ(other->GetPoints()[2].x, 25 * 256);
    RyPath::Release(held);
    RyPath::Release(other);
    RyPath *again = RyPath::CreateRectangle({1, 1, 2, 2}, true);
    EXPECT_EQ(again, other) << "the cache's block once nobody else holds it";
    EXPECT_EQ(again->GetPoints()[0].x, 3 * 128) << "half a pixel in";
    EXPECT_EQ(again->GetPoints()[2].x, 5 * 128) << "and half a pixel back";
    RyPath::Release(again);
}

TEST(PathTest, TheContextFillsAndStrokesPaths)
{
    std::vector<uint32_t> pixels(16 * 16, 0);
    RyGraphicsContext context(16, 16, true, pixels.data(), 16 * 4);
    context.SetForeground({0xFFFF, 0, 0});
    auto row = [&pixels](uint32_t y)
    {
        std::string text;
        for (uint32_t x = 0; x < 16; x++)
            text += pixels[y * 16 + x] != 0 ? '#' : '.';
        return text;
    };
    // Two nested squares: even-odd leaves the inner one empty.
    const uint8_t kCommands[] = {1, 2, 2, 2, 5, 1, 2, 2, 2, 5, 0};
    const RyPathPoint kPoints[8] = {{0, 0},
                                    {12 * 256, 0},
                                    {12 * 256, 12 * 256},
                                    {0, 12 * 256},
                                    {4 * 256, 4 * 256},
                                    {8 * 256, 4 * 256},
                                    {8 * 256, 8 * 256},
                                    {4 * 256, 8 * 256}};
    RyPath *path = RyPath::CreateFromArrays(kCommands, sizeof kCommands, kPoints, 8);
    ASSERT_NE(path, nullptr);
    context.FillPath(path, true);
    EXPECT_EQ(row(6), "####....####....");
    context.FillPath(path, false);
    EXPECT_EQ(row(6), "############....") << "non-zero fills the inner square too";
    RyPath::Release(path);
    const RyPoint kLine[2] = {{0, 14}, {10, 14}};
    RyPath *line = RyPath::CreatePolyline(kLine, 2, true);
    context.DrawPath(line);
    EXPECT_EQ(row(14), "##########......") << "a hairline through pixel centres";
    RyPath::Release(line);
}

} // namespace
