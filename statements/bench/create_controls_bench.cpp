// "create button" run 1,000 and 10,000 times on a fresh card, beside the control kind table's
// constructor and the control's own attaching and placing, in the same run. The command should
// grow linearly and stay within 1.5 times the bare making.
//
// Every pass's card goes, with its controls, through the engine's own deletion while the clock
// is stopped, and one pass is made and deleted before the first timed one: each side then runs
// on a heap already grown to a pass's size, whatever ran before it in the process. Kept cards
// would make whichever benchmark runs first pay the page faults of the heap's growth while the
// later one reuses what the first freed. The interleaved benchmark runs both sides pass by pass
// in the same state and reports each one's time and their ratio. The deletion benchmarks time
// the deletion itself beside the making of what it deletes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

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
#include "stack/core/templates.h"
#include "statements/bench/bench_engine.h"
#include "statements/bench/default_stack_fixture.h"
#include "testing/bench_main.h"

namespace
{

using Fixture = RyBenchDefaultStack;
using Clock = std::chrono::steady_clock;

void CommandPass(int64_t count)
{
    RyExecContext context;
    for (int64_t i = 0; i < count; i++)
        RyExecInterface::ExecCreateControl(context, nullptr, kRyTypeButton, nullptr, false);
    RyBenchRequire(!context.HasError());
}

void BarePass(Fixture &fixture, RyCard &card, int64_t count)
{
    for (int64_t i = 0; i < count; i++)
    {
        RyControl *control = RyControlKindCreate(kRyKindButton);
        RyBenchRequire(control != nullptr && control->AttachAsNew(card, fixture.Stack(), false));
    }
}

// The card and its controls deleted as a script's "delete" would, and destroyed at once.
void DeleteCard(RyCard *card)
{
    RyExecContext context;
    RyObject *object = card;
    RyExecInterface::ExecDeleteObjects(context, &object, 1);
    RyBenchRequire(!context.HasError());
    RyDeletionPoolDrainCurrent();
}

// One untimed pass of each kind, so that the heap has grown to a pass's size before timing.
void WarmUp(Fixture &fixture, int64_t count)
{
    RyCard *card = fixture.NewCard();
    BarePass(fixture, *card, count);
    DeleteCard(card);
    card = fixture.NewCard();
    CommandPass(count);
    DeleteCard(card);
}

void CreateButtonCommand(benchmark::State &state)
{
    Fixture fixture;
    WarmUp(fixture, state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        RyCard *card = fixture.NewCard();
        state.ResumeTiming();
        CommandPass(state.range(0));
        state.PauseTiming();
        DeleteCard(card);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(CreateButtonCommand)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void KindConstructorAndPlace(benchmark::State &state)
{
    Fixture fixture;
    WarmUp(fixture, state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        RyCard *card = fixture.NewCard();
        state.ResumeTiming();
        BarePass(fixture, *card, state.range(0));
        state.PauseTiming();
        DeleteCard(card);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(KindConstructorAndPlace)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Both sides in one benchmark, alternating which goes first, each pass on a fresh card deleted
// after it. The time reported is the command's; "bare_ms" is the bare making's and "ratio" the
// command's time over it, both from the same passes' heap.
void CreateButtonAgainstBareMaking(benchmark::State &state)
{
    Fixture fixture;
    const int64_t count = state.range(0);
    WarmUp(fixture, count);
    Clock::duration command{}, bare{};
    bool command_first = false;
    for (auto _ : state)
    {
        for (int side = 0; side < 2; side++)
        {
            bool run_command = (side == 0) == command_first;
            RyCard *card = fixture.NewCard();
            Clock::time_point start = Clock::now();
            if (run_command)
                CommandPass(count);
            else
                BarePass(fixture, *card, count);
            Clock::duration took = Clock::now() - start;
            (run_command ? command : bare) += took;
            if (run_command) state.SetIterationTime(std::chrono::duration<double>(took).count());
            DeleteCard(card);
        }
        command_first = !command_first;
    }
    double passes = double(state.iterations());
    state.counters["bare_ms"] = std::chrono::duration<double, std::milli>(bare).count() / passes;
    state.counters["ratio"] = std::chrono::duration<double>(command).count() /
                              std::chrono::duration<double>(bare).count();
    state.SetComplexityN(count);
}
BENCHMARK(CreateButtonAgainstBareMaking)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same with the templates made, as a running engine has them: the command then copies the
// templateButton where the bare making constructs a button.
void CreateButtonFromTemplateAgainstBareMaking(benchmark::State &state)
{
    RyTemplatesCreate();
    CreateButtonAgainstBareMaking(state);
    RyTemplatesFree();
}
BENCHMARK(CreateButtonFromTemplateAgainstBareMaking)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Deleting a card of buttons, and deleting its buttons one by one, beside making them on the
// same passes. Each should grow linearly: a lookup of each control by id, or each removal from
// the stack's id cache, must not walk the others.
void DeleteAgainstMaking(benchmark::State &state, bool one_by_one)
{
    Fixture fixture;
    const int64_t count = state.range(0);
    WarmUp(fixture, count);
    Clock::duration deleting{}, making{};
    std::vector<RyControl *> controls;
    for (auto _ : state)
    {
        RyCard *card = fixture.NewCard();
        controls.clear();
        Clock::time_point start = Clock::now();
        for (int64_t i = 0; i < count; i++)
        {
            RyControl *control = RyControlKindCreate(kRyKindButton);
            RyBenchRequire(control != nullptr &&
                           control->AttachAsNew(*card, fixture.Stack(), false));
            controls.push_back(control);
        }
        Clock::time_point made = Clock::now();
        if (one_by_one)
        {
            RyExecContext context;
            // Newest first, so that no removal finds its control at the head of a list.
            for (auto control = controls.rbegin(); control != controls.rend(); ++control)
            {
                RyObject *object = *control;
                RyExecInterface::ExecDeleteObjects(context, &object, 1);
            }
            RyBenchRequire(!context.HasError());
            RyDeletionPoolDrainCurrent();
        }
        else
            DeleteCard(card);
        Clock::duration took = Clock::now() - made;
        if (one_by_one) DeleteCard(card);
        making += made - start;
        deleting += took;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
    double passes = double(state.iterations());
    state.counters["make_ms"] = std::chrono::duration<double, std::milli>(making).count() / passes;
    state.counters["ratio"] = std::chrono::duration<double>(deleting).count() /
                              std::chrono::duration<double>(making).count();
    state.SetComplexityN(count);
}

void DeleteCardOfButtons(benchmark::State &state)
{
    DeleteAgainstMaking(state, false);
}
BENCHMARK(DeleteCardOfButtons)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void DeleteButtonsOneByOne(benchmark::State &state)
{
    DeleteAgainstMaking(state, true);
}
BENCHMARK(DeleteButtonsOneByOne)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, RyDefaultStackBenchStart, RyDefaultStackBenchStop);
}
