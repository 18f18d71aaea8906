// "the screenMouseLoc" on the server: setting it moves the pointer there, as another client
// sees it, and reading it answers where the pointer is, wherever it was moved from.
#include "exec/interface/interface.h"
#include "platform/linux/tests/x11/x11_test_support.h"

// After gtest, whose names Xlib's macros would take.
#include "platform/host/host_x11_library.h"

namespace
{

using X11ScreenMouseLoc = X11Fixture;

TEST_F(X11ScreenMouseLoc, SettingItMovesThePointerAndReadingItFollowsThePointer)
{
    RyExecContext context;
    RyExecInterface::SetScreenMouseLoc(context, {210, 120});
    screen.Sync();
    Window root = 0, child = 0;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned int mask = 0;
    ASSERT_TRUE(XQueryPointer(client, DefaultRootWindow(client), &root, &child, &root_x, &root_y,
                              &x, &y, &mask));
    EXPECT_EQ(root_x, 210);
    EXPECT_EQ(root_y, 120);
    XWarpPointer(client, None, DefaultRootWindow(client), 0, 0, 0, 0, 33, 44);
    XSync(client, False);
    RyPoint read = {0, 0};
    RyExecInterface::GetScreenMouseLoc(context, read);
    EXPECT_EQ(read.x, 33);
    EXPECT_EQ(read.y, 44);
}

} // namespace
