// SVG path data read into graphics paths: the bounds of known shapes, relative and implicit
// commands, and texts that are not path data.
#include <gtest/gtest.h>

#include <cstring>

#include "modules/canvas/canvas_path.h"

namespace
{

// Each row pairs path data with the bounding box its points span: x and y are the lowest corner,
// and a negative coordinate can make them negative.
struct BoundsRow
{
    const char *name;
    const char *data;
    float x, y, width, height;
};

TEST(CanvasPath, BoundsOfShapes)
{
    // The fourth row walks (1,1), (5,1), (5,4), (3,4), (3,3), so its box starts at (1,1) and is 4
    // by 3. The last two are flat lines, hence the zero heights.
    const BoundsRow rows[] = {
        {"unit square", "M0 0 L1 0 L1 1 L0 1 Z", 0, 0, 1, 1},
        {"relative lines", "m2 3 l4 0 l0 5 z", 2, 3, 4, 5},
        {"implicit lines after a move", "M0,0 10,0 10,-2", 0, -2, 10, 2},
        {"horizontal and vertical", "M1 1 H5 V4 h-2 v-1", 1, 1, 4, 3},
        {"signs and exponents join numbers", "M0-1L1e1-1", 0, -1, 10, 0},
        {"points start numbers", "M.5.5L1.5.5", 0.5, 0.5, 1, 0},
    };
    for (const BoundsRow &row : rows)
    {
        RyGPathRef path = nullptr;
        ASSERT_TRUE(RyGPathCreateMutable(path));
        RyCanvasPathParseFailure failure;
        EXPECT_TRUE(RyCanvasPathReadInstructions(row.data, std::strlen(row.data), path, failure))
            << row.name;
        RyGRectangle bounds;
        ASSERT_TRUE(RyGPathGetBounds(path, bounds)) << row.name;
        EXPECT_FLOAT_EQ(bounds.x, row.x) << row.name;
        EXPECT_FLOAT_EQ(bounds.y, row.y) << row.name;
        EXPECT_FLOAT_EQ(bounds.width, row.width) << row.name;
        EXPECT_FLOAT_EQ(bounds.height, row.height) << row.name;
        RyGPathRelease(path);
    }
}

TEST(CanvasPath, RefusesWhatIsNotPathData)
{
    // The texts fail for a line before any move, a missing y, no command letter, a hexadecimal
    // number, a word for a number, and an arc with six of its seven numbers.
    const char *const texts[] = {"L1 1 garbage", "M0 0 L1", "0 0",
                                 "M0x10 0",      "Minf 0",  "M0 0 A1 1 0 1 0 1"};
    for (const char *text : texts)
    {
        RyGPathRef path = nullptr;
        // A new path per text keeps points from a failed read out of the next one.
        ASSERT_TRUE(RyGPathCreateMutable(path));
        RyCanvasPathParseFailure failure;
        EXPECT_FALSE(RyCanvasPathReadInstructions(text, std::strlen(text), path, failure)) << text;
        RyGPathRelease(path);
    }
}

} // namespace
