// Lines of field text over DejaVu Sans: the cells the tab stops give the segments, the cells of
// right-to-left text, an empty segment after a closing tab, and x and index mapping back to each
// other at every grapheme boundary.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/field/line.h"
#include "controls/field/paragraph.h"
#include "objects/appearance/font_cache.h"
#include "platform/linux/tests/engine/field_font_fixture.h"
#include "stack/tests/group_test_support.h"

namespace
{

// Tests get a laid-out line from Line, ask it for edges, ranges or hits, and then call Close on
// the paragraph while it is still in scope. The line keeps working on the paragraph it was built
// from, so the paragraph is declared first and is destroyed last.
class FieldLine : public DejaVuFieldFixture
{
  protected:
    // A paragraph of the field with the text in one open run and the stops, laid out in one
    // line.
    std::unique_ptr<RyLine> Line(RyParagraph &paragraph, const std::u16string &text,
                                 std::vector<uint32_t> stops, uint8_t level = 0)
    {
        paragraph.SetParent(field);
        paragraph.SetText(MakeText(text));
        EXPECT_TRUE(paragraph.SetTabStops(stops.data(), uint16_t(stops.size())));
        auto *run = new RyBlock;
        // One run covers the whole text, tabs included, so that the cutting into segments is left
        // to the line.
        run->SetRange(0, uint32_t(text.size()));
        run->SetLevel(level);
        paragraph.AppendBlock(run);
        // The run is opened with the field's font before the line is made from it and laid out;
        // Close is the counterpart for each run of the paragraph.
        run->Open(field->GetOpenFont());
        auto line = std::make_unique<RyLine>(&paragraph);
        EXPECT_TRUE(line->SetRuns(paragraph.GetBlocks(), false));
        line->Layout();
        return line;
    }
    static std::vector<int> Lefts(const RyLine &line)
    {
        std::vector<int> lefts;
        // The end test comes after the push, so that the last segment is counted too. The line
        // must have at least one segment.
        for (RyLineSegment *segment = line.GetFirstSegment();; segment = segment->GetNext())
        {
            lefts.push_back(segment->GetLeft());
            if (segment == line.GetLastSegment()) break;
        }
        return lefts;
    }
    static void Close(RyParagraph &paragraph)
    {
        // The runs form a ring, so the walk ends on coming back to the head and not on a null. The
        // paragraph must hold at least one run.
        for (RyBlock *run = paragraph.GetBlocks();;)
        {
            run->Close();
            run = run->GetNext();
            if (run == paragraph.GetBlocks()) break;
        }
    }
};

TEST_F(FieldLine, SegmentsStartAtTheTabStops)
{
    struct Row
    {
        const char *name;
        std::u16string text;
        std::vector<uint32_t> stops;
        std::vector<int> lefts;
    };
    // With stops 100 and 150 the last interval is 50, which puts the fourth cell at 200. A single
    // stop of 80 is its own interval, measured from 0, which puts the third cell at 160.
    const Row rows[] = {
        {"the last interval repeats", u"one\ttwo\tsix\tten", {100, 150}, {0, 100, 150, 200}},
        {"a single stop", u"a\tb\tc", {80}, {0, 80, 160}},
        {"a closing tab leaves an empty segment", u"a\tb\t", {80}, {0, 80, 160}},
        {"no tab, one segment", u"no tabs here", {80}, {0}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyParagraph paragraph(field);
        std::unique_ptr<RyLine> line = Line(paragraph, row.text, row.stops);
        EXPECT_EQ(Lefts(*line), row.lefts);
        // The start begins at 9, which no row expects, so that the check for 0 shows that GetRange
        // wrote it.
        uint32_t start = 9, length = 0;
        line->GetRange(start, length);
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(length, row.text.size());
        EXPECT_GT(line->GetHeight(), 0);
        Close(paragraph);
    }
}

TEST_F(FieldLine, ClosingTabEndsWithAnEmptySegment)
{
    RyParagraph paragraph(field);
    std::unique_ptr<RyLine> line = Line(paragraph, u"a\tb\t", {80});
    EXPECT_EQ(line->GetLastSegment()->GetFirstRun()->GetLength(), 0u);
    // The four characters take offsets 0 to 3, so the empty run starts at 4, the end of the text.
    EXPECT_EQ(line->GetLastRun()->GetStart(), 4u);
    Close(paragraph);
}

TEST_F(FieldLine, RightToLeftCellsAreMirroredAndRightAligned)
{
    field->SetTextDirection(1);
    RyParagraph paragraph(field);
    // Level 1 is odd and so right-to-left. Two Hebrew letters fill the first cell and one the
    // second.
    std::unique_ptr<RyLine> line = Line(paragraph, u"\u05D0\u05D1\t\u05D2", {80}, 1);
    RyLineSegment *first = line->GetFirstSegment();
    RyLineSegment *second = first->GetNext();
    EXPECT_EQ(first->GetAlignment(), kRyTabAlignRight);
    EXPECT_EQ(second->GetAlignment(), kRyTabAlignRight);
    // The first cell lies at the line's right end.
    EXPECT_EQ(first->GetRight(), line->GetWidth());
    // Segments are linked in text order, so here the next one lies further left.
    EXPECT_LT(second->GetLeft(), first->GetLeft());
    Close(paragraph);
}

TEST_F(FieldLine, IndexAndXMapToEachOther)
{
    const std::u16string text = u"Wide words\tand\tcells";
    RyParagraph paragraph(field);
    std::unique_ptr<RyLine> line = Line(paragraph, text, {100, 150});
    // Starting below zero lets index 0, whose x may be 0, pass the same strict comparison as the
    // rest.
    float before = -1;
    // The loop includes the text's length, 20, to cover the boundary after the last character. The
    // tabs are at 10 and 14, so 11 and 15 are the boundaries that skip the hit test.
    for (uint32_t index = 0; index <= text.size(); index++)
    {
        SCOPED_TRACE(index);
        float x = line->GetIndexX(index, true);
        EXPECT_GT(x, before) << "x grows with the index";
        before = x;
        if (index > 0 && text[index - 1] == u'\t')
            continue; // the x of a tab's end is the next cell's start, which hits after it
        // A quarter of a point to the right keeps rounding from putting the hit before the
        // boundary, while staying much nearer to it than to the next one.
        uint32_t hit = line->HitTest(x + 0.25f, false, true);
        // A tab measures nothing in its cell, so that the boundaries either side coincide.
        if (index < text.size() && text[index] == u'\t')
        {
            EXPECT_TRUE(hit == index || hit == index + 1) << hit;
            continue;
        }
        EXPECT_EQ(hit, index);
    }
    Close(paragraph);
}

TEST_F(FieldLine, FittingBreaksAtTheLastOpportunity)
{
    constexpr RyGAffineTransform kIdentity = {1, 0, 0, 1, 0, 0};
    // Widths are measured in the field's own font, so the rows need no figures that depend on its
    // glyphs.
    auto width = [&](const std::u16string &text)
    { return RyFontMeasureText(field->GetOpenFont(), MakeText(text), kIdentity); };
    struct Row
    {
        const char *name;
        std::u16string text;
        float width;
        std::vector<std::pair<uint32_t, uint32_t>> lines;
    };
    // The first row's width lies halfway between two words and three, so the break falls after
    // "beta " at 11 and leaves 5 characters. In the tab rows the second cell starts at 80 and has
    // only 20 points before the limit of 100, so the line keeps "ab" and its tab, 3 characters.
    const Row rows[] = {
        {"two words fit",
         u"alpha beta gamma",
         (width(u"alpha beta") + width(u"alpha beta gamma")) / 2,
         {{0, 11}, {11, 5}}},
        {"an overlong word stays on its line",
         u"abcdefghij klm",
         width(u"abc"),
         {{0, 11}, {11, 3}}},
        {"trailing spaces stay behind", u"ab    cd", width(u"ab "), {{0, 6}, {6, 2}}},
        {"a line tabulation breaks what fits", u"ab\vcd", 1000, {{0, 3}, {3, 2}}},
        {"everything fits", u"one two", 1000, {{0, 7}}},
        {"a cell too wide for its stop moves whole", u"ab\tcdefgh", 100, {{0, 3}, {3, 6}}},
        {"a cell of words moves whole too", u"ab\tcdefgh ijk", 100, {{0, 3}, {3, 10}}},
        {"a line tabulation breaks before the tab after it", u"ab\v\tcd", 1000, {{0, 3}, {3, 3}}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyParagraph paragraph(field);
        std::unique_ptr<RyLine> first = Line(paragraph, row.text, {80});
        // Holds the lines that Fit splits off; the first line has its own owner. When the vector
        // grows it moves the pointers and not the lines, so the raw pointer of the loop stays
        // valid.
        std::vector<std::unique_ptr<RyLine>> lines;
        std::vector<std::pair<uint32_t, uint32_t>> ranges;
        // The cap of 10 ends the loop if Fit keeps returning a rest; the ranges then differ from
        // the row, which expects two lines at most.
        for (RyLine *line = first.get(); line != nullptr && ranges.size() < 10;)
        {
            // Fit shortens the line itself and returns what is left as a new line for the caller
            // to own, or null when nothing is left. The range is therefore read after the call.
            RyLine *rest = line->Fit(row.width);
            uint32_t start = 0, length = 0;
            line->GetRange(start, length);
            ranges.emplace_back(start, length);
            if (rest != nullptr) lines.emplace_back(rest);
            line = rest;
        }
        EXPECT_EQ(ranges, row.lines);
        Close(paragraph);
    }
}

} // namespace
