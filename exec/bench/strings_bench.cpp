// offset and contains over 1 MiB of text whose only match is at the end, caseless and exact,
// beside ICU's case folding of both texts followed by a plain search of the folded units.
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <string>

#include "exec/bench/bench_context.h"
#include "exec/text/strings.h"
#include "foundation/values/owned.h"

namespace
{

// Searches for one needle in a haystack that is built on first use and then shared by the
// benchmarks. Offset and Contains make their engine strings before the loop and take the compare
// option from the benchmark argument, while the ICU variant folds both texts in each pass. Each
// pass also checks that the needle was found, so a search that misses cannot count as a fast one.
const std::u16string &Haystack()
{
    static const std::u16string text = []
    {
        std::u16string t;
        // The phrase has 32 units, so 32768 copies give exactly 1048576 and NEEDLE starts at
        // 1048580. The accented letters make caseless work go beyond ASCII.
        while (t.size() < (1u << 20))
            t += u"Some Mixed Case Words, \u00C9t\u00E9 Too; ";
        t += u"the NEEDLE at last";
        return t;
    }();
    return text;
}

RyStringRef Make(const std::u16string &text)
{
    RyStringRef string;
    RyBenchRequire(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string));
    return string;
}

void Offset(benchmark::State &state)
{
    RyExecContext context;
    context.SetCompareOptions(RyStringOptions(state.range(0)));
    RyOwned<RyString> text(Make(Haystack())), needle(Make(u"NEEDLE"));
    for (auto _ : state)
    {
        uint32_t offset = 0;
        RyExecStrings::EvalOffset(context, needle, text, 0, offset);
        // The needle lies far from the start, so 0 can only mean that no match was reported.
        RyBenchRequire(offset != 0);
    }
}

void Contains(benchmark::State &state)
{
    RyExecContext context;
    context.SetCompareOptions(RyStringOptions(state.range(0)));
    RyOwned<RyString> text(Make(Haystack())), needle(Make(u"NEEDLE"));
    for (auto _ : state)
    {
        bool found = false;
        // The text comes first here, but the needle comes first in EvalOffset.
        RyExecStrings::EvalContains(context, text, needle, found);
        RyBenchRequire(found);
    }
}

std::u16string Folded(const std::u16string &text)
{
    // Full case folding can turn one UTF-16 unit into as many as three, as it does with U+0390;
    // the resize below cuts off the unused rest.
    std::u16string folded(text.size() * 3, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = u_strFoldCase(folded.data(), int32_t(folded.size()), text.data(),
                                   int32_t(text.size()), U_FOLD_CASE_DEFAULT, &status);
    RyBenchRequire(U_SUCCESS(status));
    folded.resize(size_t(length));
    return folded;
}

void IcuFoldAndSearch(benchmark::State &state)
{
    for (auto _ : state)
    {
        std::u16string text = Folded(Haystack()), needle = Folded(u"NEEDLE");
        RyBenchRequire(text.find(needle) != std::u16string::npos);
    }
}

void PlainSearch(benchmark::State &state)
{
    for (auto _ : state)
        RyBenchRequire(Haystack().find(u"NEEDLE") != std::u16string::npos);
}

} // namespace

BENCHMARK(Offset)->Arg(kRyStringOptionFolded)->Arg(kRyStringOptionExact);
BENCHMARK(Contains)->Arg(kRyStringOptionFolded)->Arg(kRyStringOptionExact);
BENCHMARK(IcuFoldAndSearch);
BENCHMARK(PlainSearch);

int main(int argc, char **argv)
{
    return RyExecBenchmarkMain(argc, argv);
}
