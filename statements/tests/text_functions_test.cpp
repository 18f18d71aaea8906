// The text, digest, binary-record, rounding, engine and clock functions, compiled in scripts
// and run through their handlers, and the parse errors of their malformed forms.
#include <gtest/gtest.h>

#include <string>

#include "script/tests/exec_script_support.h"

namespace
{

// Script fragments are compiled and run in a handler, and the text they leave in the global gOut
// is compared with the expected value. Run returns that text and does not report execution errors,
// so the test of failing operands ignores its answer and reads the engine's error list itself.
// Malformed fragments are only parsed, and their codes are collected from the parse error list.
class TextFunctionsTest : public ScriptRunTest
{
  protected:
    // Compiles "on test" with the body (and any further handlers), sends "test" and answers
    // the text of gOut.
    std::string Run(const std::string &body, const std::string &more = "")
    {
        (void)RunTestHandler(body, more);
        return Global("gOut");
    }

    // The codes of the parse errors of the script, each followed by a space.
    std::string ParseErrorCodes(const std::string &script)
    {
        object.SetOwner(&owner);
        object.SetScript(TestString(script.c_str()));
        (void)object.ParseScript();
        RyOwned<RyString> text;
        EXPECT_TRUE(RyParseErrors->CopyText(text.out()));
        std::string errors = Utf8(text), codes;
        // Each pass takes one line of the list and keeps what stands before its first comma, so
        // "213,1,4" adds "213 ". The trailing space lets a test look for a whole code and not for
        // the start of a longer one.
        for (size_t start = 0; start < errors.size();)
        {
            size_t end = errors.find('\n', start);
            if (end == std::string::npos) end = errors.size();
            codes += errors.substr(start, errors.find(',', start) - start) + " ";
            start = end + 1;
        }
        return codes;
    }
};

// What expected means depends on the test: the text of gOut where the fragment should succeed, or
// a bare error code where it should fail.
struct ValueRow
{
    const char *name;
    const char *body;
    const char *expected;
};

TEST_F(TextFunctionsTest, FormsGiveTheirRoutinesResults)
{
    // Some rows are chosen to tell two behaviours apart. A tab is 9, and 9 < 32 holds for numbers
    // but not for text, where "9" sorts after "3". round(-2.5) must give -3, while rounding to
    // even would give -2. The digests are raw bytes, so binaryDecode turns them into hex digits in
    // tHex before they are compared. The two clock rows only check a lower bound, so they need a
    // machine whose clock is roughly right.
    const ValueRow rows[] = {
        {"length after the", "put the length of \"hello\" into gOut", "5"},
        {"len in parentheses", "put len(\"abc\" & \"de\") into gOut", "5"},
        {"length of empty", "put length(empty) into gOut", "0"},
        {"charToNum of a letter", "put charToNum(\"A\") into gOut", "65"},
        {"charToNum compares as a number", "if charToNum(tab) < 32 then put \"low\" into gOut",
         "low"},
        {"numToChar", "put numToChar(65) & numToChar(66) into gOut", "AB"},
        {"numToChar and charToNum round trip", "put charToNum(numToChar(4)) into gOut", "4"},
        {"format of a real", "put format(\"%.2f\", 1234 / 1000) into gOut", "1.23"},
        {"format with several values", "put format(\"%s-%d\", \"a\", 7) into gOut", "a-7"},
        {"format reads escapes", "put format(\"a\\tb\") is (\"a\" & tab & \"b\") into gOut",
         "true"},
        {"md5Digest as hex",
         "get binaryDecode(\"H*\", md5Digest(\"abc\"), tHex)\nput tHex into gOut",
         "900150983cd24fb0d6963f7d28e17f72"},
        {"sha1Digest as hex",
         "get binaryDecode(\"H*\", sha1Digest(\"abc\"), tHex)\nput tHex into gOut",
         "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"binaryDecode answers its count",
         "put binaryDecode(\"a1a1\", \"xy\", tA, tB) && tA && tB into gOut", "2 x y"},
        {"round half away from zero", "put round(2.5) && round(-2.5) into gOut", "3 -3"},
        {"round to places", "put round(3.14159, 2) into gOut", "3.14"},
        {"round after the", "put the round of 1.4 into gOut", "1"},
        {"max of a list", "put max(1, 7, 3) into gOut", "7"},
        {"max of one text splits at commas", "put max(\"1,9,2\") into gOut", "9"},
        {"min of a list", "put min(4, 2, 8) into gOut", "2"},
        {"the environment", "put word 1 of the environment into gOut", "installer"},
        {"the milliseconds grow", "put the milliseconds > 1600000000000 into gOut", "true"},
        {"the seconds grow", "put the seconds > 1600000000 into gOut", "true"},
        {"value of an expression", "put value(\"1 + 2 * 3\") into gOut", "7"},
        {"value of empty", "put value(empty) into gOut", ""},
        {"value reads a local", "put 5 into tFive\nput value(\"tFive\") + 1 into gOut", "6"},
    };
    for (const ValueRow &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
}

TEST_F(TextFunctionsTest, FilterKeepsOrDropsWhatMatches)
{
    // This is put in front of every row and gives tList four lines: a, one dot, two dots and b.
    // Rows that filter something else simply leave it alone.
    const char *lines =
        "put \"a\" & return & \".\" & return & \"..\" & return & \"b\" into tList\n";
    // A pattern must match the whole line, and outside the regex form a dot is an ordinary
    // character: dropping ".." keeps ".", and dropping "." keeps "a" and "b". The ? stands for
    // exactly one character, so "x,yy,z" taken as a single line does not match and it ends up
    // empty, while the same text taken as items leaves only yy when the matches are dropped.
    const ValueRow rows[] = {
        {"without a wildcard, in place",
         "filter tList without \"..\"\nfilter tList without \".\"\nput tList into gOut", "a\nb"},
        {"with a wildcard", "filter lines of tList with \"?\"\nput tList into gOut", "a\n.\nb"},
        {"regex into another container",
         "filter tList with regex pattern \"^[a-z]$\" into tOut\nput tOut & \"|\" & line 3 of "
         "tList "
         "into gOut",
         "a\nb|.."},
        {"a factor source goes into it", "filter \"x,yy,z\" with \"?\"\nput it into gOut", ""},
        {"items",
         "put \"x,yy,z\" into tItems\nfilter items of tItems not matching \"?\"\nput tItems into "
         "gOut",
         "yy"},
        {"keys of an array",
         "put 1 into tA[\"ab\"]\nput 2 into tA[\"c\"]\nfilter keys of tA with \"?\"\nput the keys "
         "of tA into gOut",
         "c"},
    };
    for (const ValueRow &row : rows)
        EXPECT_EQ(Run(std::string(lines) + row.body), row.expected) << row.name;
}

// The handler called fails does not raise an error; it returns a text, which the caller then finds
// in the result. Both spellings, the property form and the function form, have to read the same
// value, and they read it in the very next statement.
TEST_F(TextFunctionsTest, TheResultIsWhatTheLastCommandReturned)
{
    EXPECT_EQ(Run("fails\nput the result into gOut", "on fails\nreturn \"no room\"\nend fails\n"),
              "no room");
    EXPECT_EQ(Run("fails\nput result() into gOut", "on fails\nreturn \"late\"\nend fails\n"),
              "late");
}

TEST_F(TextFunctionsTest, OperandFailuresRecordTheirCodes)
{
    // max and min are given the bad word in different positions, second and first, so an operand
    // is checked wherever it stands in the list.
    const ValueRow rows[] = {
        {"numToChar of a word", "put numToChar(\"x\") into gOut", "341"},
        {"round of a word", "put round(\"x\") into gOut", "469"},
        {"max of a word", "put max(1, \"x\") into gOut", "306"},
        {"min of a word", "put min(\"x\", 1) into gOut", "316"},
    };
    for (const ValueRow &row : rows)
    {
        // The answer is ignored because the handler is expected to stop before it fills gOut; the
        // code is looked for in the error list instead.
        Run(row.body);
        RyOwned<RyString> text;
        ASSERT_TRUE(RyExecErrors->CopyText(text.out()));
        // The comma after the code makes the search match a code field's end, so 341 is not found
        // in a longer number that merely begins with it. The code may belong to any record of the
        // list, not just the first.
        EXPECT_NE(Utf8(text).find(std::string(row.expected) + ","), std::string::npos)
            << row.name << ": " << Utf8(text);
    }
}

TEST_F(TextFunctionsTest, MalformedFormsRecordTheirParseCodes)
{
    // These fragments are never run, so x needs no value. The wrong argument counts go both ways,
    // too few as in charToNum() and too many as in round(1, 2, 3), and each function records a
    // code of its own. A missing match word and a not without matching share 129.
    const ValueRow rows[] = {
        {"length with two arguments", "put length(1, 2) into x", "213"},
        {"charToNum without its argument", "put charToNum() into x", "31"},
        {"numToChar with two arguments", "put numToChar(1, 2) into x", "257"},
        {"format with an empty list", "put format() into x", "140"},
        {"md5Digest with two arguments", "put md5Digest(1, 2) into x", "241"},
        {"sha1Digest with two arguments", "put sha1Digest(1, 2) into x", "498"},
        {"binaryDecode with an empty list", "put binaryDecode() into x", "28"},
        {"round with three arguments", "put round(1, 2, 3) into x", "354"},
        {"keys without its operand", "put the keys into x", "123"},
        {"the environment with an argument", "put environment(1) into x", "141"},
        {"value with a bad object", "put value(1, ) into x", "441"},
        {"filter without a match word", "filter x and \"a\"", "129"},
        {"filter lines without of", "filter lines x with \"a\"", "127"},
        {"filter without a pattern", "filter x with", "128"},
        {"filter not without matching", "filter x not \"a\"", "129"},
    };
    // The line feeds around the body matter, as they keep the fragment a command line of its own
    // between the handler's first and last lines.
    for (const ValueRow &row : rows)
        EXPECT_NE(ParseErrorCodes(std::string("on test\n") + row.body + "\nend test\n")
                      .find(std::string(row.expected) + " "),
                  std::string::npos)
            << row.name;
}

} // namespace
