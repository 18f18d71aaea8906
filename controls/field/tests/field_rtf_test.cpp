// The RTF a field's text is written as, byte for byte: the header tables, paragraph words,
// character words only where the style changes, the groups of links and backgrounds, lists,
// escapes; and unrtf reading the writer's output back to the field's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/exchange/rtf.h"
#include "controls/field/field.h"
#include "controls/field/field_export.h"
#include "controls/field/paragraph.h"
#include "objects/appearance/text_style.h"
#include "script/result_variable.h"
#include "stack/tests/property_test_support.h"

namespace
{

// What every export of a field in its default font and colours starts with: Helvetica 14
// (21 half-points) in black, black being the border colour too.
const std::string kHeader = "{\\rtf1\\ansi {\\fonttbl{\\f0\\fnil \\fcharset0 Helvetica;}}\n"
                            "{\\colortbl;";
// Entry 1 of the colour table: the empty entry before it in kHeader is number 0, so \cf1 is the
// first colour listed.
const std::string kBlack = "\\red0\\green0\\blue0;";
// The character words a run in the field's own style needs when nothing has been written before
// it. Later runs repeat just the words that differ, so most expected bodies hold kBase once.
const std::string kBase = "\\f0 \\fs21 \\cf1 ";

// Holds one field that stands alone, its text kept under card 0, with helpers to style parts of it
// and export it. The import tests derive from it.
class FieldRtf : public PropertyFixture
{
  public:
    RyField field;

    // The assertion inside ends just this helper, not the calling test, when it fails; a caller
    // that must stop has to ask HasFatalFailure itself.
    void SetText(const char *text) { ASSERT_TRUE(field.SetText(0, MakeString(text))); }
    // Takes UTF-16 units with their length, so a text may hold surrogate pairs and characters
    // outside the native set, which the char version is not used for.
    void SetUnits(const std::u16string &units)
    {
        RyOwned<RyString> text;
        ASSERT_TRUE(RyStringCreateWithChars(units.data(), uint32_t(units.size()), text.out()));
        ASSERT_TRUE(field.SetText(0, text));
    }
    // Counts from 0 along the list from the first paragraph; index must be below the number of
    // paragraphs the text made.
    RyParagraph *Paragraph(uint32_t index)
    {
        RyParagraph *paragraph = field.GetCardParagraphs(0);
        while (index-- != 0)
            paragraph = paragraph->GetNext();
        return paragraph;
    }
    // The run of the first paragraph from start on, split off at both ends.
    RyBlock *Run(uint32_t start, uint32_t end)
    {
        RyBlock *run = Paragraph(0)->EnsureBlocks();
        while (run->GetStart() + run->GetLength() <= start)
            run = static_cast<RyBlock *>(run->Next());
        // Split returns the later part, so run now begins at start.
        if (run->GetStart() < start) run = run->Split(start);
        // Here the front part is the one wanted, and run still names it; the returned remainder is
        // dropped.
        if (run->GetStart() + run->GetLength() > end) (void)run->Split(end);
        return run;
    }
    // Exports the units from start up to end, the whole field by default. A failed export gives a
    // text no RTF can equal, so the comparison in the test fails and shows it.
    std::string Rtf(uint32_t start = 0, uint32_t end = kRyFieldExportEnd)
    {
        std::string rtf;
        if (!RyFieldExportRtf(field, field.GetCardParagraphs(0), start, end, rtf))
            return "(failed)";
        return rtf;
    }
};

// With no run to write there is no font, so the font table is left out altogether and the
// paragraph has no character words; the colour table stays for the border colour.
TEST_F(FieldRtf, AnEmptyFieldHasOnlyTheBorderColour)
{
    SetText("");
    EXPECT_EQ(Rtf(), "{\\rtf1\\ansi {\\colortbl;\\red0\\green0\\blue0;}\n\\pard \n}");
}

// Each row sets a text, styles parts of it and compares the whole export. The expected RTF is put
// together from the common header, the row's colour entries and its body, so a row states just
// what is particular to it.
TEST_F(FieldRtf, TextStylesColoursAndEscapes)
{
    struct Case
    {
        const char *label;
        std::u16string text;
        // A plain function pointer, which a lambda without captures converts to; that is why the
        // fixture comes in as a parameter. Null leaves the text unstyled.
        void (*style)(FieldRtf &f);
        std::string colours;
        std::string body;
    };
    const Case cases[] = {
        {"plain text, two paragraphs", u"ab\ncd", nullptr, kBlack,
         "\\pard " + kBase + "ab\n\\par \\pard cd"},
        {"markup characters, a tab and a vertical tab", u"{\\}\t\v.", nullptr, kBlack,
         "\\pard " + kBase + "\\'7B\\'5C\\'7D\\'09\\line ."},
        {"bold then italic underlined then plain", u"abc",
         [](FieldRtf &f)
         {
             ASSERT_TRUE(f.Run(1, 2)->SetFont(nullptr, 0, 0x57));
             ASSERT_TRUE(f.Run(2, 3)->SetFont(nullptr, 0,
                                              0x55 | kRyTextStyleItalic | kRyTextStyleUnderline));
         },
         kBlack, "\\pard " + kBase + "a\\b b\\i \\b0 \\ul c"},
        {"a text colour and a size of 13", u"xy",
         [](FieldRtf &f)
         {
             // Channels have 16 bits and the table wants 8, so 0xFFFF becomes 255. Red is met
             // after black and takes entry 2.
             RyColor red = {0xFFFF, 0, 0};
             ASSERT_TRUE(f.Run(1, 2)->SetForeground(&red));
             // Sizes are written as one and a half times their value in half-points, the fraction
             // cut: 14 gives 21, and 13 gives 19.5, so 19.
             ASSERT_TRUE(f.Run(1, 2)->SetFont(nullptr, 13, 0));
         },
         kBlack + "\\red255\\green0\\blue0;", "\\pard " + kBase + "x\\fs19 \\cf2 y"},
        {"raised, lowered, then no shift", u"abc",
         [](FieldRtf &f)
         {
             // A negative shift raises the text and a positive one lowers it. The amount itself is
             // not written, just \super or \sub, and a run without shift after them needs
             // \nosupersub.
             ASSERT_TRUE(f.Run(0, 1)->SetShift(-4));
             ASSERT_TRUE(f.Run(1, 2)->SetShift(3));
         },
         kBlack, "\\pard \\super " + kBase + "a\\sub b\\nosupersub c"},
        {"outside the code page, and a letter with a combining accent", u"\u263A e\u0301\u00E9",
         nullptr, kBlack, "\\pard " + kBase + "\\u9786? \\'E9\\'E9"},
        {"units above 32767 as signed 16-bit numbers", u"\uFF01\U0001F600", nullptr, kBlack,
         "\\pard " + kBase + "\\u-255?\\u-10179?\\u-8704?"},
        {"a background closes with its group", u"abc",
         [](FieldRtf &f)
         {
             // The background's words stand inside a group of their own, so the closing brace
             // undoes them and "c" needs no word to clear the background.
             RyColor blue = {0, 0, 0xFFFF};
             ASSERT_TRUE(f.Run(1, 2)->SetBackground(&blue));
         },
         kBlack + "\\red0\\green0\\blue255;", "\\pard " + kBase + "a{\\cb2\\chcbpat2 b}c"},
        {"a link in bold text keeps the bold outside", u"abc",
         [](FieldRtf &f)
         {
             // Bold covers all three letters, so \b is written once before the link's group and is
             // inherited inside it and after it.
             ASSERT_TRUE(f.Run(0, 3)->SetFont(nullptr, 0, 0x57));
             ASSERT_TRUE(f.Run(1, 2)->SetLinkText(MakeString("http://x/")));
             // The style passed for the link names bold again next to the link bit; with the same
             // bold on both sides of the brace, no \b0 is due in the group.
             ASSERT_TRUE(f.Run(1, 2)->SetFont(nullptr, 0, 0x57 | kRyTextStyleLink));
         },
         kBlack,
         "\\pard \\b " + kBase + "a{\\field{\\*\\fldinst HYPERLINK \"http://x/\"}{\\fldrslt b}}c"},
        {"paragraph attributes", u"p",
         [](FieldRtf &f)
         {
             // Every distance has a value of its own, so two attributes mixed up would show. Each
             // is written times 20: a first indent of 2 is \fi40, a left indent of 3 \li60, a
             // space below of 6 \sa120, a border of width 2 \brdrw40.
             RyParagraph *p = f.Paragraph(0);
             ASSERT_TRUE(p->SetTextAlign(0x200));
             ASSERT_TRUE(p->SetFirstIndent(int16_t(2)));
             ASSERT_TRUE(p->SetLeftIndent(int16_t(3)));
             ASSERT_TRUE(p->SetRightIndent(int16_t(4)));
             ASSERT_TRUE(p->SetSpaceAbove(uint16_t(5)));
             ASSERT_TRUE(p->SetSpaceBelow(uint16_t(6)));
             ASSERT_TRUE(p->SetBackgroundColor(0xFF00FF00u));
             ASSERT_TRUE(p->SetBorderWidth(uint8_t(2)));
             // The border colour comes first in the table, then the paragraph's background, then
             // the text colour, which is why the text here is \cf3. The low three bytes are red,
             // green and blue: 0x102030 gives 16, 32 and 48.
             ASSERT_TRUE(p->SetBorderColor(0xFF102030u));
             ASSERT_TRUE(p->SetPadding(uint8_t(1)));
         },
         "\\red16\\green32\\blue48;\\red0\\green255\\blue0;\\red0\\green0\\blue0;",
         "\\pard \\cbpat2 \\box\\brdrw40\\brdrcf1\\brdsp20 \\fi40 \\li60 \\ri80 \\qc \\sb100 "
         "\\sa120 \\f0 \\fs21 \\cf3 p"},
    };
    for (const Case &c : cases)
    {
        // All rows share one field, so setting the text must leave nothing of the previous row's
        // styling: the row after the bold one expects its "x" without \b.
        SetUnits(c.text);
        if (c.style != nullptr) c.style(*this);
        // An assertion that fails in SetUnits or in a row's lambda returns from there alone;
        // without the check the loop would go on to compare a half-styled field.
        if (HasFatalFailure()) return;
        EXPECT_EQ(Rtf(), kHeader + c.colours + "}\n" + c.body + "\n}") << c.label;
    }
}

// A depth of 2 is written as \ilvl1, levels counting from 0, and the list must define both levels
// for that number to mean anything.
TEST_F(FieldRtf, ADecimalListAtDepthTwo)
{
    SetText("a\nb\nc");
    for (uint32_t i : {0u, 1u, 2u})
    {
        ASSERT_TRUE(Paragraph(i)->SetListStyle(kRyListStyleDecimal));
        ASSERT_TRUE(Paragraph(i)->SetListDepth(2));
    }
    // The level the list never used reads as a disc.
    const std::string lists =
        "{\\*\\listtable{\\list\n"
        "{\\listlevel\\levelnfc23\\leveljc0\\levelstartat1\\levelfollow0{\\*\\levelmarker "
        "\\{disc\\}}{\\leveltext\\'01\\u8226.;}{\\levelnumbers;}" +
        kBase +
        "}\n"
        "{\\listlevel\\levelnfc0\\leveljc0\\levelstartat1\\levelfollow0{\\leveltext\\'02\\'01.;}"
        "{\\levelnumbers\\'01;}" +
        kBase +
        "}\n"
        "\\listid1}\n}\n"
        "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}\n}\n";
    const std::string item = "\\pard \\tx0\\ls1\\ilvl1{\\listtext\\tab";
    // The first label writes the base words inside its group, and the closing brace takes them
    // back, so "a" has to write them again. From then on the style in force is already the right
    // one, and neither the labels nor the texts of the second and third items need words.
    EXPECT_EQ(Rtf(), kHeader + kBlack + "}\n" + lists + item + kBase + " 1.\\tab}" + kBase +
                         "a\n\\par " + item + " 2.\\tab}b\n\\par " + item + " 3.\\tab}c\n}");
}

TEST_F(FieldRtf, ListItemsAlikeTakeTheirLabelsWordsFromWhereTheParagraphBeforeEnded)
{
    // Four items alike, the second bold: each label changes from the style the paragraph
    // before it ended in, and carries its own number.
    SetText("a\nb\nc\nd");
    for (uint32_t i : {0u, 1u, 2u, 3u})
        ASSERT_TRUE(Paragraph(i)->SetListStyle(kRyListStyleDecimal));
    // The paragraph is a single run, so its first run is all of "b".
    ASSERT_TRUE(Paragraph(1)->EnsureBlocks()->SetFont(nullptr, 0, 0x57));
    // At the first level the place of the number in the label is \'00, where the second level of
    // the test above has \'01.
    const std::string lists =
        "{\\*\\listtable{\\list\n"
        "{\\listlevel\\levelnfc0\\leveljc0\\levelstartat1\\levelfollow0{\\leveltext\\'02\\'00.;}"
        "{\\levelnumbers\\'01;}" +
        kBase +
        "}\n"
        "\\listid1}\n}\n"
        "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}\n}\n";
    const std::string item = "\\pard \\tx0\\ls1\\ilvl0{\\listtext\\tab";
    // Label 2 follows the plain "a" and needs no words; "b" then turns bold on. Label 3 starts in
    // that bold and writes \b0, but its group's end brings the bold back, so "c" must write \b0
    // once more. Label 4 follows the plain "c" and again needs nothing. Of the two spaces after
    // \b0 one ends the word and the other belongs to the label.
    EXPECT_EQ(Rtf(), kHeader + kBlack + "}\n" + lists + item + kBase + " 1.\\tab}" + kBase +
                         "a\n\\par " + item + " 2.\\tab}\\b b\n\\par " + item +
                         "\\b0  3.\\tab}\\b0 c\n\\par " + item + " 4.\\tab}d\n}");
}

TEST_F(FieldRtf, AListLabelBeforeTheFieldsFontIsMetNumbersItAsTheWholeTableDoes)
{
    // The first paragraph's only run has a font of its own, so the field's font enters the
    // table after the label that is written in it.
    SetText("a\nb");
    ASSERT_TRUE(Paragraph(0)->SetListStyle(kRyListStyleDisc));
    // The run is the whole of "a", so no text in the first paragraph uses the field's own font;
    // just its label does.
    ASSERT_TRUE(Run(0, 1)->SetFont(MakeName("Serif").get(), 0, 0));
    const std::string rtf = Rtf();
    // Fonts are numbered in the order the runs are met: Serif is 0 and Helvetica, first used by
    // "b", is 1.
    EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fnil \\fcharset0 Serif;}{\\f1\\fnil \\fcharset0 "
                       "Helvetica;}}\n"),
              std::string::npos)
        << rtf;
    // The label must already say \f1, though the text that brings Helvetica into the table comes
    // later; a number given out while writing the label would not agree with the table.
    EXPECT_NE(rtf.find("{\\listtext\\tab\\f1 \\fs21 \\cf1 \\u8226.\\tab}\\f0 \\fs21 \\cf1 a\n"),
              std::string::npos)
        << rtf;
    // Against the "a" before it, "b" differs in its font alone, so size and colour are not written
    // again.
    EXPECT_NE(rtf.find("\\par \\pard \\f1 b\n}"), std::string::npos) << rtf;
}

// The same property is read for the whole field and then for a range of characters, which must
// come out as a complete document with tables of its own.
TEST_F(FieldRtf, TheRowsOfTheFieldAndOfAWord)
{
    SetText("one two");
    EXPECT_EQ(Read(field, kRyPropertyRtfText),
              kHeader + kBlack + "}\n\\pard " + kBase + "one two\n}");
    const RyPropertyInfo *row = nullptr;
    // Looks the property up among the field's rows for character ranges; the row found is what
    // FetchProperty is then called with.
    ASSERT_TRUE(RyPropertyTableFind(field.GetPropertyTable(), kRyPropertyRtfText, false, false,
                                    kRyPropertyModeCharacters, row));
    RyPropertyTarget target = {&field, 0, nullptr};
    // Units 4 up to 7 of "one two" are the word "two".
    target.start = 4;
    target.end = 7;
    RyExecValue value = RyExecValueEmpty();
    context.FetchProperty(*row, target, value);
    RyExecValue text = RyExecValueEmpty();
    // The fetched value is turned into a string reference whatever type it came in, so the
    // comparison has one type to deal with.
    context.ConvertExecValue(value.type, value, kRyExecValueTypeStringRef, text);
    EXPECT_EQ(Text(RyValueAs<RyString>(text.value)),
              kHeader + kBlack + "}\n\\pard " + kBase + "two\n}");
    // Released after the comparison, which reads the string through the reference held here.
    RyExecValueRelease(text);
}

} // namespace

namespace
{

// Checks the writer against a reader that is not the program's own, so a mistake shared by the
// writer and the importer would still show. The text mixes styles, a link, colours, metadata and
// paragraph attributes; none of them may add to the text or take from it.
TEST_F(FieldRtf, UnrtfReadsTheExportBackToTheFieldsText)
{
    SetUnits(u"plain bold\u00E9 \u263A e\u0301 link\tend {braces} back\\slash\n"
             u"item one\nitem two\nsmall colours\n\u20AC last");
    // Offsets are into the first paragraph, counted in units: 6 to 11 is "bold" with its accented
    // letter, 17 to 21 is "link" and 26 to 34 is "{braces}". The combining accent counts as a unit
    // of its own, so changing the text ahead of these words moves them.
    RyBlock *bold = Run(6, 11);
    ASSERT_TRUE(bold->SetFont(MakeName("Serif").get(), 18, 0x57 | kRyTextStyleItalic));
    RyBlock *link = Run(17, 21);
    ASSERT_TRUE(link->SetLinkText(MakeString("http://example.org/")));
    ASSERT_TRUE(link->SetFont(nullptr, 0, kRyTextStyleLink));
    RyColor red = {0xFFFF, 0, 0}, blue = {0, 0, 0xFFFF};
    RyBlock *coloured = Run(26, 34);
    ASSERT_TRUE(coloured->SetForeground(&red));
    ASSERT_TRUE(coloured->SetBackground(&blue));
    ASSERT_TRUE(coloured->SetShift(-2));
    ASSERT_TRUE(coloured->SetMetadata(MakeString("m")));
    ASSERT_TRUE(Paragraph(0)->SetTextAlign(0x200));
    ASSERT_TRUE(Paragraph(0)->SetBorderWidth(uint8_t(1)));
    ASSERT_TRUE(Paragraph(1)->SetFirstIndent(int16_t(-5)));
    ASSERT_TRUE(Paragraph(2)->SetRightIndent(int16_t(7)));
    ASSERT_TRUE(Paragraph(3)->SetBackgroundColor(0xFF102030u));
    ASSERT_TRUE(Paragraph(3)->SetSpaceAbove(uint16_t(4)));

    std::filesystem::create_directories(RY_FIELD_TEST_OUTPUT);
    std::string path = std::string(RY_FIELD_TEST_OUTPUT) + "/export.rtf";
    // The stream is a temporary, destroyed at the end of the statement, so the file is written out
    // and closed before the reader starts. Binary mode keeps the bytes as exported.
    std::ofstream(path, std::ios::binary) << Rtf();
    FILE *pipe = popen((std::string(RY_PYTHON) + " " + RY_UNRTF_READER + " " + path).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string read;
    char buffer[512];
    // Reads until the pipe is at its end; fread gives 0 then, which ends the loop. The output has
    // to be drained before pclose, which waits for the command to finish.
    while (size_t count = fread(buffer, 1, sizeof buffer, pipe))
        read.append(buffer, count);
    // A reader that ends with an error fails the test here, with what it had printed as the
    // message.
    ASSERT_EQ(pclose(pipe), 0) << read;
    // The letter with its accent is written as the composed letter.
    EXPECT_EQ(read, "plain bold\u00E9 \u263A \u00E9 link\tend {braces} back\\slash\n"
                    "item one\nitem two\nsmall colours\n\u20AC last");
}

} // namespace

namespace
{

// Adds reading RTF into the same field, so a test can style a field, export it with Rtf, bring
// that back through Import and compare a second export.
class FieldRtfImport : public FieldRtf
{
  public:
    // The RTF read into the field, as its text with "|" between paragraphs.
    std::string Import(const std::string &rtf)
    {
        // The importer builds a list of paragraphs apart from the field, and SetParagraphs then
        // puts it in place of card 0's text. No list means the import failed; an empty input must
        // still give a list, holding one empty paragraph.
        RyDListNode *list = RyFieldImportRtf(field, rtf);
        if (list == nullptr || !field.SetParagraphs(0, list)) return "(failed)";
        RyOwned<RyString> text;
        if (!field.ExportText(0, text.out())) return "(failed)";
        std::string utf8 = Text(text);
        std::replace(utf8.begin(), utf8.end(), '\n', '|');
        return utf8;
    }
    // The style of the run that holds the given unit. It walks the runs as Run does but splits
    // nothing, so looking does not change what a later export sees. The index must lie inside the
    // paragraph.
    uint16_t StyleAt(uint32_t paragraph, uint32_t index)
    {
        RyBlock *run = Paragraph(paragraph)->EnsureBlocks();
        while (run->GetStart() + run->GetLength() <= index)
            run = static_cast<RyBlock *>(run->Next());
        RyTextAttributes attributes;
        run->GetStyleAttributes(attributes);
        // The mask tells whether the run has a style of its own; 0 stands for none, which differs
        // from a run explicitly set to the plain 0x55.
        return (attributes.mask & RyTextAttributes::kTextStyle) != 0 ? attributes.text_style : 0;
    }
};

TEST_F(FieldRtfImport, TextParagraphsAndEscapes)
{
    struct Case
    {
        const char *label;
        std::string rtf;
        std::string text;
    };
    const Case cases[] = {
        {"a paragraph break in the document group", "{\\rtf1 a\\par b}", "a|b"},
        {"a soft line break is a paragraph break", "{\\rtf1 a\\line b}", "a|b"},
        {"a bullet skips its fallback character", "{\\rtf1 \\u8226?x}", "\xE2\x80\xA2x"},
        {"a bullet before a group close", "{\\rtf1 {\\u8226}x}", "\xE2\x80\xA2x"},
        {"negative units as the writer writes them, a pair among them",
         "{\\rtf1 \\u-255?\\u-10179?\\u-8704?}", "\xEF\xBC\x81\xF0\x9F\x98\x80"},
        {"a hexadecimal escape in a Western font",
         "{\\rtf1{\\fonttbl{\\f0\\fcharset0 A;}}\\f0 \\'e9}", "\xC3\xA9"},
        {"two escapes in a Japanese font are one character",
         "{\\rtf1{\\fonttbl{\\f1\\fcharset128 J;}}\\f1 \\'82\\'a0}", "\xE3\x81\x82"},
        {"a document code page", "{\\rtf1\\ansi\\ansicpg1251 \\'c4}", "\xD0\x94"},
        {"symbol-font text disappears", "{\\rtf1{\\fonttbl{\\f3\\fcharset2 S;}}a{\\f3 bc}d}", "ad"},
        {"a row of two cells", "{\\rtf1 one\\cell two\\cell\\row}", "one\ttwo"},
        {"quotes and bullets as words", "{\\rtf1 \\lquote\\rquote\\ldblquote\\rdblquote\\bullet}",
         "\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\xA2"},
        {"hard spaces, hyphens and unknown words insert nothing", "{\\rtf1 a\\~\\-\\_\\zzz b}",
         "ab"},
        {"a stray group close keeps what was read", "{\\rtf1 kept}} lost", "kept"},
        {"a bad hexadecimal digit keeps what was read", "{\\rtf1 kept\\par x\\'zz}", "kept|x"},
        {"a backslash at the end", "{\\rtf1 ab\\", "ab"},
        {"a control word too long", "{\\rtf1 ab\\abcdefghijklmnopqrstuvwxyzabcdefgh c}", "ab"},
        {"an empty input gives one empty paragraph", "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Import(c.rtf), c.text) << c.label;
}

// What a command prints, or "(failed)" when it does not end well.
std::string Output(const std::string &command)
{
    FILE *pipe = popen(command.c_str(), "r");
    // Both ways to fail give the same text, which the caller must test for before using the result
    // as expected output.
    if (pipe == nullptr) return "(failed)";
    std::string read;
    char buffer[512];
    while (size_t count = fread(buffer, 1, sizeof buffer, pipe))
        read.append(buffer, count);
    return pclose(pipe) == 0 ? read : "(failed)";
}

TEST_F(FieldRtfImport, CodePagesReadAsIconvAndPythonDecodeThem)
{
    // Each row's bytes as hexadecimal escapes after its header, against the same bytes decoded
    // by a tool of its own: iconv for the Japanese page, Python's codecs for the Macintosh
    // ones (Python's tables are Apple's current ones, which glibc's are not).
    std::string upper;
    // The counter is an int, as an unsigned char would wrap from 0xFF to 0 and the loop would not
    // end. The string holds the 128 bytes of the upper half, where the code pages differ from one
    // another.
    for (int byte = 0x80; byte <= 0xFF; byte++)
        upper += char(byte);
    // Used with a codec name and then a path after it, which arrive as argv[1] and argv[2].
    // Reading and writing raw bytes keeps the locale and newline translation out of it; encode()
    // without an argument gives UTF-8, the form Import returns.
    const std::string python = std::string(RY_PYTHON) +
                               " -c \"import sys; sys.stdout.buffer.write(open(sys.argv[2], 'rb')"
                               ".read().decode(sys.argv[1]).encode())\" ";
    struct Case
    {
        const char *label;
        std::string header;
        std::string bytes;
        std::string decoder;
    };
    // Each decoder ends in a space because the path of the byte file is appended to it. The last
    // row's page is expected to be read as code page 1252, where E9 is an accented e and 80 the
    // euro sign.
    const Case cases[] = {
        {"two escapes in a charset 128 font", "{\\fonttbl{\\f1\\fcharset128 J;}}\\f1 ", "\xE9\xE9",
         "iconv -f CP932 -t UTF-8 "},
        {"Macintosh Roman by its word", "\\mac ", upper, python + "mac_roman "},
        {"Macintosh Roman by its code page", "\\ansi\\ansicpg10000 ", upper, python + "mac_roman "},
        {"Macintosh Greek", "\\ansi\\ansicpg10006 ", upper, python + "mac_greek "},
        {"Macintosh Cyrillic", "\\ansi\\ansicpg10007 ", upper, python + "mac_cyrillic "},
        {"Macintosh Central European", "\\ansi\\ansicpg10029 ", upper, python + "mac_latin2 "},
        {"Macintosh Turkish", "\\ansi\\ansicpg10081 ", upper, python + "mac_turkish "},
        {"a Macintosh page ICU lacks reads as the native one", "\\ansi\\ansicpg10001 ", "\xE9\x80",
         python + "cp1252 "},
    };
    std::filesystem::create_directories(RY_FIELD_TEST_OUTPUT);
    const std::string path = std::string(RY_FIELD_TEST_OUTPUT) + "/code-page.bin";
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.label);
        std::string rtf = "{\\rtf1" + c.header;
        // Going through unsigned char matters for the format below: a signed char of 0xE9 would
        // widen to a negative int and print as ffffffe9.
        for (unsigned char byte : c.bytes)
        {
            // An escape is four characters and the ending zero, for example \'e9, so eight bytes
            // are enough.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\'%02x", byte);
            rtf += escape;
        }
        // Written anew for each row and closed at the end of the statement, before the decoder
        // opens it.
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::string expected = Output(c.decoder + path);
        // Import reports trouble with the same text, so without the check a missing tool and a
        // failed import would compare as equal.
        ASSERT_NE(expected, "(failed)");
        EXPECT_EQ(Import(rtf + "}"), expected);
    }
}

TEST_F(FieldRtfImport, StylesFieldsAndLists)
{
    // The text is one paragraph, "boldplain": unit 0 lies in the bold group and unit 4 is the
    // first one after it closed.
    EXPECT_EQ(Import("{\\rtf1 {\\b bold}plain}"), "boldplain");
    EXPECT_EQ(StyleAt(0, 0), 0x57) << "bold";
    EXPECT_EQ(StyleAt(0, 4), 0x55) << "the group close restores the format";

    // The instruction group is not text; it gives its address to the result group "go", and the
    // "!" after the field is outside the link.
    EXPECT_EQ(Import("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://a/\"}{\\fldrslt go}}!}"),
              "go!");
    EXPECT_EQ(StyleAt(0, 0), 0x55 | kRyTextStyleLink);
    EXPECT_EQ(Import("{\\rtf1 {\\field{\\*\\fldinst VNANCHOR \"n\"}{\\fldrslt go}}}"), "go");
    EXPECT_EQ(StyleAt(0, 0), 0x55) << "an anchor has no link style";

    // Alignment in mid-paragraph applies before any run was handed over, and carries on.
    EXPECT_EQ(Import("{\\rtf1 ab\\qc cd\\par ef}"), "abcd|ef");
    // There is no \pard between the two paragraphs, so the second keeps the alignment of the
    // first.
    EXPECT_EQ(Paragraph(0)->GetTextAlign(), 0x200u);
    EXPECT_EQ(Paragraph(1)->GetTextAlign(), 0x200u);

    // The bullet in \pntxtb describes the label and must not land in the item's text; it makes the
    // paragraph a disc item instead.
    EXPECT_EQ(Import("{\\rtf1 {\\pn\\pnlvlblt{\\pntxtb\\'B7}}item}"), "item");
    EXPECT_EQ(Paragraph(0)->GetListStyle(), uint32_t(kRyListStyleDisc));
}

// Exports a styled field, imports that into the same field and exports again. The text is compared
// on its own, and the two exports stand for everything else the writer puts down: fonts, colours,
// links, metadata, lists and paragraph attributes.
TEST_F(FieldRtfImport, TheWritersOutputComesBackTheSame)
{
    SetUnits(u"plain bold\u00E9 \u263A link\tend {b} back\\slash\n"
             u"one\ntwo\nthree\n\u20AC last");
    ASSERT_TRUE(Run(6, 11)->SetFont(MakeName("Serif").get(), 18, 0x57 | kRyTextStyleItalic));
    // Units 14 to 18 are "link" and 23 to 26 are "{b}". The text has no combining accent, so the
    // offsets differ from those of the unrtf test.
    RyBlock *link = Run(14, 18);
    ASSERT_TRUE(link->SetLinkText(MakeString("http://example.org/")));
    ASSERT_TRUE(link->SetFont(nullptr, 0, 0x55 | kRyTextStyleLink));
    RyColor red = {0xFFFF, 0, 0}, blue = {0, 0, 0xFFFF};
    RyBlock *coloured = Run(23, 26);
    ASSERT_TRUE(coloured->SetForeground(&red));
    ASSERT_TRUE(coloured->SetBackground(&blue));
    // RTF carries \super without the amount, so equal exports show that the text is still raised,
    // not that it is raised by 4.
    ASSERT_TRUE(coloured->SetShift(-4));
    ASSERT_TRUE(coloured->SetMetadata(MakeString("m")));
    ASSERT_TRUE(Paragraph(0)->SetTextAlign(0x400));
    ASSERT_TRUE(Paragraph(0)->SetBorderWidth(uint8_t(1)));
    ASSERT_TRUE(Paragraph(0)->SetLeftIndent(int16_t(3)));
    for (uint32_t i : {1u, 2u, 3u})
        ASSERT_TRUE(Paragraph(i)->SetListStyle(kRyListStyleDecimal));
    // The third item of the list goes one level deeper than its neighbours, so the round trip
    // covers a list with two levels.
    ASSERT_TRUE(Paragraph(3)->SetListDepth(2));
    ASSERT_TRUE(Paragraph(4)->SetBackgroundColor(0xFF102030u));
    ASSERT_TRUE(Paragraph(4)->SetSpaceBelow(uint16_t(4)));
    // Has to be taken before the import, which replaces the field's paragraphs.
    std::string before = Rtf();
    EXPECT_EQ(Import(before), "plain bold\xC3\xA9 \xE2\x98\xBA link\tend {b} back\\slash|"
                              "one|two|three|\xE2\x82\xAC last");
    EXPECT_EQ(Rtf(), before);
}

// The address stands between quotes in the field's instruction, so a quote within it, or a
// backslash just before the closing one, could be taken for the end of the address. Writer and
// reader must agree on how these are escaped.
TEST_F(FieldRtfImport, QuotesAndBackslashesInLinksAndMetadataComeBack)
{
    struct Case
    {
        const char *label;
        const char *link;
        const char *metadata;
    };
    const Case cases[] = {
        {"quotes in both", "say \"hi\"", "a\"b"},
        {"a backslash before a quote and at the end", "C:\\dir\\\"x\\", "end\\"},
        {"two backslashes and a quote alone", "\\\\server", "\""},
    };
    for (const Case &c : cases)
    {
        SetText("ab");
        // Just "a" gets the link and the metadata; "b" stays plain, so both also have to stop at
        // the right place.
        RyBlock *run = Run(0, 1);
        ASSERT_TRUE(run->SetLinkText(MakeString(c.link)));
        ASSERT_TRUE(run->SetFont(nullptr, 0, 0x55 | kRyTextStyleLink));
        ASSERT_TRUE(run->SetMetadata(MakeString(c.metadata)));
        std::string before = Rtf();
        EXPECT_EQ(Import(before), "ab") << c.label;
        RyTextAttributes attributes;
        Paragraph(0)->EnsureBlocks()->GetStyleAttributes(attributes);
        // The values are compared directly, as equal exports would not show an escape that is left
        // in the stored text.
        EXPECT_EQ(Text(attributes.link_text), c.link) << c.label;
        EXPECT_EQ(Text(attributes.metadata), c.metadata) << c.label;
        EXPECT_EQ(Rtf(), before) << c.label;
    }
}

TEST_F(FieldRtfImport, SettingTheRow)
{
    SetText("x");
    ASSERT_TRUE(Write(field, kRyPropertyRtfText, "{\\rtf1 {\\i new}\\par two}"));
    RyOwned<RyString> text;
    ASSERT_TRUE(field.ExportText(0, text.out()));
    EXPECT_EQ(Text(text), "new\ntwo");
    // The italic group covers "new" alone, so the style is read from the first paragraph.
    EXPECT_EQ(StyleAt(0, 0), 0x55 | kRyTextStyleItalic);

    // A second import while one runs is refused, the text kept, the flag left to the first.
    field.SetImporting(true);
    // Setting the property still reports success when it is refused; the reason is left in the
    // result variable, which is checked below.
    ASSERT_TRUE(Write(field, kRyPropertyRtfText, "{\\rtf1 other}"));
    EXPECT_TRUE(field.IsImporting());
    // Taken back by the test, since the refused import must not have cleared it.
    field.SetImporting(false);
    ASSERT_TRUE(field.ExportText(0, text.out()));
    EXPECT_EQ(Text(text), "new\ntwo") << "nothing changes while importing";
    ASSERT_NE(RyTheResult, nullptr);
    EXPECT_EQ(Text(RyValueAs<RyString>(RyTheResult->GetValueRef())),
              "can't set RTFtext while images are loading");
}

} // namespace

namespace
{

// Paragraphs that are easily lost on the way: one with no text at the end, and those in the skip
// style, with text or without.
TEST_F(FieldRtfImport, EmptyLastAndSkipParagraphsComeBack)
{
    struct Case
    {
        const char *label;
        const char *text;
        int32_t skip; // the paragraph made a skip paragraph, or -1
    };
    const Case cases[] = {
        {"an empty last paragraph", "a\n", -1},
        {"an empty skip paragraph last", "a\n", 1},
        {"a skip paragraph with text", "a\nb\nc", 1},
    };
    for (const Case &c : cases)
    {
        SetText(c.text);
        if (c.skip >= 0)
        {
            ASSERT_TRUE(Paragraph(uint32_t(c.skip))->SetListStyle(kRyListStyleSkip));
        }
        std::string before = Rtf();
        // An empty paragraph has no run to bring a font into the table; \f-1 would name an entry
        // that is not there.
        EXPECT_EQ(before.find("\\f-1"), std::string::npos) << c.label << ": " << before;
        std::string text = c.text;
        std::replace(text.begin(), text.end(), '\n', '|');
        EXPECT_EQ(Import(before), text) << c.label;
        EXPECT_EQ(Rtf(), before) << c.label;
    }
}

} // namespace

namespace
{

// What the header defines: each override's list, and each list's number of levels.
struct RtfLists
{
    // From the number after \ls, which the paragraphs use, to the id of a list.
    std::map<int, int> override_lists;
    // From the id of a list to how many levels it defines.
    std::map<int, int> list_levels;
};

// Reads both tables out of an export. With either one missing the maps are empty, and the lookup
// of a number that a paragraph names then fails in the test.
RtfLists HeaderLists(const std::string &rtf)
{
    RtfLists lists;
    size_t table = rtf.find("{\\*\\listtable");
    size_t overrides = rtf.find("{\\*\\listoverridetable");
    if (table == std::string::npos || overrides == std::string::npos) return lists;
    // Matches one list: its opening line, any number of lines that each hold a level, and the id.
    // The first group is the block of level lines and the second the id.
    const std::regex list("\\{\\\\list\n((?:\\{\\\\listlevel[^\n]*\n)*)\\\\listid(\\d+)\\}");
    // Kept in a variable because the iterator and its matches point into the string; a temporary
    // would be gone before the loop ran.
    std::string tables = rtf.substr(table, overrides - table);
    for (std::sregex_iterator at(tables.begin(), tables.end(), list), end; at != end; ++at)
    {
        std::string levels = (*at)[1];
        // Each level ends its line, so the newlines in the block count the levels.
        lists.list_levels[std::stoi((*at)[2])] =
            int(std::count(levels.begin(), levels.end(), '\n'));
    }
    // The id of the list comes first and the number after \ls second, the other way round from the
    // map's key and value.
    const std::regex entry(
        "\\{\\\\listoverride\\\\listid(\\d+)\\\\listoverridecount0\\\\ls(\\d+)\\}");
    std::string rest = rtf.substr(overrides);
    // Cuts off the body at the first paragraph, so the search sees nothing but the table. If there
    // is no such place, the whole rest is kept.
    rest = rest.substr(0, rest.find("}\n\\pard"));
    for (std::sregex_iterator at(rest.begin(), rest.end(), entry), end; at != end; ++at)
        lists.override_lists[std::stoi((*at)[2])] = std::stoi((*at)[1]);
    return lists;
}

// For each arrangement of list paragraphs, checks that every \ls in the body leads through an
// override to a list in the header with enough levels, then imports the export and expects the
// same styles, depths and RTF again.
TEST_F(FieldRtfImport, ListParagraphsNameListsTheHeaderHoldsAndComeBackInTheirStyles)
{
    struct Item
    {
        uint32_t style; // 0 for a paragraph outside a list
        uint32_t depth;
    };
    const uint32_t disc = kRyListStyleDisc, circle = kRyListStyleCircle,
                   decimal = kRyListStyleDecimal, upper = kRyListStyleUpperLatin,
                   roman = kRyListStyleLowerRoman, skip = kRyListStyleSkip;
    struct Case
    {
        const char *label;
        std::vector<Item> items;
    };
    // The rows aim at lists that might be taken for one another: alike lists apart, styles taking
    // turns at one level, and lists that start the same and go on differently. A depth of 0 goes
    // with a style of 0, for an ordinary paragraph that separates two lists.
    const Case cases[] = {
        {"a list alike to one before it", {{disc, 1}, {disc, 1}, {0, 0}, {disc, 1}, {disc, 1}}},
        {"two styles interleaved at one level",
         {{decimal, 1}, {disc, 1}, {decimal, 1}, {disc, 1}, {decimal, 1}, {disc, 1}}},
        {"nested levels repeated",
         {{disc, 1},
          {decimal, 2},
          {roman, 3},
          {disc, 1},
          {decimal, 2},
          {0, 0},
          {disc, 1},
          {decimal, 2},
          {roman, 3},
          {circle, 1},
          {decimal, 2}}},
        {"another style at a level, last in its list",
         {{decimal, 1}, {upper, 1}, {0, 0}, {decimal, 1}}},
        {"another style at a deeper level", {{disc, 1}, {decimal, 2}, {upper, 2}, {disc, 1}}},
        {"lists that grow otherwise than the ones they begin like",
         {{disc, 1},
          {decimal, 2},
          {0, 0},
          {disc, 1},
          {0, 0},
          {disc, 1},
          {upper, 2},
          {0, 0},
          {disc, 1},
          {decimal, 2}}},
        {"skip paragraphs alone and in a list",
         {{skip, 1}, {0, 0}, {decimal, 1}, {skip, 2}, {decimal, 1}, {0, 0}, {skip, 3}}},
    };
    for (const Case &c : cases)
    {
        // One paragraph per item, named p0, p1 and so on; the first is put in ahead of the loop so
        // that no newline leads the text.
        std::string text = "p0";
        for (size_t i = 1; i < c.items.size(); i++)
            text += "\np" + std::to_string(i);
        SetText(text.c_str());
        std::vector<std::pair<uint32_t, uint32_t>> before;
        for (size_t i = 0; i < c.items.size(); i++)
        {
            RyParagraph *paragraph = Paragraph(uint32_t(i));
            if (c.items[i].style != 0)
            {
                ASSERT_TRUE(paragraph->SetListStyle(c.items[i].style));
                ASSERT_TRUE(paragraph->SetListDepth(c.items[i].depth));
            }
            // Asked back from the paragraph rather than copied from the item, so plain paragraphs
            // are compared by what they really hold.
            before.emplace_back(paragraph->GetListStyle(), paragraph->GetListDepth());
        }
        std::string rtf = Read(field, kRyPropertyRtfText);
        RtfLists lists = HeaderLists(rtf);
        // The brace after \ilvl opens the label, so the pattern finds paragraphs and not the \ls
        // numbers in the override table.
        const std::regex named("\\\\ls(\\d+)\\\\ilvl(\\d+)\\{");
        // The items that are in a list, in order: the nth match in the body belongs to the nth of
        // these.
        std::vector<Item> listed;
        for (const Item &item : c.items)
            if (item.style != 0) listed.push_back(item);
        size_t count = 0;
        for (std::sregex_iterator at(rtf.begin(), rtf.end(), named), end; at != end; ++at)
        {
            // Guards the index on the next line when the export names more list paragraphs than
            // there are.
            ASSERT_LT(count, listed.size()) << c.label;
            bool skip = listed[count++].style == kRyListStyleSkip;
            int number = std::stoi((*at)[1]), level = std::stoi((*at)[2]);
            // Asked with count first, since operator[] would add a missing number with a value of
            // 0 and hide the gap.
            ASSERT_EQ(lists.override_lists.count(number), 1u) << c.label << ": \\ls" << number;
            int list = lists.override_lists[number];
            ASSERT_EQ(lists.list_levels.count(list), 1u) << c.label << ": list " << list;
            // A skip paragraph has no level style of its own for its list to hold.
            if (!skip)
            {
                // Levels in the body count from 0, so \ilvl1 needs a list with at least two of
                // them.
                EXPECT_GT(lists.list_levels[list], level) << c.label << ": \\ls" << number;
            }
        }
        // Catches the opposite case, a list paragraph written without its \ls.
        EXPECT_EQ(count, listed.size()) << c.label;

        ASSERT_TRUE(Write(field, kRyPropertyRtfText, rtf.c_str())) << c.label;
        for (size_t i = 0; i < c.items.size(); i++)
        {
            RyParagraph *paragraph = Paragraph(uint32_t(i));
            EXPECT_EQ(std::make_pair(paragraph->GetListStyle(), paragraph->GetListDepth()),
                      before[i])
                << c.label << ": paragraph " << i;
        }
        // Equal text here also means that the list numbers are given out the same way for the
        // imported paragraphs.
        EXPECT_EQ(Read(field, kRyPropertyRtfText), rtf) << c.label;
    }
}

} // namespace
