// Stack windows under a window manager (openbox on a private server): the frame it puts round
// them, and iconifying.
#include "platform/linux/tests/x11/x11_test_support.h"

namespace
{

long WindowState(Display *client, Window window)
{
    Atom state = XInternAtom(client, "WM_STATE", False), type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    long value = -1;
    if (XGetWindowProperty(client, window, state, 0, 2, False, state, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && count >= 1)
        value = reinterpret_cast<long *>(data)[0];
    if (data != nullptr) XFree(data);
    return value;
}

// Each test starts once the window manager manages windows: a probe window of the test's own
// connection, mapped, gets the WM_STATE that only a window manager sets. Openbox claims the
// screen before it has read its configuration and theme, which on a loaded machine takes
// seconds, and a window mapped in between is framed only afterwards.
class X11WindowManager : public X11Fixture
{
  protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        if (HasFatalFailure()) return;
        Window probe =
            XCreateSimpleWindow(client, DefaultRootWindow(client), 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(client, probe);
        XSync(client, False);
        bool managed = PumpUntil([&] { return WindowState(client, probe) == NormalState; });
        XDestroyWindow(client, probe);
        XSync(client, False);
        ASSERT_TRUE(managed) << "the window manager does not manage windows";
    }
};

bool Logged(const char *message)
{
    for (const std::string &line : MessageLog())
        if (line.find(message) != std::string::npos) return true;
    return false;
}

TEST_F(X11WindowManager, TheFrameIsTheContentGrownByTheFrameExtents)
{
    Window window = OpenStack(kRyStackModeTopLevel, {200, 200, 300, 200});
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(PumpUntil([&] { return Cardinals(window, "_NET_FRAME_EXTENTS").size() == 4; }));
    std::vector<long> extents = Cardinals(window, "_NET_FRAME_EXTENTS");
    RyRectangle content = {0, 0, 0, 0}, frame = {0, 0, 0, 0};
    ASSERT_TRUE(screen.GetWindowGeometry(*stack->GetWindow(), content));
    ASSERT_TRUE(screen.GetWindowFrameRect(*stack->GetWindow(), frame));
    EXPECT_EQ(frame.x, content.x - extents[0]);
    EXPECT_EQ(frame.y, content.y - extents[2]);
    EXPECT_EQ(frame.width, content.width + extents[0] + extents[1]);
    EXPECT_EQ(frame.height, content.height + extents[2] + extents[3]);
    EXPECT_GT(extents[2], 0) << "openbox gives a title bar";
}

TEST_F(X11WindowManager, IconifyingTellsTheStackAndShowingRestores)
{
    Window window = OpenStack(kRyStackModeTopLevel, {200, 200, 300, 200});
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(PumpUntil([&] { return WindowState(client, window) == NormalState; }));
    MessageLog().clear();
    screen.IconifyWindow(*stack->GetWindow());
    EXPECT_TRUE(PumpUntil([&] { return WindowState(client, window) == IconicState; }));
    EXPECT_TRUE(PumpUntil([] { return Logged("iconifyStack"); }));
    EXPECT_TRUE(stack->IsIconic());
    // Shown again, the window is restored.
    RyPlatformWindow handle = {0, reinterpret_cast<void *>(uintptr_t(window))};
    screen.UniconifyWindow(handle);
    EXPECT_TRUE(PumpUntil([&] { return WindowState(client, window) == NormalState; }));
}

TEST_F(X11WindowManager, AStackSetToBeIconicOpensMinimised)
{
    stack->SetState(true, kRyStackStateIconic);
    (void)OpenStack(kRyStackModeTopLevel, {200, 200, 300, 200});
    // An iconic stack hands out no window to draw into; its id is read with the state off.
    stack->SetState(false, kRyStackStateIconic);
    ASSERT_NE(stack->GetWindow(), nullptr);
    auto window = Window(reinterpret_cast<uintptr_t>(stack->GetWindow()->handle));
    EXPECT_TRUE(PumpUntil([&] { return WindowState(client, window) == IconicState; }));
}

} // namespace
