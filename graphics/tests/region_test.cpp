/*
 * Drives the region calls and compares the rectangles they give back with literal lists, with
 * pixman's own union, with a second region built one rectangle at a time, or with a rule worked
 * out pixel by pixel. The fixture owns one region per test, and a test that needs further regions
 * creates and destroys them itself. Results are mostly read by iterating a region into a vector,
 * so the order of the rectangles matters as well as their extent. Coordinates at the ends of the
 * 32-bit range have tests of their own, where sums are taken in wider types.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <pixman.h>

#include "foundation/values/error.h"
#include "foundation/values/value.h"
#include "graphics/region.h"

namespace
{

class GraphicsRegion : public testing::Test
{
  protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the bodies use m_region without
    // checking it.
    void SetUp() override { ASSERT_TRUE(RyGRegionCreate(m_region)); }
    void TearDown() override { RyGRegionDestroy(m_region); }

    // The lambda captures nothing, so it can be passed as a plain callback, and the vector reaches
    // it through the context pointer. The checks here are EXPECT because ASSERT needs a function
    // returning void.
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

    // Every rectangle holds pixels and ends within the 32-bit coordinate range.
    static void ExpectWellFormed(RyGRegionRef region)
    {
        for (const RyGIntegerRectangle &r : Rectangles(region))
        {
            EXPECT_GT(r.width, 0);
            EXPECT_GT(r.height, 0);
            // The sum is taken in 64 bits because an end past the range would overflow in 32. A
            // rectangle at INT32_MAX - 50 of width 50 ends exactly at INT32_MAX and passes.
            EXPECT_LE(int64_t{r.x} + r.width, INT32_MAX);
            EXPECT_LE(int64_t{r.y} + r.height, INT32_MAX);
        }
    }

    // Left and top edges count as inside, right and bottom ones do not, so two touching rectangles
    // never both hold a point: {0, 0, 10, 10} holds (0, 0) but not (10, 0). The ends are summed as
    // doubles, which cannot overflow as int32_t could.
    static bool Contains(const std::vector<RyGIntegerRectangle> &rects, double x, double y)
    {
        for (const RyGIntegerRectangle &r : rects)
            if (x >= r.x && x < static_cast<double>(r.x) + r.width && y >= r.y &&
                y < static_cast<double>(r.y) + r.height)
                return true;
        return false;
    }

    RyGRegionRef m_region = nullptr;
};

TEST_F(GraphicsRegion, NewRegionIsEmpty)
{
    EXPECT_TRUE(RyGRegionIsEmpty(m_region));
    ExpectRect(RyGRegionGetBounds(m_region), 0, 0, 0, 0);
    // A null region counts as empty when asked, but cannot be added to or copied.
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
    // ASSERT stops the test here, since indexing rects[0] in an empty vector would be undefined.
    ASSERT_EQ(rects.size(), 1u);
    ExpectRect(rects[0], 0, 0, 20, 10);
}

// Adding to a region of one rectangle gives pixman's union whatever the rectangle's place:
// inside, the same, around it, around it on one axis, overlapping, touching, apart; and the
// region goes on taking rectangles the same way afterwards.
TEST_F(GraphicsRegion, AddingToOneRectangleIsPixmansUnion)
{
    // Spans 10 to 30 on both axes, ends excluded. So {30, 10, 5, 20} only touches its right edge
    // and gives {10, 10, 25, 20}, while {10, 10, 20, 0} has no height and adds nothing.
    const RyGIntegerRectangle first = {10, 10, 20, 20};
    const RyGIntegerRectangle added[] = {
        {12, 12, 5, 5},   {10, 10, 20, 20}, {0, 0, 50, 50},  {10, 0, 20, 40},
        {0, 10, 40, 20},  {5, 5, 20, 20},   {30, 10, 5, 20}, {10, 30, 20, 1},
        {100, 100, 1, 1}, {10, 10, 20, 0},  {29, 29, 1, 1},  {10, 10, 1, 20},
    };
    // Spans x 25 to 55 and y 0 to 12, so it overlaps the top right corner of the first rectangle.
    // It is added to whatever shape the first step left, be that one rectangle or several.
    const RyGIntegerRectangle after = {25, 0, 30, 12};
    for (const RyGIntegerRectangle &rect : added)
    {
        SCOPED_TRACE(testing::Message()
                     << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height);
        pixman_region32_t oracle;
        pixman_region32_init_rect(&oracle, first.x, first.y, unsigned(first.width),
                                  unsigned(first.height));
        // Setting replaces what the previous row left behind, so that each row starts from the
        // same single rectangle as the oracle.
        ASSERT_TRUE(RyGRegionSetRect(m_region, first));
        for (const RyGIntegerRectangle &step : {rect, after})
        {
            // Only the region is handed a rectangle without pixels. The oracle stays as it was, so
            // the region must answer true and not change.
            if (step.width > 0 && step.height > 0)
            {
                ASSERT_TRUE(pixman_region32_union_rect(
                    &oracle, &oracle, step.x, step.y, unsigned(step.width), unsigned(step.height)));
            }
            EXPECT_TRUE(RyGRegionAddRect(m_region, step));
            int count = 0;
            // The boxes belong to the oracle and are read before the next union changes it. They
            // hold two corners, not a size, so a box from (10, 10) to (35, 30) becomes {10, 10,
            // 25, 20}.
            const pixman_box32_t *boxes = pixman_region32_rectangles(&oracle, &count);
            std::vector<RyGIntegerRectangle> expected;
            for (int i = 0; i < count; i++)
                expected.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2 - boxes[i].x1,
                                    boxes[i].y2 - boxes[i].y1});
            std::vector<RyGIntegerRectangle> rects = Rectangles(m_region);
            ASSERT_EQ(rects.size(), expected.size());
            for (size_t i = 0; i < rects.size(); i++)
                ExpectRect(rects[i], expected[i].x, expected[i].y, expected[i].width,
                           expected[i].height);
        }
        pixman_region32_fini(&oracle);
    }
}

TEST_F(GraphicsRegion, BandsComeTopToBottomAndLeftToRight)
{
    // Added in the reverse of the order expected back: the iteration sorts by y first, then by x.
    // The empty rows from 5 to 10 keep the two rectangles at x 0 from merging.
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
    // The gap between y 5 and 10 keeps these two apart. Were they merged into one, a single visit
    // would not show that the iteration stopped early.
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
    // The spans 0 to 10 and 5 to 15 share 5 to 10 on both axes. The offset then moves that corner
    // to 5 - 5 = 0 and 5 + 2 = 7.
    EXPECT_TRUE(RyGRegionIntersectRect(m_region, {5, 5, 10, 10}));
    ExpectRect(RyGRegionGetBounds(m_region), 5, 5, 5, 5);
    EXPECT_TRUE(RyGRegionOffset(m_region, -5, 2));
    ExpectRect(RyGRegionGetBounds(m_region), 0, 7, 5, 5);
    // Nothing is shared with this rectangle, and an empty result is still a success. The steps
    // below rely on the region being empty from here on.
    EXPECT_TRUE(RyGRegionIntersectRect(m_region, {100, 100, 1, 1}));
    EXPECT_TRUE(RyGRegionIsEmpty(m_region));
    // Rectangles without pixels add nothing.
    EXPECT_TRUE(RyGRegionAddRect(m_region, {0, 0, -5, 5}));
    EXPECT_TRUE(RyGRegionIsEmpty(m_region));

    RyGRegionRef other;
    ASSERT_TRUE(RyGRegionCreate(other));
    EXPECT_TRUE(RyGRegionSetRect(other, {0, 0, 4, 4}));
    EXPECT_TRUE(RyGRegionAddRegion(m_region, other));
    // Changing the other region after it was added must not reach m_region, which still spans 0 to
    // 4. Cut by 2 to 6 that leaves a size of 2; had the change reached it, the size would be 4.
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
    // The source is emptied after the copy is made, so a copy sharing its rectangles would come
    // out empty too.
    EXPECT_TRUE(RyGRegionSetEmpty(m_region));
    ExpectRect(RyGRegionGetBounds(copy), 0, 0, 4, 4);
    RyGRegionDestroy(copy);
}

TEST_F(GraphicsRegion, ScaledCopyDoublesEveryRectangle)
{
    EXPECT_TRUE(RyGRegionAddRect(m_region, {1, 1, 2, 2}));
    EXPECT_TRUE(RyGRegionAddRect(m_region, {10, 1, 3, 2}));
    RyGRegionRef copy;
    // The transform maps x to 2x + 1 and y to 2y. So {10, 1, 3, 2} starts at (21, 2) and doubles
    // in size to 6 by 4.
    ASSERT_TRUE(RyGRegionCopyWithTransform(m_region, {2, 0, 0, 2, 1, 0}, copy));
    std::vector<RyGIntegerRectangle> rects = Rectangles(copy);
    ASSERT_EQ(rects.size(), 2u);
    ExpectRect(rects[0], 3, 2, 4, 4);
    ExpectRect(rects[1], 21, 2, 6, 4);
    RyGRegionDestroy(copy);
}

TEST_F(GraphicsRegion, RectilinearCopyIsTheUnionOfItsMappedRectangles)
{
    // A staircase of bands of several runs, some of which meet or overlap once rounded.
    for (int32_t row = 0; row < 300; row++)
    {
        EXPECT_TRUE(RyGRegionAddRect(m_region, {row % 17, row, 3 + row % 5, 1}));
        // On odd rows this run is two rows high and reaches into the next row's run. It can also
        // lie inside the first run: at row 84 that one spans 16 to 23 and this one 20 to 22.
        EXPECT_TRUE(RyGRegionAddRect(m_region, {20 + row % 7, row, 2, 1 + row % 2}));
    }
    // None of these turns or skews, so a rectangle stays a rectangle. Negative scales reverse the
    // order of runs or bands, the third puts edges between pixels, and the flattened row sends
    // every x to 0 and has no inverse.
    const struct
    {
        const char *name;
        RyGAffineTransform transform;
    } kTransforms[] = {
        {"translation", {1, 0, 0, 1, 5, -3}},
        {"mirror", {-1, 0, 0, 1, 0, 0}},
        {"upside down", {1, 0, 0, -1, 0, 0}},
        {"doubled", {2, 0, 0, 2, 1, 1}},
        {"shrunk to a third", {1.0f / 3, 0, 0, 1.0f / 3, 0.5f, 0.25f}},
        {"flattened", {0, 0, 0, 1, 0, 0}},
    };
    for (const auto &c : kTransforms)
    {
        SCOPED_TRACE(c.name);
        RyGRegionRef expected;
        ASSERT_TRUE(RyGRegionCreate(expected));
        // The expected region is built by mapping and adding one rectangle at a time. Copying the
        // whole region at once must give the same rectangles in the same order.
        for (const RyGIntegerRectangle &rect : Rectangles(m_region))
            EXPECT_TRUE(RyGRegionAddRect(
                expected, RyGIntegerRectangleApplyAffineTransform(rect, c.transform)));
        RyGRegionRef copy;
        ASSERT_TRUE(RyGRegionCopyWithTransform(m_region, c.transform, copy));
        std::vector<RyGIntegerRectangle> got = Rectangles(copy), want = Rectangles(expected);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); i++)
            ExpectRect(got[i], want[i].x, want[i].y, want[i].width, want[i].height);
        RyGRegionDestroy(copy);
        RyGRegionDestroy(expected);
    }
}

TEST_F(GraphicsRegion, RotatedCopyCoversTheRotatedOutline)
{
    EXPECT_TRUE(RyGRegionSetRect(m_region, {0, 0, 10, 10}));
    RyGRegionRef copy;
    // The rotation applies first and the translation after it, so the source corner at the origin
    // lands on (20, 20). The other way round, the translation itself would be rotated.
    ASSERT_TRUE(RyGRegionCopyWithTransform(
        m_region,
        RyGAffineTransformConcat(RyGAffineTransformMakeTranslation(20, 20),
                                 RyGAffineTransformMakeRotation(45)),
        copy));
    // A diamond with its top at (20, 20) and a half-diagonal of about 7.07.
    RyGIntegerRectangle bounds = RyGRegionGetBounds(copy);
    // The left corner falls at 20 - 7.07 = 12.93 and the width is 14.14. The tolerance of one
    // pixel leaves room for how the slanted outline is rounded.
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
    // The diamond's centre is near (20, 27). Pixels (14, 21) and (26, 21) lie in the corners of
    // its bounding box but outside its slanted sides, so a copy that merely filled the bounds
    // would fail.
    for (const Case &c : {Case{{20, 27, 1, 1}, true}, Case{{14, 21, 1, 1}, false},
                          Case{{26, 21, 1, 1}, false}, Case{{15, 27, 1, 1}, true}})
    {
        EXPECT_TRUE(RyGRegionSetRect(probe, c.pixel));
        // The intersection changes the probe and not the copy, so the probe is set anew for each
        // pixel and holds something afterwards exactly when the copy covers that pixel.
        EXPECT_TRUE(RyGRegionIntersectRegion(probe, copy));
        EXPECT_EQ(!RyGRegionIsEmpty(probe), c.covered) << c.pixel.x << "," << c.pixel.y;
    }
    RyGRegionDestroy(probe);
    RyGRegionDestroy(copy);
}

TEST_F(GraphicsRegion, SpansWiderThanTheCoordinateRangeSaturate)
{
    // Bounds from the smallest coordinate to near the largest are wider than a width can say.
    ASSERT_TRUE(RyGRegionAddRect(m_region, {INT32_MIN, 0, 10, 10}));
    // The two ends are 2^32 - 1 apart, about twice what int32_t holds, so the width is reported as
    // INT32_MAX while x stays exact.
    ASSERT_TRUE(RyGRegionAddRect(m_region, {INT32_MAX - 10, 0, 10, 10}));
    ExpectRect(RyGRegionGetBounds(m_region), INT32_MIN, 0, INT32_MAX, 10);
    // So is one rectangle made of two that touch.
    ASSERT_TRUE(RyGRegionSetRect(m_region, {INT32_MIN, 0, INT32_MAX, 1}));
    // The first rectangle ends at INT32_MIN + INT32_MAX = -1, just where this one starts, so they
    // merge. The iteration then has to limit the width, as the bounds do.
    ASSERT_TRUE(RyGRegionAddRect(m_region, {-1, 0, INT32_MAX, 1}));
    std::vector<RyGIntegerRectangle> rects = Rectangles(m_region);
    ASSERT_EQ(rects.size(), 1u);
    ExpectRect(rects[0], INT32_MIN, 0, INT32_MAX, 1);
}

TEST_F(GraphicsRegion, OffsetsCutWhatLeavesTheCoordinateRange)
{
    struct Case
    {
        const char *name;
        RyGIntegerRectangle rect;
        int32_t dx, dy;
        std::vector<RyGIntegerRectangle> expected;
    };
    // What is left is the moved rectangle cut to the range. Moving INT32_MAX - 100 to INT32_MAX
    // right by 50 leaves its first 50 columns. Moving y 0 by INT32_MAX puts it on the excluded
    // end, so nothing remains, while INT32_MIN is itself a valid start.
    const Case cases[] = {
        {"within the range", {0, 0, 10, 10}, 5, -5, {{5, -5, 10, 10}}},
        {"partly past the right",
         {INT32_MAX - 100, 0, 100, 10},
         50,
         0,
         {{INT32_MAX - 50, 0, 50, 10}}},
        {"wholly past the right", {INT32_MAX - 10, 0, 10, 10}, 100, 0, {}},
        {"partly past the top", {0, INT32_MIN, 10, 10}, 0, -5, {{0, INT32_MIN, 10, 5}}},
        {"by the whole range", {0, 0, 10, 10}, INT32_MIN, INT32_MAX, {}},
        {"to the smallest corner",
         {0, 0, 10, 10},
         INT32_MIN,
         INT32_MIN,
         {{INT32_MIN, INT32_MIN, 10, 10}}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(RyGRegionSetRect(m_region, c.rect));
        // Losing part or all of the region is not a failure: the call answers true and the region
        // may end up empty.
        ASSERT_TRUE(RyGRegionOffset(m_region, c.dx, c.dy));
        std::vector<RyGIntegerRectangle> rects = Rectangles(m_region);
        ASSERT_EQ(rects.size(), c.expected.size());
        for (size_t i = 0; i < rects.size(); i++)
            ExpectRect(rects[i], c.expected[i].x, c.expected[i].y, c.expected[i].width,
                       c.expected[i].height);
    }
}

// A pixel belongs to the rotated or skewed copy exactly when its centre, mapped back, lies in
// the source: the copy is checked pixel by pixel against that rule.
TEST_F(GraphicsRegion, RotatedCopyHoldsThePixelsWhoseCentresMapIntoTheSource)
{
    // An L with a separate square inside its angle, so the source has a hollow corner and a gap
    // that the copy must not fill.
    ASSERT_TRUE(RyGRegionAddRect(m_region, {0, 0, 12, 4}));
    ASSERT_TRUE(RyGRegionAddRect(m_region, {0, 4, 4, 10}));
    ASSERT_TRUE(RyGRegionAddRect(m_region, {8, 8, 6, 6}));
    const std::vector<RyGIntegerRectangle> source = Rectangles(m_region);
    struct Case
    {
        const char *name;
        RyGAffineTransform transform;
    };
    const Case cases[] = {
        {"turned 30 degrees", RyGAffineTransformConcat(RyGAffineTransformMakeTranslation(20, 5),
                                                       RyGAffineTransformMakeRotation(30))},
        {"turned 200 degrees", RyGAffineTransformConcat(RyGAffineTransformMakeTranslation(30, 30),
                                                        RyGAffineTransformMakeRotation(200))},
        {"skewed", {1, 0.5f, 0.25f, 1, 3.3f, 0.7f}},
        {"mirrored and scaled", {-1.6f, 1.2f, 1.2f, 1.6f, 40.1f, 2.2f}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        RyGRegionRef copy;
        ASSERT_TRUE(RyGRegionCopyWithTransform(m_region, c.transform, copy));
        ExpectWellFormed(copy);
        const std::vector<RyGIntegerRectangle> rects = Rectangles(copy);
        const RyGAffineTransform &t = c.transform;
        // The factors are floats, so their products are exact in double. The mirrored row gives
        // about -2.56 - 1.44 = -4, and dividing by the signed value keeps its inverse the right
        // way round. No row here has a determinant of zero, which could not be inverted.
        double det = double{t.a} * t.d - double{t.b} * t.c;
        size_t covered = 0;
        // The window reaches past every copy on all sides, so pixels covered by mistake outside
        // the outline are caught too. The mirrored row, the largest, spans about x 21 to 57 and y
        // 2 to 41.
        for (int y = -40; y < 80; y++)
            for (int x = -40; x < 80; x++)
            {
                // The half moves from the pixel's corner to its centre. The translation is taken
                // off first, then the inverse of the remaining 2 by 2 part gives the source point.
                double dx = x + 0.5 - t.tx, dy = y + 0.5 - t.ty;
                double sx = (t.d * dx - t.c * dy) / det, sy = (t.a * dy - t.b * dx) / det;
                bool expected = Contains(source, sx, sy);
                covered += expected;
                // The copy consists of whole pixels, so it is asked with the pixel's corner, while
                // the source was asked with the mapped centre.
                ASSERT_EQ(Contains(rects, x, y), expected) << x << "," << y;
            }
        // Two empty results would agree at every pixel, so at least one must be covered.
        EXPECT_GT(covered, 0u);
        RyGRegionDestroy(copy);
    }
}

TEST_F(GraphicsRegion, RotatedCopyOfABigRegionIsOneRunPerRow)
{
    ASSERT_TRUE(RyGRegionSetRect(m_region, {0, 0, 20000, 20000}));
    RyGRegionRef copy;
    ASSERT_TRUE(RyGRegionCopyWithTransform(m_region, RyGAffineTransformMakeRotation(45), copy));
    // A diamond with its top at the origin and a half-diagonal of 14142.
    RyGIntegerRectangle bounds = RyGRegionGetBounds(copy);
    EXPECT_NEAR(bounds.x, -14142, 1);
    // Both the left and the right edge may be off by one, hence a tolerance of 2 for the sizes.
    EXPECT_NEAR(bounds.width, 28284, 2);
    EXPECT_NEAR(bounds.y, 0, 1);
    EXPECT_NEAR(bounds.height, 28284, 2);
    std::vector<RyGIntegerRectangle> rects = Rectangles(copy);
    // The outline is convex, so a row crosses it in a single run and the count cannot exceed the
    // height.
    EXPECT_LE(rects.size(), static_cast<size_t>(bounds.height));
    ExpectWellFormed(copy);
    // The centre, then a point 142 inside the left corner on the widest row. At y 1000 the diamond
    // only spans about -1000 to 1000, so -14000 is outside.
    EXPECT_TRUE(Contains(rects, 0, 14142));
    EXPECT_TRUE(Contains(rects, -14000, 14142));
    EXPECT_FALSE(Contains(rects, -14000, 1000));
    RyGRegionDestroy(copy);
}

TEST_F(GraphicsRegion, RotatedCopyTooBigForARegionIsRefused)
{
    // Turned, this stays within about 1.41 billion of the origin, so the range does not cut it. It
    // is refused for its roughly 2.8 billion rows.
    ASSERT_TRUE(RyGRegionSetRect(m_region, {-1000000000, -1000000000, 2000000000, 2000000000}));
    // Starts as null so that the check below can tell that a refused copy leaves no region behind.
    RyGRegionRef copy = nullptr;
    EXPECT_FALSE(RyGRegionCopyWithTransform(m_region, RyGAffineTransformMakeRotation(45), copy));
    EXPECT_EQ(copy, nullptr);
    RyErrorRef error;
    ASSERT_TRUE(RyErrorCatch(error));
    EXPECT_EQ(RyValueGetTypeInfo(RyValueOf(error)), kRyOutOfMemoryErrorTypeInfo);
    // The caught error is the test's to release once its type has been compared.
    RyValueRelease(error);
    // The refusal must leave the source as it was.
    ExpectRect(RyGRegionGetBounds(m_region), -1000000000, -1000000000, 2000000000, 2000000000);
}

TEST_F(GraphicsRegion, RotatedCopyPastTheCoordinateRangeIsCut)
{
    struct Case
    {
        const char *name;
        float tx, ty;
        // Which edges of the range the copy reaches, or none when nothing of it is left.
        bool reaches_left, reaches_right, reaches_bottom, empty;
    };
    // 2^31 and 2^31 - 128 as floats.
    const Case cases[] = {
        {"across the right edge", 2147483648.0f, 0, false, true, false, false},
        {"across the left edge", -2147483648.0f, 0, true, false, false, false},
        {"across the bottom edge", 0, 2147483520.0f, false, false, true, false},
        {"wholly past the right edge", 3e9f, 0, false, false, false, true},
    };
    // Turned by 45 degrees, the square reaches 141 to either side of tx and 283 below ty. With ty
    // at 2^31 - 128 the lower part passes the end of the range and is cut at INT32_MAX.
    ASSERT_TRUE(RyGRegionSetRect(m_region, {0, 0, 200, 200}));
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        RyGRegionRef copy;
        ASSERT_TRUE(RyGRegionCopyWithTransform(
            m_region,
            RyGAffineTransformConcat(RyGAffineTransformMakeTranslation(c.tx, c.ty),
                                     RyGAffineTransformMakeRotation(45)),
            copy));
        ExpectWellFormed(copy);
        EXPECT_EQ(RyGRegionIsEmpty(copy), c.empty);
        RyGIntegerRectangle bounds = RyGRegionGetBounds(copy);
        // Comparing with == checks both ways: an edge reached when it should not be fails as well.
        // The empty row expects no edge, because empty bounds are all zero.
        EXPECT_EQ(bounds.x == INT32_MIN, c.reaches_left);
        EXPECT_EQ(int64_t{bounds.x} + bounds.width == INT32_MAX, c.reaches_right);
        EXPECT_EQ(int64_t{bounds.y} + bounds.height == INT32_MAX, c.reaches_bottom);
        RyGRegionDestroy(copy);
    }
}

} // namespace
