// The pointer grab on the X server: a control that grabs the pointer at its press, as a tool or
// a menu does, and the window unmapped under the grab while the button is held. The stack then
// hears the release, Escape down and up with messages locked and the mouse leaving, once; the
// grab and the held button are forgotten. A grab the engine ends itself is no loss, even when
// the server tells of that end after a new grab was made.
#include "platform/linux/tests/x11/x11_test_support.h"

#include <X11/extensions/XTest.h>

#include "platform/interface/input_state.h"

namespace
{

using Lines = std::vector<std::string>;

// Grabs the pointer for its stack's window at a press, and logs what reaches it with the
// message lock.
class GrabbingControl : public TestControl
{
  public:
    bool MouseMove(int16_t, int16_t) override { return true; }
    // Moving away while pressed starts no drag here.
    void DragStart() override {}
    bool MouseDown(uint32_t button) override
    {
        Log("press " + std::to_string(button));
        RyScreenContextGet().GrabPointer(*static_cast<RyStack *>(GetStack())->GetWindow());
        return true;
    }
    bool MouseUp(uint32_t button, bool) override
    {
        Log("release " + std::to_string(button));
        return true;
    }
    bool KeyDown(const char *text, uint32_t key) override
    {
        Log(std::string("down ") + (std::string(text) == "\033" ? "escape " : "") +
            std::to_string(key));
        return true;
    }
    bool KeyUp(const char *text, uint32_t key) override
    {
        Log(std::string("up ") + (std::string(text) == "\033" ? "escape " : "") +
            std::to_string(key));
        return true;
    }
    void MouseUnfocus() override { Log("left"); }

  private:
    static void Log(const std::string &line)
    {
        MessageLog().push_back(line + (RyLockMessages ? " locked" : ""));
    }
};

const Lines kLoss = {"press 1", "release 1", "down escape 65307 locked", "up escape 65307 locked",
                     "left"};

class X11PointerGrab : public X11Fixture
{
  protected:
    Window window = 0;

    void SetUp() override
    {
        X11Fixture::SetUp();
        auto *control = new GrabbingControl;
        control->SetId(stack->NextObjectId());
        control->SetRect({0, 0, 300, 200});
        card->AttachControl(control, nullptr);
        window = OpenStack(kRyStackModeTopLevel, {100, 100, 300, 200});
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(WaitUntilViewable(window));
        card->SetFocusedControl(control);
        XTestFakeMotionEvent(client, -1, 150, 150, CurrentTime);
        Settle();
        MessageLog().clear();
    }
    void TearDown() override
    {
        XTestFakeButtonEvent(client, 1, False, CurrentTime);
        XSync(client, False);
        screen.ReleasePointer();
        X11Fixture::TearDown();
    }
    // Presses button 1 and waits until the control holds the grab.
    void PressAndGrab()
    {
        XTestFakeButtonEvent(client, 1, True, CurrentTime);
        XSync(client, False);
        ASSERT_TRUE(PumpUntil([&] { return HostX11GrabWindow() == window; }));
        ASSERT_TRUE(screen.IsPointerGrabbed());
        EXPECT_EQ(MessageLog(), Lines{"press 1"});
    }
    bool Heard(size_t lines)
    {
        return PumpUntil([&] { return MessageLog().size() >= lines; });
    }
};

TEST_F(X11PointerGrab, TheWindowUnmappedUnderTheGrabEndsThePressAndForgetsTheGrab)
{
    PressAndGrab();
    // Another client takes the window away while the button is held.
    XUnmapWindow(client, window);
    XSync(client, False);
    ASSERT_TRUE(Heard(kLoss.size()));
    Settle();
    EXPECT_EQ(MessageLog(), kLoss);
    EXPECT_FALSE(RyLockMessages);
    EXPECT_FALSE(screen.IsPointerGrabbed());
    EXPECT_EQ(HostX11GrabWindow(), 0u);
    EXPECT_EQ(RyMouseButtons, 0u) << "the button the stack heard let go no longer reads down";
    // The real release goes to no window of the engine's, and nothing more is heard.
    XTestFakeButtonEvent(client, 1, False, CurrentTime);
    Settle();
    EXPECT_EQ(MessageLog(), kLoss);
}

TEST_F(X11PointerGrab, AnotherClientsMadeUpEventsEndNoGrab)
{
    PressAndGrab();
    XEvent unmap = {};
    unmap.xunmap.type = UnmapNotify;
    unmap.xunmap.event = unmap.xunmap.window = window;
    XEvent leave = {};
    leave.xcrossing.type = LeaveNotify;
    leave.xcrossing.window = window;
    leave.xcrossing.mode = NotifyUngrab;
    for (XEvent *event : {&unmap, &leave})
        XSendEvent(client, window, False, StructureNotifyMask | LeaveWindowMask, event);
    Settle();
    EXPECT_EQ(MessageLog(), Lines{"press 1"});
    EXPECT_TRUE(screen.IsPointerGrabbed());
    EXPECT_EQ(HostX11GrabWindow(), window);
}

TEST_F(X11PointerGrab, AGrabTheEngineEndsIsNoLoss)
{
    const struct
    {
        const char *name;
        // Where the pointer is when the grab ends: outside the window, the server tells the
        // window of the end by a crossing event.
        int x, y;
        bool grab_again;
        // The release reaches the window under the pointer, once no grab holds it.
        Lines heard_after_release;
    } rows[] = {
        {"ended over the window", 150, 150, false, {"press 1", "release 1"}},
        {"ended away from the window", 20, 20, false, {"press 1"}},
        {"ended away and grabbed again before the end is told", 20, 20, true, kLoss},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Far apart in time, so that no two presses make a double click.
        usleep(600000);
        XTestFakeMotionEvent(client, -1, 150, 150, CurrentTime);
        Settle();
        MessageLog().clear();
        PressAndGrab();
        XTestFakeMotionEvent(client, -1, row.x, row.y, CurrentTime);
        Settle();
        screen.ReleasePointer();
        if (row.grab_again) screen.GrabPointer(*stack->GetWindow());
        Settle();
        EXPECT_EQ(MessageLog(), Lines{"press 1"});
        EXPECT_EQ(screen.IsPointerGrabbed(), row.grab_again);
        EXPECT_EQ(HostX11GrabWindow(), row.grab_again ? window : 0u);
        if (row.grab_again)
        {
            // The new grab is still lost to an unmapping.
            XUnmapWindow(client, window);
            XSync(client, False);
            ASSERT_TRUE(Heard(kLoss.size()));
            EXPECT_EQ(MessageLog(), kLoss);
            EXPECT_FALSE(screen.IsPointerGrabbed());
        }
        XTestFakeButtonEvent(client, 1, False, CurrentTime);
        XSync(client, False);
        (void)Heard(row.heard_after_release.size());
        Settle();
        EXPECT_EQ(MessageLog(), row.heard_after_release);
    }
}

} // namespace
