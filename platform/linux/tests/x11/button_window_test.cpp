// A card of buttons of every style in a window on the X server, in each of the engine's own
// looks and through the GTK theme: the window read back with XGetImage equals the same card
// drawn into a memory surface, and a themed card differs from the engine's own drawing of it.
#include <clocale>

#include "controls/button/button.h"
#include "foundation/values/name.h"
#include "graphics/library.h"
#include "platform/interface/font_list.h"
#include "platform/linux/gtk_theme.h"
#include "platform/linux/platform_fonts.h"
#include "platform/linux/tests/x11/x11_test_support.h"

namespace
{

// The fixture builds one card of buttons before the test, and the test then draws that same card
// under different looks by changing process-wide variables between redraws. Each pass goes through
// one helper, which redraws the window, reads back its pixels beside a drawing of the card in
// memory, and returns how many pixels differ. The look, the native theme and the font layer are
// globals shared with other tests, so the teardown resets them, in an order that lets the stack be
// released while the fonts are still in place.
constexpr uint32_t kWidth = 420, kHeight = 200;

class X11Buttons : public X11Fixture
{
  protected:
    // Taken when the fixture is constructed, before the test overwrites the global, so that
    // TearDown can put the same look back.
    uint32_t look = RyLookAndFeel;
    RyOwned<RyName> face;
    std::vector<RyButton *> buttons;

    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    void SetUp() override
    {
        // Both variables are set before any GTK code runs in SetUp or in the theme's Load, because
        // GTK reads them as it starts. The final 1 overwrites a value from the caller's
        // environment, so the result does not depend on the desktop's own theme.
        setenv("GTK_THEME", "Adwaita", 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        X11Fixture::SetUp();
        // The labels measure and draw in the desktop's fonts.
        RyPlatformFontLayer = kRyDesktopFontHooks;
        ASSERT_TRUE(RyNameCreateWithNativeChars("DejaVu Sans", 11, face.out()));
        stack->SetFontAttributes(kRyObjectFontName | kRyObjectFontSize, face, 12, 0);
        stack->SetCurrentCard(card);
        struct Row
        {
            const char *name;
            uint32_t style;
            uint8_t menu_mode;
            RyRectangle rect;
            bool hilited;
            bool disabled;
            const char *text;
        };
        // The rectangles do not overlap and stay inside the 420 by 200 card: the furthest right
        // edge is 310 + 100 = 410 and the lowest is 116 + 74 = 190. A new row should keep to this,
        // or part of its button escapes the comparison.
        const Row rows[] = {
            {"Push", kRyButtonStyleStandard, 0, {10, 10, 90, 26}, false, false, nullptr},
            {"Pressed", kRyButtonStyleStandard, 0, {110, 10, 90, 26}, true, false, nullptr},
            {"Off", kRyButtonStyleStandard, 0, {210, 10, 90, 26}, false, true, nullptr},
            {"Round", kRyButtonStyleRoundRect, 0, {310, 10, 100, 26}, false, false, nullptr},
            {"Check", kRyButtonStyleCheckbox, 0, {10, 46, 90, 22}, true, false, nullptr},
            {"Unchecked", kRyButtonStyleCheckbox, 0, {110, 46, 100, 22}, false, false, nullptr},
            {"Radio", kRyButtonStyleRadio, 0, {220, 46, 90, 22}, true, false, nullptr},
            {"Oval", kRyButtonStyleOval, 0, {320, 44, 90, 26}, false, false, nullptr},
            {"Option",
             kRyButtonStyleMenu,
             kRyMenuModeOption,
             {10, 80, 120, 24},
             false,
             false,
             "Tea\nCoffee"},
            {"File",
             kRyButtonStyleMenu,
             kRyMenuModePulldown,
             {140, 80, 60, 24},
             false,
             false,
             "New\nOpen"},
            {"More",
             kRyButtonStyleMenu,
             kRyMenuModeCascade,
             {210, 80, 90, 24},
             false,
             false,
             "One\nTwo"},
            {"Shadow", kRyButtonStyleShadow, 0, {310, 80, 100, 26}, false, false, nullptr},
            {"Tabs",
             kRyButtonStyleMenu,
             kRyMenuModeTabbed,
             {10, 116, 220, 74},
             false,
             false,
             "General\nView\n(Extra"},
            {"Rectangle", kRyButtonStyleRectangle, 0, {240, 116, 110, 26}, true, false, nullptr},
            {"Combo",
             kRyButtonStyleMenu,
             kRyMenuModeComboBox,
             {240, 152, 170, 26},
             false,
             false,
             "Red\nGreen"},
        };
        for (const Row &row : rows)
        {
            auto *button = new RyButton;
            button->SetId(stack->NextObjectId());
            button->SetName(MakeName(row.name));
            card->AttachControl(button, nullptr);
            button->SetStyle(row.style);
            button->SetRect(row.rect);
            // Zero marks a row that is not a menu, and the button then keeps the mode it was
            // created with.
            if (row.menu_mode != 0) button->SetMenuMode(row.menu_mode);
            if (row.text != nullptr) button->SetText(MakeString(row.text));
            button->SetFlag(row.disabled, kRyObjectFlagDisabled);
            (void)button->Open();
            if (row.hilited)
            {
                ASSERT_TRUE(button->SetHilite(0, true));
            }
            buttons.push_back(button);
        }
        // This relies on Combo being the last row of the table. The label is the second of its two
        // items.
        buttons.back()->SetLabel(MakeString("Green"));
    }
    void TearDown() override
    {
        // Opens are counted, so one Close may not be enough for a button that was opened here and
        // again with its window.
        for (RyButton *button : buttons)
            while (button->GetOpenCount() != 0)
                (void)button->Close();
        // A theme or look left behind would change the drawing in later tests of this process, so
        // these are reset here whatever the test did.
        RyNativeThemeSet(nullptr);
        RyThemeEmulatedLook = 0;
        RyLookAndFeel = look;
        stack->SetCurrentCard(nullptr);
        X11Fixture::TearDown();
        RyPlatformFontLayer = {};
        unsetenv("GTK_THEME");
    }
    // The window's pixels after a full redraw, saved as a picture, and how many differ from the
    // card drawn in memory.
    uint32_t Differing(Window window, const std::string &name, std::vector<uint32_t> &r_shown)
    {
        RedrawWhole(kWidth, kHeight);
        std::vector<uint32_t> drawn;
        EXPECT_TRUE(ReadBack(window, kWidth, kHeight, r_shown, drawn));
        // A failed read counts as every pixel differing, 420 * 200 = 84000, so it cannot pass for
        // an equal picture.
        if (r_shown.empty()) return kWidth * kHeight;
        SaveScreenshot(name, kWidth, kHeight, r_shown);
        return CountDiffering(r_shown, drawn);
    }
};

TEST_F(X11Buttons, EveryLookAndTheThemeInTheWindowEqualTheirDrawingInMemory)
{
    Window window = OpenStack(kRyStackModeTopLevel, {60, 60, kWidth, kHeight});
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitUntilViewable(window));
    std::vector<uint32_t> shown, own;
    for (uint32_t each : {kRyLookWindows95, kRyLookMotif, kRyLookMacintosh})
    {
        RyLookAndFeel = each;
        EXPECT_EQ(Differing(window, "buttons_look_" + std::to_string(each), shown), 0u)
            << "look " << each;
        // This look is the one the theme is later laid over, so comparing against it leaves the
        // theme as the only difference.
        if (each == kRyLookWindows95) own = shown;
    }
    RyGtkTheme theme;
    ASSERT_TRUE(theme.Load());
    RyNativeThemeSet(&theme);
    RyThemeEmulatedLook = kRyLookWindows95;
    RyLookAndFeel = kRyLookWindows95;
    EXPECT_EQ(Differing(window, "buttons_gtk_theme", shown), 0u);
    // Fewer differing pixels than this, out of 84000, would mean that the engine's own drawing had
    // largely stayed in place.
    EXPECT_GT(CountDiffering(shown, own), 1000u) << "the theme draws the faces itself";
    // The global holds the address of a local object, so it is cleared before the theme is
    // finalized and goes out of scope.
    RyNativeThemeSet(nullptr);
    RyThemeEmulatedLook = 0;
    theme.Finalize();
}

} // namespace
