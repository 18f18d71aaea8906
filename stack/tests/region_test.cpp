// The engine's regions over the graphics library's: 16-bit rectangles in, bounds held to the
// 16-bit fields out, and copies through a transform.
#include <gtest/gtest.h>

#include "stack/drawing/region.h"

namespace
{

// Exercises the engine's region wrapper by comparing bounds written as "x,y,width,height". Each
// region handle sits in a holder whose destructor destroys it, so a failed assertion that leaves
// the test early still releases it.
struct Owned
{
    RyGRegionRef region = nullptr;
    ~Owned() { RyRegion::Destroy(region); }
};

std::string Show(const RyRectangle &r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

TEST(RegionTest, RectanglesGoInWidenedAndBoundsComeBackHeldTo16Bits)
{
    // For "two apart" the union runs from x = -5 to 40 and y = 20 to 105, hence 45 by 85. In the
    // last row it spans 131070 columns, and the reported width stops at 65535.
    const struct
    {
        const char *name;
        std::vector<RyRectangle> rects;
        const char *bounds;
    } rows[] = {
        {"none", {}, "0,0,0,0"},
        {"one", {{10, 20, 30, 40}}, "10,20,30,40"},
        {"two apart", {{10, 20, 30, 40}, {-5, 100, 5, 5}}, "-5,20,45,85"},
        {"an empty one adds nothing", {{10, 20, 30, 40}, {500, 500, 0, 9}}, "10,20,30,40"},
        // 32,767 + 65,535 lies past the 16-bit edge: only the library's region holds it.
        {"reaching past the 16-bit edge",
         {{-32768, 0, 65535, 1}, {32767, 0, 65535, 1}},
         "-32768,0,65535,1"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        Owned owned;
        ASSERT_TRUE(RyRegion::Create(owned.region));
        // The row without rectangles relies on a new region being empty, with bounds of all zeros.
        EXPECT_TRUE(RyRegion::IsEmpty(owned.region));
        for (const RyRectangle &rect : row.rects)
            ASSERT_TRUE(RyRegion::AddRect(owned.region, rect));
        EXPECT_EQ(Show(RyRegion::GetBounds(owned.region)), row.bounds);
    }
}

TEST(RegionTest, SetRectReplacesSetEmptyEmptiesAndACopyFollowsTheTransform)
{
    Owned owned, copy;
    ASSERT_TRUE(RyRegion::Create(owned.region));
    ASSERT_TRUE(RyRegion::AddRect(owned.region, {0, 0, 5, 5}));
    // Had this joined the earlier 5 by 5 square instead of replacing it, the bounds would be
    // 0,0,30,20.
    ASSERT_TRUE(RyRegion::SetRect(owned.region, {10, 10, 20, 10}));
    EXPECT_EQ(Show(RyRegion::GetBounds(owned.region)), "10,10,20,10");
    // The transform doubles and then shifts by (1, -1): x = 2 * 10 + 1 = 21, y = 2 * 10 - 1 = 19,
    // and the size becomes 40 by 20. The copy's handle is filled here without a Create.
    ASSERT_TRUE(RyRegion::CopyWithTransform(owned.region, {2, 0, 0, 2, 1, -1}, copy.region));
    EXPECT_EQ(Show(RyRegion::GetBounds(copy.region)), "21,19,40,20");
    ASSERT_TRUE(RyRegion::SetEmpty(owned.region));
    EXPECT_TRUE(RyRegion::IsEmpty(owned.region));
    EXPECT_FALSE(RyRegion::IsEmpty(copy.region)) << "the copy has an owner of its own";
}

} // namespace
