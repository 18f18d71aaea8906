// Costs of walking the lines and words of a large text, which must grow linearly with its
// length, and of building a mutable string from many short appends.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "foundation/strings/mutable_strings.h"
#include "foundation/text/text_chunk.h"
#include "testing/bench_main.h"

namespace
{

// A text of the given number of units: lines of words, some of them quoted; with a CJK
// character in each line when it is to be stored as UTF-16.
RyStringRef MakeText(size_t units, bool unicode)
{
    std::u16string text;
    const char16_t *words[] = {u"alpha", u"beta", u"\"gamma delta\"", u"epsilon", u"zeta"};
    for (size_t word = 0; text.size() < units; word++)
    {
        text += words[word % 5];
        text += word % 9 == 8 ? (unicode ? u"\u4E00\n" : u"\n") : u" ";
    }
    text.resize(units);
    RyStringRef string;
    RyBenchRequire(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string));
    return string;
}

void IterateChunks(benchmark::State &state, RyTextChunkUnit unit)
{
    RyStringRef text = MakeText(size_t(state.range(0)), state.range(1) != 0);
    uint32_t chunks = 0;
    for (auto _ : state)
    {
        std::unique_ptr<RyTextChunkIterator> iterator(RyTextChunkIteratorCreate(
            text, nullptr, unit, kRyLineEndString, kRyCommaString, kRyStringOptionFolded));
        chunks = 0;
        while (iterator->Next())
            chunks++;
        benchmark::DoNotOptimize(chunks);
    }
    state.counters["chunks"] = chunks;
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * 2);
    RyValueRelease(text);
}

void IterateLines(benchmark::State &state)
{
    IterateChunks(state, kRyTextChunkUnitLine);
}
BENCHMARK(IterateLines)
    ->ArgsProduct({{1 << 18, 1 << 20, 1 << 22}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void IterateWords(benchmark::State &state)
{
    IterateChunks(state, kRyTextChunkUnitWord);
}
BENCHMARK(IterateWords)
    ->ArgsProduct({{1 << 18, 1 << 20, 1 << 22}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Appends short strings, native or UTF-16, to one mutable string.
void AppendShortStrings(benchmark::State &state)
{
    const size_t count = size_t(state.range(0));
    RyStringRef piece;
    if (state.range(1) != 0)
        RyBenchRequire(RyStringCreateWithChars(u"short\u4E00", 6, piece));
    else
        RyBenchRequire(RyStringCreateWithNativeChars("short!", 6, piece));
    for (auto _ : state)
    {
        RyStringRef string;
        RyBenchRequire(RyStringCreateMutable(0, string));
        for (size_t i = 0; i < count; i++)
            RyBenchRequire(RyStringAppend(string, piece));
        benchmark::DoNotOptimize(RyStringGetLength(string));
        RyValueRelease(string);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
    RyValueRelease(piece);
}
BENCHMARK(AppendShortStrings)->ArgsProduct({{1000000}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!RyFoundationStartup())
    {
        std::fputs("foundation start-up failed\n", stderr);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RyFoundationShutdown();
    return 0;
}
