// A tabbed button in the Macintosh emulation, its row as tall as DejaVu Sans 12 makes it: the
// tabs are trapezoids outlined in black over a pane of three frames.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "controls/button/button.h"
#include "foundation/values/name.h"
#include "objects/appearance/font_cache.h"
#include "platform/linux/tests/engine/button_font_fixture.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/group_test_support.h"
#include "stack/window/engine_view.h"

namespace
{

constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

using ButtonTabsTest = DejaVuButtonFixture;

TEST_F(ButtonTabsTest, MacintoshTabsAreTrapezoidsOverAPaneOfThreeFrames)
{
    RyLookAndFeel = kRyLookMacintosh;
    auto *button = new RyButton;
    button->SetId(stack->NextObjectId());
    card->AttachControl(button, nullptr);
    button->SetStyle(kRyButtonStyleMenu);
    button->SetRect({0, 0, 78, 50});
    button->SetFlag(false, kRyButtonFlagShowName);
    button->SetMenuMode(kRyMenuModeTabbed);
    button->SetText(MakeString("A\nB"));
    RyFont *font = button->GetFont();
    int a = int(std::ceil(RyFontGetAscent(font) + RyFontGetDescent(font)));
    RyFontRelease(font);
    int h = a - 2, c = (h - 2) / 3;
    ASSERT_GT(h, 4) << "a row tall enough to tell its lines apart";
    std::vector<uint32_t> pixels(80 * 52, 0);
    RyGContextRef graphics = nullptr;
    ASSERT_TRUE(RyGContextCreateWithPixels(80, 52, 80 * 4, pixels.data(), false, graphics));
    {
        RyGraphicsContext context(graphics);
        button->Draw(context, button->GetRect(), true, false);
    }
    RyGContextRelease(graphics);
    auto at = [&](int x, int y) { return pixels[size_t(y) * 80 + size_t(x)]; };
    // The first tab starts at x = 2: its top edge runs from x + c + 4 along y = 0.
    EXPECT_EQ(at(2 + c + 4, 0), kBlack) << "the selected tab's top edge";
    EXPECT_EQ(at(2, h), kBlack) << "its outline ends raised to y + h";
    EXPECT_EQ(at(0, 49), kBlack) << "the pane's black frame";
    EXPECT_EQ(at(77, 30), kBlack);
    EXPECT_EQ(at(1, 40), kBlack) << "inside it the bottom colour";
    EXPECT_EQ(at(2, 40), kWhite) << "and inside that the top colour";
}

} // namespace
