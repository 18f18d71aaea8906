// A wait asleep with nothing due wakes when a channel's descriptor becomes readable, runs the
// channel's handler on its own thread, and an any-event wait then ends: the way a second
// process's relaunch request reaches an instance that sleeps in its main loop.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

#include "objects/system/wait_channels.h"
#include "platform/interface/screen_context.h"
#include "platform/linux/windows_screen.h"

namespace
{

int s_read_end = -1;
int s_served = 0;

void Drain()
{
    char byte;
    // A handler may be called with nothing pending: the pipe is non-blocking for that.
    if (read(s_read_end, &byte, 1) == 1) s_served++;
}

TEST(WaitChannels, AnAnyEventWaitWakesForAReadableChannel)
{
    const struct
    {
        const char *name;
        bool windows;
    } rows[] = {{"screen without a window system", false}, {"window system's screen", true}};
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        int ends[2];
        ASSERT_EQ(pipe2(ends, O_NONBLOCK), 0);
        s_read_end = ends[0];
        s_served = 0;
        std::unique_ptr<RyScreenContext> screen;
        if (row.windows)
        {
            auto *windows = new RyWindowsScreen;
            ASSERT_TRUE(windows->Open());
            screen.reset(windows);
        }
        else
            screen = std::make_unique<RyScreenContext>();
        ASSERT_TRUE(RyWaitAddChannel(ends[0], Drain));
        std::thread writer(
            [&]
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                EXPECT_EQ(write(ends[1], "x", 1), 1);
            });
        double start = RyScreenGetCurrentTime();
        EXPECT_FALSE(screen->Wait(30, true, true));
        writer.join();
        EXPECT_EQ(s_served, 1);
        EXPECT_LT(RyScreenGetCurrentTime() - start, 10);
        // Removed, the channel no longer wakes anything: a short wait runs its whole time.
        RyWaitRemoveChannel(ends[0]);
        EXPECT_EQ(write(ends[1], "y", 1), 1);
        start = RyScreenGetCurrentTime();
        EXPECT_FALSE(screen->Wait(0.1, true, true));
        EXPECT_GE(RyScreenGetCurrentTime() - start, 0.1);
        EXPECT_EQ(s_served, 1);
        close(ends[0]);
        close(ends[1]);
    }
}

TEST(WaitChannels, TheTableHoldsAFewChannelsAndReplacesAHandler)
{
    for (int descriptor = 100; descriptor < 100 + int(kRyWaitLargestChannelCount); descriptor++)
        ASSERT_TRUE(RyWaitAddChannel(descriptor, Drain));
    EXPECT_FALSE(RyWaitAddChannel(99, Drain));
    EXPECT_TRUE(RyWaitAddChannel(100, Drain));
    int descriptors[kRyWaitLargestChannelCount];
    EXPECT_EQ(RyWaitGetChannels(descriptors), kRyWaitLargestChannelCount);
    for (int descriptor = 100; descriptor < 100 + int(kRyWaitLargestChannelCount); descriptor++)
        RyWaitRemoveChannel(descriptor);
    EXPECT_EQ(RyWaitGetChannels(descriptors), 0u);
    EXPECT_FALSE(RyWaitServeChannels());
}

} // namespace
