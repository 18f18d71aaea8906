// The interrupt signal raises the flag once; taking it lowers it again.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "platform/host/host_interrupt.h"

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
