// Native views on the private server: a window of the test's own connection (another client)
// handed to a control is reparented into a container of the stack's window at the control's
// rectangle, hidden under the pointer tool and shown back at the rectangle set meanwhile, and
// given back to the root window alive when the control lets go of it.
#include <algorithm>
#include <vector>

#include "platform/linux/tests/x11/x11_test_support.h"
#include "stack/window/engine_view.h"

namespace
{

class X11NativeView : public X11Fixture
{
  protected:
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
