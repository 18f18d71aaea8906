#include <vector>

#include <gtest/gtest.h>

#include "graphics/region.h"

namespace
{

class GraphicsRegion : public testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(RyGRegionCreate(m_region)); }
    void TearDown() override { RyGRegionDestroy(m_region); }

    static std::vector<RyGIntegerRectangle> Rectangles(RyGRegionRef region)
    {
        std::vector<RyGIntegerRectangle> rects;
        EXPECT_TRUE(RyGRegionIterate(
            region,
            [](void *context, const RyGIntegerRectangle &rect)
            {
                static_cast<std::vector<RyGIntegerRectangle> *>(context)->push_back(rect);
                return true;
            },
            &rects));
        return rects;
    }

    static void ExpectRect(RyGIntegerRectangle r, int32_t x, int32_t y, int32_t w, int32_t h)
    {
        EXPECT_EQ(r.x, x);
        EXPECT_EQ(r.y, y);
        EXPECT_EQ(r.width, w);
        EXPECT_EQ(r.height, h);
    }

    RyGRegionRef m_region = nullptr;
};

TEST_F(GraphicsRegion, NewRegionIsEmpty)
{
    EXPECT_TRUE(RyGRegionIsEmpty(m_region));
    ExpectRect(RyGRegionGetBounds(m_region), 0, 0, 0, 0);
    EXPECT_TRUE(RyGRegionIsEmpty(nullptr));
    EXPECT_FALSE(RyGRegionAddRect(nullptr, {0, 0, 1, 1}));
    RyGRegionRef copy;
    EXPECT_FALSE(RyGRegionCopy(nullptr, copy));
}

TEST_F(GraphicsRegion, TouchingRectanglesMergeIntoOne)
{
    EXPECT_TRUE(RyGRegionAddRect(m_region, {0, 0, 10, 10}));
    EXPECT_TRUE(RyGRegionAddRect(m_region, {10, 0, 10, 10}));
    ExpectRect(RyGRegionGetBounds(m_region), 0, 0, 20, 10);
    std::vector<RyGIntegerRectangle> rects = Rectangles(m_region);
    ASSERT_EQ(rects.size(), 1u);
    ExpectRect(rects[0], 0, 0, 20, 10);
}

TEST_F(GraphicsRegion, BandsComeTopToBottomAndLeftToRight)
{
    EXPECT_TRUE(RyGRegionAddRect(m_region, {20, 10, 5, 5}));
    EXPECT_TRUE(RyGRegionAddRect(m_region, {0, 10, 5, 5}));
    EXPECT_TRUE(RyGRegionAddRect(m_region, {0, 0, 5, 5}));
    std::vector<RyGIntegerRectangle> rects = Rectangles(m_region);
    ASSERT_EQ(rects.size(), 3u);
    ExpectRect(rects[0], 0, 0, 5, 5);
    ExpectRect(rects[1], 0, 10, 5, 5);
    ExpectRect(rects[2], 20, 10, 5, 5);
}

TEST_F(GraphicsRegion, IterationStopsWhenTheCallbackSaysSo)
{
    EXPECT_TRUE(RyGRegionAddRect(m_region, {0, 0, 5, 5}));
    EXPECT_TRUE(RyGRegionAddRect(m_region, {0, 10, 5, 5}));
    int visits = 0;
    EXPECT_FALSE(RyGRegionIterate(
        m_region,
        [](void *context, const RyGIntegerRectangle &)
        {
            ++*static_cast<int *>(context);
            return false;
        },
        &visits));
    EXPECT_EQ(visits, 1);
}

TEST_F(GraphicsRegion, IntersectionsAndOffsets)
{
    EXPECT_TRUE(RyGRegionSetRect(m_region, {0, 0, 10, 10}));
    EXPECT_TRUE(RyGRegionIntersectRect(m_region, {5, 5, 10, 10}));
    ExpectRect(RyGRegionGetBounds(m_region), 5, 5, 5, 5);
    EXPECT_TRUE(RyGRegionOffset(m_region, -5, 2));
    ExpectRect(RyGRegionGetBounds(m_region), 0, 7, 5, 5);
    EXPECT_TRUE(RyGRegionIntersectRect(m_region, {100, 100, 1, 1}));
    EXPECT_TRUE(RyGRegionIsEmpty(m_region));
    // Rectangles without pixels add nothing.
    EXPECT_TRUE(RyGRegionAddRect(m_region, {0, 0, -5, 5}));
    EXPECT_TRUE(RyGRegionIsEmpty(m_region));

    RyGRegionRef other;
    ASSERT_TRUE(RyGRegionCreate(other));
    EXPECT_TRUE(RyGRegionSetRect(other, {0, 0, 4, 4}));
    EXPECT_TRUE(RyGRegionAddRegion(m_region, other));
    EXPECT_TRUE(RyGRegionSetRect(other, {2, 2, 4, 4}));
    EXPECT_TRUE(RyGRegionIntersectRegion(m_region, other));
    ExpectRect(RyGRegionGetBounds(m_region), 2, 2, 2, 2);
    RyGRegionDestroy(other);
}

TEST_F(GraphicsRegion, CopiesAreIndependent)
{
    EXPECT_TRUE(RyGRegionSetRect(m_region, {0, 0, 4, 4}));
    RyGRegionRef copy;
    ASSERT_TRUE(RyGRegionCopy(m_region, copy));
    EXPECT_TRUE(RyGRegionSetEmpty(m_region));
    ExpectRect(RyGRegionGetBounds(copy), 0, 0, 4, 4);
    RyGRegionDestroy(copy);
}

TEST_F(GraphicsRegion, ScaledCopyDoublesEveryRectangle)
{
    EXPECT_TRUE(RyGRegionAddRect(m_region, {1, 1, 2, 2}));
    EXPECT_TRUE(RyGRegionAddRect(m_region, {10, 1, 3, 2}));
    RyGRegionRef copy;
    ASSERT_TRUE(RyGRegionCopyWithTransform(m_region, {2, 0, 0, 2, 1, 0}, copy));
    std::vector<RyGIntegerRectangle> rects = Rectangles(copy);
    ASSERT_EQ(rects.size(), 2u);
    ExpectRect(rects[0], 3, 2, 4, 4);
    ExpectRect(rects[1], 21, 2, 6, 4);
    RyGRegionDestroy(copy);
}

TEST_F(GraphicsRegion, RotatedCopyCoversTheRotatedOutline)
{
    EXPECT_TRUE(RyGRegionSetRect(m_region, {0, 0, 10, 10}));
    RyGRegionRef copy;
    ASSERT_TRUE(RyGRegionCopyWithTransform(
        m_region,
        RyGAffineTransformConcat(RyGAffineTransformMakeTranslation(20, 20),
                                 RyGAffineTransformMakeRotation(45)),
        copy));
    // A diamond with its top at (20, 20) and a half-diagonal of about 7.07.
    RyGIntegerRectangle bounds = RyGRegionGetBounds(copy);
    EXPECT_NEAR(bounds.x, 13, 1);
    EXPECT_NEAR(bounds.width, 14, 1);
    EXPECT_NEAR(bounds.y, 20, 1);
    EXPECT_NEAR(bounds.height, 14, 1);
    RyGRegionRef probe;
    ASSERT_TRUE(RyGRegionCreate(probe));
    struct Case
    {
        RyGIntegerRectangle pixel;
        bool covered;
    };
    for (const Case &c : {Case{{20, 27, 1, 1}, true}, Case{{14, 21, 1, 1}, false},
                          Case{{26, 21, 1, 1}, false}, Case{{15, 27, 1, 1}, true}})
    {
        EXPECT_TRUE(RyGRegionSetRect(probe, c.pixel));
        EXPECT_TRUE(RyGRegionIntersectRegion(probe, copy));
        EXPECT_EQ(!RyGRegionIsEmpty(probe), c.covered) << c.pixel.x << "," << c.pixel.y;
    }
    RyGRegionDestroy(probe);
    RyGRegionDestroy(copy);
}

} // namespace
