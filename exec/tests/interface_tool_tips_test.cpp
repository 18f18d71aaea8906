// The "toolTipDelay" global reads and writes the delay the tool-tip stack waits for.
#include <gtest/gtest.h>

#include "script/tests/command_run_support.h"
#include "stack/window/tool_tip.h"

namespace
{

// Checks that a script's toolTipDelay and the engine's RyToolTipDelay are the same setting, in
// both directions and at zero.
class ToolTipDelayTest : public CommandRunTest
{
  protected:
    void TearDown() override
    {
        // The variable is global and outlives the fixture, so the 500 that both tests count on is
        // put back by hand.
        RyToolTipDelay = 500;
        CommandRunTest::TearDown();
    }
};

TEST_F(ToolTipDelayTest, ReadsAndSetsTheDelayTipsWaitFor)
{
    EXPECT_EQ(Run("put the tooltipdelay into gOut"), "500");
    EXPECT_EQ(Run("set the toolTipDelay to 800\nput the tooltipdelay into gOut"), "800");
    EXPECT_EQ(RyToolTipDelay, 800);
    EXPECT_EQ(Run("set the toolTipDelay to 0\nput the tooltipdelay into gOut"), "0");
    EXPECT_EQ(RyToolTipDelay, 0);
    EXPECT_EQ(FirstExecError(), "");
}

TEST_F(ToolTipDelayTest, ANumberOutsideSixteenBitsLeavesTheDelay)
{
    // 70000 is above 65535, the largest unsigned sixteen-bit number.
    Run("set the toolTipDelay to 70000");
    EXPECT_NE(FirstExecError(), "");
    EXPECT_EQ(RyToolTipDelay, 500);
}

} // namespace
