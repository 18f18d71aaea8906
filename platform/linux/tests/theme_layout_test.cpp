// The bar layouts over a look whose shortest thumb is 10 pixels: where each piece lies, which
// piece a point hits, and what bad ranges and extreme rectangles give.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "platform/linux/theme_layout.h"

namespace
{

// The second member makes the thumb's length follow the range's thumb size. Rows that set it to
// false expect the minimum length, whatever the range.
constexpr RyScrollbarMetrics kLook = {10, true};

// The info keeps the pointer, so the range must outlive it. A null range also clears the data
// flag. The progress and slider tests build their info here too and then change only its type.
RyWidgetInfo Bar(const RyWidgetRange *range, bool vertical, uint32_t state = 0)
{
    return {kRyWidgetScrollbar,
            state,
            vertical ? uint32_t(kRyWidgetAttributeVertical) : 0u,
            0,
            range != nullptr ? uint32_t(kRyWidgetDataRange) : 0u,
            range,
            nullptr};
}

// All four fields count, so even an empty rectangle has to lie in the expected place.
bool Same(const RyRectangle &a, const RyRectangle &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

struct ThumbRow
{
    // Also becomes the test's name once its spaces are replaced, so each row needs a different
    // one.
    const char *name;
    RyWidgetRange range;
    RyScrollbarMetrics look;
    // When false, the offset and length are not compared.
    bool has_thumb;
    int32_t offset; // from the track's start
    int32_t length;
};

// A vertical bar 20 wide and 240 high: arrows of 20, a track of 200 from y 20.
const ThumbRow kThumbRows[] = {
    // ceil(25 × 200 / 100) = 50 at floor(40 × 200 / 100) = 80.
    {"proportional", {0, 40, 100, 25}, kLook, true, 80, 50},
    // ceil(1 × 200 / 100) = 2 is under the minimum: 10 long at floor(50 × 190 / 99) = 95.
    {"minimum length", {0, 50, 100, 1}, kLook, true, 95, 10},
    {"not proportional", {0, 40, 100, 25}, {10, false}, true, 101, 10},
    // A reversed range counts the thumb the other way: floor(-50 × 190 / (-100 + 1)) = 95.
    {"reversed", {100, 50, 0, 1}, kLook, true, 95, 10},
    // The thumb covers the whole range: nowhere to move, so it sits at the start.
    {"thumb covers the range", {0, 0, 10, 10}, {10, false}, true, 0, 10},
    {"value past the end", {0, 500, 100, 25}, kLook, true, 150, 50},
    {"value before the start", {0, -500, 100, 25}, kLook, true, 0, 50},
    {"empty range", {5, 5, 5, 1}, kLook, false, 0, 0},
    {"not a number", {0, std::nan(""), 100, 25}, kLook, false, 0, 0},
    {"infinite end", {0, 1, std::numeric_limits<double>::infinity(), 1}, kLook, false, 0, 0},
    // A thumb longer than the track is left out.
    {"minimum beyond the track", {0, 1, 100, 1}, {201, true}, false, 0, 0},
};

// GoogleTest finds this by the row's namespace and prints the name in place of the struct's raw
// bytes.
void PrintTo(const ThumbRow &row, std::ostream *out)
{
    *out << row.name;
}

class ThumbTest : public testing::TestWithParam<ThumbRow>
{
};

TEST_P(ThumbTest, LiesWhereTheRangeSays)
{
    const ThumbRow &row = GetParam();
    RyWidgetInfo info = Bar(&row.range, true);
    RyScrollbarLayout bar;
    RyScrollbarLayOut(info, {0, 0, 20, 240}, row.look, bar);
    // At 240 high the bar is well over twice its width of 20, so the full form with a track is
    // expected.
    ASSERT_FALSE(bar.arrows_only);
    EXPECT_TRUE(Same(bar.start_arrow, {0, 0, 20, 20}));
    EXPECT_TRUE(Same(bar.end_arrow, {0, 220, 20, 20}));
    ASSERT_EQ(bar.has_thumb, row.has_thumb);
    // The track pieces and the thumb tile the track, in order, whatever the range.
    EXPECT_EQ(bar.track_before.y, 20);
    // These sums are checked before the early return, so rows without a thumb must tile as well.
    // In the proportional row the pieces run 20 to 100, 100 to 150 and 150 to 220.
    EXPECT_EQ(bar.thumb.y, bar.track_before.y + bar.track_before.height);
    EXPECT_EQ(bar.track_after.y, bar.thumb.y + bar.thumb.height);
    EXPECT_EQ(bar.track_after.y + bar.track_after.height, 220);
    if (!row.has_thumb) return;
    // The track starts after the 20 pixel arrow, while the row counts from the track. In the row
    // that is not proportional, floor(40 × (200 - 10) / (100 - 25)) = 101.
    EXPECT_EQ(bar.thumb.y - 20, row.offset);
    EXPECT_EQ(bar.thumb.height, row.length);
    EXPECT_EQ(bar.thumb.width, 20);
}

INSTANTIATE_TEST_SUITE_P(Ranges, ThumbTest, testing::ValuesIn(kThumbRows),
                         [](const auto &row)
                         {
                             std::string name = row.param.name;
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name.
                             for (char &c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

TEST(ScrollbarLayout, ShortBarIsTwoHalfArrowsAndNoThumb)
{
    RyWidgetRange range = {0, 50, 100, 10};
    // 40 is exactly twice the width, the longest bar that still has no track. The odd heights show
    // where the spare pixel goes, and 0 must give two empty arrows.
    for (uint16_t height : {uint16_t(40), uint16_t(33), uint16_t(1), uint16_t(0)})
    {
        RyScrollbarLayout bar;
        RyScrollbarLayOut(Bar(&range, true), {5, 7, 20, height}, kLook, bar);
        EXPECT_TRUE(bar.arrows_only) << height;
        EXPECT_FALSE(bar.has_thumb) << height;
        EXPECT_TRUE(Same(bar.start_arrow, {5, 7, 20, uint16_t(height / 2)})) << height;
        // The end arrow takes what the halving leaves: at height 33 the start arrow gets 16 and
        // the end arrow 17, from y 7 + 16 = 23.
        EXPECT_TRUE(
            Same(bar.end_arrow, {5, int16_t(7 + height / 2), 20, uint16_t(height - height / 2)}))
            << height;
    }
    RyScrollbarLayout bar;
    RyScrollbarLayOut(Bar(&range, true), {0, 0, 20, 41}, kLook, bar);
    EXPECT_FALSE(bar.arrows_only) << "one pixel more than twice the width has a track";
}

TEST(ScrollbarLayout, DisabledBarHasNoThumb)
{
    RyWidgetRange range = {0, 40, 100, 25};
    RyScrollbarLayout bar;
    // The same range gives an enabled bar a thumb, so the disabled state alone removes it here.
    RyScrollbarLayOut(Bar(&range, false, kRyWidgetStateDisabled), {0, 0, 240, 20}, kLook, bar);
    EXPECT_FALSE(bar.has_thumb);
    EXPECT_TRUE(Same(bar.track_before, {20, 0, 200, 20})) << "the whole track, horizontally";
}

TEST(ScrollbarLayout, HitCodesNameThePieces)
{
    RyWidgetRange range = {0, 40, 100, 25};
    RyScrollbarLayout bar;
    RyScrollbarLayOut(Bar(&range, true), {0, 0, 20, 240}, kLook, bar);
    // The points lie on both sides of each border, since a piece owns its first pixel but not the
    // one past its end. The thumb covers 100 to 149, so 99 is still the track before it and 150
    // the track after it.
    const struct
    {
        int32_t y;
        uint32_t code;
    } rows[] = {{0, 3},   {19, 3},  {20, 5},  {99, 5},  {100, 6}, {149, 6},
                {150, 4}, {219, 4}, {220, 2}, {239, 2}, {240, 0}, {-1, 0}};
    for (const auto &row : rows)
        EXPECT_EQ(RyScrollbarHitTest(bar, 10, row.y), row.code) << row.y;
    EXPECT_EQ(RyScrollbarHitTest(bar, 20, 120), 0u) << "beside the bar";

    // 30 is under twice the width, so the arrows are 15 each. The start half now answers 2, the
    // code of the end arrow in the full form, and the end half answers 3.
    RyScrollbarLayOut(Bar(&range, true), {0, 0, 20, 30}, kLook, bar);
    EXPECT_EQ(RyScrollbarHitTest(bar, 10, 2), 2u) << "the short form swaps the arrows";
    EXPECT_EQ(RyScrollbarHitTest(bar, 10, 28), 3u);
}

TEST(ScrollbarLayout, PartRectsComeFromTheLayout)
{
    RyWidgetRange range = {0, 40, 100, 25};
    RyScrollbarLayout bar;
    RyScrollbarLayOut(Bar(&range, true), {0, 0, 20, 240}, kLook, bar);
    RyRectangle rect = {};
    ASSERT_TRUE(RyScrollbarPartRect(bar, kRyWidgetPartThumb, rect));
    // The track starts at 20 and the thumb lies 80 into it, hence y 100.
    EXPECT_TRUE(Same(rect, {0, 100, 20, 50}));
    EXPECT_FALSE(RyScrollbarPartRect(bar, kRyWidgetPartNone, rect));
    // Without a thumb the track before it takes the whole track. The piece after it is left empty,
    // and an empty piece is reported as missing.
    RyScrollbarLayOut(Bar(&range, true, kRyWidgetStateDisabled), {0, 0, 20, 240}, kLook, bar);
    EXPECT_FALSE(RyScrollbarPartRect(bar, kRyWidgetPartThumb, rect));
    EXPECT_FALSE(RyScrollbarPartRect(bar, kRyWidgetPartTrackAfter, rect)) << "empty";
}

TEST(ScrollbarLayout, WidestRectangleKeepsItsPiecesInside)
{
    RyWidgetRange range = {0, 1e9, 1e9, 1};
    RyScrollbarLayout bar;
    // 32767 is the largest signed 16-bit value, so a piece placed past the bar's end could not
    // hold its position. The track ends at 32767 - 17 = 32750.
    RyScrollbarLayOut(Bar(&range, false), {0, 0, 32767, 17}, kLook, bar);
    ASSERT_TRUE(bar.has_thumb);
    EXPECT_EQ(bar.thumb.x + bar.thumb.width, 32767 - 17) << "the thumb at the end of the track";
    EXPECT_EQ(bar.end_arrow.x + bar.end_arrow.width, 32767);
}

TEST(ProgressLayout, FillsItsShareOfTheContent)
{
    // A quarter of 200 is 50. The vertical bar fills from the bottom: a quarter of 10 is cut to 2,
    // so y is 5 + 10 - 2 = 13. The third row has the same share, (75 - 50) / (150 - 50). Values
    // outside the range fill all or nothing, and a value that is not a number also loses the
    // height.
    const struct
    {
        RyWidgetRange range;
        bool vertical;
        RyRectangle fill;
    } rows[] = {
        {{0, 25, 100, 0}, false, {10, 5, 50, 10}},
        {{0, 25, 100, 0}, true, {10, 13, 200, 2}},
        {{50, 75, 150, 0}, false, {10, 5, 50, 10}},
        {{0, 500, 100, 0}, false, {10, 5, 200, 10}},
        {{0, -5, 100, 0}, false, {10, 5, 0, 10}},
        {{0, std::nan(""), 100, 0}, false, {10, 5, 0, 0}},
    };
    for (const auto &row : rows)
    {
        RyWidgetInfo info = Bar(&row.range, row.vertical);
        info.type = kRyWidgetProgressBar;
        RyRectangle fill = RyProgressFill(info, {10, 5, 200, 10});
        EXPECT_TRUE(Same(fill, row.fill))
            << row.range.value << " " << row.vertical << ": " << fill.x << "," << fill.y << ","
            << fill.width << "," << fill.height;
    }
}

TEST(SliderLayout, CentresTheTrackAndPlacesTheThumbByValue)
{
    RyWidgetRange range = {0, 50, 100, 0};
    RyWidgetInfo info = Bar(&range, false);
    info.type = kRyWidgetSlider;
    RyRectangle track, thumb;
    // The track is 6 thick and the thumb 20 by 20, both centred across the height: (30 - 6) / 2 =
    // 12 and (30 - 20) / 2 = 5.
    RySliderLayOut(info, {0, 0, 120, 30}, 6, 20, 20, track, thumb);
    EXPECT_TRUE(Same(track, {0, 12, 120, 6}));
    // floor(50 × (120 - 20) / 100) = 50.
    EXPECT_TRUE(Same(thumb, {50, 5, 20, 20}));
    // The info points at this range, so the next layout sees the new value without a new info. The
    // thumb stops at 120 - 20 = 100.
    range.value = 1e300;
    RySliderLayOut(info, {0, 0, 120, 30}, 6, 20, 20, track, thumb);
    EXPECT_EQ(thumb.x, 100) << "clamped to the end";
}

} // namespace
