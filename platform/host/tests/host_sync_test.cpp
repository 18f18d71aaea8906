// Events keep a signal until one wait consumes it, wake a waiter on another thread, and time out;
// the monotonic clock moves with its test offset.
#include <gtest/gtest.h>

#include <thread>

#include <unistd.h>

#include "platform/host/host_sync.h"
#include "platform/host/host_time.h"

namespace
{

TEST(HostEvent, SignalIsConsumedByOneWait)
{
    HostEvent *event;
    ASSERT_TRUE(HostEventCreate(event));
    EXPECT_FALSE(HostEventWait(event, 0));
    HostEventSignal(event);
    HostEventSignal(event);
    EXPECT_TRUE(HostEventWait(event, 0));
    EXPECT_FALSE(HostEventWait(event, 0));
    HostEventSignal(event);
    HostEventReset(event);
    EXPECT_FALSE(HostEventWait(event, 10));
    HostEventDestroy(event);
}

TEST(HostEvent, AWaitWithDescriptorsSaysWhatWokeIt)
{
    HostEvent *event;
    ASSERT_TRUE(HostEventCreate(event));
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    EXPECT_EQ(HostEventWaitWithDescriptors(event, 10, ends, 1), kHostEventTimedOut);
    EXPECT_EQ(write(ends[1], "x", 1), 1);
    EXPECT_EQ(HostEventWaitWithDescriptors(event, 1000, ends, 1), kHostEventDescriptorReady);
    // A signal is reported first, and left for the event's owner.
    HostEventSignal(event);
    EXPECT_EQ(HostEventWaitWithDescriptors(event, 1000, ends, 1), kHostEventSignalled);
    EXPECT_TRUE(HostEventWait(event, 0));
    // Without an event, only the descriptors count.
    EXPECT_EQ(HostEventWaitWithDescriptors(nullptr, 1000, ends, 1), kHostEventDescriptorReady);
    close(ends[0]);
    close(ends[1]);
    HostEventDestroy(event);
}

TEST(HostEvent, WakesAWaiterOnAnotherThread)
{
    HostEvent *event;
    ASSERT_TRUE(HostEventCreate(event));
    HostMutex *mutex;
    ASSERT_TRUE(HostMutexCreate(mutex));
    int shared = 0;
    std::thread worker(
        [&]
        {
            HostMutexLock(mutex);
            shared = 1;
            HostMutexUnlock(mutex);
            HostEventSignal(event);
        });
    EXPECT_TRUE(HostEventWait(event, -1));
    HostMutexLock(mutex);
    EXPECT_EQ(shared, 1);
    HostMutexUnlock(mutex);
    worker.join();
    EXPECT_NE(HostThreadGetCurrentId(), 0u);
    HostMutexDestroy(mutex);
    HostEventDestroy(event);
}

TEST(HostTime, TestOffsetMovesBothReadings)
{
    double seconds = HostTimeGetMonotonicSeconds();
    uint32_t tick = HostTimeGetTickCount();
    HostTimeSetTestOffset(5000);
    EXPECT_GE(HostTimeGetMonotonicSeconds() - seconds, 5.0);
    EXPECT_GE(uint32_t(HostTimeGetTickCount() - tick), 5000u);
    // Placed just before the wrap, the tick wraps to a small number within a few milliseconds.
    HostTimeSetTestOffset(0);
    int64_t to_wrap = int64_t(UINT32_MAX) + 1 - HostTimeGetTickCount();
    HostTimeSetTestOffset(to_wrap - 5);
    EXPECT_GE(HostTimeGetTickCount(), UINT32_MAX - 10);
    HostTimeSetTestOffset(to_wrap + 5);
    EXPECT_LT(HostTimeGetTickCount(), 100u);
    HostTimeSetTestOffset(0);
}

} // namespace
