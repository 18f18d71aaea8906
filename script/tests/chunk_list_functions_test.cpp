// The chunk and text functions (offsets, matching, replacing, case, conversions) and the list
// and statistics functions, compiled in scripts and run through their handlers, with the parse
// errors of their malformed forms.
#include <gtest/gtest.h>

#include <string>

#include "exec_script_support.h"

namespace
{

// Turns a line of script into one string, whether it succeeds or fails, so a table row can expect
// a value and an error in the same way.
class ChunkListFunctionsTest : public ScriptRunTest
{
  protected:
    // Runs the body in "on test" and answers gOut, or "error" and the codes of the execution
    // errors up to the put's own 465, each followed by a space.
    std::string Run(const std::string &body)
    {
        // Emptying gOut first keeps the value of an earlier row from passing for the result of a
        // put that failed.
        std::string script = "global gOut\non test\nput empty into gOut\n" + body + "\nend test\n";
        // Compile answers the parse errors as text, so an empty string means that the script
        // compiled; the script is printed otherwise.
        EXPECT_EQ(Compile(script.c_str()), "") << script;
        // Cleared just before the message is sent, so that what the list holds afterwards comes
        // from this run.
        RyExecErrors->Clear();
        (void)Send("test");
        // The status of Send is dropped; whether the error list is empty decides between a value
        // and an error.
        if (!RyExecErrors->IsEmpty())
        {
            RyOwned<RyString> text;
            EXPECT_TRUE(RyExecErrors->CopyText(text.out()));
            std::string codes = Codes(Utf8(text));
            // The put and the handler add theirs after the function's own.
            size_t put = codes.find("465 ");
            // With the codes 364 and 465 first, the find gives 4 and the cut keeps 8 characters,
            // the text "364 465 " with its final space. Without a 465 the whole list is given, so
            // an unexpected error still shows in the failure message.
            return "error " + (put == std::string::npos ? codes : codes.substr(0, put + 4));
        }
        return Global("gOut");
    }

    // The codes of the parse errors of a handler holding the line.
    std::string ParseErrorCodes(const std::string &line)
    {
        object.SetOwner(&owner);
        // The handler is parsed but not run, so the names used in the line need no values.
        object.SetScript(TestString(("on test\n" + line + "\nend test\n").c_str()));
        (void)object.ParseScript();
        RyOwned<RyString> text;
        EXPECT_TRUE(RyParseErrors->CopyText(text.out()));
        return Codes(Utf8(text));
    }

    // The first field of each line of an error list, each followed by a space.
    static std::string Codes(const std::string &errors)
    {
        std::string codes;
        for (size_t start = 0; start < errors.size();)
        {
            size_t end = errors.find('\n', start);
            // The last line has no newline after it; its end is then the end of the text, and the
            // next start lies past it, which ends the loop.
            if (end == std::string::npos) end = errors.size();
            // The two lines "364,2,9" and "465,2,1" give "364 465 ". Every code is followed by a
            // space, the last one too, and an empty list gives an empty string.
            codes += errors.substr(start, errors.find(',', start) - start) + " ";
            start = end + 1;
        }
        return codes;
    }
};

struct ValueRow
{
    const char *name;
    const char *body;
    const char *expected;
};

TEST_F(ChunkListFunctionsTest, TextFunctionsGiveTheirRoutinesResults)
{
    // The result of offset counts from after the skipped characters: skipping 3 of "abcabc" leaves
    // "abc", where c is at 3, not at 6. The item search accepts a part of an item, so b is found
    // in xbx, while byteOffset tells B from b. A pattern without a match leaves its containers
    // alone, hence "false old". In the error rows the function's own code comes before the 465 of
    // the put around it.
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
        {"merge", "put 3 into tX\nput merge(\"[[tX]] and [[tX + 1]]\") into gOut", "3 and 4"},
    };
    // All rows share one fixture object, and each call compiles a new script into it, so a failing
    // row does not stop the ones after it.
    for (const ValueRow &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
}

TEST_F(ChunkListFunctionsTest, MalformedFormsGiveTheirParseErrors)
{
    struct Row
    {
        const char *name;
        const char *line;
        const char *code;
    };
    // Too few and too many arguments of offset end in the same code, 258, so both sides of its
    // allowed range of two or three are covered.
    const Row rows[] = {
        {"offset with one argument", "put offset(\"a\") into x", "258"},
        {"offset with four arguments", "put offset(\"a\", \"b\", 1, 2) into x", "258"},
        {"matchText with one parameter", "put matchText(x) into y", "237"},
        {"replaceText with two arguments", "put replaceText(\"a\", \"b\") into x", "342"},
        {"toUpper without an argument", "put toUpper() into x", "422"},
    };
    // Other errors may stand beside the expected one, so the code is searched for and not compared
    // with the whole list. The added space keeps 258 from matching the beginning of a longer code.
    for (const Row &row : rows)
        EXPECT_NE(ParseErrorCodes(row.line).find(std::string(row.code) + " "), std::string::npos)
            << row.name << ": " << ParseErrorCodes(row.line);
}

} // namespace
