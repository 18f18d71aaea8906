// Paragraphs of field text drawn off screen over DejaVu Sans, checked by probing pixels (and
// the lines the context was asked for) and kept as PNG files under the build tree: decoration
// geometry, shared frames, tabs, link and selection colours, list labels, selection rooms, the
// found box, the composition underline, grid cells and the underline of flagged text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/field/line.h"
#include "controls/field/paragraph.h"
#include "controls/image/bitmap.h"
#include "controls/image/image.h"
#include "controls/image/image_codecs.h"
#include "objects/appearance/font_cache.h"
#include "objects/appearance/text_style.h"
#include "objects/io/handle.h"
#include "objects/system/clipboard.h"
#include "objects/system/facade.h"
#include "platform/interface/native_theme.h"
#include "platform/interface/system_services.h"
#include "platform/linux/tests/engine/field_font_fixture.h"
#include "stack/control/scrollbar_control.h"
#include "stack/drawing/bitmap_effects.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/group_test_support.h"
#include "stack/window/engine_view.h"

namespace
{

// Every canvas is 320 by 90 pixels, and drawing starts at (10, 10), so a strip of white stays
// above and to the left in which stray ink can be found.
constexpr uint32_t kWidth = 320;
constexpr uint32_t kHeight = 90;
// Opaque white, alpha included. At() forces the alpha to 0xFF, so that a comparison with this
// value depends on the colour channels alone.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int32_t kLeft = 10;
constexpr int32_t kTop = 10;

// One call of DrawLine: its end points as they were given, and the line width in force at that
// moment.
struct Line
{
    int x1, y1, x2, y2;
    uint16_t width;
};

// A white raster that also keeps the lines it was asked to draw.
class Canvas : public RyGraphicsContext
{
  public:
    // The pixels are made first and handed to the private constructor, because the base class
    // needs their address before any member of Canvas exists.
    Canvas() : Canvas(std::vector<uint32_t>(size_t(kWidth) * kHeight, kWhite)) {}
    // Notes the line with the current width, then lets the base class draw it, so that a test can
    // check both the request and the pixels. Shapes drawn by other calls leave no entry in lines.
    void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) override
    {
        uint16_t width = 0, style = 0, cap = 0, join = 0;
        GetLineAttributes(width, style, cap, join);
        lines.push_back({x1, y1, x2, y2, width});
        RyGraphicsContext::DrawLine(x1, y1, x2, y2);
    }
    // Flushes before it reads, since drawing may still be pending in the context. The coordinates
    // must lie on the canvas: the check in at() covers the whole buffer only, so an x of 320 would
    // read the first pixel of the next row.
    uint32_t At(int x, int y)
    {
        Flush();
        return m_pixels->at(size_t(y) * kWidth + size_t(x)) | 0xFF000000;
    }
    bool Ink(int x, int y) { return At(x, y) != kWhite; }
    // Both ranges leave out their upper end, and an empty range has no ink. A single drawn pixel,
    // however faint, is enough for true.
    bool AnyInk(int x1, int x2, int y1, int y2)
    {
        for (int y = y1; y < y2; y++)
            for (int x = x1; x < x2; x++)
                if (Ink(x, y)) return true;
        return false;
    }
    // Every pixel of the row from x1 to x2 is drawn.
    bool Row(int x1, int x2, int y)
    {
        // x2 itself is not looked at. An empty span gives true, so a caller has to pass x1 below
        // x2 for the answer to mean anything.
        for (int x = x1; x < x2; x++)
            if (!Ink(x, y)) return false;
        return true;
    }
    // Writes the canvas as a PNG for a person to look at; no test reads it back. A failed ASSERT
    // in here marks the test as failed but returns from Save alone, and the caller goes on with
    // its probes.
    void Save(const std::string &name)
    {
        Flush();
        // The folder comes from the environment when set and is otherwise the test's temporary
        // directory. It has to exist already, as nothing here creates it.
        const char *folder = std::getenv("RY_SCREENSHOT_DIR");
        std::string path = std::string(folder != nullptr ? folder : testing::TempDir().c_str()) +
                           "/field_draw_" + name + ".png";
        // Describes the canvas's own pixels in place, at 4 bytes a pixel, so nothing is copied and
        // the canvas must outlive the call that writes them.
        RyBitmap bitmap{kWidth, kHeight, kWidth * 4, reinterpret_cast<uint8_t *>(m_pixels->data()),
                        false,  false,   false};
        RyOwned<RyString> file;
        ASSERT_TRUE(RyStringCreateWithCString(path.c_str(), file.out()));
        RyIOHandle *stream = RySystemOpenFile(file, kRySystemOpenWrite, false, false, 0);
        ASSERT_NE(stream, nullptr);
        uint32_t count = 0;
        EXPECT_TRUE(RyBitmapWritePNG(&bitmap, nullptr, stream, count));
        RyIOHandleClose(stream);
    }

    std::vector<Line> lines;

  private:
    // The base class is initialised before m_pixels, so pixels.data() is read while the vector
    // still holds the buffer, and the move comes after it.
    explicit Canvas(std::vector<uint32_t> pixels)
        : RyGraphicsContext(kWidth, kHeight, false, pixels.data(), kWidth * 4),
          m_pixels(std::make_unique<std::vector<uint32_t>>(std::move(pixels)))
    {
    }
    // Brings pending drawing into the pixels. When the context can't be locked nothing happens,
    // and the pixels are read as they are.
    void Flush()
    {
        RyGContext *context = nullptr;
        if (LockGraphicsContext(context))
        {
            RyGContextFlush(context);
            UnlockGraphicsContext(context);
        }
    }
    // The vector's buffer stays where it was when moved into its own allocation.
    std::unique_ptr<std::vector<uint32_t>> m_pixels;
};

// Draws single paragraphs without going through the field's own drawing. A test calls Make, sets
// attributes on the runs, calls Open to lay them out, passes Drawing() to the paragraph's Draw and
// then probes the canvas. The field supplies the fonts and the surroundings.
class FieldDraw : public DejaVuFieldFixture
{
  protected:
    void SetUp() override
    {
        DejaVuFieldFixture::SetUp();
        field->SetRect({0, 0, 300, 200});
    }
    void TearDown() override
    {
        // The paragraphs were made with a pointer to the field, so they are closed and destroyed
        // before the base fixture takes its objects down. One that a test has closed itself is
        // closed a second time here.
        for (auto &paragraph : m_paragraphs)
            paragraph->Close();
        m_paragraphs.clear();
        DejaVuFieldFixture::TearDown();
    }
    // A paragraph of the texts, one run each, opened and laid out.
    RyParagraph &Make(const std::vector<std::u16string> &pieces)
    {
        // The pieces are joined into one text first, and the runs are then laid over it by range:
        // "HH\t" and "H" give a run of 3 units at 0 and one of 1 unit at 3. Fonts and colours can
        // be set on the runs until Open lays them out.
        std::u16string text;
        for (const std::u16string &piece : pieces)
            text += piece;
        m_paragraphs.push_back(std::make_unique<RyParagraph>(field));
        RyParagraph &paragraph = *m_paragraphs.back();
        paragraph.SetText(MakeText(text));
        // Chains the new paragraph behind the one made before it, so that paragraphs of one test
        // are neighbours in the order of their Make calls.
        if (m_paragraphs.size() > 1) m_paragraphs[m_paragraphs.size() - 2]->InsertAfter(&paragraph);
        uint32_t at = 0;
        for (const std::u16string &piece : pieces)
        {
            auto *run = new RyBlock;
            run->SetRange(at, uint32_t(piece.size()));
            at += uint32_t(piece.size());
            paragraph.AppendBlock(run);
            // Only a second pointer for the test's use; the paragraph has the run in its list. The
            // vector keeps growing over several calls of Make, so an index counts from the first
            // run made since it was last cleared.
            runs.push_back(run);
        }
        return paragraph;
    }
    // Has to come after the runs have their fonts, indents and tab stops, since the positions and
    // widths the tests read are those of this layout.
    void Open(RyParagraph &paragraph)
    {
        paragraph.Open(field->GetOpenFont());
        (void)paragraph.LayoutIfNeeded(true, false);
    }
    // The usual parameters: text and area both start at x 10 and are 280 wide, so the area ends at
    // x 290, still 30 pixels short of the canvas's edge. The height is the paragraph's own, which
    // is why it must be laid out first.
    RyParagraphDrawing Drawing(RyParagraph &paragraph)
    {
        RyParagraphDrawing drawing;
        drawing.x = kLeft;
        drawing.y = kTop;
        drawing.wrap_width = 280;
        drawing.height = paragraph.GetHeight(0);
        drawing.area_x = kLeft;
        drawing.area_width = 280;
        drawing.style = kRyTextStylePlain;
        return drawing;
    }
    // The pixel row that the tests measure decorations from, rounded up as a whole: with no top
    // space and an ascent of 11.1 it is ceil(10 + 11.1 - 1) = 21.
    int Baseline(RyParagraph &paragraph)
    {
        return int(
            std::ceil(kTop + paragraph.GetTopSpace() + paragraph.GetLines()->GetAscent() - 1));
    }

    std::vector<RyBlock *> runs;
    std::vector<std::unique_ptr<RyParagraph>> m_paragraphs;
};

TEST_F(FieldDraw, UnderlineAndStrikeoutGrowWithTheAscent)
{
    struct Row
    {
        uint16_t size;
        int thickness;
    };
    // The thickness is the ascent divided by 16, rounded up: an ascent up to 16 gives 1 pixel, one
    // above 16 and up to 32 gives 2. The two sizes lie on either side of that step.
    for (const Row &row : {Row{12, 1}, Row{26, 2}})
    {
        SCOPED_TRACE(row.size);
        // Make appends to runs, so without this the indices 0 and 1 would still mean the runs of
        // the row before.
        runs.clear();
        RyParagraph &paragraph = Make({u"HHH", u"HHH"});
        ASSERT_TRUE(runs[0]->SetFont(nullptr, row.size, kRyTextStylePlain | kRyTextStyleUnderline));
        ASSERT_TRUE(runs[1]->SetFont(nullptr, row.size, kRyTextStylePlain | kRyTextStyleStrikeout));
        Open(paragraph);
        RyFont *font = runs[0]->GetFont();
        // Checks the table against the real font first, so that a different font fails here and
        // not in the pixel probes below.
        ASSERT_EQ(int(std::ceil(RyFontGetAscent(font) / 16)), row.thickness);
        Canvas canvas;
        paragraph.Draw(canvas, Drawing(paragraph));
        canvas.Save("decorations_" + std::to_string(row.size));
        int baseline = Baseline(paragraph);
        // One pixel is left out at either end, where a fractional run edge may be only partly
        // covered.
        int left = kLeft + 1, mid = kLeft + int(runs[0]->GetWidth(nullptr)) - 1;
        // The probe covers the rows before and after the line as well. At thickness 2 it looks at
        // baseline + 1 to baseline + 5 and expects ink in + 2 and + 3 only; at thickness 1 it
        // looks at + 1 to + 3 and expects it in + 1 only.
        for (int y = baseline + 1; y <= baseline + 2 * row.thickness + 1; y++)
        {
            bool under = y >= baseline + row.thickness && y < baseline + 2 * row.thickness;
            EXPECT_EQ(canvas.Row(left, mid, y), under) << y;
        }
        // The strikeout's top lies half an average character width above the baseline, and half
        // its own thickness higher again, so it moves with the font's size.
        float strike = float(baseline) - RyFontGetAverageCharWidth(runs[1]->GetFont()) / 2 -
                       float(row.thickness) / 2;
        int start = kLeft + int(std::ceil(runs[0]->GetWidth(nullptr)));
        int end = start + int(runs[1]->GetWidth(nullptr));
        // Between the H's stems the strikeout alone draws.
        EXPECT_TRUE(canvas.Row(start + 1, end - 1, int(strike)));
        // A row a little higher is crossed by the stems alone and has gaps, which shows that the
        // full row above came from the strikeout and not from the glyphs.
        EXPECT_FALSE(canvas.Row(start + 1, end - 1, int(strike) - row.thickness - 2));
        paragraph.Close();
    }
}

TEST_F(FieldDraw, ThreeBoxedRunsShareOneFrame)
{
    // Spaces have no ink of their own, so whatever shows up in these runs belongs to the frame.
    RyParagraph &paragraph = Make({u"    ", u"    ", u"    "});
    // The colours differ by one step of a 16-bit channel. They look the same on the canvas but are
    // different attributes.
    const RyColor colors[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    for (size_t i = 0; i < 3; i++)
    {
        ASSERT_TRUE(runs[i]->SetFont(nullptr, 0, kRyTextStylePlain | kRyTextStyleBox));
        ASSERT_TRUE(runs[i]->SetForeground(&colors[i])) << "so that the runs stay apart";
    }
    Open(paragraph);
    // The second run must still start at 4 after the layout; had the runs been joined into one, a
    // single frame would prove nothing.
    ASSERT_EQ(paragraph.GetBlocks()->GetNext()->GetStart(), 4u);
    Canvas canvas;
    paragraph.Draw(canvas, Drawing(paragraph));
    canvas.Save("frames");
    int baseline = Baseline(paragraph);
    // Three rows above the baseline is inside the frame, away from its top and bottom edges, so
    // only a vertical edge can leave ink there.
    int middle = baseline - 3;
    int first = kLeft, second = kLeft + int(runs[1]->GetOrigin());
    int third = kLeft + int(runs[2]->GetOrigin());
    int end = kLeft + int(std::ceil(runs[2]->GetOrigin() + runs[2]->GetWidth(nullptr)));
    // The frame stands just outside the text: its left edge is in the column before the first run,
    // and its right edge in the column where the last run has ended.
    EXPECT_TRUE(canvas.Ink(first - 1, middle)) << "the left edge";
    EXPECT_TRUE(canvas.Ink(end, middle)) << "the right edge";
    // An edge could fall on either side of a boundary between two runs, so both columns are probed
    // at each of them.
    for (int x : {second - 1, second, third - 1, third})
        EXPECT_FALSE(canvas.Ink(x, middle)) << "no edge between the runs at " << x;
    int top = baseline - int(std::ceil(RyFontGetAscent(runs[0]->GetFont())));
    EXPECT_TRUE(canvas.Row(first, end, top)) << "one top edge over all three";
}

TEST_F(FieldDraw, ATabIsNotDrawnAndItsUnderlineStopsAtTheText)
{
    RyParagraph &paragraph = Make({u"HH\t", u"H"});
    ASSERT_TRUE(runs[0]->SetFont(nullptr, 0, kRyTextStylePlain | kRyTextStyleUnderline));
    // The stop lies far to the right of the end of "HH", which leaves a wide empty strip between
    // the text and the cell that follows.
    uint32_t stops[] = {100};
    ASSERT_TRUE(paragraph.SetTabStops(stops, 1));
    Open(paragraph);
    Canvas canvas;
    paragraph.Draw(canvas, Drawing(paragraph));
    canvas.Save("tab");
    int baseline = Baseline(paragraph);
    // This is taken as the width of "HH" alone, without the room the tab fills. The underline has
    // to reach it, and nothing may be drawn from one pixel behind it up to x 109.
    int text = int(runs[0]->GetWidth(nullptr));
    EXPECT_TRUE(canvas.Row(kLeft + 1, kLeft + text - 1, baseline + 1));
    // The strip is checked over the canvas's whole height, so that a box drawn for the tab
    // character would be found as well as an underline that runs on.
    EXPECT_FALSE(canvas.AnyInk(kLeft + text + 1, kLeft + 99, 0, int(kHeight)))
        << "nothing between the text and the next cell";
    EXPECT_TRUE(canvas.AnyInk(kLeft + 100, kLeft + 110, kTop, baseline + 1)) << "the next cell";
}

TEST_F(FieldDraw, LinksDrawInTheirStateColoursAndOwnColoursStaySelected)
{
    RyParagraph &paragraph = Make({u"HHH", u"HHH", u"HHH", u"HHH"});
    for (size_t i = 0; i < 3; i++)
    {
        ASSERT_TRUE(runs[i]->SetFont(nullptr, 0, kRyTextStylePlain | kRyTextStyleLink));
        // Each link has a text of its own, so no two neighbouring runs have the same attributes.
        ASSERT_TRUE(runs[i]->SetLinkText(MakeText(i == 0 ? u"a" : i == 1 ? u"b" : u"c")));
    }
    runs[1]->SetFlag(kRyBlockVisited, true);
    // The third run is both pressed and visited, to show that the pressed colour wins over the
    // visited one.
    runs[2]->SetFlag(kRyBlockLinkPressed, true);
    runs[2]->SetFlag(kRyBlockVisited, true);
    const RyColor green = {0, 0xFFFF, 0};
    ASSERT_TRUE(runs[3]->SetForeground(&green));
    Open(paragraph);
    // With four runs of three characters, 9 to 12 is exactly the last run, the one with a colour
    // of its own and no link.
    paragraph.SetSelection(9, 12, false, false);
    Canvas canvas;
    paragraph.Draw(canvas, Drawing(paragraph));
    canvas.Save("links");
    // The link underline is a solid fill of the link's colour.
    int y = Baseline(paragraph) + 1;
    // Two pixels into the run, clear of an edge that falls between pixels and would mix two
    // colours.
    auto at = [&](size_t run) { return kLeft + int(runs[run]->GetOrigin()) + 2; };
    EXPECT_EQ(canvas.At(at(0), y), 0xFF0000EEu) << "a link";
    EXPECT_EQ(canvas.At(at(1), y), 0xFF511A8Bu) << "a visited link";
    EXPECT_EQ(canvas.At(at(2), y), 0xFFFF0000u) << "a pressed link, visited or not";
    // The H's stem of the selected run keeps its own green over the highlight.
    bool green_ink = false;
    // The exact column of the stem depends on the font, so a few columns round the run's start are
    // searched, three rows above the baseline. Strong green with little red tells the run's colour
    // from the white of the canvas; a blend at the stem's edge may fail the test, but one full
    // pixel is enough.
    for (int x = at(3) - 2; x < at(3) + 4; x++)
    {
        uint32_t pixel = canvas.At(x, y - 4);
        green_ink = green_ink || ((pixel >> 8 & 0xFF) > 0xC0 && (pixel >> 16 & 0xFF) < 0x40);
    }
    EXPECT_TRUE(green_ink);
}

TEST_F(FieldDraw, ListLabelsStandBeforeTheFirstLine)
{
    struct Row
    {
        const char *name;
        uint32_t style;
        bool drawn;
    };
    // The last style is the counterpart of the others: it reserves the same kind of room before
    // the line but must leave it empty.
    const Row rows[] = {{"disc", kRyListStyleDisc, true},
                        {"circle", kRyListStyleCircle, true},
                        {"square", kRyListStyleSquare, true},
                        {"decimal", kRyListStyleDecimal, true},
                        {"skip", kRyListStyleSkip, false}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyParagraph &paragraph = Make({u"HHH"});
        ASSERT_TRUE(paragraph.SetListStyle(row.style));
        // Set for every style, though a number can only show in the decimal one.
        ASSERT_TRUE(paragraph.SetListIndex(3));
        Open(paragraph);
        Canvas canvas;
        RyParagraphDrawing drawing = Drawing(paragraph);
        paragraph.Draw(canvas, drawing);
        canvas.Save(std::string("list_") + row.name);
        int x = 0, width = 0;
        paragraph.GetContentSpan(x, width);
        // Where the first line's text begins: the paragraph's left edge, plus the start of its
        // content, plus what the line's alignment adds within that width.
        int line = kLeft + x + paragraph.GetLineOffset(width, paragraph.GetLines());
        // The label's room is the first indent wide and ends where the line begins, so its ink
        // must lie between label and line, and nothing may stand further to the left.
        int label = line - paragraph.GetListFirstIndent();
        EXPECT_EQ(canvas.AnyInk(label, line - 1, kTop, kTop + drawing.height), row.drawn);
        EXPECT_FALSE(canvas.AnyInk(0, label, 0, int(kHeight)));
        paragraph.Close();
        // Destroys the paragraph, so that the next row's paragraph is again the first one and
        // isn't chained behind a list item.
        m_paragraphs.pop_back();
    }
}

TEST_F(FieldDraw, SelectionFillsTheRoomsBeforeAndAfterTheLine)
{
    // Never drawn here; it only stands before the paragraph under test, which is therefore not the
    // first of its chain.
    RyParagraph &above = Make({u"HH"});
    RyParagraph &paragraph = Make({u"HH"});
    // The indent makes the room before the line: the text begins near x 40, so the probe at x 15
    // lies in front of it.
    ASSERT_TRUE(paragraph.SetLeftIndent(int16_t(30)));
    Open(above);
    Open(paragraph);
    paragraph.SetSelection(0, 2, true, true);
    Canvas canvas;
    RyParagraphDrawing drawing = Drawing(paragraph);
    paragraph.Draw(canvas, drawing);
    canvas.Save("selection_rooms");
    int middle = kTop + drawing.height / 2;
    // The colour is taken from the picture rather than written down. It only has to differ from
    // white and be the same on both sides of the line.
    uint32_t hilite = canvas.At(kLeft + 5, middle);
    EXPECT_NE(hilite, kWhite) << "before the line";
    EXPECT_EQ(canvas.At(kLeft + 270, middle), hilite) << "after the line";
    EXPECT_EQ(canvas.At(kLeft - 2, middle), kWhite) << "outside the area";
}

TEST_F(FieldDraw, TheFoundBoxAndTheCompositionUnderline)
{
    RyParagraph &paragraph = Make({u"HHHHHH"});
    Open(paragraph);
    Canvas canvas;
    RyParagraphDrawing drawing = Drawing(paragraph);
    // The two ranges meet at index 3, so each mark covers one half of the line and can be checked
    // apart from the other.
    drawing.found_from = 0;
    drawing.found_to = 3;
    drawing.composition_from = 3;
    drawing.composition_to = 6;
    paragraph.Draw(canvas, drawing);
    canvas.Save("found_and_composition");
    RyLine *line = paragraph.GetLines();
    int height = RyParagraph::GetLineHeight(*line, 0);
    int three = kLeft + int(std::ceil(line->GetIndexX(3, false)));
    // Only the left half is checked, up to the x of index 3, where the found range ends.
    EXPECT_TRUE(canvas.Row(kLeft, three - 1, kTop)) << "the found box's top";
    EXPECT_TRUE(canvas.Ink(kLeft, kTop + height / 2)) << "its left edge";
    bool underline = false;
    // A line counts only if it starts at the third character or at most one pixel before it. The
    // bottom edge of the found box, which starts at the left margin, therefore can't pass for the
    // composition's underline.
    for (const Line &each : canvas.lines)
        underline = underline ||
                    (each.y1 == kTop + height - 1 && each.x1 >= three - 1 && each.x2 > each.x1);
    EXPECT_TRUE(underline) << "the composition, along the line's bottom row";
}

// A look of kind 7 marks a composition without a converting part thick along its whole span.
TEST_F(FieldDraw, TheConvertingUnderlineFollowsTheLooksKind)
{
    // Takes everything but its id from the base class, so that the id alone can make the
    // difference between the rows.
    class KindSeven : public RyNativeTheme
    {
        uint32_t GetThemeId() const override { return 7; }
    };
    struct Row
    {
        const char *name;
        bool kind_seven;
        uint32_t converting_from, converting_to;
        // The span of the thick line in units, none when from equals to.
        uint32_t thick_from, thick_to;
    };
    // The composition is 2 to 6 in every row. A converting part has its own thick line under
    // either theme, and with none it is the kind of the look that decides between no thick line
    // and one along 2 to 6.
    const Row rows[] = {
        {"no converting part", false, 0, 0, 0, 0},
        {"no converting part under kind 7", true, 0, 0, 2, 6},
        {"a converting part", false, 3, 5, 3, 5},
        {"a converting part under kind 7", true, 3, 5, 3, 5},
    };
    RyParagraph &paragraph = Make({u"HHHHHHHH"});
    Open(paragraph);
    // Kept for the rows that need the ordinary look and for putting it back at the end. Those rows
    // rely on its id not being 7.
    RyNativeTheme &previous = RyNativeThemeGet();
    KindSeven kind_seven;
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyNativeThemeSet(row.kind_seven ? &kind_seven : &previous);
        Canvas canvas;
        RyParagraphDrawing drawing = Drawing(paragraph);
        drawing.composition_from = 2;
        drawing.composition_to = 6;
        drawing.converting_from = row.converting_from;
        drawing.converting_to = row.converting_to;
        paragraph.Draw(canvas, drawing);
        RyLine *line = paragraph.GetLines();
        int bottom = kTop + RyParagraph::GetLineHeight(*line, 0) - 1;
        // The lines along the bottom row are sorted by the width noted at the time of drawing.
        // Their end points alone would not do, since a thick and a thin line may cover the same
        // span.
        std::vector<std::pair<int, int>> thick, thin;
        for (const Line &each : canvas.lines)
            if (each.y1 == bottom && each.y2 == bottom)
                (each.width == 2 ? thick : thin).emplace_back(each.x1, each.x2);
        // Pixel ends of a range of units, rounded outwards: with index 2 at x 18.4 and index 6 at
        // 55.2 the pair is (28, 66). The flag given to GetIndexX differs between a start and an
        // end.
        auto span = [&](uint32_t from, uint32_t to)
        {
            return std::make_pair(kLeft + int(std::floor(line->GetIndexX(from, true))),
                                  kLeft + int(std::ceil(line->GetIndexX(to, false))));
        };
        // Exactly one thin line runs under the whole composition in every row, and a thick one is
        // added to it rather than replacing part of it.
        EXPECT_EQ(thin, (std::vector<std::pair<int, int>>{span(2, 6)}));
        if (row.thick_from == row.thick_to)
            EXPECT_TRUE(thick.empty());
        else
            EXPECT_EQ(thick,
                      (std::vector<std::pair<int, int>>{span(row.thick_from, row.thick_to)}));
    }
    // kind_seven is local to this test, so the theme must be set back before it goes out of scope
    // and leaves a pointer to nothing.
    RyNativeThemeSet(&previous);
}

TEST_F(FieldDraw, AGridCellClipsAtItsRightEdge)
{
    RyParagraph &paragraph = Make({u"WWWWWWWWWW\t"});
    // The first cell is 40 wide and the text is meant for it; the second stop lies beyond the
    // strip that is probed.
    uint32_t stops[] = {40, 200};
    ASSERT_TRUE(paragraph.SetTabStops(stops, 2));
    ASSERT_TRUE(paragraph.SetVGrid(true));
    Open(paragraph);
    // The text must be more than twice as wide as its cell. If it were narrower, an empty strip
    // behind the cell would say nothing about clipping.
    ASSERT_GT(runs[0]->GetWidth(nullptr), 80);
    Canvas canvas;
    paragraph.Draw(canvas, Drawing(paragraph));
    canvas.Save("grid_cell");
    int baseline = Baseline(paragraph);
    EXPECT_TRUE(canvas.AnyInk(kLeft, kLeft + 38, kTop, baseline));
    EXPECT_FALSE(canvas.AnyInk(kLeft + 41, kLeft + 120, kTop, baseline)) << "clipped";
    bool grid = false;
    // A vertical line one pixel before the stop, at x 49 for the stop at 40.
    for (const Line &each : canvas.lines)
        grid = grid || (each.x1 == kLeft + 39 && each.x2 == each.x1);
    EXPECT_TRUE(grid) << "a grid line at the first stop";
}

TEST_F(FieldDraw, FlaggedNeighboursShareOneDashedUnderline)
{
    RyParagraph &paragraph = Make({u"HHH", u"HHH", u"HHH", u"HHH"});
    // Four different colours that all look black, so that the flagged neighbours remain separate
    // runs and a shared underline has to be joined while drawing.
    const RyColor colors[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    for (size_t i = 0; i < 4; i++)
        ASSERT_TRUE(runs[i]->SetForeground(&colors[i]));
    // The third run is left out, so the expected lines are one over runs 0 and 1 and another under
    // run 3 by itself.
    for (size_t i : {0, 1, 3})
        runs[i]->SetFlag(kRyBlockFlagged, true);
    Open(paragraph);
    Canvas canvas;
    paragraph.Draw(canvas, Drawing(paragraph));
    canvas.Save("flagged");
    int y = Baseline(paragraph) + 1;
    std::vector<std::pair<int, int>> underlines;
    for (const Line &each : canvas.lines)
        if (each.y1 == y) underlines.emplace_back(each.x1, each.x2);
    // The start of a run rounded down, or its end rounded up, so that the line covers every pixel
    // the run touches.
    auto edge = [&](size_t run, bool end)
    {
        float x = float(kLeft) + runs[run]->GetOrigin() + (end ? runs[run]->GetWidth(nullptr) : 0);
        return end ? int(std::ceil(x)) : int(std::floor(x));
    };
    std::vector<std::pair<int, int>> expected = {{edge(0, false), edge(1, true)},
                                                 {edge(3, false), edge(3, true)}};
    // Comparing the whole list also fails when runs 0 and 1 get a line each, or when the run
    // without the flag gets one.
    EXPECT_EQ(underlines, expected);
    bool red = false;
    // The underline is dashed, so a given pixel may fall in a gap. It is enough that one of the
    // first three is mostly red.
    for (int x = edge(0, false); x < edge(0, false) + 3; x++)
    {
        uint32_t pixel = canvas.At(x, y);
        red = red || ((pixel >> 16 & 0xFF) > 0x80 && (pixel & 0xFF) < 0x80);
    }
    EXPECT_TRUE(red);
}

// A whole field drawn through its own draw operation: border, text origin and grid.
class WholeFieldDraw : public DejaVuFieldFixture
{
  protected:
    void SetUp() override
    {
        DejaVuFieldFixture::SetUp();
        // Transparent, so that everything drawn is ink on the white canvas.
        field->SetFlag(false, kRyObjectFlagThreeD | kRyObjectFlagOpaque);
        // The field covers x 10 to 209 and y 10 to 69. The tests count on these edges, and on its
        // two paragraphs holding the same four characters.
        field->SetRect({kLeft, kTop, 200, 60});
        ASSERT_TRUE(field->SetText(0, MakeText(u"HHHH\nHHHH")));
    }
    // The rectangle passed is the whole canvas and not the field's own, so that anything the field
    // draws outside its bounds shows up as ink.
    void Draw(Canvas &canvas) { field->Draw(canvas, {0, 0, kWidth, kHeight}, false, false); }
};

TEST_F(WholeFieldDraw, TheTextStartsTwoPixelsInsideTheBorderAtTheMargins)
{
    struct Row
    {
        uint8_t border;
        const char *name;
    };
    for (const Row &row : {Row{2, "border_2"}, Row{0, "border_0"}})
    {
        SCOPED_TRACE(row.name);
        field->SetBorderWidth(row.border);
        Canvas canvas;
        Draw(canvas);
        canvas.Save(std::string("field_") + row.name);
        // The first row inside the border: 12 with a border of 2, and 10 with none.
        int inside = kTop + row.border;
        // Rows 10 and 69 are the field's first and last. They are solid with a border, and without
        // one they have to stay open.
        EXPECT_EQ(canvas.Row(kLeft, kLeft + 200, kTop), row.border != 0);
        EXPECT_EQ(canvas.Row(kLeft, kLeft + 200, kTop + 59), row.border != 0);
        // Nothing above the text's line; its glyphs start right of the margin, less 2.
        EXPECT_FALSE(canvas.AnyInk(kLeft + row.border, kLeft + 198, inside, inside + 2));
        int line = field->GetFixedLineHeight();
        EXPECT_TRUE(canvas.AnyInk(kLeft, kLeft + 200, inside + 2, inside + 2 + line));
        // With a border of 2 this is 10 + 2 + 8 - 2 = 18, without one 16. The strip to its left
        // must be empty, and the first glyph must begin within the four columns from there on.
        int text_left = kLeft + row.border + 8 - 2;
        EXPECT_FALSE(canvas.AnyInk(kLeft + row.border, text_left, inside, kTop + 50));
        EXPECT_TRUE(canvas.AnyInk(text_left, text_left + 4, inside + 2, inside + 2 + line));
    }
}

TEST_F(WholeFieldDraw, TheFoundTextIsFramedAndTheComposedTextUnderlined)
{
    // The same field before anything is marked. The checks below must fail on this picture, or
    // they would be answering to the glyphs.
    Canvas plain;
    Draw(plain);
    // The paragraph break counts as one character, so the second paragraph starts at 5 and offset
    // 7 is two characters into it.
    field->SelectRange(0, 7, 7);
    field->StartComposition();
    ASSERT_TRUE(field->TypeText(MakeText(u"xy")));
    // Typing has turned the second paragraph into "HHxyHH", so the only run of four H left is the
    // first paragraph.
    ASSERT_TRUE(field->Find(0, kRyFindChars, MakeText(u"HHHH"), true));
    Canvas marked;
    Draw(marked);
    marked.Save("field_found_and_composed");
    // The composition is ended by a function that takes no field, so it is state shared beyond
    // this one. It has to last until the picture is drawn and must not reach the next test.
    RyFieldResetComposition();
    const RyParagraph *first = field->GetParagraphListHead();
    int line = field->GetFixedLineHeight();
    int left = int(field->GetTextOriginX()), top = int(field->GetTextOriginY());
    RyLine *text = first->GetLines();
    int found_right = left + int(text->GetIndexX(4, false));
    EXPECT_FALSE(plain.Row(left + 1, found_right - 1, top));
    EXPECT_TRUE(marked.Row(left + 1, found_right - 1, top)) << "the found box's top";
    // The composition's underline along the bottom row of the second paragraph's line.
    int bottom = top + const_cast<RyParagraph *>(first)->GetHeight(line) + line - 1;
    auto underlined = [&](const Canvas &canvas)
    {
        for (const Line &each : canvas.lines)
            if (each.y1 == bottom && each.y2 == bottom && each.x2 > each.x1) return true;
        return false;
    };
    EXPECT_FALSE(underlined(plain));
    EXPECT_TRUE(underlined(marked));
}

// A selection made with Shift and the arrows, or by a drag, from inside the first paragraph
// over its break into the second: the hilite fills its characters and the room after the
// first line, and nothing else.
TEST_F(WholeFieldDraw, ASelectionOverTwoParagraphsDrawsInTheHiliteColour)
{
    struct Row
    {
        const char *name;
        bool drag;
    };
    for (const Row &row : {Row{"field_selection_keys", false}, Row{"field_selection_drag", true}})
    {
        SCOPED_TRACE(row.name);
        const RyParagraph *first = field->GetParagraphListHead();
        RyLine *text = first->GetLines();
        int left = int(field->GetTextOriginX()), top = int(field->GetTextOriginY());
        int height = const_cast<RyParagraph *>(first)->GetHeight(field->GetFixedLineHeight());
        // Measured on the first paragraph's line but used for both, which works because the two
        // hold the same text.
        auto x_of = [&](uint32_t index) { return left + int(text->GetIndexX(index, false)); };
        // Halfway across a character, above the glyphs' tops.
        auto at = [&](uint32_t index, int line) -> RyPoint {
            // The row is one pixel below the line's top, where the letters have no ink, so the
            // colour read there is the background's. With characters starting at x 20 and 29 the
            // probe is at 24.
            return {int16_t((x_of(index) + x_of(index + 1)) / 2), int16_t(top + 1 + line * height)};
        };
        if (row.drag)
        {
            // Puts the selection at the start of the text, so that the range checked below can
            // only come from the drag.
            field->SelectRange(0, 0, 0);
            field->StartSelection(int16_t(x_of(2)), int16_t(top + height / 2), false, 1);
            // The same x one line lower: the drag goes from 2 in the first paragraph to 2 in the
            // second, which is offset 5 + 2 = 7.
            field->ExtendSelection(int16_t(x_of(2)), int16_t(top + height + height / 2));
            field->EndSelection();
        }
        else
        {
            field->SelectRange(0, 2, 2);
            // Five steps from offset 2: two characters, the break, and two characters of the next
            // paragraph, which ends at 7 like the drag does.
            for (int i = 0; i < 5; i++)
                ASSERT_TRUE(field->KeyAction(28, MakeText(u""), 1));
        }
        uint32_t start = 0, end = 0;
        ASSERT_TRUE(field->GetSelectionRange(false, start, end));
        // Both ways must give the same range before the drawing is compared, so that a wrong
        // selection isn't taken for wrong drawing.
        ASSERT_EQ(std::make_pair(start, end), std::make_pair(2u, 7u));
        Canvas canvas;
        Draw(canvas);
        canvas.Save(row.name);
        auto colour = [&](RyPoint point) { return canvas.At(point.x, point.y); };
        // Twenty pixels behind the last character there is no text, only the room that is filled
        // when the line's break is selected.
        uint32_t hilite = canvas.At(x_of(4) + 20, top + 1);
        EXPECT_NE(hilite, kWhite) << "after the first line, its break selected";
        EXPECT_EQ(colour(at(2, 0)), hilite);
        EXPECT_EQ(colour(at(3, 0)), hilite);
        EXPECT_EQ(colour(at(0, 1)), hilite);
        EXPECT_EQ(colour(at(1, 1)), hilite);
        EXPECT_EQ(colour(at(1, 0)), kWhite) << "before the selection";
        EXPECT_EQ(colour(at(2, 1)), kWhite) << "after the selection";
        // The selection stops before the second paragraph's end, so the room behind that line
        // stays white.
        EXPECT_EQ(canvas.At(x_of(4) + 20, top + 1 + height), kWhite) << "after the second line";
        // Drawn once more without a selection, to show that the colour belonged to it. This also
        // leaves nothing selected for the next row.
        field->ClearSelection();
        Canvas cleared;
        Draw(cleared);
        EXPECT_EQ(cleared.At(x_of(4) + 20, top + 1), kWhite) << "gone with the selection";
    }
}

// The focused editable field shows its caret where the empty selection is, in the shown phase
// of its blink only, and a locked field shows none; a field under a drag shows where the text
// would drop.
TEST_F(WholeFieldDraw, TheFocusedFieldsCaretBlinksAtTheEmptySelection)
{
    ASSERT_TRUE(field->SetText(0, MakeText(u"a   b")));
    field->KeyFocusIn();
    // The caret must start in its shown phase, since the rest of the test counts the phases from
    // here.
    ASSERT_TRUE(RyFieldIsCaretShown());
    // Offset 2 has a space on either side, so no glyph comes near the probed column.
    field->SelectRange(0, 2, 2);
    const RyParagraph *first = field->GetParagraphListHead();
    int height = const_cast<RyParagraph *>(first)->GetHeight(field->GetFixedLineHeight());
    // Between two spaces, where only the caret can be ink.
    int x = int(field->GetTextOriginX()) + int(first->GetLines()->GetIndexX(2, false));
    int y = int(field->GetTextOriginY()) + height / 2;
    auto caret_drawn = [&]
    {
        Canvas canvas;
        Draw(canvas);
        return canvas.At(x, y) != kWhite;
    };
    EXPECT_TRUE(caret_drawn()) << "shown";
    EXPECT_FALSE(
        [&]
        {
            // Three columns to the right there is still only space, so ink there would mean a
            // caret that is too wide.
            Canvas canvas;
            Draw(canvas);
            return canvas.At(x + 3, y) != kWhite;
        }())
        << "one pixel wide";
    RyOwned<RyName> blink;
    ASSERT_TRUE(RyNameCreateWithNativeChars("internal", 8, blink.out()));
    // Each call of the timer with this name turns the blink over to its other phase: hidden now,
    // shown again at the next one.
    field->Timer(blink, nullptr);
    EXPECT_FALSE(caret_drawn()) << "the hidden phase";
    field->Timer(blink, nullptr);
    EXPECT_TRUE(caret_drawn()) << "shown again";
    // The caret is in its shown phase at this point, so its absence is the lock's doing and not
    // the blink's.
    field->SetFlag(true, kRyFieldFlagLockText);
    EXPECT_FALSE(caret_drawn()) << "locked";
    field->SetFlag(false, kRyFieldFlagLockText);
    // The lock is off again by now, so this time only the lost focus can hide the caret.
    field->KeyFocusOut();
    EXPECT_FALSE(caret_drawn()) << "without the focus";
    // A field under a drag of text shows where the text would go.
    ASSERT_TRUE(RyClipboardsCreate());
    ASSERT_TRUE(RyDragBoard->AddText(MakeText(u"dropped")));
    (void)field->MouseMove(int16_t(x + 1), int16_t(y));
    // The pointer was moved next to offset 2 just before, which puts the drop at the probed
    // column. The field has no focus by now, so the ink can't be the ordinary caret.
    ASSERT_TRUE(field->BeginDropTarget());
    EXPECT_TRUE(caret_drawn()) << "at the drop";
    field->EndDropTarget();
    EXPECT_FALSE(caret_drawn()) << "the drag gone";
    RyClipboardsFree();
}

TEST_F(WholeFieldDraw, ScrollingMovesTheTextUp)
{
    ASSERT_TRUE(field->SetText(0, MakeText(u"A\nA\nA\nHHHH\nA\nA\nA\nA\nA")));
    Canvas top;
    Draw(top);
    int line = field->GetFixedLineHeight();
    (void)field->SetVScroll(3 * line);
    // A scroll that was cut short would put another line at the top and spoil the comparison, so
    // the position is checked first. Nine lines leave enough to scroll by three.
    ASSERT_EQ(field->GetVScroll(), 3 * line);
    Canvas scrolled;
    Draw(scrolled);
    scrolled.Save("field_scrolled");
    // The wide fourth line is now the first: ink where a single "A" leaves none.
    int first = kTop + 4;
    // The same strip in both pictures, x 40 to 49: a single "A" ends before it, while "HHHH"
    // reaches across it.
    EXPECT_FALSE(top.AnyInk(kLeft + 30, kLeft + 40, first, first + line));
    EXPECT_TRUE(scrolled.AnyInk(kLeft + 30, kLeft + 40, first, first + line));
}

TEST_F(WholeFieldDraw, WithoutItsBorderShownTheBackgroundGrowsByTwo)
{
    field->SetFlag(true, kRyObjectFlagOpaque);
    // Without text the inside of the field is plain background, and any probe reads either that or
    // what surrounds it.
    ASSERT_TRUE(field->SetText(0, MakeText(u"")));
    struct Row
    {
        bool border;
        int grown;
    };
    for (const Row &row : {Row{true, 0}, Row{false, 2}})
    {
        SCOPED_TRACE(row.grown);
        field->SetFlag(row.border, kRyObjectFlagShowBorder);
        Canvas canvas;
        Draw(canvas);
        canvas.Save("field_background_" + std::to_string(row.grown));
        uint32_t back = canvas.At(kLeft + 100, kTop + 30);
        // If the background were white like the canvas, none of the edges below could be found.
        ASSERT_NE(back, kWhite);
        int inside = kTop + 2;
        // With the border shown the background begins at row 12 and row 11 differs from it. With
        // it hidden the background begins at row 10, the field's own first, and row 9 differs. The
        // columns follow the same numbers.
        EXPECT_EQ(canvas.At(kLeft + 100, inside - row.grown), back);
        EXPECT_NE(canvas.At(kLeft + 100, inside - row.grown - 1), back);
        EXPECT_EQ(canvas.At(kLeft + 2 - row.grown, kTop + 30), back);
        EXPECT_NE(canvas.At(kLeft + 1 - row.grown, kTop + 30), back);
    }
}

TEST_F(WholeFieldDraw, OneBorderGoesAroundTheTextAndBothScrollbars)
{
    ASSERT_TRUE(field->SetScrollbarShown(false, true));
    ASSERT_TRUE(field->SetScrollbarShown(true, true));
    Canvas canvas;
    Draw(canvas);
    canvas.Save("field_both_scrollbars");
    // The first and last row must be drawn without a gap, across the text and the scrollbars
    // alike; the first and last column follow.
    for (int y : {kTop, kTop + 59})
        EXPECT_TRUE(canvas.Row(kLeft, kLeft + 200, y)) << y;
    for (int x : {kLeft, kLeft + 199})
        for (int y = kTop; y < kTop + 60; y++)
            EXPECT_TRUE(canvas.Ink(x, y)) << x << "," << y;
}

TEST_F(WholeFieldDraw, AVerticalGridWithoutStopsFallsEveryEightSpaces)
{
    field->SetFlag(true, kRyFieldFlagVGrid);
    Canvas canvas;
    Draw(canvas);
    canvas.Save("field_vgrid");
    int32_t eight = field->GetParagraphEightSpaces();
    // 10 + 8 + 2 - 3 = 17, the place the steps are counted from. With eight spaces 32 wide the
    // lines fall at 49, 81, 113, 145 and 177.
    int start = kLeft + 8 + 2 - 3;
    std::vector<int> xs;
    // Only vertical lines over the field's full inner height, from y 12 to 68, count as grid
    // lines.
    for (const Line &line : canvas.lines)
        if (line.x1 == line.x2 && line.y1 == kTop + 2 && line.y2 == kTop + 58)
            xs.push_back(line.x1);
    ASSERT_FALSE(xs.empty());
    for (size_t i = 0; i < xs.size(); i++)
        EXPECT_EQ(xs[i], start + int(i + 1) * eight);
    // The grid goes on as far as there is room: the last line is at 208 or before, and one more
    // step would pass it. In the example 177 is the last, since the next would be 209.
    EXPECT_LE(xs.back(), kLeft + 198);
    EXPECT_GT(xs.back() + eight, kLeft + 198);
}

// An image filled with one colour, of the size, which its rectangle already has, so that the
// field hears of the content at the size it measures.
void ShowColour(RyImage &image, uint16_t width, uint16_t height, uint32_t colour)
{
    // The bitmap made here is handed to the image and then destroyed here again; the caller has
    // nothing to free.
    RyBitmap *bitmap = nullptr;
    ASSERT_TRUE(RyBitmapCreate(width, height, bitmap));
    RyBitmapFill(bitmap, colour);
    image.SetRect({200, 0, width, height});
    ASSERT_TRUE(image.SetBitmap(bitmap, true));
    RyBitmapDestroy(bitmap);
}

// Counts exact matches only. A full count of width times height therefore shows that the image was
// neither scaled, clipped nor blended at its edges.
int CountColour(Canvas &canvas, uint32_t colour)
{
    int count = 0;
    for (int y = 0; y < int(kHeight); y++)
        for (int x = 0; x < int(kWidth); x++)
            count += canvas.At(x, y) == colour ? 1 : 0;
    return count;
}

TEST_F(WholeFieldDraw, AnImageRunShowsItsImageUntilTheImageGoes)
{
    constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;
    auto *image = new RyImage;
    image->SetId(stack->NextObjectId());
    ASSERT_TRUE(image->SetNameFromCString("dot"));
    card->AttachControl(image, nullptr);
    ShowColour(*image, 12, 16, kRed);
    // Lines as tall as what they hold, so that the image's line makes room for it.
    field->SetFlag(false, kRyFieldFlagFixedLineHeight);
    ASSERT_TRUE(field->SetText(0, MakeText(u"ab#cd")));
    RyParagraph *paragraph = field->GetCardParagraphs(0);
    // The first split cuts off "#cd", and the second cuts that behind the "#". The run in hand is
    // left with the one character at 2, which will stand for the image.
    RyBlock *run = paragraph->GetBlocks()->Split(2);
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->Split(3), nullptr);
    // By id: the field resolves it from its stack.
    std::string id = std::to_string(image->GetId());
    // The id is made of digits alone, so each char can be widened to a 16-bit unit as it is.
    ASSERT_TRUE(run->SetImageSource(MakeText(std::u16string(id.begin(), id.end()))));
    field->Relayout(true);
    ASSERT_EQ(run->GetImage(), image);
    EXPECT_EQ(run->GetWidth(nullptr), 12);
    EXPECT_EQ(run->GetAscent(), 18) << "the image's height and 2 above it";
    // A hit is before the image up to its middle and after it from there, unless only
    // boundaries count.
    float left = run->GetOrigin();
    // The image is 12 wide, so its middle is at 6: 5.5 still gives index 2, the place before it,
    // and 6 gives 3. With boundaries only, even 11 gives 2.
    EXPECT_EQ(run->HitTest(left + 5.5f, false, false, false), 2u);
    EXPECT_EQ(run->HitTest(left + 6, false, false, false), 3u);
    EXPECT_EQ(run->HitTest(left + 11, true, false, false), 2u);
    {
        Canvas canvas;
        Draw(canvas);
        canvas.Save("image_run_red");
        EXPECT_EQ(CountColour(canvas, kRed), 12 * 16);
        // The position is that of the last drawing, so it can only be read after Draw.
        EXPECT_EQ(run->GetImagePosition().x, int16_t(field->GetTextOriginX() + run->GetOrigin()));
    }

    // New content relays the text out at the new size and draws it.
    uint32_t layouts = field->GetLayoutCount();
    ShowColour(*image, 20, 10, kBlue);
    // Exactly one layout more: the change of rectangle and the change of content together must not
    // lay the text out twice.
    EXPECT_EQ(field->GetLayoutCount(), layouts + 1);
    EXPECT_EQ(run->GetWidth(nullptr), 20);
    {
        Canvas canvas;
        Draw(canvas);
        canvas.Save("image_run_blue");
        EXPECT_EQ(CountColour(canvas, kRed), 0);
        EXPECT_EQ(CountColour(canvas, kBlue), 20 * 10);
    }

    // The image deleted and destroyed: the run forgets it, measures 0 and draws nothing.
    ASSERT_TRUE(image->Delete(false));
    delete image;
    EXPECT_EQ(run->GetImage(), nullptr);
    // One further layout closes the gap the image leaves, and the earlier one makes it two since
    // the count was taken.
    EXPECT_EQ(field->GetLayoutCount(), layouts + 2);
    EXPECT_EQ(run->GetWidth(nullptr), 0);
    Canvas canvas;
    Draw(canvas);
    canvas.Save("image_run_gone");
    EXPECT_EQ(CountColour(canvas, kBlue), 0);
    EXPECT_TRUE(canvas.AnyInk(kLeft, kLeft + 200, kTop, kTop + 60)) << "the text still draws";
}

// A canvas whose context cannot make the layer bitmap effects need.
class RefusingCanvas : public Canvas
{
  public:
    // Refuses every time, so the field has to give up its drawing rather than go on without the
    // effects.
    bool BeginWithEffects(const RyBitmapEffects &, const RyRectangle &) override { return false; }
};

TEST_F(WholeFieldDraw, NothingIsDrawnWhenTheEffectsLayerIsRefused)
{
    field->SetFlag(true, kRyObjectFlagOpaque);
    // Handed to the field, and not deleted by this test. The mask has the bit of the drop shadow
    // alone, so that is the one entry that needs values.
    auto *effects = new RyBitmapEffects;
    effects->mask = 1u << kRyEffectDropShadow;
    effects->effects[kRyEffectDropShadow].color = 0xFF000000;
    effects->effects[kRyEffectDropShadow].distance = 4;
    field->SetBitmapEffects(effects);
    struct Row
    {
        bool refused;
        bool ink;
    };
    // The second row draws the same field on an ordinary canvas, which shows that the blank result
    // of the first comes from the refusal.
    for (const Row &row : {Row{true, false}, Row{false, true}})
    {
        SCOPED_TRACE(row.refused);
        std::unique_ptr<Canvas> canvas =
            row.refused ? std::make_unique<RefusingCanvas>() : std::make_unique<Canvas>();
        Draw(*canvas);
        EXPECT_EQ(canvas->AnyInk(0, int(kWidth), 0, int(kHeight)), row.ink);
    }
    field->SetBitmapEffects(nullptr);
}

} // namespace

namespace
{

// A theme that draws text fields, and lists when asked to, writing down what it was given.
class FrameTheme : public RyNativeTheme
{
  public:
    bool lists = false;
    // The answer given to each request to draw; false makes the theme one that refuses.
    bool draws = true;
    struct Asked
    {
        uint32_t type;
        uint32_t state;
        RyRectangle rect;
    };
    std::vector<Asked> asked;
    bool IsSupported(uint32_t type) override
    {
        // Text fields are supported throughout, lists only on demand, so that the fallback from a
        // list to a text field can be tried.
        return type == kRyWidgetTextField || (lists && type == kRyWidgetListField);
    }
    bool DrawWidgetInRect(RyGContext *, const RyWidgetInfo &info, const RyRectangle &rect) override
    {
        asked.push_back({info.type, info.state, rect});
        return draws;
    }
};

} // namespace

TEST_F(WholeFieldDraw, AThemeDrawsTheSunkenBorderOfWidthTwoAsItsTextFieldOrList)
{
    struct Row
    {
        const char *name;
        bool emulated;
        uint8_t border;
        bool list;
        bool theme_lists;
        bool theme_draws;
        // The widget asked for, 0 for none, and whether the engine's own border is drawn.
        uint32_t asked;
        bool own_border;
    };
    // The theme is expected to be asked only with an emulated look and a border of 2. The engine's
    // own border is the fallback, both when the theme isn't asked and when it is asked and
    // refuses.
    const Row rows[] = {
        {"a text field", true, 2, false, false, true, kRyWidgetTextField, false},
        {"a list where the theme has lists", true, 2, true, true, true, kRyWidgetListField, false},
        {"a list where it has none", true, 2, true, false, true, kRyWidgetTextField, false},
        {"a border of 1", true, 1, false, false, true, 0, true},
        {"a theme that refuses", true, 2, false, false, false, kRyWidgetTextField, true},
        {"no theme active", false, 2, false, false, true, 0, true},
    };
    // The theme and the emulated look are global, so both are kept here and put back after the
    // last row.
    RyNativeTheme &previous = RyNativeThemeGet();
    uint32_t emulated = RyThemeEmulatedLook;
    field->SetFlag(true, kRyObjectFlagThreeD);
    // Gives the request one known state to carry, which is compared below.
    field->SetFlag(true, kRyObjectFlagDisabled);
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new theme for each row, so that its list of requests starts empty and holds this row's
        // alone.
        FrameTheme theme;
        theme.lists = row.theme_lists;
        theme.draws = row.theme_draws;
        RyNativeThemeSet(&theme);
        RyThemeEmulatedLook = row.emulated ? uint32_t(kRyLookWindows95) : 0u;
        field->SetBorderWidth(row.border);
        field->SetFlag(row.list, kRyFieldFlagListBehavior);
        Canvas canvas;
        Draw(canvas);
        if (row.asked == 0)
        {
            EXPECT_TRUE(theme.asked.empty());
        }
        else
        {
            // One request for the whole border, not one for each side. The check also has to come
            // before the first entry is read.
            ASSERT_EQ(theme.asked.size(), 1u);
            EXPECT_EQ(theme.asked[0].type, row.asked);
            EXPECT_EQ(theme.asked[0].state, uint32_t(kRyWidgetStateDisabled));
            // The theme is given the field's full rectangle, border included, and not the area
            // inside it.
            const RyRectangle &rect = theme.asked[0].rect;
            EXPECT_EQ(rect.x, kLeft);
            EXPECT_EQ(rect.y, kTop);
            EXPECT_EQ(rect.width, 200);
            EXPECT_EQ(rect.height, 60);
        }
        // Where the theme has accepted, the top row must remain open, since a border drawn by the
        // engine as well would show here.
        EXPECT_EQ(canvas.Row(kLeft, kLeft + 190, kTop), row.own_border);
    }
    field->SetFlag(false, kRyObjectFlagThreeD);
    field->SetFlag(false, kRyObjectFlagDisabled);
    field->SetFlag(false, kRyFieldFlagListBehavior);
    RyThemeEmulatedLook = emulated;
    RyNativeThemeSet(&previous);
}
