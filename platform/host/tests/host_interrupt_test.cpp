// The interrupt signal raises the flag once; taking it lowers it again.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "platform/host/host_interrupt.h"
#include "platform/host/host_messages.h"

TEST(HostInterrupt, TheSignalRaisesTheFlagOnceAndTakingLowersIt)
{
    ASSERT_TRUE(HostInterruptInstall());
    ASSERT_TRUE(HostInterruptInstall());
    (void)HostInterruptTake();
    EXPECT_FALSE(HostInterruptIsPending());
    ASSERT_EQ(std::raise(SIGINT), 0);
    EXPECT_TRUE(HostInterruptIsPending());
    EXPECT_TRUE(HostInterruptTake());
    EXPECT_FALSE(HostInterruptTake());
    ASSERT_EQ(std::raise(SIGINT), 0);
    EXPECT_TRUE(HostInterruptTake());
    EXPECT_FALSE(HostInterruptIsPending());
}

// A wait sleeping on messages wakes as the signal arrives; the wake is emptied and the flag
// left for the abort check, so that the next wait sleeps again.
TEST(HostInterrupt, TheSignalWakesTheMessageWait)
{
    ASSERT_TRUE(HostInterruptInstall());
    (void)HostInterruptTake();
    HostInterruptDrainWake();
    HostMessagesClear();
    ASSERT_GE(HostInterruptGetWakeDescriptor(), 0);
    EXPECT_EQ(HostMessagesWait(0, nullptr, nullptr, 0), kHostWaitTimedOut);
    ASSERT_EQ(std::raise(SIGINT), 0);
    EXPECT_EQ(HostMessagesWait(-1, nullptr, nullptr, 0), kHostWaitInterrupt);
    EXPECT_TRUE(HostInterruptIsPending());
    EXPECT_EQ(HostMessagesWait(0, nullptr, nullptr, 0), kHostWaitTimedOut);
    EXPECT_TRUE(HostInterruptTake());
}

TEST(HostInterruptDeathTest, ASecondSignalBeforeTheFirstWasTakenEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!HostInterruptInstall()) std::_Exit(3);
            (void)std::raise(SIGINT);
            (void)std::raise(SIGINT);
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGINT), "");
}
