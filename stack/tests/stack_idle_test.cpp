// A stack's own "idle": the hook runs with the stack before each "idle" it sends itself, and the
// next is queued after the idle rate, but only while the stack is open, has the focus and is
// under the browse tool; any other timed message goes along the message path.
#include <string>
#include <vector>

#include "objects/engine/predefined_names.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "stack/window/engine_view.h"
#include "stack_test_support.h"

namespace
{

// Each test starts with the stack open at top level, focused, and with nothing queued or logged.
// Those are conditions under which an "idle" is queued, so a test can take one away and see the
// effect of that alone.
class StackIdleTest : public StackFixture
{
  protected:
    // Static because Hook is a plain function that cannot reach the fixture; it outlives a test,
    // so SetUp empties it.
    static inline std::vector<RyStack *> s_heard;

    void SetUp() override
    {
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        StackFixture::SetUp();
        s_heard.clear();
        stack->OpenWindow(kRyStackModeTopLevel);
        stack->KeyFocusIn();
        // Emptied after opening and focusing, so that whatever those two steps queued or logged is
        // not counted by a test.
        RyScreenContextGet().ClearTimedMessages();
        MessageLog().clear();
    }
    void TearDown() override
    {
        RyScreenContextGet().ClearTimedMessages();
        // The focused stack and the current tool are globals, so they are put back for the tests
        // that follow.
        RyObjectHandle::AssignFromObject(RyFocusedStack, nullptr);
        RyCurrentTool = kRyToolBrowse;
        stack->CloseWindow();
        StackFixture::TearDown();
        RyPredefinedNamesFinalize();
    }
    static void Hook(RyStack &stack, void *context)
    {
        s_heard.push_back(&stack);
        *static_cast<int *>(context) += 1;
    }
    // Matches on both target and name, so other timed messages in the queue do not count.
    uint32_t PendingIdles() const
    {
        uint32_t count = 0;
        for (const RyPendingMessage &entry : RyScreenContextGet().GetTimedMessages())
            if (RyObjectHandle::Get(entry.target) == stack &&
                RyNameIsEqualToCaseless(entry.message, kRyIdleName))
                count++;
        return count;
    }
};

TEST_F(StackIdleTest, TheHookRunsBeforeTheIdleTheStackSendsItself)
{
    int runs = 0;
    stack->SetIdleCallback(Hook, &runs);
    stack->SetIdleCallback(Hook, &runs);
    // Registering twice leaves one "idle" on its way, due after the idle rate.
    EXPECT_EQ(PendingIdles(), 1u);
    double due = RyScreenContextGet().GetTimedMessages().front().fire_time;
    // Fire times are in seconds and the idle rate in milliseconds: a rate of 200 would be due 0.2
    // later. The tolerance covers the time that passes between queueing and reading the clock.
    EXPECT_NEAR(due - RyScreenGetCurrentTime(), RyIdleRate / 1000.0, 0.05);
    // The queue is emptied so that the one "idle" counted at the end can only be the one Timer
    // queued.
    RyScreenContextGet().ClearTimedMessages();

    stack->Timer(kRyIdleName, nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(s_heard, std::vector<RyStack *>{stack});
    EXPECT_EQ(MessageLog(), std::vector<std::string>{"root idle"});
    EXPECT_EQ(PendingIdles(), 1u);
}

TEST_F(StackIdleTest, NothingHappensOutsideTheConditions)
{
    int runs = 0;
    stack->SetIdleCallback(Hook, &runs);
    struct Row
    {
        const char *name;
        void (*arrange)(RyStack &);
        void (*restore)(RyStack &);
    };
    // The tool row leaves the stack open in editable mode, since its restore only resets the tool;
    // the "closed" row starts from there.
    const Row rows[] = {
        {"without the focus", [](RyStack &s) { s.KeyFocusOut(); },
         [](RyStack &s) { s.KeyFocusIn(); }},
        {"under another tool",
         [](RyStack &s)
         {
             s.CloseWindow();
             s.OpenWindow(kRyStackModeEditable);
             s.KeyFocusIn();
             RyCurrentTool = kRyToolPointer;
         },
         [](RyStack &) { RyCurrentTool = kRyToolBrowse; }},
        {"closed", [](RyStack &s) { s.CloseWindow(); },
         [](RyStack &s)
         {
             s.OpenWindow(kRyStackModeTopLevel);
             s.KeyFocusIn();
         }},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        row.arrange(*stack);
        // Losing the focus or reopening may itself queue or log something, so both are emptied
        // between arranging and the timer.
        RyScreenContextGet().ClearTimedMessages();
        MessageLog().clear();
        stack->Timer(kRyIdleName, nullptr);
        // The count is not reset between rows, so it must stay 0 throughout.
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(PendingIdles(), 0u);
        for (const std::string &line : MessageLog())
            EXPECT_EQ(line.find("idle"), std::string::npos) << line;
        row.restore(*stack);
    }
    // Without the hook nor an "idle" handler the stack wants nothing.
    stack->SetIdleCallback(nullptr, nullptr);
    EXPECT_FALSE(stack->WantsIdle());
    RyScreenContextGet().ClearTimedMessages();
    stack->Timer(kRyIdleName, nullptr);
    EXPECT_EQ(PendingIdles(), 0u);
}

TEST_F(StackIdleTest, OtherTimedMessagesGoAlongTheMessagePath)
{
    RyOwned<RyName> other = MakeName("tick");
    // Posted through the screen's queue instead of calling Timer directly, so the delivery of a
    // due message is covered too.
    ASSERT_TRUE(RyScreenContextGet().PostMessageNow(stack->GetHandle(), other, nullptr));
    double now = RyScreenGetCurrentTime(), next = now + 1;
    EXPECT_TRUE(RyScreenContextGet().HandlePendingMessages(now, next, true));
    EXPECT_EQ(MessageLog(), std::vector<std::string>{"root tick"});
}

} // namespace
