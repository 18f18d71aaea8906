// The container sort of 10^6 lines, as text with case sensitivity and as numbers, beside a
// stable sort of the same lines as standard strings (text) and as parsed doubles (numbers), and
// beside the system's sort program over the same lines in shared memory, single-threaded and
// at its default parallelism, in the same run; and wildcard filtering of 10^4 to 10^6 lines,
// whose fit should be linear.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "exec/bench/bench_context.h"
#include "exec/interface/interface.h"
#include "exec/text/filters.h"
#include "exec/text/strings.h"
#include "foundation/values/owned.h"

namespace
{

// Times the same kind of work on generated lines in several forms: the container sort and the
// wildcard filter take them joined into one string, the standard sorts take the vector, and the
// sort program takes a file. The generator starts from the same seed on each call, so contestants
// that ask for the same count and kind get identical lines. Input is prepared before the timing
// loop. What a loop repeats beside the sort itself, such as copying the vector, parsing the
// numbers or starting a shell, counts in its time.
std::vector<std::string> RandomLines(int64_t count, bool numbers)
{
    // The standard fixes the sequence of mt19937 for a given seed, so later runs sort the same
    // lines as well.
    std::mt19937 random(136);
    std::vector<std::string> lines;
    for (int64_t i = 0; i < count; i++)
    {
        // The cast comes before the subtraction because the generator's results are unsigned:
        // remainder 0 gives -1000000 and remainder 2000000 gives 1000000.
        if (numbers)
            lines.push_back(std::to_string(int32_t(random() % 2000001) - 1000000));
        else
        {
            std::string line;
            // The length is drawn once, 4 to 15 characters. Each character runs from 0x21 to 0x21
            // + 93 = 0x7E, so a line holds no blank or newline that could split it.
            for (unsigned j = 0, n = 4 + random() % 12; j < n; j++)
                line += char(0x21 + random() % 94);
            lines.push_back(line);
        }
    }
    return lines;
}

// Ends each line with a newline, the last one too. Callers take over the returned reference with
// RyOwned.
RyStringRef Joined(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    RyStringRef string;
    RyBenchRequire(RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), string));
    return string;
}

void SortContainer(benchmark::State &state, bool numbers)
{
    RyOwned<RyString> text(Joined(RandomLines(1000000, numbers)));
    RyExecContext context;
    // Exact comparison keeps the text order comparable with that of std::string and of sort under
    // LC_ALL=C.
    context.SetCompareOptions(kRyStringOptionExact);
    uint32_t kind = numbers ? RyExecStrings::kSortNumeric : RyExecStrings::kSortText;
    for (auto _ : state)
    {
        RyOwned<RyString> sorted;
        RyBenchRequire(RyExecInterface::SortText(context, text, RyExecStrings::kChunkLine,
                                                 RyExecStrings::kSortAscending, kind, nullptr,
                                                 sorted.out()));
        benchmark::DoNotOptimize(sorted.get());
    }
}

// BENCHMARK registers functions that take just the state, hence the thin wrappers around the
// shared bodies.
void SortText(benchmark::State &state)
{
    SortContainer(state, false);
}

void SortNumbers(benchmark::State &state)
{
    SortContainer(state, true);
}

void StableSortStrings(benchmark::State &state)
{
    std::vector<std::string> lines = RandomLines(1000000, false);
    for (auto _ : state)
    {
        // The sort works in place, so without a new copy the second pass would get lines already
        // in order.
        std::vector<std::string> copy = lines;
        std::stable_sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
}

void StableSortParsedNumbers(benchmark::State &state)
{
    std::vector<std::string> lines = RandomLines(1000000, true);
    for (auto _ : state)
    {
        // The pairs point into lines, which must stay unchanged while they are in use.
        std::vector<std::pair<double, const std::string *>> keyed;
        for (const std::string &line : lines)
            keyed.emplace_back(strtod(line.c_str(), nullptr), &line);
        // Compares the numbers alone; the default order of pairs would break ties by address
        // instead of leaving equal numbers in input order.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        benchmark::DoNotOptimize(keyed.data());
    }
}

// The lines in a file in shared memory, so that the sort program reads them from memory too.
std::string LinesFile(bool numbers)
{
    // The process id keeps concurrent runs apart, the suffix the two kinds of lines.
    std::string path =
        "/dev/shm/ry_sort_bench_" + std::to_string(getpid()) + (numbers ? "_numbers" : "_text");
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    for (const std::string &line : RandomLines(1000000, numbers))
        file << line << '\n';
    // Flushing here makes a failed write show before a shortened file is sorted.
    RyBenchRequire(bool(file.flush()));
    return path;
}

void SortProgram(benchmark::State &state, bool numbers, bool parallel)
{
    std::string path = LinesFile(numbers);
    // LC_ALL=C orders by bytes, and -s drops the last comparison of whole lines, which makes the
    // sort stable. Numbers without parallelism give "LC_ALL=C sort -s -n --parallel=1", then the
    // path.
    std::string command = std::string("LC_ALL=C sort -s") + (numbers ? " -n" : "") +
                          (parallel ? "" : " --parallel=1") + " " + path + " > /dev/null";
    for (auto _ : state)
        RyBenchRequire(std::system(command.c_str()) == 0);
    std::remove(path.c_str());
}

void SortProgramText(benchmark::State &state)
{
    SortProgram(state, false, false);
}

void SortProgramTextParallel(benchmark::State &state)
{
    SortProgram(state, false, true);
}

void SortProgramNumbers(benchmark::State &state)
{
    SortProgram(state, true, false);
}

void SortProgramNumbersParallel(benchmark::State &state)
{
    SortProgram(state, true, true);
}

void FilterWildcard(benchmark::State &state)
{
    RyOwned<RyString> text(Joined(RandomLines(state.range(0), false)));
    RyOwned<RyString> pattern;
    RyBenchRequire(RyStringCreateWithCString("*a*b?", pattern.out()));
    RyExecContext context;
    for (auto _ : state)
    {
        RyOwned<RyString> kept;
        RyExecFilters::ExecFilterWithWildcard(context, text, pattern, false, true, kept.out());
        benchmark::DoNotOptimize(kept.get());
    }
    // The fit takes the number of lines as N, not the bytes of text.
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(SortText)->Unit(benchmark::kMillisecond);
BENCHMARK(StableSortStrings)->Unit(benchmark::kMillisecond);
// The sorting happens in a child process, whose work the CPU time of this one leaves out, so wall
// time is measured.
BENCHMARK(SortProgramText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SortProgramTextParallel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SortNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(StableSortParsedNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(SortProgramNumbers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SortProgramNumbersParallel)->Unit(benchmark::kMillisecond)->UseRealTime();
// Runs 10000, 100000 and 1000000 lines, the points of the fit.
BENCHMARK(FilterWildcard)->RangeMultiplier(10)->Range(10000, 1000000)->Complexity(benchmark::oN);

int main(int argc, char **argv)
{
    return RyExecBenchmarkMain(argc, argv);
}
