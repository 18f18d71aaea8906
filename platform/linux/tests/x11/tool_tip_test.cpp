// Tool tips on the private server: the tip's own window of the tool-tip type opening below the
// pointer after the delay, sized to its lines, hiding after the last move, drawn as its
// off-screen image; the clock is the screen's timed messages run as if time had gone by.
#include "platform/linux/tests/x11/x11_test_support.h"

#include <X11/extensions/shape.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/library.h"
#include "objects/appearance/font_cache.h"
#include "platform/interface/font_list.h"
#include "platform/interface/native_theme.h"
#include "platform/linux/gtk_theme.h"
#include "platform/linux/platform_fonts.h"
#include "stack/window/engine_view.h"
#include "stack/window/tool_tip.h"

namespace
{

// Brings up the engine's tool tip through a control's mouse events and checks both the tip's own
// state and the window the X server holds for it. A test calls Enter, which starts the wait for a
// tip, then Elapse, which runs the timed messages that show or hide it, and then reads the tip,
// its geometry or its pixels. The delay, the focused stack, the font hooks and the message queue
// are shared globals, so set-up and tear-down bracket them. A second fixture adds an installed
// look and readers for pixels and window shape.
class X11ToolTip : public X11Fixture
{
  protected:
    TestControl *control = nullptr;
    RyToolTip *tip = nullptr;

    // The look fixture below inherits this pair, so the graphics library is initialised and
    // finalised once for each of the two suites.
    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    void SetUp() override
    {
        X11Fixture::SetUp();
        // The tip measures and draws its lines in the desktop's fonts.
        RyPlatformFontLayer = kRyDesktopFontHooks;
        // Elapse runs whatever message has fallen due, so one left over from earlier would fire
        // inside a test.
        RyScreenContextGet().ClearTimedMessages();
        RyToolTipDelay = 500;
        ASSERT_TRUE(RyToolTipCreate());
        tip = RyToolTipGet();
        control = Add();
        // Covers x 10 to 89 and y 10 to 49 of the stack's window, so the entry point (12, 12) and
        // the moves up to (42, 14) stay inside.
        control->SetRect({10, 10, 80, 40});
        control->SetToolTip(MakeString("Saves the card"));
        ASSERT_NE(OpenStack(kRyStackModeTopLevel, {100, 100, 300, 200}), 0u);
        // A top-level stack without the focus shows no tips, so without this handle the tests that
        // wait for one would fail.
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
        // The time handed to the queue is the real clock plus the offset, so calls do not add up:
        // Elapse(0.4) and then Elapse(0.55) look at a delay of 0.5 at about 0.4 and 0.55, not at
        // 0.95. Choose the offset from the last mouse event, not from the previous call.
        double now = RyScreenGetCurrentTime() + seconds, next = now + 60;
        // Handling messages takes real time, so the pretended time is worked out again before the
        // queue is asked for more.
        while (screen.HandlePendingMessages(now, next, false))
            now = RyScreenGetCurrentTime() + seconds;
        screen.Sync();
    }
    // Coordinates are those of the stack's window. The assertion returns from this helper alone:
    // after a refused move the test carries on with the failure recorded.
    void Enter(int16_t x = 12, int16_t y = 12)
    {
        control->MouseEnter();
        ASSERT_TRUE(control->MouseMove(x, y));
    }
    // The tip's window on the server, 0 when the tip has none.
    Window TipWindow() const
    {
        // The handle field holds the X window's id itself, so it is converted back as a number and
        // not followed as a pointer.
        const RyPlatformWindow *window = tip->GetWindow();
        return window == nullptr ? 0 : Window(reinterpret_cast<uintptr_t>(window->handle));
    }
    // The window's place on the screen and its size.
    RyRectangle Placed(Window window)
    {
        Window root = 0, child = 0;
        int x = 0, y = 0, screen_x = 0, screen_y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        // XGetGeometry gives a position relative to the parent window, so x and y go unused; the
        // place on the root comes from translating the window's own (0, 0). A failed query gives
        // an empty rectangle.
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
        // sizeof counts the terminating zero, hence the minus 1; this holds as long as the name is
        // a character array and not a pointer.
        EXPECT_TRUE(RyNameCreateWithNativeChars(kRyToolTipFontName, sizeof kRyToolTipFontName - 1,
                                                face.out()));
        EXPECT_TRUE(RyFontCreate(face, 0, kRyToolTipFontSize, font));
        // The caller owns the font and releases it with RyFontRelease.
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
        // The tip is looked at 4 seconds after each move, short of the display time; the 5.1
        // seconds below are past it.
        ASSERT_TRUE(control->MouseMove(x, 14));
        Elapse(4);
        EXPECT_TRUE(tip->IsShowing()) << "after the move to " << x;
    }
    Elapse(5.1);
    EXPECT_FALSE(tip->IsShowing());
    EXPECT_EQ(TipWindow(), 0u);
    // Shown once for its text, it stays closed while the pointer rests on.
    ASSERT_TRUE(control->MouseMove(42, 14));
    // One second is well past the delay of 0.5, so a closed tip means it was not reopened, not
    // that it is still pending.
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
    // The first two rows differ in the focus alone, the second and third in the mode alone, and
    // the last differs from the first in the delay, so a wrong answer points at one condition.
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
        // Set after the window opens, so that the row's focus stands whatever opening did to the
        // handle.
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
    // The sum is cut to a whole number, not its parts: 10.6 and 2.6 give 13, where cutting first
    // would give 12. The tip has to round the same way.
    auto line_height = int32_t(std::trunc(RyFontGetAscent(font) + RyFontGetDescent(font)));
    EXPECT_GT(line_height, 0);
    EXPECT_EQ(tip->GetLineHeight(), line_height);
    RyOwned<RyString> second(MakeString("Save every card of the stack"));
    auto width = int32_t(RyFontMeasureText(font, second, RyGAffineTransformMakeIdentity()) + 8);
    RyFontRelease(font);
    Window window = TipWindow();
    ASSERT_TRUE(PumpUntil([&] { return Viewable(window); }));
    RyRectangle placed = Placed(window);
    // Three pixels are added per line, not per tip: a line height of 14 makes 34.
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
    // No Elapse in between: SetToolTip has to reopen the tip by itself while one is showing.
    ASSERT_TRUE(tip->IsShowing()) << "open again without a delay";
    uint16_t wide = tip->GetRect().width;
    EXPECT_GT(wide, narrow);
    Window window = TipWindow();
    // The width is part of the wait because the server may still report the former size, or no
    // shown window, for a while.
    ASSERT_TRUE(PumpUntil([&] { return Viewable(window) && Placed(window).width == wide; }));
    EXPECT_EQ(Utf8(TextOf(tip->GetText())), "Save every card of the stack");
}

TEST_F(X11ToolTip, DeletingTheTargetWhileATipIsPendingShowsNothing)
{
    // No time is made to pass after this, so the tip is still pending when its target goes.
    Enter();
    card->DetachControl(control);
    stack->RemoveControl(control);
    delete control;
    control = nullptr;
    // The delay runs out now, when the control it was started for no longer exists.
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
    // Each pass has the tip draw what is due, then fills both pictures afresh. The tip is passed
    // to ReadBack so that the memory picture is the tip's and not the fixture's stack's.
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

// A look of its own for tips: a font, room above the lines, a dark blue background, yellow
// text; it writes down what it is asked.
class TipLook : public RyNativeTheme
{
  public:
    uint32_t font_class = 0;
    bool draws = true;
    std::vector<RyRectangle> shaped;
    // Holds the name GetFont hands out: r_name gets the bare pointer, so the look has to outlive
    // its use.
    RyOwned<RyName> face;
    bool GetFont(uint32_t theme_class, RyNameRef &r_name, uint16_t &r_size,
                 uint16_t &r_style) override
    {
        font_class = theme_class;
        if (face == nullptr && !RyNameCreateWithNativeChars("DejaVu Sans Mono", 16, face.out()))
            return false;
        r_name = face.get();
        r_size = 20;
        r_style = 0;
        return true;
    }
    uint32_t GetToolTipPadding() override { return 3; }
    bool DrawToolTipBackground(RyGContext *context, const RyRectangle &rect) override
    {
        // Refusing before anything is drawn leaves the context untouched for the engine's own fill
        // and border.
        if (!draws) return false;
        RyGContextSetFillRGBAColor(context, 0x20 / 255.0f, 0x40 / 255.0f, 0x60 / 255.0f, 1);
        RyGContextAddRectangle(
            context, {float(rect.x), float(rect.y), float(rect.width), float(rect.height)});
        RyGContextFill(context);
        return true;
    }
    bool GetToolTipTextColor(RyColor &r_color) override
    {
        r_color = {0xFFFF, 0xFFFF, 0};
        return true;
    }
    // Answers true but sets no shape, so the window stays a full rectangle and its corner pixels
    // can be read.
    bool ShapeToolTipWindow(const RyPlatformWindow *window, const RyRectangle &rect) override
    {
        EXPECT_NE(window, nullptr);
        shaped.push_back(rect);
        return true;
    }
};

// The look installed for the tip, and the engine's own put back after.
class X11ToolTipLook : public X11ToolTip
{
  protected:
    void Install(RyNativeTheme *theme)
    {
        RyThemeEmulatedLook = kRyLookWindows95;
        RyNativeThemeSet(theme);
    }
    void TearDown() override
    {
        // The look was a local of the test body and is gone by now, so it is taken out before the
        // base tear-down frees the tip.
        RyNativeThemeSet(nullptr);
        RyThemeEmulatedLook = 0;
        X11ToolTip::TearDown();
    }
    // The pixels of the window as the server has them now, row by row.
    std::vector<uint32_t> Shown(Window window, uint32_t width, uint32_t height)
    {
        tip->ApplyUpdates();
        screen.Sync();
        XSync(client, False);
        // Full size from the start, so callers may index it even when the image cannot be read;
        // the pixels are then 0.
        std::vector<uint32_t> pixels(size_t(width) * height, 0);
        XImage *image = XGetImage(client, window, 0, 0, width, height, AllPlanes, ZPixmap);
        if (image == nullptr) return pixels;
        for (uint32_t y = 0; y < height; y++)
            for (uint32_t x = 0; x < width; x++)
                pixels[size_t(y) * width + x] =
                    uint32_t(XGetPixel(image, int(x), int(y))) & 0xFFFFFF;
        XDestroyImage(image);
        return pixels;
    }
    // The screen's pixel at a point of the root, whatever window shows there.
    uint32_t ScreenPixel(int32_t x, int32_t y)
    {
        XImage *image =
            XGetImage(client, DefaultRootWindow(client), x, y, 1, 1, AllPlanes, ZPixmap);
        // Has its top byte set, so it cannot equal a pixel masked to 24 bits.
        if (image == nullptr) return 0xFFFFFFFF;
        uint32_t pixel = uint32_t(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }
    // Whether the point of the window lies inside its bounding shape as the server has it.
    bool InShape(Window window, int x, int y)
    {
        int count = 0, ordering = 0;
        // A window without a shape of its own is reported as one rectangle over its whole extent,
        // so points inside it count as in shape.
        XRectangle *rects = XShapeGetRectangles(client, window, ShapeBounding, &count, &ordering);
        bool inside = false;
        // Right and bottom edges are exclusive: a rectangle 100 wide from 0 holds x 99 and not
        // 100.
        for (int i = 0; i < count; i++)
            inside =
                inside || (x >= rects[i].x && y >= rects[i].y && x < rects[i].x + rects[i].width &&
                           y < rects[i].y + rects[i].height);
        if (rects != nullptr) XFree(rects);
        return inside;
    }
};

TEST_F(X11ToolTipLook, UnderALookTheTipHasItsFontRoomBackgroundAndTextColourAndNoBorder)
{
    TipLook look;
    Install(&look);
    control->SetToolTip(MakeString("Saves the card"));
    Enter();
    Elapse(1);
    ASSERT_TRUE(tip->IsShowing());
    EXPECT_EQ(look.font_class, 20u) << "the look's tool tip class";
    RyFontRef font = nullptr;
    ASSERT_TRUE(RyFontCreate(look.face.get(), 0, 20, font));
    auto line_height = int32_t(std::trunc(RyFontGetAscent(font) + RyFontGetDescent(font)));
    RyOwned<RyString> text(MakeString("Saves the card"));
    auto width = int32_t(RyFontMeasureText(font, text, RyGAffineTransformMakeIdentity()) + 8);
    RyFontRelease(font);
    EXPECT_EQ(tip->GetLineHeight(), line_height);
    RyRectangle size = tip->GetRect();
    // The first 3 is the look's padding, once per tip; the second goes with the line: a line
    // height of 23 gives 29.
    EXPECT_EQ(size.height, 3 + line_height + 3) << "the look's room above the line";
    EXPECT_EQ(size.width, width);
    ASSERT_EQ(look.shaped.size(), 1u);
    EXPECT_EQ(look.shaped[0].width, size.width);
    EXPECT_EQ(look.shaped[0].height, size.height);

    Window window = TipWindow();
    ASSERT_TRUE(PumpUntil([&] { return Viewable(window); }));
    Settle();
    std::vector<uint32_t> shown;
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            shown = Shown(window, size.width, size.height);
            return shown[0] == 0x204060u;
        }))
        << "the corner, where the engine's border would be: " << std::hex << shown[0];
    EXPECT_EQ(shown[size_t(size.height) * size.width - 1], 0x204060u);
    EXPECT_NE(std::find(shown.begin(), shown.end(), 0xFFFF00u), shown.end()) << "yellow text";
    // Smoothed text edges blend yellow with 0x204060, which keeps red at 0x20 or above, so they
    // cannot pass for black.
    EXPECT_EQ(std::find(shown.begin(), shown.end(), 0x000000u), shown.end()) << "no black";
}

TEST_F(X11ToolTipLook, ALookThatDrawsNoTipBackgroundLeavesTheEnginesFillBorderAndBlackText)
{
    TipLook look;
    // The look still offers yellow text, which gives the last check its point: that colour has to
    // go unused once the look draws no background.
    look.draws = false;
    Install(&look);
    control->SetToolTip(MakeString("Saves the card"));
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
            tip->ApplyUpdates();
            screen.Sync();
            // The fill is part of the wait because two equal pictures alone would not say whose
            // background they show.
            return ReadBack(window, size.width, size.height, shown, drawn, tip) &&
                   CountDiffering(shown, drawn) == 0 &&
                   shown[size_t(size.height / 2) * size.width + size.width - 3] == 0xFFFFCFu;
        }))
        << "the tip's own fill inside its border";
    EXPECT_EQ(shown[0], 0x000000u) << "the engine's border";
    EXPECT_EQ(std::find(shown.begin(), shown.end(), 0xFFFF00u), shown.end()) << "no look's text";
}

TEST_F(X11ToolTipLook, UnderGtkTheTipIsGtksCutToItsOutlineUnlessACompositingManagerRuns)
{
    // Set before Load, so that GTK starts with a known theme; the 1 replaces a value already in
    // the environment.
    setenv("GTK_THEME", "Adwaita", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    RyGtkTheme gtk;
    ASSERT_TRUE(gtk.Load());
    Install(&gtk);
    control->SetToolTip(MakeString("Saves the card\nto its file"));
    Enter();
    Elapse(1);
    ASSERT_TRUE(tip->IsShowing());
    Window window = TipWindow();
    ASSERT_TRUE(PumpUntil([&] { return Viewable(window); }));
    Settle();
    RyRectangle size = tip->GetRect();
    RyRectangle placed = Placed(window);
    // GTK's tip has round corners: the corner pixel is outside the window's shape, and the
    // screen shows the stack's window there; inside, the tip's own pixels.
    EXPECT_FALSE(InShape(window, 0, 0));
    EXPECT_FALSE(InShape(window, size.width - 1, size.height - 1));
    EXPECT_TRUE(InShape(window, size.width / 2, size.height / 2));
    // The faint one-pixel border of GTK's tip is less than half opaque: it is cut off too.
    EXPECT_FALSE(InShape(window, 0, size.height / 2));
    EXPECT_TRUE(InShape(window, 1, size.height / 2));
    EXPECT_FALSE(InShape(window, 1, 1)) << "the round corner";
    std::vector<uint32_t> shown = Shown(window, size.width, size.height);
    SaveScreenshot("tool_tip_gtk", size.width, size.height, shown);
    std::vector<uint32_t> on_screen;
    for (int32_t y = 0; y < size.height; y++)
        for (int32_t x = 0; x < size.width; x++)
            on_screen.push_back(ScreenPixel(placed.x + x, placed.y + y));
    SaveScreenshot("tool_tip_gtk_on_screen", size.width, size.height, on_screen);
    Window stack_window = Window(reinterpret_cast<uintptr_t>(stack->GetWindow()->handle));
    RyRectangle under = Placed(stack_window);
    // The tip's corner in the stack window's own coordinates: with the tip at (112, 128) and the
    // stack at (100, 100), it is read at (12, 28).
    XImage *image = XGetImage(client, stack_window, placed.x - under.x, placed.y - under.y, 1, 1,
                              AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    uint32_t stack_pixel = uint32_t(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    EXPECT_EQ(ScreenPixel(placed.x, placed.y), stack_pixel) << "what lies below the corner";
    uint32_t middle = shown[size_t(size.height / 2) * size.width + size.width - 3];
    EXPECT_EQ(ScreenPixel(placed.x + size.width - 3, placed.y + size.height / 2), middle);
    // Were the two colours alike, the corner check above would pass with or without a shape.
    EXPECT_NE(middle, stack_pixel) << "the tip's background over the stack";

    // With a compositing manager the window blends its corners itself: no shape is set.
    Window manager = XCreateSimpleWindow(client, DefaultRootWindow(client), 0, 0, 1, 1, 0, 0, 0);
    std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(client));
    XSetSelectionOwner(client, XInternAtom(client, selection.c_str(), False), manager, CurrentTime);
    XSync(client, False);
    control->SetToolTip(MakeString("Saves the card"));
    ASSERT_TRUE(tip->IsShowing());
    window = TipWindow();
    ASSERT_TRUE(PumpUntil([&] { return Viewable(window); }));
    EXPECT_TRUE(InShape(window, 0, 0));
    // The server drops a selection whose owner window is destroyed, so later tests do not find
    // this manager.
    XDestroyWindow(client, manager);
    XSync(client, False);
    // The tip goes first, while the theme it was drawn with is still loaded.
    tip->Clear();
    gtk.Finalize();
    unsetenv("GTK_THEME");
}

} // namespace
