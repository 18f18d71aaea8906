// Costs of the name table: interning distinct names and finding existing ones, against a
// standard hash map keyed by text that was folded beforehand, so that the map never pays for
// the caseless comparison the table makes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/values/name.h"
#include "testing/bench_main.h"

namespace
{

// The text of the i-th name, in the mixed case of script identifiers.
std::string NameText(size_t i)
{
    char text[32];
    std::snprintf(text, sizeof text, "tHandlerName%zu", i);
    return text;
}

std::u16string FoldedText(size_t i)
{
    std::string text = NameText(i);
    std::u16string folded;
    for (char c : text)
        folded += char16_t(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    return folded;
}

std::vector<RyStringRef> MakeStrings(size_t count)
{
    std::vector<RyStringRef> strings(count);
    for (size_t i = 0; i < count; i++)
    {
        std::string text = NameText(i);
        RyBenchRequire(
            RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), strings[i]));
    }
    return strings;
}

void ReleaseAll(const std::vector<RyStringRef> &strings)
{
    for (RyStringRef string : strings)
        RyValueRelease(string);
}

std::vector<std::u16string> MakeFoldedKeys(size_t count)
{
    std::vector<std::u16string> keys(count);
    for (size_t i = 0; i < count; i++)
        keys[i] = FoldedText(i);
    return keys;
}

using BaselineTable = std::unordered_map<std::u16string, const void *>;

void NameInternDistinct(benchmark::State &state)
{
    const size_t count = size_t(state.range(0));
    std::vector<RyStringRef> strings = MakeStrings(count);
    std::vector<RyNameRef> names(count);
    for (auto _ : state)
    {
        for (size_t i = 0; i < count; i++)
            RyBenchRequire(RyNameCreate(strings[i], names[i]));
        state.PauseTiming();
        for (RyNameRef name : names)
            RyValueRelease(name);
        state.ResumeTiming();
    }
    ReleaseAll(strings);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}
BENCHMARK(NameInternDistinct)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BaselineInternDistinct(benchmark::State &state)
{
    const size_t count = size_t(state.range(0));
    std::vector<std::u16string> keys = MakeFoldedKeys(count);
    for (auto _ : state)
    {
        BaselineTable table;
        for (size_t i = 0; i < count; i++)
            table.try_emplace(keys[i], &keys[i]);
        benchmark::DoNotOptimize(table);
        state.PauseTiming();
        table = BaselineTable();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}
BENCHMARK(BaselineInternDistinct)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Finds a million existing names from strings of the same text that are not the names' own.
void NameLookupExisting(benchmark::State &state)
{
    const size_t count = size_t(state.range(0));
    std::vector<RyStringRef> strings = MakeStrings(count);
    std::vector<RyNameRef> names(count);
    for (size_t i = 0; i < count; i++)
        RyBenchRequire(RyNameCreate(strings[i], names[i]));
    std::vector<RyStringRef> probes = MakeStrings(count);
    for (auto _ : state)
    {
        for (size_t i = 0; i < count; i++)
            benchmark::DoNotOptimize(RyNameLookupCaseless(probes[i]));
    }
    for (RyNameRef name : names)
        RyValueRelease(name);
    ReleaseAll(probes);
    ReleaseAll(strings);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}
BENCHMARK(NameLookupExisting)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Answers the existing name, with one more reference, as array stores do with their keys.
void NameCreateExisting(benchmark::State &state)
{
    const size_t count = size_t(state.range(0));
    std::vector<RyStringRef> strings = MakeStrings(count);
    std::vector<RyNameRef> names(count);
    for (size_t i = 0; i < count; i++)
        RyBenchRequire(RyNameCreate(strings[i], names[i]));
    std::vector<RyStringRef> probes = MakeStrings(count);
    for (auto _ : state)
    {
        for (size_t i = 0; i < count; i++)
        {
            RyNameRef name;
            RyBenchRequire(RyNameCreate(probes[i], name));
            RyValueRelease(name);
        }
    }
    for (RyNameRef name : names)
        RyValueRelease(name);
    ReleaseAll(probes);
    ReleaseAll(strings);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}
BENCHMARK(NameCreateExisting)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BaselineLookupExisting(benchmark::State &state)
{
    const size_t count = size_t(state.range(0));
    std::vector<std::u16string> keys = MakeFoldedKeys(count);
    BaselineTable table;
    for (size_t i = 0; i < count; i++)
        table.try_emplace(keys[i], &keys[i]);
    std::vector<std::u16string> probes = MakeFoldedKeys(count);
    for (auto _ : state)
    {
        for (size_t i = 0; i < count; i++)
            benchmark::DoNotOptimize(table.find(probes[i]));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}
BENCHMARK(BaselineLookupExisting)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv);
}
