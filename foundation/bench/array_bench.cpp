// Caseless array stores and fetches by name and by text against a standard hash map keyed by text
// folded in advance, and fetches of absent names in a table of integers against the same in a
// table of names.
#include <benchmark/benchmark.h>

#include <cctype>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/collections/array.h"
#include "foundation/strings/strings.h"
#include "foundation/values/name.h"
#include "testing/bench_main.h"

namespace
{

constexpr size_t kKeyCount = 1000000;

// The keys in the casing they are stored under and in another casing to fetch them by, as names
// and as folded text for the map.
struct Keys
{
    std::vector<RyNameRef> stored;
    std::vector<RyNameRef> fetched;
    std::vector<std::string> folded;
    // The same keys as texts, which the array keeps and compares itself.
    std::vector<RyStringRef> stored_texts;
    std::vector<RyStringRef> fetched_texts;
    // A tenth as many names that no table holds.
    std::vector<RyNameRef> absent;
};

const Keys &TheKeys()
{
    static Keys keys = []
    {
        Keys made;
        for (size_t i = 0; i < kKeyCount; i++)
        {
            std::string text = "Item-Key-" + std::to_string(i);
            std::string shouted = text;
            for (char &c : shouted)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            std::string folded = text;
            for (char &c : folded)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            RyNameRef stored;
            RyNameRef fetched;
            RyBenchRequire(RyNameCreateWithNativeChars(text.data(), uint32_t(text.size()), stored));
            RyBenchRequire(
                RyNameCreateWithNativeChars(shouted.data(), uint32_t(shouted.size()), fetched));
            made.stored.push_back(stored);
            made.fetched.push_back(fetched);
            made.folded.push_back(folded);
            RyStringRef stored_text;
            RyStringRef fetched_text;
            RyBenchRequire(
                RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), stored_text));
            RyBenchRequire(RyStringCreateWithNativeChars(shouted.data(), uint32_t(shouted.size()),
                                                         fetched_text));
            made.stored_texts.push_back(stored_text);
            made.fetched_texts.push_back(fetched_text);
            if (i % 10 == 0)
            {
                std::string other = "Absent-" + std::to_string(i);
                RyNameRef absent;
                RyBenchRequire(
                    RyNameCreateWithNativeChars(other.data(), uint32_t(other.size()), absent));
                made.absent.push_back(absent);
            }
        }
        return made;
    }();
    return keys;
}

RyArrayRef FilledArray(const Keys &keys)
{
    RyArrayRef array;
    RyBenchRequire(RyArrayCreateMutable(array));
    for (RyNameRef key : keys.stored)
        RyBenchRequire(RyArrayStoreValue(array, false, key, kRyTrue));
    return array;
}

void ArrayCaselessStore(benchmark::State &state)
{
    const Keys &keys = TheKeys();
    for (auto _ : state)
    {
        RyArrayRef array = FilledArray(keys);
        benchmark::DoNotOptimize(array);
        state.PauseTiming();
        RyValueRelease(array);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kKeyCount));
}
BENCHMARK(ArrayCaselessStore)->Unit(benchmark::kMillisecond);

void ArrayCaselessFetch(benchmark::State &state)
{
    const Keys &keys = TheKeys();
    RyArrayRef array = FilledArray(keys);
    for (auto _ : state)
    {
        size_t found = 0;
        for (RyNameRef key : keys.fetched)
        {
            RyValueRef value;
            found += RyArrayFetchValue(array, false, key, value) ? 1 : 0;
        }
        if (found != kKeyCount) state.SkipWithError("a stored key was not found");
        benchmark::DoNotOptimize(found);
    }
    RyValueRelease(array);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kKeyCount));
}
BENCHMARK(ArrayCaselessFetch)->Unit(benchmark::kMillisecond);

RyArrayRef FilledByText(const Keys &keys)
{
    RyArrayRef array;
    RyBenchRequire(RyArrayCreateMutable(array));
    for (RyStringRef key : keys.stored_texts)
        RyBenchRequire(RyArrayStoreValueWithText(array, false, key, kRyTrue));
    return array;
}

void ArrayCaselessTextStore(benchmark::State &state)
{
    const Keys &keys = TheKeys();
    for (auto _ : state)
    {
        RyArrayRef array = FilledByText(keys);
        benchmark::DoNotOptimize(array);
        state.PauseTiming();
        RyValueRelease(array);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kKeyCount));
}
BENCHMARK(ArrayCaselessTextStore)->Unit(benchmark::kMillisecond);

void ArrayCaselessTextFetch(benchmark::State &state)
{
    const Keys &keys = TheKeys();
    RyArrayRef array = FilledByText(keys);
    for (auto _ : state)
    {
        size_t found = 0;
        for (RyStringRef key : keys.fetched_texts)
        {
            RyValueRef value;
            found += RyArrayFetchValueWithText(array, false, key, value) ? 1 : 0;
        }
        if (found != kKeyCount) state.SkipWithError("a stored key was not found");
        benchmark::DoNotOptimize(found);
    }
    RyValueRelease(array);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kKeyCount));
}
BENCHMARK(ArrayCaselessTextFetch)->Unit(benchmark::kMillisecond);

// The same texts each made a name first, as every text key was before the table kept texts.
void ArrayCaselessStoreNamingEachText(benchmark::State &state)
{
    const Keys &keys = TheKeys();
    for (auto _ : state)
    {
        RyArrayRef array;
        RyBenchRequire(RyArrayCreateMutable(array));
        for (RyStringRef text : keys.stored_texts)
        {
            RyNameRef key;
            RyBenchRequire(RyNameCreate(text, key));
            RyBenchRequire(RyArrayStoreValue(array, false, key, kRyTrue));
            RyValueRelease(key);
        }
        benchmark::DoNotOptimize(array);
        state.PauseTiming();
        RyValueRelease(array);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kKeyCount));
}
BENCHMARK(ArrayCaselessStoreNamingEachText)->Unit(benchmark::kMillisecond);

void ArrayCaselessFetchNamingEachText(benchmark::State &state)
{
    const Keys &keys = TheKeys();
    RyArrayRef array = FilledByText(keys);
    for (auto _ : state)
    {
        size_t found = 0;
        for (RyStringRef text : keys.fetched_texts)
        {
            RyNameRef key;
            RyBenchRequire(RyNameCreate(text, key));
            RyValueRef value;
            found += RyArrayFetchValue(array, false, key, value) ? 1 : 0;
            RyValueRelease(key);
        }
        if (found != kKeyCount) state.SkipWithError("a stored key was not found");
        benchmark::DoNotOptimize(found);
    }
    RyValueRelease(array);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kKeyCount));
}
BENCHMARK(ArrayCaselessFetchNamingEachText)->Unit(benchmark::kMillisecond);

// Names no table holds, looked up in a table of the integers 0 to kKeyCount - 1 and, as the
// baseline, in a table of as many names: the integers fill one stretch of slots, which a probe
// whose home falls inside it must get out of.
void FetchAbsentNames(benchmark::State &state, RyArrayRef array)
{
    const Keys &keys = TheKeys();
    for (auto _ : state)
    {
        size_t found = 0;
        for (size_t i = 0; i < kKeyCount; i += 10)
        {
            RyValueRef value;
            found += RyArrayFetchValue(array, false, keys.absent[i / 10], value) ? 1 : 0;
        }
        if (found != 0) state.SkipWithError("an absent key was found");
        benchmark::DoNotOptimize(found);
    }
    RyValueRelease(array);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kKeyCount / 10));
}

void ArrayAbsentNameAmongIndices(benchmark::State &state)
{
    RyArrayRef array;
    RyBenchRequire(RyArrayCreateMutable(array));
    for (size_t i = 0; i < kKeyCount; i++)
        RyBenchRequire(RyArrayStoreValueAtIndex(array, int32_t(i), kRyTrue));
    FetchAbsentNames(state, array);
}
BENCHMARK(ArrayAbsentNameAmongIndices)->Unit(benchmark::kMillisecond);

void ArrayAbsentNameAmongNames(benchmark::State &state)
{
    FetchAbsentNames(state, FilledArray(TheKeys()));
}
BENCHMARK(ArrayAbsentNameAmongNames)->Unit(benchmark::kMillisecond);

using FoldedMap = std::unordered_map<std::string, RyValueRef>;

void MapFoldedStore(benchmark::State &state)
{
    const Keys &keys = TheKeys();
    for (auto _ : state)
    {
        auto *map = new FoldedMap;
        for (const std::string &key : keys.folded)
            (*map)[key] = kRyTrue;
        benchmark::DoNotOptimize(map);
        state.PauseTiming();
        delete map;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kKeyCount));
}
BENCHMARK(MapFoldedStore)->Unit(benchmark::kMillisecond);

void MapFoldedFetch(benchmark::State &state)
{
    const Keys &keys = TheKeys();
    FoldedMap map;
    for (const std::string &key : keys.folded)
        map[key] = kRyTrue;
    for (auto _ : state)
    {
        size_t found = 0;
        for (const std::string &key : keys.folded)
            found += map.find(key) != map.end() ? 1 : 0;
        if (found != kKeyCount) state.SkipWithError("a stored key was not found");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kKeyCount));
}
BENCHMARK(MapFoldedFetch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, nullptr,
                           []
                           {
                               const Keys &keys = TheKeys();
                               for (size_t i = 0; i < keys.stored.size(); i++)
                               {
                                   RyValueRelease(keys.stored[i]);
                                   RyValueRelease(keys.fetched[i]);
                               }
                               for (RyNameRef absent : keys.absent)
                                   RyValueRelease(absent);
                           });
}
