// Tool tips on the private server: the tip's own window of the tool-tip type opening below the
// pointer after the delay, sized to its lines, hiding after the last move, drawn as its
// off-screen image; the clock is the screen's timed messages run as if time had gone by.
#include "platform/linux/tests/x11/x11_test_support.h"

#include <algorithm>
#include <cmath>

#include "graphics/library.h"
#include "objects/appearance/font_cache.h"
#include "platform/interface/font_list.h"
#include "platform/linux/platform_fonts.h"
#include "stack/window/engine_view.h"
#include "stack/window/tool_tip.h"

namespace
{

class X11ToolTip : public X11Fixture
{
  protected:
    TestControl *control = nullptr;
    RyToolTip *tip = nullptr;

    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    void SetUp() override
    {
        X11Fixture::SetUp();
        // The tip measures and draws its lines in the desktop's fonts.
        RyPlatformFontLayer = kRyDesktopFontHooks;
        RyScreenContextGet().ClearTimedMessages();
        RyToolTipDelay = 500;
        ASSERT_TRUE(RyToolTipCreate());
        tip = RyToolTipGet();
        control = Add();
        control->SetRect({10, 10, 80, 40});
        control->SetToolTip(MakeString("Saves the card"));
        ASSERT_NE(OpenStack(kRyStackModeTopLevel, {100, 100, 300, 200}), 0u);
        RyObjectHandle::AssignFromObject(RyFocusedStack, stack);
    }
    void TearDown() override
    {
        RyControl::ReleaseMouseControl();
        RyObjectHandle::AssignFromObject(RyFocusedStack, nullptr);
        RyToolTipFree();
        RyScreenContextGet().ClearTimedMessages();
        RyToolTipDelay = 500;
        RyDispatcher->FlushPlatformFonts();
        RyPlatformFontLayer = {};
        X11Fixture::TearDown();
    }
    // Runs the timed messages as if the given seconds had gone by since now.
    void Elapse(double seconds)
    {
        double now = RyScreenGetCurrentTime() + seconds, next = now + 60;
        while (screen.HandlePendingMessages(now, next, false))
            now = RyScreenGetCurrentTime() + seconds;
        screen.Sync();
    }
    void Enter(int16_t x = 12, int16_t y = 12)
    {
        control->MouseEnter();
        ASSERT_TRUE(control->MouseMove(x, y));
    }
    // The tip's window on the server, 0 when the tip has none.
    Window TipWindow() const
    {
        const RyPlatformWindow *window = tip->GetWindow();
        return window == nullptr ? 0 : Window(reinterpret_cast<uintptr_t>(window->handle));
    }
    // The window's place on the screen and its size.
    RyRectangle Placed(Window window)
    {
        Window root = 0, child = 0;
        int x = 0, y = 0, screen_x = 0, screen_y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        if (!XGetGeometry(client, window, &root, &x, &y, &width, &height, &border, &depth))
            return {};
        XTranslateCoordinates(client, window, root, 0, 0, &screen_x, &screen_y, &child);
        return {int16_t(screen_x), int16_t(screen_y), uint16_t(width), uint16_t(height)};
    }
    // The font the tip draws with, as its own record.
    RyFontRef TipFont()
    {
        RyFontRef font = nullptr;
        RyOwned<RyName> face;
        EXPECT_TRUE(RyNameCreateWithNativeChars(kRyToolTipFontName, sizeof kRyToolTipFontName - 1,
                                                face.out()));
        EXPECT_TRUE(RyFontCreate(face, 0, kRyToolTipFontSize, font));
        return font;
    }
};

TEST_F(X11ToolTip, RestingOpensATipWindowBelowThePointerThatHidesAfterTheLastMove)
{
    Enter();
    Elapse(0.4);
    EXPECT_FALSE(tip->IsShowing()) << "before the delay";
    Elapse(0.55);
    ASSERT_TRUE(tip->IsShowing());
    EXPECT_EQ(tip->GetMode(), uint32_t(kRyStackModeToolTip));
    Window window = TipWindow();
    ASSERT_TRUE(PumpUntil([&] { return Viewable(window); }));
    std::vector<std::string> types = AtomNames(window, "_NET_WM_WINDOW_TYPE");
    EXPECT_NE(std::find(types.begin(), types.end(), "_NET_WM_WINDOW_TYPE_TOOLTIP"), types.end());
    // The anchor is the 16-pixel square at the pointer; the tip drops from its bottom.
    RyRectangle placed = Placed(window);
    EXPECT_EQ(placed.x, 100 + 12);
    EXPECT_EQ(placed.y, 100 + 12 + 16);

    // Moves inside keep it up; it goes the display time after the last one.
    for (int16_t x : {20, 30, 40})
    {
        ASSERT_TRUE(control->MouseMove(x, 14));
        Elapse(4);
        EXPECT_TRUE(tip->IsShowing()) << "after the move to " << x;
    }
    Elapse(5.1);
    EXPECT_FALSE(tip->IsShowing());
    EXPECT_EQ(TipWindow(), 0u);
    // Shown once for its text, it stays closed while the pointer rests on.
    ASSERT_TRUE(control->MouseMove(42, 14));
    Elapse(1);
    EXPECT_FALSE(tip->IsShowing());
}

TEST_F(X11ToolTip, OnlyAPaletteOrTheFocusedStackShowsTipsAndADelayOfZeroShowsNone)
{
    struct Row
    {
        const char *name;
        RyStackWindowMode mode;
        bool focused;
        uint16_t delay;
        bool shows;
    };
    const Row rows[] = {
        {"the focused stack", kRyStackModeTopLevel, true, 500, true},
        {"a stack without the focus", kRyStackModeTopLevel, false, 500, false},
        {"a palette without the focus", kRyStackModePalette, false, 500, true},
        {"a delay of 0", kRyStackModeTopLevel, true, 0, false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyControl::ReleaseMouseControl();
        stack->CloseWindow();
        ASSERT_NE(OpenStack(row.mode, {100, 100, 300, 200}), 0u);
        RyObjectHandle::AssignFromObject(RyFocusedStack, row.focused ? stack : nullptr);
        RyToolTipDelay = row.delay;
        Enter();
        Elapse(1);
        EXPECT_EQ(tip->IsShowing(), row.shows);
        EXPECT_EQ(TipWindow() != 0, row.shows);
    }
}

TEST_F(X11ToolTip, TwoLinesGiveTheHeightOfBothAndTheWidthOfTheLonger)
{
    control->SetToolTip(MakeString("Save\nSave every card of the stack"));
    Enter();
    Elapse(1);
    ASSERT_TRUE(tip->IsShowing());
    RyFontRef font = TipFont();
    auto line_height = int32_t(std::trunc(RyFontGetAscent(font) + RyFontGetDescent(font)));
    EXPECT_GT(line_height, 0);
    EXPECT_EQ(tip->GetLineHeight(), line_height);
    RyOwned<RyString> second(MakeString("Save every card of the stack"));
    auto width = int32_t(RyFontMeasureText(font, second, RyGAffineTransformMakeIdentity()) + 8);
    RyFontRelease(font);
    Window window = TipWindow();
    ASSERT_TRUE(PumpUntil([&] { return Viewable(window); }));
    RyRectangle placed = Placed(window);
    EXPECT_EQ(placed.height, 2 * (line_height + 3));
    EXPECT_EQ(placed.width, width);
    EXPECT_EQ(tip->GetRect().width, width);
}

TEST_F(X11ToolTip, ANewTextWhileOpenRedrawsAtOnceAtItsSize)
{
    control->SetToolTip(MakeString("Save"));
    Enter();
    Elapse(1);
    ASSERT_TRUE(tip->IsShowing());
    uint16_t narrow = tip->GetRect().width;
    control->SetToolTip(MakeString("Save every card of the stack"));
    ASSERT_TRUE(tip->IsShowing()) << "open again without a delay";
    uint16_t wide = tip->GetRect().width;
    EXPECT_GT(wide, narrow);
    Window window = TipWindow();
    ASSERT_TRUE(PumpUntil([&] { return Viewable(window) && Placed(window).width == wide; }));
    EXPECT_EQ(Utf8(TextOf(tip->GetText())), "Save every card of the stack");
}

TEST_F(X11ToolTip, DeletingTheTargetWhileATipIsPendingShowsNothing)
{
    Enter();
    card->DetachControl(control);
    stack->RemoveControl(control);
    delete control;
    control = nullptr;
    Elapse(1);
    EXPECT_FALSE(tip->IsShowing());
    EXPECT_EQ(TipWindow(), 0u);
}

TEST_F(X11ToolTip, TheWindowShowsTheTipsOffScreenDrawingOnTheTipColour)
{
    control->SetToolTip(MakeString("Saves\nthe card"));
    Enter();
    Elapse(1);
    ASSERT_TRUE(tip->IsShowing());
    Window window = TipWindow();
    ASSERT_TRUE(PumpUntil([&] { return Viewable(window); }));
    Settle();
    RyRectangle size = tip->GetRect();
    std::vector<uint32_t> shown, drawn;
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            // The exposure the server sent is drawn at the engine's next update.
            tip->ApplyUpdates();
            screen.Sync();
            return ReadBack(window, size.width, size.height, shown, drawn, tip) &&
                   CountDiffering(shown, drawn) == 0;
        }))
        << CountDiffering(shown, drawn) << " pixels differ";
    // Inside the border and right of the text: the fill.
    EXPECT_EQ(shown[size_t(size.height / 2) * size.width + size.width - 3], 0xFFFFCFu);
    // The text is drawn in black somewhere in the first line.
    EXPECT_NE(std::find(shown.begin(), shown.end(), 0x000000u), shown.end());
}

} // namespace
