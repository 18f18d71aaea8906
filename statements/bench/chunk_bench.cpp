// Speed of text chunks over 1 MiB, each beside a baseline measured in the same run: item n and
// line n of a native text and of its UTF-16 form against a plain std::u16string_view::find loop
// to the same delimiter, and counting words and lines through the context against the
// foundation's iterator alone.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "foundation/text/text_chunk.h"
#include "script/chunk_text.h"
#include "statements/bench/bench_engine.h"
#include "statements/chunks/chunk.h"
#include "testing/bench_main.h"

namespace
{

constexpr size_t kTextSize = 1 << 20;

// Pieces of eight characters, words separated by spaces, one delimiter after each piece.
std::string MakeText(char delimiter)
{
    std::string text;
    text.reserve(kTextSize + 16);
    while (text.size() < kTextSize)
    {
        text += "ab cd ef";
        text += delimiter;
    }
    return text;
}

RyStringRef MakeString(const std::string &text, bool utf16)
{
    RyStringRef string;
    RyBenchRequire(RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), string));
    if (!utf16) return string;
    RyStringRef wide;
    RyBenchRequire(RyStringUnicodeCopy(string, wide));
    RyValueRelease(string);
    return wide;
}

uint32_t Pieces()
{
    return uint32_t((kTextSize + 8) / 9);
}

// Chunk n of the text, with n near the end so the search runs over most of it.
void ChunkN(benchmark::State &state, uint32_t type, bool utf16)
{
    char delimiter = type == kRyChunkLine ? '\n' : ',';
    RyStringRef text = MakeString(MakeText(delimiter), utf16);
    RyExecContext context;
    int32_t n = int32_t(Pieces() - 2);
    RyStringRef delimiter_string =
        type == kRyChunkLine ? context.GetLineDelimiter() : context.GetItemDelimiter();
    for (auto _ : state)
    {
        RyChunkSpan span;
        span.Reset(RyValueRetain(RyValueOf(text)), RyStringGetLength(text));
        context.NarrowDelimitedRange(type, delimiter_string, n, n, span);
        benchmark::DoNotOptimize(span.start);
    }
    RyValueRelease(text);
}

void ItemNNative(benchmark::State &state)
{
    ChunkN(state, kRyChunkItem, false);
}
void ItemNUtf16(benchmark::State &state)
{
    ChunkN(state, kRyChunkItem, true);
}
void LineNNative(benchmark::State &state)
{
    ChunkN(state, kRyChunkLine, false);
}
void LineNUtf16(benchmark::State &state)
{
    ChunkN(state, kRyChunkLine, true);
}

void FindLoopBaseline(benchmark::State &state)
{
    std::string narrow = MakeText(',');
    std::u16string text(narrow.begin(), narrow.end());
    std::u16string_view view(text);
    uint32_t n = Pieces() - 2;
    for (auto _ : state)
    {
        size_t position = 0;
        for (uint32_t skip = 1; skip < n; skip++)
            position = view.find(u',', position) + 1;
        size_t end = view.find(u',', position);
        benchmark::DoNotOptimize(end);
    }
}

void Count(benchmark::State &state, uint32_t type, bool through_context)
{
    RyStringRef text = MakeString(MakeText('\n'), false);
    RyExecContext context;
    for (auto _ : state)
    {
        uint32_t count;
        if (through_context)
            count = context.CountChunks(type, text);
        else
        {
            RyTextChunkIterator *iterator = RyTextChunkIteratorCreate(
                text, nullptr, RyChunkTypeToTextUnit(type), context.GetLineDelimiter(),
                context.GetItemDelimiter(), context.GetCompareOptions());
            count = iterator->CountChunks();
            delete iterator;
        }
        benchmark::DoNotOptimize(count);
    }
    RyValueRelease(text);
}

void CountWords(benchmark::State &state)
{
    Count(state, kRyChunkWord, true);
}
void CountWordsIteratorBaseline(benchmark::State &state)
{
    Count(state, kRyChunkWord, false);
}
void CountLines(benchmark::State &state)
{
    Count(state, kRyChunkLine, true);
}
void CountLinesIteratorBaseline(benchmark::State &state)
{
    Count(state, kRyChunkLine, false);
}

BENCHMARK(ItemNNative)->Unit(benchmark::kMillisecond);
BENCHMARK(ItemNUtf16)->Unit(benchmark::kMillisecond);
BENCHMARK(LineNNative)->Unit(benchmark::kMillisecond);
BENCHMARK(LineNUtf16)->Unit(benchmark::kMillisecond);
BENCHMARK(FindLoopBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(CountWords)->Unit(benchmark::kMillisecond);
BENCHMARK(CountWordsIteratorBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(CountLines)->Unit(benchmark::kMillisecond);
BENCHMARK(CountLinesIteratorBaseline)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, RyStatementsBenchStart, RyStatementsBenchStop);
}
