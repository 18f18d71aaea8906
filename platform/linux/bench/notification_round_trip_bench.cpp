// A worker thread hands work to the main thread and waits for it: one blocking post to the
// notification queue, the main thread woken through the queue's wake event, the callback run
// and the worker let go. Measured per round trip beside the least such hand-over, a mutex and
// condition variable ping-pong between the same two threads. Then an idle headless wait of one
// second, whose CPU time (the CPU column) should be next to nothing.
#include <benchmark/benchmark.h>

#include <poll.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "objects/engine/notification_queue.h"
#include "platform/host/host_sync.h"
#include "platform/interface/screen_context.h"
#include "testing/bench_main.h"

namespace
{

// Sleeps until the wake event is signalled, as the waits do: a short watch for a post first, then
// the event asked for before the sleep, watched, never consumed.
void Sleep(int milliseconds)
{
    if (RyNotificationQueueAwaitPost()) return;
    pollfd entry = {HostEventGetDescriptor(RyNotificationQueueGetWakeEvent()), POLLIN, 0};
    (void)poll(&entry, 1, milliseconds);
}

void Count(void *context)
{
    static_cast<std::atomic<uint64_t> *>(context)->fetch_add(1, std::memory_order_relaxed);
}

void BM_NotificationBlockingRoundTrip(benchmark::State &state)
{
    RyScreenContext screen;
    RyBenchRequire(RyNotificationQueueGetWakeEvent() != nullptr);
    std::atomic<bool> stop{false}, done{false};
    std::atomic<uint64_t> ran{0};
    std::thread worker(
        [&]
        {
            while (!stop.load(std::memory_order_relaxed))
                RyBenchRequire(RyNotificationQueue::Post(Count, &ran, true, false));
            done = true;
        });
    uint64_t seen = 0;
    for (auto _ : state)
    {
        // One callback run is one round trip: the worker posts the next as soon as it is free.
        while (ran.load(std::memory_order_relaxed) == seen)
            if (!RyNotificationQueueDispatch(false)) Sleep(100);
        seen = ran.load(std::memory_order_relaxed);
    }
    stop = true;
    // The worker's last post, if it made one, waits for this thread.
    while (!done.load())
        if (!RyNotificationQueueDispatch(false)) Sleep(10);
    worker.join();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NotificationBlockingRoundTrip)->UseRealTime();

void BM_MutexConditionPingPong(benchmark::State &state)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool asked = false, answered = false, stop = false;
    std::thread worker(
        [&]
        {
            std::unique_lock<std::mutex> lock(mutex);
            while (!stop)
            {
                asked = true;
                changed.notify_all();
                changed.wait(lock, [&] { return answered || stop; });
                answered = false;
            }
        });
    for (auto _ : state)
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return asked; });
        asked = false;
        answered = true;
        changed.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
    }
    changed.notify_all();
    worker.join();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MutexConditionPingPong)->UseRealTime();

void BM_HeadlessIdleWaitOneSecond(benchmark::State &state)
{
    RyScreenContext screen;
    for (auto _ : state)
        RyBenchRequire(!screen.Wait(1.0, true, false));
}
BENCHMARK(BM_HeadlessIdleWaitOneSecond)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv);
}
