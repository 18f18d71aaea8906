// The HTML a field's text is written as, byte for byte: the paragraphs and their attributes,
// lists, inline elements opened and closed as runs change, entities, and the field's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/exchange/html.h"
#include "controls/field/exchange/html_entities.h"
#include "controls/field/exchange/styled_text.h"
#include "controls/field/field.h"
#include "controls/field/field_export.h"
#include "controls/field/paragraph.h"
#include "controls/field/tests/value_dump.h"
#include "objects/appearance/text_style.h"
#include "script/result_variable.h"
#include "script/variable.h"
#include "stack/tests/property_test_support.h"

namespace
{

// Drives the HTML writer and reader of a field against literal strings, and then against each
// other. Tests put text into record 0 of one field, style its paragraphs and runs directly, and
// compare what Html returns; the reading tests go the other way through Import and look at the
// resulting paragraphs. Import replaces the field's paragraphs, so a paragraph or run has to be
// fetched again after it. The longest test also hands the exports to an external Python checker
// before reading them back.
class FieldHtml : public PropertyFixture
{
  protected:
    RyField field;

    // ASSERT_TRUE returns from this helper only, so after a failure the calling test is marked
    // failed but goes on.
    void SetText(const char *text) { ASSERT_TRUE(field.SetText(0, MakeString(text))); }
    void SetUnits(const std::u16string &units)
    {
        RyOwned<RyString> text;
        // The length is counted in UTF-16 units, so a character outside the basic plane takes two
        // places, and run offsets in the tests count it the same way.
        ASSERT_TRUE(RyStringCreateWithChars(units.data(), uint32_t(units.size()), text.out()));
        ASSERT_TRUE(field.SetText(0, text));
    }
    RyParagraph *Paragraph(uint32_t index)
    {
        RyParagraph *paragraph = field.GetCardParagraphs(0);
        // Walks index links from the first paragraph without checking the count, so the caller
        // must name a paragraph that exists.
        while (index-- != 0)
            paragraph = paragraph->GetNext();
        return paragraph;
    }
    // The HTML read into the field, as its text with "|" between paragraphs.
    std::string Import(const std::string &html, bool utf8 = false)
    {
        RyDListNode *list = RyFieldImportHtml(field, html, utf8);
        // ASSERT macros need a function returning void, so failure comes back as a marker string.
        // An empty result could not serve, since empty HTML rightly reads as empty text.
        if (list == nullptr || !field.SetParagraphs(0, list)) return "(failed)";
        RyOwned<RyString> text;
        if (!field.ExportText(0, text.out())) return "(failed)";
        std::string utf8_text = Text(text);
        std::replace(utf8_text.begin(), utf8_text.end(), '\n', '|');
        return utf8_text;
    }
    // The range is half open and counted in UTF-16 units of the field's text; the defaults cover
    // all of it.
    std::string Html(bool effective = false, uint32_t start = 0, uint32_t end = kRyFieldExportEnd)
    {
        std::string html;
        if (!RyFieldExportHtml(field, field.GetCardParagraphs(0), start, end, effective, html))
            return "(failed)";
        return html;
    }
};

TEST_F(FieldHtml, ParagraphsAndTheirAttributes)
{
    struct Case
    {
        const char *label;
        const char *text;
        bool effective;
        std::string html;
    };
    // The last row shows both escapes: the byte E9 has an entity name and becomes &eacute;, while
    // the tab has none and becomes &#9;. Quotation marks stay as they are in text, unlike in
    // attribute values.
    const Case cases[] = {
        {"an empty field", "", false, "<p></p>"},
        {"the effective form carries every attribute", "", true,
         "<p align=\"left\" firstindent=\"0\" leftindent=\"0\" rightindent=\"0\" spaceabove=\"0\" "
         "spacebelow=\"0\" tabstops=\"\" tabalign=\"\" borderwidth=\"0\" bordercolor=\"#000000\" "
         "padding=\"0\" nohgrid novgrid wrap></p>"},
        {"two paragraphs", "a\nb", false, "<p>a</p>\n<p>b</p>"},
        {"markup characters", "<a href=\"x\">&", false, "<p>&lt;a href=\"x\"&gt;&amp;</p>"},
        {"Latin-1 and above by name, controls by number", "\xE9\t", false, "<p>&eacute;&#9;</p>"},
    };
    for (const Case &c : cases)
    {
        SetText(c.text);
        EXPECT_EQ(Html(c.effective), c.html) << c.label;
    }
}

TEST_F(FieldHtml, EffectiveRunsSitInSubAndFont)
{
    SetText("ab");
    std::string html = Html(true);
    // No run was given a font, so the face, size and colour here are inherited ones. The pattern
    // starts at the ">" that ends the p tag and runs to its closing tag, so nothing else may stand
    // between them.
    EXPECT_NE(html.find("><sub shift=\"0\"><font face=\"Helvetica\" size=\"14\" "
                        "color=\"#000000\">ab</font></sub></p>"),
              std::string::npos)
        << html;
}

TEST_F(FieldHtml, ListsAndSkipParagraphs)
{
    SetText("one\ntwo");
    for (uint32_t i : {0u, 1u})
        ASSERT_TRUE(Paragraph(i)->SetListStyle(kRyListStyleDisc));
    EXPECT_EQ(Html(),
              "<ul type=\"disc\">\n<li>\n<p>one</p>\n</li>\n<li>\n<p>two</p>\n</li>\n</ul>");

    SetText("a\nb\nc");
    ASSERT_TRUE(Paragraph(0)->SetListStyle(kRyListStyleDecimal));
    ASSERT_TRUE(Paragraph(1)->SetListStyle(kRyListStyleSkip));
    ASSERT_TRUE(Paragraph(2)->SetTextAlign(0x400));
    EXPECT_EQ(Html(),
              "<ol type=\"1\">\n<li>\n<p>a</p>\n<p>b</p>\n</li>\n</ol><p align=\"right\">c</p>")
        << "the skip paragraph stays in the item";

    SetText("x\ny");
    ASSERT_TRUE(Paragraph(0)->SetListStyle(kRyListStyleUpperLatin));
    ASSERT_TRUE(Paragraph(1)->SetListStyle(kRyListStyleUpperLatin));
    // The 2 given here shows as two open lists around "y". The getter counts differently: in the
    // Pandoc test below, bullets inside two open lists answer 1.
    ASSERT_TRUE(Paragraph(1)->SetListDepth(2));
    // An index of its own is written as a value on the item; "x" has none and gets a bare li.
    ASSERT_TRUE(Paragraph(1)->SetListIndex(3));
    EXPECT_EQ(Html(),
              "<ol type=\"A\">\n<li>\n<p>x</p>\n</li>\n<ol type=\"A\">\n<li value=\"3\"><p>y</p>\n"
              "</li>\n</ol></ol>");
}

TEST_F(FieldHtml, InlineElementsFollowTheRuns)
{
    // The units are a at 0, the surrogate pair at 1 and 2, b at 3, c at 4, "1" at 5 and "2" at 6.
    // Split takes offsets into the paragraph, not into the run, so 3, 5 and 6 start the runs "bc",
    // "1" and "2".
    SetUnits(u"a\U0001F600bc12");
    RyBlock *first = Paragraph(0)->EnsureBlocks();
    RyBlock *bold = first->Split(3);
    ASSERT_TRUE(bold->SetFont(nullptr, 0, 0x57 | kRyTextStyleItalic));
    RyBlock *one = bold->Split(5);
    RyBlock *two = one->Split(6);
    // Both runs are cut from the bold italic one, so the style is set again without italic; the
    // expected output has only b around "1" and "2".
    for (RyBlock *run : {one, two})
        ASSERT_TRUE(run->SetFont(nullptr, 0, 0x57));
    // The link's text already looks like an entity. Its ampersand must still be escaped, giving
    // a&amp;lt;b, or reading it back would change the link.
    ASSERT_TRUE(one->SetLinkText(MakeString("a&lt;b")));
    ASSERT_TRUE(two->SetLinkText(MakeString("say \"y\"")));
    // The pair in mid-run is one reference; the link change closes "b" with "a" and opens
    // both again in slot order.
    EXPECT_EQ(Html(), "<p>a&#128512;<i><b>bc</b></i><a name=\"a&amp;lt;b\"><b>1</b></a>"
                      "<a name=\"say &quot;y&quot;\"><b>2</b></a></p>");
    // Units 1 to 3 are exactly the surrogate pair, which comes out as the single reference 128512,
    // that is 0x1F600.
    EXPECT_EQ(Html(false, 1, 3), "<p>&#128512;</p>");
}

TEST_F(FieldHtml, EntityNamesAreHtml4s)
{
    std::ifstream names(RY_ENTITY_NAMES_FILE);
    std::map<uint32_t, std::string> expected;
    uint32_t codepoint = 0;
    std::string name;
    while (names >> codepoint >> name)
        expected[codepoint] = name;
    // Also catches a names file that did not open: the loop above would then read nothing and
    // leave the map empty.
    ASSERT_EQ(expected.size(), 248u) << "96 of Latin-1 and 152 above";
    // Goes far past the named code points so that a name given to a character that should have
    // none is found as well.
    for (uint32_t c = 0; c < 0x30000; c++)
    {
        const char *mine = RyHtmlEntityName(c);
        auto found = expected.find(c);
        // The null answer is sorted out before the comparison, because building a std::string from
        // a null pointer is undefined.
        if (found == expected.end())
            EXPECT_EQ(mine, nullptr) << c;
        else if (mine == nullptr)
            ADD_FAILURE() << "no name for " << c;
        else
            EXPECT_EQ(std::string(mine), found->second) << c;
    }
}

TEST_F(FieldHtml, TheRowsOfTheFieldAndOfAWord)
{
    SetText("one two");
    EXPECT_EQ(Read(field, kRyPropertyHtmlText), "<p>one two</p>");
    const RyPropertyInfo *row = nullptr;
    ASSERT_TRUE(RyPropertyTableFind(field.GetPropertyTable(), kRyPropertyHtmlText, false, false,
                                    kRyPropertyModeCharacters, row));
    RyPropertyTarget target = {&field, 0, nullptr};
    // In "one two" the second word takes units 4, 5 and 6, so the end is 7, one past its last.
    target.start = 4;
    target.end = 7;
    RyExecValue value = RyExecValueEmpty();
    context.FetchProperty(*row, target, value);
    RyExecValue text = RyExecValueEmpty();
    // The fetched value may come in another type than a string reference, so it is converted from
    // its own type before being read as a string.
    context.ConvertExecValue(value.type, value, kRyExecValueTypeStringRef, text);
    EXPECT_EQ(Text(RyValueAs<RyString>(text.value)), "<p>two</p>");
    RyExecValueRelease(text);
}

TEST_F(FieldHtml, PythonReadsEveryExportBalancedWithTheFieldsText)
{
    SetUnits(u"plain bold\u00E9 \U0001F600 link\tend\nitem one\nitem two\nquote\nlast");
    RyParagraph *first = Paragraph(0);
    ASSERT_TRUE(first->SetTextAlign(0x600));
    ASSERT_TRUE(first->SetFirstIndent(int16_t(4)));
    ASSERT_TRUE(first->SetLeftIndent(int16_t(3)));
    ASSERT_TRUE(first->SetRightIndent(int16_t(2)));
    ASSERT_TRUE(first->SetSpaceAbove(uint16_t(5)));
    ASSERT_TRUE(first->SetSpaceBelow(uint16_t(6)));
    const uint32_t stops[] = {40, 80};
    ASSERT_TRUE(first->SetTabStops(stops, 2));
    const uint8_t alignments[] = {1, 2};
    ASSERT_TRUE(first->SetTabAlignments(alignments, 2));
    ASSERT_TRUE(first->SetBackgroundColor(0xFF102030u));
    ASSERT_TRUE(first->SetBorderWidth(uint8_t(2)));
    ASSERT_TRUE(first->SetBorderColor(0xFF405060u));
    ASSERT_TRUE(first->SetPadding(uint8_t(1)));
    ASSERT_TRUE(first->SetHGrid(true));
    ASSERT_TRUE(first->SetVGrid(false));
    ASSERT_TRUE(first->SetDontWrap(true));
    ASSERT_TRUE(first->SetMetadata(MakeString("a \"note\" & more")));
    ASSERT_TRUE(Paragraph(1)->SetListStyle(kRyListStyleDecimal));
    ASSERT_TRUE(Paragraph(2)->SetListStyle(kRyListStyleCircle));
    ASSERT_TRUE(Paragraph(2)->SetListDepth(2));
    ASSERT_TRUE(Paragraph(3)->SetListIndent(int16_t(9)));
    ASSERT_TRUE(Paragraph(4)->SetHidden(true));
    // Runs over the first paragraph: every style word, shifts both ways, a font, colours, a
    // link, metadata and an image.
    RyBlock *run = first->EnsureBlocks();
    const uint16_t styles[] = {0x57 | kRyTextStyleItalic, 0x35 | kRyTextStyleUnderline,
                               0x75 | kRyTextStyleStrikeout | kRyTextStyleBox,
                               0x55 | kRyTextStyleThreeDBox | kRyTextStyleOblique};
    // Each cut is two units after the start of the run before, so the four styled runs start at 2,
    // 4, 6 and 8, and the text before 2 keeps the field's look. Each pass sets a different mix:
    // the font name in the second, the size in the third, shifts of -3 in the first and 2 in the
    // last.
    for (uint32_t i = 0; i < 4; i++)
    {
        run = run->Split(run->GetStart() + 2);
        // The temporary name lives until the end of the full expression, so the pointer taken from
        // it holds for the whole SetFont call.
        ASSERT_TRUE(
            run->SetFont(i == 1 ? MakeName("Serif").get() : nullptr, i == 2 ? 18 : 0, styles[i]));
        ASSERT_TRUE(run->SetShift(i == 0 ? -3 : i == 3 ? 2 : 0));
    }
    RyColor red = {0xFFFF, 0, 0}, blue = {0, 0, 0xFFFF};
    ASSERT_TRUE(run->SetForeground(&red));
    ASSERT_TRUE(run->SetBackground(&blue));
    // The coloured run started at 8, so this one starts at 11 and carries the link. It reaches
    // over the emoji, which puts a surrogate pair inside an a element.
    run = run->Split(run->GetStart() + 3);
    ASSERT_TRUE(run->SetLinkText(MakeString("https://example.org/?a=1&b=<2>")));
    ASSERT_TRUE(run->SetMetadata(MakeString("m")));
    run = run->Split(run->GetStart() + 4);
    ASSERT_TRUE(run->SetImageSource(MakeString("pic.png")));
    // The image run starts at 15 and is cut off at 16, so the image stands on one character, the
    // "l" of "link".
    ASSERT_NE(run->Split(run->GetStart() + 1), nullptr);

    // Taken before anything is read back, so the checker's output is measured against the text as
    // it was set.
    RyOwned<RyString> text;
    ASSERT_TRUE(field.ExportText(0, text.out()));
    std::filesystem::create_directories(RY_FIELD_TEST_OUTPUT);
    for (bool effective : {false, true})
    {
        std::string path = std::string(RY_FIELD_TEST_OUTPUT) + "/export" +
                           (effective ? "-effective" : "") + ".html";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the checker opens it. Binary mode keeps the bytes as Html gave them.
        std::ofstream(path, std::ios::binary) << Html(effective);
        FILE *pipe =
            popen((std::string(RY_PYTHON) + " " + RY_HTML_CHECKER + " " + path).c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string read;
        char buffer[512];
        // Reads until the checker closes its output. Closing the pipe earlier could cut the
        // checker off while it still writes and spoil the exit status checked next.
        while (size_t count = fread(buffer, 1, sizeof buffer, pipe))
            read.append(buffer, count);
        EXPECT_EQ(pclose(pipe), 0) << read;
        EXPECT_EQ(read, Text(text)) << path;
    }
    // The export read back gives the same paragraphs and runs, seen through their styled-text
    // arrays, plain and effective, save that HTML's "i" stands for oblique as for italic; and
    // it writes the same HTML again.
    auto as_html_keeps = [](RyArrayRef array)
    {
        std::string dumped = Dump(RyValueOf(array));
        // The search goes on from the place just replaced, and "italic" does not contain
        // "oblique", so the loop ends. It is applied to the arrays taken before the import, since
        // those taken after it already say italic.
        for (size_t at = 0; (at = dumped.find("oblique", at)) != std::string::npos;)
            dumped.replace(at, 7, "italic");
        return dumped;
    };
    // The plain pass has to come first. Reading the effective export turns inherited values into
    // the paragraphs' own, after which a plain export would carry them too. The second pass starts
    // from the paragraphs the first one read back.
    for (bool effective : {false, true})
    {
        SCOPED_TRACE(effective ? "effective" : "plain");
        RyOwned<RyArray> plain, inherited;
        ASSERT_TRUE(RyFieldExportStyledText(field, field.GetCardParagraphs(0), 0, kRyFieldExportEnd,
                                            false, false, plain.out()));
        ASSERT_TRUE(RyFieldExportStyledText(field, field.GetCardParagraphs(0), 0, kRyFieldExportEnd,
                                            false, true, inherited.out()));
        // The arrays above and this HTML are all taken before SetParagraphs puts the imported list
        // in place of the paragraphs they describe.
        std::string before = Html(effective);
        RyDListNode *list = RyFieldImportHtml(field, before, false);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(field.SetParagraphs(0, list));
        RyOwned<RyArray> plain_back, inherited_back;
        ASSERT_TRUE(RyFieldExportStyledText(field, field.GetCardParagraphs(0), 0, kRyFieldExportEnd,
                                            false, false, plain_back.out()));
        ASSERT_TRUE(RyFieldExportStyledText(field, field.GetCardParagraphs(0), 0, kRyFieldExportEnd,
                                            false, true, inherited_back.out()));
        EXPECT_EQ(Dump(RyValueOf(inherited_back.get())), as_html_keeps(inherited.get()));
        // The effective export writes out what the runs inherit, which then comes back as
        // their own: only the plain arrays of the plain export agree.
        if (!effective)
        {
            EXPECT_EQ(Dump(RyValueOf(plain_back.get())), as_html_keeps(plain.get()));
        }
        EXPECT_EQ(Html(effective), before);
    }
}

TEST_F(FieldHtml, ReadingTextEntitiesAndParagraphs)
{
    struct Case
    {
        const char *label;
        const char *html;
        std::string text;
    };
    // Two rows depend on Windows-1252: &#150; and the byte 0x96 are the same number and both give
    // the en dash, U+2013, not a control character. 1114112 is 0x110000, one past the last code
    // point, so it stays text. The charset row passes no UTF-8 flag, so the meta element alone
    // switches the decoding.
    const Case cases[] = {
        {"entities and references", "&amp; &eacute; &#233; &#xe9; &#150;",
         "& \u00E9 \u00E9 \u00E9 \u2013"},
        {"an upper-case X and a name without its semicolon stay text", "&#XE9; &eacute x",
         "&#XE9; &eacute x"},
        {"references to nothing, surrogates and past the last code point stay text",
         "&#0;&#xD800;&#1114112;", "&#0;&#xD800;&#1114112;"},
        {"a closed p and bare text", "<p>a</p>b", "a|b"},
        {"a line break in the source is a space", "one\ntwo\r\nthree", "one two three"},
        {"inside pre a break is a paragraph, an empty line one of its own", "<pre>a\nb\n\nc</pre>",
         "a|b||c"},
        {"text before the first item of a list is dropped", "<ul>dropped<li>kept</li></ul>",
         "kept"},
        {"a title is text", "<title>T</title>x", "Tx"},
        {"a lone angle bracket and ampersand are text", "a < b & c", "a < b & c"},
        {"an unterminated tag is skipped to the end", "a<b", "a"},
        {"unknown tags are skipped, their text kept", "<blink>x</blink>", "x"},
        {"UTF-8 by its charset", "<meta charset=\"UTF-8\">\xC3\xA9", "\u00E9"},
        {"8-bit text as Windows-1252", "\x96\xE9", "\u2013\u00E9"},
        {"nothing at all is one empty paragraph", "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Import(c.html), c.text) << c.label;
}

TEST_F(FieldHtml, ReadingStylesAndLists)
{
    ASSERT_EQ(Import("<p align=\"center\">a<br>b</p>"), "a|b");
    EXPECT_EQ(Paragraph(1)->GetTextAlign(), 0x200u) << "a break keeps the attributes";

    struct Size
    {
        const char *size;
        uint16_t expected;
    };
    // The sizes do not follow a plain sum: +1 gives 17, yet +5 gives 9 and -4 gives 14. Replacing
    // the reader's rule with an addition to the field's size would fail here.
    for (const Size &size : {Size{"+1", 17}, Size{"12", 12}, Size{"-3", 8}, Size{"-4", 14},
                             Size{"-9", 8}, Size{"+5", 9}})
    {
        ASSERT_EQ(Import(std::string("<font size=\"") + size.size + "\">x</font>"), "x");
        EXPECT_EQ(Paragraph(0)->GetBlocks()->GetFontSize(), size.expected) << size.size;
    }

    ASSERT_EQ(Import("<condensed><b>x</b></condensed>"), "x");
    // Bold inside condensed must change the weight and leave the width alone, so the style is 0x37
    // and not the 0x57 that writes as plain bold above.
    EXPECT_EQ(Paragraph(0)->GetBlocks()->GetFontStyle(), 0x37) << "bold stays condensed";

    ASSERT_EQ(Import("<a href=\"a&b\">x</a>"), "x");
    EXPECT_EQ(Text(Paragraph(0)->GetBlocks()->GetLinkText()), "a&b");

    ASSERT_EQ(Import("<ol type=\"A\" start=\"3\"><li>x</li><li>y</li></ol>"), "x|y");
    EXPECT_EQ(Paragraph(0)->GetListStyle(), kRyListStyleUpperLatin);
    // The list's start goes to its first item only. The second has no index of its own and simply
    // counts on.
    EXPECT_EQ(Paragraph(0)->GetListIndex(), 3u);
    EXPECT_FALSE(Paragraph(1)->HasListIndex());

    // What the writer makes of a skip paragraph reads back as one.
    SetText("a\nb");
    ASSERT_TRUE(Paragraph(0)->SetListStyle(kRyListStyleDecimal));
    // The writer puts "b" as a second p inside the item of "a", and the reader has to take a
    // further p in an open item for a skip paragraph.
    ASSERT_TRUE(Paragraph(1)->SetListStyle(kRyListStyleSkip));
    ASSERT_EQ(Import(Html()), "a|b");
    EXPECT_EQ(Paragraph(1)->GetListStyle(), kRyListStyleSkip);
}

// A paragraph's tabstops read as the field reads its own: stops short of the one before add
// to it, and a list with an item that is no number (or a stop past 16 bits) is left out while
// the paragraph's other attributes still come in.
TEST_F(FieldHtml, TabStopsReadAsTheFieldsOwn)
{
    struct Case
    {
        const char *value;
        std::vector<uint16_t> stops;
    };
    // In the first row 5 is less than the 10 before it, so it counts as a distance and becomes 10
    // + 5 = 15. In the second, 30 is past 10 and stays, and the blanks around the numbers are
    // ignored. One bad item empties the whole list, as with "10,x".
    const Case cases[] = {
        {"10,5", {10, 15}}, {" 10 , 30 ", {10, 30}}, {"100", {100}}, {"10,x", {}},
        {"-5", {}},         {"10,,20", {}},          {"70000", {}},  {"", {}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.value);
        ASSERT_EQ(Import(std::string("<p align=\"right\" tabstops=\"") + c.value + "\">a</p>"),
                  "a");
        uint16_t count = 0;
        const uint16_t *stops = Paragraph(0)->GetTabStops(count);
        const RyParagraphAttributes *attributes = Paragraph(0)->GetAttributes();
        // The flag tells whether the paragraph has stops of its own. The pointer and count are
        // used only when it is set, so a paragraph without attributes compares as an empty list.
        bool own = attributes != nullptr && (attributes->flags & kRyParagraphTabStops) != 0;
        EXPECT_EQ(own ? std::vector<uint16_t>(stops, stops + count) : std::vector<uint16_t>{},
                  c.stops);
        EXPECT_EQ(Paragraph(0)->GetTextAlign(), 0x400u);
    }
}

TEST_F(FieldHtml, SettingTheRowsAndTheImportingFlag)
{
    ASSERT_TRUE(Write(field, kRyPropertyHtmlText, "<p>one <b>two</b></p>"));
    EXPECT_EQ(Read(field, kRyPropertyHtmlText), "<p>one <b>two</b></p>");
    field.SetImporting(true);
    // The write still reports success while importing; that it was refused shows only in the
    // unchanged text and in the message left in the result variable.
    ASSERT_TRUE(Write(field, kRyPropertyHtmlText, "<p>other</p>"));
    field.SetImporting(false);
    EXPECT_EQ(Read(field, kRyPropertyText), "one two") << "nothing changes while importing";
    ASSERT_NE(RyTheResult, nullptr);
    EXPECT_EQ(Text(RyValueAs<RyString>(RyTheResult->GetValueRef())),
              "can't set HTMLtext while images are loading");
}

TEST_F(FieldHtml, WhatPandocWritesReadsAsItsParagraphsAndRuns)
{
    std::ifstream file(std::string(RY_SOURCE_DIR) + "/controls/field/tests/data/pandoc.html",
                       std::ios::binary);
    std::string html((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that could not be opened reads as an empty string, which would otherwise fail further
    // down with a less telling message.
    ASSERT_FALSE(html.empty());
    std::string text = Import(html);
    // This is a byte offset into UTF-8 text but is passed to Html as an offset in the field. The
    // two agree as long as everything before the heading is ASCII; the "|" marks replace line
    // breaks one for one and shift nothing.
    size_t body = text.find("A heading");
    ASSERT_NE(body, std::string::npos) << text;
    // The head's style sheet and title are text before it, as unknown elements' content is.
    EXPECT_EQ(text.substr(body), "A heading|Some emphasis, some strong text and a link.|"
                                 "First item|Second item |nested bullet|another|"
                                 "Name Value  one 1");
    // The heading big and bold, the inline styles, the link with its ampersand, the numbered
    // list with the bullets inside it.
    EXPECT_EQ(Html(false, uint32_t(body)),
              "<p><b><font size=\"34\">A heading</font></b></p>\n"
              "<p>Some <i>emphasis</i>, some <b>strong</b> text and "
              "<a href=\"https://example.org/a?b=1&amp;c=2\">a link</a>.</p>\n"
              "<ol type=\"1\">\n<li>\n<p>First item</p>\n</li>\n<li>\n<p>Second item </p>\n"
              "</li>\n<ul type=\"disc\">\n<li>\n<p>nested bullet</p>\n</li>\n<li>\n"
              "<p>another</p>\n</li>\n</ul></ol><p>Name Value  one 1</p>");
    // The marks before the heading count the paragraphs before it, which gives the heading's
    // index. Four further on, past the sentence and the two numbered items, is "nested bullet".
    EXPECT_EQ(Paragraph(uint32_t(std::count(text.begin(), text.begin() + long(body), '|')) + 4)
                  ->GetListDepth(),
              1u)
        << "the nested bullets are one level down";
}

} // namespace
