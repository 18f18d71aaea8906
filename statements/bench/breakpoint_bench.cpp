// A loop of a million statements while breakpoints are set in other objects: with 1,000 of
// them against one, the statement hook must cost the same, since it finds breakpoints by
// object. The loop with no breakpoint at all (the hook not called) is the floor.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/engine/breakpoints.h"
#include "objects/object/object.h"
#include "statements/bench/bench_engine.h"
#include "testing/bench_main.h"

namespace
{

void LoopWithBreakpointsElsewhere(benchmark::State &state)
{
    RyObject owner;
    RyObject object;
    object.SetOwner(&owner);
    RyStringRef text;
    RyBenchRequire(RyStringCreateWithCString(
        "on test\nrepeat 1000000 times\nadd 1 to tX\nend repeat\nend test\n", text));
    object.SetScript(text);
    RyValueRelease(text);
    RyBenchRequire(object.ParseScript());
    // Each breakpoint in an object of its own, on the loop's line.
    std::vector<std::unique_ptr<RyObject>> others;
    for (int64_t i = 0; i < state.range(0); i++)
    {
        others.push_back(std::make_unique<RyObject>());
        RyBenchRequire(RyDebugAddBreakpoint(*others.back(), 3, nullptr));
    }
    RyOwned<RyName> test(RyNAME("test"));
    for (auto _ : state)
        benchmark::DoNotOptimize(object.Message(test, nullptr, true, true));
    RyDebugClearBreakpoints(nullptr);
    object.SetOwner(nullptr);
}
BENCHMARK(LoopWithBreakpointsElsewhere)->Arg(0)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, RyStatementsEngineBenchStart, RyStatementsEngineBenchStop);
}
