// A button's label as it asks the context to draw it, in DejaVu Sans 12 through fontconfig:
// baselines from the font's metrics, the disabled look's two passes, the mnemonic's underline
// only with Alt held, the name column of a label width, and a label drawn again into memory
// looking as it did when first shaped.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "controls/button/button.h"
#include "graphics/text.h"
#include "objects/appearance/font_cache.h"
#include "objects/engine/event_queue.h"
#include "platform/linux/tests/engine/button_font_fixture.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/group_test_support.h"
#include "stack/tests/null_context.h"
#include "stack/window/engine_view.h"

namespace
{

// What the label asks the context to draw: each text with its place and colour, and lines.
class TextContext : public NullContext
{
  public:
    struct Text
    {
        int x, y;
        uint32_t colour;
        std::u16string text;
    };
    std::vector<Text> texts;
    std::vector<RyRectangle> lines;
    uint32_t colour = 0;
    void SetForeground(const RyColor &color) override
    {
        colour = uint32_t(color.red >> 8) << 16 | uint32_t(color.green >> 8) << 8 | color.blue >> 8;
    }
    void DrawText(float x, int16_t y, RyStringRef string, RyFont *, bool, bool, bool, bool) override
    {
        texts.push_back({int(x), y, colour, TextOf(string)});
    }
    void DrawTextSubstring(float x, int16_t y, RyStringRef string, RyRange range, RyFont *, bool,
                           bool, bool, bool) override
    {
        texts.push_back({int(x), y, colour, TextOf(string).substr(range.offset, range.length)});
    }
    void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) override
    {
        lines.push_back({x1, y1, uint16_t(x2 - x1), uint16_t(y2 - y1)});
    }
};

class ButtonLabelTest : public DejaVuButtonFixture
{
  protected:
    RyButton *AddButton(uint32_t style, RyRectangle rect, bool named = true)
    {
        auto *button = new RyButton;
        button->SetId(stack->NextObjectId());
        card->AttachControl(button, nullptr);
        button->SetStyle(style);
        button->SetRect(rect);
        if (named) button->SetName(MakeName("Go"));
        return button;
    }
};

TEST_F(ButtonLabelTest, LabelLinesSitOnBaselinesFromTheFontMetrics)
{
    RyLookAndFeel = kRyLookWindows95;
    RyButton *button = AddButton(kRyButtonStyleStandard, {0, 0, 200, 100}, true);
    OpenInOrder({stack, card, button});
    button->SetLabel(MakeString("one\ntwo\nthree"));
    TextContext context;
    button->Draw(context, button->GetRect(), true, false);
    RyFont *font = button->GetFont();
    float ascent = RyFontGetAscent(font), descent = RyFontGetDescent(font);
    float leading = RyFontGetLeading(font);
    RyFontRelease(font);
    ASSERT_GT(ascent, 8) << "DejaVu Sans 12 is not installed";
    // centerY = 0 + 4 + (100 - 8) / 2 = 50.
    float height = leading + ascent + descent;
    float first = 50 - 3 * height / 2 + leading / 2 + ascent;
    ASSERT_EQ(context.texts.size(), 3u);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(context.texts[size_t(i)].y, int(first + float(i) * height)) << i;
    EXPECT_EQ(context.texts[2].text, u"three");

    // Disabled in the Windows 95 look: each line in the top colour one pixel down and right,
    // then in the bottom colour in place.
    button->SetFlag(true, kRyObjectFlagDisabled);
    TextContext disabled;
    button->Draw(disabled, button->GetRect(), true, false);
    ASSERT_EQ(disabled.texts.size(), 6u);
    EXPECT_EQ(disabled.texts[0].x, disabled.texts[1].x + 1);
    EXPECT_EQ(disabled.texts[0].y, disabled.texts[1].y + 1);
    // The fixed defaults: white on top, black at the bottom.
    EXPECT_EQ(disabled.texts[0].colour, 0xFFFFFFu);
    EXPECT_EQ(disabled.texts[1].colour, 0u);
}

TEST_F(ButtonLabelTest, TheMnemonicIsUnderlinedOnlyWithAltHeld)
{
    RyLookAndFeel = kRyLookWindows95;
    RyButton *button = AddButton(kRyButtonStyleStandard, {0, 0, 120, 30}, true);
    OpenInOrder({stack, card, button});
    button->SetLabel(MakeString("Save"));
    button->SetMnemonic(2);
    TextContext plain;
    button->Draw(plain, button->GetRect(), true, false);
    EXPECT_TRUE(plain.lines.empty());
    RyInputState.modifiers = 4;
    TextContext alt;
    button->Draw(alt, button->GetRect(), true, false);
    ASSERT_EQ(alt.lines.size(), 1u);
    RyFont *font = button->GetFont();
    RyGAffineTransform identity = RyGAffineTransformMakeIdentity();
    int s = RyFontMeasureTextSubstringRounded(font, MakeString("Save"), {0, 1}, identity);
    int a = RyFontMeasureTextSubstringRounded(font, MakeString("Save"), {1, 1}, identity);
    RyFontRelease(font);
    ASSERT_GT(a, 1);
    ASSERT_EQ(alt.texts.size(), 1u);
    EXPECT_EQ(alt.lines[0].x, alt.texts[0].x + s - 1);
    EXPECT_EQ(alt.lines[0].y, alt.texts[0].y + 1);
    EXPECT_EQ(alt.lines[0].width, a - 1);
}

TEST_F(ButtonLabelTest, ALabelWidthKeepsTheNameInItsColumn)
{
    RyLookAndFeel = kRyLookWindows95;
    RyButton *button = AddButton(kRyButtonStyleStandard, {0, 0, 160, 24}, true);
    OpenInOrder({stack, card, button});
    button->SetLabel(MakeString("Value"));
    button->SetLabelWidth(40);
    button->SetFlags(button->GetFlags() & ~uint32_t(0x600));
    TextContext context;
    button->Draw(context, button->GetRect(), true, false);
    ASSERT_EQ(context.texts.size(), 2u);
    EXPECT_EQ(context.texts[0].text, u"Value");
    EXPECT_GE(context.texts[0].x, 40) << "the label is on the face, right of the column";
    EXPECT_EQ(context.texts[1].text, u"Go");
    EXPECT_EQ(context.texts[1].x, 4) << "the name at the left margin";
}

// The pixels of a button drawn into memory.
std::vector<uint32_t> DrawnPixels(RyButton *button)
{
    std::vector<uint32_t> pixels(120 * 40, 0xFFFFFFFF);
    RyGContextRef graphics = nullptr;
    EXPECT_TRUE(RyGContextCreateWithPixels(120, 40, 120 * 4, pixels.data(), false, graphics));
    {
        RyGraphicsContext context(graphics);
        button->Draw(context, button->GetRect(), true, false);
    }
    RyGContextRelease(graphics);
    return pixels;
}

TEST_F(ButtonLabelTest, ALabelDrawnAgainLooksAsItDidWhenFirstShaped)
{
    RyLookAndFeel = kRyLookWindows95;
    struct Row
    {
        const char *name;
        uint32_t style;
        const char *label;
        bool disabled;
    };
    const Row rows[] = {{"push button", kRyButtonStyleStandard, "Save as", false},
                        {"check box", kRyButtonStyleCheckbox, "Wrap lines", false},
                        {"disabled, drawn twice", kRyButtonStyleStandard, "AVoid", true}};
    std::vector<RyButton *> buttons;
    for (const Row &row : rows)
        buttons.push_back(AddButton(row.style, {0, 0, 120, 40}));
    OpenInOrder({stack, card, buttons[0], buttons[1], buttons[2]});
    for (size_t i = 0; i < std::size(rows); i++)
    {
        const Row &row = rows[i];
        SCOPED_TRACE(row.name);
        RyButton *button = buttons[i];
        button->SetLabel(MakeString(row.label));
        button->SetFlag(row.disabled, kRyObjectFlagDisabled);
        RyGFlushCaches();
        const std::vector<uint32_t> first = DrawnPixels(button);
        EXPECT_EQ(DrawnPixels(button), first);
        button->SetFlag(false, kRyButtonFlagShowName);
        EXPECT_NE(DrawnPixels(button), first) << "the label is drawn";
    }
}

// A label wider and taller than its transparent button is cut at the button's edges though
// nothing else clips the drawing, with a text clip or, beside an icon or under a mnemonic, a clip
// of everything.
TEST_F(ButtonLabelTest, ALabelKeepsToItsButton)
{
    RyLookAndFeel = kRyLookWindows95;
    RyButton *button = AddButton(kRyButtonStyleTransparent, {30, 16, 40, 10});
    OpenInOrder({stack, card, button});
    button->SetLabel(MakeString("Wide label, wide label"));
    button->SetMnemonic(3);
    for (bool alt : {false, true})
    {
        SCOPED_TRACE(alt ? "underlined" : "plain");
        RyInputState.modifiers = alt ? 4 : 0;
        std::vector<uint32_t> pixels = DrawnPixels(button);
        int inside = 0, outside = 0;
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 120; x++)
            {
                bool in = x >= 30 && x < 70 && y >= 16 && y < 26;
                (in ? inside : outside) += pixels[size_t(y) * 120 + size_t(x)] != 0xFFFFFFFF;
            }
        EXPECT_GT(inside, 0) << "the label is drawn";
        EXPECT_EQ(outside, 0) << "nothing of it outside the button";
    }
}

} // namespace
