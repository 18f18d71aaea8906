// One-shot timers: each calls back once, not before its time and in the order of their times;
// a cancelled one never calls back, and cancelling one whose callback runs waits for it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/host/host_timers.h"

namespace
{

using Clock = std::chrono::steady_clock;

struct Calls
{
    std::mutex lock;
    std::vector<uint32_t> ids;
    std::vector<Clock::time_point> times;
};

void Record(uint32_t id, void *context)
{
    auto *calls = static_cast<Calls *>(context);
    std::lock_guard<std::mutex> hold(calls->lock);
    calls->ids.push_back(id);
    calls->times.push_back(Clock::now());
}

// Waits up to two seconds for the count of calls.
bool AwaitCalls(Calls &calls, size_t count)
{
    for (int i = 0; i < 200; i++)
    {
        {
            std::lock_guard<std::mutex> hold(calls.lock);
            if (calls.ids.size() >= count) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(HostTimers, EachCallsBackOnceAfterItsTimeInTheOrderOfTheirTimes)
{
    Calls calls;
    Clock::time_point started = Clock::now();
    uint32_t later = HostTimerStartOneShot(120, Record, &calls);
    uint32_t sooner = HostTimerStartOneShot(40, Record, &calls);
    ASSERT_NE(later, 0u);
    ASSERT_NE(sooner, 0u);
    EXPECT_NE(later, sooner);
    ASSERT_TRUE(AwaitCalls(calls, 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::lock_guard<std::mutex> hold(calls.lock);
    EXPECT_EQ(calls.ids, (std::vector<uint32_t>{sooner, later}));
    EXPECT_GE(calls.times[0] - started, std::chrono::milliseconds(40));
    EXPECT_GE(calls.times[1] - started, std::chrono::milliseconds(120));
    // A timer that has called back is no longer there to stop.
    EXPECT_FALSE(HostTimerCancel(sooner));
}

TEST(HostTimers, ACancelledTimerNeverCallsBack)
{
    Calls calls;
    uint32_t id = HostTimerStartOneShot(60, Record, &calls);
    ASSERT_NE(id, 0u);
    // The thread is waiting for this very timer when it goes.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(HostTimerCancel(id));
    EXPECT_FALSE(HostTimerCancel(id));
    EXPECT_FALSE(HostTimerCancel(0));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::lock_guard<std::mutex> hold(calls.lock);
    EXPECT_TRUE(calls.ids.empty());
}

TEST(HostTimers, CancellingDuringTheCallbackWaitsForItsEnd)
{
    struct Slow
    {
        std::atomic<bool> started{false}, finished{false};
    } slow;
    auto callback = [](uint32_t, void *context)
    {
        auto *state = static_cast<Slow *>(context);
        state->started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        state->finished = true;
    };
    uint32_t id = HostTimerStartOneShot(0, callback, &slow);
    ASSERT_NE(id, 0u);
    while (!slow.started)
        std::this_thread::yield();
    EXPECT_FALSE(HostTimerCancel(id));
    EXPECT_TRUE(slow.finished);
}

} // namespace
