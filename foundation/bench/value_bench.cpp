// Costs of the value core: reference counting, short-lived strings and interning.
#include <benchmark/benchmark.h>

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

// Interns a million distinct strings into the uniquing table, which grows as it fills.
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
BENCHMARK(InternDistinctStrings)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv);
}
