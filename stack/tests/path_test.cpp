// Shape paths: what the array constructor refuses, what the point constructors store, and the
// pixels the drawing context fills from them.
#include <gtest/gtest.h>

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
