// Styled-text arrays of an open field over DejaVu Sans: the arrays written for paragraphs and
// runs in the plain, effective and formatted forms, and arrays read back into paragraphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/exchange/styled_text.h"
#include "controls/field/field.h"
#include "controls/field/field_export.h"
#include "controls/field/paragraph.h"
#include "controls/field/tests/value_dump.h"
#include "foundation/collections/array.h"
#include "platform/linux/tests/engine/field_font_fixture.h"
#include "script/property_table.h"

namespace
{

// Sets up text in an open field, changes runs and paragraphs through the block and paragraph
// calls, and compares the exported styled-text array with an expected dump. Import goes the other
// way: an array becomes a list of paragraphs that is handed to card 0 of the field, so a later
// export or text read shows what the reader built. Helpers that test with ASSERT leave only
// themselves on failure, so the calling test goes on after them.
class FieldStyledText : public DejaVuFieldFixture
{
  protected:
    void SetText(const std::u16string &text) { ASSERT_TRUE(field->SetText(0, MakeText(text))); }
    // Counts from 0 and walks the list without looking for its end, so the index must be that of a
    // paragraph the test's text has made.
    RyParagraph *Paragraph(uint32_t index)
    {
        RyParagraph *paragraph = field->GetCardParagraphs(0);
        while (index-- != 0)
            paragraph = paragraph->GetNext();
        return paragraph;
    }
    // A failed export becomes the text "(failed)", which then shows up as a mismatch in the
    // caller's comparison. The range is in characters: over "ab cd", 4 to 5 gives only the "d".
    std::string Export(bool formatted, bool effective, uint32_t start = 0,
                       uint32_t end = kRyFieldExportEnd)
    {
        RyOwned<RyArray> array;
        // The two flags stand next to each other and are both bool, so swapping them would
        // compile; the order is formatted, then effective.
        if (!RyFieldExportStyledText(*field, field->GetCardParagraphs(0), start, end, formatted,
                                     effective, array.out()))
            return "(failed)";
        return Dump(RyValueOf(array.get()));
    }
    // Hands over the array itself rather than its dump, for tests that feed it to Import. It
    // covers the whole text.
    RyOwned<RyArray> ExportArray(bool formatted, bool effective)
    {
        RyOwned<RyArray> array;
        EXPECT_TRUE(RyFieldExportStyledText(*field, field->GetCardParagraphs(0), 0,
                                            kRyFieldExportEnd, formatted, effective, array.out()));
        return array;
    }
    bool Import(RyArrayRef array)
    {
        // A null list means the reader found no paragraph. It counts as failure here, and
        // SetParagraphs is not called with it.
        RyDListNode *list = RyImportStyledTextArray(*field, array);
        return list != nullptr && field->SetParagraphs(0, list);
    }
    std::string TextOf()
    {
        RyOwned<RyString> text;
        EXPECT_TRUE(field->ExportText(0, text.out()));
        return Text(text);
    }
    // The styles of a field's paragraph's own attributes, of the key set of its "style".
    static RyOwned<RyArray> NewArray()
    {
        RyOwned<RyArray> array;
        // Mutable, because the tests store their keys and numbered elements into it afterwards.
        EXPECT_TRUE(RyArrayCreateMutable(array.out()));
        return array;
    }
    static void Put(RyArrayRef array, const char *key, RyValueRef value)
    {
        RyOwned<RyName> name = MakeName(key);
        ASSERT_TRUE(RyArrayStoreValue(array, false, name, value));
    }
    static void PutText(RyArrayRef array, const char *key, const char *text)
    {
        RyOwned<RyString> string = MakeString(text);
        Put(array, key, RyValueOf(string.get()));
    }
};

TEST_F(FieldStyledText, ParagraphsAndRunsInThePlainForm)
{
    // Makes three paragraphs, the middle one empty. Paragraph counts them from 0, the exported
    // array from 1.
    SetText(u"ab cd\n\nef");
    RyBlock *run = Paragraph(0)->EnsureBlocks();
    // Cuts after "ab ", so the new block covers "cd" and the space stays with the plain run.
    RyBlock *bold = run->Split(3);
    ASSERT_NE(bold, nullptr);
    ASSERT_TRUE(bold->SetFont(nullptr, 0, 0x57));
    // Two runs of one style are written as one.
    ASSERT_NE(Paragraph(2)->EnsureBlocks()->Split(1), nullptr);
    ASSERT_TRUE(Paragraph(2)->SetTextAlign(0x200));
    ASSERT_TRUE(Paragraph(2)->SetMetadata(MakeString("note")));
    // The empty paragraph still gets an element, with an empty "runs". "style" and "metadata"
    // appear only where something was set.
    EXPECT_EQ(Export(false, false), "{1:{runs:{1:{text:ab },2:{style:{textStyle:bold},text:cd}}},"
                                    "2:{runs:{}},"
                                    "3:{metadata:note,runs:{1:{text:ef}},"
                                    "style:{textAlign:center}}}");
    // A range starting in a word takes the rest of its paragraph only.
    EXPECT_EQ(Export(false, false, 4, 5), "{1:{runs:{1:{style:{textStyle:bold},text:d}}}}");
}

TEST_F(FieldStyledText, TheEffectiveFormWritesWhatIsInherited)
{
    SetText(u"ab");
    // Neither the run nor the paragraph has a setting of its own here, yet each style key is
    // written with the value in force.
    EXPECT_EQ(Export(false, true),
              "{1:{runs:{1:{style:{textColor:0,0,0,textFont:DejaVu Sans,textSize:12,"
              "textStyle:plain},text:ab}},"
              "style:{borderColor:0,0,0,borderWidth:0,dontWrap:false,firstIndent:0,hGrid:false,"
              "hidden:false,leftIndent:0,padding:0,rightIndent:0,spaceAbove:0,spaceBelow:0,"
              "tabAlign:,tabStops:,textAlign:left,vGrid:false}}}");
}

TEST_F(FieldStyledText, AListIndentIsWrittenInsteadOfTheFirstIndent)
{
    SetText(u"item");
    ASSERT_TRUE(Paragraph(0)->SetListStyle(kRyListStyleDecimal));
    // Set so that its absence below means something: with a list style the export holds listIndent
    // 20 and no firstIndent.
    ASSERT_TRUE(Paragraph(0)->SetFirstIndent(int16_t(5)));
    ASSERT_TRUE(Paragraph(0)->SetListIndent(int16_t(20)));
    EXPECT_EQ(Export(false, false), "{1:{runs:{1:{text:item}},"
                                    "style:{listDepth:1,listIndent:20,listStyle:decimal}}}");
}

TEST_F(FieldStyledText, SoftLineEndsAreVerticalTabsThatComeBackAsCharacters)
{
    // Narrow enough to wrap the text, and set before the lines are counted.
    field->SetRect({0, 0, 90, 300});
    SetText(u"one two three four five six seven");
    uint32_t lines = Paragraph(0)->GetLineCount();
    // With a single line the expected count of breaks would be 0, and the test would prove
    // nothing.
    ASSERT_GT(lines, 2u);
    RyOwned<RyArray> formatted = ExportArray(true, false);
    std::string dumped = Dump(RyValueOf(formatted.get()));
    // The last line has no soft end, so a paragraph of n lines holds n - 1 vertical tabs.
    EXPECT_EQ(uint32_t(std::count(dumped.begin(), dumped.end(), '\v')), lines - 1) << dumped;
    ASSERT_TRUE(Import(formatted));
    std::string text = TextOf();
    EXPECT_EQ(uint32_t(std::count(text.begin(), text.end(), '\v')), lines - 1);
    // The breaks stay characters inside one paragraph; a newline here would mean that the reader
    // had split it.
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST_F(FieldStyledText, AnExportReadBackWritesTheSameArray)
{
    SetText(u"plain bold\nlinked");
    // Cuts after "plain ", leaving "bold" as the run that gets font, colour and shift.
    RyBlock *bold = Paragraph(0)->EnsureBlocks()->Split(6);
    ASSERT_TRUE(bold->SetFont(MakeName("DejaVu Serif"), 20, 0x157));
    RyColor red = {0xFFFF, 0, 0};
    ASSERT_TRUE(bold->SetForeground(&red));
    ASSERT_TRUE(bold->SetShift(-2));
    ASSERT_TRUE(Paragraph(1)->EnsureBlocks()->SetLinkText(MakeString("https://example.org")));
    ASSERT_TRUE(Paragraph(1)->SetListStyle(kRyListStyleDisc));
    ASSERT_TRUE(Paragraph(1)->SetLeftIndent(int16_t(12)));
    // The effective pass works on the paragraphs that the plain pass has already imported, so it
    // also checks a rebuilt field.
    for (bool effective : {false, true})
    {
        std::string before = Export(false, effective);
        ASSERT_TRUE(Import(ExportArray(false, effective)));
        EXPECT_EQ(Export(false, effective), before) << effective;
    }
}

TEST_F(FieldStyledText, EmptyElementsAndNestingAsTheReaderTakesThem)
{
    // {1:{runs:{1:{text:a}}}, 2:{}, 3:{text:b}}: the empty element stands where a paragraph
    // would start, so it makes one, and the run after it goes on in that one.
    RyOwned<RyArray> top = NewArray(), first = NewArray(), runs = NewArray(), run = NewArray();
    PutText(run, "text", "a");
    ASSERT_TRUE(RyArrayStoreValueAtIndex(runs, 1, RyValueOf(run.get())));
    Put(first, "runs", RyValueOf(runs.get()));
    ASSERT_TRUE(RyArrayStoreValueAtIndex(top, 1, RyValueOf(first.get())));
    ASSERT_TRUE(RyArrayStoreValueAtIndex(top, 2, RyValueOf(kRyEmptyArray)));
    // This element holds its text directly, with no "runs" around it, and is read as a run.
    RyOwned<RyArray> second = NewArray();
    PutText(second, "text", "b");
    ASSERT_TRUE(RyArrayStoreValueAtIndex(top, 3, RyValueOf(second.get())));
    ASSERT_TRUE(Import(top));
    EXPECT_EQ(TextOf(), "a\nb");

    // A run nested in sequences is read down to the depth limit, and past it skipped.
    for (uint32_t depth : {10u, kRyStyledTextMaximumDepth + 10})
    {
        RyOwned<RyArray> inner = NewArray();
        PutText(inner, "text", "deep");
        // Each turn wraps the array in one more sequence, so the text ends up under exactly
        // "depth" of them.
        for (uint32_t level = 0; level < depth; level++)
        {
            RyOwned<RyArray> outer = NewArray();
            ASSERT_TRUE(RyArrayStoreValueAtIndex(outer, 1, RyValueOf(inner.get())));
            inner = std::move(outer);
        }
        // Calls the reader directly instead of Import, since a null list is the expected outcome
        // past the limit and must be told apart from a failing SetParagraphs.
        RyDListNode *list = RyImportStyledTextArray(*field, inner);
        if (depth <= kRyStyledTextMaximumDepth)
        {
            ASSERT_NE(list, nullptr);
            ASSERT_TRUE(field->SetParagraphs(0, list));
            EXPECT_EQ(TextOf(), "deep");
        }
        else
            EXPECT_EQ(list, nullptr) << "nothing above the limit holds a paragraph";
    }
}

} // namespace
