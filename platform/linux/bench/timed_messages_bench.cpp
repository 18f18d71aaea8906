// Adding n timed messages at random times and firing them all, through the screen's list and
// through a standard priority queue of (time, order) pairs doing the same work. Both should grow
// as n log n; the entries' objects are gone, so firing measures the list and not the sends.
// Then a quarter-second wait with nothing due, beside a plain sleep: its CPU time should stay
// under 1% of the time it waits.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <queue>
#include <random>
#include <thread>
#include <vector>

#include "foundation/values/name.h"
#include "objects/object/handle.h"
#include "platform/interface/screen_context.h"
#include "platform/linux/windows_screen.h"
#include "testing/bench_main.h"

namespace
{

std::vector<double> RandomTimes(int64_t count)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> spread(-1000, -1);
    std::vector<double> times(static_cast<size_t>(count));
    for (double &time : times)
        time = spread(random);
    return times;
}

void BM_ScreenTimedMessages(benchmark::State &state)
{
    std::vector<double> times = RandomTimes(state.range(0));
    RyNameRef name;
    RyBenchRequire(RyNameCreateWithNativeChars("tick", 4, name));
    RyObjectHandle *gone = new RyObjectHandle;
    RyScreenContext screen;
    for (auto _ : state)
    {
        for (double time : times)
            RyBenchRequire(screen.AddPendingMessage(gone, name, time, 0, nullptr));
        double now = 0, next = 0;
        while (screen.HandlePendingMessages(now, next, true))
            now = 0;
    }
    state.SetComplexityN(state.range(0));
    RyObjectHandle::Release(gone);
    RyValueRelease(name);
}
BENCHMARK(BM_ScreenTimedMessages)->Arg(1024)->Arg(8192)->Arg(65535)->Complexity();

void BM_PriorityQueueBaseline(benchmark::State &state)
{
    std::vector<double> times = RandomTimes(state.range(0));
    using Entry = std::pair<double, uint64_t>;
    for (auto _ : state)
    {
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
        uint64_t order = 0;
        for (double time : times)
            queue.push({time, order++});
        while (!queue.empty())
        {
            benchmark::DoNotOptimize(queue.top());
            queue.pop();
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PriorityQueueBaseline)->Arg(1024)->Arg(8192)->Arg(65535)->Complexity();

void BM_WaitWithNothingDue(benchmark::State &state)
{
    RyWindowsScreen screen;
    RyBenchRequire(screen.Open());
    for (auto _ : state)
        benchmark::DoNotOptimize(screen.Wait(0.25, true, false));
}
BENCHMARK(BM_WaitWithNothingDue)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_SleepBaseline(benchmark::State &state)
{
    for (auto _ : state)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
}
BENCHMARK(BM_SleepBaseline)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv);
}
