// A modal dialog left waiting two seconds, closed by a timed message, beside the baselines of
// the same run: the engine's plain wait of two seconds with nothing due, and a sleep. The
// dialog's loop waits for events in ten-second waits, so its CPU time should stay under 1% of
// the wall time it waits, as the plain wait's does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "foundation/values/name.h"
#include "objects/engine/predefined_names.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "testing/bench_main.h"

namespace
{

constexpr double kWaitSeconds = 2.0;

double CpuSeconds()
{
    timespec now = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The dialog's owner: the timed message it hears closes the dialog.
class Closer : public RyObject
{
  public:
    RyStack *dialog = nullptr;
    void Timer(RyNameRef, RyParameter *) override { dialog->CloseWindow(); }
};

// Wall and CPU time of each iteration, the CPU time as a share of the wall time.
class Clock
{
  public:
    void Start()
    {
        m_cpu = CpuSeconds();
        m_wall = std::chrono::steady_clock::now();
    }
    void Stop()
    {
        m_cpu_total += CpuSeconds() - m_cpu;
        m_wall_total +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m_wall).count();
    }
    void Report(benchmark::State &state) const
    {
        state.counters["cpu_percent"] = m_wall_total > 0 ? 100 * m_cpu_total / m_wall_total : 0;
    }

  private:
    double m_cpu = 0, m_cpu_total = 0, m_wall_total = 0;
    std::chrono::steady_clock::time_point m_wall;
};

void BM_ModalDialogWaiting(benchmark::State &state)
{
    RyScreenContext screen;
    RyScreenContextSet(&screen);
    RyBenchRequire(RyPredefinedNamesInitialize() && RyEngineListsCreate());
    Closer closer;
    auto *dialog = new RyStack;
    closer.dialog = dialog;
    dialog->SetOwner(&closer);
    dialog->SetRect({0, 0, 300, 200});
    dialog->SetFlags(dialog->GetFlags() | kRyObjectFlagVisible);
    auto *card = new RyCard;
    card->SetId(dialog->NextObjectId());
    dialog->AddCard(card);
    RyNameRef name;
    RyBenchRequire(RyNameCreateWithNativeChars("closeDialog", 11, name));
    Clock clock;
    for (auto _ : state)
    {
        RyBenchRequire(screen.DelayMessage(closer.GetHandle(), name, kWaitSeconds * 1000));
        clock.Start();
        RyBenchRequire(dialog->OpenWindow({0, 0, 800, 600}, kRyStackModeModal, nullptr, 0, 0) == 1);
        clock.Stop();
    }
    clock.Report(state);
    RyValueRelease(name);
    delete dialog;
    RyEngineListsFree();
    RyPredefinedNamesFinalize();
    RyScreenContextSet(nullptr);
}
BENCHMARK(BM_ModalDialogWaiting)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PlainWaitBaseline(benchmark::State &state)
{
    RyScreenContext screen;
    Clock clock;
    for (auto _ : state)
    {
        clock.Start();
        benchmark::DoNotOptimize(screen.Wait(kWaitSeconds, true, false));
        clock.Stop();
    }
    clock.Report(state);
}
BENCHMARK(BM_PlainWaitBaseline)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_SleepBaseline(benchmark::State &state)
{
    Clock clock;
    for (auto _ : state)
    {
        clock.Start();
        std::this_thread::sleep_for(std::chrono::duration<double>(kWaitSeconds));
        clock.Stop();
    }
    clock.Report(state);
}
BENCHMARK(BM_SleepBaseline)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv);
}
