// Laying field paragraphs out in lines: mixed-script paragraphs of 200 to 2,000 units wrapped
// at 320 pixels in DejaVu Sans 12, with the width cache emptied and the paragraphs' kept runs
// forgotten before each pass (cold) and both kept (warm), beside HarfBuzz shaping the same
// paragraphs on the same face in the same run; the cold pass at 100 KiB, 1 MiB and 4 MiB to show
// the cost grows with the text; and a pass over 10,000 laid-out paragraphs of which none, or one,
// needs layout again; a letter with 10,000 and 100,000 combining marks; and drawing a screenful of
// 40 of those lines into a raster beside HarfBuzz shaping them and Cairo showing the glyphs. The
// field itself, open on a card: its first relayout when it opens with 100 and with 10,000
// paragraphs (per paragraph); a scroll by one line and a light relayout after one paragraph
// changed, beside laying that paragraph out alone; and drawing a screenful of the field holding 1
// MiB, beside HarfBuzz and Cairo showing the same lines.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <hb.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/field/bench/field_on_card.h"
#include "controls/field/field.h"
#include "controls/field/line.h"
#include "controls/field/paragraph.h"
#include "foundation/values/owned.h"
#include "graphics/bench/bench_support.h"
#include "graphics/text.h"
#include "objects/appearance/font_cache.h"
#include "objects/appearance/text_style.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/deletion_pool.h"
#include "objects/object/object.h"
#include "stack/drawing/graphics_context.h"
#include "testing/bench_main.h"

namespace
{

constexpr uint16_t kSize = 12;
constexpr int32_t kWrapWidth = 320;

RyFontRef s_font = nullptr;

// What the paragraphs ask of their field: a text area 320 pixels wide, no grid, wrapping.
class BenchField : public RyObject, public RyParagraphField
{
  public:
    int32_t GetParagraphTextDirection() const override { return -1; }
    uint32_t GetParagraphTextAlign() const override { return 0; }
    int16_t GetParagraphFirstIndent() const override { return 0; }
    bool GetParagraphHGrid() const override { return false; }
    bool GetParagraphVGrid() const override { return false; }
    bool GetParagraphDontWrap() const override { return false; }
    const uint16_t *GetParagraphTabStops(uint16_t &r_count) const override
    {
        static const uint16_t kStop = 64;
        r_count = 1;
        return &kStop;
    }
    const uint8_t *GetParagraphTabAlignments(uint16_t &r_count) const override
    {
        r_count = 0;
        return nullptr;
    }
    int32_t GetParagraphEightSpaces() const override { return 64; }
    int32_t GetParagraphTextWidth() const override { return kWrapWidth; }
    int32_t GetParagraphLeftMargin() const override { return 8; }
};

// Kept to the end of the process, past the foundation's shut-down.
BenchField &Field()
{
    static BenchField *field = new BenchField;
    return *field;
}

// Words of one script per paragraph, the scripts taking turns, made as syllables.
struct Script
{
    std::u16string consonants;
    std::u16string vowels;
};

const std::vector<Script> kScripts = {
    {u"bcdfghklmnprstvwz", u"aeiouy"},      {u"βγδζθκλμνξπρστφχψ", u"αεηιουω"},
    {u"бвгджзклмнпрстфхцчш", u"аеиоуыэюя"}, {u"אבגדהוזחטיכלמנסעפצקרשת", u""},
    {u"ابتثجحخدذرزسشصضطظعغفقكلمنهوي", u""},
};

std::u16string MakeParagraph(uint32_t &x_seed, const Script &script, uint32_t units)
{
    auto next = [&](uint32_t bound)
    {
        x_seed = x_seed * 1103515245u + 12345u;
        return (x_seed >> 16) % bound;
    };
    std::u16string text;
    while (text.size() < units)
    {
        if (!text.empty()) text += u' ';
        for (uint32_t syllables = 1 + next(3); syllables > 0; syllables--)
        {
            text += script.consonants[next(uint32_t(script.consonants.size()))];
            if (!script.vowels.empty()) text += script.vowels[next(uint32_t(script.vowels.size()))];
        }
    }
    return text;
}

// The texts of about the kibibytes of UTF-16, 200 to 2,000 units each.
const std::vector<std::u16string> &Texts(int64_t kibibytes)
{
    static std::map<int64_t, std::vector<std::u16string>> made;
    std::vector<std::u16string> &texts = made[kibibytes];
    if (!texts.empty()) return texts;
    uint32_t seed = 63;
    size_t units = 0;
    for (size_t i = 0; units < size_t(kibibytes) * 512; i++)
    {
        uint32_t length = 200 + (seed >> 8) % 1801;
        texts.push_back(MakeParagraph(seed, kScripts[i % kScripts.size()], length));
        units += texts.back().size();
    }
    return texts;
}

// Open paragraphs of the texts.
class Paragraphs
{
  public:
    explicit Paragraphs(const std::vector<std::u16string> &texts)
    {
        for (const std::u16string &text : texts)
        {
            auto paragraph = std::make_unique<RyParagraph>(&Field());
            RyOwned<RyString> string;
            RyBenchRequire(
                RyStringCreateWithChars(text.data(), uint32_t(text.size()), string.out()));
            paragraph->SetText(string);
            paragraph->Open(s_font);
            m_paragraphs.push_back(std::move(paragraph));
        }
    }
    ~Paragraphs()
    {
        for (auto &paragraph : m_paragraphs)
            paragraph->Close();
    }
    std::vector<std::unique_ptr<RyParagraph>> &All() { return m_paragraphs; }
    // Empties the width cache and makes the paragraphs forget the runs they keep shaped between
    // layouts, which closing them does (not timed).
    void StartCold(benchmark::State &state)
    {
        state.PauseTiming();
        for (auto &paragraph : m_paragraphs)
        {
            paragraph->Close();
            paragraph->Open(s_font);
        }
        state.ResumeTiming();
        RyGFlushCaches();
    }

  private:
    std::vector<std::unique_ptr<RyParagraph>> m_paragraphs;
};

void LayOut(benchmark::State &state, bool cold)
{
    const std::vector<std::u16string> &texts = Texts(state.range(0));
    Paragraphs paragraphs(texts);
    uint64_t lines = 0;
    for (auto _ : state)
    {
        if (cold)
        {
            paragraphs.StartCold(state);
        }
        lines = 0;
        for (auto &paragraph : paragraphs.All())
        {
            (void)paragraph->LayoutIfNeeded(true, false);
            lines += paragraph->GetLineCount();
        }
    }
    state.counters["lines"] = double(lines);
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * 1024);
}

void BM_LayoutCold(benchmark::State &state)
{
    LayOut(state, true);
}
BENCHMARK(BM_LayoutCold)->Arg(100)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_LayoutWarm(benchmark::State &state)
{
    LayOut(state, false);
}
BENCHMARK(BM_LayoutWarm)->Arg(1024)->Unit(benchmark::kMillisecond);

hb_font_t *BaselineFont()
{
    static hb_font_t *font = []
    {
        hb_blob_t *blob = hb_blob_create_from_file(kBenchFontFile);
        hb_face_t *face = hb_face_create(blob, 0);
        hb_font_t *made = hb_font_create(face);
        hb_face_destroy(face);
        hb_blob_destroy(blob);
        return made;
    }();
    return font;
}

// The baseline: every paragraph, one script run each, shaped once on the face.
void BM_ShapeWithHarfBuzz(benchmark::State &state)
{
    const std::vector<std::u16string> &texts = Texts(state.range(0));
    hb_buffer_t *buffer = hb_buffer_create();
    for (auto _ : state)
        for (const std::u16string &text : texts)
        {
            hb_buffer_clear_contents(buffer);
            hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t *>(text.data()),
                                int(text.size()), 0, int(text.size()));
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(BaselineFont(), buffer, nullptr, 0);
            unsigned count = 0;
            hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer, &count);
            int64_t sum = 0;
            for (unsigned i = 0; i < count; i++)
                sum += positions[i].x_advance;
            benchmark::DoNotOptimize(sum);
        }
    hb_buffer_destroy(buffer);
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * 1024);
}
BENCHMARK(BM_ShapeWithHarfBuzz)->Arg(1024)->Unit(benchmark::kMillisecond);

// 10,000 short paragraphs laid out once; a pass asks each again, with none or one flagged.
void Unchanged(benchmark::State &state, bool flag_one)
{
    std::vector<std::u16string> texts;
    uint32_t seed = 7;
    for (size_t i = 0; i < 10000; i++)
        texts.push_back(MakeParagraph(seed, kScripts[i % kScripts.size()], 200));
    Paragraphs paragraphs(texts);
    for (auto &paragraph : paragraphs.All())
        (void)paragraph->LayoutIfNeeded(false, false);
    for (auto _ : state)
    {
        if (flag_one) paragraphs.All()[5000]->ClearLines();
        uint32_t laid = 0;
        for (auto &paragraph : paragraphs.All())
            laid += paragraph->LayoutIfNeeded(false, false) ? 1 : 0;
        benchmark::DoNotOptimize(laid);
    }
}

void BM_LayoutIfNeededUnchanged(benchmark::State &state)
{
    Unchanged(state, false);
}
BENCHMARK(BM_LayoutIfNeededUnchanged)->Unit(benchmark::kMicrosecond);

void BM_LayoutIfNeededOneFlagged(benchmark::State &state)
{
    Unchanged(state, true);
}
BENCHMARK(BM_LayoutIfNeededOneFlagged)->Unit(benchmark::kMicrosecond);

// One paragraph of the same kind laid out again alone, unchanged, as on every keystroke in it:
// what the flagged pass should cost beyond the unchanged one.
void BM_LayoutOneParagraph(benchmark::State &state)
{
    uint32_t seed = 7;
    Paragraphs paragraphs({MakeParagraph(seed, kScripts[0], 200)});
    for (auto _ : state)
        (void)paragraphs.All()[0]->LayoutIfNeeded(true, false);
}
BENCHMARK(BM_LayoutOneParagraph)->Unit(benchmark::kMicrosecond);

// A base letter carrying 10,000 and 100,000 combining acute accents, then a word, cold each
// time: the cost per mark stays the same when there are ten times as many.
void BM_LayoutCombiningMarks(benchmark::State &state)
{
    std::u16string text(1, u'a');
    text.append(size_t(state.range(0)), u'\u0301');
    text.append(u" b");
    Paragraphs paragraphs({text});
    for (auto _ : state)
    {
        paragraphs.StartCold(state);
        (void)paragraphs.All()[0]->LayoutIfNeeded(true, false);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
// From 40,000 on the run is too long for the width cache, so each of its measures shapes it.
BENCHMARK(BM_LayoutCombiningMarks)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

constexpr int kScreenLines = 40;
constexpr int kLineHeight = 15;
constexpr int kScreenWidth = kWrapWidth + 16;
// A field the size of a screenful of those lines.
constexpr uint16_t kFieldWidth = kScreenWidth + 4;
constexpr uint16_t kFieldHeight = kScreenLines * kLineHeight + 4;

// The first line of each of the first 40 paragraphs, a paragraph of its own each.
const std::vector<std::u16string> &ScreenLines()
{
    static std::vector<std::u16string> lines;
    if (!lines.empty()) return lines;
    Paragraphs paragraphs(Texts(100));
    for (auto &paragraph : paragraphs.All())
    {
        if (lines.size() == size_t(kScreenLines)) break;
        (void)paragraph->LayoutIfNeeded(false, false);
        uint32_t start = 0, length = 0;
        paragraph->GetLines()->GetRange(start, length);
        std::u16string units(length, u' ');
        (void)RyStringGetChars(paragraph->GetText(), {start, length}, units.data());
        while (!units.empty() && units.back() == u' ')
            units.pop_back();
        lines.push_back(units);
    }
    return lines;
}

void BM_DrawScreenful(benchmark::State &state)
{
    Paragraphs paragraphs(ScreenLines());
    for (auto &paragraph : paragraphs.All())
        (void)paragraph->LayoutIfNeeded(false, false);
    RyGraphicsContext context(kScreenWidth, kScreenLines * kLineHeight, false);
    for (auto _ : state)
    {
        int32_t y = 0;
        for (auto &paragraph : paragraphs.All())
        {
            RyParagraphDrawing drawing;
            drawing.y = y;
            drawing.wrap_width = kWrapWidth;
            drawing.height = paragraph->GetHeight(0);
            drawing.area_width = kWrapWidth;
            drawing.style = kRyTextStylePlain;
            paragraph->Draw(context, drawing);
            y += kLineHeight;
        }
        RyGContext *library = nullptr;
        if (context.LockGraphicsContext(library))
        {
            RyGContextFlush(library);
            context.UnlockGraphicsContext(library);
        }
    }
}
BENCHMARK(BM_DrawScreenful)->Unit(benchmark::kMicrosecond);

// The baseline: each line shaped on the face and its glyphs shown by Cairo in the same face.
void ShapeAndShow(benchmark::State &state, const std::vector<std::u16string> &lines)
{
    cairo_surface_t *surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kScreenWidth, kScreenLines * kLineHeight);
    cairo_t *cairo = cairo_create(surface);
    cairo_select_font_face(cairo, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cairo, kSize);
    hb_buffer_t *buffer = hb_buffer_create();
    std::vector<cairo_glyph_t> glyphs;
    const double scale = double(kSize) / hb_face_get_upem(hb_font_get_face(BaselineFont()));
    for (auto _ : state)
    {
        double y = kLineHeight - 4;
        for (const std::u16string &line : lines)
        {
            hb_buffer_clear_contents(buffer);
            hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t *>(line.data()),
                                int(line.size()), 0, int(line.size()));
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(BaselineFont(), buffer, nullptr, 0);
            unsigned count = 0;
            hb_glyph_info_t *infos = hb_buffer_get_glyph_infos(buffer, &count);
            hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer, &count);
            glyphs.resize(count);
            double x = 0;
            for (unsigned i = 0; i < count; i++)
            {
                glyphs[i] = {infos[i].codepoint, x + positions[i].x_offset * scale, y};
                x += positions[i].x_advance * scale;
            }
            cairo_show_glyphs(cairo, glyphs.data(), int(count));
            y += kLineHeight;
        }
        cairo_surface_flush(surface);
    }
    hb_buffer_destroy(buffer);
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
}

void BM_ShapeAndShowGlyphs(benchmark::State &state)
{
    ShapeAndShow(state, ScreenLines());
}
BENCHMARK(BM_ShapeAndShowGlyphs)->Unit(benchmark::kMicrosecond);

// Lines of about 60 units of Latin words, a paragraph each.
std::vector<std::u16string> LatinParagraphs(uint32_t count)
{
    std::vector<std::u16string> texts;
    uint32_t seed = 64;
    for (uint32_t i = 0; i < count; i++)
        texts.push_back(MakeParagraph(seed, kScripts[0], 60));
    return texts;
}

// Opening lays the text out for the first time; the field is closed again untimed, its
// paragraphs flagged for layout and the width cache emptied, so that every opening lays out and
// measures its runs afresh.
void BM_OpenField(benchmark::State &state)
{
    RyBenchFieldOnCard on_card(LatinParagraphs(uint32_t(state.range(0))), kFieldWidth,
                               kFieldHeight);
    for (auto _ : state)
    {
        (void)on_card.Field().Open();
        state.PauseTiming();
        (void)on_card.Field().Close();
        // As when the text was just read: every paragraph is laid out anew.
        RyParagraph *first = on_card.Field().GetCardParagraphs(0);
        RyParagraph *paragraph = first;
        do
        {
            paragraph->NoteNeedsLayout();
            paragraph = paragraph->GetNext();
        } while (paragraph != first);
        RyGFlushCaches();
        state.ResumeTiming();
    }
    state.counters["per_paragraph"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpenField)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// A scroll by one line down and back in a field of 10,000 paragraphs: nothing is laid out.
void BM_ScrollOneLine(benchmark::State &state)
{
    RyBenchFieldOnCard on_card(LatinParagraphs(10000), kFieldWidth, kFieldHeight);
    RyField &field = on_card.Field();
    (void)field.Open();
    int32_t line = field.GetFixedLineHeight();
    for (auto _ : state)
    {
        (void)field.ScrollVerticallyBy(line, true);
        (void)field.ScrollVerticallyBy(-line, true);
    }
}
BENCHMARK(BM_ScrollOneLine)->Unit(benchmark::kMicrosecond);

// A light relayout of 10,000 paragraphs after one of them changed, beside that paragraph laid
// out alone.
void LightRelayout(benchmark::State &state, bool whole_field)
{
    RyBenchFieldOnCard on_card(LatinParagraphs(10000), kFieldWidth, kFieldHeight);
    RyField &field = on_card.Field();
    (void)field.Open();
    RyParagraph *changed = field.GetCardParagraphs(0);
    for (int i = 0; i < 5000; i++)
        changed = changed->GetNext();
    for (auto _ : state)
    {
        changed->NoteNeedsLayout();
        if (whole_field)
            field.Relayout(false);
        else
            (void)changed->LayoutIfNeeded(false, false);
    }
}

void BM_LightRelayoutOneChanged(benchmark::State &state)
{
    LightRelayout(state, true);
}
BENCHMARK(BM_LightRelayoutOneChanged)->Unit(benchmark::kMicrosecond);

void BM_LayOutThatParagraphAlone(benchmark::State &state)
{
    LightRelayout(state, false);
}
BENCHMARK(BM_LayOutThatParagraphAlone)->Unit(benchmark::kMicrosecond);

// The lines a screenful of the field shows, in order, as text.
std::vector<std::u16string> ShownLines(RyField &field)
{
    std::vector<std::u16string> lines;
    RyParagraph *first = field.GetCardParagraphs(0);
    RyParagraph *paragraph = first;
    do
    {
        RyLine *head = paragraph->GetLines();
        RyLine *line = head;
        for (uint32_t i = 0; i < paragraph->GetLineCount() && lines.size() < size_t(kScreenLines);
             i++, line = static_cast<RyLine *>(line->Next()))
        {
            uint32_t start = 0, length = 0;
            line->GetRange(start, length);
            std::u16string units(length, u' ');
            (void)RyStringGetChars(paragraph->GetText(), {start, length}, units.data());
            while (!units.empty() && (units.back() == u' ' || units.back() == u'\n'))
                units.pop_back();
            lines.push_back(units);
        }
        paragraph = paragraph->GetNext();
    } while (paragraph != first && lines.size() < size_t(kScreenLines));
    return lines;
}

void BM_DrawFieldScreenful(benchmark::State &state)
{
    RyBenchFieldOnCard on_card(Texts(1024), kFieldWidth, kFieldHeight);
    RyField &field = on_card.Field();
    (void)field.Open();
    RyGraphicsContext context(kScreenWidth + 4, kScreenLines * kLineHeight + 4, false);
    for (auto _ : state)
    {
        field.DrawContent(context, field.GetRect());
        RyGContext *library = nullptr;
        if (context.LockGraphicsContext(library))
        {
            RyGContextFlush(library);
            context.UnlockGraphicsContext(library);
        }
    }
}
BENCHMARK(BM_DrawFieldScreenful)->Unit(benchmark::kMicrosecond);

void BM_ShapeAndShowFieldLines(benchmark::State &state)
{
    std::vector<std::u16string> lines;
    {
        RyBenchFieldOnCard on_card(Texts(1024), kFieldWidth, kFieldHeight);
        (void)on_card.Field().Open();
        lines = ShownLines(on_card.Field());
    }
    ShapeAndShow(state, lines);
}
BENCHMARK(BM_ShapeAndShowFieldLines)->Unit(benchmark::kMicrosecond);

void Before()
{
    RyBenchRequire(RyGInitialize());
    RyBenchRequire(RyPredefinedNamesInitialize());
    RyBenchRequire(RyDeletionPoolsInitialize());
    RyDispatcher = new RyDispatch;
    RyOwned<RyName> name;
    RyBenchRequire(RyNameCreateWithNativeChars("DejaVu Sans", 11, name.out()));
    RyBenchRequire(RyFontCreate(name, 0, kSize, s_font));
    RyBenchRequire(RyFontGetPlatformFont(s_font) != nullptr);
}

void After()
{
    RyFontRelease(s_font);
    delete RyDispatcher;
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
