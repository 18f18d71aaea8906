// Which control kinds draw the keyboard-focus border as they draw themselves: a focused button
// rings itself in the Motif look (but not as tabs or as an auto-arm button without a border),
// a field with a border and an image in any look that has a ring.
#include <gtest/gtest.h>

#include <vector>

#include "controls/button/button.h"
#include "controls/field/field.h"
#include "controls/image/image.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/group_test_support.h"
#include "stack/window/engine_view.h"

namespace
{

constexpr int kSize = 40;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr RyColor kFocusRed = {0xFFFF, 0, 0};

class FocusBorderTest : public FontFixture
{
  protected:
    uint32_t look = RyLookAndFeel;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kSize * kSize, 0);

    void TearDown() override
    {
        RyLookAndFeel = look;
        FontFixture::TearDown();
    }
    template <typename Control> Control *Place(Control *control)
    {
        control->SetId(stack->NextObjectId());
        card->AttachControl(control, nullptr);
        control->SetRect({10, 10, 20, 16});
        control->SetColor(kRyColorFocus, kFocusRed, nullptr);
        control->ChangeState(true, kRyControlStateFocused);
        return control;
    }
    // Whether the two columns just outside the control's left edge came out red on its middle
    // row.
    bool Ringed(RyControl &control)
    {
        std::fill(pixels.begin(), pixels.end(), 0u);
        RyGContextRef graphics = nullptr;
        EXPECT_TRUE(
            RyGContextCreateWithPixels(kSize, kSize, kSize * 4, pixels.data(), false, graphics));
        {
            RyGraphicsContext context(graphics);
            control.Draw(context, {0, 0, kSize, kSize}, true, false);
        }
        RyGContextRelease(graphics);
        return pixels[18 * kSize + 8] == kRed && pixels[18 * kSize + 9] == kRed;
    }
};

TEST_F(FocusBorderTest, AFocusedButtonRingsItselfOnlyInTheMotifLook)
{
    struct Row
    {
        const char *what;
        uint32_t look;
        uint32_t style;
        bool auto_arm;
        bool border;
        bool ringed;
    };
    const Row rows[] = {
        {"a push button in Motif", kRyLookMotif, kRyButtonStyleStandard, false, true, true},
        {"a check box in Motif", kRyLookMotif, kRyButtonStyleCheckbox, false, false, true},
        {"auto-arm with a border", kRyLookMotif, kRyButtonStyleStandard, true, true, true},
        {"auto-arm without a border", kRyLookMotif, kRyButtonStyleStandard, true, false, false},
        {"the Macintosh look", kRyLookMacintosh, kRyButtonStyleStandard, false, true, false},
        {"the Windows 95 look", kRyLookWindows95, kRyButtonStyleStandard, false, true, false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.what);
        RyLookAndFeel = row.look;
        auto *button = Place(new RyButton);
        button->SetStyle(row.style);
        button->SetFlag(row.auto_arm, kRyButtonFlagAutoArm);
        button->SetFlag(row.border, kRyObjectFlagShowBorder);
        button->SetFlag(false, kRyButtonFlagShowName);
        EXPECT_EQ(Ringed(*button), row.ringed);
        button->ChangeState(false, kRyControlStateFocused);
        EXPECT_FALSE(Ringed(*button)) << "no ring without the focus";
    }
}

TEST_F(FocusBorderTest, TabsShowNoRing)
{
    RyLookAndFeel = kRyLookMotif;
    auto *button = Place(new RyButton);
    button->SetStyle(kRyButtonStyleMenu);
    button->SetMenuMode(kRyMenuModeTabbed);
    EXPECT_FALSE(Ringed(*button));
}

TEST_F(FocusBorderTest, AFocusedFieldWithABorderAndAFocusedImageAreRinged)
{
    RyLookAndFeel = kRyLookMotif;
    auto *field = Place(new RyField);
    OpenInOrder({field});
    // Opening clears the run-time state, the focus with it.
    field->ChangeState(true, kRyControlStateFocused);
    EXPECT_TRUE(Ringed(*field));
    field->SetBorderWidth(0);
    EXPECT_FALSE(Ringed(*field)) << "a field without a border has no ring";
    auto *image = Place(new RyImage);
    OpenInOrder({image});
    image->ChangeState(true, kRyControlStateFocused);
    EXPECT_TRUE(Ringed(*image));
    RyLookAndFeel = kRyLookWindows95;
    EXPECT_FALSE(Ringed(*image));
}

} // namespace
