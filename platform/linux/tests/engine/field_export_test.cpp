// The walk the field's text forms are written by, over an open field in DejaVu Sans: its events
// for ranges, the plain text forms with list labels and numbers, soft line ends of the layout,
// and the paragraph lists text is read back into.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/field/field_export.h"
#include "controls/field/line.h"
#include "controls/field/paragraph.h"
#include "exec/interface/interface.h"
#include "exec/text/strings.h"
#include "foundation/strings/strings.h"
#include "platform/linux/tests/engine/field_font_fixture.h"
#include "script/exec_context.h"

namespace
{

// A paragraph's list settings in a test's table: style, depth from 1, and an explicit index.
struct ListItem
{
    std::u16string text;
    // Without a style the depth is not applied, as Put sets the two together.
    uint32_t style = kRyListStyleNone;
    uint32_t depth = 1;
    // Zero leaves the number to the counting, and Put then sets no index.
    uint32_t index = 0;
};

// Keeps the full 16-bit units, so accented letters and bullets can be compared.
std::u16string Units(RyStringRef text)
{
    uint32_t length = RyStringGetLength(text);
    std::u16string units(length, u'\0');
    for (uint32_t i = 0; i < length; i++)
        units[i] = RyStringGetCharAtIndex(text, i);
    return units;
}

// The events of a walk, one letter each: B(egin, with its start) E(nd) L(ine end), and the
// pieces' text in brackets.
bool Record(void *context, RyFieldExportEvent event, const RyFieldExportData &data)
{
    auto &log = *static_cast<std::u16string *>(context);
    switch (event)
    {
    case kRyFieldExportBeginParagraph:
        log += u"B";
        break;
    case kRyFieldExportEndParagraph:
        // The full stop marks the last paragraph of the range, which need not be the last of the
        // field.
        log += data.is_last_paragraph ? u"E." : u"E";
        break;
    case kRyFieldExportLineBreak:
        log += u"L";
        break;
    case kRyFieldExportNativeText:
    case kRyFieldExportUnicodeText:
        // The data carries a text with a start and a length, and the piece is cut out by them.
        // Native and Unicode pieces are logged alike, so the expected events do not depend on the
        // encoding.
        log += u"[" + Units(data.text).substr(data.start, data.length) + u"]";
        break;
    }
    // Returning true lets the walk go on; false would end it as failed.
    return true;
}

// A fixture that fills a field from a table of list items and returns its forms as UTF-16 strings.
// The expectations inside the helpers do not stop a test, so a failed export still returns a
// string to compare.
class FieldExport : public DejaVuFieldFixture
{
  protected:
    // Sets the joined text first and the list settings afterwards, one paragraph for each item in
    // order. An item's text must hold no line feed, or the items and paragraphs would no longer
    // pair up.
    void Put(const std::vector<ListItem> &items)
    {
        std::u16string text;
        for (size_t i = 0; i < items.size(); i++)
            text += (i != 0 ? u"\n" : u"") + items[i].text;
        ASSERT_TRUE(field->SetText(0, MakeText(text)));
        RyParagraph *paragraph = First();
        for (const ListItem &item : items)
        {
            if (item.style != kRyListStyleNone)
            {
                ASSERT_TRUE(paragraph->SetListStyle(item.style));
                ASSERT_TRUE(paragraph->SetListDepth(item.depth));
            }
            if (item.index != 0)
            {
                ASSERT_TRUE(paragraph->SetListIndex(item.index));
            }
            paragraph = paragraph->GetNext();
        }
    }
    RyParagraph *First() { return const_cast<RyParagraph *>(field->GetParagraphListHead()); }
    std::u16string Walk(uint32_t flags, uint32_t start, uint32_t end)
    {
        std::u16string log;
        EXPECT_TRUE(RyFieldExportParagraphs(field, flags, First(), start, end, Record, &log));
        return log;
    }
    std::u16string Labelled(uint32_t start = 0, uint32_t end = kRyFieldExportEnd)
    {
        RyOwned<RyString> text;
        EXPECT_TRUE(field->ExportPlainTextWithLabels(0, start, end, text.out()));
        // A null string gives "?", which keeps it apart from an empty export.
        return text != nullptr ? Units(text) : u"?";
    }
    std::u16string Formatted()
    {
        RyOwned<RyString> text;
        EXPECT_TRUE(field->ExportFormattedText(0, 0, kRyFieldExportEnd, text.out()));
        return text != nullptr ? Units(text) : u"?";
    }
    std::u16string Plain()
    {
        RyOwned<RyString> text;
        EXPECT_TRUE(field->ExportText(0, text.out()));
        return text != nullptr ? Units(text) : u"?";
    }
};

constexpr uint32_t kAll = kRyFieldExportParagraphs | kRyFieldExportRuns;

TEST_F(FieldExport, RangesGiveTheirEvents)
{
    Put({{u"alpha"}, {u""}, {u"beta"}});
    struct Row
    {
        uint32_t start, end;
        std::u16string events;
    };
    // The empty paragraph is at 6 and "beta" starts at 7. From 3 to 8 this gives "ha", the empty
    // paragraph as a begin and an end without a piece, and "b". An end past the text is cut back,
    // while an empty or reversed range gives no events here.
    const Row rows[] = {
        {0, kRyFieldExportEnd, u"B[alpha]EBEB[beta]E."},
        {2, 4, u"B[ph]E."},
        {3, 8, u"B[ha]EBEB[b]E."},
        {2, 2, u""},
        {7, 7, u""},
        {6, 100, u"BEB[beta]E."},
        {3, 1, u""},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Walk(kAll, row.start, row.end), row.events) << row.start << "-" << row.end;
}

// The text form joins the paragraphs without the walk; outside lists it must give what the
// walk gives the labelled form, for every range.
TEST_F(FieldExport, TheTextFormAgreesWithTheWalkOverEveryRange)
{
    Put({{u"alpha"}, {u""}, {u"be\u00E9ta"}, {u"x"}});
    // An attribute makes the walk report a paragraph even for an empty range, and the two text
    // forms must agree there as well.
    ASSERT_TRUE(First()->GetNext()->GetNext()->SetSpaceAbove(4));
    uint32_t length = field->GetTextLength(0);
    // Both bounds run one past the text's length and the start may exceed the end, so overlong and
    // reversed ranges are compared too.
    for (uint32_t start = 0; start <= length + 1; start++)
        for (uint32_t end = 0; end <= length + 1; end++)
        {
            RyOwned<RyString> text;
            ASSERT_TRUE(field->ExportPlainText(0, start, end, text.out()));
            EXPECT_EQ(Units(text), Labelled(start, end)) << start << "-" << end;
        }
}

TEST_F(FieldExport, AnEmptyRangeReportsOnlyAParagraphWithAttributes)
{
    Put({{u"word"}});
    EXPECT_EQ(Walk(kAll, 2, 2), u"");
    // The same empty range now gives a begin and an end without text, because the alignment is an
    // attribute worth reporting.
    ASSERT_TRUE(First()->SetTextAlign(1));
    EXPECT_EQ(Walk(kAll, 2, 2), u"BE.");
}

TEST_F(FieldExport, TheTextHasALineFeedBetweenParagraphsAndNoneAtTheEnd)
{
    Put({{u"one"}, {u""}, {u"two"}});
    EXPECT_EQ(Plain(), u"one\n\ntwo");
    RyOwned<RyString> part;
    // From 2 to 6 lie the "e", both breaks around the empty paragraph and the "t".
    ASSERT_TRUE(field->ExportPlainText(0, 2, 6, part.out()));
    EXPECT_EQ(Units(part), u"e\n\nt");
}

TEST_F(FieldExport, PiecesJoinRunsOfOneStyle)
{
    RyDListNode *list = nullptr;
    struct Piece
    {
        const char *text;
        int32_t style;
    };
    // "pl" and "ain " arrive as two runs of one style and must come out as a single piece, while
    // the bold run between the plain ones keeps those apart.
    for (const Piece &piece :
         {Piece{"pl", 0}, Piece{"ain ", 0}, Piece{"bold", 0x100}, Piece{" plain", 0}})
    {
        RyImportRun run;
        run.chars = piece.text;
        run.count = uint32_t(strlen(piece.text));
        run.text_style = piece.style;
        ASSERT_TRUE(RyFieldImportSink(*field, list, nullptr, &run));
    }
    ASSERT_TRUE(field->SetParagraphs(0, list));
    EXPECT_EQ(Walk(kAll | kRyFieldExportRunStyles, 0, kRyFieldExportEnd),
              u"B[plain ][bold][ plain]E.");
    // The range cuts the outer pieces: 3 lies inside "plain" and 12 is just behind the second "p".
    EXPECT_EQ(Walk(kAll | kRyFieldExportRunStyles, 3, 12), u"B[in ][bold][ p]E.");
    EXPECT_EQ(Walk(kAll, 0, kRyFieldExportEnd), u"B[plain bold plain]E.")
        << "without run styles one piece";
}

TEST_F(FieldExport, LabelsNumberTheListItems)
{
    struct Row
    {
        const char *name;
        std::vector<ListItem> items;
        // Where the export starts; its end is that of the text. Starting at 4 skips "a" and "b",
        // yet "c" is still numbered 3, as the items before the range are counted.
        uint32_t start;
        std::u16string text;
    };
    // A label has one tab less in front than its depth, and one tab behind. Starting inside an
    // item leaves out its label, since that belongs to the item's start. The skip style keeps the
    // tabs and has no label between them.
    const Row rows[] = {
        {"depth 1",
         {{u"one", kRyListStyleDecimal}, {u"two", kRyListStyleDecimal}},
         0,
         u"1.\tone\n2.\ttwo"},
        {"depth 2",
         {{u"one", kRyListStyleDecimal, 2}, {u"two", kRyListStyleDecimal, 2}},
         0,
         u"\t1.\tone\n\t2.\ttwo"},
        {"from the third item",
         {{u"a", kRyListStyleDecimal}, {u"b", kRyListStyleDecimal}, {u"c", kRyListStyleDecimal}},
         4,
         u"3.\tc"},
        {"inside the second item",
         {{u"a", kRyListStyleDecimal}, {u"bb", kRyListStyleDecimal}, {u"c", kRyListStyleDecimal}},
         3,
         u"b\n3.\tc"},
        {"an explicit index",
         {{u"a", kRyListStyleDecimal, 1, 5}, {u"b", kRyListStyleDecimal}},
         0,
         u"5.\ta\n6.\tb"},
        {"bullets, letters and skip",
         {{u"a", kRyListStyleDisc},
          {u"b", kRyListStyleCircle, 2},
          {u"c", kRyListStyleUpperLatin, 2},
          {u"d", kRyListStyleSkip, 2},
          {u"e", kRyListStyleUpperRoman, 3}},
         0,
         u"\u2022\ta\n\t\u25E6\tb\n\tA.\tc\n\t\td\n\t\tI.\te"},
        {"no list", {{u"a"}, {u"b"}}, 0, u"a\nb"},
    };
    for (const Row &row : rows)
    {
        Put(row.items);
        EXPECT_EQ(Labelled(row.start), row.text) << row.name;
    }
}

TEST_F(FieldExport, NumberingRules)
{
    constexpr uint32_t d = kRyListStyleDecimal, n = kRyListStyleNone, b = kRyListStyleDisc,
                       s = kRyListStyleSkip, l = kRyListStyleLowerLatin;
    struct Row
    {
        const char *name;
        std::vector<ListItem> items;
        // Zero stands for a paragraph without a number: one outside lists, a bullet or a skip.
        std::vector<int32_t> numbers;
    };
    // A deeper item does not disturb the count of the shallower level, but a shallower one
    // restarts the deeper: depths 1, 2, 1, 2 number 1, 1, 2, 1. A change of style restarts the
    // count, and an explicit index sets it for the items that follow.
    const Row rows[] = {
        {"no style restarts", {{u"", d}, {u"", d}, {u"", n}, {u"", d}}, {1, 2, 0, 1}},
        {"a bullet does not", {{u"", d}, {u"", b}, {u"", d}}, {1, 0, 2}},
        {"nor skip", {{u"", d}, {u"", s}, {u"", d}}, {1, 0, 2}},
        {"depths count apart", {{u"", d, 1}, {u"", d, 2}, {u"", d, 2}, {u"", d, 1}}, {1, 1, 2, 2}},
        {"a shallower item restarts the deeper",
         {{u"", d, 1}, {u"", d, 2}, {u"", d, 1}, {u"", d, 2}},
         {1, 1, 2, 1}},
        {"a new style restarts", {{u"", d}, {u"", d}, {u"", l}}, {1, 2, 1}},
        {"an index goes on", {{u"", d, 1, 5}, {u"", d}, {u"", d, 1, 2}}, {5, 6, 2}},
    };
    for (const Row &row : rows)
    {
        Put(row.items);
        std::vector<int32_t> numbers;
        // The lambda captures nothing, so that it can be passed as a plain function; the vector
        // reaches it through the context pointer.
        auto collect = [](void *context, RyFieldExportEvent event, const RyFieldExportData &data)
        {
            // Each paragraph begins once even when it is empty, so the items need no text and give
            // one number each.
            if (event == kRyFieldExportBeginParagraph)
                static_cast<std::vector<int32_t> *>(context)->push_back(data.list_number);
            return true;
        };
        ASSERT_TRUE(RyFieldExportParagraphs(field,
                                            kRyFieldExportParagraphs | kRyFieldExportListNumbers,
                                            First(), 0, kRyFieldExportEnd, collect, &numbers));
        EXPECT_EQ(numbers, row.numbers) << row.name;
    }
}

TEST_F(FieldExport, FormattedTextRepeatsTheDepthAfterSoftLineEnds)
{
    // Narrow enough to wrap the ten words, which the check on the line count below makes sure of.
    field->SetRect({0, 0, 120, 200});
    Put({{u"one two three four five six seven eight nine ten", kRyListStyleDecimal, 2}});
    field->Relayout(true);
    RyParagraph *paragraph = First();
    ASSERT_GT(paragraph->GetLineCount(), 2u);
    std::u16string text = Units(paragraph->GetText());
    // The first line has one tab for depth 2, then the number and its tab.
    std::u16string expected = u"\t1.\t";
    RyLine *line = paragraph->GetLines();
    for (uint32_t i = 0; i < paragraph->GetLineCount(); i++)
    {
        uint32_t start = 0, length = 0;
        line->GetRange(start, length);
        // Each later line of the layout starts with a line feed and two tabs, as many as the
        // depth, and no number. The line ranges come from the layout itself, so the test does not
        // depend on where the words wrap.
        expected += (i != 0 ? u"\n\t\t" : u"") + text.substr(start, length);
        line = static_cast<RyLine *>(line->Next());
    }
    EXPECT_EQ(Formatted(), expected);
    EXPECT_EQ(Plain(), text) << "the text has no soft line ends";
}

TEST_F(FieldExport, AVerticalTabAtALineEndBecomesTheLineFeed)
{
    field->SetRect({0, 0, 300, 100});
    Put({{u"abc\vdef"}, {u"g\v"}});
    field->Relayout(true);
    // A vertical tab ends a line inside its paragraph. In the text it turns into a line feed, also
    // when it is the paragraph's last character, as in "g\v".
    EXPECT_EQ(Formatted(), u"abc\ndef\ng\n");
    // In the walk the vertical tab is in no piece; the line end event stands in its place.
    EXPECT_EQ(Walk(kAll | kRyFieldExportLineBreaks, 0, kRyFieldExportEnd), u"B[abc]L[def]EB[g]LE.");
}

TEST_F(FieldExport, AStoppedWalkFails)
{
    Put({{u"a"}, {u"b"}});
    int calls = 0;
    // The first call returns true and the second false. The walk must fail and must not call a
    // third time, though two paragraphs would give more events.
    auto stop = [](void *context, RyFieldExportEvent, const RyFieldExportData &)
    { return ++*static_cast<int *>(context) < 2; };
    EXPECT_FALSE(RyFieldExportParagraphs(field, kAll, First(), 0, kRyFieldExportEnd, stop, &calls));
    EXPECT_EQ(calls, 2);
}

TEST_F(FieldExport, PlainTextImportsAsParagraphs)
{
    struct Row
    {
        std::u16string text;
        std::vector<std::u16string> paragraphs;
    };
    // Only the line feed cuts: a carriage return before it stays in the paragraph, and a line feed
    // at the end leaves an empty last one. Empty text still gives one paragraph.
    const Row rows[] = {
        {u"word\n", {u"word", u""}},
        {u"", {u""}},
        {u"a\r\nb", {u"a\r", u"b"}},
        {u"\n\n", {u"", u"", u""}},
    };
    for (const Row &row : rows)
    {
        RyDListNode *list = field->ImportPlainText(MakeText(row.text));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(field->SetParagraphs(0, list));
        std::vector<std::u16string> paragraphs;
        RyParagraph *first = First();
        RyParagraph *paragraph = first;
        do
        {
            paragraphs.push_back(Units(paragraph->GetText()));
            // The imported paragraphs must belong to the field they were set into.
            EXPECT_EQ(paragraph->GetParent(), field);
            paragraph = paragraph->GetNext();
        } while (paragraph != first);
        EXPECT_EQ(paragraphs, row.paragraphs);
    }
}

TEST_F(FieldExport, TheSinkBuildsRunsAndParagraphs)
{
    RyDListNode *list = nullptr;
    const char hello[] = "Hello ";
    const char16_t world[] = u"w\u00F6rld";
    RyImportRun plain;
    plain.chars = hello;
    plain.count = 6;
    RyImportRun styled;
    // The characters are UTF-16 here, and the count is in those units, 5 for the word.
    styled.native = false;
    styled.chars = world;
    styled.count = 5;
    styled.text_color = 0x0000FF;
    styled.text_style = 0x100;
    styled.text_shift = -3;
    // Left at its defaults; sent below, it must add neither text nor a paragraph.
    RyImportRun empty;
    RyImportParagraph centred;
    centred.alignment = 1;
    centred.space_above = 4;
    centred.background_color = 0x00FF00;
    // The first run opens a paragraph by itself, as the list is still null, and the next run joins
    // it. Paragraph data starts a new paragraph with those settings, and a call with neither data
    // nor run starts a plain one, which stays empty at the end.
    ASSERT_TRUE(RyFieldImportSink(*field, list, nullptr, &plain));
    ASSERT_TRUE(RyFieldImportSink(*field, list, nullptr, &styled));
    ASSERT_TRUE(RyFieldImportSink(*field, list, nullptr, &empty));
    ASSERT_TRUE(RyFieldImportSink(*field, list, &centred, nullptr));
    ASSERT_TRUE(RyFieldImportSink(*field, list, nullptr, &plain));
    ASSERT_TRUE(RyFieldImportSink(*field, list, nullptr, nullptr));
    ASSERT_TRUE(field->SetParagraphs(0, list));

    EXPECT_EQ(Plain(), u"Hello w\u00F6rld\nHello \n");
    RyParagraph *first = First();
    EXPECT_FALSE(first->HasAttributes());
    // Offset 8 lies in the second run, which starts behind the six units of "Hello ".
    RyBlock *run = first->FindBlockAt(8, false, false);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetStart(), 6u);
    // The colour 0x0000FF comes out red, so its lowest byte is the red one, and each part is
    // widened from 0xFF to 0xFFFF.
    EXPECT_EQ(run->GetForeground().red, 0xFFFF);
    EXPECT_EQ(run->GetForeground().blue, 0);
    EXPECT_EQ(run->GetFontStyle(), 0x100);
    EXPECT_EQ(run->GetShift(), -3);
    // A run that was given no style must not carry any attribute of its own.
    EXPECT_EQ(first->FindBlockAt(2, false, false)->GetFlags() & kRyBlockAttributeFlags, 0u);
    RyParagraph *second = first->GetNext();
    EXPECT_EQ(second->GetTextAlign(), 0x200u) << "centred";
    EXPECT_EQ(second->GetSpaceAbove(), 4u);
    // The background gets a full top byte in front of the colour it was given.
    EXPECT_EQ(second->GetBackgroundColor(), 0xFF00FF00u);
    // The centring ends with its paragraph and is not handed on to the next.
    EXPECT_FALSE(second->GetNext()->HasAttributes());
}

TEST_F(FieldExport, KeysAreRefusedWhileAnImportRuns)
{
    Put({{u"abc"}});
    // The caret is put at the end, so a key that got through would show up as a fourth letter.
    field->SelectRange(0, 3, 3);
    field->SetImporting(true);
    EXPECT_FALSE(field->KeyDown("x", 'x'));
    EXPECT_FALSE(field->MouseMove(5, 5));
    field->SetImporting(false);
    EXPECT_EQ(Plain(), u"abc");
}

TEST_F(FieldExport, SortingLinesKeepsTheirStylesAndTheEmptyLastLine)
{
    using S = RyExecStrings;
    struct Row
    {
        const char *name;
        std::u16string text;
        uint32_t start, end;
        bool ascending;
        uint32_t kind;
        std::u16string sorted;
    };
    // Numeric order puts 9 before 10, where text order would put 10 and 100 first. A line feed at
    // the end leaves an empty last line that stays last, though it would sort before "apple". In
    // the last row 2 to 5 covers "y" and "x" alone, so "z" and "w" keep their places.
    const Row rows[] = {
        {"all lines", u"pear\napple\nfig\n", 0, kRyFieldExportEnd, true, S::kSortText,
         u"apple\nfig\npear\n"},
        {"descending", u"b\na\nc", 0, kRyFieldExportEnd, false, S::kSortText, u"c\nb\na"},
        {"numeric", u"10\n9\n100", 0, kRyFieldExportEnd, true, S::kSortNumeric, u"9\n10\n100"},
        {"lines 2 to 3", u"z\ny\nx\nw", 2, 5, true, S::kSortText, u"z\nx\ny\nw"},
    };
    for (const Row &row : rows)
    {
        Put({});
        ASSERT_TRUE(field->SetText(0, MakeText(row.text)));
        // Each line's first paragraph attribute says where it came from.
        uint32_t number = 1;
        RyParagraph *paragraph = First();
        do
        {
            ASSERT_TRUE(paragraph->SetSpaceAbove(uint16_t(number++)));
            paragraph = paragraph->GetNext();
        } while (paragraph != First());
        // The chunk is given a real end, so the mark for the end of the text is cut to the text's
        // length.
        uint32_t end = std::min<uint32_t>(row.end, field->GetTextLength(0));
        RyFieldChunk chunk{field, 0, row.start, end};
        RyExecContext context;
        RyExecInterface::ExecSortField(context, &chunk, S::kChunkLine, row.ascending, row.kind,
                                       nullptr);
        EXPECT_EQ(Plain(), row.sorted) << row.name;
        // Every line came with its own attributes.
        std::u16string original = row.text;
        // The head is fetched again, since sorting may have put another paragraph first.
        paragraph = First();
        do
        {
            std::u16string line = Units(paragraph->GetText());
            uint32_t index = 0, at = 0;
            // Finds the line's number in the unsorted text by cutting it at line feeds: "apple"
            // ends at 10 as the second line, so its space above must be 2. Running to the size
            // itself takes in the last line, which has no line feed. The lines of a row all
            // differ, so the first match is the right one.
            for (size_t i = 0; i <= original.size(); i++)
                if (i == original.size() || original[i] == u'\n')
                {
                    index++;
                    if (original.substr(at, i - at) == line) break;
                    at = uint32_t(i) + 1;
                }
            EXPECT_EQ(paragraph->GetSpaceAbove(), index) << row.name;
            paragraph = paragraph->GetNext();
        } while (paragraph != First());
    }
}

TEST_F(FieldExport, AnOrderThatIsNotOneOfTheParagraphsChangesNothing)
{
    Put({{u"b"}, {u"a"}, {u"c"}});
    // Names paragraph 1 twice and 2 not at all, so carrying it out would lose one.
    const uint32_t twice[] = {1, 1, 0};
    // Four entries for three paragraphs, the last of them past the end.
    const uint32_t short_of[] = {1, 0, 2, 3};
    EXPECT_FALSE(field->ReorderParagraphs(0, 0, twice, 3));
    EXPECT_FALSE(field->ReorderParagraphs(0, 0, short_of, 4));
    EXPECT_FALSE(field->ReorderParagraphs(0, 1, twice, 2)) << "inside a paragraph";
    EXPECT_EQ(Plain(), u"b\na\nc");
    // The entries count from the paragraph at the start offset: from 2 on, 0 is "a" and 1 is "c".
    // The "b" before them is not touched.
    const uint32_t swap[] = {1, 0};
    EXPECT_TRUE(field->ReorderParagraphs(0, 2, swap, 2));
    EXPECT_EQ(Plain(), u"b\nc\na");
}

} // namespace
