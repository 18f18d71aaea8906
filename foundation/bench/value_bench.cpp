// Costs of the value core: reference counting, short-lived strings and interning.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/strings/format.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/value_internal.h"
#include "testing/bench_main.h"

namespace
{

void RetainRelease(benchmark::State &state)
{
    RyStringRef string;
    RyBenchRequire(RyStringCreateWithCString("held", string));
    for (auto _ : state)
    {
        RyValueRetain(string);
        benchmark::DoNotOptimize(string);
        RyValueRelease(string);
    }
    RyValueRelease(string);
}
BENCHMARK(RetainRelease);

void CreateAndReleaseShortString(benchmark::State &state)
{
    const char16_t text[] = u"short text";
    for (auto _ : state)
    {
        RyStringRef string;
        RyBenchRequire(RyStringCreateWithChars(text, 10, string));
        benchmark::DoNotOptimize(string);
        RyValueRelease(string);
    }
}
BENCHMARK(CreateAndReleaseShortString);

void CreateAndReleaseShortNativeString(benchmark::State &state)
{
    for (auto _ : state)
    {
        RyStringRef string;
        RyBenchRequire(RyStringCreateWithNativeChars("short text", 10, string));
        benchmark::DoNotOptimize(string);
        RyValueRelease(string);
    }
}
BENCHMARK(CreateAndReleaseShortNativeString);

// Interns distinct strings into the uniquing table, which grows as it fills. The table never
// shrinks, so a second run of a size would find it grown already: each size runs once, and is
// best run in a process of its own (filter one size) for the growth to start from the bottom.
void InternDistinctStrings(benchmark::State &state)
{
    const size_t count = size_t(state.range(0));
    std::vector<RyStringRef> sources(count);
    std::vector<RyValueRef> interned(count);
    for (auto _ : state)
    {
        state.PauseTiming();
        for (size_t i = 0; i < count; i++)
            RyBenchRequire(RyStringFormat(sources[i], "distinct string %zu", i));
        state.ResumeTiming();
        for (size_t i = 0; i < count; i++)
            RyBenchRequire(RyValueInterAndRelease(sources[i], interned[i]));
        state.PauseTiming();
        for (RyValueRef value : interned)
            RyValueRelease(value);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}
BENCHMARK(InternDistinctStrings)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same texts into a standard hash set that grows from empty, as a measure of what the
// machine's caches make of ten times the entries.
void BaselineInternDistinctStrings(benchmark::State &state)
{
    const size_t count = size_t(state.range(0));
    std::vector<std::string> sources(count);
    for (size_t i = 0; i < count; i++)
        sources[i] = "distinct string " + std::to_string(i);
    for (auto _ : state)
    {
        std::unordered_set<std::string> table;
        for (size_t i = 0; i < count; i++)
            table.insert(std::move(sources[i]));
        benchmark::DoNotOptimize(table);
        state.PauseTiming();
        table.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}
BENCHMARK(BaselineInternDistinctStrings)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv);
}
