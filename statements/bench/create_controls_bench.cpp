// "create button" run 1,000 and 10,000 times on a fresh card, beside the control kind table's
// constructor and the control's own attaching and placing, in the same run. The command should
// grow linearly and stay within 1.5 times the bare making.
#include <benchmark/benchmark.h>

#include "controls/register_kinds.h"
#include "exec/interface/interface.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/deletion_pool.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/control/kinds.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "statements/bench/bench_engine.h"
#include "statements/bench/default_stack_fixture.h"
#include "testing/bench_main.h"

namespace
{

using Fixture = RyBenchDefaultStack;

void CreateButtonCommand(benchmark::State &state)
{
    Fixture fixture;
    RyExecContext context;
    for (auto _ : state)
    {
        state.PauseTiming();
        (void)fixture.NewCard();
        state.ResumeTiming();
        for (int64_t i = 0; i < state.range(0); i++)
            RyExecInterface::ExecCreateControl(context, nullptr, kRyTypeButton, nullptr, false);
        RyBenchRequire(!context.HasError());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(CreateButtonCommand)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void KindConstructorAndPlace(benchmark::State &state)
{
    Fixture fixture;
    for (auto _ : state)
    {
        state.PauseTiming();
        RyCard *card = fixture.NewCard();
        state.ResumeTiming();
        for (int64_t i = 0; i < state.range(0); i++)
        {
            RyControl *control = RyControlKindCreate(kRyKindButton);
            RyBenchRequire(control != nullptr &&
                           control->AttachAsNew(*card, fixture.Stack(), false));
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(KindConstructorAndPlace)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, RyDefaultStackBenchStart, RyDefaultStackBenchStop);
}
