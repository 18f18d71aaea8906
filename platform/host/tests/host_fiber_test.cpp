// Fibers: switching there and back, the reserve asked for and the default, reservations made to
// fail, the stack bounds seen on a fiber, the count of switches, and the guard page below every
// fiber stack.
#include <gtest/gtest.h>

#include <string>

#include "platform/host/host_fiber.h"
#include "platform/host/host_stack.h"

namespace
{

struct Shuttle
{
    HostFiber *home;
    std::string log;
    uintptr_t low, high, position;
};

void Visit(void *argument)
{
    Shuttle &shuttle = *static_cast<Shuttle *>(argument);
    for (int round = 0;; round++)
    {
        shuttle.log += "f" + std::to_string(round);
        EXPECT_TRUE(HostStackGetBounds(shuttle.low, shuttle.high));
        shuttle.position = HostStackGetPosition();
        HostFiberSwitchTo(shuttle.home);
    }
}

TEST(HostFiber, SwitchesThereAndBack)
{
    Shuttle shuttle;
    ASSERT_TRUE(HostFiberConvertThread(shuttle.home));
    HostFiber *fiber;
    ASSERT_TRUE(HostFiberCreate(100000, Visit, &shuttle, fiber));
    EXPECT_GE(HostFiberGetReserve(fiber), 100000u);
    HostFiberSwitchTo(fiber);
    shuttle.log += "m";
    // Every switch, there or back, moves the count on; switching to the running fiber does not.
    uint64_t switches = HostFiberGetSwitchCount();
    HostFiberSwitchTo(shuttle.home);
    EXPECT_EQ(HostFiberGetSwitchCount(), switches);
    HostFiberSwitchTo(fiber);
    EXPECT_EQ(HostFiberGetSwitchCount(), switches + 2);
    EXPECT_EQ(shuttle.log, "f0mf1");
    EXPECT_EQ(HostFiberGetCurrent(), shuttle.home);
    // Seen from the fiber, the stack is the fiber's own.
    EXPECT_EQ(shuttle.high - shuttle.low, HostFiberGetReserve(fiber));
    EXPECT_GT(shuttle.position, shuttle.low);
    EXPECT_LT(shuttle.position, shuttle.high);
    HostFiberDelete(fiber);
}

TEST(HostFiber, ReserveOfZeroAndReservationsMadeToFail)
{
    HostFiber *home, *fiber;
    ASSERT_TRUE(HostFiberConvertThread(home));
    ASSERT_TRUE(HostFiberCreate(0, Visit, nullptr, fiber));
    EXPECT_EQ(HostFiberGetReserve(fiber), HostFiberGetDefaultReserve());
    HostFiberDelete(fiber);
    HostFiberSetReserveLimit(3 * 1024 * 1024);
    EXPECT_FALSE(HostFiberCreate(4 * 1024 * 1024, Visit, nullptr, fiber));
    EXPECT_TRUE(HostFiberCreate(3 * 1024 * 1024, Visit, nullptr, fiber));
    HostFiberDelete(fiber);
    HostFiberSetReserveLimit(0);
}

// Deep enough to run off any fiber stack.
int Recurse(int depth)
{
    volatile char frame[1024];
    frame[0] = char(depth);
    return depth > 1000000 ? frame[0] : Recurse(depth + 1) + frame[0];
}

void Overflow(void *)
{
    Recurse(0);
}

void OverflowOnAFiber()
{
    HostFiber *home, *fiber;
    if (HostFiberConvertThread(home) && HostFiberCreate(65536, Overflow, nullptr, fiber))
        HostFiberSwitchTo(fiber);
}

TEST(HostFiberDeathTest, OverflowStopsOnTheGuardPage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(OverflowOnAFiber(), "");
}

} // namespace
