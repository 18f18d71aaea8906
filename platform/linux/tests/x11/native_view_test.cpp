// Native views on the private server: a window of the test's own connection (another client)
// handed to a control is reparented into a container of the stack's window at the control's
// rectangle (in device pixels), hidden under the pointer tool and shown back at the rectangle
// set meanwhile, clipped to a scrolled group's viewport, hidden with its group, drawn from its
// last pixels while hidden, and given back to the root window alive when the control lets go of
// it or the engine holding it is killed.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/context.h"
#include "graphics/image.h"
#include "graphics/library.h"
#include "objects/appearance/geometry.h"
#include "platform/linux/tests/x11/spawn_this_test.h"
#include "platform/linux/tests/x11/x11_test_support.h"
#include "stack/group/group.h"
#include "stack/window/engine_view.h"

namespace
{

class X11NativeView : public X11Fixture
{
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    Window foreign = 0;
    TestControl *control = nullptr;
    void SetUp() override
    {
        X11Fixture::SetUp();
        foreign =
            XCreateSimpleWindow(client, DefaultRootWindow(client), 0, 0, 30, 30, 0, 0, 0xFF0000);
        XSync(client, False);
        stack->SetCurrentCard(card);
        control = new TestControl;
        control->SetId(stack->NextObjectId());
        control->SetRect({20, 30, 80, 40});
        card->AttachControl(control, nullptr);
        control->Open();
    }
    void TearDown() override
    {
        RyCurrentTool = kRyToolBrowse;
        stack->SetCurrentCard(nullptr);
        if (foreign != 0) XDestroyWindow(client, foreign);
        XSync(client, False);
        X11Fixture::TearDown();
    }
    Window ParentOf(Window window)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(client, window, &root, &parent, &children, &count) == 0) return 0;
        if (children != nullptr) XFree(children);
        return parent;
    }
    // The window's place in its parent and whether it is mapped, as the server has it.
    bool Geometry(Window window, XWindowAttributes &r_attributes)
    {
        Settle();
        return XGetWindowAttributes(client, window, &r_attributes) != 0;
    }
    // The rectangle {x, y, width, height} of the window in its parent.
    std::vector<int> Place(Window window)
    {
        XWindowAttributes attributes;
        if (!Geometry(window, attributes)) return {};
        return {attributes.x, attributes.y, attributes.width, attributes.height};
    }
    bool Mapped(Window window)
    {
        XWindowAttributes attributes;
        return Geometry(window, attributes) && attributes.map_state != IsUnmapped;
    }
    // A group that keeps its rectangle and scrolls the child under a vertical scrollbar.
    RyGroup *ScrollingGroupAround(RyControl *child, const RyRectangle &rect)
    {
        auto *group = new RyGroup;
        group->SetId(stack->NextObjectId());
        card->DetachControl(child);
        card->AttachControl(group, nullptr);
        group->AppendControl(child);
        group->SetFlags(group->GetFlags() | kRyGroupFlagLockLocation | kRyGroupFlagVScrollbar);
        group->SetRect(rect);
        (void)group->ComputeRect(false);
        group->Open();
        return group;
    }
};

TEST_F(X11NativeView, ForeignWindowFollowsTheControl)
{
    Window window = OpenStack(kRyStackModeEditable, {60, 60, 300, 200});
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(control->SetNativeView(foreign));
    XWindowAttributes attributes;
    Window container = ParentOf(foreign);
    ASSERT_NE(container, 0u);
    ASSERT_NE(container, DefaultRootWindow(client));
    EXPECT_EQ(ParentOf(container), window);
    ASSERT_TRUE(Geometry(container, attributes));
    EXPECT_EQ(attributes.x, 20);
    EXPECT_EQ(attributes.y, 30);
    EXPECT_EQ(attributes.width, 80);
    EXPECT_EQ(attributes.height, 40);
    EXPECT_EQ(attributes.map_state, IsViewable);
    ASSERT_TRUE(Geometry(foreign, attributes));
    EXPECT_EQ(attributes.x, 0);
    EXPECT_EQ(attributes.width, 80) << "the view takes the control's size";
    EXPECT_EQ(attributes.map_state, IsViewable);

    // Editing with the pointer tool hides the view; the move made meanwhile shows on return.
    RyCurrentTool = kRyToolPointer;
    RyNativeViewsToolChanged();
    ASSERT_TRUE(Geometry(foreign, attributes));
    EXPECT_EQ(attributes.map_state, IsUnmapped);
    control->SetRectAndRedraw({50, 60, 80, 40}, false);
    RyCurrentTool = kRyToolBrowse;
    RyNativeViewsToolChanged();
    ASSERT_TRUE(Geometry(container, attributes));
    EXPECT_EQ(attributes.x, 50);
    EXPECT_EQ(attributes.y, 60);
    EXPECT_EQ(attributes.map_state, IsViewable);

    // Hiding the control hides the view.
    control->SetVisibleProperty(false);
    ASSERT_TRUE(Geometry(foreign, attributes));
    EXPECT_NE(attributes.map_state, IsViewable);
    control->SetVisibleProperty(true);

    // Letting go gives the window back to the root, alive.
    ASSERT_TRUE(control->SetNativeView(0));
    Settle();
    EXPECT_EQ(ParentOf(foreign), DefaultRootWindow(client));
    ASSERT_TRUE(Geometry(foreign, attributes)) << "the foreign window is not destroyed";
}

TEST_F(X11NativeView, ClosingTheControlGivesTheWindowBack)
{
    ASSERT_NE(OpenStack(kRyStackModeTopLevel, {60, 60, 300, 200}), 0u);
    ASSERT_TRUE(control->SetNativeView(foreign));
    Settle();
    EXPECT_NE(ParentOf(foreign), DefaultRootWindow(client));
    // The card and the test both opened it: the view goes with the last close.
    uint32_t opens = control->GetOpenCount();
    for (uint32_t i = 0; i < opens; i++)
        control->Close();
    Settle();
    EXPECT_EQ(ParentOf(foreign), DefaultRootWindow(client));
    for (uint32_t i = 0; i < opens; i++)
        control->Open();
    Settle();
    EXPECT_NE(ParentOf(foreign), DefaultRootWindow(client)) << "opened again, held again";
    ASSERT_TRUE(control->SetNativeView(0));
}

TEST_F(X11NativeView, WindowThatIsGoneDetachesQuietly)
{
    ASSERT_NE(OpenStack(kRyStackModeTopLevel, {60, 60, 300, 200}), 0u);
    ASSERT_TRUE(control->SetNativeView(foreign));
    Settle();
    XDestroyWindow(client, foreign);
    foreign = 0;
    XSync(client, False);
    control->SetRectAndRedraw({5, 5, 10, 10}, false);
    control->Close();
    control->Open();
    ASSERT_TRUE(control->SetNativeView(0));
    Settle();
}

TEST_F(X11NativeView, ClosingTheStackGivesTheWindowBackAlive)
{
    ASSERT_NE(OpenStack(kRyStackModeTopLevel, {60, 60, 300, 200}), 0u);
    ASSERT_TRUE(control->SetNativeView(foreign));
    Settle();
    // A stack that gives up its window at the close.
    stack->SetFlags(stack->GetFlags() | kRyStackFlagDestroyWindow);
    stack->CloseWindow();
    Settle();
    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(client, foreign, &attributes), 0) << "destroyed with the stack";
    EXPECT_EQ(ParentOf(foreign), DefaultRootWindow(client));
    ASSERT_TRUE(control->SetNativeView(0));
}

// The stack window's children, bottom first, as the server has them.
std::vector<Window> ChildrenOf(Display *client, Window window)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> list;
    if (XQueryTree(client, window, &root, &parent, &children, &count) == 0) return list;
    list.assign(children, children + count);
    if (children != nullptr) XFree(children);
    return list;
}

TEST_F(X11NativeView, RelayeredViewsComeBackInTheCardsOrder)
{
    Window window = OpenStack(kRyStackModeTopLevel, {60, 60, 300, 200});
    ASSERT_NE(window, 0u);
    auto *other = new TestControl;
    other->SetId(stack->NextObjectId());
    other->SetRect({40, 40, 60, 60});
    card->AttachControl(other, nullptr);
    other->Open();
    Window second = XCreateSimpleWindow(client, DefaultRootWindow(client), 0, 0, 30, 30, 0, 0, 0);
    XSync(client, False);
    ASSERT_TRUE(control->SetNativeView(foreign));
    ASSERT_TRUE(other->SetNativeView(second));
    Settle();
    Window first_container = ParentOf(foreign), second_container = ParentOf(second);
    // The containers' order among the window's children, against the controls' on the card.
    auto in_card_order = [&]
    {
        Settle();
        std::vector<Window> children = ChildrenOf(client, window);
        auto place = [&](Window w) { return std::find(children.begin(), children.end(), w); };
        bool first_below = place(first_container) < place(second_container);
        bool control_below = false;
        for (RyCardControlRef *entry = card->GetControls();; entry = entry->GetNext())
        {
            if (entry->GetControl() == control) control_below = true;
            if (entry->GetControl() == control || entry->GetControl() == other) break;
        }
        return first_below == control_below;
    };
    card->MoveControl(other, control);
    EXPECT_TRUE(in_card_order());
    card->MoveControl(control, other);
    EXPECT_TRUE(in_card_order());
    ASSERT_TRUE(other->SetNativeView(0));
    ASSERT_TRUE(control->SetNativeView(0));
    XDestroyWindow(client, second);
}

} // namespace

namespace
{

TEST_F(X11NativeView, ThePixelScaleMapsTheRectangleToDevicePixels)
{
    const struct
    {
        float scale;
        std::vector<int> container;
    } rows[] = {
        {1.0f, {20, 30, 80, 40}},
        {1.5f, {30, 45, 120, 60}},
        {2.0f, {40, 60, 160, 80}},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.scale);
        stack->SetPixelScale(row.scale);
        ASSERT_NE(OpenStack(kRyStackModeTopLevel, {60, 60, 300, 200}), 0u);
        ASSERT_TRUE(control->SetNativeView(foreign));
        Window container = ParentOf(foreign);
        EXPECT_EQ(Place(container), row.container);
        EXPECT_EQ(Place(foreign), (std::vector<int>{0, 0, row.container[2], row.container[3]}));
        // A move made afterwards is scaled alike.
        control->SetRectAndRedraw({10, 10, 80, 40}, false);
        int ten = int(10 * row.scale);
        EXPECT_EQ(Place(container),
                  (std::vector<int>{ten, ten, row.container[2], row.container[3]}));
        ASSERT_TRUE(control->SetNativeView(0));
        control->SetRectAndRedraw({20, 30, 80, 40}, false);
        stack->CloseWindow();
    }
    stack->SetPixelScale(1.0f);
}

// Where the container of a view at the rectangle belongs when clipped to the viewport, and
// where the view then sits inside it, as {x, y, width, height} in the window.
std::vector<int> ClippedPlace(const RyRectangle &rect, const RyRectangle &viewport)
{
    int left = std::max<int>(rect.x, viewport.x), top = std::max<int>(rect.y, viewport.y);
    int right = std::min<int>(rect.x + rect.width, viewport.x + viewport.width);
    int bottom = std::min<int>(rect.y + rect.height, viewport.y + viewport.height);
    return {left, top, right - left, bottom - top};
}

TEST_F(X11NativeView, AScrolledGroupClipsTheViewToItsViewport)
{
    Window window = OpenStack(kRyStackModeTopLevel, {60, 60, 300, 200});
    ASSERT_NE(window, 0u);
    control->SetRect({20, 30, 80, 120});
    RyGroup *group = ScrollingGroupAround(control, {10, 20, 120, 100});
    ASSERT_TRUE(control->SetNativeView(foreign));
    Window container = ParentOf(foreign);
    auto expect_clipped = [&](const char *when)
    {
        SCOPED_TRACE(when);
        RyRectangle rect = control->GetRect(), viewport = group->GetViewportRect();
        std::vector<int> place = ClippedPlace(rect, viewport);
        EXPECT_EQ(Place(container), place);
        // The view keeps its whole size, placed so that the container shows the right part.
        EXPECT_EQ(Place(foreign), (std::vector<int>{rect.x - place[0], rect.y - place[1],
                                                    rect.width, rect.height}));
    };
    RyRectangle viewport = group->GetViewportRect();
    ASSERT_LT(viewport.width, 120) << "the scrollbar takes its width";
    ASSERT_GT(control->GetRect().y + 120, viewport.y + viewport.height) << "the view is cut";
    expect_clipped("unscrolled");

    // Scrolled by 20, the control starts above the viewport: the view sits above the
    // container's origin.
    int top = control->GetRect().y;
    (void)group->SetVScroll(20);
    ASSERT_EQ(group->GetVScroll(), 20);
    ASSERT_EQ(control->GetRect().y, top - 20);
    ASSERT_LT(control->GetRect().y, viewport.y);
    expect_clipped("scrolled");

    // Moving the group carries the view and its clip along.
    group->SetRectAndRedraw({60, 40, 120, 100}, false);
    ASSERT_NE(group->GetViewportRect().x, viewport.x);
    expect_clipped("moved");

    // Scrolled out of sight altogether, the container is unmapped; scrolled back, mapped.
    control->SetRect({70, 300, 80, 40});
    group->NativeViewClipChanged();
    EXPECT_FALSE(Mapped(container));
    control->SetRect({70, 50, 80, 40});
    group->NativeViewClipChanged();
    EXPECT_TRUE(Mapped(container));
    expect_clipped("back in sight");
    ASSERT_TRUE(control->SetNativeView(0));
}

TEST_F(X11NativeView, NestedGroupsClipTheViewToWhatBothLeaveVisible)
{
    ASSERT_NE(OpenStack(kRyStackModeTopLevel, {60, 60, 300, 200}), 0u);
    control->SetRect({60, 50, 120, 120});
    RyGroup *inner = ScrollingGroupAround(control, {50, 40, 150, 140});
    RyGroup *outer = ScrollingGroupAround(inner, {10, 20, 120, 100});
    ASSERT_TRUE(control->SetNativeView(foreign));
    RyRectangle both = RyRectangleIntersect(inner->GetViewportRect(), outer->GetViewportRect());
    ASSERT_LT(both.width, inner->GetViewportRect().width) << "the outer group cuts the inner";
    std::vector<int> place = ClippedPlace(control->GetRect(), both);
    EXPECT_EQ(Place(ParentOf(foreign)), place);
    // Scrolling the outer group moves the view and its clip with the inner group.
    (void)outer->SetVScroll(10);
    ASSERT_EQ(outer->GetVScroll(), 10);
    both = RyRectangleIntersect(inner->GetViewportRect(), outer->GetViewportRect());
    EXPECT_EQ(Place(ParentOf(foreign)), ClippedPlace(control->GetRect(), both));
    ASSERT_TRUE(control->SetNativeView(0));
}

TEST_F(X11NativeView, HidingTheGroupHidesItsChildrensViews)
{
    ASSERT_NE(OpenStack(kRyStackModeTopLevel, {60, 60, 300, 200}), 0u);
    RyGroup *outer = ScrollingGroupAround(control, {10, 20, 200, 150});
    ASSERT_TRUE(control->SetNativeView(foreign));
    ASSERT_TRUE(Mapped(foreign));
    outer->SetVisibleProperty(false);
    EXPECT_FALSE(Mapped(foreign));
    // The control's own flag is unchanged, and showing the group shows the view again.
    EXPECT_TRUE(control->IsVisible(false));
    outer->SetVisibleProperty(true);
    EXPECT_TRUE(Mapped(foreign));
    // A hidden control stays hidden when its group is shown.
    control->SetVisibleProperty(false);
    outer->SetVisibleProperty(false);
    outer->SetVisibleProperty(true);
    EXPECT_FALSE(Mapped(foreign));
    control->SetVisibleProperty(true);

    // Taken out of a hidden group onto the card, the view shows, no longer clipped.
    outer->SetVisibleProperty(false);
    control->SetRect({150, 100, 80, 40});
    outer->RemoveControl(control, false);
    ASSERT_NE(card->AddControlOnTop(control), nullptr);
    EXPECT_TRUE(Mapped(foreign));
    EXPECT_EQ(Place(ParentOf(foreign)), (std::vector<int>{150, 100, 80, 40}));
    // Put into the hidden group again, it is hidden with it.
    card->DetachControl(control);
    outer->AppendControl(control);
    EXPECT_FALSE(Mapped(foreign));
    ASSERT_TRUE(control->SetNativeView(0));
}

// The colour at the centre of what the view paints into a fresh context of the control's size,
// 0 when it paints nothing.
uint32_t PaintedCentre(RyNativeView &view, bool &r_painted)
{
    std::vector<uint32_t> pixels(80 * 40, 0);
    RyGContextRef context = nullptr;
    if (!RyGContextCreateWithPixels(80, 40, 80 * 4, pixels.data(), true, context)) return 0;
    r_painted = view.Paint(context);
    RyGContextFlush(context);
    RyGContextRelease(context);
    return pixels[20 * 80 + 40] & 0xFFFFFF;
}

TEST_F(X11NativeView, AHiddenViewPaintsItsLastPixelsUntilItsGeometryChanges)
{
    Window window = OpenStack(kRyStackModeTopLevel, {60, 60, 300, 200});
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitUntilViewable(window));
    ASSERT_TRUE(control->SetNativeView(foreign));
    ASSERT_TRUE(Mapped(foreign));
    // Another client's window covers the view; its covered pixels still count.
    XSetWindowAttributes attributes = {};
    attributes.override_redirect = True;
    attributes.background_pixel = 0x00FF00;
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(client, window, DefaultRootWindow(client), 20, 30, &x, &y, &child);
    Window cover =
        XCreateWindow(client, DefaultRootWindow(client), x, y, 80, 40, 0, CopyFromParent,
                      InputOutput, nullptr, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(client, cover);
    Settle();
    RyNativeView *view = control->GetNativeView();
    ASSERT_NE(view, nullptr);
    bool painted = false;
    EXPECT_EQ(PaintedCentre(*view, painted), 0xFF0000u) << "the foreign window's own red";
    EXPECT_TRUE(painted);

    // Hidden, it paints the pixels it had.
    control->SetVisibleProperty(false);
    ASSERT_FALSE(Mapped(foreign));
    painted = false;
    EXPECT_EQ(PaintedCentre(*view, painted), 0xFF0000u);
    EXPECT_TRUE(painted);
    // A new rectangle while hidden drops them: nothing is painted.
    control->SetRectAndRedraw({40, 30, 80, 40}, false);
    painted = true;
    EXPECT_EQ(PaintedCentre(*view, painted), 0u);
    EXPECT_FALSE(painted);
    // Shown again, it is read again.
    control->SetVisibleProperty(true);
    Settle();
    EXPECT_EQ(PaintedCentre(*view, painted), 0xFF0000u);
    XDestroyWindow(client, cover);
    ASSERT_TRUE(control->SetNativeView(0));
}

TEST_F(X11NativeView, MovesReachTheServerOnlyForAShownView)
{
    ASSERT_NE(OpenStack(kRyStackModeEditable, {60, 60, 300, 200}), 0u);
    ASSERT_TRUE(control->SetNativeView(foreign));
    Settle();
    auto *engine = static_cast<Display *>(HostX11DisplayHandle());
    ASSERT_NE(engine, nullptr);
    // The requests the engine's connection makes over 1,000 moves.
    auto requests_for_moves = [&]
    {
        unsigned long before = XNextRequest(engine);
        for (int16_t i = 0; i < 1000; i++)
            control->SetRectAndRedraw({int16_t(20 + i % 100), int16_t(30 + i % 7), 80, 40}, false);
        return XNextRequest(engine) - before;
    };
    RyCurrentTool = kRyToolPointer;
    RyNativeViewsToolChanged();
    Settle();
    EXPECT_EQ(requests_for_moves(), 0u) << "a hidden view only notes its rectangle";
    RyCurrentTool = kRyToolBrowse;
    RyNativeViewsToolChanged();
    Settle();
    // Moving keeps the view's place in its container: only the container moves.
    EXPECT_EQ(requests_for_moves(), 1000u);
    ASSERT_TRUE(control->SetNativeView(0));
}

// The colour of the card's off-screen snapshot at the point, 0 when it cannot be made.
uint32_t SnapshotAt(RyCard &card, int32_t x, int32_t y)
{
    RyGImageRef image = card.Snapshot(nullptr, nullptr, 1.0f, false);
    uint32_t pixel = 0;
    if (image != nullptr && !RyGImageGetPixel(image, x, y, pixel)) pixel = 0;
    RyGImageRelease(image);
    return pixel & 0xFFFFFF;
}

// Saves the card's snapshot for a person to look at.
void SaveSnapshot(RyCard &card, const std::string &name)
{
    RyGImageRef image = card.Snapshot(nullptr, nullptr, 1.0f, false);
    if (image == nullptr) return;
    auto width = uint32_t(RyGImageGetWidth(image)), height = uint32_t(RyGImageGetHeight(image));
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (uint32_t y = 0; y < height; y++)
        for (uint32_t x = 0; x < width; x++)
        {
            uint32_t pixel = 0;
            if (RyGImageGetPixel(image, int32_t(x), int32_t(y), pixel))
                pixels[size_t(y) * width + x] = pixel & 0xFFFFFF;
        }
    RyGImageRelease(image);
    SaveScreenshot(name, width, height, pixels);
}

TEST_F(X11NativeView, TheCardsSnapshotShowsAHiddenViewsLastPixels)
{
    Window window = OpenStack(kRyStackModeEditable, {60, 60, 300, 200});
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitUntilViewable(window));
    ASSERT_TRUE(control->SetNativeView(foreign));
    ASSERT_TRUE(Mapped(foreign));
    EXPECT_EQ(SnapshotAt(*card, 60, 50), 0xFF0000u) << "shown, the window is read";
    uint32_t outside = SnapshotAt(*card, 10, 10);
    EXPECT_NE(outside, 0xFF0000u);

    // Under the pointer tool the view is hidden and the snapshot shows its last pixels.
    RyCurrentTool = kRyToolPointer;
    RyNativeViewsToolChanged();
    ASSERT_FALSE(Mapped(foreign));
    EXPECT_EQ(SnapshotAt(*card, 60, 50), 0xFF0000u);
    SaveSnapshot(*card, "native_view_hidden_snapshot");
    // Moved meanwhile, it has none to show, at the old place or the new.
    control->SetRectAndRedraw({150, 100, 80, 40}, false);
    EXPECT_EQ(SnapshotAt(*card, 60, 50), outside);
    EXPECT_EQ(SnapshotAt(*card, 190, 120), outside);
    RyCurrentTool = kRyToolBrowse;
    RyNativeViewsToolChanged();
    ASSERT_TRUE(Mapped(foreign));
    EXPECT_EQ(SnapshotAt(*card, 190, 120), 0xFF0000u) << "shown at the new place, read again";
    ASSERT_TRUE(control->SetNativeView(0));
}

// The engine that holds the window is another process, killed while it holds it: the server
// gives the window back to the root, alive. The child is this program again, running the test
// below with the window's id in its environment.
TEST_F(X11NativeView, KillingTheEngineGivesTheWindowBackAlive)
{
    pid_t child = SpawnThisTest("X11NativeView.HoldTheWindowUntilKilled",
                                "RY_NATIVE_VIEW_HELD=" + std::to_string(foreign));
    ASSERT_NE(child, 0);
    auto held = [&]
    {
        Window parent = ParentOf(foreign);
        return parent != 0 && parent != DefaultRootWindow(client);
    };
    bool was_held = PumpUntil(held);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(was_held) << "the other engine never took the window";
    XSync(client, False);
    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(client, foreign, &attributes), 0) << "destroyed with the engine";
    EXPECT_EQ(ParentOf(foreign), DefaultRootWindow(client));
}

TEST_F(X11NativeView, HoldTheWindowUntilKilled)
{
    const char *held = getenv("RY_NATIVE_VIEW_HELD");
    if (held == nullptr) GTEST_SKIP() << "the other engine of the test above";
    ASSERT_NE(OpenStack(kRyStackModeTopLevel, {60, 60, 300, 200}), 0u);
    ASSERT_TRUE(control->SetNativeView(std::strtoull(held, nullptr, 10)));
    Settle();
    for (;;)
        pause();
}

} // namespace
