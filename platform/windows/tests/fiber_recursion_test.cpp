// A handler that calls itself without end, run on a main-loop fiber: the stack check measures
// against the fiber's own stack, so the script ends in execution error 2 before the fiber's guard
// page is reached, however high the recursion limit is set.
#include <gtest/gtest.h>

#include "objects/object.h"
#include "platform/host/host_fiber.h"
#include "script/tests/exec_script_support.h"

namespace
{

class FiberRecursionTest : public ScriptRunTest
{
  protected:
    HostFiber *home = nullptr;
    RyExecStatus status = kRyExecStatusNormal;

    static void Dive(void *argument)
    {
        FiberRecursionTest &test = *static_cast<FiberRecursionTest *>(argument);
        test.status = test.Send("dive");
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

} // namespace
