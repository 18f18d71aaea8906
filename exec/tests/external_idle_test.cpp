// A classic external's idle callback: installed on the default stack, it runs before each
// "idle" the open, focused stack sends itself, at the idle rate the external chose, until that
// send fails or the external goes.
#include <gtest/gtest.h>

#include <string>

#include "exec/tests/external_test_support.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

int IdleRuns()
{
    return LibraryCounter("xidleRuns", RY_TEST_XIDLE);
}

class ExternalIdleTest : public ExternalStackTest
{
  protected:
    uint32_t m_saved_rate = 0;

    void SetUp() override
    {
        ExternalStackTest::SetUp();
        m_saved_rate = RyIdleRate;
        m_stack->SetExternals(Text(RY_TEST_XIDLE));
        m_stack->OpenWindow(kRyStackModeTopLevel);
        m_stack->KeyFocusIn();
        RyScreenContextGet().ClearTimedMessages();
    }
    void TearDown() override
    {
        RyScreenContextGet().ClearTimedMessages();
        RyObjectHandle::AssignFromObject(RyFocusedStack, nullptr);
        RyIdleRate = m_saved_rate;
        ExternalStackTest::TearDown();
    }

    std::string Run(const std::string &body, const std::string &more = "")
    {
        return RunInStack(body, more);
    }
    // The pending "idle" messages to the stack.
    uint32_t PendingIdles() const
    {
        uint32_t count = 0;
        for (const RyPendingMessage &entry : RyScreenContextGet().GetTimedMessages())
            if (RyObjectHandle::Get(entry.target) == m_stack &&
                RyNameIsEqualToCaseless(entry.message, kRyIdleName))
                count++;
        return count;
    }
    // Fires timed messages as they fall due until the idle function has run `runs` more
    // times, or a second has gone by.
    void IdleFor(int runs)
    {
        int goal = IdleRuns() + runs;
        double deadline = RyScreenGetCurrentTime() + 1.0;
        RyScreenContext &screen = RyScreenContextGet();
        while (IdleRuns() < goal && RyScreenGetCurrentTime() < deadline &&
               screen.PendingMessageCount() != 0)
        {
            double now = RyScreenGetCurrentTime(), next = now + 1.0;
            (void)screen.HandlePendingMessages(now, next, true);
        }
    }
};

TEST_F(ExternalIdleTest, TheCallbackRunsBeforeEachIdleAtTheRateTheExternalSets)
{
    Run("xIdleRate 5\nxIdleStart", "global gIdles\non idle\nadd 1 to gIdles\nend idle");
    ASSERT_EQ(m_status, kRyExecStatusNormal);
    EXPECT_EQ(RyIdleRate, 5u);
    ASSERT_EQ(PendingIdles(), 1u);
    double due = RyScreenContextGet().GetTimedMessages().front().fire_time;
    EXPECT_LE(due, RyScreenGetCurrentTime() + 0.005);

    int before = IdleRuns();
    IdleFor(3);
    EXPECT_EQ(IdleRuns(), before + 3);
    EXPECT_EQ(Global("gIdles"), "3");
    EXPECT_EQ(PendingIdles(), 1u);

    // Taken away, the stack idles only for its script.
    Run("xIdleStop");
    EXPECT_EQ(m_status, kRyExecStatusNormal);
    IdleFor(1);
    EXPECT_EQ(IdleRuns(), before + 3);
}

TEST_F(ExternalIdleTest, ASendThatFailsEndsTheCycle)
{
    Run("xIdleRate 1\nxIdleStart",
        "global gIdles\non idle\nadd 1 to gIdles\nif gIdles is 2 then throw \"enough\"\nend idle");
    int before = IdleRuns();
    IdleFor(5);
    EXPECT_EQ(IdleRuns(), before + 2);
    EXPECT_EQ(Global("gIdles"), "2");
    EXPECT_EQ(PendingIdles(), 0u);
}

TEST_F(ExternalIdleTest, AStackWithoutTheFocusOrClosedRunsNothing)
{
    Run("xIdleRate 1\nxIdleStart");
    int before = IdleRuns();
    m_stack->KeyFocusOut();
    IdleFor(1);
    EXPECT_EQ(IdleRuns(), before);
    EXPECT_EQ(PendingIdles(), 0u);
    // The focus back, the cycle starts again.
    m_stack->KeyFocusIn();
    EXPECT_EQ(PendingIdles(), 1u);
    IdleFor(1);
    EXPECT_EQ(IdleRuns(), before + 1);
    m_stack->CloseWindow();
    IdleFor(1);
    EXPECT_EQ(IdleRuns(), before + 1);
}

TEST_F(ExternalIdleTest, TheCallbackGoesWithTheExternal)
{
    Run("xIdleRate 1\nxIdleStart");
    EXPECT_TRUE(m_stack->WantsIdle());
    m_stack->CloseWindow();
    EXPECT_FALSE(m_stack->WantsIdle());
    // Loaded again, slot 2 keeps the rate within the property's range.
    m_stack->OpenWindow(kRyStackModeTopLevel);
    Run("xIdleRate 0");
    EXPECT_EQ(RyIdleRate, 1u);
    Run("xIdleRate 100000");
    EXPECT_EQ(RyIdleRate, 65535u);
}

} // namespace
