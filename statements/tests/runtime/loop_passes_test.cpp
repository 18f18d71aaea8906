// Loop passes and the put of a whole variable take short cuts: the interrupt signal is polled
// every few passes only, and a number replacing a number is stored without a call. These are
// the answers the short cuts must not change.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "objects/engine/watched_variables.h"
#include "platform/host/host_interrupt.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "script/tests/command_run_support.h"

namespace
{

// Runs small scripts and compares what they leave behind with fixed answers, first from a table of
// loops and puts, then from one long loop broken off by SIGINT. The interrupt test points the
// engine's watched-variable table at an array on its own stack and sets a debugger hook that
// raises the signal from inside a store. That table, the hook and any pending interrupt belong to
// the whole process, so the fixture saves the hook before a test and puts everything back after
// it.
class LoopPassesTest : public CommandRunTest
{
  protected:
    void SetUp() override
    {
        CommandRunTest::SetUp();
        m_saved_hook = RyDebugWatchVariable;
    }
    void TearDown() override
    {
        // The table may still point at an array of a test body that has already returned, also
        // when an ASSERT left it early, so it is cleared before the base class tears down.
        RyWatchedVariables = nullptr;
        RyWatchedVariableCount = 0;
        RyDebugWatchVariable = m_saved_hook;
        (void)HostInterruptTake();
        (void)RyScreenContext::AbortKeyPressed();
        CommandRunTest::TearDown();
    }

    void (*m_saved_hook)(RyExecContext &, RyValueRef, RyNameRef) = nullptr;
};

TEST_F(LoopPassesTest, LoopsAndPutsKeepTheirAnswers)
{
    const CommandRow rows[] = {
        {"a body changing the count runs the count it began with",
         "put 3 into n\nrepeat n times\nadd 1 to n\nput \"x\" after gOut\nend repeat", "xxx"},
        {"exit repeat leaves at once",
         "repeat 10 times\nput \"x\" after gOut\nif gOut is \"xx\" then exit repeat\nend repeat",
         "xx"},
        {"next repeat skips the rest of the pass",
         "repeat with i = 1 to 4\nif i mod 2 = 0 then next repeat\nput i after gOut\nend repeat",
         "13"},
        {"a number overwrites a number",
         "repeat with i = 1 to 3\nput i * 2 into t\nend repeat\nput t into gOut", "6"},
        {"a number overwrites a text", "put \"abc\" into t\nput 5 into t\nput t + 1 into gOut",
         "6"},
        {"a text overwrites a number", "put 5 into t\nput \"abc\" into t\nput t into gOut", "abc"},
        {"a number ends an unquoted literal", "put t into gA\nput 4 into t\nput gA & t into gOut",
         "t4"},
        {"the same literal each pass leaves the literal whole",
         "repeat 3 times\nput \"x\" into t\nput \"y\" after t\nend repeat\nput t into gOut", "xy"},
        {"a text put into itself stays apart from its source",
         "put \"a\" into t\nput \"b\" after t\nput t into u\nput u into u\nput \"c\" after u\n"
         "put t & \",\" & u into gOut",
         "ab,abc"},
        {"a number into a global", "put 5 into gOut\nput 6 into gOut", "6"},
        {"a number through a by-reference parameter",
         "put \"a\" into t\nbump t\nbump t\nput t into gOut", "8"},
        {"a number through a by-reference element",
         "put 1 into t[\"k\"]\nbump t[\"k\"]\nput t[\"k\"] & \",\" & the number of lines of the "
         "keys "
         "of t into gOut",
         "8,1"},
        {"a local of a recursive call is its own", "put deep(3) into gOut", "3"},
    };
    // bump stores 7 and then 8 whatever it is given, so two calls still end at 8. deep fills t
    // before it recurses, so deep(3) answers 3 only if the inner calls' 2, 1 and 0 stay out of the
    // outer t.
    const char *handlers = "on bump @x\nput 7 into x\nput x + 1 into x\nend bump\n"
                           "function deep n\nput n into t\nif n > 0 then get deep(n - 1)\n"
                           "return t\nend deep\n";
    for (const CommandRow &row : rows)
    {
        EXPECT_EQ(Run(row.body, handlers), row.expected) << row.name;
        EXPECT_EQ(FirstExecError(), "") << row.name;
    }
}

// The debugger's hook, which raises the interrupt signal at the fifth change it is told of.
struct Watcher
{
    // The hook's signature has no room for a context, so the count is static and has to be reset
    // before a run.
    static inline int told = 0;
    static void Hook(RyExecContext &, RyValueRef, RyNameRef)
    {
        if (++told == 5) (void)std::raise(SIGINT);
    }
};

TEST_F(LoopPassesTest, TheInterruptSignalStopsALoopWithinAFewPasses)
{
    // Without the engine's handler in place, the raise in the hook would end the test process by
    // SIGINT's default action.
    ASSERT_TRUE(HostInterruptInstall());
    (void)HostInterruptTake();
    ASSERT_TRUE(RyAllowInterrupts);
    RyOwned<RyName> watched;
    ASSERT_TRUE(RyNameCreateWithNativeChars("gCount", 6, watched.out()));
    RyWatchedVariable entries[] = {{nullptr, nullptr, watched, nullptr}};
    RyWatchedVariables = entries;
    RyWatchedVariableCount = 1;
    RyDebugWatchVariable = Watcher::Hook;
    Watcher::told = 0;
    // Every pass stores a number over a number, and the debugger is still told of each.
    (void)Run("global gCount\nput 0 into gCount\n"
              "repeat 100000 times\nput gCount + 1 into gCount\nend repeat");
    EXPECT_EQ(FirstExecError(), "488");
    int passes = std::stoi(Global("gCount"));
    // The opening put of 0 is told as well as each pass, so the count is one above gCount: at the
    // raise it is 5 and the loop is in pass 4.
    EXPECT_EQ(Watcher::told, passes + 1);
    EXPECT_GE(passes, 4);
    // The signal comes during pass 4, so up to 16 further passes may run before a poll sees it.
    EXPECT_LE(passes, 4 + 16);
    EXPECT_FALSE(RyScreenContext::AbortKeyIsPending());
}

} // namespace
