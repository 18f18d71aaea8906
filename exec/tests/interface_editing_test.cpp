// The "centered" global reads and sets whether a resize with the pointer keeps the middle.
#include <gtest/gtest.h>

#include "script/tests/command_run_support.h"
#include "stack/window/engine_view.h"

namespace
{

class CenteredTest : public CommandRunTest
{
  protected:
    void TearDown() override
    {
        RyCentered = false;
        CommandRunTest::TearDown();
    }
};

TEST_F(CenteredTest, ReadsAndSetsTheResizeSetting)
{
    EXPECT_EQ(Run("put the centered into gOut"), "false");
    EXPECT_EQ(Run("set the centered to true\nput the centered into gOut"), "true");
    EXPECT_TRUE(RyCentered);
    Run("set the centered to \"sideways\"");
    EXPECT_NE(FirstExecError(), "");
    EXPECT_TRUE(RyCentered) << "a value that is no boolean changes nothing";
}

} // namespace
