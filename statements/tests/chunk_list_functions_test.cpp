// The chunk and text functions (offsets, matching, replacing, case, conversions) and the list
// and statistics functions, compiled in scripts and run through their handlers, with the parse
// errors of their malformed forms.
#include <gtest/gtest.h>

#include <string>

#include "script/tests/exec_script_support.h"

namespace
{

// Turns the outcome of a small script into one string, so that a table row can state it in full.
// Run executes the body and answers either the global or the codes of the execution errors;
// ParseErrorCodes only parses a line and answers the codes of the parse errors. Both reduce the
// engine's error text through Codes, which is why expected errors in the tables end with a space.
class ChunkListFunctionsTest : public ScriptRunTest
{
  protected:
    // Runs the body in "on test" and answers gOut, or "error" and the codes of the execution
    // errors up to the put's own 465, each followed by a space.
    std::string Run(const std::string &body, const std::string &more = "")
    {
        (void)RunTestHandler(body, more);
        // The error list is looked at before the global, so a value left in gOut by a handler that
        // failed is never taken for its answer.
        if (!RyExecErrors->IsEmpty())
        {
            RyOwned<RyString> text;
            EXPECT_TRUE(RyExecErrors->CopyText(text.out()));
            std::string codes = Codes(Utf8(text));
            // The put and the handler add theirs after the function's own.
            size_t put = codes.find("465 ");
            // Adding 4 keeps the put's own code and its space: in "364 465 " followed by more
            // codes, 465 is found at 4 and the first 8 characters stay. Without a 465 the whole
            // list is answered, so an error outside a put still shows.
            return "error " + (put == std::string::npos ? codes : codes.substr(0, put + 4));
        }
        return Global("gOut");
    }

    // The codes of the parse errors of a handler holding the line.
    std::string ParseErrorCodes(const std::string &line)
    {
        object.SetOwner(&owner);
        // The line stands alone between the handler's first and last lines, so the errors come
        // from that line. The status of the parse is dropped because the recorded codes are what
        // the tests compare.
        object.SetScript(TestString(("on test\n" + line + "\nend test\n").c_str()));
        (void)object.ParseScript();
        RyOwned<RyString> text;
        EXPECT_TRUE(RyParseErrors->CopyText(text.out()));
        return Codes(Utf8(text));
    }

    // The first field of each line of an error list, each followed by a space.
    static std::string Codes(const std::string &errors)
    {
        // The field ends at the line's first comma, so each line needs one. Two lines starting
        // "220," and "36," give "220 36 ", in the order of the list, and an empty list gives an
        // empty string.
        std::string codes;
        for (size_t start = 0; start < errors.size();)
        {
            size_t end = errors.find('\n', start);
            // The last line may have no line break. Left at npos, end + 1 would wrap to 0 and the
            // loop would start over without end; with the size, start passes the end and the loop
            // stops.
            if (end == std::string::npos) end = errors.size();
            codes += errors.substr(start, errors.find(',', start) - start) + " ";
            start = end + 1;
        }
        return codes;
    }
};

// The body is one or more script lines parted by line breaks, and expected is the exact answer of
// Run, with the closing space when it is an error. The name appears only in the message of a
// failed row.
struct ValueRow
{
    const char *name;
    const char *body;
    const char *expected;
};

TEST_F(ChunkListFunctionsTest, TextFunctionsGiveTheirRoutinesResults)
{
    // An offset counts from after the skipped characters: skipping 3 of "abcabc" leaves "abc",
    // where "c" is again 3. Item offsets accept a partial match by default, so "b" is found in
    // "xbx". Byte offsets compare exactly, giving 0 for "B" in "abc" where offset gives 2. The
    // matching rows read their containers later in the same expression, so they also show that
    // these are filled before the operands to the right are evaluated.
    const ValueRow rows[] = {
        {"offset", "put offset(\"c\", \"abcabc\") into gOut", "3"},
        {"offset after skipping", "put offset(\"c\", \"abcabc\", 3) into gOut", "3"},
        {"offset not found", "put offset(\"z\", \"abc\") into gOut", "0"},
        {"offset ignores case", "put offset(\"B\", \"abc\") into gOut", "2"},
        {"offset skip not a number", "put offset(\"c\", \"abc\", \"x\") into gOut",
         "error 364 465 "},
        {"itemOffset", "put itemOffset(\"c\", \"a,b,c\") into gOut", "3"},
        {"itemOffset of a part", "put itemOffset(\"b\", \"a,xbx,c\") into gOut", "2"},
        {"lineOffset", "put lineOffset(\"two\", \"one\" & return & \"two\") into gOut", "2"},
        {"wordOffset", "put wordOffset(\"three\", \"one two three\") into gOut", "3"},
        {"byteOffset", "put byteOffset(\"c\", \"abc\") into gOut", "3"},
        {"byteOffset compares bytes", "put byteOffset(\"B\", \"abc\") into gOut", "0"},
        {"offset in an expression", "put offset(\"b\", \"abc\") + 1 into gOut", "3"},
        {"toUpper", "put toUpper(\"abc\") into gOut", "ABC"},
        {"toLower after the", "put the toLower of \"ABC\" into gOut", "abc"},
        {"replaceText", "put replaceText(\"a1b22\", \"[0-9]+\", \"-\") into gOut", "a-b-"},
        {"replaceText bad pattern", "put replaceText(\"a\", \"(\", \"-\") into gOut",
         "error 501 465 "},
        {"matchText with groups",
         "put matchText(\"key=val\", \"(\\w+)=(\\w+)\", tK, tV) && tK && tV into gOut",
         "true key val"},
        {"matchText without match leaves the containers",
         "put \"old\" into tK\nput matchText(\"abc\", \"(z)\", tK) && tK into gOut", "false old"},
        {"matchText with two parameters", "put matchText(\"abc\", \"b\") into gOut", "true"},
        {"matchText of binary data", "put matchText(numToByte(233), \"^\\xE9$\") into gOut",
         "true"},
        {"matchChunk positions",
         "put matchChunk(\"abcd\", \"(bc)\", tStart, tEnd) && tStart && tEnd into gOut",
         "true 2 3"},
        {"byteToNum and numToByte", "put byteToNum(numToByte(200)) into gOut", "200"},
        {"codepointToNum", "put codepointToNum(\"A\") into gOut", "65"},
        {"numToCodepoint", "put numToCodepoint(66) into gOut", "B"},
        {"nativeCharToNum and back", "put numToNativeChar(nativeCharToNum(\"z\")) into gOut", "z"},
        {"isNumber", "put isNumber(\"12.5\") && isNumber(\"x\") into gOut", "true false"},
        {"normalizeText composes",
         "put normalizeText(\"e\" & numToCodepoint(769), \"nfc\") is numToCodepoint(233) "
         "into gOut",
         "true"},
        {"normalizeText decomposes",
         "put numToCodepoint(233) into tE\nput codeunitOffset(numToCodepoint(769), "
         "normalizeText(tE, \"NFD\")) && codeunitOffset(numToCodepoint(769), tE) into gOut",
         "2 0"},
        {"normalizeText of an unknown form", "put normalizeText(\"a\", \"NFX\") into gOut",
         "error 838 465 "},
        {"a binary codepoint property",
         "put codepointProperty(\"a\", \"Lowercase\") && "
         "codepointProperty(\"A\", \"white_space\") into gOut",
         "true false"},
        {"an enumerated property by its value name",
         "put codepointProperty(\"a\", \"General Category\") && "
         "codepointProperty(\"1\", \"Script\") into gOut",
         "Lowercase_Letter Common"},
        {"the numeric value", "put codepointProperty(\"7\", \"Numeric Value\") into gOut", "7"},
        {"a mapping", "put codepointProperty(\"a\", \"Simple Uppercase Mapping\") into gOut", "A"},
        {"a name", "put codepointProperty(\"a\", \"Name\") into gOut", "LATIN SMALL LETTER A"},
        {"a character above the basic plane",
         "put codepointProperty(numToCodepoint(128512), \"Alphabetic\") into gOut", "false"},
        {"two characters", "put codepointProperty(\"ab\", \"Name\") into gOut", "error 840 465 "},
        {"an unknown property", "put codepointProperty(\"a\", \"Colour\") into gOut",
         "error 841 465 "},
        {"measureText of nothing", "put measureText(empty, me) into gOut", "0"},
        {"measureText of a bad mode", "put measureText(\"a\", me, \"depth\") into gOut",
         "error 465 "},
        {"merge", "put 3 into tX\nput merge(\"[[tX]] and [[tX + 1]]\") into gOut", "3 and 4"},
    };
    // EXPECT_EQ lets the remaining rows run after one fails, and the row's name tells which it
    // was.
    for (const ValueRow &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
}

// The extra text goes to Run as its second argument, for a function the body calls; it is empty
// where the body needs none.
struct OperandRow
{
    const char *name;
    const char *body;
    const char *more;
    const char *expected;
};

// The length and the offsets take literal and frozen texts as they are and convert the rest;
// each row is a case where taking an operand as it came could change the answer.
TEST_F(ChunkListFunctionsTest, LengthAndOffsetReadTheirOperandsAsText)
{
    // A later operand changes the global the needle was read from.
    const char *grow = "function grow\nglobal gT\nput \"z\" after gT\nreturn \"xbc\"\nend grow";
    // The product 12.5 has 4 characters while the literal 12.50 keeps its 5. A letter with its
    // combining mark counts once, so "g" is the third character, and the second after skipping 1.
    // In the last row the needle "bc" is read before grow() adds "z" to the global: "bc" is found
    // at 2 in "xbc", whereas "bcz" would give 0, and the value of gT printed afterwards proves
    // that the change took place.
    const OperandRow rows[] = {
        {"length of a number", "put length(2 * 6.25) && length(12.50) into gOut", "", "4 5"},
        {"length of a combined character",
         "put length(\"e\" & numToCodepoint(769) & \"x\") into gOut", "", "2"},
        {"length of a text grown in place",
         "put \"ab\" into tT\nput \"cd\" after tT\n"
         "put length(tT) into gOut",
         "", "4"},
        {"length of bytes", "put length(numToByte(0) & numToByte(1)) into gOut", "", "2"},
        {"offset of empty", "put offset(empty, \"abc\") into gOut", "", "0"},
        {"offset in empty", "put offset(\"a\", empty) into gOut", "", "0"},
        {"offset skipping to the end", "put offset(\"c\", \"abc\", 3) into gOut", "", "0"},
        {"offset skipping past the end", "put offset(\"a\", \"abc\", 9) into gOut", "", "0"},
        {"offset of a number", "put offset(5, 12345) into gOut", "", "5"},
        {"offset counts characters after a combined one",
         "put \"e\" & numToCodepoint(769) & \"xg\" into tT\n"
         "put offset(\"g\", tT) && offset(\"g\", tT, 1) into gOut",
         "", "3 2"},
        {"offset of a non-native needle",
         "put offset(numToCodepoint(233), \"caf\" & numToCodepoint(233)) into gOut", "", "4"},
        {"offset under caseSensitive",
         "set the caseSensitive to true\nput offset(\"B\", \"abc\") && offset(\"b\", \"abc\") "
         "into gOut",
         "", "0 2"},
        {"itemOffset under wholeMatches",
         "set the wholeMatches to true\nput itemOffset(\"b\", \"a,xbx,b\") into gOut", "", "3"},
        {"the needle as it was before a later operand changed it",
         "global gT\nput \"b\" into gT\nput \"c\" after gT\nput offset(gT, grow()) && gT "
         "into gOut",
         grow, "2 bcz"},
    };
    for (const OperandRow &row : rows)
        EXPECT_EQ(Run(row.body, row.more), row.expected) << row.name;
}

TEST_F(ChunkListFunctionsTest, ListFunctionsGiveTheirRoutinesResults)
{
    // An empty piece counts as zero: "1,,3,4" averages 8 / 4 = 2, and the largest of "-1," is 0.
    // For 1 and 3 the squared deviations add up to 2, so the population variance is 2 / 2 = 1 and
    // the sample variance 2 / 1 = 2. The standard deviation is squared and rounded because the
    // root of 2 is not exact. In the transpose row, tB[2,1] holds the "x" of tA[1,2] and tB[1,2]
    // the "y" of tA[2,1].
    const ValueRow rows[] = {
        {"average", "put average(1, 2, 3, 6) into gOut", "3"},
        {"avg of one text", "put avg(\"1,,3,4\") into gOut", "2"},
        {"average of an array", "put 2 into tA[1]\nput 4 into tA[2]\nput average(tA) into gOut",
         "3"},
        {"average of two arrays", "put 2 into tA[1]\nput average(tA, tA) into gOut",
         "error 220 36 465 "},
        {"sum splits only at commas", "set the itemDelimiter to \";\"\nput sum(\"1;2\") into gOut",
         "error 220 584 465 "},
        {"median of an even count", "put median(4, 1, 3, 2) into gOut", "2.5"},
        {"median leaves the list", "put \"3,1,2\" into tL\nget median(tL)\nput it && tL into gOut",
         "2 3,1,2"},
        {"geometricMean", "put geometricMean(1, 4) into gOut", "2"},
        {"harmonicMean", "put harmonicMean(1, 1) into gOut", "1"},
        {"averageDeviation", "put averageDeviation(1, 3) into gOut", "1"},
        {"populationVariance", "put populationVariance(1, 3) into gOut", "1"},
        {"popStdDev", "put popStdDev(1, 3) into gOut", "1"},
        {"variance", "put variance(1, 3) into gOut", "2"},
        {"standardDeviation", "put round(stdDev(1, 3) ^ 2) into gOut", "2"},
        {"an empty list", "put average() into gOut", "0"},
        {"extents", "put 1 into tA[2]\nput 1 into tA[5]\nput extents(tA) into gOut", "2,5"},
        {"transpose",
         "put 1 into tA[1,1]\nput \"x\" into tA[1,2]\nput \"y\" into tA[2,1]\nput 4 into "
         "tA[2,2]\nput transpose(tA) into tB\n"
         "put tB[2,1] & tB[1,2] into gOut",
         "xy"},
        {"vectorDotProduct",
         "put 2 into tA[1]\nput 3 into tA[2]\nput vectorDotProduct(tA, tA) into gOut", "13"},
        {"matrixMultiply",
         "put 2 into tA[1,1]\nput matrixMultiply(tA, tA) into tB\nput tB[1,1] into gOut", "4"},
        {"the statistics of a text with an empty piece",
         "put sum(\"1,,3\") && max(\"-1,\") into gOut", "4 0"},
    };
    for (const ValueRow &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
}

// These lines are parsed and never run, so the variables they name need no value.
TEST_F(ChunkListFunctionsTest, MalformedFormsGiveTheirParseErrors)
{
    struct Row
    {
        const char *name;
        const char *line;
        const char *code;
    };
    // The code is kept as text because it is searched for in the string ParseErrorCodes answers.
    // The last two rows reach the same 209 from both spellings of the keys function.
    const Row rows[] = {
        {"offset with one argument", "put offset(\"a\") into x", "258"},
        {"offset with four arguments", "put offset(\"a\", \"b\", 1, 2) into x", "258"},
        {"matchText with one parameter", "put matchText(x) into y", "237"},
        {"replaceText with two arguments", "put replaceText(\"a\", \"b\") into x", "342"},
        {"toUpper without an argument", "put toUpper() into x", "422"},
        {"matrixMultiply with one argument", "put matrixMultiply(x) into y", "238"},
        {"median without parentheses", "put median 1 into x", "243"},
        {"measureText without parentheses", "put measureText \"a\" into x", "124"},
        {"measureText without an object", "put measureText(\"a\") into x", "531"},
        {"measureText without a close", "put measureText(\"a\", me into x", "125"},
        {"the keys of the, not a drag or clipboard property", "put the keys of the foo into x",
         "209"},
        {"keys(the, not a drag or clipboard property", "put keys(the number) into x", "209"},
    };
    // The code may stand anywhere in the list, since other errors can be recorded around it. The
    // added space keeps "258" from matching the start of a longer number. The line is parsed a
    // second time only when the check fails, to show the codes it really gave.
    for (const Row &row : rows)
        EXPECT_NE(ParseErrorCodes(row.line).find(std::string(row.code) + " "), std::string::npos)
            << row.name << ": " << ParseErrorCodes(row.line);
}

} // namespace
