// UTF-8 round trips through strings, against ICU's converters on the same text.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <unicode/ustring.h>

#include "foundation/strings/string_encoding.h"
#include "foundation/values/memory.h"
#include "testing/bench_main.h"

namespace
{

// 1 MiB of UTF-8 mixing ASCII runs, Latin-1 letters, CJK and astral characters in an order
// that varies, so that no branch settles into one pattern.
const std::string &MixedText()
{
    // Built once, on the first call. Each benchmark takes its reference before its loop, so
    // building the text is not timed.
    static const std::string text = []
    {
        // The third literal is split after \xBC because a hex escape takes every hex digit that
        // follows, and would swallow the "be" of "ber".
        const char *const pieces[] = {
            "The quick brown fox jumps over the lazy dog. ",
            "caf\xC3\xA9 na\xC3\xAFve \xC3\xBC"
            "ber ",
            "\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B ",
            "\xF0\x9F\x98\x80\xF0\x9D\x84\x9E ",
            "line\n",
        };
        std::string all;
        // A fixed seed gives the same text on every run.
        uint32_t state = 12345;
        // The longest piece has 45 bytes, so a margin of 64 keeps the text below 1 MiB.
        while (all.size() < (1u << 20) - 64)
        {
            // Unsigned arithmetic wraps modulo 2^32. The low bits of such a generator repeat
            // quickly, so the choice uses the high ones: the first state is 3554416254, its upper
            // half 54236, and 54236 % 5 picks piece 1.
            state = state * 1103515245 + 12345;
            all += pieces[(state >> 16) % std::size(pieces)];
        }
        return all;
    }();
    return text;
}

void RoundTripThroughString(benchmark::State &state)
{
    const std::string &text = MixedText();
    for (auto _ : state)
    {
        RyStringRef string;
        if (!RyStringCreateWithBytes(text.data(), uint32_t(text.size()), kRyStringEncodingUTF8,
                                     false, string))
            state.SkipWithError("decoding failed");
        char *bytes;
        uint32_t count;
        // The byte count must come back unchanged; the bytes themselves are not compared.
        if (!RyStringConvertToUTF8(string, bytes, count) || count != text.size())
            state.SkipWithError("encoding failed");
        benchmark::DoNotOptimize(bytes);
        RyMemoryDeallocate(bytes);
        RyValueRelease(string);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// ICU with exact buffers: each direction measures, allocates and converts, as the string
// conversions do.
void RoundTripThroughIcu(benchmark::State &state)
{
    const std::string &text = MixedText();
    for (auto _ : state)
    {
        UErrorCode status = U_ZERO_ERROR;
        int32_t units = 0;
        u_strFromUTF8(nullptr, 0, &units, text.data(), int32_t(text.size()), &status);
        // Measuring with no buffer reports the needed length as a buffer overflow error. ICU calls
        // return at once when handed a failed status, so it is reset before converting.
        status = U_ZERO_ERROR;
        // The extra unit leaves room for the terminating zero.
        auto *buffer = static_cast<UChar *>(std::malloc((size_t(units) + 1) * sizeof(UChar)));
        u_strFromUTF8(buffer, units + 1, &units, text.data(), int32_t(text.size()), &status);
        int32_t count = 0;
        u_strToUTF8(nullptr, 0, &count, buffer, units, &status);
        status = U_ZERO_ERROR;
        auto *bytes = static_cast<char *>(std::malloc(size_t(count) + 1));
        u_strToUTF8(bytes, count + 1, &count, buffer, units, &status);
        if (U_FAILURE(status) || size_t(count) != text.size()) state.SkipWithError("ICU failed");
        benchmark::DoNotOptimize(bytes);
        std::free(bytes);
        std::free(buffer);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// ICU in one pass each way into buffers of the largest possible size.
void RoundTripThroughIcuOnePass(benchmark::State &state)
{
    const std::string &text = MixedText();
    for (auto _ : state)
    {
        UErrorCode status = U_ZERO_ERROR;
        // UTF-8 never decodes to more units than it has bytes: ASCII gives one unit for one byte,
        // an astral character two for four.
        auto *buffer = static_cast<UChar *>(std::malloc((text.size() + 1) * sizeof(UChar)));
        int32_t units = 0;
        u_strFromUTF8(buffer, int32_t(text.size()) + 1, &units, text.data(), int32_t(text.size()),
                      &status);
        // One unit needs at most three bytes. A surrogate pair needs four, within the six its two
        // units reserve.
        auto *bytes = static_cast<char *>(std::malloc(size_t(units) * 3 + 1));
        int32_t count = 0;
        u_strToUTF8(bytes, units * 3 + 1, &count, buffer, units, &status);
        if (U_FAILURE(status) || size_t(count) != text.size()) state.SkipWithError("ICU failed");
        benchmark::DoNotOptimize(bytes);
        std::free(bytes);
        std::free(buffer);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

} // namespace

BENCHMARK(RoundTripThroughString)->Unit(benchmark::kMicrosecond);
BENCHMARK(RoundTripThroughIcu)->Unit(benchmark::kMicrosecond);
BENCHMARK(RoundTripThroughIcuOnePass)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // No set-up hooks are passed, as the text is made on first use.
    return RyBenchmarkMain(argc, argv);
}
