// The scrollbar drawn off screen and read back pixel by pixel: a progress bar's chunks, a bar
// whose thumb covers its range, a scale's ticks; the thumb rectangles of each kind of bar; every
// own look keeping to the rectangle; and what the native theme is asked to draw.
#include <vector>

#include "controls/scrollbar/scrollbar.h"
#include "controls/scrollbar/tests/scrollbar_test_support.h"
#include "controls/tests/canvas_test_support.h"
#include "platform/interface/native_theme.h"
#include "script/property_ids.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/null_context.h"

namespace
{

constexpr uint32_t kRedPixel = 0xFFFF0000;
constexpr uint32_t kHighlightPixel = 0xFF000080;
// Colours have 16 bits a channel and canvas pixels 8, so 0xFFFF here is the 0xFF of kRedPixel.
constexpr RyColor kRed = {0xFFFF, 0, 0};

// The red background is a marker: the thumb is painted in it, so counting red pixels along a row
// measures the thumb.
class ScrollbarDrawingTest : public ScrollbarFixture
{
  protected:
    void SetUp() override
    {
        ScrollbarFixture::SetUp();
        // The hand-worked positions in the pixel tests rest on this 200 by 20 size unless a test
        // sets another.
        bar->SetRect({0, 0, 200, 20});
        bar->SetColor(kRyColorBack, kRed, nullptr);
    }
    void DrawInto(Canvas &canvas) { bar->Draw(canvas.Context(), bar->GetRect(), true, false); }
};

TEST_F(ScrollbarDrawingTest, AProgressBarFillsChunksToItsFraction)
{
    // Asserted rather than expected, so a refused write stops the test before hundreds of pixel
    // checks fail for the same reason.
    ASSERT_TRUE(Write(*bar, kRyPropertyStyle, "progress"));
    ASSERT_TRUE(Write(*bar, kRyPropertyEndValue, "100"));
    ASSERT_TRUE(Write(*bar, kRyPropertyThumbPosition, "50"));
    // The columns below assume this border: 200 less 2 on both sides is 196, and one more pixel on
    // each side leaves 194.
    ASSERT_EQ(bar->GetBorderWidth(), 2);
    Canvas canvas(200, 20);
    DrawInto(canvas);
    // Inner 196 wide from 2, the fill 194 wide from 3 ending at 3 + 97; chunks of two thirds of
    // its height (14): 9 wide, then a 2-pixel gap.
    std::vector<int> expected(200, 0);
    // Chunks start at 3, 14 and so on up to 91. The ninth covers 91 to 99 and so ends exactly
    // where the fill does, with no cut chunk to allow for.
    for (int start = 3; start < 100; start += 11)
        for (int x = start; x < start + 9; x++)
            expected[size_t(x)] = 1;
    // Rows 3 and 16 are the first and last of the 14-high fill and 9 lies between, so a fill of
    // the wrong height fails as well as one of the wrong width.
    for (int x = 0; x < 200; x++)
        for (int y : {3, 9, 16})
            EXPECT_EQ(canvas.At(x, y) == kHighlightPixel, expected[size_t(x)] == 1)
                << x << "," << y;
    for (int x = 3; x < 100; x++)
        EXPECT_NE(canvas.At(x, 2), kHighlightPixel) << "the fill is inset by one from the inner";
}

TEST_F(ScrollbarDrawingTest, AProgressBarOverAnEmptyRangeHasNoFill)
{
    ASSERT_TRUE(Write(*bar, kRyPropertyStyle, "progress"));
    // The range then starts and ends at the same value, which leaves no span to take a fraction
    // of.
    ASSERT_TRUE(Write(*bar, kRyPropertyEndValue, "0"));
    Canvas canvas(200, 20);
    DrawInto(canvas);
    // One row is enough, because a fill of any width would cross the middle of the bar.
    for (int x = 0; x < 200; x++)
        EXPECT_NE(canvas.At(x, 9), kHighlightPixel) << x;
}

TEST_F(ScrollbarDrawingTest, ALowMacintoshProgressBarDrawsOneBandOfTheDarkestBlue)
{
    RyLookAndFeel = kRyLookMacintosh;
    ASSERT_TRUE(Write(*bar, kRyPropertyStyle, "progress"));
    ASSERT_TRUE(Write(*bar, kRyPropertyEndValue, "100"));
    ASSERT_TRUE(Write(*bar, kRyPropertyThumbPosition, "50"));
    // The filled part is 3 high: half of it less one leaves no band width to grade by.
    bar->SetRect({0, 0, 100, 5});
    Canvas canvas(100, 5);
    DrawInto(canvas);
    // Both counts are needed: with no fill drawn at all, the check for lighter shades would pass
    // by itself.
    int darkest = 0, lighter = 0;
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 100; x++)
        {
            uint32_t pixel = canvas.At(x, y);
            darkest += pixel == 0xFF000055 ? 1 : 0;
            for (uint32_t light : {0xFFCCCCFFu, 0xFF9999FFu, 0xFF6666CCu, 0xFF333399u})
                lighter += pixel == light ? 1 : 0;
        }
    EXPECT_GT(darkest, 0);
    EXPECT_EQ(lighter, 0);
}

TEST_F(ScrollbarDrawingTest, AThumbCoveringTheRangeLeavesOnlyTheArrows)
{
    // Samples row 9 alone, through the middle of the bar; from is included and to is not.
    auto count_in = [](const Canvas &canvas, int from, int to, uint32_t pixel)
    {
        int count = 0;
        for (int x = from; x < to; x++)
            count += canvas.At(x, 9) == pixel ? 1 : 0;
        return count;
    };
    auto red_in = [&](const Canvas &canvas, int from, int to)
    { return count_in(canvas, from, to, kRedPixel); };
    // The arrows' squares are filled in the button face.
    auto arrows = [&](const Canvas &canvas) {
        return count_in(canvas, 2, 18, 0xFFC0C0C0) > 0 &&
               count_in(canvas, 182, 198, 0xFFC0C0C0) > 0;
    };
    Canvas moving(200, 20);
    DrawInto(moving);
    // Arrow squares of 16 at both ends of the inner area, the thumb from 18 to 38 inside its
    // border of 2.
    EXPECT_TRUE(arrows(moving));
    // The thumb is 20 long and loses 2 at each end to its border, leaving 16 red. Reading on to
    // 40, two past its end, would catch a thumb drawn too long.
    EXPECT_EQ(red_in(moving, 18, 40), 16);
    // The thumb is now as large as the whole range, so there is nothing to scroll and the bar
    // counts as inactive.
    bar->SetThumbSize(65535);
    ASSERT_TRUE(bar->IsInactive());
    Canvas covered(200, 20);
    DrawInto(covered);
    EXPECT_TRUE(arrows(covered));
    EXPECT_EQ(red_in(covered, 0, 200), 0) << "no thumb";
    RyThemeDrawInfo info;
    bar->GetThemeState(info);
    // The theme hears of the inactive bar through the lowest bit of the state.
    EXPECT_EQ(info.state & 1, 1u);
}

TEST_F(ScrollbarDrawingTest, AScaleWhosePageEqualsItsLineHasOnlyTheEndTicks)
{
    // Reads row 17, near the bottom of the scale. The mask drops the alpha, so a pixel that was
    // never painted could pass for black; Drawn rules that out.
    auto ticks = [](const Canvas &canvas)
    {
        std::vector<int> columns;
        for (int x = 0; x < 200; x++)
            if ((canvas.At(x, 17) & 0xFFFFFF) == 0 && canvas.Drawn(x, 17)) columns.push_back(x);
        return columns;
    };
    ASSERT_TRUE(Write(*bar, kRyPropertyStyle, "scale"));
    Canvas spaced(200, 20);
    DrawInto(spaced);
    // The thumb is 8 wide, so the ends sit 4 in; 65535 / (8192 − 512) gives 9 spaces.
    EXPECT_EQ(ticks(spaced), (std::vector<int>{4, 25, 46, 68, 89, 111, 132, 154, 175, 196}));
    // The tick spacing divides by the page less the line. With both at 512 that is 0, so only the
    // two end ticks remain.
    ASSERT_TRUE(Write(*bar, kRyPropertyPageIncrement, "512"));
    Canvas ends(200, 20);
    DrawInto(ends);
    EXPECT_EQ(ticks(ends), (std::vector<int>{4, 196}));
}

TEST_F(ScrollbarDrawingTest, ThumbRectanglesOfEachKindOfBar)
{
    // The value is passed straight to GetThumbRect, so a row describes a thumb at that position
    // without moving the bar's own.
    struct Row
    {
        const char *name;
        uint32_t look;
        const char *style;
        RyRectangle rect;
        double thumb;
        bool proportional;
        double value;
        std::tuple<int, int, int, int> expected;
    };
    // With arrows of 16 inside a border of 2, the track runs from 18 to 182, which is 164 long. A
    // thumb of 8192 in 65535 takes 20 of it, so at the end it starts at 162. A size of 100 would
    // be under a pixel, is raised to 8 and starts at 174; a fixed thumb of 17 starts at 165.
    const Row rows[] = {
        {"proportional at the start",
         5,
         "scrollbar",
         {0, 0, 200, 20},
         8192,
         true,
         0,
         {18, 2, 20, 16}},
        {"proportional at the end",
         5,
         "scrollbar",
         {0, 0, 200, 20},
         8192,
         true,
         57343,
         {162, 2, 20, 16}},
        {"a short thumb grows to 8 and moves back",
         5,
         "scrollbar",
         {0, 0, 200, 20},
         100,
         true,
         65435,
         {174, 2, 8, 16}},
        {"the thumb covering the range fills the track",
         5,
         "scrollbar",
         {0, 0, 200, 20},
         65535,
         true,
         0,
         {18, 2, 164, 16}},
        {"fixed thumbs are 17 long",
         5,
         "scrollbar",
         {0, 0, 200, 20},
         8192,
         false,
         57343,
         {165, 2, 17, 16}},
        {"too short a bar has none", 5, "scrollbar", {0, 0, 50, 20}, 8192, true, 0, {2, 2, 0, 16}},
        {"vertical", 5, "scrollbar", {0, 0, 20, 200}, 8192, true, 0, {2, 18, 16, 20}},
        {"a low scale", 5, "scale", {0, 0, 200, 20}, 8192, true, 65535, {192, 0, 8, 14}},
        {"a tall scale", 5, "scale", {0, 0, 200, 30}, 8192, true, 0, {0, 0, 11, 20}},
        {"a Motif scale", 2, "scale", {0, 0, 200, 20}, 8192, true, 65535, {168, 2, 30, 16}},
        {"a vertical scale", 5, "scale", {0, 0, 20, 200}, 8192, true, 0, {2, 2, 16, 30}},
    };
    for (const Row &row : rows)
    {
        // Both globals are set again for each row, so no row depends on the one before it.
        RyLookAndFeel = row.look;
        RyProportionalThumbs = row.proportional;
        ASSERT_TRUE(Write(*bar, kRyPropertyStyle, row.style));
        bar->SetRect(row.rect);
        // Drawing settles the orientation.
        NullContext settle;
        bar->Draw(settle, row.rect, true, false);
        bar->SetThumbSize(row.thumb);
        EXPECT_EQ(Box(bar->GetThumbRect(row.value)), row.expected) << row.name;
    }
}

TEST_F(ScrollbarDrawingTest, EveryOwnLookDrawsWithinTheRectangle)
{
    // Four looks, three styles, two directions and two states make 48 drawings.
    for (uint32_t look :
         {kRyLookAppearanceManager, kRyLookMotif, kRyLookMacintosh, kRyLookWindows95})
        for (const char *style : {"scrollbar", "scale", "progress"})
            for (bool vertical : {false, true})
                for (bool inactive : {false, true})
                {
                    RyLookAndFeel = look;
                    ASSERT_TRUE(Write(*bar, kRyPropertyStyle, style));
                    ASSERT_TRUE(Write(*bar, kRyPropertyThumbPosition, "20000"));
                    bar->SetThumbSize(inactive ? 65535 : 8192);
                    // Both rectangles stand at least 10 pixels clear of every canvas edge, so a
                    // stray pixel on any side lands where it can be counted.
                    bar->SetRect(vertical ? RyRectangle{20, 10, 24, 120}
                                          : RyRectangle{10, 20, 120, 24});
                    Canvas canvas(160, 160);
                    bar->Draw(canvas.Context(), bar->GetRect(), true, false);
                    const RyRectangle &rect = bar->GetRect();
                    int inside = 0, outside = 0;
                    for (int y = 0; y < 160; y++)
                        for (int x = 0; x < 160; x++)
                        {
                            bool in = x >= rect.x && x < rect.x + rect.width && y >= rect.y &&
                                      y < rect.y + rect.height;
                            (in ? inside : outside) += canvas.Drawn(x, y) ? 1 : 0;
                        }
                    // Names the combination in the failure text, since all of them share the same
                    // two checks.
                    std::string name = std::to_string(look) + " " + style +
                                       (vertical ? " vertical" : "") +
                                       (inactive ? " inactive" : "");
                    // Without this a look that painted nothing would pass the check for stray
                    // pixels.
                    EXPECT_GT(inside, 0) << name;
                    EXPECT_EQ(outside, 0) << name;
                }
}

// Answers every widget, writing down what it was asked.
class ThemeRecorder : public NullContext
{
  public:
    std::vector<uint32_t> types;
    RyThemeDrawInfo last = {};
    bool DrawTheme(uint32_t type, const RyThemeDrawInfo &info) override
    {
        types.push_back(type);
        // Kept by value, so the test can examine the last request after drawing is over.
        last = info;
        // Claims the widget as drawn, which is why one draw leaves a single entry in types.
        return true;
    }
};

TEST_F(ScrollbarDrawingTest, TheThemeIsAskedForTheWidgetOfTheBarsShape)
{
    // A nonzero emulated look is what makes the bar count as themed.
    RyThemeEmulatedLook = kRyLookWindows95;
    struct Row
    {
        const char *style;
        RyRectangle rect;
        uint32_t type;
        uint32_t theme_class;
    };
    // A scrollbar 50 long or 9 thick is asked for as widget 19 with class 19, and the larger ones
    // as 24 with class 17. The thin bar appears both upright and lying down, because the choice
    // must not depend on direction.
    const Row rows[] = {
        {"scrollbar", {0, 0, 20, 200}, 24, 17}, {"scrollbar", {0, 0, 20, 50}, 19, 19},
        {"scrollbar", {0, 0, 9, 200}, 19, 19},  {"scrollbar", {0, 0, 200, 9}, 19, 19},
        {"scrollbar", {0, 0, 200, 20}, 24, 17}, {"scale", {0, 0, 20, 50}, 49, 18},
        {"progress", {0, 0, 200, 20}, 44, 15},
    };
    for (const Row &row : rows)
    {
        ASSERT_TRUE(Write(*bar, kRyPropertyStyle, row.style));
        bar->SetRect(row.rect);
        ThemeRecorder theme;
        bar->Draw(theme, row.rect, true, false);
        // Stops the test if the request is missing, since the checks below read theme.last.
        ASSERT_EQ(theme.types, std::vector<uint32_t>{row.type})
            << row.rect.width << "x" << row.rect.height;
        EXPECT_EQ(bar->GetEffectiveThemeClass(), row.theme_class);
        // The bar takes its direction from its shape: taller than wide is vertical.
        bool vertical = row.rect.width < row.rect.height;
        EXPECT_EQ(theme.last.words[1] & kRyThemeScrollAttributeVertical,
                  vertical ? kRyThemeScrollAttributeVertical : 0u);
    }
}

TEST_F(ScrollbarDrawingTest, TheThemeStateNamesThePressedPart)
{
    struct Row
    {
        RyScrollPart part;
        uint32_t theme_part;
    };
    // In the theme's numbers: the start arrow 3, the end arrow 2, the track before the thumb 5,
    // after it 4, the thumb 6.
    const Row rows[] = {{kRyScrollPartLineDec, 3},
                        {kRyScrollPartLineInc, 2},
                        {kRyScrollPartPageDec, 5},
                        {kRyScrollPartPageInc, 4},
                        {kRyScrollPartBeginning, 6}};
    // Sets the pressed state directly, as no mouse press takes place in this test.
    bar->ChangeState(true, kRyControlStatePressed);
    for (const Row &row : rows)
    {
        // Assigned in place of a hit test. A jump to the beginning has no theme part of its own
        // and is reported as 6, the thumb.
        RyScrollbarPart = row.part;
        RyThemeDrawInfo info;
        bar->GetThemeState(info);
        EXPECT_EQ(info.words[0], row.theme_part);
        EXPECT_EQ(info.state & 2, 2u) << "pressed";
    }
    // Undone so the bar does not go into teardown as if a button were held.
    bar->ChangeState(false, kRyControlStatePressed);
}

// A platform theme that writes down every widget it is asked to draw, and draws it or not.
class RecordingTheme : public RyNativeTheme
{
  public:
    // What DrawWidget answers; false makes the bar fall back on its own look.
    bool draws = true;
    std::vector<uint32_t> types;
    std::vector<const void *> objects;
    // The part HitTest reports whatever point it is given, so a test chooses the part without
    // placing the mouse over it.
    uint32_t hit = 0;
    RyWidgetInfo asked = {};
    RyWidgetRange range = {};
    // Scales, asked for as 49, and short scrollbars, asked for as 19, are left out. The last test
    // needs this to see a scale keep its own geometry.
    bool IsSupported(uint32_t type) override { return type == 24 || type == 44; }
    // MouseMove asks for feature 0 before it tracks the part under the mouse, so the hover check
    // depends on this answer.
    bool HasFeature(uint32_t feature) override { return feature == 0; }
    uint32_t HitTest(const RyWidgetInfo &info, int32_t, int32_t, const RyRectangle &) override
    {
        Note(info);
        return hit;
    }
    bool GetWidgetRect(const RyWidgetInfo &info, uint32_t kind, const RyRectangle &rect,
                       RyRectangle &r_rect) override
    {
        Note(info);
        // Only requests for a part's rectangle are answered; other kinds are declined.
        if (kind != kRyWidgetRectPart) return false;
        // Offset from the bar's corner by amounts its own layout would not give: a bar at y 10
        // gets a thumb at 50, which proves the theme placed it. The casts are needed because the
        // sums are int and braces refuse to narrow them.
        r_rect = {int16_t(rect.x + 1), int16_t(rect.y + 40), 18, 30};
        return true;
    }
    void Note(const RyWidgetInfo &info)
    {
        asked = info;
        // The data pointer is untyped and may be read as a range only when data_kind says so. The
        // range is copied because the pointer belongs to the caller.
        if (info.data_kind == kRyWidgetDataRange)
            range = *static_cast<const RyWidgetRange *>(info.data);
    }
    bool DrawWidget(RyGContext *context, uint32_t type, const RyThemeDrawInfo &info) override
    {
        EXPECT_NE(context, nullptr);
        types.push_back(type);
        objects.push_back(info.control);
        return draws;
    }
};

TEST_F(ScrollbarDrawingTest, TheDrawingContextTakesTheBarToThePlatformTheme)
{
    RyThemeEmulatedLook = kRyLookWindows95;
    RecordingTheme theme;
    RyNativeThemeSet(&theme);
    struct Row
    {
        const char *style;
        RyRectangle rect;
        bool theme_draws;
        uint32_t type;
    };
    // Widgets 19 and 49 are requested here although IsSupported refuses them: the drawing request
    // goes out regardless, and its answer alone decides who paints. The last two rows have the
    // theme decline.
    const Row rows[] = {
        {"scrollbar", {0, 0, 20, 200}, true, 24},  {"scrollbar", {0, 0, 20, 50}, true, 19},
        {"scale", {0, 0, 200, 20}, true, 49},      {"progress", {0, 0, 200, 20}, true, 44},
        {"scrollbar", {0, 0, 20, 200}, false, 24}, {"progress", {0, 0, 200, 20}, false, 44},
    };
    for (const Row &row : rows)
    {
        ASSERT_TRUE(Write(*bar, kRyPropertyStyle, row.style));
        // The value is painted as text by the bar, and would mark the canvas even when the theme
        // draws the rest.
        ASSERT_TRUE(Write(*bar, kRyPropertyShowValue, "false"));
        bar->SetRect(row.rect);
        theme.draws = row.theme_draws;
        // One theme serves all rows, so its records are emptied before each drawing.
        theme.types.clear();
        theme.objects.clear();
        Canvas canvas(row.rect.width, row.rect.height);
        DrawInto(canvas);
        EXPECT_EQ(theme.types, std::vector<uint32_t>{row.type}) << row.style;
        EXPECT_EQ(theme.objects, std::vector<const void *>{bar}) << row.style;
        // What the theme draws replaces the bar's own look; a theme that declines gets it.
        bool any = false;
        for (uint32_t y = 0; y < canvas.Height(); y++)
            for (uint32_t x = 0; x < canvas.Width(); x++)
                any = any || canvas.Drawn(int(x), int(y));
        EXPECT_EQ(any, !row.theme_draws) << row.style;
    }
    // The theme is a local and is installed by address, so it must be taken out before it goes out
    // of scope.
    RyNativeThemeSet(nullptr);
}

TEST_F(ScrollbarDrawingTest, ThePlatformThemePlacesTheThumbAndNamesThePartUnderTheMouse)
{
    RyThemeEmulatedLook = kRyLookWindows95;
    RecordingTheme theme;
    RyNativeThemeSet(&theme);
    bar->SetRect({10, 10, 20, 200});
    ASSERT_TRUE(Write(*bar, kRyPropertyThumbPosition, "1000"));
    // Drawing settles the bar's orientation.
    NullContext settle;
    bar->Draw(settle, bar->GetRect(), true, false);
    // The thumb is where the theme says, asked for with the thumb part and the range.
    EXPECT_EQ(bar->GetThumbRect(2000).y, 50);
    EXPECT_EQ(theme.asked.type, 24u);
    EXPECT_EQ(theme.asked.part, uint32_t(kRyThemeScrollPartThumb));
    EXPECT_EQ(theme.asked.attributes & kRyThemeScrollAttributeVertical,
              kRyThemeScrollAttributeVertical);
    // The bar stands at 1000, so 2000 shows that the theme is asked about the value passed in and
    // not the current position.
    EXPECT_EQ(theme.range.value, 2000);
    EXPECT_EQ(theme.range.end, 65535);
    struct Row
    {
        uint32_t theme_part;
        bool shift;
        RyScrollPart part;
    };
    // Shift turns an arrow into a jump to that end of the range. The thumb comes out as
    // kRyScrollPartNone, which PressBrowse takes as the start of a drag.
    const Row rows[] = {
        {kRyThemeScrollPartDecrementArrow, false, kRyScrollPartLineDec},
        {kRyThemeScrollPartDecrementArrow, true, kRyScrollPartBeginning},
        {kRyThemeScrollPartIncrementArrow, false, kRyScrollPartLineInc},
        {kRyThemeScrollPartIncrementArrow, true, kRyScrollPartEnd},
        {kRyThemeScrollPartTrackBefore, false, kRyScrollPartPageDec},
        {kRyThemeScrollPartTrackAfter, false, kRyScrollPartPageInc},
        {kRyThemeScrollPartThumb, false, kRyScrollPartNone},
    };
    for (const Row &row : rows)
    {
        theme.hit = row.theme_part;
        EXPECT_EQ(bar->HitPart(20, 100, row.shift), row.part) << row.theme_part;
    }
    // Moving over the bar stores the theme's part, which the next request carries.
    theme.hit = kRyThemeScrollPartTrackAfter;
    (void)bar->MouseMove(20, 150);
    // The bar is not pressed here, so the state carries the hovered part rather than
    // RyScrollbarPart.
    RyThemeDrawInfo info;
    bar->GetThemeState(info);
    EXPECT_EQ(info.words[0], uint32_t(kRyThemeScrollPartTrackAfter));
    // A scale the theme does not draw keeps the bar's own geometry.
    ASSERT_TRUE(Write(*bar, kRyPropertyStyle, "scale"));
    // Emptied first, so a type still at 0 afterwards means that the theme was not consulted.
    theme.asked = {};
    (void)bar->GetThumbRect(2000);
    EXPECT_EQ(theme.asked.type, 0u);
    RyNativeThemeSet(nullptr);
}

} // namespace
