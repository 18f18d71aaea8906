// Paragraphs of field text laid out over DejaVu Sans: where lines break, their heights and
// redraw widths, the indents of their lines, the caret rectangle and the character at a point
// inverting each other, and the part of a selection a point gives a paragraph.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/field/line.h"
#include "controls/field/paragraph.h"
#include "graphics/text.h"
#include "objects/appearance/font_cache.h"
#include "objects/appearance/text_style.h"
#include "platform/linux/tests/engine/field_font_fixture.h"
#include "stack/tests/group_test_support.h"

namespace
{

constexpr RyGAffineTransform kIdentity = {1, 0, 0, 1, 0, 0};
// The field's margins either side of its text.
constexpr int32_t kMargins = 16;

class FieldLayout : public DejaVuFieldFixture
{
  protected:
    void TearDown() override
    {
        for (auto &paragraph : m_paragraphs)
            paragraph->Close();
        m_paragraphs.clear();
        DejaVuFieldFixture::TearDown();
    }
    float Width(const std::u16string &text)
    {
        return RyFontMeasureText(field->GetOpenFont(), MakeText(text), kIdentity);
    }
    void SetTextWidth(int32_t width) { field->SetRect({0, 0, uint16_t(width + kMargins), 400}); }
    // An open paragraph of the field, linked after the one made before.
    RyParagraph &Make(const std::u16string &text)
    {
        m_paragraphs.push_back(std::make_unique<RyParagraph>(field));
        RyParagraph &paragraph = *m_paragraphs.back();
        paragraph.SetText(MakeText(text));
        if (m_paragraphs.size() > 1) m_paragraphs[m_paragraphs.size() - 2]->InsertAfter(&paragraph);
        paragraph.Open(field->GetOpenFont());
        return paragraph;
    }
    static std::vector<std::u16string> LineTexts(RyParagraph &paragraph, const std::u16string &text)
    {
        std::vector<std::u16string> texts;
        (void)paragraph.LayoutIfNeeded(false, false);
        RyLine *first = paragraph.GetLines();
        for (RyLine *line = first; line != nullptr && texts.size() < 50;)
        {
            uint32_t start = 0, length = 0;
            line->GetRange(start, length);
            texts.push_back(text.substr(start, length));
            line = static_cast<RyLine *>(line->Next());
            if (line == first) break;
        }
        return texts;
    }

    // Checks that the lines follow each other over the whole text and the height adds up;
    // answers how many there are.
    static uint32_t CheckLinesTile(RyParagraph &paragraph)
    {
        (void)paragraph.LayoutIfNeeded(false, false);
        RyLine *first = paragraph.GetLines();
        uint32_t count = 0, end = 0;
        int32_t height = paragraph.GetTopSpace() + paragraph.GetBottomSpace();
        for (RyLine *line = first; line != nullptr;)
        {
            uint32_t start = 0, length = 0;
            line->GetRange(start, length);
            EXPECT_EQ(start, end) << "line " << count;
            end = start + length;
            height += RyParagraph::GetLineHeight(*line, 0);
            count++;
            line = static_cast<RyLine *>(line->Next());
            if (line == first) break;
        }
        EXPECT_EQ(end, paragraph.GetLength());
        EXPECT_EQ(paragraph.GetHeight(0), height);
        return count;
    }

    std::vector<std::unique_ptr<RyParagraph>> m_paragraphs;
};

// Han and Hangul are not in DejaVu Sans: they come from the fallback face, one em wide each
// as hb-shape measures that face.
TEST_F(FieldLayout, HanAndHangulComeFromTheFallbackFace)
{
    for (const std::u16string &text :
         {std::u16string(u"\u6F22\u5B57"), std::u16string(u"\uD55C\uAD6D")})
    {
        EXPECT_FLOAT_EQ(Width(text), 24);
        std::vector<std::string> families;
        RyOwned<RyString> string = MakeText(text);
        ASSERT_TRUE(RyFontShapeTextSubstring(
            field->GetOpenFont(), string, {0, uint32_t(text.size())}, {0, 0}, false, false,
            [](void *data, const RyGShapedRun &run, RyGPoint)
            {
                for (uint32_t i = 0; i < run.glyph_count; i++)
                    EXPECT_NE(run.glyphs[i].index, 0u) << "a glyph of the face, not a box";
                const char *family = RyGFaceGetFamilyName(run.face);
                static_cast<std::vector<std::string> *>(data)->push_back(family != nullptr ? family
                                                                                           : "");
                return true;
            },
            &families));
        EXPECT_EQ(families, std::vector<std::string>{"WenQuanYi Micro Hei"});
    }
}

TEST_F(FieldLayout, LinesBreakWhereTheTextAllows)
{
    struct Row
    {
        const char *name;
        std::u16string text;
        int32_t width;
        std::vector<std::u16string> lines;
    };
    const Row rows[] = {
        {"the space hangs", u"a b", int32_t((Width(u"a ") + Width(u"a b")) / 2), {u"a ", u"b"}},
        {"a long word overflows",
         u"abcdefghij klm",
         int32_t(Width(u"abc")),
         {u"abcdefghij ", u"klm"}},
        {"no break at a no-break space",
         u"ab\u00A0cd ef",
         int32_t(Width(u"ab\u00A0c")),
         {u"ab\u00A0cd ", u"ef"}},
        {"a line tabulation forces a break", u"ab\vcd", 500, {u"ab\v", u"cd"}},
        {"width 1 gives a word a line", u"ab cd", 1, {u"ab ", u"cd"}},
        {"everything fits", u"one two", 500, {u"one two"}},
        // Two ideographs' room: ideographs break between any two, but an ideographic comma
        // stays with the one before it and an opening corner bracket with the one after.
        {"no break before an ideographic comma",
         u"\u6F22\u5B57\u3001\u5B57",
         int32_t((Width(u"\u6F22\u5B57") + Width(u"\u6F22\u5B57\u5B57")) / 2),
         {u"\u6F22", u"\u5B57\u3001", u"\u5B57"}},
        {"no break after an opening corner bracket",
         u"\u6F22\u300C\u5B57\u6F22",
         int32_t((Width(u"\u6F22\u5B57") + Width(u"\u6F22\u5B57\u5B57")) / 2),
         {u"\u6F22", u"\u300C\u5B57", u"\u6F22"}},
        {"Hangul syllables break like ideographs",
         u"\uD55C\uAD6D\uC5B4",
         int32_t((Width(u"\uD55C\uAD6D") + Width(u"\uD55C\uAD6D\uC5B4")) / 2),
         {u"\uD55C\uAD6D", u"\uC5B4"}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        SetTextWidth(row.width);
        RyParagraph &paragraph = Make(row.text);
        EXPECT_EQ(LineTexts(paragraph, row.text), row.lines);
    }
}

TEST_F(FieldLayout, HeightsWalkTheLines)
{
    const std::u16string text = u"one two six";
    SetTextWidth(int32_t(std::max({Width(u"one "), Width(u"two "), Width(u"six")})) + 1);
    RyParagraph &paragraph = Make(text);
    ASSERT_TRUE(paragraph.LayoutIfNeeded(false, true)) << "the count went from 0 to 3";
    ASSERT_EQ(paragraph.GetLineCount(), 3u);
    EXPECT_EQ(paragraph.GetHeight(20), 60);
    int32_t own = RyParagraph::GetLineHeight(*paragraph.GetLines(), 0);
    EXPECT_EQ(paragraph.GetHeight(0), 3 * own);
    struct Probe
    {
        int32_t y;
        int32_t answer;
        int32_t within;
        uint32_t index;
    };
    const Probe probes[] = {{5, 0, 5, 0}, {45, 0, 5, 8}, {65, 1, 5, 11}};
    for (const Probe &probe : probes)
    {
        SCOPED_TRACE(probe.y);
        int32_t y = probe.y;
        uint32_t index = 0;
        RyLine *line = nullptr;
        EXPECT_EQ(paragraph.LineAtYWithIndex(y, 20, line, index), probe.answer);
        EXPECT_EQ(y, probe.within);
        EXPECT_EQ(index, probe.index);
    }
    EXPECT_EQ(paragraph.GetYOfLine(4, 20), 40) << "the bottom of the second line";
    EXPECT_EQ(paragraph.GetYOfLine(99, 20), 60);
    uint32_t start = 5, end = 0;
    paragraph.GetLineRangeAt(start, end);
    EXPECT_EQ(start, 8u);
    EXPECT_EQ(end, 11u);
}

TEST_F(FieldLayout, OnlyLinesWhoseWidthChangedAreRedrawn)
{
    const std::u16string text = u"alpha beta alpha beta";
    SetTextWidth(int32_t(Width(u"alpha beta") + 2));
    RyParagraph &paragraph = Make(text);
    (void)paragraph.LayoutIfNeeded(false, false);
    EXPECT_FALSE(paragraph.LayoutIfNeeded(false, true)) << "nothing changed";
    (void)paragraph.LayoutIfNeeded(true, false);
    ASSERT_EQ(paragraph.GetLineCount(), 2u);
    for (RyLine *line = paragraph.GetLines(); line != nullptr;)
    {
        EXPECT_EQ(line->GetDrawnWidth(), 0) << "the same widths as before";
        line = static_cast<RyLine *>(line->Next());
        if (line == paragraph.GetLines()) break;
    }
    RyRectangle none = paragraph.GetRedrawRect(0);
    EXPECT_EQ(none.width, 0) << "no line is flagged";
    // A range on the second line flags it alone.
    paragraph.RedrawRange(13, 14);
    int32_t height = RyParagraph::GetLineHeight(*paragraph.GetLines(), 0);
    RyRectangle second = paragraph.GetRedrawRect(0);
    EXPECT_EQ(second.y, height);
    EXPECT_EQ(second.height, height) << "the last line, and no bottom space";
    EXPECT_GT(second.width, 0);
    SetTextWidth(int32_t(Width(u"alpha") + 2));
    EXPECT_TRUE(paragraph.LayoutIfNeeded(true, true));
    EXPECT_GT(paragraph.GetLines()->GetDrawnWidth(), 0) << "the first line shrank";
}

TEST_F(FieldLayout, UnchangedParagraphsAreNotLaidOutAgain)
{
    SetTextWidth(200);
    std::vector<RyParagraph *> paragraphs;
    std::vector<RyLine *> lines;
    for (int i = 0; i < 200; i++)
    {
        paragraphs.push_back(&Make(u"some words to lay out in lines of text"));
        (void)paragraphs.back()->LayoutIfNeeded(false, false);
        lines.push_back(paragraphs.back()->GetLines());
    }
    paragraphs[70]->ClearLines();
    for (size_t i = 0; i < paragraphs.size(); i++)
    {
        EXPECT_EQ(paragraphs[i]->LayoutIfNeeded(false, false), false);
        if (i != 70)
        {
            EXPECT_EQ(paragraphs[i]->GetLines(), lines[i]) << i << " kept its lines";
        }
    }
    EXPECT_NE(paragraphs[70]->GetLines(), nullptr) << "the flagged one was laid out";
}

TEST_F(FieldLayout, LinesOfRunsThatWentAreLaidOutAgainBeforeUse)
{
    SetTextWidth(500);
    RyParagraph &paragraph = Make(u"abc def");
    RyBlock *first = paragraph.FindBlockAt(0, false, false);
    RyBlock *rest = first->Split(2);
    ASSERT_NE(rest, nullptr);
    // "ab" in red, so that layout cannot merge it away, begins the line.
    const RyColor red = {0xFFFF, 0, 0};
    ASSERT_TRUE(first->SetForeground(&red));
    ASSERT_TRUE(paragraph.LayoutIfNeeded(true, true));
    ASSERT_EQ(paragraph.GetLines()->GetFirstRun(), first);
    first->SetRange(0, 0);
    rest->SetRange(0, 7);
    // Only the runs change: the line that began with the emptied run must not be read again.
    ASSERT_TRUE(paragraph.RemoveEmptyBlocks(nullptr));
    EXPECT_TRUE(paragraph.NeedsLayout());
    EXPECT_GT(paragraph.GetCaretRect(7, 0, false, 0).x, 0);
    uint32_t start = 9, length = 0;
    paragraph.GetLines()->GetRange(start, length);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(length, 7u);
}

TEST_F(FieldLayout, IndentsPlaceTheLines)
{
    const std::u16string text = u"alpha beta gamma";
    SetTextWidth(int32_t(Width(u"alpha beta")));
    RyParagraph &paragraph = Make(text);
    ASSERT_TRUE(paragraph.SetFirstIndent(int16_t(-20)));
    ASSERT_TRUE(paragraph.SetLeftIndent(int16_t(10)));
    EXPECT_EQ(paragraph.GetLeftOffset(), -10);
    (void)paragraph.LayoutIfNeeded(false, false);
    ASSERT_GE(paragraph.GetLineCount(), 2u);
    int32_t x = 0, width = 0;
    paragraph.GetContentSpan(x, width);
    RyLine *first = paragraph.GetLines();
    EXPECT_EQ(paragraph.GetLineOffset(width, first), 0);
    EXPECT_EQ(paragraph.GetLineOffset(width, static_cast<RyLine *>(first->Next())), 20);
    EXPECT_EQ(paragraph.GetLineX(first), -10);
}

TEST_F(FieldLayout, CaretAndCharacterAtAPointInvertEachOther)
{
    const std::u16string text = u"ab \u05D0\u05D1\u05D2 cd";
    SetTextWidth(500);
    RyParagraph &paragraph = Make(text);
    int32_t y = RyParagraph::GetLineHeight(
                    *(paragraph.LayoutIfNeeded(false, false), paragraph.GetLines()), 0) /
                2;
    for (uint32_t index = 0; index < text.size(); index++)
    {
        SCOPED_TRACE(index);
        uint32_t next = paragraph.NextGraphemeBoundary(index);
        // The character's own run at both of its edges: the later run at its start, the
        // earlier at its end.
        int32_t leading = paragraph.GetCaretRect(index, 0, false, 2).x;
        int32_t trailing = paragraph.GetCaretRect(next, 0, false, 0).x;
        EXPECT_NE(leading, trailing);
        int32_t x = leading + (trailing - leading) / 4;
        for (bool at_boundary : {false, true})
        {
            uint32_t start = 99, end = 99;
            paragraph.GetCharAtPoint(x, y, 0, start, end, false, at_boundary);
            EXPECT_EQ(start, index) << at_boundary;
            EXPECT_EQ(end, next) << at_boundary;
        }
    }
}

// A range's horizontal extent reaches from the leftmost to the rightmost caret place inside it
// over every line it lies on, a right-to-left run's too; an empty range is where it lies.
TEST_F(FieldLayout, ARangesExtentSpansItsCaretPlacesOnEveryLine)
{
    struct Row
    {
        const char *name;
        std::u16string text;
        int32_t width;
        uint32_t from, to;
    };
    const Row rows[] = {
        {"a word", u"abc def", 500, 0, 3},
        {"the second word", u"abc def", 500, 4, 7},
        {"a right-to-left run", u"ab \u05D0\u05D1\u05D2 cd", 500, 3, 6},
        {"across the direction change", u"ab \u05D0\u05D1\u05D2 cd", 500, 1, 5},
        {"an empty range", u"abc def", 500, 4, 4},
        {"over three wrapped lines", u"one two three", 40, 0, 13},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        SetTextWidth(row.width);
        RyParagraph &paragraph = Make(row.text);
        (void)paragraph.LayoutIfNeeded(false, false);
        int32_t least = INT32_MAX, most = INT32_MIN;
        for (uint32_t index = row.from; index <= row.to; index++)
        {
            int32_t x = 0, y = 0;
            paragraph.GetCaretX(index, 0, x, y);
            least = std::min(least, x);
            most = std::max(most, x);
        }
        int32_t left = 0, right = 0;
        ASSERT_TRUE(paragraph.GetRangeXExtent(row.from, row.to, left, right));
        EXPECT_NEAR(left, least, 1);
        EXPECT_NEAR(right, most, 1);
        if (row.from == row.to)
        {
            EXPECT_LE(right - left, 1);
        }
        paragraph.Close();
    }
}

TEST_F(FieldLayout, ADirectionBoundaryHasTwoHalfCarets)
{
    const std::u16string text = u"ab\u05D0\u05D1";
    SetTextWidth(500);
    RyParagraph &paragraph = Make(text);
    RyRectangle whole = paragraph.GetCaretRect(2, 0, false, 0);
    RyRectangle upper = paragraph.GetCaretRect(2, 0, false, 1);
    RyRectangle lower = paragraph.GetCaretRect(2, 0, false, 2);
    EXPECT_EQ(whole.y, 1);
    EXPECT_EQ(upper.y, whole.y);
    EXPECT_EQ(upper.height, whole.height / 2);
    EXPECT_EQ(lower.y, whole.y + whole.height / 2);
    EXPECT_EQ(upper.height + lower.height, whole.height);
    EXPECT_EQ(upper.x, whole.x);
    EXPECT_NE(lower.x, upper.x) << "the Hebrew run's edge lies at the far side of it";
    EXPECT_EQ(whole.width, kRyCaretWidth);
}

TEST_F(FieldLayout, AWordClickTakesTheWholeLink)
{
    const std::u16string text = u"go here now";
    SetTextWidth(500);
    RyParagraph &paragraph = Make(text);
    // Two link runs to the same place that differ in colour, so that they stay two runs.
    RyBlock *link = paragraph.FindBlockAt(0, false, false)->Split(3);
    ASSERT_NE(link, nullptr);
    RyBlock *rest = link->Split(5);
    ASSERT_NE(rest, nullptr);
    ASSERT_NE(rest->Split(8), nullptr);
    for (RyBlock *run : {link, rest})
    {
        ASSERT_TRUE(run->SetFont(nullptr, 0, kRyTextStylePlain | kRyTextStyleLink));
        ASSERT_TRUE(run->SetLinkText(MakeText(u"dest")));
    }
    const RyColor red = {0xFFFF, 0, 0};
    ASSERT_TRUE(rest->SetForeground(&red));
    int32_t x = int32_t(Width(u"go h"));
    uint32_t start = 0, end = 0;
    paragraph.GetCharAtPoint(x, 5, 0, start, end, true, false);
    EXPECT_EQ(start, 3u);
    EXPECT_EQ(end, 8u);
    paragraph.GetCharAtPoint(int32_t(Width(u"go here no")), 5, 0, start, end, true, false);
    EXPECT_EQ(start, 8u) << "a plain word";
    EXPECT_EQ(end, 11u);
}

TEST_F(FieldLayout, APointSelectsInTheParagraphThatTakesIt)
{
    const std::u16string text = u"alpha beta gamma";
    SetTextWidth(500);
    RyParagraph &paragraph = Make(text);
    int32_t height = paragraph.GetHeight(0);
    int32_t beta = int32_t(Width(u"alpha be"));
    auto range = [&]
    {
        uint32_t start = 0, end = 0;
        paragraph.GetSelection(start, end);
        return std::make_pair(start, end);
    };
    RyPointSelection click;
    click.first = click.last = false;
    EXPECT_EQ(paragraph.SetSelectionFromPoint(beta, 5, 0, click), 0);
    EXPECT_EQ(paragraph.GetCaret(), 8u);
    EXPECT_EQ(paragraph.GetAnchor(), 8u);
    EXPECT_EQ(paragraph.SetSelectionFromPoint(beta, -5, 0, click), -1) << "above";
    EXPECT_EQ(paragraph.SetSelectionFromPoint(beta, height, 0, click), 1) << "below";

    RyPointSelection words = click;
    words.words = true;
    EXPECT_EQ(paragraph.SetSelectionFromPoint(beta, 5, 0, words), 0);
    EXPECT_EQ(range(), std::make_pair(6u, 10u));

    RyPointSelection whole = click;
    whole.whole = true;
    EXPECT_EQ(paragraph.SetSelectionFromPoint(beta, 5, 0, whole), 0);
    EXPECT_EQ(range(), std::make_pair(0u, 16u));

    // A shift-extend from the anchor of a click, to below and to above the paragraph.
    RyPointSelection extend = click;
    extend.extend = true;
    (void)paragraph.SetSelectionFromPoint(beta, 5, 0, click);
    EXPECT_EQ(paragraph.SetSelectionFromPoint(0, height + 3, 0, extend), 1);
    EXPECT_EQ(range(), std::make_pair(8u, 16u));
    EXPECT_EQ(paragraph.GetSelectionFlags(), 2) << "runs on after";
    // Back above: the selection turns at the anchor.
    EXPECT_EQ(paragraph.SetSelectionFromPoint(0, -3, 0, extend), -1);
    EXPECT_EQ(range(), std::make_pair(0u, 8u));
    EXPECT_EQ(paragraph.GetSelectionFlags(), 1) << "runs on before";

    // Reached by a drag from a paragraph above: the selection runs on into it.
    paragraph.SetWholeSelected(false);
    paragraph.SetSelection(kRyParagraphUnset, kRyParagraphUnset, false, false);
    RyPointSelection from_above = extend;
    from_above.previous = -1;
    EXPECT_EQ(paragraph.SetSelectionFromPoint(beta, 5, 0, from_above), 0);
    EXPECT_EQ(range(), std::make_pair(8u, 16u));
    // Inside, from the anchor of a click: back before it and on past it.
    (void)paragraph.SetSelectionFromPoint(beta, 5, 0, click);
    EXPECT_EQ(paragraph.SetSelectionFromPoint(int32_t(Width(u"al")), 5, 0, extend), 0);
    EXPECT_EQ(range(), std::make_pair(2u, 8u));
    EXPECT_EQ(paragraph.SetSelectionFromPoint(int32_t(Width(u"alpha beta ga")), 5, 0, extend), 0);
    EXPECT_EQ(range(), std::make_pair(8u, 13u));
}

// Text no one would type still lays out, in lines that tile it, and answers points.
TEST_F(FieldLayout, ABaseLetterWithAHundredThousandMarksLaysOut)
{
    const std::u16string text = u"a" + std::u16string(100000, u'\u0301') + u" b";
    for (int32_t width : {1, 320})
    {
        SCOPED_TRACE(width);
        SetTextWidth(width);
        RyParagraph &paragraph = Make(text);
        EXPECT_EQ(CheckLinesTile(paragraph), width == 1 ? 2u : 1u);
        uint32_t start = 99, end = 99;
        paragraph.GetCharAtPoint(1, 5, 0, start, end, false, false);
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, 100001u) << "the letter and its marks are one character";
    }
}

// Marks past the first 32 over a letter are shaped apart from it: every one keeps its glyph,
// and none adds to the width.
TEST_F(FieldLayout, LongMarkRunsKeepEveryGlyphAndNoWidth)
{
    for (size_t marks : {size_t(1), size_t(32), size_t(33), size_t(100)})
    {
        SCOPED_TRACE(marks);
        const std::u16string text = u"a" + std::u16string(marks, u'\u0301');
        EXPECT_FLOAT_EQ(Width(text), Width(u"a"));
        uint32_t glyphs = 0;
        RyOwned<RyString> string = MakeText(text);
        ASSERT_TRUE(RyFontShapeTextSubstring(
            field->GetOpenFont(), string, {0, uint32_t(text.size())}, {0, 0}, false, false,
            [](void *data, const RyGShapedRun &run, RyGPoint)
            {
                for (uint32_t i = 0; i < run.glyph_count; i++)
                    EXPECT_NE(run.glyphs[i].index, 0u);
                *static_cast<uint32_t *>(data) += run.glyph_count;
                return true;
            },
            &glyphs));
        // The letter and its first accent compose into one glyph.
        EXPECT_EQ(glyphs, marks);
    }
}

TEST_F(FieldLayout, EmbeddingsPastTheDeepestLevelLayOut)
{
    // Each embedding one deeper than the last, 130 of them, a letter of its direction in each.
    std::u16string text = u"a";
    for (int depth = 1; depth <= 130; depth++)
        text += depth % 2 != 0 ? u"\u202B\u05D0" : u"\u202Aa";
    for (int32_t width : {1, 40, 320})
    {
        SCOPED_TRACE(width);
        SetTextWidth(width);
        RyParagraph &paragraph = Make(text);
        ASSERT_TRUE(paragraph.ComputeLevels());
        uint8_t deepest = 0;
        RyBlock *first = paragraph.GetBlocks();
        for (RyBlock *block = first;;)
        {
            deepest = std::max(deepest, block->GetLevel());
            block = block->GetNext();
            if (block == first) break;
        }
        // Letters of the other direction sit one above the deepest embedding.
        EXPECT_GE(deepest, 125);
        EXPECT_LE(deepest, 126);
        (void)CheckLinesTile(paragraph);
        int32_t y = RyParagraph::GetLineHeight(*paragraph.GetLines(), 0) / 2;
        for (int32_t x : {0, 5, 50, 500})
        {
            uint32_t start = 0, end = 0;
            paragraph.GetCharAtPoint(x, y, 0, start, end, false, false);
            EXPECT_LT(start, end);
            EXPECT_LE(end, text.size());
        }
    }
}

TEST_F(FieldLayout, AParagraphOfAMillionUnitsLaysOut)
{
    std::u16string words;
    while (words.size() < 1000000)
        words += u"abc ";
    const float n = Width(u"n");
    struct Row
    {
        const char *name;
        std::u16string text;
        // A point on the last line and the character it must hit, with how many lines.
        int32_t x;
        uint32_t line_count;
        uint32_t hit;
        uint32_t hit_end;
    };
    const Row rows[] = {
        {"words", words, 1, 25000u, 999960u, 999961u},
        // The hit test of one long run, far from either end of it.
        {"one word", std::u16string(1000000, u'n'), int32_t(n * 1000 + n / 4), 1u, 1000u, 1001u},
        // Left of a right-to-left run is its logical end, the last place its hit test reaches.
        {"one right-to-left word", std::u16string(1000000, u'\u05D0'), 1, 1u, 1000000u, 1000000u},
    };
    SetTextWidth(int32_t(Width(u"abc abc abc abc abc abc abc abc abc abc ")) + 1);
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyParagraph &paragraph = Make(row.text);
        EXPECT_EQ(CheckLinesTile(paragraph), row.line_count);
        int32_t y = paragraph.GetHeight(0) - paragraph.GetBottomSpace() - 2;
        uint32_t start = 0, end = 0;
        paragraph.GetCharAtPoint(row.x, y, 0, start, end, false, false);
        EXPECT_EQ(start, row.hit);
        EXPECT_EQ(end, row.hit_end);
    }
}

} // namespace
