#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/collections/data.h"
#include "foundation/values/error.h"
#include "script/diagnostic_list.h"
#include "script_test_support.h"

namespace
{

// Every token of a text as "class:text", "|" where a line or statement ends and "error" where
// Next fails; scanning stops at the end of the script or at an error.
std::string Tokens(const std::u16string &text, bool escapes = false, bool tag_mode = false)
{
    RyTokenScanner scanner;
    StartScanner(scanner, text);
    scanner.SetEscapes(escapes);
    scanner.SetTagMode(tag_mode);
    std::string tokens;
    for (;;)
    {
        RyTokenClass token_class;
        RyParseStatus status = scanner.Next(token_class);
        if (status == kRyParseStatusEndOfScript) return tokens;
        if (!tokens.empty()) tokens += ' ';
        if (status == kRyParseStatusError) return tokens + "error";
        if (status == kRyParseStatusEndOfLine)
        {
            tokens += '|';
            if (scanner.SkipEndOfLine() == kRyParseStatusEndOfScript) return tokens;
            continue;
        }
        tokens += std::to_string(token_class) + ":" + TokenText(scanner);
    }
}

class ScannerTest : public testing::Test
{
  protected:
    void SetUp() override { RyParseErrors->Clear(); }
    void TearDown() override { RyParseErrors->Clear(); }

    static std::string ParseErrors()
    {
        RyStringRef text;
        EXPECT_TRUE(RyParseErrors->CopyText(text));
        std::string errors = Utf8(text);
        RyValueRelease(text);
        return errors;
    }
};

using ScannerTokens = ScannerTest;

TEST_F(ScannerTokens, TokensOfScriptText)
{
    struct Case
    {
        std::u16string text;
        std::string tokens;
    };
    const Case cases[] = {
        {u"put 1 -- note\n", "15:put 8:1 |"},
        {u"put 1 -- note", "15:put 8:1"},
        {u"a-b", "15:a 7:- 15:b"},
        {u"/*/ x", "15:x"},
        {u"/* two\nlines */ put", "15:put"},
        {u"# note\nput // note\nget", "| 15:put | 15:get"},
        {u"put a \\ # note\n  b", "15:put 15:a 15:b"},
        {u"a;b\r\nc\rd", "15:a | 15:b | 15:c | 15:d"},
        {u"12ab", "8:12ab"},
        {u"0x1Fz", "8:0x1F 15:z"},
        {u"1e-5+3.14 .5", "8:1e-5 6:+ 8:3.14 8:.5"},
        {u"$# $1 $HOME", "15:$# 15:$1 15:$HOME"},
        {u"foo.bar? x", "15:foo.bar? 15:x"},
        {u"?x", "15:?x"},
        {u"a <= b <> c x*/y", "15:a 6:<= 15:b 6:<> 15:c 15:x 6:*/ 15:y"},
        {u"(x),[y]{z}", "9:( 15:x 10:) 13:, 11:[ 15:y 12:] 18:{ 15:z 19:}"},
        {u"\"he said\" x \"\"", "17:he said 15:x 17:"},
        {u"\"a\\\" b", "17:a\\ 15:b"},
        // Without tag mode, the tags are ordinary operators and words.
        {u"<?vur x ?>", "6:< 15:?vur 15:x 15:? 6:>"},
        // Characters beyond ASCII: the native set's letters, Unicode identifier letters, signs
        // of their own, a comparison sign, and a code point outside the BMP.
        {u"\u00E9t\u00E9 \u00D7y \u20AC5 \u03A9 a\u2260b", "15:\u00E9t\u00E9 0:\u00D7 15:y "
                                                           "15:\u20AC5 15:\u03A9 15:a "
                                                           "6:\u2260 15:b"},
        {u"\u65E5\u672C x \U0001F600", "15:\u65E5\u672C 15:x 0:\U0001F600"},
        {u"a \xD800 b", "15:a 0:\xED\xA0\x80 15:b"},
        {u"put \"abc", "15:put error"},
        {u"\"ab\ncd\"", "error"},
        {u"x /* open", "15:x error"},
    };
    for (const Case &entry : cases)
        EXPECT_EQ(Tokens(entry.text), entry.tokens) << Utf8(entry.text);
}

TEST_F(ScannerTokens, EscapesJoinABackslashWithTheUnitAfterIt)
{
    EXPECT_EQ(Tokens(u"\"a\\\"b\" x", true), "17:a\\\"b 15:x");
    EXPECT_EQ(Tokens(u"\"a\\\" b", true), "error");
    EXPECT_EQ(Tokens(u"\"a\\\"b\" x", false), "17:a\\ 15:b error");
}

TEST_F(ScannerTokens, TagModeDeliversTheTextBetweenScriptSections)
{
    struct Case
    {
        std::u16string text;
        std::string tokens;
    };
    const Case cases[] = {
        {u"Hello <?vur put 1 ?>\nbye", "20:Hello  15:put 8:1 | 20:bye"},
        {u"<?vn x?>y<?vantrel z", "15:x | 20:y 15:z"},
        {u"<!-- <?vur --> a<?vur b", "20:<!-- <?vur --> a 15:b"},
        {u"no sections", "20:no sections"},
    };
    for (const Case &entry : cases)
        EXPECT_EQ(Tokens(entry.text, false, true), entry.tokens) << Utf8(entry.text);
}

TEST_F(ScannerTokens, NextAnswersEndOfScriptAtTheLastLineWithoutLineEnd)
{
    RyTokenScanner scanner;
    StartScanner(scanner, u"put x");
    RyTokenClass token_class;
    ASSERT_EQ(scanner.Next(token_class), kRyParseStatusNormal);
    ASSERT_EQ(scanner.Next(token_class), kRyParseStatusNormal);
    EXPECT_EQ(scanner.Next(token_class), kRyParseStatusEndOfScript);
    EXPECT_EQ(scanner.Next(token_class), kRyParseStatusEndOfScript);
    EXPECT_EQ(scanner.SkipEndOfLine(), kRyParseStatusEndOfScript);
}

TEST_F(ScannerTokens, NextAcrossLinesPassesLineEnds)
{
    RyTokenScanner scanner;
    StartScanner(scanner, u"a\n\n;  \nb");
    RyTokenClass token_class;
    ASSERT_EQ(scanner.NextAcrossLines(token_class), kRyParseStatusNormal);
    ASSERT_EQ(scanner.NextAcrossLines(token_class), kRyParseStatusNormal);
    EXPECT_EQ(TokenText(scanner), "b");
    EXPECT_EQ(scanner.GetLine(), 4);
    EXPECT_EQ(scanner.NextAcrossLines(token_class), kRyParseStatusEndOfScript);
}

TEST_F(ScannerTokens, BackupStepsBackOverOneTokenAndThenTheOneBefore)
{
    RyTokenScanner scanner;
    StartScanner(scanner, u"put x  y");
    RyTokenClass token_class;
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(scanner.Next(token_class), kRyParseStatusNormal);
    uint16_t column = scanner.GetColumn();

    scanner.Backup();
    EXPECT_EQ(scanner.GetTokenLength(), 0u);
    ASSERT_EQ(scanner.Next(token_class), kRyParseStatusNormal);
    EXPECT_EQ(TokenText(scanner), "y");
    EXPECT_EQ(scanner.GetColumn(), column);

    scanner.Backup();
    scanner.Backup();
    ASSERT_EQ(scanner.Next(token_class), kRyParseStatusNormal);
    EXPECT_EQ(TokenText(scanner), "x");
    ASSERT_EQ(scanner.Next(token_class), kRyParseStatusNormal);
    EXPECT_EQ(TokenText(scanner), "y");
    EXPECT_EQ(scanner.GetColumn(), column);
}

TEST_F(ScannerTokens, CloneAndAssignSaveAndRestoreAPosition)
{
    RyTokenScanner scanner;
    StartScanner(scanner, u"put x into y");
    RyTokenClass token_class;
    ASSERT_EQ(scanner.Next(token_class), kRyParseStatusNormal);

    RyTokenScanner saved;
    saved.Clone(scanner);
    EXPECT_EQ(saved.GetLastClass(), kRyCharClassUnclassified);
    ASSERT_EQ(scanner.Next(token_class), kRyParseStatusNormal);
    ASSERT_EQ(scanner.Next(token_class), kRyParseStatusNormal);
    EXPECT_EQ(TokenText(scanner), "into");

    ASSERT_EQ(saved.Next(token_class), kRyParseStatusNormal);
    EXPECT_EQ(TokenText(saved), "x");
    scanner.Assign(saved);
    EXPECT_EQ(TokenText(scanner), "x");
    EXPECT_EQ(scanner.GetColumn(), saved.GetColumn());
    ASSERT_EQ(scanner.Next(token_class), kRyParseStatusNormal);
    EXPECT_EQ(TokenText(scanner), "into");
}

TEST_F(ScannerTokens, ScriptDataMustBeUtf16EndingWithANul)
{
    struct Case
    {
        std::u16string units;
        uint32_t bytes;
        bool accepted;
    };
    const Case cases[] = {
        {std::u16string(u"put x\0", 6), 12, true},
        {std::u16string(u"put x", 5), 10, false},
        {std::u16string(u"put x\0", 6), 11, false},
        {std::u16string(), 0, false},
    };
    for (const Case &entry : cases)
    {
        RyOwned<RyData> data;
        ASSERT_TRUE(RyDataCreateWithBytes(entry.units.data(), entry.bytes, data.out()));
        RyTokenScanner scanner;
        EXPECT_EQ(scanner.InitWithScript(nullptr, nullptr, data), entry.accepted);
        RyErrorRef error = nullptr;
        EXPECT_EQ(RyErrorCatch(error), !entry.accepted);
        RyValueRelease(error);
        if (!entry.accepted) continue;
        RyTokenClass token_class;
        ASSERT_EQ(scanner.Next(token_class), kRyParseStatusNormal);
        EXPECT_EQ(TokenText(scanner), "put");
        EXPECT_EQ(scanner.GetLine(), 1);
        EXPECT_EQ(scanner.GetColumn(), 4);
    }
}

using ScannerPositions = ScannerTest;

// The line of each token and the column just after it.
TEST_F(ScannerPositions, LineAndColumnOfEveryToken)
{
    struct Position
    {
        uint16_t line;
        uint16_t column;
    };
    struct Case
    {
        std::u16string text;
        std::vector<Position> positions;
    };
    const Case cases[] = {
        {u"put x", {{1, 4}, {1, 6}}},
        {u"  put\n\tget y", {{1, 6}, {2, 5}, {2, 7}}},
        {u"a /* one */ b", {{1, 2}, {1, 14}}},
        {u"a /* two\nlines */ b", {{1, 2}, {2, 11}}},
        {u"a \\ note\n  b", {{1, 2}, {2, 4}}},
        {u"a; b", {{1, 2}, {1, 5}}},
        {u"x \"q\" y", {{1, 2}, {1, 6}, {1, 8}}},
        {u"a\r\n\r\nb -- c\nd", {{1, 2}, {3, 2}, {4, 2}}},
        {u"\U0001F600 x", {{1, 3}, {1, 5}}},
    };
    for (const Case &entry : cases)
    {
        RyTokenScanner scanner;
        StartScanner(scanner, entry.text);
        for (const Position &position : entry.positions)
        {
            RyTokenClass token_class;
            ASSERT_EQ(scanner.NextAcrossLines(token_class), kRyParseStatusNormal)
                << Utf8(entry.text);
            EXPECT_EQ(scanner.GetLine(), position.line) << Utf8(entry.text);
            EXPECT_EQ(scanner.GetColumn(), position.column) << Utf8(entry.text);
        }
    }
}

// Nodes are placed where the current token starts, as the user counts columns.
TEST_F(ScannerPositions, ReportedPositionIsThatOfTheCurrentToken)
{
    RyTokenScanner scanner;
    StartScanner(scanner, u"put x into  y");
    RyTokenClass token_class;
    uint16_t line, column;
    const uint16_t columns[] = {1, 5, 7, 13};
    for (uint16_t expected : columns)
    {
        ASSERT_EQ(scanner.Next(token_class), kRyParseStatusNormal);
        scanner.GetPosition(line, column);
        EXPECT_EQ(line, 1);
        EXPECT_EQ(column, expected);
    }
}

// Each error stands where the comment or the literal opens.
TEST_F(ScannerPositions, UnclosedCommentsAndLiteralsAreParseErrors)
{
    struct Case
    {
        std::u16string text;
        std::string error;
        // The code point the cursor is left on.
        uint32_t left_on;
    };
    const Case cases[] = {
        {u"put /* open", "267,1,5,", '/'},       {u"put x y /* open\nmore", "267,1,9,", '/'},
        {u"a\nb c d /* x\n y", "267,2,7,", '/'}, {u"put \"abc", "268,1,5,", 0},
        {u"aa bb cc \"x", "268,1,10,", 0},       {u"a b \"x\ny", "268,1,5,", '\n'},
    };
    for (const Case &entry : cases)
    {
        RyParseErrors->Clear();
        RyTokenScanner scanner;
        StartScanner(scanner, entry.text);
        RyTokenClass token_class;
        RyParseStatus status;
        while ((status = scanner.NextAcrossLines(token_class)) == kRyParseStatusNormal)
            continue;
        EXPECT_EQ(status, kRyParseStatusError) << Utf8(entry.text);
        EXPECT_EQ(ParseErrors(), entry.error) << Utf8(entry.text);
        EXPECT_EQ(scanner.GetCurrentChar(), entry.left_on) << Utf8(entry.text);
    }
}

using ScannerLookup = ScannerTest;

TEST_F(ScannerLookup, KeywordsAreFoundInAnyCaseButNeverAsLiterals)
{
    struct Case
    {
        std::u16string text;
        RyParseStatus status;
    };
    const Case cases[] = {
        {u"put", kRyParseStatusNormal},
        {u"Put", kRyParseStatusNormal},
        {u"PUT", kRyParseStatusNormal},
        {u"\"put\"", kRyParseStatusNoMatch},
        {u"\"\"", kRyParseStatusNoMatch},
        {u"putt", kRyParseStatusNoMatch},
        // A character with no native form matches nothing.
        {u"p\u0101t", kRyParseStatusNoMatch},
    };
    for (const Case &entry : cases)
    {
        RyTokenScanner scanner;
        StartScanner(scanner, entry.text);
        RyTokenClass token_class;
        ASSERT_EQ(scanner.Next(token_class), kRyParseStatusNormal);
        const RyKeywordRow *row = nullptr;
        EXPECT_EQ(scanner.LookupKeyword(kRyKeywordTableCommands, row), entry.status)
            << Utf8(entry.text);
        if (entry.status == kRyParseStatusNormal)
        {
            EXPECT_EQ(row->id, 85);
        }
    }
    EXPECT_EQ(ParseErrors(), "");
}

TEST_F(ScannerLookup, SkipKeywordKeepsOnlyTheWordAskedFor)
{
    struct Case
    {
        std::u16string text;
        RyKeywordType type;
        uint16_t id;
        RyParseStatus status;
        // The token that Next reads afterwards.
        std::string next;
    };
    const Case cases[] = {
        {u"of x", kRyKeywordTypeOf, 0, kRyParseStatusNormal, "x"},
        {u"ON x", kRyKeywordTypeOf, 9, kRyParseStatusNormal, "x"},
        {u"on x", kRyKeywordTypeOf, 8, kRyParseStatusNoMatch, "on"},
        {u"to x", kRyKeywordTypeOf, 0, kRyParseStatusNoMatch, "to"},
        {u"\"of\" x", kRyKeywordTypeOf, 0, kRyParseStatusNoMatch, "of"},
        {u"<= x", kRyKeywordTypeBinaryOperator, 15, kRyParseStatusNormal, "x"},
        {u"- x", kRyKeywordTypeUnaryOrBinaryOperator, 11, kRyParseStatusNormal, "x"},
        {u") x", kRyKeywordTypeCloseParenthesis, 0, kRyParseStatusNormal, "x"},
        {u"", kRyKeywordTypeOf, 0, kRyParseStatusEndOfScript, ""},
        {u"\nx", kRyKeywordTypeOf, 0, kRyParseStatusEndOfLine, ""},
    };
    for (const Case &entry : cases)
    {
        RyTokenScanner scanner;
        StartScanner(scanner, entry.text);
        EXPECT_EQ(scanner.SkipKeyword(kRyKeywordTableFactors, entry.type, entry.id), entry.status)
            << Utf8(entry.text);
        RyTokenClass token_class;
        if (scanner.Next(token_class) == kRyParseStatusNormal)
            EXPECT_EQ(TokenText(scanner), entry.next) << Utf8(entry.text);
        else
            EXPECT_EQ("", entry.next) << Utf8(entry.text);
    }
}

TEST_F(ScannerLookup, IsTokenComparesCaselessly)
{
    struct Case
    {
        std::u16string text;
        const char *word;
        bool same;
    };
    const Case cases[] = {
        {u"WITH", "with", true},     {u"with", "wit", false}, {u"\u00C9t\u00E9", "\xE9t\xC9", true},
        {u"\"with\"", "with", true}, {u"wit", "with", false},
    };
    for (const Case &entry : cases)
    {
        RyTokenScanner scanner;
        StartScanner(scanner, entry.text);
        RyTokenClass token_class;
        ASSERT_EQ(scanner.Next(token_class), kRyParseStatusNormal);
        EXPECT_EQ(scanner.IsToken(entry.word), entry.same) << Utf8(entry.text);
    }
}

TEST_F(ScannerLookup, TokenNameIsTheTokenTextAsAName)
{
    RyTokenScanner scanner;
    StartScanner(scanner, u"Foo \"bar baz\"");
    RyTokenClass token_class;
    ASSERT_EQ(scanner.Next(token_class), kRyParseStatusNormal);
    RyNameRef name = scanner.GetTokenName();
    EXPECT_EQ(scanner.GetTokenName(), name);
    EXPECT_EQ(Utf8(scanner.GetTokenString()), "Foo");
    RyOwned<RyName> lower;
    ASSERT_TRUE(RyNameCreateWithNativeChars("foo", 3, lower.out()));
    EXPECT_TRUE(RyNameIsEqualToCaseless(name, lower));
    ASSERT_EQ(scanner.Next(token_class), kRyParseStatusNormal);
    EXPECT_EQ(Utf8(scanner.GetTokenString()), "bar baz");
}

} // namespace

namespace
{

// Peeking gives the class the next read gives (0 where it gives none) and moves nothing.
TEST(ScannerPeek, PeekClassIsWhatNextReads)
{
    const char16_t *texts[] = {
        u"x (1)",    u"x   [k]", u"x\t,",     u"x 12",      u"x )",
        u"x",        u"x\ny",    u"x ; y",    u"x -- c\n(", u"x /* c */ (",
        u"x \\\n (", u"x \"a\"", u"x \"open", u"x - 1",     u"x \u00e9t\u00e9",
        u"x \u4e2d", u"x ?",     u"x {",      u"x $#",
    };
    for (const char16_t *text : texts)
    {
        RyTokenScanner scanner;
        StartScanner(scanner, text);
        RyTokenClass token_class;
        ASSERT_EQ(scanner.Next(token_class), kRyParseStatusNormal);
        uint32_t cursor = scanner.GetCursor();
        RyErrorLock++;
        RyTokenClass peeked = scanner.PeekClass();
        RyErrorLock--;
        EXPECT_EQ(scanner.GetCursor(), cursor) << Utf8(text);
        EXPECT_EQ(TokenText(scanner), "x") << Utf8(text);
        RyTokenClass next = kRyCharClassUnclassified;
        RyErrorLock++;
        if (scanner.Next(next) != kRyParseStatusNormal) next = kRyCharClassUnclassified;
        RyErrorLock--;
        EXPECT_EQ(peeked, next) << Utf8(text);
    }
}

} // namespace
