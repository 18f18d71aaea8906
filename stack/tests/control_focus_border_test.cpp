// The keyboard-focus border of the control base, read back pixel by pixel: where each look puts
// the ring around a control at (8, 8) of 8 by 8, and what a theme's focus hook takes over.
#include <vector>

#include "platform/interface/native_theme.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/property_test_support.h"
#include "stack/window/engine_view.h"

namespace
{

// Each test sets the process-wide look, emulated look and native theme, and Draw then has a
// control paint its border into a cleared 24 by 24 pixel buffer. Draw reports which columns of one
// row came out red, so an expected ring is just a list of x positions. FocusTheme plays the
// platform's theme: its fields are the answers it gives, and it records the rectangles it is asked
// to draw. The globals outlive a test, so TearDown puts them back.
constexpr int kSize = 24;
// Opaque red as a pixel of the buffer; Draw compares for equality, so a blended edge pixel would
// not count as ring.
constexpr uint32_t kRed = 0xFFFF0000;

class FocusTheme : public RyNativeTheme
{
  public:
    uint32_t kind = 0;
    bool alternative = false;
    bool draws = false;
    std::vector<RyRectangle> asked;
    uint32_t GetThemeId() const override { return kind; }
    bool HasAlternativeStyle() const override { return alternative; }
    // Paints nothing whatever it returns, so red found in the buffer comes from the engine.
    // Returning true claims the ring as drawn, which keeps the engine from adding its own.
    bool DrawFocusBorder(RyGContext *context, const RyRectangle &,
                         const RyRectangle &border) override
    {
        EXPECT_NE(context, nullptr);
        asked.push_back(border);
        return draws;
    }
};

class ControlFocusBorderTest : public PropertyFixture
{
  protected:
    // Read when the fixture is constructed, before a test body changes the global; TearDown
    // restores this value.
    uint32_t look = RyLookAndFeel;
    FocusTheme theme;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kSize * kSize, 0);

    void TearDown() override
    {
        // The theme is a member of this fixture, so the global pointer has to go before the
        // fixture does, also when a failed ASSERT left a test early.
        RyNativeThemeSet(nullptr);
        RyThemeEmulatedLook = 0;
        RyLookAndFeel = look;
        PropertyFixture::TearDown();
    }
    // The rows and columns of the middle line through the canvas the ring painted red.
    std::vector<int> Draw(RyControl &control)
    {
        std::fill(pixels.begin(), pixels.end(), 0u);
        RyGContextRef graphics = nullptr;
        EXPECT_TRUE(
            RyGContextCreateWithPixels(kSize, kSize, kSize * 4, pixels.data(), false, graphics));
        {
            // The inner scope ends the wrapper before the graphics reference under it is released.
            RyGraphicsContext context(graphics);
            control.DrawFocusBorder(context, {0, 0, kSize, kSize});
        }
        RyGContextRelease(graphics);
        std::vector<int> across;
        // Row 12 runs through the middle of a control covering rows 8 to 15, so it crosses the
        // left and right sides of the ring but not its top or bottom.
        for (int x = 0; x < kSize; x++)
            if (pixels[size_t(12) * kSize + size_t(x)] == kRed) across.push_back(x);
        return across;
    }
};

TEST_F(ControlFocusBorderTest, EachLookPutsTheRingWhereItsBorderGoes)
{
    struct Row
    {
        const char *what;
        uint32_t look;
        uint32_t theme_kind; // 0: no theme
        bool alternative;
        bool hidden;
        std::vector<int> across;
    };
    // The control covers columns 8 to 15. A two-pixel ring outside it paints 6, 7 and 16, 17;
    // moved one pixel in, it paints 7, 8 and 15, 16.
    const std::vector<Row> rows = {
        {"Motif: two pixels outside", kRyLookMotif, 0, false, false, {6, 7, 16, 17}},
        {"Macintosh: one pixel further in", kRyLookMacintosh, 0, false, false, {7, 8, 15, 16}},
        {"Windows 95 draws none", kRyLookWindows95, 0, false, false, {}},
        {"a hidden focus border", kRyLookMotif, 0, false, true, {}},
        {"a theme of kind 7 in its usual style",
         kRyLookAppearanceManager,
         7,
         false,
         false,
         {7, 8, 15, 16}},
        {"a theme of kind 7 in its alternative style",
         kRyLookAppearanceManager,
         7,
         true,
         false,
         {6, 7, 16, 17}},
        {"another theme keeps the whole ring",
         kRyLookAppearanceManager,
         6,
         false,
         false,
         {6, 7, 16, 17}},
        {"the Macintosh look under a theme", kRyLookMacintosh, 6, false, false, {6, 7, 16, 17}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.what);
        TestControl *control = Add();
        control->SetRect({8, 8, 8, 8});
        ASSERT_TRUE(Write(*control, kRyPropertyFocusColor, "red"));
        ASSERT_TRUE(Write(*control, kRyPropertyShowFocusBorder, row.hidden ? "false" : "true"));
        RyLookAndFeel = row.look;
        theme.kind = row.theme_kind;
        theme.alternative = row.alternative;
        RyThemeEmulatedLook = row.theme_kind != 0 ? uint32_t(kRyLookWindows95) : 0u;
        RyNativeThemeSet(row.theme_kind != 0 ? &theme : nullptr);
        EXPECT_EQ(Draw(*control), row.across);
        RyNativeThemeSet(nullptr);
    }
}

TEST_F(ControlFocusBorderTest, AThemeThatDrawsTheRingGetsTheWholeBorderRectangle)
{
    TestControl *control = Add();
    control->SetRect({8, 8, 8, 8});
    ASSERT_TRUE(Write(*control, kRyPropertyFocusColor, "red"));
    RyLookAndFeel = kRyLookAppearanceManager;
    RyThemeEmulatedLook = kRyLookWindows95;
    theme.kind = 7;
    theme.draws = true;
    RyNativeThemeSet(&theme);
    EXPECT_EQ(Draw(*control), std::vector<int>{}) << "the engine draws nothing of its own";
    ASSERT_EQ(theme.asked.size(), 1u);
    // The control's 8 less the two-pixel ring gives 6, and 8 plus two pixels on both sides gives
    // 12.
    EXPECT_EQ(theme.asked[0].x, 6);
    EXPECT_EQ(theme.asked[0].y, 6);
    EXPECT_EQ(theme.asked[0].width, 12);
    EXPECT_EQ(theme.asked[0].height, 12);
    // Emptied so that the last check sees only what the next Draw asks; the theme stays installed
    // and willing, and only the look changes.
    theme.asked.clear();
    RyLookAndFeel = kRyLookWindows95;
    (void)Draw(*control);
    EXPECT_TRUE(theme.asked.empty()) << "the Windows 95 look never asks";
}

} // namespace
