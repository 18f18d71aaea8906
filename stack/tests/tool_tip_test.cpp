// The tool tip's timing: the pointer coming to a control with a tool tip starts the delay as a
// timed message, the message shows the tip, and leaving, a click, a key or an empty text clear it.
#include <string>

#include "platform/interface/screen_context.h"
#include "stack/window/engine_view.h"
#include "stack/window/tool_tip.h"
#include "stack_test_support.h"

namespace
{

// Plays pointer, click and key events on one control and follows the shared tool tip through its
// states: no target, waiting with a timed message pending, and showing. Enter starts the wait,
// Elapse delivers the message by handing the screen context a later time instead of sleeping, and
// PendingTips reads the queue to tell waiting from cancelled. The tip, its delay, the current tool
// and the focused stack are global, so SetUp gives the tip and the delay known values, and
// TearDown drops the focus and the tip.
class ToolTipTest : public StackFixture
{
  protected:
    TestControl *control = nullptr;
    RyToolTip *tip = nullptr;

    void SetUp() override
    {
        StackFixture::SetUp();
        RyScreenContextGet().ClearTimedMessages();
        RyToolTipDelay = 500;
        ASSERT_TRUE(RyToolTipCreate());
        tip = RyToolTipGet();
        tip->SetOwner(&root);
        control = Add();
        control->SetRect({10, 10, 50, 20});
        control->SetToolTip(MakeString("Saves the card"));
        stack->OpenWindow(kRyStackModeEditable);
        // Tips show only over the stack with the keyboard focus or a palette.
        RyObjectHandle::AssignFromObject(RyFocusedStack, stack);
    }
    void TearDown() override
    {
        RyObjectHandle::AssignFromObject(RyFocusedStack, nullptr);
        RyToolTipFree();
        RyScreenContextGet().ClearTimedMessages();
        StackFixture::TearDown();
    }
    // The pending tip messages: how many, and the delay of the last one in milliseconds.
    size_t PendingTips(double *r_delay_ms = nullptr) const
    {
        size_t count = 0;
        for (const RyPendingMessage &entry : RyScreenContextGet().GetTimedMessages())
            if (entry.target == tip->GetHandle())
            {
                count++;
                // Fire times are in seconds, so the difference is scaled to milliseconds. It comes
                // out a little under the full delay, because the clock has moved on since the
                // message was posted.
                if (r_delay_ms != nullptr)
                    *r_delay_ms = (entry.fire_time - RyScreenGetCurrentTime()) * 1000;
            }
        return count;
    }
    // Runs the timed messages as if the given seconds had gone by.
    void Elapse(double seconds)
    {
        double now = RyScreenGetCurrentTime() + seconds, next = now + 60;
        // The time is worked out afresh for each pass, so it stays the given distance ahead of the
        // real clock until no more messages are handled.
        while (RyScreenContextGet().HandlePendingMessages(now, next, false))
            now = RyScreenGetCurrentTime() + seconds;
    }
    void Enter()
    {
        control->MouseEnter();
        // The point (12, 12) lies just inside the control, whose rectangle starts at (10, 10). A
        // failed assertion here ends only this helper, not the test that called it.
        ASSERT_TRUE(control->MouseMove(12, 12));
    }
};

TEST_F(ToolTipTest, RestingOnAControlShowsItsTipAfterTheDelay)
{
    RyToolTipDelay = 800;
    Enter();
    double delay = 0;
    ASSERT_EQ(PendingTips(&delay), 1u);
    // The delay must come from the 800 set above and not from the fixture's 500. The 100 ms of
    // slack allows for the time between posting and reading.
    EXPECT_GT(delay, 700);
    EXPECT_LE(delay, 800);
    EXPECT_FALSE(tip->IsShowing());
    EXPECT_EQ(tip->GetTarget(), control);
    // Elapse counts from the real clock, so successive calls do not add up: this one looks at 0.1
    // s, before the 0.8 s delay has run out, and the next at 1 s, after it.
    Elapse(0.1);
    EXPECT_FALSE(tip->IsShowing());
    Elapse(1);
    EXPECT_TRUE(tip->IsShowing());
    EXPECT_EQ(Utf8(TextOf(tip->GetText())), "Saves the card");
    EXPECT_EQ(PendingTips(), 0u);
}

TEST_F(ToolTipTest, NoTipIsAwaitedWithoutTextOrDelayOrBrowseTool)
{
    struct Row
    {
        const char *name;
        const char *text;
        uint16_t delay;
        uint32_t tool;
    };
    // Each row takes away one condition and leaves the other two met, so a tip that is awaited
    // points to the condition that was missed.
    const Row rows[] = {
        {"no tool tip", "", 500, kRyToolBrowse},
        {"a delay of 0", "Tip", 0, kRyToolBrowse},
        {"the pointer tool", "Tip", 500, kRyToolPointer},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        control->SetToolTip(MakeString(row.text));
        RyToolTipDelay = row.delay;
        RyCurrentTool = row.tool;
        Enter();
        EXPECT_EQ(PendingTips(), 0u);
        EXPECT_EQ(tip->GetTarget(), nullptr);
        // The control gives up the mouse so that the next row's Enter is a fresh arrival. The tool
        // is then put back, since it is global and would carry into later tests.
        RyControl::ReleaseMouseControl();
        RyCurrentTool = kRyToolBrowse;
    }
}

TEST_F(ToolTipTest, LeavingClickingOrTypingClearsTheTip)
{
    struct Row
    {
        const char *name;
        // A plain function pointer holds a lambda only if it captures nothing, so the card is
        // passed as an argument.
        void (*act)(RyCard &);
    };
    const Row rows[] = {
        {"leaving the control", [](RyCard &) { RyControl::ReleaseMouseControl(); }},
        {"a click", [](RyCard &card) { (void)card.MouseDown(1); }},
        {"a key", [](RyCard &card) { (void)card.KeyDown("a", 'a'); }},
    };
    for (const Row &row : rows)
        for (bool shown : {false, true})
        {
            SCOPED_TRACE(std::string(row.name) + (shown ? " while shown" : " while waiting"));
            // After a click or a key the control still has the mouse, so it is released here to
            // make the next Enter count as a new one.
            RyControl::ReleaseMouseControl();
            Enter();
            if (shown) Elapse(1);
            ASSERT_EQ(tip->IsShowing(), shown);
            row.act(*card);
            EXPECT_FALSE(tip->IsShowing());
            EXPECT_EQ(tip->GetTarget(), nullptr);
            // In the waiting case this shows that the message was cancelled. In the shown case it
            // was already delivered, and nothing may have been posted in its place.
            EXPECT_EQ(PendingTips(), 0u);
            // Moving on over the control brings no tip back before the pointer enters again.
            (void)control->MouseMove(14, 14);
            Elapse(1);
            EXPECT_FALSE(tip->IsShowing());
        }
}

TEST_F(ToolTipTest, ANewTextShowsAtOnceOnlyOnAShowingTip)
{
    Enter();
    Elapse(1);
    // No time is made to pass after this call, so the new text has to reach the showing tip
    // directly and not through another delay.
    control->SetToolTip(MakeString("Saves every card"));
    EXPECT_TRUE(tip->IsShowing());
    EXPECT_EQ(Utf8(TextOf(tip->GetText())), "Saves every card");
    control->SetToolTip(MakeString(""));
    EXPECT_FALSE(tip->IsShowing());
    EXPECT_EQ(tip->GetTarget(), nullptr);
}

TEST_F(ToolTipTest, ATipWaitingForADeletedControlNeverShows)
{
    Enter();
    // The control leaves both the card and the stack before it is deleted. The pending message is
    // addressed to the tip, not to the control, so it can still come due afterwards and must cope
    // with a target that is gone.
    card->DetachControl(control);
    stack->RemoveControl(control);
    delete control;
    Elapse(1);
    EXPECT_FALSE(tip->IsShowing());
    EXPECT_EQ(PendingTips(), 0u);
}

TEST_F(ToolTipTest, AnotherControlsTextDoesNotReachTheTip)
{
    TestControl *other = Add();
    other->SetRect({100, 100, 20, 20});
    Enter();
    // The other control's text changes while the tip waits for the first one, so the tip that
    // appears must still carry the first control's text.
    other->SetToolTip(MakeString("Other"));
    Elapse(1);
    EXPECT_EQ(Utf8(TextOf(tip->GetText())), "Saves the card");
}

TEST_F(ToolTipTest, ClosingTheCardForgetsTheTipsOfItsControls)
{
    for (bool shown : {false, true})
    {
        SCOPED_TRACE(shown ? "while shown" : "while waiting");
        RyControl::ReleaseMouseControl();
        // The first pass leaves the card closed, so the second has to open it again before the
        // pointer can enter.
        if (card->GetOpenCount() == 0) (void)card->Open();
        Enter();
        if (shown) Elapse(1);
        ASSERT_EQ(tip->GetTarget(), control);
        // Opens are counted, so one Close may not be enough; the card is closed only when the
        // count reaches 0.
        while (card->GetOpenCount() != 0)
            (void)card->Close();
        EXPECT_FALSE(tip->IsShowing());
        EXPECT_EQ(tip->GetTarget(), nullptr);
        EXPECT_EQ(PendingTips(), 0u);
        // Letting the delay run out after the close makes sure that no leftover message brings the
        // tip back.
        Elapse(1);
        EXPECT_FALSE(tip->IsShowing());
    }
}

TEST_F(ToolTipTest, ClosingAnotherCardKeepsTheTip)
{
    RyCard *other = new RyCard;
    other->SetId(stack->NextObjectId());
    stack->AddCard(other);
    (void)other->Open();
    // The other card is opened before the pointer enters and closed after it, so its close falls
    // while the tip is waiting for a control on the first card.
    Enter();
    (void)other->Close();
    EXPECT_EQ(tip->GetTarget(), control);
    EXPECT_EQ(PendingTips(), 1u);
}

} // namespace
