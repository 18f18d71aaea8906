// Reading the status icon's menu from its text, at 1,000, 10,000 and 100,000 lines of entries
// nested three deep with tags, beside only splitting the same text into its lines, in the same
// run. The goal: the parse grows linearly with the lines (the fitted complexity and the time per
// line against the split's).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/linux/status_menu.h"
#include "testing/bench_main.h"

namespace
{

std::u16string MenuText(int64_t lines)
{
    std::u16string text;
    for (int64_t i = 0; i < lines; i++)
    {
        text.append(size_t(i % 3), u'\t');
        text += i % 7 == 0 ? u"-" : u"(Entry " + std::u16string(1, char16_t(u'a' + i % 26));
        text += u"|tag\n";
    }
    return text;
}

void BM_StatusMenuParse(benchmark::State &state)
{
    std::u16string text = MenuText(state.range(0));
    for (auto _ : state)
    {
        std::vector<RyStatusMenuItem> menu = RyStatusMenuParse(text);
        benchmark::DoNotOptimize(menu.data());
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StatusMenuParse)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

void BM_SplitLines(benchmark::State &state)
{
    std::u16string text = MenuText(state.range(0));
    for (auto _ : state)
    {
        std::vector<std::u16string> lines;
        size_t start = 0;
        while (start < text.size())
        {
            size_t end = text.find(u'\n', start);
            if (end == std::u16string::npos) end = text.size();
            lines.emplace_back(text, start, end - start);
            start = end + 1;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SplitLines)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv);
}
