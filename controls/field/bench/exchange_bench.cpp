// A styled field's text formats beside their baselines, in the same run: HTML and RTF written
// beside the plain text of the same field at 100 KiB and 1 MiB of text (and at 1 MiB without
// the room an earlier export kept), and answered as the htmlText and rtfText properties answer
// them, and beside the bare visit of the paragraphs and pieces both writers write; 1 MiB of the
// field's HTML read back beside libxml2's HTML push parser collecting the same tags and text
// through SAX callbacks; 1 MiB of the field's RTF read back beside `unrtf --text` of the same
// file (its time on an empty document subtracted); and the text style set and read on every
// other word of one paragraph, at ten times the words, in a closed field and in one open on a
// card (each set marking the paragraph for layout), and apart the one layout the paragraph's
// height asks for after the sets.
#include <benchmark/benchmark.h>
#include <libxml/HTMLparser.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "controls/field/bench/field_on_card.h"
#include "controls/field/block.h"
#include "controls/field/exchange/html.h"
#include "controls/field/exchange/markup_buffer.h"
#include "controls/field/exchange/paragraph_walk.h"
#include "controls/field/exchange/rtf.h"
#include "controls/field/field.h"
#include "controls/field/field_chunk_properties.h"
#include "controls/field/field_export.h"
#include "controls/field/paragraph.h"
#include "foundation/strings/strings.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "graphics/library.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/deletion_pool.h"
#include "script/exec_context.h"
#include "script/property_slots.h"
#include "testing/bench_main.h"

namespace
{

constexpr uint32_t kLength = 64;

RyOwned<RyString> NativeString(const std::string &text)
{
    RyOwned<RyString> string;
    RyBenchRequire(RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

// Paragraphs of 64 characters in four runs: plain, bold, a font of its own in red at 18
// points, and a link; every fourth paragraph is a decimal list item, every eighth a disc one.
std::unique_ptr<RyField> MakeField(uint32_t paragraphs)
{
    std::string text;
    for (uint32_t i = 0; i < paragraphs; i++)
    {
        if (i != 0) text += '\n';
        for (uint32_t j = 0; j < kLength; j++)
            text += j % 8 == 7 ? ' ' : char('a' + (i + j) % 26);
    }
    auto field = std::make_unique<RyField>();
    RyBenchRequire(field->SetText(0, NativeString(text)));
    RyOwned<RyName> serif;
    RyBenchRequire(RyNameCreateWithNativeChars("Serif", 5, serif.out()));
    RyOwned<RyString> link = NativeString("https://example.org/page?a=1&b=2");
    RyColor red = {0xFFFF, 0, 0};
    RyParagraph *first = field->GetCardParagraphs(0);
    RyParagraph *paragraph = first;
    uint32_t index = 0;
    do
    {
        RyBlock *run = paragraph->EnsureBlocks();
        RyBenchRequire(run != nullptr);
        RyBlock *bold = run->Split(16);
        RyBlock *font = bold->Split(32);
        RyBlock *linked = font->Split(48);
        RyBenchRequire(bold->SetFont(nullptr, 0, 0x57));
        RyBenchRequire(font->SetFont(serif, 18, 0));
        RyBenchRequire(font->SetForeground(&red));
        RyBenchRequire(linked->SetLinkText(link));
        if (index % 4 == 0)
            RyBenchRequire(
                paragraph->SetListStyle(index % 8 == 0 ? kRyListStyleDisc : kRyListStyleDecimal));
        paragraph = paragraph->GetNext();
        index++;
    } while (paragraph != first);
    return field;
}

// About a mebibyte of text, or a tenth of it.
uint32_t ParagraphsFor(int64_t kib)
{
    return uint32_t(kib * 1024 / (kLength + 1));
}

std::string Html(const RyField &field)
{
    std::string html;
    RyBenchRequire(RyFieldExportHtml(field, const_cast<RyField &>(field).GetCardParagraphs(0), 0,
                                     kRyFieldExportEnd, false, html));
    return html;
}

std::string Rtf(const RyField &field)
{
    std::string rtf;
    RyBenchRequire(RyFieldExportRtf(field, const_cast<RyField &>(field).GetCardParagraphs(0), 0,
                                    kRyFieldExportEnd, rtf));
    return rtf;
}

// A field whose export in the format is about 1 MiB.
std::unique_ptr<RyField> FieldWithExportOfAMebibyte(std::string (*write)(const RyField &))
{
    uint32_t trial = 1000;
    size_t size = write(*MakeField(trial)).size();
    return MakeField(uint32_t(uint64_t(trial) * (1u << 20) / size));
}

void DeleteParagraphs(RyDListNode *list)
{
    while (list != nullptr)
        delete RyDListNode::RemoveFrom(list, list);
}

// Writing: the argument is the size of the text in KiB.
void BM_ExportPlainText(benchmark::State &state)
{
    std::unique_ptr<RyField> field = MakeField(ParagraphsFor(state.range(0)));
    for (auto _ : state)
    {
        RyOwned<RyString> text;
        RyBenchRequire(field->ExportText(0, text.out()));
        benchmark::DoNotOptimize(text.get());
    }
}
BENCHMARK(BM_ExportPlainText)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_ExportHtmlText(benchmark::State &state)
{
    std::unique_ptr<RyField> field = MakeField(ParagraphsFor(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Html(*field));
}
BENCHMARK(BM_ExportHtmlText)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_ExportRtfText(benchmark::State &state)
{
    std::unique_ptr<RyField> field = MakeField(ParagraphsFor(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Rtf(*field));
}
BENCHMARK(BM_ExportRtfText)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);

// What the htmlText and rtfText properties answer, as a script gets it: the export as a data
// value, beside the plain text above, which is what the text property answers.
using Getter = void (*)(RyExecContext &, const RyPropertyTarget &, void *);

void ExportProperty(benchmark::State &state, Getter get)
{
    std::unique_ptr<RyField> field = MakeField(ParagraphsFor(state.range(0)));
    RyExecContext context;
    const RyPropertyTarget target = {field.get(), 0, nullptr};
    for (auto _ : state)
    {
        RyValueRef value = nullptr;
        get(context, target, &value);
        RyBenchRequire(value != nullptr);
        RyValueRelease(value);
    }
}

void BM_HtmlTextProperty(benchmark::State &state)
{
    ExportProperty(state, RyFieldChunkAccessors::GetHtmlText<true, false>);
}
BENCHMARK(BM_HtmlTextProperty)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_RtfTextProperty(benchmark::State &state)
{
    ExportProperty(state, RyFieldChunkAccessors::GetRtfText<true>);
}
BENCHMARK(BM_RtfTextProperty)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);

// One export with no room kept from an earlier one: a buffer too large to keep is made and let
// go untimed first, taking the kept room with it.
void ExportOnce(benchmark::State &state, std::string (*write)(const RyField &))
{
    std::unique_ptr<RyField> field = MakeField(ParagraphsFor(state.range(0)));
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            RyMarkupBuffer too_large;
            (void)too_large.Room(size_t(16) << 20);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(write(*field));
    }
}

void BM_ExportHtmlTextOnce(benchmark::State &state)
{
    ExportOnce(state, Html);
}
BENCHMARK(BM_ExportHtmlTextOnce)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_ExportRtfTextOnce(benchmark::State &state)
{
    ExportOnce(state, Rtf);
}
BENCHMARK(BM_ExportRtfTextOnce)->Arg(1024)->Unit(benchmark::kMillisecond);

// The paragraphs and pieces both writers visit, only counted: what the styled exports cost
// before they write a byte.
struct PieceCounter
{
    uint64_t characters = 0;

    void BeginParagraph(const RyExchangeParagraph &) {}
    void Piece(const RyBlock *, RyStringRef, bool, uint32_t, uint32_t length)
    {
        characters += length;
    }
    void EndParagraph(const RyExchangeParagraph &) {}
};

void BM_ExportWalkAlone(benchmark::State &state)
{
    std::unique_ptr<RyField> field = MakeField(ParagraphsFor(state.range(0)));
    for (auto _ : state)
    {
        PieceCounter counter;
        RyExchangeWalk(*field, false, false, field->GetCardParagraphs(0), 0, kRyFieldExportEnd,
                       counter);
        benchmark::DoNotOptimize(counter.characters);
    }
}
BENCHMARK(BM_ExportWalkAlone)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);

// Reading 1 MiB of HTML into paragraphs and runs.
void BM_ImportHtml(benchmark::State &state)
{
    std::unique_ptr<RyField> field = FieldWithExportOfAMebibyte(Html);
    const std::string html = Html(*field);
    for (auto _ : state)
    {
        RyDListNode *list = RyFieldImportHtml(*field, html, false);
        RyBenchRequire(list != nullptr);
        DeleteParagraphs(list);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(html.size()));
}
BENCHMARK(BM_ImportHtml)->Unit(benchmark::kMillisecond);

// The peer: libxml2's HTML push parser over the same bytes, its SAX callbacks collecting the
// tags and the text with the entities decoded.
struct Collected
{
    std::vector<std::string> tags;
    std::string text;
};

void StartElement(void *context, const xmlChar *name, const xmlChar **)
{
    static_cast<Collected *>(context)->tags.emplace_back(reinterpret_cast<const char *>(name));
}

void EndElement(void *context, const xmlChar *name)
{
    static_cast<Collected *>(context)->tags.emplace_back(reinterpret_cast<const char *>(name));
}

void Characters(void *context, const xmlChar *characters, int length)
{
    static_cast<Collected *>(context)->text.append(reinterpret_cast<const char *>(characters),
                                                   size_t(length));
}

void BM_Libxml2HtmlPushParser(benchmark::State &state)
{
    const std::string html = Html(*FieldWithExportOfAMebibyte(Html));
    htmlSAXHandler sax = {};
    sax.startElement = StartElement;
    sax.endElement = EndElement;
    sax.characters = Characters;
    for (auto _ : state)
    {
        Collected collected;
        htmlParserCtxtPtr parser = htmlCreatePushParserCtxt(&sax, &collected, nullptr, 0, nullptr,
                                                            XML_CHAR_ENCODING_8859_1);
        RyBenchRequire(parser != nullptr);
        htmlCtxtUseOptions(parser, HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
        htmlParseChunk(parser, html.data(), int(html.size()), 0);
        htmlParseChunk(parser, nullptr, 0, 1);
        htmlFreeParserCtxt(parser);
        RyBenchRequire(!collected.tags.empty() && !collected.text.empty());
        benchmark::DoNotOptimize(collected.text.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(html.size()));
}
BENCHMARK(BM_Libxml2HtmlPushParser)->Unit(benchmark::kMillisecond);

// Reading 1 MiB of the writer's RTF.
void BM_ImportRtf(benchmark::State &state)
{
    std::unique_ptr<RyField> field = FieldWithExportOfAMebibyte(Rtf);
    const std::string rtf = Rtf(*field);
    for (auto _ : state)
    {
        RyDListNode *list = RyFieldImportRtf(*field, rtf);
        RyBenchRequire(list != nullptr);
        DeleteParagraphs(list);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rtf.size()));
}
BENCHMARK(BM_ImportRtf)->Unit(benchmark::kMillisecond);

// The peer: unrtf reading the same file as text into nothing, less its time on an empty
// document, both through the shell.
double SecondsToRun(const std::string &command)
{
    auto start = std::chrono::steady_clock::now();
    RyBenchRequire(std::system(command.c_str()) == 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_UnrtfText(benchmark::State &state)
{
    const std::string rtf = Rtf(*FieldWithExportOfAMebibyte(Rtf));
    const std::string path = "/tmp/ry-exchange-bench.rtf", empty = "/tmp/ry-exchange-empty.rtf";
    std::ofstream(path, std::ios::binary) << rtf;
    std::ofstream(empty, std::ios::binary) << "{\\rtf1\\ansi }";
    for (auto _ : state)
    {
        double whole = SecondsToRun("unrtf --text " + path + " >/dev/null 2>&1");
        double nothing = SecondsToRun("unrtf --text " + empty + " >/dev/null 2>&1");
        state.SetIterationTime(whole > nothing ? whole - nothing : 0);
    }
    std::remove(path.c_str());
    std::remove(empty.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rtf.size()));
}
BENCHMARK(BM_UnrtfText)->UseManualTime()->Unit(benchmark::kMillisecond);

// One paragraph of words of eight characters; the text style of every other word is set to
// bold, then read, word by word as a script would through the chunk rows.
std::unique_ptr<RyField> ParagraphOfWords(int64_t words)
{
    std::string text;
    for (int64_t i = 0; i < words; i++)
        text += "abcdefg ";
    auto field = std::make_unique<RyField>();
    RyBenchRequire(field->SetText(0, NativeString(text)));
    return field;
}

RyPropertyTarget WordOf(RyField &field, int64_t word)
{
    RyPropertyTarget target = {&field, 0, nullptr};
    target.start = uint32_t(word * 8);
    target.end = target.start + 7;
    return target;
}

// The words of a paragraph in a closed field, or in one open on a card.
class Words
{
  public:
    Words(int64_t count, bool open)
    {
        std::u16string text;
        for (int64_t i = 0; i < count; i++)
            text += u"abcdefg ";
        if (!open)
        {
            m_closed = ParagraphOfWords(count);
            return;
        }
        m_open = std::make_unique<RyBenchFieldOnCard>(std::vector<std::u16string>{text}, 400, 300);
        (void)m_open->Field().Open();
    }
    RyField &Field() { return m_open != nullptr ? m_open->Field() : *m_closed; }

  private:
    std::unique_ptr<RyField> m_closed;
    std::unique_ptr<RyBenchFieldOnCard> m_open;
};

void SetEveryOtherWord(RyExecContext &context, RyField &field, int64_t words)
{
    const uint16_t bold = 0x57;
    for (int64_t word = 0; word < words; word += 2)
        RyFieldChunkAccessors::SetTextStyle(context, WordOf(field, word), &bold);
}

// The sets alone, or (in an open field) what is timed after them alone: the one layout that the
// paragraph's height asks for, or the field counting that layout in its scroll.
enum class AfterSets
{
    kNothing,
    kParagraphHeight,
    kFieldScroll,
};
void SetTextStyleOfEveryOtherWord(benchmark::State &state, bool open, AfterSets after)
{
    RyExecContext context;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto words = std::make_unique<Words>(state.range(0), open);
        if (after == AfterSets::kNothing) state.ResumeTiming();
        RyField &field = words->Field();
        SetEveryOtherWord(context, field, state.range(0));
        if (after != AfterSets::kNothing) state.ResumeTiming();
        if (after == AfterSets::kParagraphHeight)
            benchmark::DoNotOptimize(field.GetCardParagraphs(0)->GetHeight(0));
        if (after == AfterSets::kFieldScroll)
        {
            field.SettleDeferredLayout(true);
            benchmark::DoNotOptimize(field.GetVScroll());
        }
        state.PauseTiming();
        words.reset();
        state.ResumeTiming();
    }
}

void BM_SetTextStyleOfEveryOtherWord(benchmark::State &state)
{
    SetTextStyleOfEveryOtherWord(state, false, AfterSets::kNothing);
}
BENCHMARK(BM_SetTextStyleOfEveryOtherWord)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SetTextStyleOfEveryOtherWordOpen(benchmark::State &state)
{
    SetTextStyleOfEveryOtherWord(state, true, AfterSets::kNothing);
}
BENCHMARK(BM_SetTextStyleOfEveryOtherWordOpen)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

void BM_LayoutAfterSettingEveryOtherWordOpen(benchmark::State &state)
{
    SetTextStyleOfEveryOtherWord(state, true, AfterSets::kParagraphHeight);
}
BENCHMARK(BM_LayoutAfterSettingEveryOtherWordOpen)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

void BM_ScrollAfterSettingEveryOtherWordOpen(benchmark::State &state)
{
    SetTextStyleOfEveryOtherWord(state, true, AfterSets::kFieldScroll);
}
BENCHMARK(BM_ScrollAfterSettingEveryOtherWordOpen)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

void GetTextStyleOfEveryOtherWord(benchmark::State &state, bool open)
{
    RyExecContext context;
    Words words(state.range(0), open);
    SetEveryOtherWord(context, words.Field(), state.range(0));
    for (auto _ : state)
        for (int64_t word = 0; word < state.range(0); word += 2)
        {
            uint16_t style = 0;
            RyPropertyMixedSlot<void *> slot = {false, &style};
            RyFieldChunkAccessors::GetTextStyle(context, WordOf(words.Field(), word), &slot);
            benchmark::DoNotOptimize(style);
        }
}

void BM_GetTextStyleOfEveryOtherWord(benchmark::State &state)
{
    GetTextStyleOfEveryOtherWord(state, false);
}
BENCHMARK(BM_GetTextStyleOfEveryOtherWord)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GetTextStyleOfEveryOtherWordOpen(benchmark::State &state)
{
    GetTextStyleOfEveryOtherWord(state, true);
}
BENCHMARK(BM_GetTextStyleOfEveryOtherWordOpen)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

void Before()
{
    RyBenchRequire(RyGInitialize());
    RyBenchRequire(RyPredefinedNamesInitialize());
    RyBenchRequire(RyDeletionPoolsInitialize());
    RyDispatcher = new RyDispatch;
}

void After()
{
    delete RyDispatcher;
    RyDispatcher = nullptr;
    RyDeletionPoolDrainCurrent();
    RyDeletionPoolsFinalize();
    RyPredefinedNamesFinalize();
    RyGFinalize();
}

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Before, After);
}
