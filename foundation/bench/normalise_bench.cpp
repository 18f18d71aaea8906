// NFC of 1 MiB of UTF-16 text: the foundation's normaliser against ICU's own call into a buffer
// that is already there.
#include <benchmark/benchmark.h>

#include <unicode/unorm2.h>

#include <string>
#include <vector>

#include "foundation/text/unicode.h"
#include "foundation/values/memory.h"
#include "foundation/values/value.h"
#include "testing/bench_main.h"

namespace
{

constexpr size_t kUnits = 512 * 1024; // 1 MiB of UTF-16

// The sample repeated up to the size.
std::u16string Fill(const std::u16string &sample)
{
    std::u16string text;
    while (text.size() + sample.size() <= kUnits)
        text += sample;
    return text;
}

const std::u16string &Sample(int64_t which)
{
    static const std::u16string samples[] = {
        // Plain English.
        Fill(u"The quick brown fox jumps over the lazy dog, then naps in the sun. "),
        // Composed French: what most text is.
        Fill(u"L\u2019\u00E9t\u00E9 o\u00F9 la for\u00EAt br\u00FBle, na\u00EFve No\u00EBl \u00E0 "
             u"Montr\u00E9al. "),
        // The same text decomposed, which NFC has to compose.
        Fill(u"L\u2019e\u0301te\u0301 ou\u0300 la fore\u0302t bru\u0302le, nai\u0308ve "
             u"Noe\u0308l a\u0300 Montre\u0301al. "),
        // Cyrillic, Greek and ideographs, already composed.
        Fill(u"\u0421\u044A\u0435\u0448\u044C \u0436\u0435 \u0435\u0449\u0451 "
             u"\u03BA\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1 \u4E16\u754C\u4F60\u597D "),
    };
    return samples[which];
}

const char *const kSampleNames[] = {"english", "composed latin", "decomposed latin",
                                    "composed other"};

void FoundationNFC(benchmark::State &state)
{
    const std::u16string &text = Sample(state.range(0));
    for (auto _ : state)
    {
        char16_t *units;
        uint32_t count;
        RyBenchRequire(RyUnicodeNormaliseNFC(text.data(), uint32_t(text.size()), units, count));
        benchmark::DoNotOptimize(units);
        RyMemoryDeallocate(units);
    }
    state.SetLabel(kSampleNames[state.range(0)]);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * 2));
}
BENCHMARK(FoundationNFC)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void IcuNFC(benchmark::State &state)
{
    const std::u16string &text = Sample(state.range(0));
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2 *nfc = unorm2_getNFCInstance(&status);
    std::vector<UChar> output(text.size() * 2);
    for (auto _ : state)
    {
        status = U_ZERO_ERROR;
        int32_t length = unorm2_normalize(nfc, text.data(), int32_t(text.size()), output.data(),
                                          int32_t(output.size()), &status);
        benchmark::DoNotOptimize(length);
        benchmark::ClobberMemory();
    }
    state.SetLabel(kSampleNames[state.range(0)]);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * 2));
}
BENCHMARK(IcuNFC)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv);
}
