// Posting a backlog of mixed input events while nothing dispatches them: four stacks, each taking
// mouse moves between its key presses, presses and wheel turns, so most moves replace a queued
// one and the queue still grows with every other post. Coalescing looks the stack's newest mouse
// record up instead of walking the queue, so the cost per event stays flat from 10,000 to
// 100,000 events. The baseline posts the same number of key presses, which never coalesce.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "objects/engine/event_queue.h"
#include "objects/object/object.h"
#include "testing/bench_main.h"

namespace
{

constexpr int kStacks = 4;

void Drain()
{
    while (RyEventQueueDispatch())
    {
    }
}

void BM_EventQueuePostMixedEvents(benchmark::State &state)
{
    RyObject stacks[kStacks];
    const int64_t count = state.range(0);
    RyEventQueueInitialize();
    for (auto _ : state)
    {
        for (int64_t i = 0; i < count; i++)
        {
            RyObject *stack = &stacks[i % kStacks];
            uint32_t time = uint32_t(i);
            switch ((i / kStacks) % 4)
            {
            case 0:
            case 2:
                RyBenchRequire(RyEventQueuePostMousePosition(stack, time, 0, int32_t(i), 0));
                break;
            case 1:
                RyBenchRequire(RyEventQueuePostKeyPress(stack, 0, 'a', 'a', kRyKeyDown));
                break;
            default:
                RyBenchRequire(i % 8 < 4
                                   ? RyEventQueuePostMousePress(stack, time, 0, kRyMousePressed, 0)
                                   : RyEventQueuePostMouseWheel(stack, time, 0, 0, 1));
                break;
            }
        }
        Drain();
    }
    RyEventQueueFinalize();
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
}
BENCHMARK(BM_EventQueuePostMixedEvents)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);

void BM_EventQueuePostKeyPresses(benchmark::State &state)
{
    RyObject stacks[kStacks];
    const int64_t count = state.range(0);
    RyEventQueueInitialize();
    for (auto _ : state)
    {
        for (int64_t i = 0; i < count; i++)
            RyBenchRequire(RyEventQueuePostKeyPress(&stacks[i % kStacks], 0, 'a', 'a', kRyKeyDown));
        Drain();
    }
    RyEventQueueFinalize();
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
}
BENCHMARK(BM_EventQueuePostKeyPresses)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv);
}
