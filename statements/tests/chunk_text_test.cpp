// Chunks of text read and written through variables: ranges, ordinals, padding past the end,
// delimiters taken along on deletion, and the context's delimiters.
#include <vector>

#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/text/text_chunk.h"
#include "foundation/values/error.h"
#include "script/chunk_text.h"
#include "statements/tests/chunk_support.h"

namespace
{

// A text stored in v, an expression that reads from it, and the text the expression must give.
struct FetchRow
{
    const char *name;
    const char *text;
    const char *expression;
    const char *expected;
};

// Reads outside the text give empty: index 0, an index past the end and a range running backwards.
// The middle of four lines is the third, as 4 / 2 + 1 gives, and the middle of one line is the
// first. Words are separated by runs of spaces, yet a range of words keeps the spaces between them
// as they stand, and a quoted phrase is one word with its quotes.
const FetchRow kFetchRows[] = {
    {"Line", "a\nb\nc", "line 2 of v", "b"},
    {"NegativeLine", "a\nb\nc", "line n of v", "c"},
    {"LineRange", "a\nb\nc\nd", "line 2 to 3 of v", "b\nc"},
    {"LinesBackwardsAreEmpty", "a\nb\nc", "line 3 to 2 of v", ""},
    {"LinePastTheEnd", "a\nb", "line 5 of v", ""},
    {"MiddleOfFourLines", "a\nb\nc\nd", "the middle line of v", "c"},
    {"MiddleOfOneLine", "a", "the middle line of v", "a"},
    {"LastItem", "a,b,c", "the last item of v", "c"},
    {"ItemOfLine", "x\n1,2,3", "item 2 of line 2 of v", "2"},
    {"WordsSkipSpace", "  one two   three ", "word 2 to 3 of v", "two   three"},
    {"QuotedWord", "say \"two words\" now", "word 2 of v", "\"two words\""},
    {"CharRange", "abcdef", "char 2 to n of v", "bcdef"},
    {"NegativeRangeStart", "abcdef", "char n to 6 of v", "f"},
    {"CharOfWord", "hello world", "char 1 of word 2 of v", "w"},
    {"CharZero", "abc", "char 0 of v", ""},
    {"HugeCharIndex", "abc", "char 2000000000 of v", ""},
    {"ByteRange", "abcdef", "byte 2 to 3 of v", "bc"},
    {"CodeUnits", "abcdef", "codeunit 3 of v", "c"},
    {"Tokens", "put x + 1", "token 3 of v", "+"},
    {"AnyOfEmptyText", "", "any item of v", ""},
    {"TrueWords", "Hello, wide world!", "trueword 2 of v", "wide"},
    {"Sentences", "One here. Two there.", "sentence 2 of v", "Two there."},
    {"ParagraphEndsAtSeparator",
     "a\xE2\x80\xA9"
     "b",
     "paragraph 1 of v", "a"},
};

class ChunkFetchTest : public ChunkTest, public testing::WithParamInterface<FetchRow>
{
};

TEST_P(ChunkFetchTest, Reads)
{
    const FetchRow &row = GetParam();
    // Local builds its text from native characters, which need not read the row's bytes as UTF-8.
    // So v is created empty here and gets its decoded value below.
    RyVariable *variable = Local("v", "");
    // A negative index counts back from the end: with n at -1, "line n" of three lines is the
    // third, and "char n to 6" of six characters starts at the sixth.
    Local("n", "-1");
    // The texts are UTF-8 here.
    RyOwned<RyString> text;
    ASSERT_TRUE(RyStringCreateWithBytes(row.text, uint32_t(strlen(row.text)), kRyStringEncodingUTF8,
                                        false, text.out()));
    ASSERT_TRUE(variable->SetValue(RyValueOf(text.get())));
    EXPECT_EQ(Fetch(row.expression), row.expected);
    // An empty answer must not come with an error: a read that finds nothing succeeds.
    EXPECT_EQ(ExecErrorText(), "");
}

INSTANTIATE_TEST_SUITE_P(Rows, ChunkFetchTest, testing::ValuesIn(kFetchRows),
                         [](const auto &info) { return std::string(info.param.name); });

// A starting text for v, a put into a chunk of it, and the text v must hold afterwards.
struct PutRow
{
    const char *name;
    const char *text;
    const char *destination;
    uint32_t preposition;
    const char *value;
    const char *expected;
};

const PutRow kPutRows[] = {
    {"CharPastTheEndAppends", "abc", "char 10 of v", 7, "x", "abcx"},
    {"WordPastTheEndAppends", "one two", "word 5 of v", 7, "x", "one twox"},
    {"ItemPastTheEndPads", "a,b", "item 5 of v", 7, "x", "a,b,,,x"},
    {"LineOfEmptyTextPads", "", "line 3 of v", 7, "x", "\n\nx"},
    {"AfterALine", "a\nb", "line 1 of v", 1, "+", "a+\nb"},
    {"BeforeAWord", "one two", "word 2 of v", 4, "+", "one +two"},
    {"IntoARange", "abcdef", "char 2 to 4 of v", 7, "X", "aXef"},
    {"IntoTheLastItem", "a,b,c", "the last item of v", 7, "X", "a,b,X"},
    {"IntoTheWholeVariable", "old", "v", 7, "new", "new"},
    {"AfterTheWholeVariable", "old", "v", 1, "er", "older"},
    {"CharOfALinePastTheEnd", "a", "char 1 of line 3 of v", 7, "x", "a\n\nx"},
};

class ChunkPutTest : public ChunkTest, public testing::WithParamInterface<PutRow>
{
};

TEST_P(ChunkPutTest, Writes)
{
    const PutRow &row = GetParam();
    RyVariable *variable = Local("v", row.text);
    EXPECT_TRUE(Put(row.destination, row.value, row.preposition)) << ExecErrorText();
    // The variable is read again after the put, so this checks what was stored and not just that
    // SetText reported success.
    EXPECT_EQ(Text(variable), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, ChunkPutTest, testing::ValuesIn(kPutRows),
                         [](const auto &info) { return std::string(info.param.name); });

// The delimiter is set on the context that both Fetch and Put evaluate with. Padding adds whole
// delimiters: three items are there, so item 5 takes two more "::" before the x.
TEST_F(ChunkTest, MultiCharacterItemDelimiter)
{
    RyVariable *variable = Local("v", "a::b::c");
    m_context.SetItemDelimiter(TestString("::"));
    EXPECT_EQ(Fetch("item 2 of v"), "b");
    EXPECT_TRUE(Put("item 5 of v", "x"));
    EXPECT_EQ(Text(variable), "a::b::c::::x");
}

TEST_F(ChunkTest, PutFarPastTheEndFailsCleanly)
{
    RyVariable *variable = Local("v", "a");
    EXPECT_FALSE(Put("line 2000000000 of v", "x"));
    EXPECT_EQ(Text(variable), "a");
    // The failed put leaves an error behind; it is reset so that the second case starts without
    // it.
    RyErrorReset();
    // Padding of a long delimiter would pass 32 bits: the product is checked first.
    m_context.SetItemDelimiter(TestString("abcd"));
    // One item is there, so 1,999,999,999 delimiters of four characters are needed: 7,999,999,996
    // in all. Cut to 32 bits that would be 3,705,032,700, a wrong length that looks plausible.
    Local("n", "2000000000");
    EXPECT_FALSE(Put("item n of v", "x"));
    EXPECT_EQ(Text(variable), "a");
    RyErrorReset();
}

TEST_F(ChunkTest, SpansPastTheEndAreClamped)
{
    RyOwned<RyString> text = TestString("abc");
    RyChunkSpan span;
    // The retain gives the span a reference of its own; text keeps the one it owns.
    span.Reset(RyValueRetain(RyValueOf(text.get())), 0xFFFFFFFF);
    span.start = 10;
    RyChunkNarrowByRange(m_context, kRyChunkCharacter, 1, 2, false, false, false, span);
    // Both ends lay outside the three characters, so the span shrinks to an empty one at the end
    // of the text.
    EXPECT_EQ(span.start, 3u);
    EXPECT_EQ(span.end, 3u);
    EXPECT_EQ(m_context.CountChunksInRange(kRyChunkWord, text, {7, 2}), 0u);
    // Offset 1 plus this length is exactly 2 to the 32nd and would wrap to 0. The length has to be
    // cut to what remains after the offset, 3 - 1 = 2 characters.
    EXPECT_EQ(m_context.CountChunksInRange(kRyChunkCharacter, text, {1, 0xFFFFFFFF}), 2u);
}

TEST_F(ChunkTest, TokensOfARange)
{
    RyOwned<RyString> text = TestString("skip this: put \"a b\" into x");
    // Offset 11 is the p of "put", so the tokens before it are left out. The length of 18 goes
    // past the 16 characters that remain, and the walk must still end after "x".
    RyTextChunkIterator *tokens =
        m_context.CreateChunkIteratorInRange(text, {11, 18}, kRyChunkToken);
    ASSERT_NE(tokens, nullptr);
    std::vector<std::string> seen;
    while (m_context.AdvanceChunkIterator(*tokens))
    {
        RyOwned<RyString> token;
        // The iterator's chunks are offsets into the whole text, not into the range, so they are
        // cut from text directly. For the quoted token the chunk lies inside the quotes.
        ASSERT_TRUE(RyStringCopySubstring(text, tokens->GetChunk(), token.out()));
        seen.push_back(Utf8(token));
    }
    // The caller owns the iterator and has to delete it.
    delete tokens;
    EXPECT_EQ(seen, (std::vector<std::string>{"put", "a b", "into", "x"}));
}

// Deleting is a put of nothing with the delimiter taken along.
std::string Delete(ChunkTest &test, RyExecContext &context, const char *text, int32_t first,
                   uint32_t type, bool inner_follows)
{
    RyChunkSpan span;
    RyOwned<RyString> string = TestString(text);
    span.Reset(RyValueRetain(RyValueOf(string.get())), RyStringGetLength(string));
    // First and last are the same number, so the span narrows from the whole string to one chunk,
    // together with the delimiter that goes with it.
    RyChunkNarrowByRange(context, type, first, first, false, true, inner_follows, span);
    RyOwned<RyString> rest;
    // The removal works on a copy; the span's offsets fit it because the copy has the same
    // content.
    EXPECT_TRUE(RyStringMutableCopy(string, rest.out()));
    EXPECT_TRUE(RyStringRemove(rest, span.GetRange()));
    (void)test;
    return Utf8(rest);
}

TEST_F(ChunkTest, DeletingTakesTheDelimiterAlong)
{
    // A line followed by another takes the line feed after it. The last line has none after it and
    // takes the one before, so no empty line is left at the end.
    EXPECT_EQ(Delete(*this, m_context, "a\nb", 1, kRyChunkLine, false), "b");
    EXPECT_EQ(Delete(*this, m_context, "a\nb", 2, kRyChunkLine, false), "a");
    // With a level below, the line keeps its delimiters.
    EXPECT_EQ(Delete(*this, m_context, "a\nb\nc", 2, kRyChunkLine, true), "a\n\nc");
    EXPECT_EQ(Delete(*this, m_context, "one two three", 3, kRyChunkWord, false), "one two");
    // Just one of the two spaces goes: taking both would join the words into "onethree", taking
    // neither would leave a double space.
    EXPECT_EQ(Delete(*this, m_context, "one two three", 2, kRyChunkWord, false), "one three");
}

TEST_F(ChunkTest, EmptyRangesForCharactersAndWordsStayInPlace)
{
    RyOwned<RyString> text = TestString("ab cd ef");
    uint32_t start, end, pad;
    // The arguments 2 and 0 skip two chunks and take none. Skipping "ab " and "cd " leads to
    // offset 6, where the third word starts, and start and end meet there. For characters the same
    // call gives 2, while for lines it answers 0 and 0.
    RyChunkFindRange(m_context, text, {0, 8}, kRyChunkWord, 2, 0, start, end, false, false, pad);
    EXPECT_EQ(start, 6u);
    EXPECT_EQ(end, 6u);
    RyChunkFindRange(m_context, text, {0, 8}, kRyChunkCharacter, 2, 0, start, end, false, false,
                     pad);
    EXPECT_EQ(start, 2u);
    RyChunkFindRange(m_context, text, {0, 8}, kRyChunkLine, 2, 0, start, end, false, false, pad);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 0u);
}

TEST_F(ChunkTest, AnyDrawsEachItem)
{
    Local("v", "a,b,c");
    bool seen[3] = {};
    // If the draws are even, the chance that 200 of them miss one of three items is about 2 in 10
    // to the 35th, so a failure here points to the draw and not to bad luck.
    for (int draw = 0; draw < 200; draw++)
    {
        std::string item = Fetch("any item of v");
        // The size check also catches the "error" and "parse error" texts of Fetch before the
        // first character is used as an index.
        ASSERT_EQ(item.size(), 1u);
        seen[item[0] - 'a'] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(ChunkTest, ParagraphSkipsCountOnlyLineFeeds)
{
    RyOwned<RyString> text;
    const char16_t units[] = {u'a', 0x2029, u'b'};
    ASSERT_TRUE(RyStringCreateWithChars(units, 3, text.out()));
    uint32_t start, end, pad;
    RyChunkFindRange(m_context, text, {0, 3}, kRyChunkParagraph, 1, 1, start, end, false, false,
                     pad);
    // Reading a paragraph ends at U+2029, but skipping one looks for a line feed. There is none
    // here, so the skip runs to the end of the text at 3; counting the separator would have given
    // 2, the offset of b.
    EXPECT_EQ(start, 3u);
    EXPECT_EQ(end, 3u);
}

TEST_F(ChunkTest, CountsUnderTheContextsDelimiters)
{
    RyOwned<RyString> text = TestString("a b\nc d e\n");
    // The line feed at the end closes the second line and does not open a third. It does count as
    // a code unit, though not as a token.
    EXPECT_EQ(m_context.CountChunks(kRyChunkLine, text), 2u);
    EXPECT_EQ(m_context.CountChunks(kRyChunkWord, text), 5u);
    EXPECT_EQ(m_context.CountChunks(kRyChunkCodeunit, text), 10u);
    EXPECT_EQ(m_context.CountChunks(kRyChunkToken, text), 5u);
    EXPECT_EQ(m_context.CountChunks(kRyChunkItem, kRyEmptyString), 0u);
}

TEST_F(ChunkTest, ChangingTheLineDelimiterInsideTheLoop)
{
    RyOwned<RyString> text = TestString("a;b\nc;d");
    RyTextChunkIterator *lines = m_context.CreateChunkIterator(text, kRyChunkLine);
    ASSERT_NE(lines, nullptr);
    ASSERT_TRUE(m_context.AdvanceChunkIterator(*lines));
    EXPECT_EQ(lines->GetChunk().length, 3u);
    // The delimiter is taken from the context at each advance. The second step still starts after
    // the old line feed, at offset 4, but ends at the semicolon, so the line is "c" alone.
    m_context.SetLineDelimiter(TestString(";"));
    ASSERT_TRUE(m_context.AdvanceChunkIterator(*lines));
    RyRange chunk = lines->GetChunk();
    EXPECT_EQ(chunk.offset, 4u);
    EXPECT_EQ(chunk.length, 1u);
    delete lines;
}

TEST_F(ChunkTest, OrdinalsThatDoNotApplyToText)
{
    RyOwned<RyString> text = TestString("a,b");
    // The sevens are markers: first0 must still hold its 7 after the failure, which shows that a
    // refused ordinal does not write a position.
    uint32_t first0 = 7, count = 7;
    RyChunkResolveOrdinal(m_context, kRyChunkItem, kRyChunkNext, RyValueOf(text.get()), nullptr,
                          first0, count);
    EXPECT_TRUE(m_context.HasError());
    EXPECT_EQ(ExecErrorText(), "810,0,0");
    EXPECT_EQ(first0, 7u);
}

TEST_F(ChunkTest, CountsOfAChunk)
{
    Local("v", "one two\nthree");
    RyParseStatus status;
    auto chunk = Parse("line 1 of v", false, status);
    ASSERT_EQ(status, kRyParseStatusNormal);
    uint32_t count = 0;
    chunk->CountChunks(m_context, kRyChunkWord, 0, count);
    EXPECT_EQ(count, 2u);
    chunk = Parse("v", false, status);
    chunk->CountChunks(m_context, kRyChunkByte, 0, count);
    EXPECT_EQ(count, 13u);
}

} // namespace
