// A handler that calls itself without end, run on a main-loop fiber: the stack check measures
// against the fiber's own stack, so the script ends in execution error 2 before the fiber's guard
// page is reached, however high the recursion limit is set; back on the thread's own stack, the
// check measures against that one again.
#include <gtest/gtest.h>

#include "objects/object/object.h"
#include "platform/host/host_fiber.h"
#include "script/tests/exec_script_support.h"

namespace
{

class FiberRecursionTest : public ScriptRunTest
{
  protected:
    HostFiber *home = nullptr;
    RyExecStatus status = kRyExecStatusNormal;
    const char *message = "dive";

    static void Dive(void *argument)
    {
        FiberRecursionTest &test = *static_cast<FiberRecursionTest *>(argument);
        test.status = test.Send(test.message);
        HostFiberSwitchTo(test.home);
    }
};

TEST_F(FiberRecursionTest, RunawayRecursionOnAFiberEndsInErrorTwo)
{
    ASSERT_EQ(Compile("on dive\ndive\nend dive"), "");
    ASSERT_TRUE(HostFiberConvertThread(home));
    uint32_t kept = RyRecursionLimit;
    RyRecursionLimit = UINT32_MAX;
    HostFiber *fiber;
    ASSERT_TRUE(HostFiberCreate(1024 * 1024, Dive, this, fiber));
    HostFiberSwitchTo(fiber);
    HostFiberDelete(fiber);
    RyRecursionLimit = kept;
    EXPECT_EQ(status, kRyExecStatusError);
    EXPECT_EQ(ExecErrorText().substr(0, 6), "2,0,0\n") << ExecErrorText().substr(0, 80);
}

// The bounds of the stack a handler last ran on are kept until the next switch: a handler run on
// a fiber first must not leave the fiber's bounds for a runaway recursion on the thread's own
// stack, which would then run off its end.
TEST_F(FiberRecursionTest, EachStackIsMeasuredAgainstItsOwnBounds)
{
    ASSERT_EQ(Compile("on dive\ndive\nend dive\non shallow\nend shallow"), "");
    ASSERT_TRUE(HostFiberConvertThread(home));
    message = "shallow";
    HostFiber *fiber;
    ASSERT_TRUE(HostFiberCreate(1024 * 1024, Dive, this, fiber));
    HostFiberSwitchTo(fiber);
    HostFiberDelete(fiber);
    EXPECT_EQ(status, kRyExecStatusNormal) << ExecErrorText();
    uint32_t kept = RyRecursionLimit;
    RyRecursionLimit = UINT32_MAX;
    status = Send("dive");
    RyRecursionLimit = kept;
    EXPECT_EQ(status, kRyExecStatusError);
    EXPECT_EQ(ExecErrorText().substr(0, 6), "2,0,0\n") << ExecErrorText().substr(0, 80);
}

} // namespace
