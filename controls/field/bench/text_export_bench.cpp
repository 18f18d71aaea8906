// The text of a field of 1 MiB (16,384 paragraphs of 64 units, then the same in 4 runs of
// alternating style per paragraph) written by the field's export walk, beside the baseline of
// joining the paragraphs' texts with line feeds into one string, in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "controls/field/bench/field_bench_main.h"
#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "testing/bench_main.h"

namespace
{

constexpr uint32_t kParagraphs = 16384;
constexpr uint32_t kLength = 64;

// The text holds 16,384 * 64 letters and 16,383 line feeds, 1,064,959 characters, since a feed
// precedes each paragraph but the first. The styled field then has each paragraph emptied and
// refilled with the same letters in four pieces.
std::unique_ptr<RyField> MakeField(bool styled)
{
    std::string text;
    for (uint32_t i = 0; i < kParagraphs; i++)
    {
        if (i != 0) text += '\n';
        // The alphabet shifts by one letter per paragraph, so neighbours differ: paragraph 0
        // begins with a, paragraph 1 with b, paragraph 26 with a again.
        for (uint32_t j = 0; j < kLength; j++)
            text += char('a' + (i + j) % 26);
    }
    RyOwned<RyString> string;
    RyBenchRequire(RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), string.out()));
    auto field = std::make_unique<RyField>();
    RyBenchRequire(field->SetText(0, string));
    if (!styled) return field;
    // The list is circular, so the walk ends when the first paragraph comes round again.
    RyParagraph *first = const_cast<RyParagraph *>(field->GetParagraphListHead());
    RyParagraph *paragraph = first;
    do
    {
        // Four runs, the second and fourth bold.
        RyOwned<RyString> own;
        // Taken before the paragraph is emptied, as the pieces are cut from it.
        RyBenchRequire(RyStringCopy(paragraph->GetText(), own.out()));
        paragraph->SetText(kRyEmptyString);
        for (uint32_t run = 0; run < 4; run++)
        {
            RyOwned<RyString> piece;
            // The pieces start at 0, 16, 32 and 48, each 16 units long.
            RyBenchRequire(
                RyStringCopySubstring(own, {run * kLength / 4, kLength / 4}, piece.out()));
            RyBlock *block = paragraph->AppendText(piece);
            RyBenchRequire(block != nullptr);
            // A null name and a size of 0 leave both to the field, so these runs set a style
            // alone.
            if (run % 2 == 1) RyBenchRequire(block->SetFont(nullptr, 0, 0x100));
        }
        paragraph = paragraph->GetNext();
    } while (paragraph != first);
    return field;
}

void BM_ExportText(benchmark::State &state)
{
    std::unique_ptr<RyField> field = MakeField(state.range(0) != 0);
    for (auto _ : state)
    {
        // Released at the end of each pass, inside the timed loop, so the release counts towards
        // the time.
        RyOwned<RyString> text;
        RyBenchRequire(field->ExportText(0, text.out()));
        benchmark::DoNotOptimize(text.get());
    }
    // The line feed makes 65 per paragraph. Widening comes first because 1,064,960 times 4,033
    // passes no longer fits 32 bits.
    state.SetBytesProcessed(int64_t(state.iterations()) * kParagraphs * (kLength + 1));
}
BENCHMARK(BM_ExportText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The baseline: the paragraphs' texts joined with line feeds, nothing else.
void BM_JoinParagraphs(benchmark::State &state)
{
    std::unique_ptr<RyField> field = MakeField(state.range(0) != 0);
    const RyParagraph *first = field->GetParagraphListHead();
    for (auto _ : state)
    {
        RyOwned<RyString> text;
        RyBenchRequire(RyStringCreateMutable(0, text.out()));
        const RyParagraph *paragraph = first;
        do
        {
            if (paragraph != first) RyBenchRequire(RyStringAppendChar(text, u'\n'));
            RyBenchRequire(RyStringAppend(text, paragraph->GetText()));
            paragraph = paragraph->GetNext();
        } while (paragraph != first);
        benchmark::DoNotOptimize(text.get());
    }
    // Counted as in BM_ExportText, so the two rates compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * kParagraphs * (kLength + 1));
}
BENCHMARK(BM_JoinParagraphs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyFieldBenchmarkMain(argc, argv);
}
