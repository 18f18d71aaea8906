/*
 * Runs the edits of mutable strings and compares the text, length and storage that come out. Most
 * tests are tables: each row builds a fresh string, passes it to an edit or a conversion, and is
 * checked against expected UTF-16 text. Strings start either as native bytes, one per character,
 * or as UTF-16, because the edits must give the same text from both and switch from the first to
 * the second when a character has no native byte. The remaining tests cover failures that must
 * leave the text alone, strings used as their own source, and copies that must not change with the
 * original.
 */
#include <functional>

#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_index.h"
#include "foundation/values/error_internal.h"
#include "test_support.h"

namespace
{

// Appends to an empty mutable string, so the storage stays native and the bytes are read in the
// native encoding. This helper and the next ones use EXPECT because gtest's ASSERT macros return
// without a value, which a function with a result cannot do.
RyOwned<RyString> MakeMutableNative(const std::string &text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateMutable(0, string.out()));
    EXPECT_TRUE(RyStringAppendNativeChars(string, text.data(), uint32_t(text.size())));
    return string;
}

// Keeps UTF-16 storage even for text that native bytes could hold, which lets a row exercise the
// UTF-16 path with plain letters.
RyOwned<RyString> MakeUnicode(const std::u16string &text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateUnicodeWithChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

// A mutable string with UTF-16 storage whatever its text.
RyOwned<RyString> MakeMutableUnicode(const std::u16string &text)
{
    RyOwned<RyString> string;
    // The mutable copy keeps the storage form of its source; the temporary source lives until the
    // end of this statement.
    EXPECT_TRUE(RyStringMutableCopy(MakeUnicode(text), string.out()));
    return string;
}

} // namespace

TEST(MutableString, AppendingStaysNativeUntilACharacterHasNoByte)
{
    RyOwned<RyString> string = MakeMutableNative("abc");
    // U+00E9 has the native byte 0xE9, so the string gains one byte and does not switch.
    ASSERT_TRUE(RyStringAppendChar(string, u'\u00E9'));
    EXPECT_TRUE(RyStringIsNative(string));
    EXPECT_EQ(RyStringGetNativeCharAtIndex(string, 3), char(0xE9));
    // U+0101 has no native byte: the four characters already there must be widened, 0xE9 back to
    // U+00E9, before this one is added.
    ASSERT_TRUE(RyStringAppendChar(string, u'\u0101'));
    EXPECT_FALSE(RyStringIsNative(string));
    EXPECT_EQ(TextOf(string), u"abc\u00E9\u0101");
    // A code point above U+FFFF goes in as two units, D834 and DD1E, so the text is eight units
    // long after the prepend.
    ASSERT_TRUE(RyStringAppendCodepoint(string, 0x1D11E));
    ASSERT_TRUE(RyStringPrependCodepoint(string, 0x41));
    EXPECT_EQ(TextOf(string), u"Aabc\u00E9\u0101\U0001D11E");
    // The source is the string being grown. Its eight units must be read as they were before the
    // append, giving sixteen, even if the buffer moves.
    ASSERT_TRUE(RyStringAppend(string, string));
    EXPECT_EQ(TextOf(string), u"Aabc\u00E9\u0101\U0001D11EAabc\u00E9\u0101\U0001D11E");
}

TEST(MutableString, CodepointsOutsideUnicodeAreRefused)
{
    RyOwned<RyString> string = MakeMutableNative("ab");
    // 0x110000 is one past U+10FFFF, the last code point. The refusal leaves an error pending,
    // which is reset so that the next call starts without one.
    EXPECT_FALSE(RyStringInsertCodepoint(string, 1, 0x110000));
    EXPECT_TRUE(RyErrorIsPending());
    RyErrorReset();
    // The text does contain 'a', so the replacement code point is what makes this call fail, and
    // it must fail before anything is written.
    EXPECT_FALSE(RyStringFindAndReplaceChar(string, 'a', 0x110000, kRyStringOptionExact));
    RyErrorReset();
    EXPECT_EQ(TextOf(string), u"ab");
}

// Ranges are a start and a length in units, and positions past the end count as the end: inserting
// at 100 into "abc" appends, and so does padding at 9 into "ab". A pad is given as a position, a
// number of copies and the text to copy, where null stands for a space.
TEST(MutableString, Edits)
{
    // These strings are captured by reference in the rows below, so they must stay alive until the
    // last row has run.
    RyOwned<RyString> xyz = MakeString(u"XYZ");
    RyOwned<RyString> wide = MakeString(u"\u4E00\u4E01");
    RyOwned<RyString> abcd = MakeString(u"abcd");
    RyOwned<RyString> dash = MakeString(u"-=");
    RyOwned<RyString> mark = MakeString(u"\u0301");
    struct Row
    {
        const char *name;
        std::u16string initial;
        // True starts the row from UTF-16 storage even if native bytes could hold the text.
        bool unicode;
        std::function<bool(RyStringRef)> edit;
        std::u16string expected;
    } rows[] = {
        {"insert past the end appends", u"abc", false,
         [&](RyStringRef s) { return RyStringInsert(s, 100, xyz); }, u"abcXYZ"},
        {"insert into the middle", u"abc", true,
         [&](RyStringRef s) { return RyStringInsert(s, 1, wide); }, u"a\u4E00\u4E01bc"},
        {"prepend a substring", u"xy", false,
         [&](RyStringRef s) {
             // Units 1 and 2 of "abcd" are "bc", which go in front of "xy".
             return RyStringPrependSubstring(s, abcd, {1, 2});
         },
         u"bcxy"},
        {"prepend native characters to UTF-16", u"\u4E00", true,
         [&](RyStringRef s) { return RyStringPrependNativeChars(s, "\x80!", 2); },
         u"\u20AC!\u4E00"},
        {"remove to the end", u"abcd", false,
         [&](RyStringRef s) {
             // The length is cut to the three units left after the first. Start plus length would
             // wrap to 0 in 32 bits, so the end cannot be found by a plain 32-bit sum.
             return RyStringRemove(s, {1, 0xFFFFFFFF});
         },
         u"a"},
        {"remove past the end", u"abcd", true,
         [&](RyStringRef s) {
             // A start past the end leaves nothing to remove; that counts as success, not as an
             // error.
             return RyStringRemove(s, {9, 2});
         },
         u"abcd"},
        {"keep a range", u"abcdef", false,
         [&](RyStringRef s) {
             // Works in place: the string itself is cut down to the three units from index 1.
             return RyStringSubstring(s, {1, 3});
         },
         u"bcd"},
        {"keep a range of UTF-16", u"\u4E00bcdef", true,
         [&](RyStringRef s) {
             return RyStringSubstring(s, {0, 2});
         },
         u"\u4E00b"},
        {"replace with a longer text", u"abc", false,
         [&](RyStringRef s) {
             // One unit gives way to three, so the tail "c" moves from index 1 + 1 = 2 to 1 + 3 =
             // 4.
             return RyStringReplace(s, {1, 1}, xyz);
         },
         u"aXYZc"},
        {"replace with nothing", u"abc", false,
         [&](RyStringRef s) {
             return RyStringReplace(s, {1, 1}, kRyEmptyString);
         },
         u"ac"},
        {"replace switching the storage keeps the text around", u"abcdef", false,
         [&](RyStringRef s) {
             // The units "bcde" go and two characters without native bytes come in. The kept "a"
             // and "f" on either side have to be widened as the storage switches.
             return RyStringReplace(s, {1, 4}, wide);
         },
         u"a\u4E00\u4E01f"},
        {"replace in UTF-16 with a shorter text", u"\u4E00bcdef", true,
         [&](RyStringRef s) {
             // Four units shrink to two, so the tail "ef" moves down from index 4 to 2.
             return RyStringReplace(s, {0, 4}, dash);
         },
         u"-=ef"},
        {"replace a clamped range", u"abc", false,
         [&](RyStringRef s) {
             // Only one unit follows index 2, so the length of 50 is cut to 1 and just "c" is
             // replaced.
             return RyStringReplace(s, {2, 50}, xyz);
         },
         u"abXYZ"},
        {"pad with copies", u"ab", false, [&](RyStringRef s) { return RyStringPad(s, 1, 3, dash); },
         u"a-=-=-=b"},
        {"pad with UTF-16 copies", u"ab", false,
         [&](RyStringRef s) { return RyStringPad(s, 9, 2, wide); }, u"ab\u4E00\u4E01\u4E00\u4E01"},
        {"pad with a null pad", u"ab", false,
         [&](RyStringRef s) { return RyStringPad(s, 0, 2, nullptr); }, u"  ab"},
        {"pad no times", u"ab", false, [&](RyStringRef s) { return RyStringPad(s, 0, 0, dash); },
         u"ab"},
        {"insert a mark", u"ab", false, [&](RyStringRef s) { return RyStringInsert(s, 1, mark); },
         u"a\u0301b"},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyString> string =
            row.unicode ? MakeMutableUnicode(row.initial) : MakeMutable(row.initial);
        // A failed edit ends the whole test here, since the checks below would mean nothing for
        // that row.
        ASSERT_TRUE(row.edit(string)) << row.name;
        EXPECT_EQ(TextOf(string), row.expected) << row.name;
        EXPECT_EQ(RyStringGetLength(string), row.expected.size()) << row.name;
        // The terminator follows the text after every edit.
        EXPECT_EQ(RyStringGetCharPtr(string)[row.expected.size()], 0) << row.name;
    }
}

// The text being read is also the text being changed, so an edit must use it as it stood before
// the first unit moved. Inserting "abc" into itself at 1 gives "a" + "abc" + "bc".
TEST(MutableString, EditsReadingTheStringItself)
{
    struct Row
    {
        const char *name;
        std::function<bool(RyStringRef)> edit;
        std::u16string expected;
    } rows[] = {
        {"insert", [](RyStringRef s) { return RyStringInsert(s, 1, s); }, u"aabcbc"},
        {"replace",
         [](RyStringRef s) {
             // The replaced "b" is part of the replacement as well: "a" + "abc" + "c".
             return RyStringReplace(s, {1, 1}, s);
         },
         u"aabcc"},
        {"pad", [](RyStringRef s) { return RyStringPad(s, 3, 2, s); }, u"abcabcabc"},
        {"find and replace",
         [](RyStringRef s) { return RyStringFindAndReplace(s, s, s, kRyStringOptionExact); },
         u"abc"},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyString> string = MakeMutable(u"abc");
        RyOwned<RyString> before;
        ASSERT_TRUE(RyStringCopy(string, before.out()));
        ASSERT_TRUE(row.edit(string)) << row.name;
        EXPECT_EQ(TextOf(string), row.expected) << row.name;
        // A copy taken before the edit keeps the old text.
        EXPECT_EQ(TextOf(before), u"abc") << row.name;
    }
}

TEST(MutableString, EditsKeepCharacterPropertiesTrue)
{
    // Each text is known to hold one unit per character until an edit joins two units into
    // one character.
    RyOwned<RyString> mark = MakeString(u"\u0301");
    struct Row
    {
        const char *name;
        std::u16string initial;
        std::function<bool(RyStringRef)> edit;
        std::u16string expected;
        // Units in the first character after the edit: the "e" and the marks joined to it, so 2
        // for one mark and 3 for the pad of two.
        uint32_t first_character;
    } rows[] = {
        {"replace", u"exe",
         [&](RyStringRef s) {
             // The mark takes the place of "x" and joins the "e" before it, so three units now
             // make two characters.
             return RyStringReplace(s, {1, 1}, mark);
         },
         u"e\u0301e", 2},
        {"insert", u"exe", [&](RyStringRef s) { return RyStringInsert(s, 1, mark); }, u"e\u0301xe",
         2},
        {"pad", u"exe", [&](RyStringRef s) { return RyStringPad(s, 1, 2, mark); },
         u"e\u0301\u0301xe", 3},
        {"find and replace", u"exe",
         [&](RyStringRef s)
         { return RyStringFindAndReplace(s, RySTR("x"), mark, kRyStringOptionExact); },
         u"e\u0301e", 2},
        {"replace a code point", u"exe",
         [](RyStringRef s)
         { return RyStringFindAndReplaceChar(s, 'x', 0x301, kRyStringOptionExact); },
         u"e\u0301e", 2},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyString> string = MakeMutableUnicode(row.initial);
        // Checked before the edit, because the later check that the string is no longer trivial
        // would prove nothing for a text that never was.
        ASSERT_TRUE(RyStringIsTrivial(string)) << row.name;
        ASSERT_TRUE(row.edit(string)) << row.name;
        EXPECT_EQ(TextOf(string), row.expected) << row.name;
        EXPECT_FALSE(RyStringIsTrivial(string)) << row.name;
        RyRange units;
        // Asks which units the first character covers. If the string were still taken to have one
        // unit per character, the answer would be a length of 1.
        ASSERT_TRUE(RyStringMapGraphemeIndices(string, {0, 1}, units));
        EXPECT_EQ(units.length, row.first_character) << row.name;
    }
}

// Matches are taken from the left and do not overlap: in "aaaaa" the pattern "aa" is found at 0
// and 2 and the last "a" stays, giving "bba". An empty pattern matches nowhere. In the normalised
// row the pattern U+00E9 matches both the two units "e" with U+0301 and the single unit, so a
// match can be longer than its pattern.
TEST(MutableString, FindAndReplace)
{
    struct Row
    {
        const char *name;
        std::u16string text;
        std::u16string pattern;
        std::u16string replacement;
        RyStringOptions options;
        std::u16string expected;
        // Whether the storage is native afterwards. It turns to UTF-16 when a replacement without
        // native bytes goes in, but does not turn back: "cacb" would fit native bytes and still
        // stays UTF-16.
        bool native_result;
    } rows[] = {
        {"single native bytes in place", u"banana", u"a", u"o", kRyStringOptionExact, u"bonono",
         true},
        {"caselessly", u"banana", u"A", u"o", kRyStringOptionCaseless, u"bonono", true},
        {"exactly misses other cases", u"banana", u"A", u"o", kRyStringOptionExact, u"banana",
         true},
        {"an empty pattern", u"banana", u"", u"o", kRyStringOptionExact, u"banana", true},
        {"longer native texts", u"banana", u"an", u"<->", kRyStringOptionExact, u"b<-><->a", true},
        {"caseless longer native texts", u"BANANA", u"an", u"", kRyStringOptionFolded, u"BA", true},
        {"non-overlapping", u"aaaaa", u"aa", u"b", kRyStringOptionExact, u"bba", true},
        {"a pattern that cannot occur in native text", u"banana", u"\u4E00", u"o",
         kRyStringOptionCaseless, u"banana", true},
        {"a UTF-16 replacement", u"banana", u"n", u"\u4E00", kRyStringOptionExact,
         u"ba\u4E00a\u4E00a", false},
        {"UTF-16 text", u"\u4E00a\u4E00b", u"\u4E00", u"c", kRyStringOptionExact, u"cacb", false},
        {"UTF-16 text with a native replacement", u"x\u0101\u0101", u"\u0100", u"--",
         kRyStringOptionCaseless, u"x----", false},
        {"normalised", u"e\u0301t\u00E9", u"\u00E9", u"E", kRyStringOptionNormalized, u"EtE",
         false},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyString> string = MakeMutable(row.text);
        // Success means that the call ran, not that it found something; rows without a match
        // return true too.
        ASSERT_TRUE(RyStringFindAndReplace(string, MakeString(row.pattern),
                                           MakeString(row.replacement), row.options))
            << row.name;
        EXPECT_EQ(TextOf(string), row.expected) << row.name;
        EXPECT_EQ(RyStringIsNative(string), row.native_result) << row.name;
    }
}

TEST(MutableString, FindAndReplaceGrowsPastItsFirstBuffer)
{
    // Ten thousand units become twenty thousand, past the first buffer of 4096 units.
    for (const std::u16string &replacement : {std::u16string(u"bc"), std::u16string(u"\u4E00c")})
    {
        // The first replacement fits native bytes and the second does not, so the two rounds grow
        // a native result and a UTF-16 one.
        RyOwned<RyString> string = MakeMutable(std::u16string(10000, u'a'));
        ASSERT_TRUE(RyStringFindAndReplace(string, RySTR("a"), MakeString(replacement),
                                           kRyStringOptionExact));
        std::u16string expected;
        for (int i = 0; i < 10000; i++)
            expected += replacement;
        EXPECT_EQ(TextOf(string), expected);
        // Appending right after the replacement shows that the string took over the grown buffer
        // in an editable state: 10000 * 2 + 1 = 20001 units.
        ASSERT_TRUE(RyStringAppendChar(string, u'!'));
        EXPECT_EQ(RyStringGetLength(string), 20001u);
    }
}

TEST(MutableString, FindAndReplaceCodepoints)
{
    struct Row
    {
        const char *name;
        std::u16string text;
        // Both values are code points, not units, so a replacement can change the length: U+1D11E
        // to 'x' turns two units into one, and '-' to U+1F600 turns one into two. A caseless
        // search for 'b' finds 'B', but the new character goes in exactly as given.
        uint32_t from;
        uint32_t to;
        RyStringOptions options;
        std::u16string expected;
        bool native;
    } rows[] = {
        {"native in place", u"caf\u00E9 \u00E9", 0xE9, 'e', kRyStringOptionExact, u"cafe e", true},
        {"into a character without a native byte", u"caf\u00E9", 0xE9, 0x101, kRyStringOptionExact,
         u"caf\u0101", false},
        {"a supplementary code point", u"a\U0001D11Eb\U0001D11E", 0x1D11E, 'x',
         kRyStringOptionExact, u"axbx", false},
        {"into a supplementary code point", u"a-b", '-', 0x1F600, kRyStringOptionExact,
         u"a\U0001F600b", false},
        {"caselessly", u"Banana", 'b', 'c', kRyStringOptionCaseless, u"canana", true},
        {"UTF-16 in place", u"\u4E00-\u4E00", 0x4E00, '+', kRyStringOptionExact, u"+-+", false},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyString> string = MakeMutable(row.text);
        ASSERT_TRUE(RyStringFindAndReplaceChar(string, row.from, row.to, row.options)) << row.name;
        EXPECT_EQ(TextOf(string), row.expected) << row.name;
        EXPECT_EQ(RyStringIsNative(string), row.native) << row.name;
    }
}

// The order of characters is reversed, not that of units: a surrogate pair stays in order, and
// marks stay behind their letter. Seven units holding three characters therefore come out as the
// same three groups, last one first.
TEST(MutableString, ReversedCopies)
{
    struct Row
    {
        std::u16string text;
        bool unicode;
        std::u16string expected;
        // Counted in the reversed text, which may differ from the source: a leading mark and "a"
        // are two characters before and one after.
        uint32_t characters;
    } rows[] = {
        {u"", false, u"", 0},
        {u"a", true, u"a", 1},
        {u"abc\u00E9", false, u"\u00E9cba", 4},
        {u"ab\u4E00", true, u"\u4E00ba", 3},
        {u"ae\u0301b", true, u"be\u0301a", 3},
        {u"\U0001D11Ex", true, u"x\U0001D11E", 2},
        {u"\U0001D11E\u0301\u4E00e\u0301\u0302", true, u"e\u0301\u0302\u4E00\U0001D11E\u0301", 3},
        // A leading mark ends up after a letter and joins it.
        {u"\u0301a", true, u"a\u0301", 1},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyString> source = row.unicode ? MakeUnicode(row.text) : MakeString(row.text);
        RyOwned<RyString> reversed;
        ASSERT_TRUE(RyStringCopyReversed(source, reversed.out()));
        EXPECT_EQ(TextOf(reversed), row.expected);
        EXPECT_FALSE(RyStringIsMutable(reversed));
        EXPECT_EQ(TextOf(source), row.text);
        RyRange characters;
        // Turns a range of units into a range of characters. The oversized length is cut to the
        // text, so the result's length is the number of characters in it.
        ASSERT_TRUE(RyStringUnmapGraphemeIndices(reversed, {0, 0xFFFFFFFF}, characters));
        EXPECT_EQ(characters.length, row.characters);
    }
    // Reversing a mutable string leaves it editable and unchanged.
    RyOwned<RyString> mutable_source = MakeMutable(u"xyz");
    RyOwned<RyString> reversed;
    ASSERT_TRUE(RyStringCopyReversed(mutable_source, reversed.out()));
    // The source changes after the copy was made, so a copy that still read the source's text
    // would show it.
    ASSERT_TRUE(RyStringAppendChar(mutable_source, u'!'));
    EXPECT_EQ(TextOf(reversed), u"zyx");
    EXPECT_EQ(TextOf(mutable_source), u"xyz!");
}

// A CR followed by LF counts as one ending: "\r\r\n\n" holds three, namely CR, CRLF and LF, and
// becomes three CRLFs.
TEST(MutableString, LineEndingNormalisation)
{
    struct Row
    {
        std::u16string text;
        RyLineEndingKind kind;
        // As the rows show, 0 leaves U+2028 and U+2029 alone, 1 turns U+2029 into the requested
        // ending, and 3 also turns U+2028 into U+000B.
        uint32_t options;
        std::u16string expected;
        // The first ending in the text, whatever follows it, and LF if there is none. U+2028 and
        // U+2029 do not count.
        RyLineEndingKind detected;
    } rows[] = {
        {u"a\r\nb\rc\n", kRyLineEndingLF, 0, u"a\nb\nc\n", kRyLineEndingCRLF},
        {u"a\r\nb\rc\n", kRyLineEndingCRLF, 0, u"a\r\nb\r\nc\r\n", kRyLineEndingCRLF},
        {u"a\r\nb\rc\n", kRyLineEndingCR, 0, u"a\rb\rc\r", kRyLineEndingCRLF},
        {u"", kRyLineEndingCRLF, 0, u"", kRyLineEndingLF},
        {u"plain", kRyLineEndingCR, 0, u"plain", kRyLineEndingLF},
        {u"a\rb", kRyLineEndingLF, 0, u"a\nb", kRyLineEndingCR},
        {u"a\rb\n", kRyLineEndingLF, 0, u"a\nb\n", kRyLineEndingCR},
        {u"a\nb\r\n", kRyLineEndingLF, 0, u"a\nb\n", kRyLineEndingLF},
        {u"\r\r\n\n", kRyLineEndingCRLF, 0, u"\r\n\r\n\r\n", kRyLineEndingCR},
        {u"a\u2028b\u2029c", kRyLineEndingLF, 3, u"a\u000Bb\nc", kRyLineEndingLF},
        {u"a\u2028b\u2029c", kRyLineEndingCRLF, 1, u"a\u2028b\r\nc", kRyLineEndingLF},
        {u"a\u2028b\u2029c", kRyLineEndingLF, 0, u"a\u2028b\u2029c", kRyLineEndingLF},
        {u"\u4E00\r\n\u4E01", kRyLineEndingCR, 0, u"\u4E00\r\u4E01", kRyLineEndingCRLF},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyString> source = MakeString(row.text);
        RyOwned<RyString> normalized;
        // A value that no row expects, so a call that leaves the output unset fails the
        // comparison.
        RyLineEndingKind detected = RyLineEndingKind(99);
        ASSERT_TRUE(RyStringNormalizeLineEndings(source, row.kind, row.options, normalized.out(),
                                                 &detected));
        EXPECT_EQ(TextOf(normalized), row.expected);
        EXPECT_EQ(detected, row.detected);
        EXPECT_FALSE(RyStringIsMutable(normalized));
        EXPECT_EQ(TextOf(source), row.text);
    }
    RyOwned<RyString> normalized;
    // The detected kind is optional: null may be passed for it.
    EXPECT_TRUE(
        RyStringNormalizeLineEndings(RySTR("x\r"), kRyLineEndingLF, 0, normalized.out(), nullptr));
    EXPECT_EQ(TextOf(normalized), u"x\n");
}

TEST(MutableString, FailedGrowthLeavesTheText)
{
    RyOwned<RyString> string = MakeMutable(u"abc");
    RyOwned<RyString> pad = MakeString(u"0123456789");
    // 0x10000000 copies of ten characters are 2,684,354,560 units, or over five thousand million
    // bytes in UTF-16, which no longer fits 32 bits. The request has to fail as a shortage instead
    // of wrapping to a small size.
    EXPECT_FALSE(RyStringPad(string, 1, 0x10000000, pad));
    RyErrorRef error;
    ASSERT_TRUE(RyErrorCatch(error));
    EXPECT_EQ(error->type, kRyOutOfMemoryErrorTypeInfo);
    // Catching the error hands its reference to the caller, so it is released once its type has
    // been read.
    RyValueRelease(error);
    EXPECT_EQ(TextOf(string), u"abc");
}

// Appends that fit the buffer are copied in place: the text stays terminated and whole past
// each growth, and a shared copy is never written through.
TEST(MutableString, AppendsIntoRoomStayTerminated)
{
    RyOwned<RyString> string = MakeMutableNative("");
    std::string expected;
    for (int i = 0; i < 200; i++)
    {
        // Pieces of three and one characters make growth fall at varying points within a piece;
        // the text ends at 67 * 3 + 133 = 334 characters.
        const char *piece = i % 3 == 0 ? "abc" : "d";
        ASSERT_TRUE(RyStringAppendNativeChars(string, piece, uint32_t(strlen(piece))));
        expected += piece;
        // Fetched again in each round, since an append may move the buffer.
        const char *chars = RyStringGetNativeCharPtr(string);
        ASSERT_NE(chars, nullptr);
        // Built without a length, so it reads up to the terminator: a missing or misplaced one
        // changes the result.
        ASSERT_EQ(std::string(chars), expected);
    }
    RyOwned<RyString> frozen;
    ASSERT_TRUE(RyStringCopy(string, frozen.out()));
    ASSERT_TRUE(RyStringAppendNativeChars(string, "xyz", 3));
    EXPECT_EQ(NativeTextOf(frozen), expected);
    EXPECT_EQ(NativeTextOf(string), expected + "xyz");
}
