// The stack's view on a screen of known displays: the stack, window and visible rectangles and
// the stack-to-window mapping a requested rectangle gives under each scale factor and
// full-screen mode; the view properties; the window following the view and the view following
// a window the user moved.
#include <string>

#include "platform/interface/screen_context.h"
#include "property_test_support.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "stack/drawing/region.h"
#include "stack/tests/display_screen.h"

namespace
{

// Drives one stack through requested rectangles, scale factors, full-screen modes and scrolling,
// and compares the geometry that comes out as short text. A rectangle goes in through SetRect or a
// property; the stack, window and visible rectangles and the mapped points are read back. The
// fixture's own screen stands in for the platform, so a test can read a window's geometry from it,
// or change it there and let the stack catch up. Tables run on one stack that is not rebuilt
// between rows, so a row can start from what the row before it left.
std::string Show(const RyRectangle &r)
{
    return ShowRect(r);
}

std::string Show(RyPoint p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

class StackViewStateTest : public PropertyFixture
{
  protected:
    DisplayScreen screen;

    void SetUp() override
    {
        // The known displays must be in place before the base set-up runs, so that whatever it
        // builds already meets this screen.
        RyScreenContextSet(&screen);
        PropertyFixture::SetUp();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the base is torn down while the screen is still installed, then
        // the context lets go of its pointer to a member that dies with this fixture.
        PropertyFixture::TearDown();
        RyScreenContextSet(nullptr);
    }
    // Asks the screen, not the stack, so a test sees what really reached the window. A stack with
    // no current window and a window the screen does not know both give "(none)".
    std::string WindowGeometry()
    {
        const RyPlatformWindow *window = stack->GetWindow();
        RyRectangle rect = {0, 0, 0, 0};
        if (window == nullptr || !screen.GetWindowGeometry(*window, rect)) return "(none)";
        return Show(rect);
    }
};

TEST_F(StackViewStateTest, ARequestedRectangleUnderEachScaleAndFullScreenMode)
{
    // The fields after requested are expected results, except card_point, which is the input
    // mapped to window_point. With full_screen false the mode is still set but must not show in
    // the results.
    struct Row
    {
        const char *name;
        float scale;
        bool full_screen;
        uint32_t mode;
        RyRectangle requested;
        const char *stack_rect;
        // Window edges round outwards. At scale 0.5 the request 101,101,401,301 spans 50.5 to 251
        // across, so the window starts at 50 and is 201 wide.
        const char *window_rect;
        // The window seen in stack coordinates, its edges rounded inwards. At 3.6 times, 1920
        // pixels show -66.67 to 466.67, which becomes -66 with width 532; at 4.8 times, 37.5 to
        // 262.5 down becomes 38 with height 224.
        const char *visible_rect;
        RyPoint card_point;
        // The point is scaled and then shifted by the bars or the cut. For showAll, 10 * 3.6 + 240
        // is 276 across, while down there is no bar and 10 * 3.6 is 36.
        const char *window_point;
    };
    const Row rows[] = {
        {"plain",
         1,
         false,
         1,
         {100, 100, 400, 300},
         "100,100,400,300",
         "100,100,400,300",
         "0,0,400,300",
         {10, 10},
         "10,10"},
        // The position is scaled with the size; the stack keeps its own rectangle.
        {"scale factor 2",
         2,
         false,
         1,
         {100, 100, 400, 300},
         "100,100,400,300",
         "200,200,800,600",
         "0,0,400,300",
         {10, 10},
         "20,20"},
        {"scale factor 0.5 rounds outwards",
         0.5f,
         false,
         1,
         {101, 101, 401, 301},
         "101,101,401,301",
         "50,50,201,151",
         "0,0,402,302",
         {10, 10},
         "5,5"},
        // The stack becomes the display divided by the scale factor, drawn at that scale.
        {"full screen, fit",
         2,
         true,
         1,
         {100, 100, 400, 300},
         "0,0,960,540",
         "0,0,1920,1080",
         "0,0,960,540",
         {10, 10},
         "20,20"},
        {"exactfit scales by 4",
         1,
         true,
         2,
         {10, 10, 480, 270},
         "10,10,480,270",
         "0,0,1920,1080",
         "0,0,480,270",
         {10, 10},
         "40,40"},
        // 3.6 times, centred: bars of 240 pixels left and right.
        {"letterbox",
         1,
         true,
         3,
         {10, 10, 400, 300},
         "10,10,400,300",
         "0,0,1920,1080",
         "0,0,400,300",
         {0, 0},
         "240,0"},
        {"showAll is a letterbox",
         1,
         true,
         6,
         {10, 10, 400, 300},
         "10,10,400,300",
         "0,0,1920,1080",
         "-66,0,532,300",
         {10, 10},
         "276,36"},
        // 4.8 times, the top and bottom cut off.
        {"noborder",
         1,
         true,
         4,
         {10, 10, 400, 300},
         "10,10,400,300",
         "0,0,1920,1080",
         "0,38,400,224",
         {0, 0},
         "0,-180"},
        {"noscale centres",
         1,
         true,
         5,
         {10, 10, 400, 300},
         "760,390,400,300",
         "0,0,1920,1080",
         "0,0,400,300",
         {0, 0},
         "760,390"},
        {"an unknown mode shows nothing",
         1,
         true,
         9,
         {10, 10, 400, 300},
         "0,0,0,0",
         "0,0,1920,1080",
         "0,0,1920,1080",
         {10, 10},
         "10,10"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Each row starts from the same small rectangle, so the requested one is a real change
        // made under the row's own scale and mode.
        stack->SetRect({0, 0, 100, 100});
        stack->SetScaleFactorSetting(row.scale);
        stack->SetFullscreenMode(row.mode);
        stack->SetRect(row.requested);
        // Full screen comes last, over a rectangle already asked for, since that rectangle is what
        // leaving must bring back. The display is passed in directly here rather than looked up.
        if (row.full_screen) stack->SetFullScreen(true, {0, 0, 1920, 1080});
        EXPECT_EQ(Show(stack->GetRect()), row.stack_rect);
        // The view holds a stack rectangle of its own, and the two must agree in every mode, also
        // where the mode replaces the requested rectangle, as noscale does with 760,390.
        EXPECT_EQ(Show(stack->GetViewStackRect()), row.stack_rect);
        EXPECT_EQ(Show(stack->GetWindowRect()), row.window_rect);
        EXPECT_EQ(Show(stack->GetVisibleRect()), row.visible_rect);
        EXPECT_EQ(Show(stack->StackToWindowLoc(row.card_point)), row.window_point);
        // Leaving full screen gives the rectangle back, as asked for.
        stack->SetFullScreen(false, {0, 0, 0, 0});
        // Checked before the scale and mode are reset, so the rectangle has to come back through
        // leaving full screen alone.
        EXPECT_EQ(Show(stack->GetRect()), Show(row.requested));
        EXPECT_FALSE(stack->IsFullScreen());
        // Back to the plain settings, or the next row's first SetRect would run under this row's
        // scale and mode.
        stack->SetScaleFactorSetting(1);
        stack->SetFullscreenMode(1);
    }
}

TEST_F(StackViewStateTest, AResizableStackIsHeldToItsMaximumSize)
{
    // The last two entries are the largest width and height. The request of 400 by 400 is cut to
    // 300 by 200 while its position stays.
    const uint16_t limits[4] = {32, 32, 300, 200};
    stack->SetSizeLimits(limits);
    stack->SetRect({5, 5, 400, 400});
    EXPECT_EQ(Show(stack->GetRect()), "5,5,300,200");
    // The request is kept uncut beside the rectangle in force, so the size asked for is not lost
    // to the limit.
    EXPECT_EQ(Show(stack->GetRequestedRect()), "5,5,400,400");
    // The limits stay set; with the resizable flag gone they no longer apply, and the same request
    // passes whole.
    stack->SetFlags(stack->GetFlags() & ~uint32_t(kRyStackFlagResizable));
    stack->SetRect({5, 5, 400, 400});
    EXPECT_EQ(Show(stack->GetRect()), "5,5,400,400");
}

TEST_F(StackViewStateTest, TheDisplayOfARectangle)
{
    // The first display ends at 1920 across and the second at 3200. The rectangle from 1800 to
    // 2200 has 120 pixels on the first and 280 on the second, so the second is chosen by the
    // larger share.
    struct Row
    {
        const char *name;
        uint32_t displays;
        RyRectangle rect;
        const char *display;
    };
    const Row rows[] = {
        {"inside the first", 2, {100, 100, 400, 300}, "0,0,1920,1080"},
        {"mostly on the second", 2, {1800, 100, 400, 300}, "1920,0,1280,1024"},
        {"on none, nearest the second", 2, {3300, 100, 100, 100}, "1920,0,1280,1024"},
        {"on none, nearest the first", 2, {-500, -500, 100, 100}, "0,0,1920,1080"},
        {"no display listed: the screen's size", 0, {100, 100, 400, 300}, "0,0,1024,768"},
    };
    for (const Row &row : rows)
    {
        // The count decides how many displays the screen lists. With 0 the lookup cannot pick one
        // and falls back to the screen's own size.
        screen.count = row.displays;
        EXPECT_EQ(Show(RyStack::FindDisplayRect(row.rect)), row.display) << row.name;
    }
}

TEST_F(StackViewStateTest, TheViewProperties)
{
    // Rows build on each other: a refused write must leave the value of the row before, so
    // read_back is 0.5 after the two refused scale factors and empty after the unknown mode.
    struct Row
    {
        const char *name;
        uint32_t property;
        const char *value;
        bool taken;
        const char *read_back;
        const char *errors;
    };
    const Row rows[] = {
        {"scalefactor", 308, "2", true, "2", ""},
        {"scalefactor a half", 308, "0.5", true, "0.5", ""},
        {"scalefactor 0 is refused", 308, "0", false, "0.5", "802,0,0"},
        {"scalefactor below 0 is refused", 308, "-1", false, "0.5", "802,0,0"},
        {"fullscreenmode", 307, "letterbox", true, "letterbox", ""},
        {"fullscreenmode showAll", 307, "showAll", true, "showAll", ""},
        {"fullscreenmode empty", 307, "", true, "", ""},
        {"fullscreenmode unknown", 307, "stretched", false, "", nullptr},
        {"fullscreen", 306, "true", true, "true", ""},
        {"fullscreen off", 306, "false", true, "false", ""},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Write(*stack, row.property, row.value), row.taken);
        std::string errors = Errors();
        // A null errors field means that the row's error text is not pinned down; the refusal
        // itself is still checked through the result of Write.
        if (row.errors != nullptr)
        {
            EXPECT_EQ(errors, row.errors);
        }
        EXPECT_EQ(Read(*stack, row.property), row.read_back);
    }
}

TEST_F(StackViewStateTest, FullScreenByPropertyFillsTheDisplayTheWindowIsOn)
{
    // At 2000 across the stack lies wholly on the second display, so full screen must fill that
    // one and not the first.
    stack->SetRect({2000, 100, 400, 300});
    ASSERT_TRUE(Write(*stack, kRyPropertyFullscreen, "true"));
    EXPECT_EQ(Show(stack->GetRect()), "1920,0,1280,1024");
    EXPECT_EQ(Show(stack->GetSavedRect()), "2000,100,400,300");
    // Filling the display, the stack is the display divided by the scale factor.
    ASSERT_TRUE(Write(*stack, kRyPropertyScaleFactor, "2"));
    // The display's origin is divided along with its size: 1920 / 2 is 960 and 1280 / 2 is 640.
    // The window keeps covering the whole display.
    EXPECT_EQ(Show(stack->GetRect()), "960,0,640,512");
    EXPECT_EQ(Show(stack->GetWindowRect()), "1920,0,1280,1024");
    MessageLog().clear();
    ASSERT_TRUE(Write(*stack, kRyPropertyFullscreen, "false"));
    EXPECT_EQ(Show(stack->GetRect()), "2000,100,400,300");
    // The message gives the new size and then the old one, which is the scaled full-screen size.
    // The position changes too, yet no moveStack is sent.
    EXPECT_EQ(MessageLog(), (std::vector<std::string>{"root resizeStack 400 300 640 512"}));
}

TEST_F(StackViewStateTest, TheWindowFollowsTheViewAndStaysOnItsDisplay)
{
    stack->SetRect({100, 100, 400, 300});
    stack->OpenWindow(kRyStackModeEditable);
    ASSERT_NE(stack->GetWindow(), nullptr);
    EXPECT_EQ(WindowGeometry(), "100,100,400,300");
    ASSERT_TRUE(Write(*stack, kRyPropertyScaleFactor, "2"));
    EXPECT_EQ(WindowGeometry(), "200,200,800,600");
    EXPECT_EQ(Show(stack->GetRect()), "100,100,400,300");
    // The rect property asks for a rectangle the same way.
    ASSERT_TRUE(Write(*stack, kRyPropertyRectangle, "50,60,450,360"));
    EXPECT_EQ(Read(*stack, kRyPropertyRectangle), "50,60,450,360");
    EXPECT_EQ(WindowGeometry(), "100,120,800,600");

    // Grown past the display's edge, the window is moved back onto it.
    stack->SetRect({700, 400, 400, 300});
    // A rectangle set directly is not held to the display: 1400 + 800 reaches 2200, past the first
    // display's edge at 1920.
    EXPECT_EQ(WindowGeometry(), "1400,800,800,600");
    ASSERT_TRUE(Write(*stack, kRyPropertyScaleFactor, "1.5"));
    // 700 and 400 times 1.5 give 1050,600, and a window of 600 by 450 there ends at 1650,1050,
    // within the first display, so no shift is needed.
    EXPECT_EQ(WindowGeometry(), "1050,600,600,450");
    // Off both displays: onto the one whose centre is nearest.
    ASSERT_TRUE(Write(*stack, kRyPropertyScaleFactor, "3"));
    // Times 3 the window would start at 2100,1200, below both displays. It is pushed back until it
    // ends at the second display's corner: 3200 - 1200 is 2000 and 1024 - 900 is 124.
    EXPECT_EQ(WindowGeometry(), "2000,124,1200,900");
    stack->CloseWindow();
}

TEST_F(StackViewStateTest, AWindowTheUserMovedOrResizedTakesTheStackAlong)
{
    stack->SetRect({100, 100, 401, 301});
    stack->OpenWindow(kRyStackModeEditable);
    ASSERT_TRUE(Write(*stack, kRyPropertyScaleFactor, "1.5"));
    RyPlatformWindow window = *stack->GetWindow();
    // The odd size makes the rounding matter: the right edge, 501 * 1.5, is 751.5 and rounds up to
    // 752, so the window is 602 wide.
    EXPECT_EQ(WindowGeometry(), "150,150,602,452");

    struct Row
    {
        const char *name;
        RyRectangle window;
        const char *stack_rect;
        std::vector<std::string> messages;
    };
    // The rows follow one another on the same window. Dividing 602 by 1.5 gives about 401.3, so a
    // move that recomputed the size could drift; in the second row 600 / 1.5 is exactly 400.
    const std::vector<Row> rows = {
        // A move alone keeps the size exactly, whatever the scale rounds to.
        {"moved", {300, 450, 602, 452}, "200,300,401,301", {"root moveStack 200 300"}},
        {"resized", {300, 450, 600, 450}, "200,300,400,300", {"root resizeStack 400 300 401 301"}},
        {"unchanged", {300, 450, 600, 450}, "200,300,400,300", {}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        MessageLog().clear();
        // Plays the user: the geometry changes on the screen behind the stack's back, and
        // Reconfigure then has to notice it and work out the stack's rectangle.
        screen.SetWindowGeometry(window, row.window);
        stack->Reconfigure();
        EXPECT_EQ(Show(stack->GetRect()), row.stack_rect);
        // The request follows too, so that a later change of scale starts from where the user put
        // the window.
        EXPECT_EQ(Show(stack->GetRequestedRect()), row.stack_rect);
        EXPECT_EQ(Show(stack->GetWindowRect()), Show(row.window));
        EXPECT_EQ(MessageLog(), row.messages);
    }
    EXPECT_TRUE(stack->WasMoved());
    stack->CloseWindow();
}

TEST_F(StackViewStateTest, ACopyKeepsTheViewSettings)
{
    stack->SetFullscreenMode(3);
    stack->SetScaleFactorSetting(2);
    stack->SetRect({10, 20, 200, 100});
    RyStack copy(*stack);
    EXPECT_EQ(copy.GetFullscreenMode(), 3u);
    EXPECT_DOUBLE_EQ(copy.GetScaleFactorSetting(), 2);
    // The copy has not been opened, so this comes from its view alone: twice 10,20 and twice 200
    // by 100.
    EXPECT_EQ(Show(copy.GetWindowRect()), "20,40,400,200");
    EXPECT_EQ(Show(copy.StackToWindowLoc({5, 5})), "10,10");
}

TEST_F(StackViewStateTest, CardPointsOnTheScreenAndBack)
{
    // A stack asked for at 50,25 under scale factor 2 has its window at 100,50.
    stack->SetScaleFactorSetting(2);
    stack->SetRect({50, 25, 200, 100});
    ASSERT_EQ(Show(stack->GetWindowRect()), "100,50,400,200");
    struct Row
    {
        int32_t scroll;
        RyPoint card;
        const char *screen;
        const char *back;
    };
    // Going out, a point loses the scroll, is doubled and gains the window's origin: with scroll
    // 10, y 20 gives (20 - 10) * 2 + 50, which is 70. The held point cannot return to its start:
    // (32767 - 100) / 2 gives 16333.
    const Row rows[] = {
        {0, {10, 20}, "120,90", "10,20"},
        {0, {0, 0}, "100,50", "0,0"},
        {0, {-60, -30}, "-20,-10", "-60,-30"},
        // Held to 16 bits on the way out.
        {0, {30000, -30000}, "32767,-32768", "16333,-16409"},
        // A scrolled view shows the card that much higher.
        {10, {10, 20}, "120,70", "10,20"},
        {10, {0, 10}, "100,50", "0,10"},
        {-10, {10, 20}, "120,110", "10,20"},
    };
    for (const Row &row : rows)
    {
        stack->SetScroll(row.scroll);
        RyPoint screen_point = stack->StackToGlobalLoc(row.card);
        EXPECT_EQ(Show(screen_point), row.screen) << row.scroll;
        EXPECT_EQ(Show(stack->GlobalToStackLoc(screen_point)), row.back) << row.scroll;
    }
    stack->SetScroll(0);
    EXPECT_EQ(Show(stack->GetCardRect()), "0,0,200,100");
    stack->SetScroll(10);
    // The scroll is added to the height of the card rectangle, 100 + 10, and the current card
    // takes the longer rectangle as well.
    EXPECT_EQ(Show(stack->GetCardRect()), "0,0,200,110");
    EXPECT_EQ(Show(stack->GetCurrentCard()->GetRect()), "0,0,200,110");
    EXPECT_EQ(Read(*stack, kRyPropertyScroll), "10");
}

TEST_F(StackViewStateTest, TheDeviceScaleIsThePixelScaleTimesTheScaleFactor)
{
    struct Row
    {
        float pixel_scale;
        float scale_factor;
        float device_scale;
    };
    const Row rows[] = {{1, 1, 1}, {1.5f, 2, 3}, {2, 0.5f, 1}, {1, 0.25f, 0.25f}};
    for (const Row &row : rows)
    {
        stack->SetPixelScale(row.pixel_scale);
        stack->SetScaleFactorSetting(row.scale_factor);
        EXPECT_FLOAT_EQ(stack->GetDeviceScale(), row.device_scale) << row.pixel_scale;
    }
}

TEST_F(StackViewStateTest, ARegionOfTheCardReachesTheWindowThroughTheView)
{
    RyGRegionRef region = nullptr;
    ASSERT_TRUE(RyRegion::Create(region));
    ASSERT_TRUE(RyRegion::SetRect(region, {10, 20, 30, 40}));
    // Without a window nothing is told.
    stack->InvalidateStackRegion(region);
    EXPECT_TRUE(screen.damaged.empty());

    stack->SetRect({100, 100, 400, 300});
    stack->OpenWindow(kRyStackModeEditable);
    ASSERT_NE(stack->GetWindow(), nullptr);
    stack->SetScaleFactorSetting(2);
    stack->SetScroll(10);
    // Opening and the view changes may have reported damage of their own; dropping it leaves just
    // the one region under test.
    screen.damaged.clear();
    stack->InvalidateStackRegion(region);
    ASSERT_EQ(screen.damaged.size(), 1u);
    // The scroll comes off before the scale: y is (20 - 10) * 2, which is 20, and the 30 by 40
    // size doubles to 60 by 80.
    EXPECT_EQ(screen.damaged[0], "20,20,60,80");
    RyRegion::Destroy(region);
}

TEST_F(StackViewStateTest, APointOfOneStackInAnother)
{
    stack->SetRect({300, 200, 100, 100});
    RyStack other;
    other.SetRect({100, 100, 400, 300});
    int16_t x = 10, y = 10;
    // The point is changed in place by the difference of the two origins: 10 + 300 - 100 is 210
    // and 10 + 200 - 100 is 110. The call the other way must undo it exactly.
    stack->TranslateLocToStack(other, x, y);
    EXPECT_EQ(x, 210);
    EXPECT_EQ(y, 110);
    other.TranslateLocToStack(*stack, x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
}

} // namespace
