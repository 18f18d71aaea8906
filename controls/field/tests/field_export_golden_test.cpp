// The HTML and RTF writers held to bytes they wrote before they were made faster: a field of
// every paragraph attribute, list style and run style, native and Unicode text, fonts, links
// and metadata whose texts need escaping, neighbouring runs of equal links held in distinct
// strings, and an empty run, exported whole and over a range, plain and effective. The
// expected bytes are in tests/data/export_golden.txt; what a failing run wrote goes beside
// the test's other output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "controls/field/block.h"
#include "controls/field/exchange/html.h"
#include "controls/field/exchange/rtf.h"
#include "controls/field/field.h"
#include "controls/field/field_export.h"
#include "controls/field/paragraph.h"
#include "objects/appearance/text_style.h"
#include "stack/tests/property_test_support.h"

namespace
{

class FieldExportGolden : public PropertyFixture
{
  protected:
    RyField field;

    RyParagraph *Paragraph(uint32_t index)
    {
        RyParagraph *paragraph = field.GetCardParagraphs(0);
        while (index-- != 0)
            paragraph = paragraph->GetNext();
        return paragraph;
    }
    // The run of the paragraph over [start, end), split off at both ends.
    RyBlock *Run(uint32_t index, uint32_t start, uint32_t end)
    {
        RyParagraph *paragraph = Paragraph(index);
        RyBlock *run = paragraph->EnsureBlocks();
        while (run->GetEnd() <= start)
            run = static_cast<RyBlock *>(run->Next());
        if (run->GetStart() < start) run = run->Split(start);
        if (run->GetEnd() > end) (void)run->Split(end);
        return run;
    }

    // Paragraphs of Unicode and of native text, every list style at several depths, and the
    // runs of the first three paragraphs styled every way the writers tell apart.
    void MakeField()
    {
        std::u16string text =
            u"plain <b>&\"q\" \u00E9e\u0301 \U0001F600 \u263A\uFF01\tend\u0080\n"
            u"caf\xE9 \x80 na\xEFve bold italic link link\n"
            u"one two three four five\n"
            u"disc\ncircle\nsquare\ndecimal\nskip\nlower\nupper\nroman\nRoman\nagain\n"
            u"back\nafter\nhidden last \u20AC\u2122\u0153";
        RyOwned<RyString> string;
        ASSERT_TRUE(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string.out()));
        ASSERT_TRUE(field.SetText(0, string));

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
        ASSERT_TRUE(first->SetMetadata(MakeString("a \"note\" & <more>")));
        ASSERT_TRUE(Paragraph(1)->SetTextAlign(0x200));
        ASSERT_TRUE(Paragraph(2)->SetListIndent(int16_t(9)));

        const uint32_t lists[][3] = {
            // style, depth, index
            {kRyListStyleDisc, 1, 0},       {kRyListStyleCircle, 2, 0},
            {kRyListStyleSquare, 3, 0},     {kRyListStyleDecimal, 1, 4},
            {kRyListStyleSkip, 1, 0},       {kRyListStyleLowerLatin, 2, 0},
            {kRyListStyleUpperLatin, 2, 0}, {kRyListStyleLowerRoman, 3, 0},
            {kRyListStyleUpperRoman, 1, 0}, {kRyListStyleDecimal, 1, 0},
            {kRyListStyleDecimal, 2, 0},
        };
        for (uint32_t i = 0; i < std::size(lists); i++)
        {
            RyParagraph *item = Paragraph(3 + i);
            ASSERT_TRUE(item->SetListStyle(lists[i][0]));
            ASSERT_TRUE(item->SetListDepth(uint8_t(lists[i][1])));
            if (lists[i][2] != 0)
            {
                ASSERT_TRUE(item->SetListIndex(uint16_t(lists[i][2])));
            }
        }
        ASSERT_TRUE(Paragraph(15)->SetHidden(true));
        ASSERT_TRUE(Paragraph(15)->SetListIndent(int16_t(-5)));

        RyColor red = {0xFFFF, 0, 0}, blue = {0, 0, 0xFFFF}, grey = {0x8080, 0x8080, 0x8080};
        // The first paragraph: style words, shifts both ways, fonts whose names need escaping,
        // colours, a background, a link and metadata with markup, an image.
        const uint16_t styles[] = {0x57 | kRyTextStyleItalic, 0x35 | kRyTextStyleUnderline,
                                   0x75 | kRyTextStyleStrikeout | kRyTextStyleBox,
                                   0x55 | kRyTextStyleThreeDBox | kRyTextStyleOblique,
                                   0x53 | kRyTextStyleLink};
        const char *const fonts[] = {nullptr, "Serif", "Odd}{\\font \xC3\xA9", nullptr, nullptr};
        for (uint32_t i = 0; i < 5; i++)
        {
            RyBlock *run = Run(0, 1 + 3 * i, 4 + 3 * i);
            ASSERT_TRUE(run->SetFont(fonts[i] != nullptr ? MakeName(fonts[i]).get() : nullptr,
                                     i == 2   ? 18
                                     : i == 4 ? 9
                                              : 0,
                                     styles[i]));
            ASSERT_TRUE(run->SetShift(i == 0 ? -3 : i == 3 ? 2 : 0));
        }
        ASSERT_TRUE(Run(0, 16, 22)->SetForeground(&red));
        ASSERT_TRUE(Run(0, 19, 25)->SetBackground(&blue));
        RyBlock *link = Run(0, 22, 27);
        ASSERT_TRUE(link->SetLinkText(MakeString("https://example.org/?a=1&b=<2>}{\\field")));
        ASSERT_TRUE(link->SetMetadata(MakeString("m \"1\"")));
        ASSERT_TRUE(Run(0, 27, 28)->SetImageSource(MakeString("pic \"x\".png")));
        // The second: a font of its own, bold and italic words, and a link over two runs
        // whose texts are equal but are two strings.
        ASSERT_TRUE(Run(1, 0, 4)->SetFont(MakeName("Times").get(), 12, 0));
        ASSERT_TRUE(Run(1, 12, 16)->SetFont(nullptr, 0, 0x57));
        ASSERT_TRUE(Run(1, 17, 23)->SetFont(nullptr, 0, kRyTextStyleItalic));
        ASSERT_TRUE(Run(1, 24, 28)->SetLinkText(MakeString("a&lt;b")));
        ASSERT_TRUE(Run(1, 29, 33)->SetLinkText(MakeString("a&lt;b")));
        ASSERT_TRUE(Run(1, 29, 33)->SetForeground(&grey));
        // The third: an empty run, metadata alone, and neighbouring runs of one style.
        ASSERT_NE(Run(2, 0, 3)->Split(3), nullptr);
        ASSERT_TRUE(Run(2, 4, 7)->SetMetadata(MakeString("<two>")));
        ASSERT_TRUE(Run(2, 8, 13)->SetFont(nullptr, 0, 0x57 | kRyTextStyleUnderline));
        ASSERT_TRUE(Run(2, 14, 18)->SetFont(nullptr, 0, 0x57 | kRyTextStyleUnderline));
        ASSERT_TRUE(Run(2, 19, 23)->SetBackground(&grey));
        ASSERT_TRUE(Run(4, 0, 3)->SetFont(nullptr, 0, 0x57));
    }

    std::string Exports()
    {
        std::ostringstream all;
        struct Range
        {
            const char *label;
            uint32_t start, end;
        };
        const Range ranges[] = {{"whole", 0, kRyFieldExportEnd},
                                {"from the first paragraph into the third", 20, 80},
                                {"inside one list item", 93, 96}};
        for (const Range &range : ranges)
        {
            RyParagraph *first = field.GetCardParagraphs(0);
            for (bool effective : {false, true})
            {
                std::string html;
                EXPECT_TRUE(
                    RyFieldExportHtml(field, first, range.start, range.end, effective, html));
                all << "== html " << (effective ? "effective " : "") << range.label << "\n"
                    << html << "\n";
            }
            std::string rtf;
            EXPECT_TRUE(RyFieldExportRtf(field, first, range.start, range.end, rtf));
            all << "== rtf " << range.label << "\n" << rtf << "\n";
        }
        return all.str();
    }
};

TEST_F(FieldExportGolden, TheWritersWriteTheBytesTheyWroteBefore)
{
    MakeField();
    std::string unicode = Exports();
    // The same paragraphs in native text where they can be: the field set to its text again
    // keeps the runs of none, so the native form is styled by the field alone.
    RyOwned<RyString> text;
    ASSERT_TRUE(field.ExportText(0, text.out()));
    RyOwned<RyString> native;
    ASSERT_TRUE(RyStringNativeCopy(text, native.out()));
    ASSERT_TRUE(field.SetText(0, native));
    ASSERT_TRUE(Write(field, kRyPropertyTextFont, "Courier"));
    ASSERT_TRUE(Write(field, kRyPropertyTextSize, "11"));
    ASSERT_TRUE(Write(field, kRyPropertyForeColor, "10,20,30"));
    ASSERT_TRUE(Run(1, 5, 7)->SetFont(nullptr, 0, 0x57));
    ASSERT_TRUE(Run(1, 8, 13)->SetLinkText(MakeString("n\xC3\xA9\x80")));
    std::string actual = unicode + Exports();

    // The expected bytes lie beside the test's other data.
    std::ifstream golden(std::filesystem::path(RY_HTML_CHECKER).parent_path() / "export_golden.txt",
                         std::ios::binary);
    std::string expected((std::istreambuf_iterator<char>(golden)), {});
    if (actual != expected)
    {
        std::filesystem::create_directories(RY_FIELD_TEST_OUTPUT);
        std::ofstream(std::string(RY_FIELD_TEST_OUTPUT) + "/export_golden.txt", std::ios::binary)
            << actual;
    }
    EXPECT_EQ(actual, expected);
}

} // namespace
