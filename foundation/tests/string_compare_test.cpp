// String comparison, hashing, search, case mapping and normalised copies.
#include <gtest/gtest.h>

#include <string>

#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/string_internal.h"
#include "foundation/tests/test_support.h"
#include "foundation/text/locale.h"
#include "foundation/text/unicode.h"
#include "foundation/values/name.h"

namespace
{

// Listed by numeric value, 0 to 3, because the equality table below is indexed by option.
// Normalized accepts canonically equivalent spellings, caseless ignores case, and folded does
// both.
constexpr RyStringOptions kAllOptions[] = {kRyStringOptionExact, kRyStringOptionNormalized,
                                           kRyStringOptionCaseless, kRyStringOptionFolded};

// UTF-16 storage whatever the text, made without checking whether it could be native.
RyOwned<RyString> MakeUnicode(const std::u16string &text)
{
    // Plain letters such as Hello can thus be held in UTF-16 and compared with the same text in
    // native storage.
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateUnicodeWithChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

// Copies by pointer and length, so the result needs no terminator and is unaffected by later
// changes to the string.
std::string NativeOf(RyStringRef string)
{
    uint32_t length;
    const char *chars = RyStringGetNativeCharPtrAndLength(string, length);
    return std::string(chars, length);
}

} // namespace

TEST(StringCompare, EqualityAndHashAcrossStorageForms)
{
    struct Row
    {
        const char *what;
        // The two sides may use different storage forms, which must not change the answer for the
        // same text.
        RyOwned<RyString> left;
        RyOwned<RyString> right;
        // Equality under options 0 to 3.
        bool equal[4];
    };
    Row rows[] = {
        {"letters of two cases", MakeNative("ABC"), MakeNative("abc"), {false, false, true, true}},
        {"Y with diaeresis", MakeNative("\x9F"), MakeNative("\xFF"), {false, false, true, true}},
        {"native and UTF-16 copies",
         MakeNative("Hello"),
         MakeUnicode(u"Hello"),
         {true, true, true, true}},
        {"caseless across forms",
         MakeNative("hello"),
         MakeUnicode(u"HELLO"),
         {false, false, true, true}},
        {"decomposed and precomposed e acute",
         MakeUnicode(u"e\u0301"),
         MakeNative("\xE9"),
         {false, true, false, true}},
        {"decomposed letters in both forms",
         MakeUnicode(u"E\u0301tude"),
         MakeUnicode(u"\u00E9TUDE"),
         {false, false, false, true}},
        {"k and the Kelvin sign, native and UTF-16",
         MakeNative("k"),
         MakeUnicode(u"\u212A"),
         {false, false, false, true}},
        {"k and the Kelvin sign, both UTF-16",
         MakeUnicode(u"k\u4E00"),
         MakeUnicode(u"\u212A\u4E00"),
         {false, false, true, true}},
        {"the micro sign in both forms",
         MakeNative("\xB5"),
         MakeUnicode(u"\u00B5"),
         {true, true, true, true}},
        {"the micro sign and the Greek mu",
         MakeUnicode(u"\u00B5\u4E00"),
         MakeUnicode(u"\u03BC\u4E00"),
         {false, false, true, true}},
        {"the sharp s keeps its own case",
         MakeNative("stra\xDF"
                    "e"),
         MakeUnicode(u"STRASSE"),
         {false, false, false, false}},
        {"one side empty", MakeNative(""), MakeUnicode(u"\u0301"), {false, false, false, false}},
        {"a surrogate pair and a lone surrogate",
         MakeUnicode(u"\xD801\xDC00"),
         MakeUnicode(u"\xD801"),
         {false, false, false, false}},
        {"Deseret letters of two cases",
         MakeUnicode(u"\xD801\xDC00"),
         MakeUnicode(u"\xD801\xDC28"),
         {false, false, true, true}},
    };
    for (Row &row : rows)
        for (RyStringOptions options : kAllOptions)
        {
            // Works because the option values are 0 to 3, the same as the columns of the table.
            bool expected = row.equal[options];
            EXPECT_EQ(RyStringIsEqualTo(row.left, row.right, options), expected)
                << row.what << " under option " << options;
            // Equality must not depend on which side is native, so each row is tried both ways
            // round.
            EXPECT_EQ(RyStringIsEqualTo(row.right, row.left, options), expected)
                << row.what << " reversed, under option " << options;
            // Equal strings must hash alike and compare as 0. Unequal strings may share a hash, so
            // nothing more is asked of them.
            if (!expected) continue;
            EXPECT_EQ(RyStringHash(row.left, options), RyStringHash(row.right, options))
                << row.what << " under option " << options;
            EXPECT_EQ(RyStringCompareTo(row.left, row.right, options), 0) << row.what;
        }
}

// Every native byte and its UTF-16 form are one text under every option, and the native
// tables are Unicode's simple case mappings wherever the mapped character is native.
TEST(StringCompare, EveryNativeByteMatchesUnicode)
{
    // The counter is wider than a byte so that the loop can end: an 8-bit counter would wrap from
    // 255 to 0 and stay below 256.
    for (uint32_t byte = 1; byte < 256; byte++)
    {
        char native = char(byte);
        // Byte and code point differ for part of the range: byte 0x80, for example, is the euro
        // sign, U+20AC.
        uint32_t codepoint = RyNativeCharMapToUnicode(native);
        RyOwned<RyString> narrow = MakeNative(std::string(1, native));
        RyOwned<RyString> wide = MakeUnicode(std::u16string(1, char16_t(codepoint)));
        RyOwned<RyString> lower = MakeNative(std::string(1, RyNativeCharLowercase(native)));
        RyOwned<RyString> upper_wide =
            MakeUnicode(std::u16string(1, RyNativeCharMapToUnicode(RyNativeCharUppercase(native))));
        for (RyStringOptions options : kAllOptions)
        {
            ASSERT_TRUE(RyStringIsEqualTo(narrow, wide, options)) << byte;
            ASSERT_EQ(RyStringHash(narrow, options), RyStringHash(wide, options))
                << "byte " << byte << " under option " << options;
        }
        // The lowercase byte and the UTF-16 capital must hash alike, so the caseless hash has to
        // bring both storage forms to one case before mixing them in. For the letter a this
        // compares native a with UTF-16 A.
        ASSERT_EQ(RyStringHash(lower, kRyStringOptionCaseless),
                  RyStringHash(upper_wide, kRyStringOptionCaseless))
            << byte;

        const struct
        {
            uint32_t property;
            char mapped;
        } mappings[] = {{kRyUnicodePropertySimpleLowercaseMapping, RyNativeCharLowercase(native)},
                        {kRyUnicodePropertySimpleUppercaseMapping, RyNativeCharUppercase(native)}};
        bool cased = false;
        for (const auto &mapping : mappings)
        {
            // For byte 0xFF the uppercase is U+0178, which is native 0x9F, so 0x9F is expected.
            // For 0xB5, the micro sign, it is U+039C, which has no native byte, so 0xB5 itself is
            // expected.
            char expected = native;
            // The result can lie beyond 16 bits, so it is compared with 0xFFFF before the cast to
            // char16_t, which would otherwise cut it to an unrelated character.
            uint32_t target = RyUnicodeGetCodepointProperty(codepoint, mapping.property);
            // A byte whose mapped character has no native byte stays unchanged.
            if (target > 0xFFFF || !RyUnicodeCharMapToNative(char16_t(target), expected))
                expected = native;
            ASSERT_EQ(mapping.mapped, expected) << "byte " << byte;
            // A byte is cased as soon as one of the two mappings leads to another native byte. The
            // micro sign is therefore not cased here, although Unicode gives it a capital.
            cased |= expected != native;
        }
        ASSERT_EQ(RyNativeCharIsCased(native), cased) << byte;
    }
}

TEST(StringCompare, HashIsFnv1aOfTheUtf16Bytes)
{
    // FNV-1a of the six bytes 61 00 62 00 63 00.
    EXPECT_EQ(RyStringHash(MakeNative("abc"), kRyStringOptionExact), 0xAE1E997Du);
    // The capitals are brought to abc before hashing, from native storage here and from UTF-16 on
    // the next line, so both give the hash of abc.
    EXPECT_EQ(RyStringHash(MakeNative("ABC"), kRyStringOptionCaseless), 0xAE1E997Du);
    EXPECT_EQ(RyStringHash(MakeUnicode(u"ABC"), kRyStringOptionFolded), 0xAE1E997Du);
    // The exact hash keeps case, so the same capitals hash differently here.
    EXPECT_NE(RyStringHash(MakeNative("ABC"), kRyStringOptionExact), 0xAE1E997Du);
}

TEST(StringCompare, Ordering)
{
    struct Row
    {
        RyOwned<RyString> left;
        RyOwned<RyString> right;
        RyStringOptions options;
        // Just the direction is compared: -1, 0 or 1.
        int sign;
    };
    // The first two rows hold the same characters and give opposite orders: as bytes 0x80 is below
    // 0xFF, as code points U+20AC is above U+00FF. Without case c sorts before d, but exactly a,
    // 0x61, sorts after A, 0x41. A text sorts after its own prefix. In the last row e, 0x65, is
    // below 0xE9, so the decomposed spelling comes first unless it is normalised.
    Row rows[] = {
        // Native order is the order of the code page's bytes, UTF-16 order that of code points.
        {MakeNative("\x80"), MakeNative("\xFF"), kRyStringOptionExact, -1},
        {MakeUnicode(u"\u20AC"), MakeUnicode(u"\u00FF"), kRyStringOptionExact, 1},
        {MakeNative("abc"), MakeNative("ABD"), kRyStringOptionCaseless, -1},
        {MakeNative("abc"), MakeNative("ABD"), kRyStringOptionExact, 1},
        {MakeNative("abc"), MakeNative("ab"), kRyStringOptionExact, 1},
        {MakeUnicode(u"ab"), MakeNative("abc"), kRyStringOptionExact, -1},
        {MakeUnicode(u"e\u0301"), MakeNative("\xE9"), kRyStringOptionNormalized, 0},
        {MakeUnicode(u"e\u0301"), MakeNative("\xE9"), kRyStringOptionExact, -1},
    };
    for (Row &row : rows)
    {
        int32_t result = RyStringCompareTo(row.left, row.right, row.options);
        // Reduces a result of whatever size to its sign, so 7 becomes 1 and -3 becomes -1.
        EXPECT_EQ((result > 0) - (result < 0), row.sign)
            << TextOf(row.left).size() << " " << int(row.options);
    }
}

TEST(StringCompare, SubstringsAndCharacterBuffers)
{
    // Hello takes units 1 to 5, between two characters that have no native byte. Ranges are an
    // offset and a length.
    RyOwned<RyString> mixed = MakeString(u"\u4E00Hello\u4E01");
    RyOwned<RyString> hello = MakeNative("hello");
    // The range holds native text although the whole string cannot be native.
    EXPECT_TRUE(RyStringSubstringIsEqualTo(mixed, {1, 5}, hello, kRyStringOptionCaseless));
    EXPECT_FALSE(RyStringSubstringIsEqualTo(mixed, {1, 5}, hello, kRyStringOptionExact));
    EXPECT_TRUE(RyStringSubstringIsEqualToCString(mixed, {1, 5}, "Hello", kRyStringOptionExact));
    // The range {1, 3} is Hel, and the count of 3 takes just HEL from HELP.
    EXPECT_TRUE(
        RyStringSubstringIsEqualToNativeChars(mixed, {1, 3}, "HELP", 3, kRyStringOptionCaseless));
    EXPECT_TRUE(RyStringSubstringIsEqualToSubstring(mixed, {2, 0xFFFFFFFF}, hello, {1, 100},
                                                    kRyStringOptionExact) == false);
    EXPECT_TRUE(
        RyStringSubstringIsEqualToSubstring(mixed, {2, 4}, hello, {1, 100}, kRyStringOptionExact));
    EXPECT_TRUE(
        RyStringIsEqualToCString(MakeUnicode(u"na\u00EFve"), "NA\xCFVE", kRyStringOptionCaseless));
    // The single native byte equals two UTF-16 units here, so lengths cannot be used to reject a
    // match under a normalising option.
    EXPECT_TRUE(RyStringIsEqualToNativeChars(MakeUnicode(u"e\u0301"), "\xE9", 1,
                                             kRyStringOptionNormalized));
    // Without normalising, a native side never matches the Kelvin sign, as in the equality table.
    EXPECT_FALSE(RyStringIsEqualToCString(MakeString(u"\u212A"), "k", kRyStringOptionCaseless));
}

TEST(StringCompare, PrefixesAndSuffixes)
{
    struct Row
    {
        const char *what;
        RyOwned<RyString> subject;
        RyOwned<RyString> affix;
        RyStringOptions options;
        bool begins;
        // Counted in units of the subject, not of the affix, so that a caller can cut the subject
        // there.
        uint32_t begin_length;
        bool ends;
        uint32_t end_length;
    };
    Row rows[] = {
        {"native", MakeNative("Hello"), MakeNative("HE"), kRyStringOptionCaseless, true, 2, false,
         0},
        {"native, longer affix", MakeNative("He"), MakeNative("Hello"), kRyStringOptionExact, false,
         0, false, 0},
        {"empty affix", MakeNative("abc"), MakeNative(""), kRyStringOptionExact, true, 0, true, 0},
        {"sharp s against SS", MakeUnicode(u"Stra\u00DFe"), MakeUnicode(u"STRASSE"),
         kRyStringOptionCaseless, false, 0, false, 0},
        {"decomposed subject", MakeUnicode(u"e\u0301te\u0301"), MakeNative("\xE9"),
         kRyStringOptionNormalized, true, 2, true, 2},
        {"caseless across forms", MakeUnicode(u"ABCabc"), MakeNative("abc"),
         kRyStringOptionCaseless, true, 3, true, 3},
        {"a native subject never holds the Kelvin sign", MakeNative("kk"), MakeUnicode(u"\u212A"),
         kRyStringOptionCaseless, false, 0, false, 0},
    };
    for (Row &row : rows)
    {
        // No row expects 99, so a match that left the length unwritten would be noticed.
        uint32_t length = 99;
        EXPECT_EQ(RyStringBeginsWith(row.subject, row.affix, row.options, &length), row.begins)
            << row.what;
        // The length has a meaning only after a match, so it is not compared otherwise.
        if (row.begins)
        {
            EXPECT_EQ(length, row.begin_length) << row.what;
        }
        EXPECT_EQ(RyStringEndsWith(row.subject, row.affix, row.options, &length), row.ends)
            << row.what;
        if (row.ends)
        {
            EXPECT_EQ(length, row.end_length) << row.what;
        }
        // Callers that do not need the length may pass null and must get the same answer.
        EXPECT_EQ(RyStringBeginsWith(row.subject, row.affix, row.options, nullptr), row.begins);
    }
    EXPECT_TRUE(RyStringBeginsWithCString(MakeUnicode(u"Hello"), "hel", kRyStringOptionCaseless));
    EXPECT_TRUE(RyStringEndsWithCString(MakeNative("Hello"), "LLO", kRyStringOptionCaseless));
    EXPECT_FALSE(RyStringEndsWithCString(MakeNative("Hello"), "LLO", kRyStringOptionExact));

    uint32_t length;
    RyOwned<RyString> subject = MakeNative("xxHELLO worldxx");
    // From offset 2 the subject reads HELLO worldxx. It shares the six characters of hello and the
    // space with the prefix, then w meets t. The result is false because the whole prefix did not
    // match, yet the length still tells how far it went.
    EXPECT_FALSE(RyStringSharedPrefix(subject, {2, 0xFFFFFFFF}, MakeUnicode(u"hello there"),
                                      kRyStringOptionCaseless, length));
    EXPECT_EQ(length, 6u);
    // The range stops after HEL, which covers the whole prefix, so this is true with length 3.
    EXPECT_TRUE(
        RyStringSharedPrefix(subject, {2, 3}, MakeNative("hel"), kRyStringOptionCaseless, length));
    EXPECT_EQ(length, 3u);
    // The first 13 characters end in world. The space and world agree from the back, six
    // characters, and then O meets a.
    EXPECT_FALSE(RyStringSharedSuffix(subject, {0, 13}, MakeNative("a world"), kRyStringOptionExact,
                                      length));
    EXPECT_EQ(length, 6u);
    // The shared suffix is one native byte but two units of the subject, e and U+0301.
    EXPECT_TRUE(RyStringSharedSuffix(MakeUnicode(u"cafe\u0301"), {0, 0xFFFFFFFF},
                                     MakeNative("\xE9"), kRyStringOptionNormalized, length));
    EXPECT_EQ(length, 2u);
}

TEST(StringCompare, IndexSearches)
{
    struct Row
    {
        const char *what;
        RyOwned<RyString> subject;
        RyOwned<RyString> pattern;
        RyStringOptions options;
        // The earliest offset at which RyStringFirstIndexOf may find a match.
        uint32_t after;
        // A match found by RyStringLastIndexOf must end at or before this offset. With 5 in
        // abcabc, the bc at 4 would end at 6, so the answer is 1.
        uint32_t before;
        // UINT32_MAX: not found.
        uint32_t first;
        uint32_t last;
    };
    const uint32_t kNone = UINT32_MAX;
    std::string long_text(100, 'x');
    // With y in front, the subject has 101 characters and the pattern 70, so matches start at 1 to
    // 31, and 31 + 70 is exactly the end.
    std::string long_pattern(70, 'X');
    // A start beyond the end is simply not found. An empty pattern is never found either, although
    // an empty affix does match in the prefix tests. In the decomposed row each word takes five
    // units, so the second one starts at 6 after the space.
    Row rows[] = {
        {"native", MakeNative("abcabc"), MakeNative("bc"), kRyStringOptionExact, 0, 6, 1, 4},
        {"native, after and before", MakeNative("abcabc"), MakeNative("bc"), kRyStringOptionExact,
         2, 5, 4, 1},
        {"native caseless one byte", MakeNative("xAyA"), MakeNative("a"), kRyStringOptionCaseless,
         0, 4, 1, 3},
        {"native caseless, uncased pattern", MakeNative("a-b-"), MakeNative("-"),
         kRyStringOptionCaseless, 0, 4, 1, 3},
        {"native caseless, long pattern", MakeNative("y" + long_text), MakeNative(long_pattern),
         kRyStringOptionCaseless, 0, 101, 1, 31},
        {"native caseless Y with diaeresis", MakeNative("a\xFF"), MakeNative("\x9F"),
         kRyStringOptionCaseless, 0, 2, 1, 1},
        {"UTF-16 subject, native pattern", MakeUnicode(u"\u4E00Ab\u4E00ab"), MakeNative("AB"),
         kRyStringOptionCaseless, 0, 6, 1, 4},
        {"native subject, UTF-16 pattern", MakeNative("xab"), MakeUnicode(u"AB"),
         kRyStringOptionCaseless, 0, 3, 1, 1},
        {"a pattern with no native form", MakeNative("k"), MakeUnicode(u"\u212A"),
         kRyStringOptionCaseless, 0, 1, kNone, kNone},
        {"decomposed subject", MakeUnicode(u"cafe\u0301 cafe\u0301"), MakeNative("caf\xE9"),
         kRyStringOptionNormalized, 0, 11, 0, 6},
        {"after beyond the end", MakeNative("abc"), MakeNative("a"), kRyStringOptionExact, 9, 0,
         kNone, kNone},
        {"empty pattern", MakeNative("abc"), MakeNative(""), kRyStringOptionExact, 0, 3, kNone,
         kNone},
    };
    for (Row &row : rows)
    {
        // The failure value doubles as the start value, so a search that finds nothing must not
        // leave some other index behind.
        uint32_t index = kNone;
        EXPECT_EQ(RyStringFirstIndexOf(row.subject, row.pattern, row.after, row.options, index),
                  row.first != kNone)
            << row.what;
        EXPECT_EQ(index, row.first) << row.what;
        index = kNone;
        EXPECT_EQ(RyStringLastIndexOf(row.subject, row.pattern, row.before, row.options, index),
                  row.last != kNone)
            << row.what;
        EXPECT_EQ(index, row.last) << row.what;
        // RyStringContains takes no start offset, so it is comparable only with the rows that
        // search from 0.
        if (row.after == 0)
        {
            EXPECT_EQ(RyStringContains(row.subject, row.pattern, row.options), row.first != kNone)
                << row.what;
        }
    }

    uint32_t index = 0;
    // The range {1, 3} covers bab. The match is reported from the start of the string, as 2, not
    // from the start of the range.
    EXPECT_TRUE(RyStringFirstIndexOfStringInRange(MakeNative("abab"), MakeNative("ab"), {1, 3},
                                                  kRyStringOptionExact, index));
    EXPECT_EQ(index, 2u);
    // One unit shorter, the range ends at 3, and the match at 2 would end at 4. A match has to lie
    // wholly inside the range.
    EXPECT_FALSE(RyStringFirstIndexOfStringInRange(MakeNative("abab"), MakeNative("ab"), {1, 2},
                                                   kRyStringOptionExact, index));
    // The range covers aba, so the later ab at 2 does not fit and the one at 0 is the last.
    EXPECT_TRUE(RyStringLastIndexOfStringInRange(MakeUnicode(u"abab\u4E00"), MakeNative("AB"),
                                                 {0, 3}, kRyStringOptionCaseless, index));
    EXPECT_EQ(index, 0u);
    // The range {1, 2} is bc. The cd of the next check begins inside the range but ends outside
    // it.
    EXPECT_TRUE(RyStringSubstringContains(MakeNative("abcd"), {1, 2}, MakeNative("bc"),
                                          kRyStringOptionExact));
    EXPECT_FALSE(RyStringSubstringContains(MakeNative("abcd"), {1, 2}, MakeNative("cd"),
                                           kRyStringOptionExact));
}

// The direct search from an offset answers as the range search from there to the end, over both
// storage forms, empty strings, repeated first bytes and surrogate pairs.
TEST(StringCompare, UnitSearchFromAnOffsetEqualsTheRangeSearch)
{
    struct Row
    {
        RyOwned<RyString> subject;
        RyOwned<RyString> pattern;
    };
    // U+1F600 is stored as the units D83D DE00, so the pattern \xDE00 starts in the middle of a
    // pair. The rows state no results: the range search is the reference, and the direct search
    // has to agree with it even there.
    Row rows[] = {
        {MakeNative("abcabcab"), MakeNative("b")},
        {MakeNative("abcabcab"), MakeNative("cab")},
        {MakeNative("aaab"), MakeNative("aab")},
        {MakeNative("abc"), MakeNative("abcd")},
        {MakeNative("abc"), MakeNative("")},
        {MakeNative(""), MakeNative("a")},
        {MakeNative(""), MakeNative("")},
        {MakeNative("Abc"), MakeNative("a")},
        {MakeNative("caf\xE9 caf\xE9"), MakeNative("\xE9")},
        {MakeUnicode(u"caf\u00E9 cafe\u0301"), MakeNative("caf\xE9")},
        {MakeUnicode(u"a\U0001F600b\U0001F600"), MakeUnicode(u"\U0001F600")},
        {MakeUnicode(u"a\U0001F600b\U0001F600"), MakeUnicode(u"\xDE00")},
        {MakeUnicode(u"a\U0001F600b"), MakeNative("b")},
        {MakeNative("ab"), MakeUnicode(u"\U0001F600")},
        {MakeUnicode(u"\u4E00a\u4E00a"), MakeUnicode(u"\u4E00a")},
    };
    // The offset runs to one past the length, so for abc it takes 0 to 4 and covers both the end
    // itself and a start beyond it.
    for (Row &row : rows)
        for (uint32_t from = 0; from <= RyStringGetLength(row.subject) + 1; from++)
        {
            uint32_t expected = 0xFFFFFFFF, index = 0xFFFFFFFF;
            bool found = RyStringFirstIndexOfStringInRange(
                row.subject, row.pattern, {from, 0xFFFFFFFF}, kRyStringOptionExact, expected);
            // The length 0xFFFFFFFF in the reference search means up to the end, which is what a
            // search from an offset covers.
            EXPECT_EQ(RyStringFirstIndexOfUnitsFrom(row.subject, row.pattern, from, index), found)
                << RyStringGetLength(row.subject) << " units, from " << from;
            // The indexes are compared only after a match, as a failed search gives no position to
            // agree on.
            if (found)
            {
                EXPECT_EQ(index, expected) << "from " << from;
            }
        }
}

TEST(StringCompare, CodepointSearches)
{
    struct Row
    {
        const char *what;
        RyOwned<RyString> subject;
        // A code point, not a native byte: 0x80 asks for U+0080, while the native byte \x80 is the
        // euro sign and is found as 0x20AC.
        uint32_t codepoint;
        RyStringOptions options;
        uint32_t first;
        uint32_t last;
        uint32_t count;
    };
    const uint32_t kNone = UINT32_MAX;
    // Positions count units, so in the UTF-16 row the second U+1F600 is at 4: one unit for a, two
    // for the first pair and one for b. The same code point cannot occur in native text. A
    // caseless K finds both the Kelvin sign and k, since both fold to k.
    Row rows[] = {
        {"the euro sign in native text",
         MakeNative("a\x80"
                    "b\x80"),
         0x20AC, kRyStringOptionExact, 1, 3, 2},
        {"U+0080 has no native byte", MakeNative("a\x80"), 0x80, kRyStringOptionExact, kNone, kNone,
         0},
        {"caseless in native text", MakeNative("xAa"), 'a', kRyStringOptionCaseless, 1, 2, 2},
        {"exact in native text", MakeNative("xAa"), 'a', kRyStringOptionExact, 2, 2, 1},
        {"beyond the BMP in native text", MakeNative("abc"), 0x1F600, kRyStringOptionExact, kNone,
         kNone, 0},
        {"beyond the BMP in UTF-16",
         MakeUnicode(u"a\xD83D\xDE00"
                     u"b\xD83D\xDE00"),
         0x1F600, kRyStringOptionExact, 1, 4, 2},
        {"the Kelvin sign folds in UTF-16", MakeUnicode(u"\u212Ak"), 'K', kRyStringOptionCaseless,
         0, 1, 2},
    };
    for (Row &row : rows)
    {
        uint32_t index = kNone;
        EXPECT_EQ(RyStringFirstIndexOfChar(row.subject, row.codepoint, 0, row.options, index),
                  row.first != kNone)
            << row.what;
        EXPECT_EQ(index, row.first) << row.what;
        index = kNone;
        // 100 lies past the end of each subject here, so the whole text is searched.
        EXPECT_EQ(RyStringLastIndexOfChar(row.subject, row.codepoint, 100, row.options, index),
                  row.last != kNone)
            << row.what;
        EXPECT_EQ(index, row.last) << row.what;
        // The range length is cut to the text, so this counts over the whole subject.
        EXPECT_EQ(RyStringCountChar(row.subject, {0, 0xFFFFFFFF}, row.codepoint, row.options),
                  row.count)
            << row.what;
    }

    uint32_t index = 0;
    // The only a is at 0, before the start of the search. In the next check the start, 4, lies
    // past the end of the text, which is not an error.
    EXPECT_FALSE(RyStringFirstIndexOfChar(MakeNative("abc"), 'a', 1, kRyStringOptionExact, index));
    EXPECT_FALSE(RyStringFirstIndexOfChar(MakeNative("abc"), 'a', 4, kRyStringOptionExact, index));
    // The end offset is exclusive, so c at index 2 is not seen.
    EXPECT_FALSE(RyStringLastIndexOfChar(MakeNative("abc"), 'c', 2, kRyStringOptionExact, index));
    // The range covers units 2 to 4, which are c, a and b, so the b at 1 is skipped and the last
    // unit of the range is still searched.
    EXPECT_TRUE(RyStringFirstIndexOfCharInRange(MakeUnicode(u"abcabc"), 'b', {2, 3},
                                                kRyStringOptionExact, index));
    EXPECT_EQ(index, 4u);
}

TEST(StringCompare, FindAndCount)
{
    struct Row
    {
        const char *what;
        RyOwned<RyString> subject;
        RyRange range;
        RyOwned<RyString> pattern;
        RyStringOptions options;
        bool found;
        // The offset counts from the start of the subject even when the range starts later, and
        // the length is that of the matched text in the subject, not that of the pattern.
        RyRange where;
        uint32_t count;
    };
    // In a, b, c the range {2, 5} leaves out the comma at 1, so the first match is at 4. Counting
    // goes on after the end of each match, so aaaa holds aa twice, at 0 and 2. The lengths show
    // that matches keep the subject's units: \xE9 covers two units of decomposed text, and the
    // two-unit pattern covers one unit of precomposed text. In the line end row x and its accent
    // take units 2 and 3, so the line end is at 4.
    Row rows[] = {
        {"native",
         MakeNative("a, b, c"),
         {0, 0xFFFFFFFF},
         MakeNative(", "),
         kRyStringOptionExact,
         true,
         {1, 2},
         2},
        {"native inside a range",
         MakeNative("a, b, c"),
         {2, 5},
         MakeNative(", "),
         kRyStringOptionExact,
         true,
         {4, 2},
         1},
        {"overlaps are not counted",
         MakeNative("aaaa"),
         {0, 0xFFFFFFFF},
         MakeNative("aa"),
         kRyStringOptionExact,
         true,
         {0, 2},
         2},
        {"a range of one-letter matches",
         MakeNative("aaaa"),
         {1, 2},
         MakeNative("a"),
         kRyStringOptionExact,
         true,
         {1, 1},
         2},
        {"UTF-16 caseless",
         MakeUnicode(u"\u4E00AbAB"),
         {0, 0xFFFFFFFF},
         MakeNative("ab"),
         kRyStringOptionCaseless,
         true,
         {1, 2},
         2},
        {"a decomposed subject reports its own units",
         MakeUnicode(u"xe\u0301e\u0301"),
         {0, 0xFFFFFFFF},
         MakeNative("\xE9"),
         kRyStringOptionNormalized,
         true,
         {1, 2},
         2},
        {"a decomposed pattern counts every precomposed match",
         MakeUnicode(u"\u00E9\u00E9"),
         {0, 0xFFFFFFFF},
         MakeUnicode(u"e\u0301"),
         kRyStringOptionNormalized,
         true,
         {0, 1},
         2},
        {"a line end in UTF-16 text, inside a range",
         MakeUnicode(u"\u4E00\nx\u0301\n"),
         {2, 0xFFFFFFFF},
         MakeNative("\n"),
         kRyStringOptionFolded,
         true,
         {4, 1},
         1},
        {"a UTF-16 comma in native text",
         MakeNative("a,b,"),
         {0, 0xFFFFFFFF},
         MakeUnicode(u","),
         kRyStringOptionCaseless,
         true,
         {1, 1},
         2},
        {"a one-unit delimiter that does not occur",
         MakeUnicode(u"\u4E00 \u4E01"),
         {0, 0xFFFFFFFF},
         MakeNative("\t"),
         kRyStringOptionFolded,
         false,
         {0, 0},
         0},
        {"empty pattern",
         MakeNative("abc"),
         {0, 0xFFFFFFFF},
         MakeNative(""),
         kRyStringOptionExact,
         false,
         {0, 0},
         0},
        {"a pattern with no native form",
         MakeNative("abc"),
         {0, 0xFFFFFFFF},
         MakeUnicode(u"\u4E00"),
         kRyStringOptionCaseless,
         false,
         {0, 0},
         0},
    };
    for (Row &row : rows)
    {
        // No row expects 99, so a match that does not fill in the place is noticed.
        RyRange where = {99, 99};
        EXPECT_EQ(RyStringFind(row.subject, row.range, row.pattern, row.options, where), row.found)
            << row.what;
        if (row.found)
        {
            EXPECT_EQ(where.offset, row.where.offset) << row.what;
            EXPECT_EQ(where.length, row.where.length) << row.what;
        }
        // An empty pattern counts as 0 occurrences, not as one at each position.
        EXPECT_EQ(RyStringCount(row.subject, row.range, row.pattern, row.options), row.count)
            << row.what;
    }
}

TEST(StringCompare, WildcardMatchInRange)
{
    RyOwned<RyString> file = MakeNative("file.txt");
    // The star takes file and the question mark takes exactly one character, the x of txt.
    EXPECT_TRUE(
        RyStringWildcardMatch(file, {0, 0xFFFFFFFF}, MakeNative("*.t?t"), kRyStringOptionExact));
    // The exclamation mark negates the class, and the text starts with f, so the first character
    // already fails.
    EXPECT_FALSE(
        RyStringWildcardMatch(file, {0, 0xFFFFFFFF}, MakeNative("[!f]*"), kRyStringOptionExact));
    // The range {5, 3} is txt, and the pattern has to match just that part. The x falls into X-Z
    // because case is ignored.
    EXPECT_TRUE(
        RyStringWildcardMatch(file, {5, 3}, MakeUnicode(u"T[X-Z]T"), kRyStringOptionCaseless));
    // The two units of the decomposed E match the single \xE9 of the pattern, and the question
    // mark takes the T.
    EXPECT_TRUE(RyStringWildcardMatch(MakeUnicode(u"E\u0301T\u00C9"), {0, 0xFFFFFFFF},
                                      MakeNative("\xE9?\xE9"), kRyStringOptionFolded));
}

TEST(StringCompare, CaseMappingInPlace)
{
    struct Row
    {
        const char *what;
        RyOwned<RyString> string;
        // Lambdas that capture nothing convert to this plain function pointer, so mappings with
        // different further arguments fit one table.
        bool (*map)(RyStringRef);
        std::u16string expected;
    };
    auto upper = [](RyStringRef s) { return RyStringUppercase(s, nullptr); };
    auto lower = [](RyStringRef s) { return RyStringLowercase(s, nullptr); };
    auto fold = [](RyStringRef s) { return RyStringFold(s, kRyStringOptionCaseless); };
    auto exact = [](RyStringRef s) { return RyStringFold(s, kRyStringOptionNormalized); };
    Row rows[] = {
        {"native uppercase keeps the sharp s and the micro sign",
         MakeMutable(u"\u00DF\u00B5\u00FF"), upper, u"\u00DF\u00B5\u0178"},
        {"native lowercase", MakeMutable(u"\u0178\u0160AB"), lower, u"\u00FF\u0161ab"},
        {"UTF-16 uppercase may grow", MakeMutable(u"stra\u00DFe\u4E00"), upper, u"STRASSE\u4E00"},
        {"UTF-16 lowercase", MakeMutable(u"\u0130X\u4E00"), lower, u"i\u0307x\u4E00"},
        {"UTF-16 fold is the simple lowercase", MakeMutable(u"\u00C0B\u0130\u4E00"), fold,
         u"\u00E0bi\u4E00"},
        {"folding without a caseless option changes nothing", MakeMutable(u"AB"), exact, u"AB"},
    };
    for (Row &row : rows)
    {
        ASSERT_TRUE(row.map(row.string)) << row.what;
        EXPECT_EQ(TextOf(row.string), row.expected) << row.what;
    }

    // The micro sign uppercases to a Greek capital, which has no native form any more.
    RyOwned<RyString> micro = MakeMutable(u"\u00B5");
    // The text has to be in UTF-16 for this: in native storage the micro sign would be left alone,
    // as the first row shows.
    ASSERT_TRUE(RyStringMakeUnicode(micro));
    ASSERT_TRUE(RyStringCanBeNative(micro));
    ASSERT_TRUE(RyStringUppercase(micro, nullptr));
    EXPECT_EQ(TextOf(micro), u"\u039C");
    // The answer was yes before the mapping, so one remembered from then would now be wrong.
    EXPECT_FALSE(RyStringCanBeNative(micro));

    // A mutable copy shares its text until it changes; the original stays as it was.
    RyOwned<RyString> original = MakeNative("Shared");
    RyOwned<RyString> copy;
    ASSERT_TRUE(RyStringMutableCopy(original, copy.out()));
    ASSERT_TRUE(RyStringUppercase(copy, nullptr));
    // If the mapping wrote into the shared text, the original would read SHARED as well.
    EXPECT_EQ(NativeOf(copy), "SHARED");
    EXPECT_EQ(NativeOf(original), "Shared");

    RyOwned<RyString> turkish_name = MakeNative("tr_TR");
    // This is a bare reference, not an owner, so it is released by hand at the end of the test.
    RyLocaleRef turkish;
    ASSERT_TRUE(RyLocaleCreateWithName(turkish_name, turkish));
    RyOwned<RyString> title = MakeMutable(u"I\u4E00");
    EXPECT_TRUE(RyStringLowercase(title, turkish));
    EXPECT_EQ(TextOf(title), u"\u0131\u4E00");
    RyLocaleRelease(turkish);
}

TEST(StringCompare, NormalisedCopies)
{
    struct Row
    {
        const char *what;
        RyOwned<RyString> source;
        // These fill in a second string and leave the source alone, unlike the case mappings,
        // which change their argument.
        bool (*normalise)(RyStringRef, RyStringRef &);
        std::u16string expected;
        // Whether the result, not the source, is held in native storage.
        bool native;
    };
    Row rows[] = {
        {"NFC of native text is itself", MakeNative("caf\xE9"), RyStringNormalizedCopyNFC,
         u"caf\u00E9", true},
        {"NFC comes back native when it can", MakeString(u"cafe\u0301"), RyStringNormalizedCopyNFC,
         u"caf\u00E9", true},
        {"NFD of native text", MakeNative("\xE9"), RyStringNormalizedCopyNFD, u"e\u0301", false},
        {"NFKC of the native trade mark sign", MakeNative("\x99"), RyStringNormalizedCopyNFKC,
         u"TM", true},
        {"NFKD of a ligature", MakeString(u"\uFB01"), RyStringNormalizedCopyNFKD, u"fi", true},
        {"empty", MakeNative(""), RyStringNormalizedCopyNFKD, u"", true},
    };
    for (Row &row : rows)
    {
        RyOwned<RyString> copy;
        ASSERT_TRUE(row.normalise(row.source, copy.out())) << row.what;
        EXPECT_EQ(TextOf(copy), row.expected) << row.what;
        EXPECT_EQ(RyStringIsNative(copy), row.native) << row.what;
    }
    // The source keeps its storage form.
    RyOwned<RyString> native = MakeNative("\xE9");
    RyOwned<RyString> copy;
    // The result holds U+0301 and so needs UTF-16, but that must not convert the source on the
    // way.
    ASSERT_TRUE(RyStringNormalizedCopyNFKD(native, copy.out()));
    EXPECT_TRUE(RyStringIsNative(native));
}

// Names hash and compare caselessly and normalised, so every storage form of one text, and
// every equivalent spelling of it, reaches the same caseless group.
TEST(StringCompare, NamesGroupEquivalentTexts)
{
    struct Row
    {
        RyOwned<RyString> first;
        RyOwned<RyString> second;
    };
    // Each pair differs in storage form and in spelling or case. The Kelvin sign matches the k of
    // kilo because names are normalised as well as folded; caseless comparison alone would keep a
    // native k and the Kelvin sign apart.
    Row rows[] = {
        {MakeNative("\xC9tude"), MakeUnicode(u"E\u0301TUDE")},
        {MakeNative("\xB5m"), MakeUnicode(u"\u00B5M")},
        {MakeNative("kilo"), MakeUnicode(u"\u212AILO")},
        {MakeNative("Name"), MakeUnicode(u"NAME")},
    };
    for (Row &row : rows)
    {
        RyOwned<RyName> first, second;
        // Two separate names are created, one from each spelling, so that their grouping can be
        // compared.
        ASSERT_TRUE(RyNameCreate(row.first, first.out()));
        ASSERT_TRUE(RyNameCreate(row.second, second.out()));
        EXPECT_TRUE(RyNameIsEqualToCaseless(first, second)) << TextOf(row.second).size();
        // The lookup starts from the second text itself, not from a name, and must still reach the
        // key carried by the name made from the first spelling.
        EXPECT_EQ(RyNameLookupCaseless(row.second), RyNameGetCaselessSearchKey(first));
    }
}
