// The HTML and RTF writers over hundreds of generated fields write what they wrote when the
// digests in tests/data/export_digests.txt were recorded: random paragraph attributes, lists
// and list numbers, run styles, colours, fonts, shifts, links and metadata with markup in them,
// images, tabs and vertical tabs, non-ASCII and surrogate pairs, empty paragraphs and runs
// spanning nothing, in native and Unicode text and in fields with their own font and colours,
// each exported whole and over a range, plain and effective. RY_EXPORT_DIGESTS_RECORD names a
// file to write the digests to instead; a failing field's exports go beside the test's output.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/exchange/html.h"
#include "controls/field/exchange/rtf.h"
#include "controls/field/field.h"
#include "controls/field/field_export.h"
#include "controls/field/paragraph.h"
#include "foundation/collections/data.h"
#include "foundation/values/owned.h"
#include "objects/appearance/text_style.h"
#include "stack/tests/property_test_support.h"

namespace
{

// Builds fields from consecutive seeds and holds their HTML and RTF exports to recorded digests,
// and the data form of each export to its string form. A seed fixes the whole sequence of random
// draws, and each draw decides text, attributes, cuts or styles. Adding, dropping or reordering a
// draw therefore changes what later draws make, and the digests have to be recorded again. Both
// tests make a field, take its two ranges from the same seed, and export it before the next field
// replaces it.
constexpr uint32_t kFields = 400;

// A small generator whose numbers do not depend on the library's distributions.
struct Random
{
    // Holds the seed at first. Next moves it on by a fixed step and mixes a copy, so two
    // generators given the same seed give the same numbers.
    uint64_t state;

    // Relies on unsigned 64-bit arithmetic wrapping around, which the language defines, so the
    // numbers are the same on every platform.
    uint64_t Next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    // Gives 0 to bound - 1 and uses up one number even when bound is 1. The bound must not be 0,
    // as it is a divisor.
    uint32_t Below(uint32_t bound) { return uint32_t(Next() % bound); }
    bool OneIn(uint32_t n) { return Below(n) == 0; }
};

// A setter's answer, checked where a fatal failure cannot return.
void Check(bool done)
{
    // A nonfatal failure: the field goes on being made with the same draws, and HasFatalFailure
    // stays false.
    EXPECT_TRUE(done);
}

// Folds the bytes in one at a time, so their order counts as well as their values. The recorded
// file holds these results, so a change to either constant or to the order of xor and multiply
// makes every recorded line differ.
uint64_t Digest(const std::string &bytes)
{
    uint64_t hash = 0xCBF29CE484222325u;
    // The cast to uint8_t matters where char is signed: a byte such as 0xC3 would otherwise widen
    // to a negative value and flip the upper bits of the hash, giving other digests on other
    // platforms.
    for (char byte : bytes)
        hash = (hash ^ uint8_t(byte)) * 0x100000001B3u;
    return hash;
}

// Holds one generated field at a time. MakeField builds it through Text, StyleParagraph and
// StyleRun; Ranges and Exports then read it and need it to have been made from the same seed.
class FieldExportRecorded : public PropertyFixture
{
  protected:
    std::unique_ptr<RyField> field;

    // The last field goes while the engine it was made in is still there.
    void TearDown() override
    {
        // Left to the member's own destructor, the field would outlive the base class's TearDown,
        // since the fixture is destroyed only after it.
        field.reset();
        PropertyFixture::TearDown();
    }

    RyParagraph *Paragraph(uint32_t index)
    {
        RyParagraph *paragraph = field->GetCardParagraphs(0);
        while (index-- != 0)
            paragraph = paragraph->GetNext();
        return paragraph;
    }

    // Characters the writers escape or convert in their own ways, among plain letters.
    static std::u16string Text(Random &random, bool native)
    {
        static const char16_t *const kUnicode[] = {u"\u263A", u"\U0001F600", u"e\u0301", u"\uFF01",
                                                   u"\u2028", u"\u0153",     u"\u20AC",  u"\u00A0"};
        static const char16_t *const kShared[] = {u"<", u">",      u"&",      u"\"",  u"{",
                                                  u"}", u"\\",     u"\t",     u"\v",  u" ",
                                                  u"'", u"\u00E9", u"\u00FF", u"\x80"};
        std::u16string text;
        // Gives 0 to 6, and the loop below includes the upper bound, so a text has one to seven
        // paragraphs with a newline between each two.
        uint32_t paragraphs = random.Below(7);
        for (uint32_t p = 0; p <= paragraphs; p++)
        {
            if (p != 0) text += u'\n';
            // One paragraph in five is made empty outright; the others draw 0 to 39 picks. The
            // length counts picks and not code units: a surrogate pair or a letter with a
            // combining accent adds two units for one pick.
            uint32_t length = random.OneIn(5) ? 0 : random.Below(40);
            for (uint32_t i = 0; i < length; i++)
            {
                // Of ten picks six are plain letters, three come from kShared and one from
                // kUnicode. For native text that last one comes from kShared too.
                uint32_t pick = random.Below(10);
                if (pick < 6)
                    text += char16_t('a' + random.Below(26));
                else if (pick < 9 || native)
                    text += kShared[random.Below(std::size(kShared))];
                else
                    text += kUnicode[random.Below(std::size(kUnicode))];
            }
        }
        return text;
    }

    static std::string Markup(Random &random)
    {
        // The empty string is among the choices, so a link or metadata can be set to a text of no
        // length. With so few choices, neighbouring runs often get equal texts made by separate
        // MakeString calls.
        static const char *const kTexts[] = {"http://x/?a=1&b=2", "a\"b", "}{\\field x", "<tag>",
                                             "n\xC3\xA9",         "",     "same"};
        return kTexts[random.Below(std::size(kTexts))];
    }

    // Each attribute is drawn for on its own, so a paragraph may get none or many. A value is
    // drawn only once its attribute is chosen, which makes the number of draws vary from paragraph
    // to paragraph.
    void StyleParagraph(Random &random, RyParagraph &p)
    {
        static const uint32_t kLists[] = {
            kRyListStyleDisc,       kRyListStyleCircle,     kRyListStyleSquare,
            kRyListStyleDecimal,    kRyListStyleLowerLatin, kRyListStyleUpperLatin,
            kRyListStyleLowerRoman, kRyListStyleUpperRoman, kRyListStyleSkip};
        if (random.OneIn(2))
        {
            ASSERT_TRUE(p.SetListStyle(kLists[random.Below(std::size(kLists))]));
            ASSERT_TRUE(p.SetListDepth(uint8_t(1 + random.Below(3))));
            if (random.OneIn(4)) Check(p.SetListIndex(uint16_t(1 + random.Below(9))));
            // Ranges from -5 to 14, so negative list indents are exported as well.
            if (random.OneIn(4)) Check(p.SetListIndent(int16_t(random.Below(20)) - 5));
        }
        if (random.OneIn(4)) Check(p.SetTextAlign(random.Below(4) << 9));
        if (random.OneIn(4)) Check(p.SetFirstIndent(int16_t(random.Below(9)) - 3));
        if (random.OneIn(4)) Check(p.SetLeftIndent(int16_t(random.Below(9))));
        if (random.OneIn(5)) Check(p.SetRightIndent(int16_t(random.Below(9))));
        if (random.OneIn(5)) Check(p.SetSpaceAbove(uint16_t(random.Below(9))));
        if (random.OneIn(5)) Check(p.SetSpaceBelow(uint16_t(random.Below(9))));
        // The largest product, 3 * 0x405060 = 0xC0F120, stays below the top byte, so the or leaves
        // 0xFF there.
        if (random.OneIn(5)) Check(p.SetBackgroundColor(0xFF000000u | random.Below(4) * 0x405060));
        if (random.OneIn(5)) Check(p.SetBorderWidth(uint8_t(random.Below(3))));
        if (random.OneIn(6)) Check(p.SetBorderColor(0xFF000000u | random.Below(3) * 0x102030));
        if (random.OneIn(6)) Check(p.SetPadding(uint8_t(random.Below(3))));
        if (random.OneIn(8)) Check(p.SetHGrid(random.OneIn(2)));
        if (random.OneIn(8)) Check(p.SetDontWrap(random.OneIn(2)));
        if (random.OneIn(10)) Check(p.SetHidden(true));
        if (random.OneIn(6)) Check(p.SetMetadata(MakeString(Markup(random).c_str())));
        if (random.OneIn(8))
        {
            // The first stop is 20 to 39, always below the second, so the stops ascend whether one
            // or both are passed.
            const uint32_t stops[] = {20 + random.Below(20), 80};
            ASSERT_TRUE(p.SetTabStops(stops, 1 + random.Below(2)));
        }
    }

    void StyleRun(Random &random, RyBlock &run)
    {
        static const char *const kFonts[] = {"Serif", "Mono", "Odd}{\\f \xC3\xA9", ""};
        static const uint16_t kStyles[] = {0x57,
                                           0x55 | kRyTextStyleItalic,
                                           0x55 | kRyTextStyleUnderline,
                                           0x35,
                                           0x75,
                                           0x55 | kRyTextStyleStrikeout | kRyTextStyleBox,
                                           0x57 | kRyTextStyleLink,
                                           0x55 | kRyTextStyleThreeDBox | kRyTextStyleOblique};
        static const uint16_t kSizes[] = {9, 12, 13, 18};
        RyColor colors[] = {{0xFFFF, 0, 0}, {0, 0, 0xFFFF}, {0x8080, 0x8080, 0x8080}};
        if (random.OneIn(3))
        {
            // Stays null in about half the cases, and then SetFont is given no name and only a
            // size or style, either of which may be 0.
            RyOwned<RyName> font;
            if (random.OneIn(2)) font = MakeName(kFonts[random.Below(std::size(kFonts))]);
            ASSERT_TRUE(run.SetFont(
                font.get(), random.OneIn(2) ? kSizes[random.Below(std::size(kSizes))] : 0,
                random.OneIn(3) ? 0 : kStyles[random.Below(std::size(kStyles))]));
        }
        if (random.OneIn(5)) Check(run.SetForeground(&colors[random.Below(3)]));
        if (random.OneIn(6)) Check(run.SetBackground(&colors[random.Below(3)]));
        if (random.OneIn(6)) Check(run.SetShift(int32_t(random.Below(9)) - 4));
        if (random.OneIn(5)) Check(run.SetLinkText(MakeString(Markup(random).c_str())));
        if (random.OneIn(7)) Check(run.SetMetadata(MakeString(Markup(random).c_str())));
        if (random.OneIn(25)) Check(run.SetImageSource(MakeString("pic \"1\".png")));
    }

    // A field made from the seed: its text, the field's own font and colours, each paragraph's
    // attributes, and runs cut at random places (some spanning nothing) and styled.
    void MakeField(uint64_t seed)
    {
        Random random{seed};
        // Replaces the previous seed's field; paragraph and run pointers taken from that one must
        // not be used afterwards.
        field = std::make_unique<RyField>();
        bool native = random.OneIn(3);
        std::u16string units = Text(random, native);
        RyOwned<RyString> text;
        ASSERT_TRUE(RyStringCreateWithChars(units.data(), uint32_t(units.size()), text.out()));
        if (native)
        {
            RyOwned<RyString> copy;
            ASSERT_TRUE(RyStringNativeCopy(text, copy.out()));
            text = std::move(copy);
        }
        // Comes before any paragraph is fetched, as the styling below is for the paragraphs this
        // text makes.
        ASSERT_TRUE(field->SetText(0, text));
        if (random.OneIn(3)) Check(Write(*field, kRyPropertyTextFont, "Courier"));
        if (random.OneIn(3)) Check(Write(*field, kRyPropertyTextSize, "11"));
        if (random.OneIn(3)) Check(Write(*field, kRyPropertyForeColor, "10,20,30"));
        if (random.OneIn(4)) Check(Write(*field, kRyPropertyTextStyle, "bold"));
        RyParagraph *first = field->GetCardParagraphs(0);
        RyParagraph *p = first;
        do
        {
            StyleParagraph(random, *p);
            // A failed ASSERT in StyleParagraph returns from that helper alone, so the failure has
            // to be looked for here to stop the making of the field. The callers of MakeField look
            // again for the same reason.
            if (HasFatalFailure()) return;
            uint32_t length = p->GetLength();
            // Empty paragraphs get no runs, and one in four of the others is left without cuts or
            // run styles.
            if (length != 0 && random.Below(4) != 0)
            {
                RyBlock *run = p->EnsureBlocks();
                ASSERT_NE(run, nullptr);
                // Cuts from the start on, each run styled; a cut at a run's end leaves a run
                // spanning nothing.
                for (uint32_t at = 0; run != nullptr;)
                {
                    // Each run is 1 to 8 units long, save that the last ends with the paragraph.
                    // With length 10, a draw of 4 cuts at 5 and leaves [5, 10) as the next run; a
                    // draw of 6 then gives 12, so nothing is cut, after stays null and the loop
                    // ends once that run is styled.
                    uint32_t next = at + 1 + random.Below(8);
                    RyBlock *after = nullptr;
                    if (next < length) after = run->Split(next);
                    // The run already ends at next, so this second cut puts an empty run between
                    // it and after. The loop goes on at after, so StyleRun is never called on the
                    // empty one.
                    if (next < length && random.OneIn(12)) (void)run->Split(next);
                    StyleRun(random, *run);
                    if (HasFatalFailure()) return;
                    run = after;
                    at = next;
                }
            }
            // The paragraphs form a ring, the last leading back to the first, so the loop ends on
            // meeting first again. Testing at the end lets a field of one paragraph be styled too.
            p = p->GetNext();
        } while (p != first);
    }

    // The ranges the field is exported over: the whole text, then one drawn from the seed.
    std::vector<std::pair<uint32_t, uint32_t>> Ranges(uint64_t seed)
    {
        // A generator of its own, so the range does not hang on how many draws MakeField used and
        // both tests export a seed's field over the same ranges.
        Random random{seed ^ 0x5EED};
        RyOwned<RyString> whole;
        EXPECT_TRUE(field->ExportText(0, whole.out()));
        uint32_t length = RyStringGetLength(whole);
        // Start may lie one past the text and end well beyond it, and the two may be equal: for a
        // length of 10, start is 0 to 11 and end is start to start + 11. Adding 2 also keeps the
        // bound above 0 for an empty field.
        uint32_t start = random.Below(length + 2), end = start + random.Below(length + 2);
        return {{0, kRyFieldExportEnd}, {start, end}};
    }

    // Every export of the field as a line of digests, and the exports themselves.
    std::string Exports(uint64_t seed, std::string &r_bytes)
    {
        std::string line;
        for (auto [from, to] : Ranges(seed))
        {
            RyParagraph *first = field->GetCardParagraphs(0);
            // The order here is the order of the digests in the line: plain HTML, effective HTML,
            // RTF, first for the whole text and then for the drawn range, six in all after the
            // seed.
            std::string outputs[3];
            EXPECT_TRUE(RyFieldExportHtml(*field, first, from, to, false, outputs[0]));
            EXPECT_TRUE(RyFieldExportHtml(*field, first, from, to, true, outputs[1]));
            EXPECT_TRUE(RyFieldExportRtf(*field, first, from, to, outputs[2]));
            for (const std::string &output : outputs)
            {
                // A space, sixteen digits and the terminating null take 18 bytes.
                char digest[24];
                std::snprintf(digest, sizeof digest, " %016" PRIx64, Digest(output));
                line += digest;
                r_bytes += output + "\n";
            }
        }
        return line;
    }
};

TEST_F(FieldExportRecorded, GeneratedFieldsExportAsRecorded)
{
    std::vector<std::string> lines;
    std::vector<std::string> bytes;
    for (uint64_t seed = 1; seed <= kFields; seed++)
    {
        MakeField(seed);
        if (HasFatalFailure()) return;
        // Added together with the line, so that bytes[i] holds the exports whose digests are in
        // lines[i].
        bytes.emplace_back();
        lines.push_back(std::to_string(seed) + Exports(seed, bytes.back()));
    }
    // When recording, the test ends after writing and compares nothing.
    if (const char *record = std::getenv("RY_EXPORT_DIGESTS_RECORD"))
    {
        std::ofstream out(record, std::ios::binary);
        for (const std::string &line : lines)
            out << line << "\n";
        return;
    }
    std::ifstream recorded(std::filesystem::path(RY_HTML_CHECKER).parent_path() /
                           "export_digests.txt");
    std::string line;
    size_t index = 0, differing = 0;
    while (std::getline(recorded, line))
    {
        // Stops before lines[index] would be read past its end.
        ASSERT_LT(index, lines.size()) << "more digests recorded than fields made";
        // Every differing line is counted, but only the first five are reported and written out:
        // at the sixth, differing++ yields 5 and the test fails, yet the count becomes 6.
        if (line != lines[index] && differing++ < 5)
        {
            std::filesystem::create_directories(RY_FIELD_TEST_OUTPUT);
            // Seeds start at 1 and index at 0, so index + 1 is the seed that makes this field
            // again.
            std::string path = std::string(RY_FIELD_TEST_OUTPUT) + "/export_recorded_" +
                               std::to_string(index + 1) + ".txt";
            std::ofstream(path, std::ios::binary) << bytes[index];
            ADD_FAILURE() << "field " << index + 1 << " exports otherwise than recorded:\n  "
                          << line << "\n  " << lines[index] << "\nits exports: " << path;
        }
        index++;
    }
    // Catches a recorded file that is short or could not be opened; in the latter case the loop
    // reads nothing and index is still 0.
    EXPECT_EQ(index, lines.size()) << "digests recorded for every field";
    EXPECT_EQ(differing, 0u);
}

// The writers' data form, which the htmlText and rtfText properties answer, holds the bytes of
// their string form for every field and range.
TEST_F(FieldExportRecorded, TheDataFormHoldsTheStringFormsBytes)
{
    for (uint64_t seed = 1; seed <= kFields; seed++)
    {
        MakeField(seed);
        if (HasFatalFailure()) return;
        // Form 0 is plain HTML, 1 effective HTML and 2 RTF.
        for (auto [from, to] : Ranges(seed))
            for (int form = 0; form < 3; form++)
            {
                RyParagraph *first = field->GetCardParagraphs(0);
                std::string text;
                RyOwned<RyData> data;
                if (form == 2)
                {
                    ASSERT_TRUE(RyFieldExportRtf(*field, first, from, to, text));
                    ASSERT_TRUE(RyFieldExportRtf(*field, first, from, to, data.out()));
                }
                else
                {
                    ASSERT_TRUE(RyFieldExportHtml(*field, first, from, to, form == 1, text));
                    ASSERT_TRUE(RyFieldExportHtml(*field, first, from, to, form == 1, data.out()));
                }
                // Built from pointer and length, so a null byte within the data would be compared
                // and not end the string.
                ASSERT_EQ(std::string(reinterpret_cast<const char *>(RyDataGetBytePtr(data)),
                                      RyDataGetLength(data)),
                          text)
                    << "field " << seed << " form " << form << " from " << from << " to " << to;
            }
    }
}

} // namespace
