/*
 * Checks the string functions of the script engine: offsets, containment, membership in chunks,
 * conversions between characters and numbers, and case, joining and replacement. Functions of one
 * signature are driven from tables through a pointer, each row with its own context. The longer
 * tests reuse one context, so flags and an error status carry over from call to call until they
 * are reset, which makes the order of their statements matter.
 */
#include "exec/text/strings.h"

#include "exec/tests/runtime_values.h"

namespace
{

class ExecStrings : public ExecTest
{
};

using Offset = void (*)(RyExecContext &, RyStringRef, RyStringRef, uint32_t, uint32_t &);

TEST_F(ExecStrings, Offsets)
{
    struct Row
    {
        const char *name;
        Offset offset;
        std::u16string_view needle, text;
        uint32_t skip;
        bool whole;
        uint32_t result;
    };
    // Most offsets count from the end of the skipped part: "c" in "abcabc" after 3 characters is
    // at 3. The code unit and code point offsets count from the start and give 6 for the same
    // input. Zero stands for not found, for an empty needle and for a skip that leaves nothing to
    // search. A letter with its combining accent is one character, which puts the "x" after it at
    // 2.
    const Row rows[] = {
        {"character after a skip", RyExecStrings::EvalOffset, u"c", u"abcabc", 3, false, 3},
        {"character not found", RyExecStrings::EvalOffset, u"z", u"abcabc", 0, false, 0},
        {"empty needle", RyExecStrings::EvalOffset, u"", u"abcabc", 0, false, 0},
        {"skip to the end", RyExecStrings::EvalOffset, u"c", u"abc", 3, false, 0},
        {"skip past the end", RyExecStrings::EvalOffset, u"c", u"abc", 10, false, 0},
        {"line skip past the end", RyExecStrings::EvalLineOffset, u"c", u"c", 5, false, 0},
        {"word skip past the end", RyExecStrings::EvalWordOffset, u"c", u"c", 5, true, 0},
        {"caseless by default", RyExecStrings::EvalOffset, u"C", u"abc", 0, false, 3},
        {"characters not units", RyExecStrings::EvalOffset, u"x", u"e\u0301x", 0, false, 2},
        {"line holding the needle", RyExecStrings::EvalLineOffset, u"b", u"ab\nb", 0, false, 1},
        {"line equal to the needle", RyExecStrings::EvalLineOffset, u"b", u"ab\nb", 0, true, 2},
        {"line after a skip", RyExecStrings::EvalLineOffset, u"b", u"b\nx\nb", 1, false, 2},
        {"no whole line", RyExecStrings::EvalLineOffset, u"b", u"ab\nbc", 0, true, 0},
        {"item", RyExecStrings::EvalItemOffset, u"c", u"a,b,c", 0, false, 3},
        {"code unit from the start", RyExecStrings::EvalCodeunitOffset, u"c", u"abcabc", 3, false,
         6},
        {"code point of a basic text", RyExecStrings::EvalCodepointOffset, u"c", u"abcabc", 3,
         false, 6},
        {"word after a skip", RyExecStrings::EvalWordOffset, u"c", u"a b c a b c", 3, false, 3},
        {"whole word", RyExecStrings::EvalWordOffset, u"b", u"abc b", 0, true, 2},
    };
    for (const Row &row : rows)
    {
        RyExecContext context;
        context.SetFlag(kRyExecFlagWholeMatches, row.whole);
        // Starts at a value no row expects, so the zero of a failed search has to be written by
        // the call.
        uint32_t result = 42;
        row.offset(context, Text(row.needle), Text(row.text), row.skip, result);
        EXPECT_TRUE(context.Succeeded()) << row.name;
        EXPECT_EQ(result, row.result) << row.name;
    }
}

// Like the character offset, the byte offset is relative to the skip: the second "c" of "abcabc"
// is the third byte after the first three.
TEST_F(ExecStrings, ByteOffset)
{
    RyExecContext context;
    uint32_t result = 42;
    RyExecStrings::EvalByteOffset(context, Bytes("c"), Bytes("abcabc"), 3, result);
    EXPECT_EQ(result, 3u);
    RyExecStrings::EvalByteOffset(context, Bytes("c"), Bytes("abc"), 3, result);
    EXPECT_EQ(result, 0u);
    RyExecStrings::EvalByteOffset(context, Bytes(""), Bytes("abc"), 0, result);
    EXPECT_EQ(result, 0u);
}

TEST_F(ExecStrings, Containment)
{
    using Test = void (*)(RyExecContext &, RyStringRef, RyStringRef, bool &);
    struct Row
    {
        const char *name;
        Test test;
        std::u16string_view text, part;
        bool result;
    };
    // Matching ignores case and respects character boundaries: "e" is not found inside an "e" with
    // a combining accent, yet the search goes on and finds a separate "e" later. An empty part is
    // not contained in a text, although the text both begins and ends with it.
    const Row rows[] = {
        {"a plain part", RyExecStrings::EvalContains, u"abc", u"BC", true},
        {"an empty part", RyExecStrings::EvalContains, u"abc", u"", false},
        {"a split character", RyExecStrings::EvalContains, u"e\u0301", u"e", false},
        {"a later whole match", RyExecStrings::EvalContains, u"e\u0301 e", u"e", true},
        {"begins with empty", RyExecStrings::EvalBeginsWith, u"abc", u"", true},
        {"ends with empty", RyExecStrings::EvalEndsWith, u"abc", u"", true},
        {"empty begins with empty", RyExecStrings::EvalBeginsWith, u"", u"", true},
        {"a prefix", RyExecStrings::EvalBeginsWith, u"abc", u"AB", true},
        {"a prefix splitting a character", RyExecStrings::EvalBeginsWith, u"e\u0301x", u"e", false},
        {"a suffix", RyExecStrings::EvalEndsWith, u"abc", u"bc", true},
        {"no suffix", RyExecStrings::EvalEndsWith, u"abc", u"ab", false},
    };
    for (const Row &row : rows)
    {
        RyExecContext context;
        // Starts as the opposite of the expected answer, so a call that writes nothing fails the
        // row.
        bool result = !row.result;
        row.test(context, Text(row.text), Text(row.part), result);
        EXPECT_EQ(result, row.result) << row.name;
    }
    RyExecContext context;
    bool result = true;
    RyExecStrings::EvalDoesNotContain(context, Text(u"abc"), Text(u"b"), result);
    EXPECT_FALSE(result);
}

TEST_F(ExecStrings, Membership)
{
    using Test = void (*)(RyExecContext &, RyStringRef, RyStringRef, bool &);
    struct Row
    {
        const char *name;
        Test test;
        std::u16string_view value, text;
        bool result;
    };
    // Among code units and code points a run such as "bc" counts as present in "abc", whereas a
    // word, line or item has to match in full, so "b" is not among the words of "a bc". An empty
    // value is among the items of "a,,b" but not of "a,b,", because a trailing comma adds no empty
    // item.
    const Row rows[] = {
        {"a letter among code units", RyExecStrings::EvalIsAmongTheCodeunitsOf, u"b", u"abc", true},
        {"two letters among code units", RyExecStrings::EvalIsAmongTheCodeunitsOf, u"bc", u"abc",
         true},
        {"two letters among code points", RyExecStrings::EvalIsAmongTheCodepointsOf, u"bc", u"abc",
         true},
        {"empty among words", RyExecStrings::EvalIsAmongTheWordsOf, u"", u"a b", false},
        {"a word", RyExecStrings::EvalIsAmongTheWordsOf, u"B", u"a b", true},
        {"part of a word", RyExecStrings::EvalIsAmongTheWordsOf, u"b", u"a bc", false},
        {"a line", RyExecStrings::EvalIsAmongTheLinesOf, u"b", u"a\nb", true},
        {"empty among the lines of empty", RyExecStrings::EvalIsAmongTheLinesOf, u"", u"", true},
        {"an item", RyExecStrings::EvalIsAmongTheItemsOf, u"b", u"a,b", true},
        {"no item", RyExecStrings::EvalIsAmongTheItemsOf, u"c", u"a,b", false},
        {"empty among items with an empty one", RyExecStrings::EvalIsAmongTheItemsOf, u"", u"a,,b",
         true},
        {"empty among items without one", RyExecStrings::EvalIsAmongTheItemsOf, u"", u"a,b,",
         false},
    };
    for (const Row &row : rows)
    {
        RyExecContext context;
        bool result = !row.result;
        row.test(context, Text(row.value), Text(row.text), result);
        EXPECT_TRUE(context.Succeeded()) << row.name;
        EXPECT_EQ(result, row.result) << row.name;
    }
    RyExecContext context;
    // The expected answers alternate from here on, so each call has to change what the one before
    // it left.
    bool among = false;
    RyExecStrings::EvalIsNotAmongTheItemsOf(context, Text(u"c"), Text(u"a,b"), among);
    EXPECT_TRUE(among);
    RyExecStrings::EvalIsAmongTheBytesOf(context, Bytes(""), Bytes("ab"), among);
    EXPECT_FALSE(among);
    RyExecStrings::EvalIsAmongTheBytesOf(context, Bytes("b"), Bytes("ab"), among);
    EXPECT_TRUE(among);
}

TEST_F(ExecStrings, CharactersAndNumbers)
{
    RyExecContext context;
    RyOwned<RyValue> number;
    RyExecStrings::EvalCharToNum(context, RyValueOf(Text(u"A").get()), number.out());
    EXPECT_EQ(ElementTextOf(context, number), "65");
    // With this flag on, a number stands for a two-byte unit held in data, low byte first: the
    // bytes 0x41 and 0x01 give 0x41 + 0x01 * 256 = 321. The text "A" then yields the largest
    // 32-bit value instead of 65.
    context.SetFlag(kRyExecFlagUseUnicode, true);
    RyExecStrings::EvalCharToNum(context, RyValueOf(Text(u"A").get()), number.out());
    EXPECT_EQ(ElementTextOf(context, number), "4294967295");
    RyExecStrings::EvalCharToNum(context, RyValueOf(Bytes("\x41\x01").get()), number.out());
    EXPECT_EQ(ElementTextOf(context, number), "321");
    RyOwned<RyValue> character;
    RyExecStrings::EvalNumToChar(context, 0x4241, character.out());
    // The character comes back as data rather than a string here, and the cast below relies on
    // that, so a different type stops the test.
    ASSERT_EQ(RyValueGetTypeCode(character), kRyValueTypeCodeData);
    EXPECT_EQ(BytesOf(RyValueAs<RyData>(character)), "AB");
    // Back in single-byte mode only the low eight bits count: 321 - 256 = 65, which is "A". An
    // empty text gives an empty value, not a zero.
    context.SetFlag(kRyExecFlagUseUnicode, false);
    RyExecStrings::EvalCharToNum(context, RyValueOf(Text(u"").get()), number.out());
    EXPECT_EQ(ElementTextOf(context, number), "");
    RyExecStrings::EvalNumToChar(context, 321, character.out());
    EXPECT_EQ(ElementTextOf(context, character), "A");

    struct Row
    {
        uint32_t number;
        std::u16string_view text;
    };
    // A lone surrogate survives the round trip, and U+1F600 does so although it takes two code
    // units. 0x110000 is one past the last code point, so it turns into U+FFFD and reads back as
    // 0xFFFD.
    const Row codepoints[] = {
        {0x41, u"A"}, {0xD800, u"\xD800"}, {0x1F600, u"\U0001F600"}, {0x110000, u"\uFFFD"}};
    for (const Row &row : codepoints)
    {
        RyOwned<RyString> text;
        RyExecStrings::EvalNumToCodepoint(context, row.number, text.out());
        EXPECT_EQ(TextOf(text), row.text) << row.number;
        uint32_t back = 0;
        RyExecStrings::EvalCodepointToNum(context, text, back);
        EXPECT_EQ(back, row.number == 0x110000 ? 0xFFFD : row.number);
    }
    uint32_t code = 0;
    // A lone surrogate followed by "x" makes two code points, and the conversion accepts just one.
    RyExecStrings::EvalCodepointToNum(context, Text(u"\xD800x"), code);
    EXPECT_TRUE(context.HasError());

    // The error status stays in the context until it is reset, and would otherwise be mistaken for
    // the outcome of the next call.
    context.SetStatus(kRyExecStatusNormal);
    RyExecStrings::EvalByteToNum(context, Text(u"ab"), code);
    EXPECT_EQ(ExecErrorText(), "667,0,0");
    // The recorded 667 has to go, because the next failure is expected to set the status without
    // recording an error, which shows as an empty text.
    RyExecErrors->Clear();
    context.SetStatus(kRyExecStatusNormal);
    RyExecStrings::EvalNativeCharToNum(context, Text(u"ab"), code);
    EXPECT_TRUE(context.HasError());
    EXPECT_EQ(ExecErrorText(), "");
    context.SetStatus(kRyExecStatusNormal);
    RyExecStrings::EvalNativeCharToNum(context, Text(u"\u00E9"), code);
    EXPECT_EQ(code, 0xE9u);
    // A character without a native equivalent becomes a question mark, code 63.
    RyExecStrings::EvalNativeCharToNum(context, Text(u"\u4E00"), code);
    EXPECT_EQ(code, 63u);
    RyExecStrings::EvalByteToNum(context, Text(u""), code);
    EXPECT_EQ(code, 0u);
    RyOwned<RyString> native;
    // A number too large for one native character gives "?", while the byte conversion below keeps
    // the low eight bits, so 0x141 becomes 0x41, "A".
    RyExecStrings::EvalNumToNativeChar(context, 300, native.out());
    EXPECT_EQ(Utf8(native), "?");
    RyOwned<RyData> byte;
    RyExecStrings::EvalNumToByte(context, 0x141, byte.out());
    EXPECT_EQ(BytesOf(byte), "A");
}

TEST_F(ExecStrings, AsciiLengthCaseAndConcatenation)
{
    RyExecContext context;
    struct Row
    {
        const char *name;
        RyValueRef value;
        bool ascii;
    };
    // These named owners keep the values alive while the rows refer to them. The text with a NUL
    // is given its length, since a view made from the bare literal would end at the NUL.
    RyOwned<RyString> empty = Text(u""), plain = Text(u"plain"), accented = Text(u"\u00E9"),
                      nul = Text(std::u16string_view(u"a\0b", 3));
    RyOwned<RyArray> array = ArrayOf({{"a", RyValueOf(plain.get())}});
    // An empty text, a text with a NUL and a value that is no text at all are not ASCII, and the
    // negated function has to answer the exact opposite for them too.
    const Row rows[] = {
        {"empty", RyValueOf(empty.get()), false},      {"letters", RyValueOf(plain.get()), true},
        {"e acute", RyValueOf(accented.get()), false}, {"a NUL", RyValueOf(nul.get()), false},
        {"an array", RyValueOf(array.get()), false},
    };
    for (const Row &row : rows)
    {
        bool ascii, not_ascii;
        RyExecStrings::EvalIsAscii(context, row.value, ascii);
        RyExecStrings::EvalIsNotAscii(context, row.value, not_ascii);
        EXPECT_EQ(ascii, row.ascii) << row.name;
        EXPECT_EQ(not_ascii, !row.ascii) << row.name;
    }

    uint32_t length = 0;
    // Five code units but three characters: the accent joins the "e", and the surrogate pair
    // counts once.
    RyExecStrings::EvalLength(context, Text(u"e\u0301\U0001F600x"), length);
    EXPECT_EQ(length, 3u);

    RyOwned<RyString> lower, upper, joined, spaced, comma, direction;
    RyExecStrings::EvalToLower(context, Text(u"\u00C9Ab"), lower.out());
    EXPECT_EQ(TextOf(lower), u"\u00E9ab");
    RyExecStrings::EvalToUpper(context, Text(u"\u00E9Ab"), upper.out());
    EXPECT_EQ(TextOf(upper), u"\u00C9AB");
    RyExecStrings::EvalConcatenate(context, Text(u"a"), Text(u"b"), joined.out());
    EXPECT_EQ(Utf8(joined), "ab");
    RyExecStrings::EvalConcatenateWithSpace(context, Text(u"a"), Text(u"b"), spaced.out());
    EXPECT_EQ(Utf8(spaced), "a b");
    RyExecStrings::EvalConcatenateWithComma(context, Text(u"a"), Text(u"b"), comma.out());
    EXPECT_EQ(Utf8(comma), "a,b");
    RyOwned<RyData> bytes;
    // The explicit length keeps the trailing NUL, which has to survive in the middle of the joined
    // bytes.
    RyExecStrings::EvalConcatenateBytes(context, Bytes(std::string_view("a\0", 2)), Bytes("b"),
                                        bytes.out());
    EXPECT_EQ(BytesOf(bytes), std::string("a\0b", 3));
    // The first character with a strong direction decides: the Hebrew letter wins over the "b"
    // after it, and in "1 b" the digit is passed over in favour of the "b".
    RyExecStrings::EvalBidiDirection(context, Text(u"\u05D0b"), direction.out());
    EXPECT_EQ(Utf8(direction), "rtl");
    RyExecStrings::EvalBidiDirection(context, Text(u"1 b"), direction.out());
    EXPECT_EQ(Utf8(direction), "ltr");

    RyOwned<RyString> target;
    // The replacement edits its target in place, so it needs a mutable copy. Matching ignores
    // case, so both "X" and "x" are replaced, each by a longer text.
    ASSERT_TRUE(RyStringMutableCopy(Text(u"aXbxc"), target.out()));
    RyExecStrings::ExecReplace(context, Text(u"x"), Text(u"--"), target);
    EXPECT_EQ(Utf8(target), "a--b--c");
    EXPECT_TRUE(context.Succeeded());
}

} // namespace
