// The utility library's costs beside baselines measured in the same run: integers and reals
// parsed from text against strtol and strtod, the kit's UTF-8 and UTF-16 codecs against ICU's,
// small writes to a memory handle and to a byte buffer at growing sizes (which must stay
// linear), and point lists of growing length.
#include <benchmark/benchmark.h>
#include <unicode/ustring.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "objects/io/handle.h"
#include "objects/utilities/c_string.h"
#include "objects/utilities/numbers.h"
#include "objects/utilities/utilities.h"
#include "script/number_text.h"
#include "testing/bench_main.h"

namespace
{

// The strtol and strtod loops count lines up to this number and do not look for the end of the
// text, so NumberText must write exactly this many.
constexpr int kNumbers = 1000000;

// One number a line, varied in length and sign.
const std::string &NumberText(bool reals)
{
    // One text for integers and one for reals, each built on the first call and then kept. The
    // benchmarks ask for theirs before the timed loop, and a parser and its baseline read the same
    // characters.
    static std::string texts[2];
    std::string &text = texts[reals];
    if (text.empty())
    {
        // A fixed seed gives the same text in every run, so results can be compared between runs.
        uint32_t state = 12345;
        char buffer[32];
        for (int i = 0; i < kNumbers; i++)
        {
            state = state * 1103515245 + 12345;
            // The shift leaves 24 bits, so the value lies from -8388608 to 8388607. The first
            // state is 3554416254, which gives 13884438 - 8388608 = 5495830; as a real the line
            // reads 5495830.015, the fraction padded to three digits.
            int value = int(state >> 8) - (1 << 23);
            if (reals)
                snprintf(buffer, sizeof buffer, "%d.%03u\n", value, (state >> 4) % 1000);
            else
                snprintf(buffer, sizeof buffer, "%d\n", value);
            text += buffer;
        }
    }
    return text;
}

void ParseIntegers(benchmark::State &state)
{
    const std::string &text = NumberText(false);
    for (auto _ : state)
    {
        const char *cursor = text.data();
        uint32_t length = uint32_t(text.size());
        int64_t sum = 0;
        bool ok = true;
        // The parser moves cursor and length forward itself, past one number and its newline, so
        // the loop ends when the length reaches 0. A failed parse clears ok and ends the pass
        // early.
        while (length != 0 && ok)
            sum += RyParseIntegerChars(cursor, length, '\n', ok, false, false);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNumbers);
}

void ParseIntegersStrtol(benchmark::State &state)
{
    const std::string &text = NumberText(false);
    for (auto _ : state)
    {
        const char *cursor = text.c_str();
        int64_t sum = 0;
        for (int i = 0; i < kNumbers; i++)
        {
            char *end;
            sum += strtol(cursor, &end, 10);
            // strtol stops at the newline, and one more step reaches the next line. After the last
            // line the cursor rests on the terminating NUL, and the count ends the loop before
            // that is parsed.
            cursor = end + 1;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNumbers);
}

void ParseReals(benchmark::State &state)
{
    const std::string &text = NumberText(true);
    for (auto _ : state)
    {
        const char *cursor = text.data();
        uint32_t length = uint32_t(text.size());
        double sum = 0;
        bool ok = true;
        // Same scheme as in ParseIntegers, with the length counting down to 0 as the fields are
        // consumed.
        while (length != 0 && ok)
            sum += RyParseRealChars(cursor, length, '\n', ok, false);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNumbers);
}

void ParseRealsStrtod(benchmark::State &state)
{
    const std::string &text = NumberText(true);
    for (auto _ : state)
    {
        const char *cursor = text.c_str();
        double sum = 0;
        for (int i = 0; i < kNumbers; i++)
        {
            char *end;
            sum += strtod(cursor, &end);
            // As in the strtol loop, this steps over the newline that ended the number.
            cursor = end + 1;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNumbers);
}

// 1 MiB of mixed scripts.
const std::string &MixedText()
{
    static const std::string text = []
    {
        const char *const pieces[] = {"The quick brown fox. ", "caf\xC3\xA9 na\xC3\xAFve ",
                                      "\xE4\xB8\x80\xE4\xBA\x8C ", "\xF0\x9F\x98\x80 ", "line\n"};
        std::string all;
        uint32_t state = 12345;
        // Stopping 64 bytes early keeps the text under 1 MiB: the longest piece has 21 bytes, so
        // the size ends at 1048532 at most. Whole pieces are appended, so the text never ends
        // inside a sequence.
        while (all.size() < (1u << 20) - 64)
        {
            state = state * 1103515245 + 12345;
            // The upper bits choose the piece, because the low bits of such a generator repeat
            // with a short period.
            all += pieces[(state >> 16) % std::size(pieces)];
        }
        return all;
    }();
    return text;
}

void KitRoundTrip(benchmark::State &state)
{
    const std::string &text = MixedText();
    const auto *bytes = reinterpret_cast<const uint8_t *>(text.data());
    // One unit for each byte is always enough: sequences of one to three bytes become one unit,
    // and those of four bytes become two.
    std::vector<char16_t> units(text.size());
    std::vector<uint8_t> back(text.size());
    for (auto _ : state)
    {
        // The kit's codecs count bytes on both sides, hence the doubled capacity, and made can go
        // straight into the second call as a size in bytes.
        size_t made = RyUTF8ToUTF16(bytes, text.size(), units.data(), units.size() * 2);
        size_t again = RyUTF16ToUTF8(units.data(), made, back.data(), back.size());
        if (again != text.size()) state.SkipWithError("round trip changed the text");
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void IcuRoundTrip(benchmark::State &state)
{
    const std::string &text = MixedText();
    std::vector<UChar> units(text.size());
    std::vector<char> back(text.size());
    for (auto _ : state)
    {
        UErrorCode status = U_ZERO_ERROR;
        int32_t made = 0, again = 0;
        // ICU counts UTF-16 units where the kit counts bytes, so sizes are passed undoubled. A
        // failure here stays in status and makes the second call return at once, so one check
        // after both is enough.
        u_strFromUTF8(units.data(), int32_t(units.size()), &made, text.data(), int32_t(text.size()),
                      &status);
        u_strToUTF8(back.data(), int32_t(back.size()), &again, units.data(), made, &status);
        if (U_FAILURE(status) || size_t(again) != text.size()) state.SkipWithError("ICU failed");
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void MemoryHandleWrites(benchmark::State &state)
{
    // The argument is in MiB: 16 gives 16777216 bytes, written as 262144 pieces of 64.
    const size_t total = size_t(state.range(0)) << 20;
    char piece[64] = {};
    for (auto _ : state)
    {
        RyIOHandle *handle;
        RyBenchRequire(RyIOHandleCreateMemory(handle));
        for (size_t written = 0; written < total; written += sizeof piece)
            RyBenchRequire(RyIOHandleWrite(piece, 1, sizeof piece, handle) == kRyIOStatusNormal);
        RyIOHandleClose(handle);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(total));
}

void ByteBufferAppends(benchmark::State &state)
{
    const size_t total = size_t(state.range(0)) << 20;
    char piece[64] = {};
    for (auto _ : state)
    {
        // The append helper starts from a null buffer of size 0 and updates both as it grows. The
        // size is a 32-bit number, so the argument must stay below 4096 MiB.
        uint8_t *bytes = nullptr;
        uint32_t size = 0;
        for (size_t written = 0; written < total; written += sizeof piece)
            RyBenchRequire(RyByteBufferAppend(bytes, size, piece, 1, sizeof piece) ==
                           kRyIOStatusNormal);
        std::free(bytes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(total));
}

void PointLists(benchmark::State &state)
{
    std::string text;
    for (int64_t i = 0; i < state.range(0); i++)
        text += std::to_string(i % 1000) + "," + std::to_string(i % 777) + "\n";
    for (auto _ : state)
    {
        RyPoint *points;
        uint32_t count;
        RyBenchRequire(RyParsePointList(points, count, text.c_str()));
        // The parser allocates the points for the caller, so each pass frees its own.
        std::free(points);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

} // namespace

BENCHMARK(ParseIntegers)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseIntegersStrtol)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseReals)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseRealsStrtod)->Unit(benchmark::kMillisecond);
BENCHMARK(KitRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(IcuRoundTrip)->Unit(benchmark::kMicrosecond);
// Each size is four times the one before, so linear growth shows as about four times the time and
// a level byte rate.
BENCHMARK(MemoryHandleWrites)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(ByteBufferAppends)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(PointLists)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv);
}
