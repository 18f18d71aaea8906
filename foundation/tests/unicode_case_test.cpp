/*
 * Checks case folding and case mapping against Unicode data and hand-picked text. Single code
 * points are compared with CaseFolding.txt over the whole code space, and runs of UTF-16 go
 * through the locale-aware mappers and the fold function. The run functions return a newly
 * allocated buffer and a count, and the tests free that buffer after copying it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/strings/strings.h"
#include "foundation/tests/unicode_test_data.h"
#include "foundation/text/locale.h"
#include "foundation/text/unicode.h"
#include "foundation/values/memory.h"

namespace
{

// Simple case folding, against Unicode's CaseFolding.txt: the C and S mappings, and every other
// code point folds to itself.
TEST(UnicodeCase, SimpleFoldingMatchesCaseFolding)
{
    // Starts as the identity, because the data file lists just the code points that change.
    std::vector<uint32_t> folds(0x110000);
    for (uint32_t codepoint = 0; codepoint < folds.size(); codepoint++)
        folds[codepoint] = codepoint;
    size_t mappings = 0;
    for (const std::string &line : ReadUnicodeDataLines(UnicodeDataPath("CaseFolding.txt")))
    {
        std::vector<std::string> fields = SplitUnicodeFields(line, ';');
        ASSERT_GE(fields.size(), 3u) << line;
        // Splitting at the semicolon leaves the space before the status letter. Rows with other
        // letters are passed over, such as the full foldings that yield several code points.
        if (fields[1] == " C" || fields[1] == " S")
        {
            folds[ParseCodepoints(fields[0])[0]] = ParseCodepoints(fields[2])[0];
            mappings++;
        }
    }
    // An empty or unreadable file would otherwise leave the identity as the expected result.
    ASSERT_GT(mappings, 1000u);
    for (uint32_t codepoint = 0; codepoint < folds.size(); codepoint++)
        if (RyUnicodeGetCodepointProperty(codepoint, 82) != folds[codepoint])
            FAIL() << std::hex << codepoint;
}

using Mapper = bool (*)(RyLocaleRef, const char16_t *, uint32_t, char16_t *&, uint32_t &);

std::u16string Mapped(Mapper mapper, RyLocaleRef locale, const std::u16string &text)
{
    char16_t *units = nullptr;
    uint32_t count = 0;
    EXPECT_TRUE(mapper(locale, text.data(), uint32_t(text.size()), units, count));
    // The NUL lies just past the count and is not part of the result, so an empty text still
    // returns a buffer.
    EXPECT_EQ(units[count], 0) << "the result ends with a NUL unit";
    std::u16string result(units, count);
    RyMemoryDeallocate(units);
    return result;
}

TEST(UnicodeCase, MapsRunsUnderALocale)
{
    RyLocaleRef turkish;
    ASSERT_TRUE(RyLocaleCreateWithName(RySTR("tr_TR"), turkish));
    struct Row
    {
        Mapper mapper;
        RyLocaleRef locale;
        std::u16string text;
        std::u16string mapped;
    } rows[] = {
        {RyUnicodeLowercase, turkish, u"I", u"\u0131"},
        {RyUnicodeLowercase, nullptr, u"I", u"i"},
        {RyUnicodeUppercase, turkish, u"i", u"\u0130"},
        // Longer than the text: the buffer grows.
        {RyUnicodeUppercase, kRyDefaultLocale, u"stra\u00DFe", u"STRASSE"},
        {RyUnicodeLowercase, kRyDefaultLocale, u"\u0130", u"i\u0307"},
        {RyUnicodeTitlecase, kRyDefaultLocale, u"hello wORLD", u"Hello World"},
        {RyUnicodeLowercase, kRyDefaultLocale, u"", u""},
    };
    for (const Row &row : rows)
        EXPECT_TRUE(Mapped(row.mapper, row.locale, row.text) == row.mapped);
    // The locale is a bare reference without an owning wrapper, so it is released by hand once the
    // rows are done.
    RyLocaleRelease(turkish);
}

TEST(UnicodeCase, FoldIsTheSimpleLowercaseMapping)
{
    // 0130 folds to a lone i here, where the lowercase mapper gives i and 0307. The pair D801 DC00
    // is 10400 and folds to 10428, written D801 DC28, while a lone surrogate is kept as it is.
    struct Row
    {
        std::u16string text;
        std::u16string folded;
    } rows[] = {
        {u"\u00C0B", u"\u00E0b"},
        // One code point for one: no expansion, and the capital sharp s lowercases.
        {u"\u0130\u1E9E", u"i\u00DF"},
        {u"\xD801\xDC00z", u"\xD801\xDC28z"},
        {u"\xD801", u"\xD801"},
        {u"", u""},
    };
    for (const Row &row : rows)
    {
        char16_t *units = nullptr;
        uint32_t count = 0;
        ASSERT_TRUE(RyUnicodeFold(row.text.data(), uint32_t(row.text.size()), units, count));
        EXPECT_TRUE(std::u16string(units, count) == row.folded);
        RyMemoryDeallocate(units);
    }
}

} // namespace
