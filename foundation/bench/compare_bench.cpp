// Caseless comparison and hashing of a million short strings, native and UTF-16, against ICU's
// caseless comparison of the same UTF-16 texts, and against its caseless comparison under
// canonical equivalence for the options that also normalise.
#include <benchmark/benchmark.h>

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/strings/string_compare.h"
#include "foundation/values/value_internal.h"
#include "testing/bench_main.h"

namespace
{

constexpr size_t kCount = 1000000;

// Identifier-like texts: each pair is the same text in two different cases.
struct Corpus
{
    std::vector<std::u16string> left_text;
    std::vector<std::u16string> right_text;
    std::vector<RyStringRef> left_native;
    std::vector<RyStringRef> right_native;
    std::vector<RyStringRef> left_unicode;
    std::vector<RyStringRef> right_unicode;

    explicit Corpus(const char16_t *extra)
    {
        char buffer[32];
        for (size_t i = 0; i < kCount; i++)
        {
            std::snprintf(buffer, sizeof buffer, "tValue%zuItem", i);
            std::u16string text(buffer, buffer + std::char_traits<char>::length(buffer));
            text += extra;
            std::u16string upper = text;
            for (char16_t &unit : upper)
                if (unit >= u'a' && unit <= u'z') unit = char16_t(unit - 0x20);
            left_text.push_back(text);
            right_text.push_back(upper);
        }
        for (size_t i = 0; i < kCount; i++)
        {
            left_unicode.push_back(Unicode(left_text[i]));
            right_unicode.push_back(Unicode(right_text[i]));
            left_native.push_back(Native(left_text[i]));
            right_native.push_back(Native(right_text[i]));
        }
    }

    ~Corpus()
    {
        for (auto *strings : {&left_native, &right_native, &left_unicode, &right_unicode})
            for (RyStringRef string : *strings)
                RyValueRelease(string);
    }

    static RyStringRef Unicode(const std::u16string &text)
    {
        RyStringRef string = nullptr;
        RyBenchRequire(RyStringCreateUnicodeWithChars(text.data(), uint32_t(text.size()), string));
        return string;
    }

    // Texts with characters outside the native set stay UTF-16.
    static RyStringRef Native(const std::u16string &text)
    {
        RyStringRef string = nullptr;
        RyBenchRequire(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string));
        return string;
    }
};

// Plain ASCII, and text with Greek letters that only UTF-16 can hold; made on first use and
// released before the foundation shuts down.
std::unique_ptr<Corpus> s_corpora[2];

Corpus &Pick(const benchmark::State &state)
{
    size_t which = state.range(0) == 0 ? 0 : 1;
    if (s_corpora[which] == nullptr)
        s_corpora[which] = std::make_unique<Corpus>(which == 0 ? u"" : u"\u03B1\u03B2\u03B3");
    return *s_corpora[which];
}

void SetLabel(benchmark::State &state)
{
    state.SetLabel(state.range(0) == 0 ? "ascii" : "greek");
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kCount));
}

void IcuCaselessCompare(benchmark::State &state)
{
    Corpus &corpus = Pick(state);
    for (auto _ : state)
    {
        int32_t sum = 0;
        for (size_t i = 0; i < kCount; i++)
            sum += u_strcasecmp(reinterpret_cast<const UChar *>(corpus.left_text[i].c_str()),
                                reinterpret_cast<const UChar *>(corpus.right_text[i].c_str()),
                                U_FOLD_CASE_DEFAULT);
        benchmark::DoNotOptimize(sum);
    }
    SetLabel(state);
}
BENCHMARK(IcuCaselessCompare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void IcuNormalisedCaselessCompare(benchmark::State &state)
{
    Corpus &corpus = Pick(state);
    for (auto _ : state)
    {
        int32_t sum = 0;
        for (size_t i = 0; i < kCount; i++)
        {
            const std::u16string &left = corpus.left_text[i];
            const std::u16string &right = corpus.right_text[i];
            UErrorCode status = U_ZERO_ERROR;
            sum += unorm_compare(reinterpret_cast<const UChar *>(left.data()), int32_t(left.size()),
                                 reinterpret_cast<const UChar *>(right.data()),
                                 int32_t(right.size()), U_COMPARE_IGNORE_CASE, &status);
        }
        benchmark::DoNotOptimize(sum);
    }
    SetLabel(state);
}
BENCHMARK(IcuNormalisedCaselessCompare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

template <RyStringOptions kOptions>
void Equal(benchmark::State &state, const std::vector<RyStringRef> &left,
           const std::vector<RyStringRef> &right)
{
    for (auto _ : state)
    {
        size_t equal = 0;
        for (size_t i = 0; i < kCount; i++)
            equal += RyStringIsEqualTo(left[i], right[i], kOptions);
        benchmark::DoNotOptimize(equal);
    }
    SetLabel(state);
}

template <RyStringOptions kOptions>
void Order(benchmark::State &state, const std::vector<RyStringRef> &left,
           const std::vector<RyStringRef> &right)
{
    for (auto _ : state)
    {
        int32_t sum = 0;
        for (size_t i = 0; i < kCount; i++)
            sum += RyStringCompareTo(left[i], right[i], kOptions);
        benchmark::DoNotOptimize(sum);
    }
    SetLabel(state);
}

template <RyStringOptions kOptions>
void Hash(benchmark::State &state, const std::vector<RyStringRef> &strings)
{
    for (auto _ : state)
    {
        uint32_t sum = 0;
        for (size_t i = 0; i < kCount; i++)
            sum += RyStringHash(strings[i], kOptions);
        benchmark::DoNotOptimize(sum);
    }
    SetLabel(state);
}

void CaselessEqualNative(benchmark::State &state)
{
    Equal<kRyStringOptionCaseless>(state, Pick(state).left_native, Pick(state).right_native);
}
BENCHMARK(CaselessEqualNative)->Arg(0)->Unit(benchmark::kMillisecond);

void CaselessEqualUnicode(benchmark::State &state)
{
    Equal<kRyStringOptionCaseless>(state, Pick(state).left_unicode, Pick(state).right_unicode);
}
BENCHMARK(CaselessEqualUnicode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void FoldedEqualUnicode(benchmark::State &state)
{
    Equal<kRyStringOptionFolded>(state, Pick(state).left_unicode, Pick(state).right_unicode);
}
BENCHMARK(FoldedEqualUnicode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void CaselessCompareNative(benchmark::State &state)
{
    Order<kRyStringOptionCaseless>(state, Pick(state).left_native, Pick(state).right_native);
}
BENCHMARK(CaselessCompareNative)->Arg(0)->Unit(benchmark::kMillisecond);

void CaselessCompareUnicode(benchmark::State &state)
{
    Order<kRyStringOptionCaseless>(state, Pick(state).left_unicode, Pick(state).right_unicode);
}
BENCHMARK(CaselessCompareUnicode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void CaselessHashNative(benchmark::State &state)
{
    Hash<kRyStringOptionCaseless>(state, Pick(state).left_native);
}
BENCHMARK(CaselessHashNative)->Arg(0)->Unit(benchmark::kMillisecond);

void CaselessHashUnicode(benchmark::State &state)
{
    Hash<kRyStringOptionCaseless>(state, Pick(state).left_unicode);
}
BENCHMARK(CaselessHashUnicode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void FoldedHashNative(benchmark::State &state)
{
    Hash<kRyStringOptionFolded>(state, Pick(state).left_native);
}
BENCHMARK(FoldedHashNative)->Arg(0)->Unit(benchmark::kMillisecond);

void FoldedHashUnicode(benchmark::State &state)
{
    Hash<kRyStringOptionFolded>(state, Pick(state).left_unicode);
}
BENCHMARK(FoldedHashUnicode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, nullptr,
                           []
                           {
                               for (std::unique_ptr<Corpus> &corpus : s_corpora)
                                   corpus.reset();
                           });
}
