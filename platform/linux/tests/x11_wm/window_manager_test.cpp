// Stack windows under a window manager (openbox on a private server): the frame it puts round
// them, iconifying, and the palettes staying above a window restored from its icon.
#include "platform/linux/tests/x11/x11_test_support.h"
#include "stack/core/engine_lists.h"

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

namespace
{

// The window manager's frame of a client window: its ancestor just below the root.
Window FrameOf(Display *client, Window window)
{
    for (;;)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(client, window, &root, &parent, &children, &count)) return 0;
        if (children != nullptr) XFree(children);
        if (parent == root || parent == 0) return window;
        window = parent;
    }
}

// Where the frame lies among the root's children, bottom first; -1 when it is not there.
long PlaceOf(Display *client, Window frame)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    long place = -1;
    if (XQueryTree(client, DefaultRootWindow(client), &root, &parent, &children, &count))
        for (unsigned i = 0; i < count; i++)
            if (children[i] == frame) place = long(i);
    if (children != nullptr) XFree(children);
    return place;
}

TEST_F(X11WindowManager, RestoringAnIconifiedWindowRaisesThePalettes)
{
    RyOpenStacks = new RyStackList(true);
    auto *palette = new RyStack;
    palette->SetOwner(&root);
    palette->SetName(MakeName("Tools"));
    auto *palette_card = new RyCard;
    palette_card->SetId(palette->NextObjectId());
    palette->AddCard(palette_card);
    RyDispatcher->AppendInternalStack(palette);
    Window document = OpenStack(kRyStackModeTopLevel, {200, 200, 300, 200});
    ASSERT_TRUE(RyOpenStacks->Add(stack));
    palette->SetRect({300, 250, 120, 200});
    palette->OpenWindow(kRyStackModePalette);
    ASSERT_TRUE(RyOpenStacks->Add(palette));
    Window tools = Window(reinterpret_cast<uintptr_t>(palette->GetWindow()->handle));
    EXPECT_TRUE(PumpUntil([&] { return WindowState(client, document) == NormalState; }));
    EXPECT_TRUE(PumpUntil([&] { return WindowState(client, tools) == NormalState; }));
    screen.IconifyWindow(*stack->GetWindow());
    EXPECT_TRUE(PumpUntil([&] { return stack->IsIconic(); }));
    RyPlatformWindow handle = {0, reinterpret_cast<void *>(uintptr_t(document))};
    screen.UniconifyWindow(handle);
    EXPECT_TRUE(PumpUntil([&] { return !stack->IsIconic(); }));
    EXPECT_TRUE(PumpUntil(
        [&]
        {
            long below = PlaceOf(client, FrameOf(client, document));
            return below >= 0 && PlaceOf(client, FrameOf(client, tools)) > below;
        }));
    EXPECT_EQ(RyOpenStacks->At(0), palette);
    palette->CloseWindow();
    RyDispatcher->RemoveInternalStack(palette);
    delete palette;
    stack->CloseWindow();
    delete RyOpenStacks;
    RyOpenStacks = nullptr;
}

} // namespace
