// The looks' own decorations drawn off screen without a theme, read back at the coordinates of
// their polylines and boxes: the Macintosh emulation's push-button face, check box and option
// menu, the Motif option indicator, the cascade arrow and the tabs with their pane.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "controls/button/button.h"
#include "controls/button/tests/button_look_fixture.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/group_test_support.h"
#include "stack/window/engine_view.h"

namespace
{

// Each test draws one button at a time into a zeroed pixel array and compares chosen pixels with
// colours worked out from the button's rectangle. The first test is a table: a row gives the look,
// the style, the rectangle, a setup step and the points to probe, so another shape needs only
// another row. The second draws a tabbed menu on a taller array. Colours are compared with their
// alpha, so 0 means that nothing touched the pixel.
constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kDarkGray = 0xFF707070,
                   kGray = 0xFF808080;

// One probe. The point counts from the array's top left, not the button's: on a button at (2, 2),
// the point (4, 2) lies two to the right along the top edge. The text is printed only when the
// colour differs.
struct Pixel
{
    int x, y;
    uint32_t colour;
    const char *what;
};

using ButtonDecorationTest = ButtonLookFixture;

TEST_F(ButtonDecorationTest, EachLooksShapesLieOnTheirCoordinates)
{
    struct Row
    {
        const char *what;
        uint32_t look;
        uint32_t style;
        RyRectangle rect;
        // Runs after the button has its style and rectangle and before it is drawn; a row that
        // needs no more passes an empty lambda.
        std::function<void(RyButton &)> set_up;
        std::vector<Pixel> pixels;
    };
    const uint32_t back = 0xFFC0C0C0;
    // The hilited push button is probed where its plain twin is, so the state shows as a change of
    // colour: (16, 10) goes from the back colour to gray. The check's strokes count from (6, 7),
    // one pixel inside the box at (5, 6): the first runs from (7, 11) to (10, 14) and so passes
    // (9, 13). The Motif indicator is 12 by 8, so from (44, 8) its last pixel is (55, 15).
    const Row rows[] = {
        // Face (2, 2, 30, 16): X = 2, Y = 2, R = 32, B = 18.
        {"Macintosh push button",
         kRyLookMacintosh,
         kRyButtonStyleStandard,
         {2, 2, 30, 16},
         [](RyButton &) {},
         {{4, 2, kBlack, "the bevel box's top edge starts at X + 2"},
          {2, 4, kBlack, "its left edge at Y + 2"},
          {2, 2, 0, "its corner is cut"},
          {4, 7, kWhite, "the upper polyline in the top colour"},
          {3, 15, kBlack, "the lower polyline in the bottom colour"},
          {4, 16, kDarkGray, "the outer polyline in dark gray"},
          {16, 10, back, "the face inside the box"}}},
        {"Macintosh push button, hilited",
         kRyLookMacintosh,
         kRyButtonStyleStandard,
         {2, 2, 30, 16},
         [](RyButton &button) { ASSERT_TRUE(button.SetHilite(0, true)); },
         {{4, 2, kBlack, "the bevel box"},
          {3, 15, kDarkGray, "the lower polyline turns dark gray"},
          {4, 16, kBlack, "the outer one takes the bottom colour"},
          {4, 7, kGray, "no upper polyline: the gray press fill shows"},
          {16, 10, kGray, "filled gray while pressed"}}},
        // The box at (x + 1, y + 1) with x = 2 + 4 − 2 and y = 2 + (17 − 13) / 2 + 1.
        {"Macintosh check box, checked",
         kRyLookMacintosh,
         kRyButtonStyleCheckbox,
         {2, 2, 40, 17},
         [](RyButton &button) { ASSERT_TRUE(button.SetHilite(0, true)); },
         {{5, 6, kWhite, "the 10 × 10 box's raised border"},
          {14, 15, kBlack, "its lower right edge"},
          {4, 5, kBlack, "the black outline around it"},
          {15, 16, kBlack, "the outline's far corner"},
          {7, 11, kBlack, "the check's first stroke from (x + 1, y + 4)"},
          {9, 13, kBlack, "down to (x + 4, y + 7)"}}},
        // Face (2, 2, 60, 20); the arrows square of 20 at the right, inset by 1.
        {"Macintosh option menu",
         kRyLookMacintosh,
         kRyButtonStyleMenu,
         {2, 2, 60, 20},
         [](RyButton &button) { button.SetMenuMode(kRyMenuModeOption); },
         {{3, 5, kWhite, "the inner face's raised border"},
          {4, 2, kBlack, "the bevel box around the face"},
          {43, 3, kWhite, "the arrows box's raised border"},
          {43, 21, kDarkGray, "the arrows box's shadow below it"}}},
        // The indicator at x = 62 − 2 − 16, centred: y = 2 + (20 − 8) / 2.
        {"Motif option menu",
         kRyLookMotif,
         kRyButtonStyleMenu,
         {2, 2, 60, 20},
         [](RyButton &button) { button.SetMenuMode(kRyMenuModeOption); },
         {{44, 8, kWhite, "the indicator's raised border"},
          {55, 15, kBlack, "its lower right corner"},
          {2, 2, kWhite, "the face's raised border"},
          {61, 21, kBlack, "the face's lower right corner"}}},
        // The wedge's tip at (62 − 9, 2 + 20 / 2), base 4 to the left.
        {"cascade arrow",
         kRyLookWindows95,
         kRyButtonStyleMenu,
         {2, 2, 60, 20},
         [this](RyButton &button)
         {
             button.SetMenuMode(kRyMenuModeCascade);
             button.SetName(MakeName("Go"));
             button.SetFlag(true, kRyButtonFlagShowName);
         },
         {{51, 12, kBlack, "inside the wedge"},
          {55, 12, back, "past the tip"},
          {2, 2, kWhite, "the raised border"}}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.what);
        RyLookAndFeel = row.look;
        RyButton *button = AddButton(row.style, row.rect);
        row.set_up(*button);
        // A new zeroed array for each row, so that no pixel of the last button can satisfy a
        // probe. The rectangles reach x = 61 and y = 21 at most, inside the 80 by 40.
        std::vector<uint32_t> pixels(80 * 40, 0);
        RyGContextRef graphics = nullptr;
        ASSERT_TRUE(RyGContextCreateWithPixels(80, 40, 80 * 4, pixels.data(), false, graphics));
        {
            RyGraphicsContext context(graphics);
            button->Draw(context, button->GetRect(), true, false);
        }
        RyGContextRelease(graphics);
        // The array's rows are 80 pixels with no padding, so (14, 15) is element 15 * 80 + 14 =
        // 1214.
        for (const Pixel &pixel : row.pixels)
            EXPECT_EQ(pixels[size_t(pixel.y) * 80 + size_t(pixel.x)], pixel.colour)
                << pixel.what << " at " << pixel.x << "," << pixel.y;
    }
}

TEST_F(ButtonDecorationTest, TabsSitOnAPaneWhoseOutlineFollowsTheSelectedTab)
{
    RyLookAndFeel = kRyLookWindows95;
    // The rectangle starts at 0, so its last column is 77 and its last row 49, where the pane's
    // dark edges are probed.
    RyButton *button = AddButton(kRyButtonStyleMenu, {0, 0, 78, 50});
    button->SetMenuMode(kRyMenuModeTabbed);
    // Two lines make two tabs. No call here selects one; the checks expect the selected tab to be
    // the leftmost.
    button->SetText(MakeString("A\nB"));
    std::vector<uint32_t> pixels(80 * 52, 0);
    RyGContextRef graphics = nullptr;
    ASSERT_TRUE(RyGContextCreateWithPixels(80, 52, 80 * 4, pixels.data(), false, graphics));
    {
        RyGraphicsContext context(graphics);
        button->Draw(context, button->GetRect(), true, false);
    }
    RyGContextRelease(graphics);
    auto at = [&](int x, int y) { return pixels[size_t(y) * 80 + size_t(x)]; };
    EXPECT_EQ(at(2, 3), kWhite) << "the selected tab's left edge at x = 2";
    EXPECT_EQ(at(4, 0), kWhite) << "its top edge along y = 0";
    EXPECT_EQ(at(3, 1), kWhite) << "the bevel between them";
    EXPECT_EQ(at(10, 49), kBlack) << "the pane's outer bottom edge";
    EXPECT_EQ(at(77, 30), kBlack) << "its outer right edge";
    // This is also the column of the selected tab's left edge, so the light outline goes on from
    // the tab down the pane.
    EXPECT_EQ(at(2, 40), kWhite) << "its left edge in the top colour";
}

} // namespace
