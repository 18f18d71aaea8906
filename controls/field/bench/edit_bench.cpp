// Editing, finding and sorting a field's text, each beside what it is held to in the same run:
// typing a character into the middle of 10,000 paragraphs beside typing it into 100 (a field
// not open, so without layout); selecting
// all and deleting 1 MiB beside 100 KiB (per byte); finding 1,000 words in the normal form in
// a 1 MiB field beside the foundation's caseless search of its exported text; and sorting
// 100,000 lines beside std::stable_sort of the same lines under the foundation's caseless
// comparison, so that what is left is the field's own taking out and putting back.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "exec/interface/interface.h"
#include "exec/text/strings.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "script/exec_context.h"
#include "stack/core/engine_lists.h"
#include "testing/bench_main.h"

namespace
{

constexpr uint32_t kLineLength = 64;

RyOwned<RyString> Native(const std::string &text)
{
    RyOwned<RyString> string;
    RyBenchRequire(RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

// Lines of six-letter words, kLineLength characters each but the last word cut.
std::string Words(uint32_t lines, uint32_t seed, std::vector<std::string> *r_words = nullptr)
{
    std::mt19937 random(seed);
    std::string text;
    for (uint32_t i = 0; i < lines; i++)
    {
        if (i != 0) text += '\n';
        std::string line;
        while (line.size() + 7 <= kLineLength)
        {
            std::string word;
            for (int c = 0; c < 6; c++)
                word += char('a' + random() % 26);
            if (r_words != nullptr) r_words->push_back(word);
            line += word + ' ';
        }
        line.resize(kLineLength, 'z');
        text += line;
    }
    return text;
}

std::unique_ptr<RyField> MakeField(const std::string &text)
{
    auto field = std::make_unique<RyField>();
    RyBenchRequire(field->SetText(0, Native(text)));
    return field;
}

// One character typed at the middle of the middle paragraph; the typed run is taken out again
// every 256 characters, outside the timing. The first character after that (or after any
// change to a list anywhere) walks to its paragraph; the others start where the last edit did.
void BM_TypeCharacter(benchmark::State &state)
{
    uint32_t paragraphs = uint32_t(state.range(0));
    std::unique_ptr<RyField> field = MakeField(Words(paragraphs, 1));
    uint32_t caret = (paragraphs / 2) * (kLineLength + 1) + kLineLength / 2;
    RyOwned<RyString> x = Native("x");
    field->SelectRange(0, caret, caret);
    uint32_t typed = 0;
    for (auto _ : state)
    {
        RyBenchRequire(field->TypeText(x));
        if (++typed == 256)
        {
            state.PauseTiming();
            // The caret stays where the typed run was.
            RyBenchRequire(field->ReplaceRange(0, int32_t(caret), int32_t(caret + typed),
                                               kRyEmptyString, false, 1) == 1);
            typed = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_TypeCharacter)->Arg(100)->Arg(10000);

// Select all and delete, the text put back outside the timing.
void BM_DeleteAll(benchmark::State &state)
{
    uint32_t lines = uint32_t(state.range(0)) / (kLineLength + 1);
    RyOwned<RyString> text = Native(Words(lines, 2));
    auto field = std::make_unique<RyField>();
    for (auto _ : state)
    {
        state.PauseTiming();
        RyBenchRequire(field->SetText(0, text));
        state.ResumeTiming();
        field->SelectRange(0, 0, field->GetTextLength(0));
        RyBenchRequire(field->DeleteSelectedText());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * RyStringGetLength(text));
}
BENCHMARK(BM_DeleteAll)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

constexpr uint32_t kFindLines = (1 << 20) / (kLineLength + 1);

// 1,000 words spread over the text, in the order they come.
std::vector<std::string> FindWords(std::string &r_text)
{
    std::vector<std::string> words;
    r_text = Words(kFindLines, 3, &words);
    std::vector<std::string> chosen;
    for (uint32_t i = 0; i < 1000; i++)
        chosen.push_back(words[size_t(i) * words.size() / 1000]);
    return chosen;
}

void BM_FindWords(benchmark::State &state)
{
    std::string text;
    std::vector<std::string> words = FindWords(text);
    std::unique_ptr<RyField> field = MakeField(text);
    std::vector<RyOwned<RyString>> patterns;
    for (const std::string &word : words)
        patterns.push_back(Native(word));
    for (auto _ : state)
        for (const RyOwned<RyString> &pattern : patterns)
            RyBenchRequire(field->Find(0, kRyFindNormal, pattern, true));
}
BENCHMARK(BM_FindWords)->Unit(benchmark::kMillisecond);

// The baseline: the plain caseless search of the exported text for each word.
void BM_FindWordsInText(benchmark::State &state)
{
    std::string text;
    std::vector<std::string> words = FindWords(text);
    std::unique_ptr<RyField> field = MakeField(text);
    RyOwned<RyString> exported;
    RyBenchRequire(field->ExportText(0, exported.out()));
    std::vector<RyOwned<RyString>> patterns;
    for (const std::string &word : words)
        patterns.push_back(Native(word));
    uint32_t length = RyStringGetLength(exported);
    for (auto _ : state)
        for (const RyOwned<RyString> &pattern : patterns)
        {
            RyRange found;
            RyBenchRequire(
                RyStringFind(exported, {0, length}, pattern, kRyStringOptionCaseless, found));
            benchmark::DoNotOptimize(found);
        }
}
BENCHMARK(BM_FindWordsInText)->Unit(benchmark::kMillisecond);

constexpr uint32_t kSortLines = 100000;

void BM_SortLines(benchmark::State &state)
{
    RyOwned<RyString> text = Native(Words(kSortLines, 4));
    auto field = std::make_unique<RyField>();
    for (auto _ : state)
    {
        state.PauseTiming();
        RyBenchRequire(field->SetText(0, text));
        RyFieldChunk chunk{field.get(), 0, 0, field->GetTextLength(0)};
        RyExecContext context;
        // The old text's 100,000 freed paragraphs are merged back here rather than in the
        // sort's first large allocation.
        malloc_trim(0);
        state.ResumeTiming();
        RyExecInterface::ExecSortField(context, &chunk, RyExecStrings::kChunkLine, true,
                                       RyExecStrings::kSortText, nullptr);
        RyBenchRequire(!context.HasError());
    }
}
BENCHMARK(BM_SortLines)->Unit(benchmark::kMillisecond);

// The baseline: the same lines as strings, sorted stably by the caseless comparison.
void BM_StableSortStrings(benchmark::State &state)
{
    std::string text = Words(kSortLines, 4);
    std::vector<RyOwned<RyString>> lines;
    for (size_t at = 0; at < text.size(); at += kLineLength + 1)
        lines.push_back(Native(text.substr(at, kLineLength)));
    std::vector<RyStringRef> order;
    for (auto _ : state)
    {
        state.PauseTiming();
        order.clear();
        for (const RyOwned<RyString> &line : lines)
            order.push_back(line.get());
        malloc_trim(0);
        state.ResumeTiming();
        std::stable_sort(order.begin(), order.end(),
                         [](RyStringRef left, RyStringRef right)
                         { return RyStringCompareTo(left, right, kRyStringOptionCaseless) < 0; });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_StableSortStrings)->Unit(benchmark::kMillisecond);

void Before()
{
    RyBenchRequire(RyPredefinedNamesInitialize());
    RyDispatcher = new RyDispatch;
    RyUndo = new RyUndoList;
}

void After()
{
    delete RyUndo;
    RyUndo = nullptr;
    delete RyDispatcher;
    RyPredefinedNamesFinalize();
}

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Before, After);
}
