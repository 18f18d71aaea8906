// The backdrop on the private server: below the engine's windows over the first working area,
// filled with its colour, telling the default stack's card of presses, giving the panel its
// place back, and following a display change.
#include "platform/linux/tests/x11/x11_test_support.h"

#include <X11/extensions/XTest.h>

#include "objects/engine/globals.h"

namespace
{

// Tests share one stack window and drive the backdrop through screen, then check the result over
// client: geometry, pixels and stacking read from the server, or the messages logged. The stack is
// made the default one because the backdrop's presses are reported to that stack's card.
class X11Backdrop : public X11Fixture
{
  protected:
    Window window = 0;
    Atom work_area = None;

    void SetUp() override
    {
        X11Fixture::SetUp();
        work_area = XInternAtom(client, "_NET_WORKAREA", False);
        // Placed from (100, 100) so that the point (20, 20), where the tests read pixels and press
        // buttons, is clear of this window.
        window = OpenStack(kRyStackModeTopLevel, {100, 100, 300, 200});
        ASSERT_NE(window, 0u);
        RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
        // Drops whatever opening the stack logged, so that a test sees just its own messages.
        MessageLog().clear();
    }
    void TearDown() override
    {
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        // The property sits on the root window, which outlives the test; left there, it would
        // shrink the working area for the next one. The sync makes the server carry out the
        // deletion before the base class tears down.
        XDeleteProperty(client, DefaultRootWindow(client), work_area);
        XSync(client, False);
        X11Fixture::TearDown();
    }
    void Geometry(Window target, int &r_x, int &r_y, unsigned &r_width, unsigned &r_height)
    {
        Window root = 0;
        unsigned border = 0, depth = 0;
        // Preset to values no expectation accepts, so a query that fills in nothing fails the
        // comparison instead of passing on old numbers.
        r_x = r_y = -1;
        r_width = r_height = 0;
        XGetGeometry(client, target, &root, &r_x, &r_y, &r_width, &r_height, &border, &depth);
    }
    void Show()
    {
        screen.ShowBackdrop(0);
        Window backdrop = Window(screen.GetBackdropWindow());
        // A failed assertion leaves just this helper; the calling test runs on with its own
        // checks.
        ASSERT_NE(backdrop, 0u);
        ASSERT_TRUE(WaitUntilViewable(backdrop));
        Settle();
    }
    unsigned ScreenWidth() { return unsigned(DisplayWidth(client, DefaultScreen(client))); }
    unsigned ScreenHeight() { return unsigned(DisplayHeight(client, DefaultScreen(client))); }
};

TEST_F(X11Backdrop, ItLiesBelowTheEngineWindowsFilledWithItsColour)
{
    screen.SetBackdrop({0x2000, 0x8000, 0xC000}, nullptr, nullptr);
    Show();
    Window backdrop = Window(screen.GetBackdropWindow());
    int x = 0, y = 0;
    unsigned width = 0, height = 0;
    Geometry(backdrop, x, y, width, height);
    // The whole screen is the working area: 2 pixels shorter.
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(width, ScreenWidth());
    EXPECT_EQ(height, ScreenHeight() - 2);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    ASSERT_TRUE(XQueryTree(client, DefaultRootWindow(client), &root, &parent, &children, &count));
    std::vector<Window> order(children, children + count);
    XFree(children);
    // XQueryTree lists children from bottom to top, so a smaller index means lower. A window not
    // in the list gets the index count, so a missing backdrop fails the comparison.
    auto at = [&](Window w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
    EXPECT_LT(at(backdrop), at(window)) << "below the stack's window";
    XImage *image = XGetImage(client, DefaultRootWindow(client), 20, 20, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    // Colour channels have 16 bits and the pixel keeps the top 8 of each: 0x2000, 0x8000, 0xC000
    // give 0x2080C0. The mask drops bits above the 24 of colour.
    EXPECT_EQ(XGetPixel(image, 0, 0) & 0xFFFFFF, 0x2080C0u);
    XDestroyImage(image);
    // A new colour shows at once; hiding the last request hides it.
    screen.SetBackdrop({0xFF00, 0, 0}, nullptr, nullptr);
    Settle();
    image = XGetImage(client, DefaultRootWindow(client), 20, 20, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(XGetPixel(image, 0, 0) & 0xFFFFFF, 0xFF0000u);
    XDestroyImage(image);
    screen.HideBackdrop(0);
    EXPECT_TRUE(PumpUntil(
        [&]
        {
            XWindowAttributes attributes;
            // The attributes must still be readable: hiding has to unmap the window, not destroy
            // it.
            return XGetWindowAttributes(client, backdrop, &attributes) != 0 &&
                   attributes.map_state == IsUnmapped;
        }));
}

TEST_F(X11Backdrop, PressesAndReleasesTellTheDefaultCard)
{
    Show();
    XTestFakeMotionEvent(client, -1, 20, 20, CurrentTime);
    // X numbers the middle button 2 and the right button 3; both are expected to be reported as 2.
    const struct
    {
        unsigned button;
        const char *down, *up;
    } rows[] = {
        {1, "root mouseDownInBackdrop 1", "root mouseUpInBackdrop 1"},
        {3, "root mouseDownInBackdrop 2", "root mouseUpInBackdrop 2"},
        {2, "root mouseDownInBackdrop 2", "root mouseUpInBackdrop 2"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.button);
        MessageLog().clear();
        XTestFakeButtonEvent(client, row.button, True, CurrentTime);
        XTestFakeButtonEvent(client, row.button, False, CurrentTime);
        XSync(client, False);
        ASSERT_TRUE(PumpUntil([&] { return MessageLog().size() >= 2; }));
        EXPECT_EQ(MessageLog(), (std::vector<std::string>{row.down, row.up}));
        // Keeps one row's click from following the last at once at the same point, where buttons 3
        // and 2 also report the same number.
        usleep(600000);
    }
}

TEST_F(X11Backdrop, ShowingGivesThePanelBackAndADisplayChangeMovesIt)
{
    // A panel along the bottom, 40 pixels tall.
    long area[] = {0, 0, long(ScreenWidth()), long(ScreenHeight()) - 40};
    // Xlib takes format 32 data as an array of long, even where long has 64 bits, hence the type
    // of area. The four values are x, y, width and height.
    XChangeProperty(client, DefaultRootWindow(client), work_area, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(area), 4);
    XSync(client, False);
    Settle();
    // Hidden before the backdrop is shown, so that showing it has a panel to give back.
    screen.HideTaskbar();
    Show();
    int x = 0, y = 0;
    unsigned width = 0, height = 0;
    Geometry(Window(screen.GetBackdropWindow()), x, y, width, height);
    EXPECT_EQ(height, ScreenHeight() - 40) << "the panel is back, and the backdrop leaves it";
    // On a screen 768 high the backdrop goes from 728 to 668. ShowBackdrop isn't called again, so
    // the property change alone must bring the new height.
    area[3] = long(ScreenHeight()) - 100;
    XChangeProperty(client, DefaultRootWindow(client), work_area, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(area), 4);
    XSync(client, False);
    EXPECT_TRUE(PumpUntil(
        [&]
        {
            Geometry(Window(screen.GetBackdropWindow()), x, y, width, height);
            return height == ScreenHeight() - 100;
        }));
}

} // namespace
