#include <gtest/gtest.h>

#include <vector>

#include "foundation/strings/utf16.h"
#include "foundation/tests/unicode_test_data.h"
#include "foundation/text/unicode.h"
#include "foundation/values/memory.h"

namespace
{

using Normaliser = bool (*)(const char16_t *, uint32_t, char16_t *&, uint32_t &);
using Tester = bool (*)(const char16_t *, uint32_t);

struct Form
{
    const char *name;
    Normaliser normalise;
    Tester is_normalised;
};

const Form kForms[] = {
    {"NFC", RyUnicodeNormaliseNFC, RyUnicodeIsNormalisedNFC},
    {"NFD", RyUnicodeNormaliseNFD, RyUnicodeIsNormalisedNFD},
    {"NFKC", RyUnicodeNormaliseNFKC, RyUnicodeIsNormalisedNFKC},
    {"NFKD", RyUnicodeNormaliseNFKD, RyUnicodeIsNormalisedNFKD},
};

std::u16string Normalised(const Form &form, const std::u16string &text)
{
    char16_t *units = nullptr;
    uint32_t count = 0;
    EXPECT_TRUE(form.normalise(text.data(), uint32_t(text.size()), units, count));
    std::u16string result(units, count);
    RyMemoryDeallocate(units);
    return result;
}

std::string Hex(const std::u16string &text)
{
    std::string hex;
    char cell[8];
    for (char16_t unit : text)
    {
        std::snprintf(cell, sizeof cell, "%04X ", unsigned(unit));
        hex += cell;
    }
    return hex;
}

// Unicode's own conformance file: for each row c1;c2;c3;c4;c5, NFC of c1 to c3 is c2 and of c4
// and c5 is c4; NFD of c1 to c3 is c3 and of c4 and c5 is c5; NFKC of all five is c4 and NFKD
// c5. Every code point that no row lists on its own is its own form in all four.
TEST(UnicodeNormalise, MatchesNormalizationTest)
{
    std::vector<std::string> lines = ReadUnicodeDataLines(RY_NORMALIZATION_TEST_FILE);
    ASSERT_GT(lines.size(), 10000u);
    // A space composes with nothing, so a long run of letters and a space leave the rest of the
    // text as it is, while taking the normalisers through their handling of an unchanged start.
    const std::u16string prefix = std::u16string(40, u'x') + u" ";
    std::vector<bool> listed(0x110000);
    for (const std::string &line : lines)
    {
        std::vector<std::string> fields = SplitUnicodeFields(line, ';');
        ASSERT_GE(fields.size(), 5u) << line;
        std::u16string c[5];
        for (int i = 0; i < 5; i++)
            c[i] = ParseUnits(fields[i]);
        // expected[form][column]: the column whose text is the form of column i.
        const int expected[4][5] = {
            {1, 1, 1, 3, 3}, {2, 2, 2, 4, 4}, {3, 3, 3, 3, 3}, {4, 4, 4, 4, 4}};
        for (int f = 0; f < 4; f++)
        {
            const Form &form = kForms[f];
            for (int i = 0; i < 5; i++)
            {
                const std::u16string &want = c[expected[f][i]];
                std::u16string got = Normalised(form, c[i]);
                ASSERT_TRUE(got == want) << Hex(got) << "instead of " << Hex(want) << " for "
                                         << form.name << " of column " << i + 1 << " in " << line;
                ASSERT_EQ(form.is_normalised(c[i].data(), uint32_t(c[i].size())), c[i] == want)
                    << form.name << " test of column " << i + 1 << " in " << line;
            }
            ASSERT_TRUE(Normalised(form, prefix + c[0]) == prefix + c[expected[f][0]])
                << form.name << " after a prefix in " << line;
        }
        std::vector<uint32_t> first = ParseCodepoints(fields[0]);
        if (first.size() == 1) listed[first[0]] = true;
    }
    // The unlisted code points, each after a space so that none can combine with another.
    std::u16string unlisted(3 * listed.size(), u' ');
    size_t length = 0;
    for (uint32_t codepoint = 0; codepoint < listed.size(); codepoint++)
    {
        if (RyUtf16IsSurrogate(codepoint) || listed[codepoint]) continue;
        length++;
        length += RyUtf16Encode(codepoint, &unlisted[length]);
    }
    unlisted.resize(length);
    for (const Form &form : kForms)
    {
        EXPECT_TRUE(Normalised(form, unlisted) == unlisted) << form.name;
        EXPECT_TRUE(form.is_normalised(unlisted.data(), uint32_t(unlisted.size()))) << form.name;
    }
}

TEST(UnicodeNormalise, HandlesTheEdges)
{
    struct Row
    {
        int form;
        std::u16string text;
        std::u16string normal;
    } rows[] = {
        {3, u"\uFB01", u"fi"},
        {0, u"e\u0301", u"\u00E9"},
        {0, u"", u""},
        // A long unchanged run whose last letter takes the mark that follows it.
        {0, std::u16string(1000, u'a') + u"\u0308", std::u16string(999, u'a') + u"\u00E4"},
        // Marks and characters that NFC changes inside long runs, low and high in the plane.
        {0, std::u16string(40, u'a') + u"\u0301" + std::u16string(40, u'b'),
         std::u16string(39, u'a') + u"\u00E1" + std::u16string(40, u'b')},
        {0, std::u16string(40, u'a') + u"\uF900" + std::u16string(40, u'b'),
         std::u16string(40, u'a') + u"\u8C48" + std::u16string(40, u'b')},
        // A character that NFC excludes from composition grows the text.
        {0, u"x\u0958\u0958", u"x\u0915\u093C\u0915\u093C"},
        {0, std::u16string(40, u'a') + u"\u0958", std::u16string(40, u'a') + u"\u0915\u093C"},
        // An unpaired surrogate is left as it stands.
        {0,
         u"a\xD800"
         u"b",
         u"a\xD800"
         u"b"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Hex(Normalised(kForms[row.form], row.text)), Hex(row.normal))
            << kForms[row.form].name << " of " << Hex(row.text);
}

} // namespace
