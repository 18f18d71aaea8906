// Autoscroll ticks of a menu stack of n items, the mouse resting on its lower bar: each tick
// moves every item one step and dirties the window once, so that ten times the items should
// take about ten times the time. The counter "dirty_per_tick" reports the window dirtyings a
// tick makes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "foundation/values/name.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/deletion_pool.h"
#include "platform/interface/screen_context.h"
#include "script/diagnostic_list.h"
#include "stack/bench/bench_engine.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"
#include "testing/bench_main.h"

namespace
{

using Root = RyStackBenchRoot;

using PlainControl = RyStackBenchControl;

// Counts the times a window is told to redraw.
class CountingScreen : public RyScreenContext
{
  public:
    void InvalidateWindow(const RyPlatformWindow &, RyGRegion *) override { dirtied++; }
    uint64_t dirtied = 0;
};

constexpr uint16_t kItem = 20, kWindow = 300, kTicks = 100;

void BM_AutoscrollTick(benchmark::State &state)
{
    CountingScreen screen;
    RyScreenContextSet(&screen);
    Root root;
    auto *menu = new RyStack;
    menu->SetOwner(&root);
    uint32_t count = uint32_t(state.range(0));
    std::vector<RyControl *> items;
    for (uint32_t i = 0; i < count; i++)
    {
        auto *item = new PlainControl;
        item->SetRect({0, int16_t(i % 1600 * kItem), 100, kItem});
        items.push_back(item);
    }
    RyBenchRequire(menu->BuildMenu(items.data(), count, 100, kWindow));
    menu->SetMenuHeight(uint16_t(1600 * kItem));
    menu->OpenWindow(kRyStackModeTopLevel);
    RyOwned<RyName> internal;
    RyBenchRequire(RyNameCreateWithNativeChars("internal", 8, internal.out()));
    uint64_t ticks = 0, dirtied = 0;
    for (auto _ : state)
    {
        // On the lower bar: the first tick runs with the move, the others as the timer fires.
        (void)menu->MouseMove(50, int16_t(kWindow - 4));
        uint64_t before = screen.dirtied;
        for (uint16_t i = 1; i < kTicks; i++)
        {
            menu->Update();
            menu->Timer(internal, nullptr);
        }
        menu->Update();
        dirtied += screen.dirtied - before;
        ticks += kTicks;
        state.PauseTiming();
        (void)menu->MouseMove(50, kWindow / 2);
        menu->ScrollMenu(int16_t(-menu->GetMenuScroll()), false);
        screen.ClearTimedMessages();
        menu->Update();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(ticks));
    state.counters["dirty_per_tick"] = double(dirtied) / double(ticks != 0 ? ticks : 1);
    menu->CloseWindow();
    delete menu;
    RyDeletionPoolDrainCurrent();
    RyScreenContextSet(nullptr);
}

BENCHMARK(BM_AutoscrollTick)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, RyStackBenchStartLists, RyStackBenchStopLists);
}
