// The commands that change text in containers, run in scripts: puts into, before and after
// text chunks of variables and deleting them (each changes only its part of the value, adding
// or removing the delimiters the chunk calls for), replace and sort, and the parse errors of
// their malformed forms.
#include <gtest/gtest.h>

#include <string>

#include "exec/security/ssl_glue.h"
#include "script/tests/exec_script_support.h"

namespace
{

// The tests here run script fragments through the engine and compare what they leave in tX with an
// expected text. Run wraps a fragment in a handler, compiles it, sends the message and folds an
// execution error into the same string as "error N", so one table can mix values and failures.
// Malformed scripts take the other path: ParseErrorCodes only parses them and gathers the recorded
// codes. The rows of a test share one fixture object and the engine's two error lists, so Run
// clears the execution errors before each send.
class TextCommandsTest : public ScriptRunTest
{
  protected:
    // Runs the body in "on test" with tX set to the start text (its line feeds written as
    // "return") and answers tX afterwards, or the first execution error's code.
    std::string Run(std::string start, const std::string &body)
    {
        // The start text ends up between quotes in the script, so each line feed has to close the
        // literal, join return and open the next one: a, line feed, b comes out as "a" & return &
        // "b". The replacement holds no line feed itself, which is what lets the loop end. A start
        // text must not contain a quote, as that would close the literal early.
        for (size_t at; (at = start.find('\n')) != std::string::npos;)
            start.replace(at, 1, "\" & return & \"");
        // gOut is emptied first so that a handler that stops early cannot leave an earlier row's
        // answer there. The body stands on lines of its own between the two puts, so it may hold
        // several commands separated by line feeds.
        std::string script = "global gOut\non test\nput empty into gOut\nput \"" + start +
                             "\" into tX\n" + body + "\nput tX into gOut\nend test\n";
        // This is an expectation and not an assertion because gtest's fatal assertions need a
        // function that returns void. A script that does not compile is reported with its text,
        // and the run goes on.
        EXPECT_EQ(Compile(script.c_str()), "") << script;
        // Clearing comes after compiling and just before the send, so that what the list holds
        // afterwards belongs to this run.
        RyExecErrors->Clear();
        (void)Send("test");
        // An error takes precedence over whatever gOut holds. Only the text before the first comma
        // is kept, so a list starting "241," answers "error 241".
        if (!RyExecErrors->IsEmpty())
        {
            RyOwned<RyString> text;
            EXPECT_TRUE(RyExecErrors->CopyText(text.out()));
            std::string errors = Utf8(text);
            return "error " + errors.substr(0, errors.find(','));
        }
        return Global("gOut");
    }

    // The codes of the parse errors of the script, each followed by a space.
    std::string ParseErrorCodes(const std::string &script)
    {
        object.SetOwner(&owner);
        // The answer of the parse is dropped because these scripts are meant to fail; the error
        // list is what the tests look at.
        object.SetScript(TestString(script.c_str()));
        (void)object.ParseScript();
        RyOwned<RyString> text;
        EXPECT_TRUE(RyParseErrors->CopyText(text.out()));
        std::string errors = Utf8(text), codes;
        // The list has one record a line with the code before the first comma, so "340,2,5"
        // followed by "341,2,9" on the next line gives "340 341 ". Each line needs a comma, since
        // the search for it does not stop at the line's end.
        for (size_t start = 0; start < errors.size();)
        {
            size_t end = errors.find('\n', start);
            // The last record may have no line feed after it. Its end is then the end of the text,
            // start moves one past the size and the loop stops.
            if (end == std::string::npos) end = errors.size();
            codes += errors.substr(start, errors.find(',', start) - start) + " ";
            start = end + 1;
        }
        return codes;
    }
};

// The rows fill these fields by position, so their order matters. The name appears only in the
// message of a failing row, and expected is either the final tX or "error N" as Run spells it.
struct ChunkRow
{
    const char *name;
    const char *start;
    const char *body;
    const char *expected;
};

TEST_F(TextCommandsTest, PutsChangeOnlyTheirChunk)
{
    const ChunkRow rows[] = {
        {"into a char", "ab", "put \"Z\" into char 1 of tX", "Zb"},
        {"before a char", "ab", "put \"Z\" before char 2 of tX", "aZb"},
        {"after a char", "ab", "put \"Z\" after char 1 of tX", "aZb"},
        {"into the last char", "abc", "put \"Z\" into the last char of tX", "abZ"},
        {"into a negative char", "abc", "put \"Z\" into char -2 of tX", "aZc"},
        {"into a char range", "abcd", "put \"Z\" into char 2 to 3 of tX", "aZd"},
        {"char past the end appends", "abc", "put \"Z\" into char 10 of tX", "abcZ"},
        {"into a word", "one two three", "put \"2\" into word 2 of tX", "one 2 three"},
        {"word past the end appends", "one two", "put \"Z\" into word 5 of tX", "one twoZ"},
        {"into an item", "a,b,c", "put \"Z\" into item 2 of tX", "a,Z,c"},
        {"item past the end pads", "a,b", "put \"x\" into item 5 of tX", "a,b,,,x"},
        {"after a negative item", "a,b,c", "put \"Z\" after item -1 of tX", "a,b,cZ"},
        {"into a line", "a\nb", "put \"Z\" into line 2 of tX", "a\nZ"},
        {"line past the end pads", "", "put \"x\" into line 3 of tX", "\n\nx"},
        {"before a line range", "a\nb\nc", "put \"Z\" before line 2 to 3 of tX", "a\nZb\nc"},
        {"char of a word", "one two", "put \"T\" into char 1 of word 2 of tX", "one Two"},
        {"item of a line", "a,b\nc,d", "put \"Z\" into item 2 of line 2 of tX", "a,b\nc,Z"},
        {"into a byte", "ab", "put \"Z\" into byte 2 of tX", "aZ"},
        {"a line too far to pad", "a", "put \"x\" into line 2000000000 of tX", "error 241"},
    };
    for (const ChunkRow &row : rows)
        EXPECT_EQ(Run(row.start, row.body), row.expected) << row.name;
}

// A deleted line, item or word takes the delimiter after it, or the one before it when it is the
// last, so no empty chunk stays behind. Chars and bytes take nothing extra.
TEST_F(TextCommandsTest, DeletesTakeTheirDelimitersAlong)
{
    // Several targets are deleted one after the other, each found in the text the previous one
    // left: "abc" becomes "bc" and then "c". Mixing a text chunk with an object is refused in
    // either order.
    const ChunkRow rows[] = {
        {"the last char", "a,b,", "delete the last char of tX", "a,b"},
        {"the first line", "a\nb\nc", "delete line 1 of tX", "b\nc"},
        {"the last line takes the line feed before it", "a\nb", "delete line 2 of tX", "a"},
        {"a middle line", "a\nb\nc", "delete line 2 of tX", "a\nc"},
        {"a char of a line keeps the delimiters", "ab\ncd", "delete char 1 of line 2 of tX",
         "ab\nd"},
        {"a middle word takes the space after it", "one two three", "delete word 2 of tX",
         "one three"},
        {"the last word takes the space before it", "one two three", "delete the last word of tX",
         "one two"},
        {"an item", "a,b,c", "delete item 2 of tX", "a,c"},
        {"a line past the end", "a", "delete line 5 of tX", "a"},
        {"a char range", "abcdef", "delete char 2 to 4 of tX", "aef"},
        {"two chunks in turn", "abc", "delete char 1 of tX and char 1 of tX", "c"},
        {"a byte", "abc", "delete byte 2 of tX", "ac"},
        {"clear is delete", "a,b", "clear item 1 of tX", "b"},
        {"an element", "",
         "put 1 into tA[\"k\"]\nput 2 into tA[\"j\"]\ndelete tA[\"k\"]\n"
         "put the keys of tA into tX",
         "j"},
        {"a variable", "abc", "delete variable tX", ""},
        {"the session", "abc", "delete session", "error 749"},
        {"a text chunk and an object", "abc", "delete char 1 of tX and me", "error 640"},
        {"an object and a text chunk", "abc", "delete me and char 1 of tX", "error 640"},
        {"an object whose handler runs", "abc", "delete me", "error 347"},
    };
    for (const ChunkRow &row : rows)
        EXPECT_EQ(Run(row.start, row.body), row.expected) << row.name;
}

// Replacing "-" by "--" in "a-b" gives "a--b", which shows that inserted text is not searched
// again; otherwise the command would never finish. An empty pattern is an error, as it has no
// occurrence to find.
TEST_F(TextCommandsTest, ReplaceChangesEveryOccurrenceInItsContainer)
{
    const ChunkRow rows[] = {
        {"in a variable", "a-b-c", "replace \"-\" with \"+\" in tX", "a+b+c"},
        {"without the words", "a-b", "replace \"-\" \"--\" tX", "a--b"},
        {"by a longer text", "aXbX", "replace \"X\" with \"YZ\" in tX", "aYZbYZ"},
        {"ignoring case by default", "aXbx", "replace \"x\" with \"-\" in tX", "a-b-"},
        {"in a line only", "a-b\nc-d", "replace \"-\" with \"+\" in line 2 of tX", "a-b\nc+d"},
        {"with nothing", "a b c", "replace space with empty in tX", "abc"},
        {"of return", "a\nb", "replace return with comma in tX", "a,b"},
        {"an empty pattern", "abc", "replace empty with \"x\" in tX", "error 498"},
        {"styles outside a field", "abc", "replace \"a\" with \"b\" in tX preserving styles",
         "error 884"},
    };
    for (const ChunkRow &row : rows)
        EXPECT_EQ(Run(row.start, row.body), row.expected) << row.name;
}

// Without numeric the lines compare as text, so "100" comes before "9". With a key, each item is
// ordered by the value of the expression after by: the keys of "b1,a2,c0" are 1, 2 and 0, giving
// "c0,b1,a2". Equal keys keep their order, so b1 stays ahead of a1, and a final line break is not
// counted as an empty line to be sorted.
TEST_F(TextCommandsTest, SortOrdersTheLinesOrItemsOfItsContainer)
{
    const ChunkRow rows[] = {
        {"lines by default", "c\nA\nb", "sort tX", "A\nb\nc"},
        {"lines of", "c\na\nb", "sort lines of tX", "a\nb\nc"},
        {"descending", "a\nc\nb", "sort lines of tX descending", "c\nb\na"},
        {"options first", "a\nc\nb", "sort descending text lines of tX", "c\nb\na"},
        {"numeric", "10\n9\n100", "sort lines of tX numeric", "9\n10\n100"},
        {"text order of numbers", "10\n9\n100", "sort lines of tX", "10\n100\n9"},
        {"items", "b,c,a", "sort items of tX", "a,b,c"},
        {"by a key", "b1,a2,c0", "sort items of tX numeric by char 2 of each", "c0,b1,a2"},
        {"stable with equal keys", "b1,a1,c0", "sort items of tX by char 2 of each", "c0,b1,a1"},
        {"a final line break stays", "b\na\n", "sort tX", "a\nb\n"},
        {"in a line of the container", "x\nc,a,b", "sort items of line 2 of tX", "x\na,b,c"},
        {"the cards of no stack", "a", "sort cards", "error 551"},
    };
    for (const ChunkRow &row : rows)
        EXPECT_EQ(Run(row.start, row.body), row.expected) << row.name;
}

TEST_F(TextCommandsTest, FilterWorksOnTextChunksOfVariables)
{
    const ChunkRow rows[] = {
        {"the items of a line", "ab,b,ac\nax,b", "filter items of line 1 of tX with \"a*\"",
         "ab,ac\nax,b"},
        {"into a line of the same variable", "a\nb\na2", "filter tX with \"a*\" into line 2 of tX",
         "a\na\na2\na2"},
        {"a factor into it", "", "filter (\"a,b\" & return & \"c\") without \"c\"\nput it into tX",
         "a,b"},
    };
    for (const ChunkRow &row : rows)
        EXPECT_EQ(Run(row.start, row.body), row.expected) << row.name;
}

TEST_F(TextCommandsTest, CiphersWithoutTheSecurityLibraryLeaveItAndExplainInTheResult)
{
    // A file name that cannot be found makes loading fail on every machine, whether or not the
    // library is installed. It has to be set before the first row runs.
    RySslUseLibraryFiles("libcrypto.so.no-such-version", nullptr);
    // tX holds "it" and the result after the command.
    const ChunkRow rows[] = {
        {"with a password", "",
         "put \"old\" into it\nencrypt \"abc\" using \"aes-256-cbc\" with password \"pw\"\n"
         "put it & \"|\" & the result into tX",
         "old|ssl library not found"},
        {"decrypt with a key, iv and bits", "",
         "put \"old\" into it\ndecrypt \"abc\" using \"aes-128-cbc\" with key \"k\" and iv "
         "\"v\" at 128 bit\nput it & \"|\" & the result into tX",
         "old|ssl library not found"},
        {"with rsa", "",
         "put \"old\" into it\nencrypt \"abc\" using rsa with public key \"k\" and passphrase "
         "\"p\"\nput it & \"|\" & the result into tX",
         "old|error: ssl library initialization failed"},
        {"a key size beyond 16 bits", "",
         "encrypt \"abc\" using \"aes\" with password \"pw\" at 70000 bit", "error 368"},
    };
    for (const ChunkRow &row : rows)
        EXPECT_EQ(Run(row.start, row.body), row.expected) << row.name;
    // The override is not part of the fixture, so it must be taken back here for later tests. The
    // loop uses expectations, which do not leave the test, so this line is reached even when a row
    // fails.
    RySslUseLibraryFiles(nullptr, nullptr);
}

TEST_F(TextCommandsTest, MalformedFormsGiveTheirParseErrors)
{
    struct Row
    {
        const char *name;
        const char *line;
        const char *code;
    };
    // One code can serve several mistakes, as 469 does for three of the encrypt rows, so the row's
    // name is what tells them apart.
    const Row rows[] = {
        {"replace without a container", "replace \"a\" with \"b\" in", "340"},
        {"replace with nothing", "replace", "341"},
        {"replacing without styles", "replace \"a\" with \"b\" in tX replacing", "570"},
        {"sort alone", "sort", "385"},
        {"encrypt with a key and a salt", "encrypt x using \"aes\" with key k and salt s", "469"},
        {"encrypt without using", "encrypt x with key k", "460"},
        {"encrypt without with", "encrypt x using \"aes\" key k", "461"},
        {"rsa without public or private", "encrypt x using rsa with key k", "469"},
        {"and neither salt nor iv", "encrypt x using \"aes\" with k and pepper p", "469"},
        {"bits without a bit word", "encrypt x using \"aes\" with k at 128 bytes", "462"},
        {"sort with only options", "sort descending numeric", "385"},
        {"sort by nothing", "sort tX by", "383"},
        {"sort into a literal", "sort \"abc\"", "384"},
    };
    for (const Row &row : rows)
    {
        std::string codes = ParseErrorCodes(std::string("on test\n") + row.line + "\nend test\n");
        // The expected code only has to be among those recorded, since one mistake may lead to
        // further errors. The space after it keeps a code from matching the start of a longer one.
        EXPECT_NE(codes.find(std::string(row.code) + " "), std::string::npos)
            << row.name << ": " << codes;
    }
}

} // namespace
