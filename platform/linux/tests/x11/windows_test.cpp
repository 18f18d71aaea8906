// Stack windows on the X server as another client reads them back: what a window manager is
// told of them, the close request, and requests about windows that are not there.
#include <cstring>
#include <unistd.h>

#include "foundation/strings/string_encoding.h"
#include "platform/linux/tests/x11/x11_test_support.h"

namespace
{

using X11Windows = X11Fixture;

TEST_F(X11Windows, AnOpenedStackIsAMappedWindowAtItsRectangle)
{
    Window window = OpenStack(kRyStackModeTopLevel, {120, 140, 320, 240});
    ASSERT_NE(window, 0u);
    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(client, window, &attributes), 0);
    EXPECT_NE(attributes.map_state, IsUnmapped);
    EXPECT_EQ(attributes.width, 320);
    EXPECT_EQ(attributes.height, 240);
    RyRectangle rect = {0, 0, 0, 0};
    ASSERT_TRUE(screen.GetWindowGeometry(*stack->GetWindow(), rect));
    EXPECT_EQ(rect.x, 120);
    EXPECT_EQ(rect.y, 140);
    stack->CloseWindow();
    screen.Sync();
    // Closed, the window is gone from the server.
    EXPECT_EQ(XGetWindowAttributes(client, window, &attributes), 0);
}

TEST_F(X11Windows, AWindowTellsItsClassProtocolsAndProcess)
{
    Window window = OpenStack(kRyStackModeTopLevel);
    ASSERT_NE(window, 0u);
    std::string klass = Bytes(window, "WM_CLASS");
    EXPECT_EQ(klass, std::string("Vantrel\0Vantrel\0", 16));
    std::vector<std::string> protocols = AtomNames(window, "WM_PROTOCOLS");
    EXPECT_NE(std::find(protocols.begin(), protocols.end(), "WM_DELETE_WINDOW"), protocols.end());
    EXPECT_EQ(Cardinals(window, "_NET_WM_PID"), std::vector<long>{long(getpid())});
}

TEST_F(X11Windows, TitlesAreUtf8AndRightToLeftOnesAreEmbedded)
{
    Window window = OpenStack(kRyStackModeTopLevel);
    ASSERT_NE(window, 0u);
    struct Row
    {
        const char *title, *expected;
    } rows[] = {
        {"Caf\xC3\xA9", "Caf\xC3\xA9"},
        // Hebrew shalom, after U+202B.
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xE2\x80\xAB\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyString> title;
        ASSERT_TRUE(RyStringCreateWithBytes(row.title, uint32_t(strlen(row.title)),
                                            kRyStringEncodingUTF8, false, title.out()));
        screen.SetWindowTitle(*stack->GetWindow(), title);
        screen.Sync();
        EXPECT_EQ(Bytes(window, "_NET_WM_NAME"), row.expected) << row.title;
    }
}

TEST_F(X11Windows, TheWindowManagersCloseRequestAsksTheStack)
{
    Window window = OpenStack(kRyStackModeTopLevel);
    ASSERT_NE(window, 0u);
    MessageLog().clear();
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(client, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(client, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(client, window, False, NoEventMask, &event);
    XSync(client, False);
    auto asked = []
    {
        for (const std::string &line : MessageLog())
            if (line.find("closeStackRequest") != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(PumpUntil(asked));
}

TEST_F(X11Windows, RequestsAboutWindowsThatAreGoneDoNothing)
{
    // A window another client made and destroyed, named by its id as a script would.
    Window gone = XCreateSimpleWindow(client, DefaultRootWindow(client), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(client, gone);
    XSync(client, False);
    RyPlatformWindow window = {0, nullptr};
    ASSERT_TRUE(screen.WindowFromId(uintptr_t(gone), window));
    uint32_t errors = HostX11ErrorCount();
    RyRectangle rect = {1, 2, 3, 4};
    EXPECT_FALSE(screen.GetWindowGeometry(window, rect));
    screen.SetWindowGeometry(window, {0, 0, 50, 50});
    screen.ShowWindow(window, 0);
    screen.SetWindowTitle(window, MakeString("nobody"));
    screen.RaiseWindow(window);
    screen.HideWindow(window);
    screen.Sync();
    EXPECT_GT(HostX11ErrorCount(), errors);
    EXPECT_EQ(rect.x, 1);
    // The connection still serves.
    EXPECT_NE(OpenStack(kRyStackModeTopLevel), 0u);
}

} // namespace
