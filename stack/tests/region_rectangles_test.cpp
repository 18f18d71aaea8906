// Engine regions and the window system's 16-bit rectangle lists.
#include <gtest/gtest.h>

#include "foundation/values/memory.h"
#include "stack/window/region_rectangles.h"

namespace
{

// Checks the conversions between the engine's integer regions and arrays of 16-bit rectangles. One
// test clamps single rectangles; the other builds a region from a list, reads it back as bands,
// then reuses the same region for an oversized rectangle and for no area at all.
TEST(RegionRectanglesTest, RectanglesPastSixteenBitsAreHeldToTheEdge)
{
    // Position and size are clamped separately: x = -40000 becomes -32768 while the width stays
    // 10, so the right edge moves too.
    const struct
    {
        const char *name;
        RyGIntegerRectangle rect;
        RyRectangle expected;
    } rows[] = {
        {"inside", {-5, 7, 100, 200}, {-5, 7, 100, 200}},
        {"wider than 65535", {0, 0, 70000, 10}, {0, 0, 65535, 10}},
        {"far left and up", {-40000, -40000, 10, 10}, {-32768, -32768, 10, 10}},
        {"far right and down", {40000, 40000, 10, 10}, {32767, 32767, 10, 10}},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyRectangle got = RyRegionSaturateRect(row.rect);
        EXPECT_EQ(got.x, row.expected.x);
        EXPECT_EQ(got.y, row.expected.y);
        EXPECT_EQ(got.width, row.expected.width);
        EXPECT_EQ(got.height, row.expected.height);
    }
}

TEST(RegionRectanglesTest, ARegionGoesToItsRectanglesAndBack)
{
    const RyRectangle list[] = {{0, 0, 10, 10}, {20, 0, 5, 5}, {0, 30, 0, 10}};
    RyGRegionRef region;
    ASSERT_TRUE(RyRegionFromRectangles(list, 3, region));
    // The bounds run from x = 0 to 20 + 5 = 25.
    EXPECT_EQ(RyGRegionGetBounds(region).width, 25);
    RyRectangle *rectangles;
    uint32_t count;
    ASSERT_TRUE(RyRegionToRectangles(region, rectangles, count));
    // Bands: rows 0-4 hold both rectangles, rows 5-9 the first alone; the empty one adds nothing.
    ASSERT_EQ(count, 3u);
    EXPECT_TRUE(rectangles[0].x == 0 && rectangles[0].y == 0 && rectangles[0].width == 10 &&
                rectangles[0].height == 5);
    EXPECT_TRUE(rectangles[1].x == 20 && rectangles[1].width == 5 && rectangles[1].height == 5);
    EXPECT_TRUE(rectangles[2].x == 0 && rectangles[2].y == 5 && rectangles[2].height == 5);
    // The caller owns each array handed back, so this one is released before the next call
    // overwrites the pointer.
    RyMemoryDeleteArray(rectangles);

    // 100000 fits the region's own integers but no 16-bit width; it comes back as one shortened
    // rectangle, not split into several.
    ASSERT_TRUE(RyGRegionSetRect(region, {0, 0, 100000, 1}));
    ASSERT_TRUE(RyRegionToRectangles(region, rectangles, count));
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(rectangles[0].width, 65535);
    RyMemoryDeleteArray(rectangles);

    ASSERT_TRUE(RyGRegionSetEmpty(region));
    ASSERT_TRUE(RyRegionToRectangles(region, rectangles, count));
    // An empty region still converts successfully, giving a null array, so there is nothing to
    // release.
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(rectangles, nullptr);
    RyGRegionDestroy(region);
}

} // namespace
