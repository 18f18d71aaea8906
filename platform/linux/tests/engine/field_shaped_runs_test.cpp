// Laying a paragraph out from its runs shaped once gives the lines that measuring every piece
// alone gives: the same breaks, line and run widths to the last bit, cells and heights, over
// long paragraphs of many scripts, both directions, tabs, kerned pairs, combining marks, a
// fallback face and runs in other styles, sizes and families, at widths from 1 pixel up; and
// the runs a paragraph keeps shaped from one layout to the next answer for its text, runs and
// fonts as they are after an edit, a style change or a font change.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/field/line.h"
#include "controls/field/paragraph.h"
#include "controls/field/shaped_runs.h"
#include "foundation/text/bidi.h"
#include "foundation/values/memory.h"
#include "graphics/text.h"
#include "objects/appearance/font_cache.h"
#include "objects/appearance/text_style.h"
#include "platform/linux/tests/engine/field_font_fixture.h"

namespace
{

constexpr int32_t kMargins = 16;
constexpr uint16_t kBold = 0x57;

// Words of each kind, taken in turn with a space between; every seventh gets a tab instead.
const std::u16string kWords[] = {
    u"AVATAR", u"Tea",   u"Yo,",      u"To.",     u"office",    u"1234",    u"L'Ami",
    u"αβγδ",   u"λόγος", u"Привет",   u"мир",     u"שלום",      u"עולם",    u"سلام",
    u"عليكم",  u"مرحبا", u"漢字中文", u"e\u0301", u"ta\u00A0b", u"(x)",     u"—",
    u"WAVE",   u"ffi",   u"Ünïcödé",  u"Ωμέγα",   u"שָׁלוֹם",      u"«quote»", u"a/b/c"};

std::u16string LongText(size_t words)
{
    std::u16string text;
    for (size_t i = 0; i < words; i++)
    {
        if (i != 0) text += i % 7 == 0 ? u'\t' : u' ';
        text += kWords[(i * 5 + i / 28) % (sizeof kWords / sizeof kWords[0])];
    }
    return text;
}

// Everything layout decides about a paragraph, floats kept as their bits.
struct LineRecord
{
    uint32_t start, length;
    uint16_t width;
    float ascent, descent, leading;
    std::vector<int16_t> cells;
    std::vector<uint32_t> run_starts;
    std::vector<float> run_widths;
    bool operator==(const LineRecord &other) const
    {
        return start == other.start && length == other.length && width == other.width &&
               std::memcmp(&ascent, &other.ascent, sizeof ascent) == 0 &&
               std::memcmp(&descent, &other.descent, sizeof descent) == 0 &&
               std::memcmp(&leading, &other.leading, sizeof leading) == 0 && cells == other.cells &&
               run_starts == other.run_starts && run_widths.size() == other.run_widths.size() &&
               std::memcmp(run_widths.data(), other.run_widths.data(),
                           run_widths.size() * sizeof(float)) == 0;
    }
};

class FieldShapedRuns : public DejaVuFieldFixture
{
  protected:
    void TearDown() override
    {
        RyShapedRuns::SetEnabled(true);
        DejaVuFieldFixture::TearDown();
    }

    // From an empty width cache each time: with the pieces kept there the runs are not shaped.
    std::vector<LineRecord> LayOut(RyParagraph &paragraph, bool shaped)
    {
        RyGFlushCaches();
        RyShapedRuns::SetEnabled(shaped);
        (void)paragraph.LayoutIfNeeded(true, false);
        RyShapedRuns::SetEnabled(true);
        std::vector<LineRecord> records;
        RyLine *first = paragraph.GetLines();
        for (RyLine *line = first; line != nullptr;)
        {
            LineRecord record{};
            line->GetRange(record.start, record.length);
            record.width = line->GetWidth();
            record.ascent = line->GetAscent();
            record.descent = line->GetDescent();
            record.leading = line->GetLeading();
            for (RyLineSegment *segment = line->GetFirstSegment();; segment = segment->GetNext())
            {
                record.cells.push_back(segment->GetLeft());
                record.cells.push_back(segment->GetRight());
                if (segment == line->GetLastSegment()) break;
            }
            for (RyBlock *run = line->GetFirstRun();; run = run->GetNext())
            {
                record.run_starts.push_back(run->GetStart());
                record.run_widths.push_back(run->GetWidth(nullptr));
                if (run == line->GetLastRun()) break;
            }
            records.push_back(std::move(record));
            line = static_cast<RyLine *>(line->Next());
            if (line == first) break;
        }
        return records;
    }

    // Lays the paragraph out both ways at each width and compares.
    void ExpectTheSameLines(RyParagraph &paragraph)
    {
        for (int32_t width : {1, 9, 40, 77, 150, 320, 601, 4000})
        {
            SCOPED_TRACE(width);
            field->SetRect({0, 0, uint16_t(width + kMargins), 400});
            const std::vector<LineRecord> alone = LayOut(paragraph, false);
            const std::vector<LineRecord> once = LayOut(paragraph, true);
            ASSERT_FALSE(alone.empty());
            ASSERT_EQ(once.size(), alone.size());
            for (size_t i = 0; i < once.size(); i++)
                EXPECT_TRUE(once[i] == alone[i]) << "line " << i << " from " << alone[i].start;
        }
    }

    // Cuts the paragraph's text into runs of `every` units, styled in turn as the table says.
    void StyleRuns(RyParagraph &paragraph, uint32_t every)
    {
        RyOwned<RyName> serif, mono;
        ASSERT_TRUE(RyNameCreateWithNativeChars("DejaVu Serif", 12, serif.out()));
        ASSERT_TRUE(RyNameCreateWithNativeChars("DejaVu Sans Mono", 16, mono.out()));
        struct Style
        {
            RyNameRef name;
            uint16_t size;
            uint16_t style;
        };
        const Style styles[] = {{nullptr, 0, kBold},
                                {nullptr, 0, kRyTextStylePlain | kRyTextStyleItalic},
                                {nullptr, 18, kRyTextStylePlain},
                                {serif, 0, kRyTextStylePlain},
                                {mono, 11, kBold | kRyTextStyleItalic},
                                {nullptr, 0, 0}};
        RyBlock *run = paragraph.FindBlockAt(0, false, false);
        for (uint32_t at = every, k = 0; at < paragraph.GetLength(); at += every, k++)
        {
            RyBlock *next = run->Split(at);
            ASSERT_NE(next, nullptr);
            const Style &style = styles[k % (sizeof styles / sizeof styles[0])];
            if (style.style != 0)
            {
                ASSERT_TRUE(run->SetFont(style.name, style.size, style.style));
            }
            run = next;
        }
        paragraph.NoteRunsChanged();
    }
};

TEST_F(FieldShapedRuns, ALongParagraphBreaksAsWhenEachPieceIsMeasuredAlone)
{
    RyParagraph paragraph(field);
    paragraph.SetText(MakeText(LongText(1500)));
    paragraph.Open(field->GetOpenFont());
    ExpectTheSameLines(paragraph);
    paragraph.Close();
}

// Each change follows a layout that kept the runs shaped; the layout after it, from those kept
// runs, must be the one measuring every piece alone gives. The same-length replacement leaves
// every run's font and range as they were: only the text tells it apart.
TEST_F(FieldShapedRuns, KeptRunsFollowEditsStylesAndFonts)
{
    RyOwned<RyName> serif;
    ASSERT_TRUE(RyNameCreateWithNativeChars("DejaVu Serif", 12, serif.out()));
    RyFont *other = nullptr;
    ASSERT_TRUE(RyFontCreate(serif, 0, 14, other));
    RyParagraph paragraph(field);
    paragraph.SetText(MakeText(LongText(300)));
    paragraph.Open(field->GetOpenFont());
    field->SetRect({0, 0, uint16_t(150 + kMargins), 400});
    struct Change
    {
        const char *name;
        std::function<bool()> apply;
    };
    const uint32_t starts[] = {0, 200, 901};
    const Change changes[] = {
        {"same-length replacement",
         [&] { return paragraph.ReplaceRanges(starts, 3, 4, MakeText(u"WWWW")); }},
        {"deletion", [&] { return paragraph.DeleteRange(10, 47, kRyDeletePlain); }},
        {"style change",
         [&]
         {
             StyleRuns(paragraph, 53);
             return true;
         }},
        {"font change", [&] { return paragraph.RecomputeFonts(other); }},
        {"unchanged", [] { return true; }},
    };
    for (const Change &change : changes)
    {
        SCOPED_TRACE(change.name);
        ASSERT_FALSE(LayOut(paragraph, true).empty());
        ASSERT_TRUE(change.apply());
        const std::vector<LineRecord> kept = LayOut(paragraph, true);
        const std::vector<LineRecord> alone = LayOut(paragraph, false);
        ASSERT_EQ(kept.size(), alone.size());
        for (size_t i = 0; i < kept.size(); i++)
            EXPECT_TRUE(kept[i] == alone[i]) << "line " << i << " from " << alone[i].start;
    }
    paragraph.Close();
    RyFontRelease(other);
}

TEST_F(FieldShapedRuns, StyledRunsInOtherFacesAndSizesBreakAlike)
{
    RyParagraph paragraph(field);
    paragraph.SetText(MakeText(LongText(900)));
    paragraph.Open(field->GetOpenFont());
    StyleRuns(paragraph, 41);
    ExpectTheSameLines(paragraph);
    paragraph.Close();
}

// Text made only of right-to-left letters and spaces, as the benchmark's Hebrew and Arabic
// paragraphs are: shaped as one right-to-left run, each word alone with its space apart.
TEST_F(FieldShapedRuns, RightToLeftParagraphsBreakAlike)
{
    const char16_t *texts[] = {u"שלום עולם זה טקסט ארוך של מילים בעברית שחוזרות שוב ושוב",
                               u"سلام عليكم مرحبا بكم في هذا النص العربي الطويل جدا",
                               u"אבג  דהו   זחט سلام بكم אבג"};
    for (const char16_t *unit : texts)
    {
        std::u16string text;
        for (int i = 0; i < 40; i++)
            text += (i != 0 ? u" " : u"") + std::u16string(unit);
        RyParagraph paragraph(field);
        paragraph.SetText(MakeText(text));
        paragraph.Open(field->GetOpenFont());
        ExpectTheSameLines(paragraph);
        paragraph.Close();
    }
}

// Hebrew and Arabic letters and spaces under a right-to-left base are all at level 1 without
// the algorithm being asked: the runs' levels are the ones it gives.
TEST_F(FieldShapedRuns, RightToLeftLettersAndSpacesTakeTheAlgorithmsLevels)
{
    const char16_t *texts[] = {u"שלום עולם", u" سلام  عليكم ", u"א", u"אב سل", u"   א"};
    for (const char16_t *unit : texts)
    {
        SCOPED_TRACE(testing::PrintToString(std::u16string(unit).size()));
        RyParagraph paragraph(field);
        RyOwned<RyString> text = MakeText(unit);
        paragraph.SetText(text);
        paragraph.Open(field->GetOpenFont());
        ASSERT_TRUE(paragraph.ComputeLevels());
        uint8_t *levels = nullptr;
        uint32_t count = 0;
        ASSERT_TRUE(RyBidiComputeLevels(text, -1, levels, count));
        ASSERT_EQ(count, paragraph.GetLength());
        for (RyBlock *run = paragraph.GetBlocks();; run = run->GetNext())
        {
            for (uint32_t at = run->GetStart(); at < run->GetEnd(); at++)
                EXPECT_EQ(run->GetLevel(), levels[at]) << at;
            if (run->GetNext() == paragraph.GetBlocks()) break;
        }
        RyMemoryDeallocate(levels);
        paragraph.Close();
    }
}

} // namespace
