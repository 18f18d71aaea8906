// Text properties of pieces of an open field's text over DejaVu Sans: what a range reads where
// its runs agree and where they do not, in the plain and the effective forms, how a change cuts
// the runs at the range's edges, and what each change lays out again.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/field/field_export.h"
#include "controls/field/line.h"
#include "controls/field/paragraph.h"
#include "controls/image/bitmap.h"
#include "controls/image/image.h"
#include "objects/appearance/text_style.h"
#include "platform/linux/tests/engine/field_font_fixture.h"
#include "script/diagnostic_list.h"
#include "script/exec_context.h"
#include "script/property_table.h"
#include "stack/core/stack.h"
#include "stack/window/redraw.h"

namespace
{

constexpr uint16_t kBold = 0x57;
constexpr uint16_t kItalic = kRyTextStylePlain | kRyTextStyleItalic;

class FieldChunkProperties : public DejaVuFieldFixture
{
  protected:
    RyExecContext context;

    void SetText(const std::u16string &text) { ASSERT_TRUE(field->SetText(0, MakeText(text))); }
    RyParagraph *Paragraph(uint32_t index)
    {
        RyParagraph *paragraph = field->GetCardParagraphs(0);
        while (index-- != 0)
            paragraph = paragraph->GetNext();
        return paragraph;
    }
    uint32_t RunCount(uint32_t index)
    {
        RyBlock *first = Paragraph(index)->GetBlocks();
        uint32_t count = 0;
        for (RyBlock *block = first; block != nullptr;)
        {
            count++;
            block = block->GetNext();
            if (block == first) break;
        }
        return count;
    }
    const RyPropertyInfo *Row(uint32_t property, bool effective, const char *key)
    {
        const RyPropertyInfo *row = nullptr;
        return RyPropertyTableFind(field->GetPropertyTable(), property, effective, key != nullptr,
                                   kRyPropertyModeCharacters, row)
                   ? row
                   : nullptr;
    }
    RyPropertyTarget Target(uint32_t start, uint32_t end, RyNameRef key)
    {
        RyPropertyTarget target = {field, 0, key};
        target.start = start;
        target.end = end;
        return target;
    }
    // The property of [start, end) as text, or "(failed)".
    std::string Read(uint32_t property, uint32_t start, uint32_t end, bool effective = false,
                     const char *key = nullptr)
    {
        context.SetStatus(kRyExecStatusNormal);
        const RyPropertyInfo *row = Row(property, effective, key);
        if (row == nullptr || row->getter == nullptr) return "(no row)";
        RyOwned<RyName> key_name;
        if (key != nullptr) key_name = MakeName(key);
        RyExecValue value = RyExecValueEmpty();
        context.FetchProperty(*row, Target(start, end, key_name), value);
        if (context.HasError())
        {
            RyExecValueRelease(value);
            return "(failed)";
        }
        RyExecValue text = RyExecValueEmpty();
        context.ConvertExecValue(value.type, value, kRyExecValueTypeStringRef, text);
        std::string utf8 = Text(RyValueAs<RyString>(text.value));
        RyExecValueRelease(text);
        return utf8;
    }
    bool Write(uint32_t property, uint32_t start, uint32_t end, const char *text,
               const char *key = nullptr)
    {
        context.SetStatus(kRyExecStatusNormal);
        const RyPropertyInfo *row = Row(property, false, key);
        if (row == nullptr || row->setter == nullptr) return false;
        RyOwned<RyName> key_name;
        if (key != nullptr) key_name = MakeName(key);
        RyOwned<RyString> string = MakeString(text);
        RyExecValue value = RyExecValueEmpty();
        value.value = RyValueOf(string.get());
        value.type = kRyExecValueTypeStringRef;
        context.StoreProperty(*row, Target(start, end, key_name), value);
        return !context.HasError();
    }
    std::string Errors()
    {
        RyOwned<RyString> text;
        std::string lines;
        if (!RyExecErrors->IsEmpty() && RyExecErrors->CopyText(text.out())) lines = Text(text);
        RyExecErrors->Clear();
        return lines;
    }
};

TEST_F(FieldChunkProperties, RangesReadTheRunsTheyCover)
{
    // "abcdef\nghij": paragraph 1 in runs [0,2) plain, [2,4) bold, [4,6) italic; paragraph 2
    // plain but for [2,4) underlined.
    SetText(u"abcdef\nghij");
    ASSERT_TRUE(Write(kRyPropertyTextStyle, 2, 4, "bold"));
    ASSERT_TRUE(Write(kRyPropertyTextStyle, 4, 6, "italic"));
    ASSERT_TRUE(Write(kRyPropertyTextStyle, 9, 11, "underline"));
    struct Case
    {
        const char *label;
        uint32_t start, end;
        std::string plain;
    };
    const Case cases[] = {
        {"inside one run", 2, 3, "bold"},
        {"a start on a run boundary takes the following run", 2, 4, "bold"},
        {"over two runs", 3, 5, "mixed"},
        {"ending after the separator, only the first paragraph", 4, 7, "italic"},
        {"into the second paragraph, its runs up to the end", 4, 9, "mixed"},
        {"the second paragraph from its start", 7, 9, ""},
        {"past the end, the last run of the last paragraph", 40, 50, "underline"},
        {"an empty range at a boundary", 4, 4, "italic"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Read(kRyPropertyTextStyle, c.start, c.end), c.plain) << c.label;
}

TEST_F(FieldChunkProperties, PlainAndEffectiveFormsDiffer)
{
    SetText(u"abcdef");
    field->SetFontAttributes(kRyObjectFontStyle, nullptr, 0, kBold);
    ASSERT_TRUE(Write(kRyPropertyTextStyle, 0, 3, "bold"));
    ASSERT_TRUE(Write(kRyPropertyTextFont, 3, 6, "DejaVu Sans"));
    ASSERT_TRUE(Write(kRyPropertyTextSize, 3, 6, "20"));
    struct Case
    {
        const char *label;
        uint32_t property;
        uint32_t start, end;
        std::string plain, effective;
    };
    const Case cases[] = {
        {"a bold and an unstyled run in a bold field", kRyPropertyTextStyle, 0, 6, "mixed", "bold"},
        {"an unstyled run alone", kRyPropertyTextStyle, 4, 5, "", "bold"},
        {"a font and no font, the field's font the same", kRyPropertyTextFont, 0, 6, "mixed",
         "mixed"},
        {"no font of its own", kRyPropertyTextFont, 0, 2, "", "DejaVu Sans"},
        {"a size and no size", kRyPropertyTextSize, 2, 4, "mixed", "mixed"},
        {"no size of its own", kRyPropertyTextSize, 0, 1, "", "12"},
        {"a size of its own", kRyPropertyTextSize, 3, 6, "20", "20"},
        {"no shift", kRyPropertyTextShift, 0, 6, "", "0"},
        {"the italic key of a bold run", kRyPropertyTextStyle, 0, 1, "false", "false"},
    };
    for (const Case &c : cases)
    {
        const char *key = c.plain == "false" ? "italic" : nullptr;
        EXPECT_EQ(Read(c.property, c.start, c.end, false, key), c.plain) << c.label;
        EXPECT_EQ(Read(c.property, c.start, c.end, true, key), c.effective) << c.label;
    }
}

TEST_F(FieldChunkProperties, AZeroLengthRunAtTheStartIsPassedOver)
{
    // Two empty italic runs before a bold one: a range from 0 starts at the second, the run
    // whose end it is being passed for the one after it.
    SetText(u"abc");
    RyBlock *first = Paragraph(0)->GetBlocks();
    RyBlock *empty = first->Split(0);
    ASSERT_NE(empty, nullptr);
    RyBlock *rest = empty->Split(0);
    ASSERT_NE(rest, nullptr);
    ASSERT_TRUE(first->SetFont(nullptr, 0, kItalic));
    ASSERT_TRUE(empty->SetFont(nullptr, 0, kItalic));
    ASSERT_TRUE(rest->SetFont(nullptr, 0, kBold));
    EXPECT_EQ(Read(kRyPropertyTextStyle, 0, 2), "bold");
    // The key form does not pass over it.
    EXPECT_EQ(Read(kRyPropertyTextStyle, 0, 2, false, "italic"), "mixed");
}

TEST_F(FieldChunkProperties, ASetCutsTheRunAndASecondSetAddsNoMore)
{
    SetText(u"abcdefgh");
    ASSERT_EQ(RunCount(0), 1u);
    ASSERT_TRUE(Write(kRyPropertyTextStyle, 3, 5, "bold"));
    EXPECT_EQ(RunCount(0), 3u);
    EXPECT_EQ(Read(kRyPropertyTextStyle, 2, 3), "");
    EXPECT_EQ(Read(kRyPropertyTextStyle, 3, 5), "bold");
    EXPECT_EQ(Read(kRyPropertyTextStyle, 5, 8), "");
    ASSERT_TRUE(Write(kRyPropertyTextStyle, 3, 5, "bold"));
    EXPECT_EQ(RunCount(0), 3u);
    // Unsetting leaves equal neighbours, which the next change joins first.
    ASSERT_TRUE(Write(kRyPropertyTextStyle, 3, 5, ""));
    ASSERT_TRUE(Write(kRyPropertyTextStyle, 0, 8, ""));
    EXPECT_EQ(RunCount(0), 1u);
}

// A paragraph of plain text gets its one run when the field opens it. That run takes the font
// of a style set on it, as a run cut off by a set does, and closing the field closes it.
TEST_F(FieldChunkProperties, TheRunMadeWhenAParagraphOpensTakesTheFontOfASet)
{
    SetText(u"abcdef\nghijkl");
    ASSERT_EQ(RunCount(0), 1u);
    ASSERT_TRUE(Write(kRyPropertyTextStyle, 0, 6, "bold"));
    ASSERT_TRUE(Write(kRyPropertyTextStyle, 9, 11, "bold"));
    RyBlock *whole = Paragraph(0)->GetBlocks();
    RyBlock *cut = Paragraph(1)->GetBlocks()->GetNext();
    ASSERT_EQ(cut->GetStart(), 2u);
    ASSERT_NE(cut->GetFont(), nullptr);
    EXPECT_EQ(whole->GetFont(), cut->GetFont());
    uint32_t opened = field->GetOpenCount();
    for (uint32_t i = 0; i < opened; i++)
        (void)field->Close();
    EXPECT_FALSE(Paragraph(0)->GetBlocks()->IsOpen());
    for (uint32_t i = 0; i < opened; i++)
        (void)field->Open();
}

TEST_F(FieldChunkProperties, AKeyOnAnUnstyledRunStartsFromTheFieldsStyle)
{
    SetText(u"abc");
    field->SetFontAttributes(kRyObjectFontStyle, nullptr, 0, kBold);
    ASSERT_TRUE(Write(kRyPropertyTextStyle, 0, 3, "true", "italic"));
    EXPECT_EQ(Read(kRyPropertyTextStyle, 0, 3), "bold,italic");
    EXPECT_EQ(Read(kRyPropertyTextStyle, 1, 2, false, "bold"), "true");
    EXPECT_FALSE(Write(kRyPropertyTextStyle, 0, 3, "true", "bolder"));
    EXPECT_EQ(Errors().substr(0, 4), "346,");
}

TEST_F(FieldChunkProperties, FlagsLinksAndColours)
{
    SetText(u"abcdef");
    ASSERT_TRUE(Write(kRyPropertyVisited, 0, 3, "true"));
    EXPECT_EQ(Read(kRyPropertyVisited, 0, 3), "true");
    EXPECT_EQ(Read(kRyPropertyVisited, 0, 6), "false") << "runs that disagree read false";
    ASSERT_TRUE(Write(kRyPropertyFlagged, 2, 4, "true"));
    EXPECT_EQ(Read(kRyPropertyFlagged, 0, 6), "mixed");
    EXPECT_EQ(Read(kRyPropertyFlagged, 2, 4), "true");
    ASSERT_TRUE(Write(kRyPropertyLinkText, 0, 2, "https://example.org"));
    EXPECT_EQ(Read(kRyPropertyLinkText, 0, 2), "https://example.org");
    EXPECT_EQ(Read(kRyPropertyLinkText, 0, 4), "") << "runs that differ read empty";
    ASSERT_TRUE(Write(kRyPropertyMetadata, 4, 6, "note"));
    EXPECT_EQ(Read(kRyPropertyMetadata, 4, 6), "note");
    ASSERT_TRUE(Write(kRyPropertyForeColor, 0, 3, "red"));
    ASSERT_TRUE(Write(kRyPropertyForeColor, 3, 6, "0,128,255"));
    ASSERT_TRUE(Write(kRyPropertyBackColor, 0, 6, "255,0,0"));
    EXPECT_EQ(Read(kRyPropertyForeColor, 0, 3), "255,0,0") << "runs keep no colour names";
    EXPECT_EQ(Read(kRyPropertyForeColor, 3, 6), "0,128,255");
    EXPECT_EQ(Read(kRyPropertyForeColor, 2, 4), "mixed");
    EXPECT_EQ(Read(kRyPropertyBackColor, 0, 6), "255,0,0") << "red by name and by numbers";
    ASSERT_TRUE(Write(kRyPropertyForeColor, 0, 6, ""));
    EXPECT_EQ(Read(kRyPropertyForeColor, 0, 6), "");
    // Nothing is set on an empty range.
    ASSERT_TRUE(Write(kRyPropertyImageSource, 2, 2, "photo"));
    EXPECT_EQ(Read(kRyPropertyImageSource, 0, 6), "");
}

TEST_F(FieldChunkProperties, WhatEachChangeLaysOutAgain)
{
    SetText(u"one two\nthree four\nfive");
    // Whole: the field is laid out again at once. Marks: the two touched paragraphs wait for
    // their next use; colours, links and metadata over runs already cut there draw in place.
    struct Case
    {
        uint32_t property;
        const char *value;
        bool whole;
        bool marks;
    };
    const Case cases[] = {
        {kRyPropertyTextFont, "DejaVu Sans Mono", true, false},
        {kRyPropertyTextSize, "18", true, false},
        {kRyPropertyTextShift, "3", true, false},
        {kRyPropertyImageSource, "picture", true, false},
        {kRyPropertyTextStyle, "bold", false, true},
        {kRyPropertyForeColor, "blue", false, false},
        {kRyPropertyLinkText, "somewhere", false, false},
        {kRyPropertyMetadata, "about", false, false},
    };
    for (const Case &c : cases)
    {
        uint32_t before = field->GetLayoutCount();
        uint32_t paragraphs = field->GetParagraphLayoutCount();
        ASSERT_TRUE(Write(c.property, 4, 12, c.value)) << c.property;
        EXPECT_EQ(field->GetLayoutCount() - before, c.whole ? 1u : 0u) << c.property;
        EXPECT_EQ(field->GetParagraphLayoutCount() - paragraphs, c.whole ? 2u : 0u) << c.property;
        EXPECT_EQ(Paragraph(0)->NeedsLayout(), c.marks) << c.property;
        EXPECT_EQ(Paragraph(1)->NeedsLayout(), c.marks) << c.property;
        EXPECT_FALSE(Paragraph(2)->NeedsLayout()) << c.property;
        for (uint32_t i = 0; i < 3; i++)
            (void)Paragraph(i)->GetHeight(0);
        EXPECT_EQ(field->GetParagraphLayoutCount() - paragraphs, c.whole || c.marks ? 2u : 0u)
            << c.property;
    }
    // A colour that cuts a run needs the lines that name the runs made again.
    uint32_t paragraphs = field->GetParagraphLayoutCount();
    ASSERT_TRUE(Write(kRyPropertyForeColor, 1, 2, "red"));
    EXPECT_TRUE(Paragraph(0)->NeedsLayout());
    EXPECT_FALSE(Paragraph(1)->NeedsLayout());
    (void)Paragraph(0)->GetHeight(0);
    EXPECT_EQ(field->GetParagraphLayoutCount() - paragraphs, 1u);
}

TEST_F(FieldChunkProperties, SetsOfAnOpenParagraphWaitForOneLayout)
{
    // Forty words over several wrapped lines: every other one made bold, the second half's
    // colour and link set and the first word's metadata, and two styles read back.
    std::u16string text;
    for (int i = 0; i < 40; i++)
        text += u"abcdefg ";
    SetText(text);
    (void)Paragraph(0)->GetHeight(0);
    ASSERT_GT(Paragraph(0)->GetLineCount(), 1u);
    uint32_t before = field->GetParagraphLayoutCount();
    for (uint32_t word = 0; word < 40; word += 2)
        ASSERT_TRUE(Write(kRyPropertyTextStyle, word * 8, word * 8 + 7, "bold"));
    ASSERT_TRUE(Write(kRyPropertyForeColor, 160, 320, "red"));
    ASSERT_TRUE(Write(kRyPropertyLinkText, 160, 320, "there"));
    ASSERT_TRUE(Write(kRyPropertyMetadata, 0, 8, "first"));
    EXPECT_EQ(Read(kRyPropertyTextStyle, 16, 23), "bold");
    EXPECT_EQ(Read(kRyPropertyTextStyle, 8, 15), "") << "a run without a style of its own";
    EXPECT_EQ(field->GetParagraphLayoutCount(), before) << "no set and no read lays it out";
    EXPECT_TRUE(Paragraph(0)->NeedsLayout());
    // The rectangle of a word is the first use of the lines: it lays them out, once.
    std::string rect = Read(kRyPropertyFormattedRect, 16, 23);
    EXPECT_EQ(field->GetParagraphLayoutCount(), before + 1);
    (void)Paragraph(0)->GetHeight(0);
    EXPECT_EQ(Read(kRyPropertyFormattedRect, 16, 23), rect);
    EXPECT_EQ(field->GetParagraphLayoutCount(), before + 1) << "and only once";
    (void)Paragraph(0)->LayoutIfNeeded(true, false);
    EXPECT_EQ(Read(kRyPropertyFormattedRect, 16, 23), rect) << "the lines a layout makes now";
    EXPECT_FALSE(Paragraph(0)->NeedsLayout());
    // Every run of the many lines knows the segment that holds it.
    uint32_t runs = 0;
    for (RyLine *line = Paragraph(0)->GetLines();; line = static_cast<RyLine *>(line->Next()))
    {
        for (RyLineSegment *segment = line->GetFirstSegment();; segment = segment->GetNext())
        {
            for (RyBlock *run = segment->GetFirstRun();; run = run->GetNext(), runs++)
            {
                EXPECT_EQ(run->GetSegment(), segment) << run->GetStart();
                if (run == segment->GetLastRun()) break;
            }
            if (segment == line->GetLastSegment()) break;
        }
        if (line->Next() == Paragraph(0)->GetLines()) break;
    }
    EXPECT_GT(runs, Paragraph(0)->GetLineCount());
}

TEST_F(FieldChunkProperties, TheFormattedTextOfAParagraphAwaitingLayoutIsItsNewLines)
{
    // A style set and cleared again leaves three equal runs side by side, which the layout the
    // walk asks for joins (and cuts at the lines): the walk must not hold runs across it, here
    // from inside the middle one.
    std::u16string text;
    for (int i = 0; i < 40; i++)
        text += u"abcdefg ";
    SetText(text);
    ASSERT_TRUE(Write(kRyPropertyTextStyle, 8, 15, "bold"));
    ASSERT_TRUE(Write(kRyPropertyTextStyle, 8, 15, ""));
    ASSERT_TRUE(Paragraph(0)->NeedsLayout());
    ASSERT_EQ(RunCount(0), 3u);
    RyOwned<RyString> first, again;
    ASSERT_TRUE(field->ExportFormattedText(0, 10, kRyFieldExportEnd, first.out()));
    EXPECT_FALSE(Paragraph(0)->NeedsLayout());
    ASSERT_TRUE(field->ExportFormattedText(0, 10, kRyFieldExportEnd, again.out()));
    EXPECT_TRUE(RyStringIsEqualTo(first, again, kRyStringOptionExact));
    EXPECT_GT(Paragraph(0)->GetLineCount(), 1u);
}

TEST_F(FieldChunkProperties, TheTextOfARangeAndWhereItStarts)
{
    SetText(u"one two\nthr\u00E9e");
    EXPECT_EQ(Read(kRyPropertyText, 4, 7), "two");
    EXPECT_EQ(Read(kRyPropertyCharIndex, 10, 12), "11");
    EXPECT_EQ(Read(kRyPropertyLineIndex, 10, 12), "2");
    EXPECT_EQ(Read(kRyPropertyLineIndex, 7, 7), "1") << "a paragraph's break is its own";
    ASSERT_TRUE(Write(kRyPropertyTextStyle, 4, 7, "bold"));
    ASSERT_TRUE(Write(kRyPropertyText, 4, 7, "TWO!"));
    EXPECT_EQ(Read(kRyPropertyText, 0, 100), "one TWO!\nthr\u00E9e");
    EXPECT_EQ(Read(kRyPropertyTextStyle, 4, 8), "bold") << "the text takes the range's style";
}

} // namespace

namespace
{

TEST_F(FieldChunkProperties, FlaggedRangesCountCharactersFromTheRangesStart)
{
    // Characters: a, b with an acute, c, d, the break, e, f; the range starts at the b.
    SetText(u"ab\u0301cd\nef");
    ASSERT_TRUE(Write(kRyPropertyFlagged, 3, 5, "true"));
    ASSERT_TRUE(Write(kRyPropertyFlagged, 6, 7, "true"));
    EXPECT_EQ(Read(kRyPropertyFlaggedRanges, 1, 8), "2,3\n5,5");
    EXPECT_EQ(Read(kRyPropertyFlaggedRanges, 0, 8), "3,4\n6,6");
    ASSERT_TRUE(Write(kRyPropertyFlaggedRanges, 1, 8, "1,1"));
    EXPECT_EQ(Read(kRyPropertyFlaggedRanges, 0, 9), "2,2");
    EXPECT_EQ(Read(kRyPropertyFlagged, 1, 3), "true") << "the whole character";
    EXPECT_FALSE(Write(kRyPropertyFlaggedRanges, 1, 8, "1;1"));
    EXPECT_EQ(Read(kRyPropertyFlaggedRanges, 0, 9), "2,2") << "a bad list changes nothing";
    EXPECT_EQ(Read(kRyPropertyEncoding, 0, 2), "native");
    EXPECT_EQ(Read(kRyPropertyEncoding, 0, 4), "unicode");
}

} // namespace

namespace
{

TEST_F(FieldChunkProperties, ARunsAttributesGoOutAndBackAsOneRecord)
{
    SetText(u"abc");
    ASSERT_TRUE(Write(kRyPropertyTextFont, 0, 3, "DejaVu Serif"));
    ASSERT_TRUE(Write(kRyPropertyTextSize, 0, 3, "20"));
    ASSERT_TRUE(Write(kRyPropertyTextStyle, 0, 3, "bold,underline"));
    ASSERT_TRUE(Write(kRyPropertyTextShift, 0, 3, "-4"));
    ASSERT_TRUE(Write(kRyPropertyForeColor, 0, 3, "10,20,30"));
    ASSERT_TRUE(Write(kRyPropertyBackColor, 0, 3, "255,255,0"));
    ASSERT_TRUE(Write(kRyPropertyLinkText, 0, 3, "there"));
    ASSERT_TRUE(Write(kRyPropertyMetadata, 0, 3, "about"));
    RyTextAttributes record;
    Paragraph(0)->GetBlocks()->GetStyleAttributes(record);
    EXPECT_EQ(record.mask, 0x1F7u) << "all but an image source";
    EXPECT_EQ(record.foreground, 0xFF0A141Eu);
    EXPECT_EQ(record.text_shift, -4);

    RyBlock copy;
    ASSERT_TRUE(copy.SetStyleAttributes(record));
    EXPECT_TRUE(copy.SameStyle(*Paragraph(0)->GetBlocks(), false));
    RyTextAttributes again;
    copy.GetStyleAttributes(again);
    EXPECT_EQ(again.mask, record.mask);
    EXPECT_EQ(again.background, record.background);

    // A shift past 16 bits is refused as a script's would be.
    RyTextAttributes far;
    far.mask = RyTextAttributes::kTextShift;
    far.text_shift = 40000;
    RyBlock plain;
    EXPECT_FALSE(plain.SetStyleAttributes(far));
    EXPECT_EQ(plain.GetShift(), 0);
}

} // namespace

namespace
{

TEST_F(FieldChunkProperties, AWordOnAWrappedLineLiesWhereItsCaretsAre)
{
    field->SetRect({0, 0, 120, 300});
    SetText(u"first\none two three four five six seven");
    RyParagraph *paragraph = Paragraph(1);
    ASSERT_GE(paragraph->GetLineCount(), 2u);
    // The first word of the second paragraph's second line.
    uint32_t line_start = 0, line_length = 0;
    static_cast<RyLine *>(paragraph->GetLines()->Next())->GetRange(line_start, line_length);
    std::string text = Read(kRyPropertyText, 6, 100);
    uint32_t word_end = uint32_t(text.find(' ', line_start));
    ASSERT_NE(word_end, uint32_t(std::string::npos));
    uint32_t start = 6 + line_start, end = 6 + word_end;

    int32_t fixed = field->GetFixedLineHeight();
    RyRectangle before = paragraph->GetCaretRect(line_start, fixed, false, 0);
    RyRectangle after = paragraph->GetCaretRect(word_end, fixed, false, 0);
    int64_t top = field->GetTextOriginY() + Paragraph(0)->GetHeight(fixed);
    // The caret sits a pixel inside its line at the top and at the bottom; the right edge is
    // rounded up from where the caret's is rounded down.
    int left = 0, top_edge = 0, right = 0, bottom = 0;
    ASSERT_EQ(std::sscanf(Read(kRyPropertyFormattedRect, start, end).c_str(), "%d,%d,%d,%d", &left,
                          &top_edge, &right, &bottom),
              4);
    EXPECT_EQ(left, field->GetTextOriginX() + before.x);
    EXPECT_EQ(top_edge, top + before.y - 1);
    EXPECT_GE(right, field->GetTextOriginX() + after.x);
    EXPECT_LE(right, field->GetTextOriginX() + after.x + 1);
    EXPECT_EQ(bottom, top + before.y + before.height + 1);
    EXPECT_EQ(Read(kRyPropertyFormattedTop, start, end), std::to_string(top + before.y - 1));
    EXPECT_EQ(Read(kRyPropertyCharIndex, start, end), std::to_string(start + 1));
    EXPECT_EQ(Read(kRyPropertyLineIndex, start, end), "2");
    // The whole paragraph reaches from its first line's top to its last line's bottom.
    EXPECT_EQ(Read(kRyPropertyFormattedHeight, 6, 6 + paragraph->GetLength()),
              std::to_string(paragraph->GetHeight(fixed) - paragraph->GetTopSpace() -
                             paragraph->GetBottomSpace()));
    uint32_t opened = field->GetOpenCount();
    for (uint32_t i = 0; i < opened; i++)
        (void)field->Close();
    EXPECT_EQ(Read(kRyPropertyFormattedRect, start, end), "0,0,0,0") << "a closed field";
    for (uint32_t i = 0; i < opened; i++)
        (void)field->Open();
}

TEST_F(FieldChunkProperties, AnImageSourceNamesAnImageByIdOrByName)
{
    auto *image = new RyImage;
    image->SetId(stack->NextObjectId());
    ASSERT_TRUE(image->SetNameFromCString("Dot"));
    card->AttachControl(image, nullptr);
    RyBitmap *bitmap = nullptr;
    ASSERT_TRUE(RyBitmapCreate(9, 7, bitmap));
    RyBitmapFill(bitmap, 0xFF00FF00);
    image->SetRect({0, 0, 9, 7});
    ASSERT_TRUE(image->SetBitmap(bitmap, true));
    RyBitmapDestroy(bitmap);
    std::string id = std::to_string(image->GetId());
    std::string missing = std::to_string(image->GetId() + 1000);
    struct Case
    {
        const char *label;
        std::string source;
        bool shown;
    };
    const Case cases[] = {
        {"the image's id", id, true},
        {"its name", "Dot", true},
        {"its name in other case", "dOT", true},
        {"a name nothing has", "nothing", false},
        {"an id nothing has", missing, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.label);
        SetText(u"ab#cd");
        ASSERT_TRUE(Write(kRyPropertyImageSource, 2, 3, c.source.c_str()));
        EXPECT_EQ(Read(kRyPropertyImageSource, 2, 3), c.source);
        RyBlock *run = Paragraph(0)->GetBlocks()->GetNext();
        ASSERT_EQ(run->GetStart(), 2u);
        EXPECT_EQ(run->GetImage(), c.shown ? image : nullptr);
        EXPECT_EQ(run->GetWidth(nullptr), c.shown ? 9.0f : 0.0f);
        if (c.shown)
        {
            EXPECT_EQ(run->GetAscent(), 9) << "7 and 2 above";
        }
    }
    // A run showing one image set to another shows the other at its size at once.
    auto *wide = new RyImage;
    wide->SetId(stack->NextObjectId());
    ASSERT_TRUE(wide->SetNameFromCString("Wide"));
    card->AttachControl(wide, nullptr);
    ASSERT_TRUE(RyBitmapCreate(30, 4, bitmap));
    RyBitmapFill(bitmap, 0xFF0000FF);
    wide->SetRect({0, 0, 30, 4});
    ASSERT_TRUE(wide->SetBitmap(bitmap, true));
    RyBitmapDestroy(bitmap);
    ASSERT_TRUE(Write(kRyPropertyImageSource, 2, 3, "Dot"));
    ASSERT_TRUE(Write(kRyPropertyImageSource, 2, 3, "Wide"));
    RyBlock *shown = Paragraph(0)->GetBlocks()->GetNext();
    EXPECT_EQ(shown->GetImage(), wide);
    EXPECT_EQ(shown->GetWidth(nullptr), 30.0f);
    uint32_t before = field->GetLayoutCount();
    image->NotifyReferrers(false);
    EXPECT_EQ(field->GetLayoutCount(), before) << "the first image is let go";
    // Another source lets the image go: its changes reach the field no more.
    ASSERT_TRUE(Write(kRyPropertyImageSource, 2, 3, "nothing"));
    uint32_t layouts = field->GetLayoutCount();
    wide->NotifyReferrers(false);
    EXPECT_EQ(field->GetLayoutCount(), layouts);
}

} // namespace

namespace
{

// An open field of 200 by 120 points with a vertical bar: a word, a paragraph of thirty words
// over many wrapped lines, and a word after it.
class FieldChunkPropertiesScroll : public FieldChunkProperties
{
  protected:
    static constexpr uint32_t kLongStart = 6, kWords = 30;

    static std::string ShowRect(const RyRectangle &r)
    {
        return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) +
               "," + std::to_string(r.height);
    }

    void Prepare(RyField &target, bool fixed)
    {
        target.SetRect({0, 0, 200, 120});
        target.SetFlag(fixed, kRyFieldFlagFixedLineHeight);
        ASSERT_TRUE(target.SetScrollbarShown(false, true));
        target.Relayout(true);
    }
    int32_t FieldNumber(RyField &target, uint32_t property)
    {
        context.SetStatus(kRyExecStatusNormal);
        const RyPropertyInfo *row = nullptr;
        if (!RyPropertyTableFind(target.GetPropertyTable(), property, false, false,
                                 kRyPropertyModeObject, row) ||
            row->getter == nullptr)
            return INT32_MIN;
        RyExecValue value = RyExecValueEmpty();
        context.FetchProperty(*row, {&target, 0, nullptr}, value);
        RyExecValue number = RyExecValueEmpty();
        context.ConvertExecValue(value.type, value, kRyExecValueTypeStringRef, number);
        int32_t answer = std::stoi(Text(RyValueAs<RyString>(number.value)));
        RyExecValueRelease(number);
        return answer;
    }
    // What scripts and the bar show of the scroll: the offset, the bar's thumb, its size and
    // its end, and the formatted height (asked last: it lays the whole text out itself).
    std::string ScrollState(RyField &target)
    {
        // The test environment's bar keeps what the field configured it with.
        auto *bar = static_cast<TestScrollbar *>(target.GetVScrollbar());
        std::string state = "vScroll " + std::to_string(FieldNumber(target, kRyPropertyScroll));
        state += ", thumb " + std::to_string(bar->thumb);
        state += ", size " + std::to_string(bar->thumb_size);
        state += ", end " + std::to_string(bar->end);
        state +=
            ", formattedHeight " + std::to_string(FieldNumber(target, kRyPropertyFormattedHeight));
        return state;
    }
};

// A set that changes how many lines a paragraph takes, or how tall they are, leaves the
// text's height, the bar and the scroll as a field holding the same styled text from the start
// shows them, however the paragraph came to be laid out: by a read of the scroll (the sets
// themselves lay nothing out) or of a word's rectangle, after the field opens, or under a
// locked screen.
TEST_F(FieldChunkPropertiesScroll, ASetThatMovesLinesLeavesTheScrollAsTheTextFromTheStart)
{
    enum Reader
    {
        kScroll,
        kWordRect,
    };
    struct Row
    {
        const char *label;
        bool fixed;
        uint32_t prepared_property;
        const char *prepared;
        bool at_end;
        uint32_t property;
        const char *value;
        // Words a set covers, each set from the word after the last; 0 for one set of all.
        uint32_t step;
        bool closed;
        bool locked;
        Reader reader;
    };
    const Row rows[] = {
        {"bold adds lines", true, 0, nullptr, false, kRyPropertyTextStyle, "bold", 0, false, false,
         kScroll},
        {"every other word bold, fifteen sets", true, 0, nullptr, false, kRyPropertyTextStyle,
         "bold", 2, false, false, kScroll},
        {"bold read back by a word's rectangle", true, 0, nullptr, false, kRyPropertyTextStyle,
         "bold", 0, false, false, kWordRect},
        {"a size makes the lines taller", false, 0, nullptr, false, kRyPropertyTextSize, "24", 0,
         false, false, kScroll},
        {"a wider font adds lines", true, 0, nullptr, false, kRyPropertyTextFont,
         "DejaVu Sans Mono", 0, false, false, kScroll},
        {"plain again removes lines, the scroll at the end clamped", true, kRyPropertyTextStyle,
         "bold", true, kRyPropertyTextStyle, "", 0, false, false, kScroll},
        {"word by word plain again, thirty sets, at the end", false, kRyPropertyTextStyle,
         "bold,italic", true, kRyPropertyTextStyle, "", 1, false, false, kScroll},
        {"no size of its own, the scroll at the end clamped", false, kRyPropertyTextSize, "24",
         true, kRyPropertyTextSize, "", 0, false, false, kScroll},
        {"bold set while the field is closed", true, 0, nullptr, false, kRyPropertyTextStyle,
         "bold", 0, true, false, kScroll},
        {"plain again inside a locked screen", true, kRyPropertyTextStyle, "bold", true,
         kRyPropertyTextStyle, "", 0, false, true, kScroll},
    };
    std::u16string text = u"intro\n";
    for (uint32_t i = 0; i < kWords; i++)
        text += u"abcdefg ";
    text += u"\ntail";
    const uint32_t long_end = kLongStart + kWords * 8;
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.label);
        ASSERT_TRUE(field->SetText(0, MakeText(text)));
        Prepare(*field, row.fixed);
        if (row.prepared != nullptr)
        {
            ASSERT_TRUE(Write(row.prepared_property, kLongStart, long_end, row.prepared));
        }
        (void)field->GetFormattedHeight(0);
        int32_t end_before = int32_t(static_cast<TestScrollbar *>(field->GetVScrollbar())->end);
        (void)field->SetVScroll(row.at_end ? INT32_MAX : 0);
        const int32_t scroll = field->GetVScroll();
        ASSERT_EQ(scroll != 0, row.at_end) << "the text must reach below the field";
        uint32_t opened = field->GetOpenCount();
        if (row.closed)
            for (uint32_t i = 0; i < opened; i++)
                (void)field->Close();
        if (row.locked) RyRedrawLockScreen();
        uint32_t layouts = field->GetParagraphLayoutCount();
        for (uint32_t word = 0; word < kWords; word += row.step != 0 ? row.step : kWords)
        {
            uint32_t start = kLongStart + word * 8;
            EXPECT_TRUE(
                Write(row.property, start, row.step != 0 ? start + 7 : long_end, row.value));
        }
        bool marks = row.property == kRyPropertyTextStyle && !row.closed;
        if (marks)
        {
            EXPECT_EQ(field->GetParagraphLayoutCount(), layouts) << "no set lays it out";
        }
        if (row.closed)
            for (uint32_t i = 0; i < opened; i++)
                (void)field->Open();
        stack->ClearPendingUpdate();
        if (row.reader == kWordRect)
            (void)Read(kRyPropertyFormattedRect, kLongStart + 16, kLongStart + 23);
        std::string shown = ScrollState(*field);
        if (marks)
        {
            EXPECT_EQ(field->GetParagraphLayoutCount(), layouts + 1) << "one layout";
            EXPECT_EQ(ShowRect(stack->GetPendingUpdate()), ShowRect(field->GetRect()))
                << "the moved text and the bar are drawn again";
        }
        if (row.locked) (void)RyRedrawUnlockScreen();

        // The same styled text in a new field, shown at the scroll the first one had.
        auto *fresh = new RyField;
        fresh->SetId(stack->NextObjectId());
        card->AttachControl(fresh, nullptr);
        Prepare(*fresh, row.fixed);
        RyDListNode *copy = field->CopyRangeParagraphs(0, 0, field->GetTextLength(0));
        ASSERT_NE(copy, nullptr);
        ASSERT_TRUE(fresh->SetParagraphs(0, copy));
        (void)fresh->Open();
        (void)fresh->SetVScroll(scroll);
        EXPECT_EQ(shown, ScrollState(*fresh));
        int32_t end_after = int32_t(static_cast<TestScrollbar *>(fresh->GetVScrollbar())->end);
        if (row.at_end)
        {
            EXPECT_LT(fresh->GetVScroll(), scroll) << "the text got shorter";
        }
        else
        {
            EXPECT_GT(end_after, end_before) << "the text got taller";
        }
        (void)fresh->Close();
    }
}

} // namespace
