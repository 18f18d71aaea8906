// The EPS header scan over texts of 10 and 100 MB without the comments it looks for, beside a
// plain caseless search written here that compares every position in turn: the scan should
// stay linear and within twice the plain search's time.
#include <benchmark/benchmark.h>

#include <cctype>
#include <string>

#include "controls/eps/eps.h"

namespace
{

const std::string &Text(size_t megabytes)
{
    static std::string texts[2];
    std::string &text = texts[megabytes >= 100 ? 1 : 0];
    if (text.empty())
    {
        // Lines of PostScript with many "%" and line feeds, none of them a page comment.
        const std::string line = "%%Creator: bench 0 0 moveto 612 792 lineto stroke %% note\n";
        text.reserve(megabytes << 20);
        while (text.size() + line.size() <= (megabytes << 20))
            text += line;
    }
    return text;
}

size_t PlainFind(const std::string &text, const std::string &needle)
{
    for (size_t at = 0; at + needle.size() <= text.size(); at++)
    {
        bool same = true;
        for (size_t i = 0; same && i < needle.size(); i++)
            same = std::tolower(uint8_t(text[at + i])) == std::tolower(uint8_t(needle[i]));
        if (same) return at;
    }
    return std::string::npos;
}

void BM_Baseline_PlainCaselessSearch(benchmark::State &state)
{
    const std::string &text = Text(size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainFind(text, "\n%%Page:"));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_EPSFindCaseless(benchmark::State &state)
{
    const std::string &text = Text(size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(RyEPSFindCaseless(text, "\n%%Page:", 0));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

} // namespace

BENCHMARK(BM_Baseline_PlainCaselessSearch)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EPSFindCaseless)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
