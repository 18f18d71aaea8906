// Scripts compiled in process and run through their handlers: the control structures, the
// operators' precedence, handler calls and the parse errors of malformed statements.
#include <gtest/gtest.h>

#include <string>

#include "objects/engine/state.h"
#include "script/explicit_variables.h"
#include "script/result_variable.h"
#include "script/run_state.h"
#include "script/tests/exec_script_support.h"

namespace
{

// Runs small scripts in process and compares what they leave behind. Run wraps a body in "on
// test", sends the message, keeps the status in m_status and answers the global gOut; bodies that
// append count on gOut being empty at the start. Scripts meant to fail in parsing go through
// ParseErrorText instead, and two helpers cut the codes out of its text. Most tests are tables
// whose rows run one after another, so a row must not depend on the one before. RyExitToTop and
// RyExplicitVariables live outside the fixture and have to be put back.
class StatementsRunTest : public ScriptRunTest
{
  protected:
    void TearDown() override
    {
        // A script that ran "exit to top" leaves this flag set. It is cleared before the base
        // class tears down, so that the flag reaches neither that step nor the next test.
        RyExitToTop = false;
        ScriptRunTest::TearDown();
    }

    // Compiles "on test" with the body (and any further handlers), sends "test" and answers
    // the text of gOut.
    std::string Run(const std::string &body, const std::string &more = "")
    {
        // Each call overwrites the status, so a test that runs two scripts must check the first
        // one's status before the second call.
        m_status = RunTestHandler(body, more);
        return Global("gOut");
    }

    // The codes of the parse errors of the script, one after another with a space.
    std::string ParseErrorCodes(const std::string &script)
    {
        // Walks the error text line by line and keeps what stands before each line's first comma:
        // lines beginning "166," and "165," become "166 165". The order is the order of recording,
        // which the tests of nested failures rely on.
        std::string errors = ParseErrorText(script), codes;
        for (size_t start = 0; start < errors.size();)
        {
            size_t end = errors.find('\n', start);
            // The last line may have no newline. Its end is then the end of the text, and start
            // moves one past that, which ends the loop.
            if (end == std::string::npos) end = errors.size();
            std::string line = errors.substr(start, end - start);
            codes += (codes.empty() ? "" : " ") + line.substr(0, line.find(','));
            start = end + 1;
        }
        return codes;
    }

    // The first code of the parse errors of the script.
    std::string FirstParseError(const std::string &script)
    {
        // Without an error the text is empty and so is the answer; tests compare with "" to say
        // that a script parses.
        std::string errors = ParseErrorText(script);
        return errors.substr(0, errors.find(','));
    }

    std::string ParseErrorText(const std::string &script)
    {
        // The status of the parse is dropped on purpose, because callers judge by the recorded
        // text. Tests call this several times in a row and read the first error each time, so they
        // count on the errors of an earlier script being gone by then.
        object.SetOwner(&owner);
        object.SetScript(TestString(script.c_str()));
        (void)object.ParseScript();
        RyOwned<RyString> text;
        EXPECT_TRUE(RyParseErrors->CopyText(text.out()));
        return Utf8(text);
    }

    // The outcome of the latest Run; the helpers that just parse leave it alone.
    RyExecStatus m_status = kRyExecStatusNormal;
};

// One script body with the text it must leave in gOut. The loops over these rows also ask for a
// normal status, so a script that is meant to fail needs a test of its own.
struct ValueRow
{
    const char *name;
    const char *body;
    const char *expected;
};

// The operands are picked so that another grouping gives another answer. 2^3^2 is 2^9 = 512, where
// grouping from the left would give 64. -2^2 is 4 because the sign is applied first, not -4. 1+2&3
// joins 3 and 3 to "33", where joining first would give 1 + 23 = 24. 7 div 2 * 2 is 3 * 2 = 6,
// where multiplying first would give 1.
TEST_F(StatementsRunTest, OperatorPrecedence)
{
    // nosuch() has no handler and would raise an error if called, so the rows for "and" and "or"
    // show that the right operand is skipped once the left one decides. "the abs of" and "the
    // length of" take a single factor: abs of -3 is 3, plus 1 is 4, where taking the whole sum
    // would give 2. A rectangle holds its left and top edges but not its right one, so 1,1 is
    // within 0,0,2,2 and 2,1 is not.
    const ValueRow rows[] = {
        {"power groups from the right", "put 2^3^2 into gOut", "512"},
        {"minus groups from the left", "put 8-3-2 into gOut", "3"},
        {"a prefix sign binds tighter than power", "put -2^2 into gOut", "4"},
        {"power before times", "put 2*3^2 into gOut", "18"},
        {"plus before concatenation", "put 1+2&3 into gOut", "33"},
        {"not before and", "put not true and false into gOut", "false"},
        {"div and times from the left", "put 7 div 2 * 2 into gOut", "6"},
        {"the two joins", "put \"a\" & \"b\" && \"c\" into gOut", "ab c"},
        {"comparison after joins", "put \"a\" & \"b\" = \"ab\" into gOut", "true"},
        {"numbers compare as numbers", "put \"10\" > \"9\" into gOut", "true"},
        {"texts compare as text", "put \"abc\" < \"abd\" into gOut", "true"},
        {"one equals 1.0", "put 1 = \"1.0\" into gOut", "true"},
        {"case is ignored", "put \"ABC\" is \"abc\" into gOut", "true"},
        {"is not", "put 1 is not 2 into gOut", "true"},
        {"is in", "put \"b\" is in \"abc\" into gOut", "true"},
        {"is not in", "put \"z\" is not in \"abc\" into gOut", "true"},
        {"contains", "put \"abc\" contains \"bc\" into gOut", "true"},
        {"begins with", "put \"abc\" begins with \"AB\" into gOut", "true"},
        {"ends with", "put \"abc\" ends with \"x\" into gOut", "false"},
        {"is a number", "put \"1e2\" is a number into gOut", "true"},
        {"is an integer", "put 2.5 is an integer into gOut", "false"},
        {"is not a point", "put \"1,2,3\" is not a point into gOut", "true"},
        {"is strictly a string", "put \"x\" is strictly a string into gOut", "true"},
        {"is within", "put \"1,1\" is within \"0,0,2,2\" into gOut", "true"},
        {"the right edge is outside", "put \"2,1\" is within \"0,0,2,2\" into gOut", "false"},
        {"or", "put false or \"TRUE\" into gOut", "true"},
        {"abs in parentheses", "put abs(-3) + 1 into gOut", "4"},
        {"the abs of one factor", "put the abs of -3 + 1 into gOut", "4"},
        {"sum of a free list", "put sum(1, 2, 3) into gOut", "6"},
        {"sum of one text splits it at commas", "put sum(\"1,2\") into gOut", "3"},
        {"bitnot", "put bitnot 0 into gOut", "4294967295"},
        {"and skips its right operand", "put false and nosuch() into gOut", "false"},
        {"or skips its right operand", "put true or nosuch() into gOut", "true"},
        {"the length of one factor", "put \"ab\" into x\nput the length of x & \"cde\" into gOut",
         "2cde"},
        {"the date is a text", "put the date is empty into gOut", "false"},
        {"date with an empty list", "put date() is the date into gOut", "true"},
        {"the ticks count", "put the ticks > 0 into gOut", "true"},
    };
    for (const ValueRow &row : rows)
    {
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
        // Checked beside the text because a handler that stopped early could still leave the
        // expected text, above all where a row expects an empty one.
        EXPECT_EQ(m_status, kRyExecStatusNormal) << row.name << ": " << ExecErrorText();
    }
}

// Computed numbers, boxed numbers in variables, texts and arrays on either side of a
// comparison: numbers compare by closeness, the rest as the general rule has it.
TEST_F(StatementsRunTest, Comparisons)
{
    // In binary doubles 0.1 + 0.2 is 0.30000000000000004, so an exact comparison would call it
    // different from 0.3 and deny that it is at most 0.3. Less and greater have to agree with that
    // closeness. A number beside a word falls back to text, so 1 + 1 < "a" compares "2" with "a".
    // The row after the caseSensitive one shows that the setting ended with its handler.
    const ValueRow rows[] = {
        {"close sums are equal", "put 0.1 + 0.2 = 0.3 into gOut", "true"},
        {"close sums are not different", "put 0.1 + 0.2 <> 0.3 into gOut", "false"},
        {"close sums are not less", "put 0.1 + 0.2 < 0.3 into gOut", "false"},
        {"close sums are at most", "put 0.1 + 0.2 <= 0.3 into gOut", "true"},
        {"a product at its bound", "put 2 * 3 >= 6 into gOut", "true"},
        {"a product not above its bound", "put 2 * 3 > 6 into gOut", "false"},
        {"a difference below", "put 5 - 1 < 4.5 into gOut", "true"},
        {"a variable's number", "put 5 into x\nput x + 0 into x\nput x > 4 into gOut", "true"},
        {"one variable with itself", "put 2 into x\nput x = x into gOut", "true"},
        {"a number and a text of it", "put 1 + 1 = \"2.0\" into gOut", "true"},
        {"a number and a word compare as texts", "put 1 + 1 < \"a\" into gOut", "true"},
        {"zero is not empty", "put 1 - 1 = empty into gOut", "false"},
        {"an array is no number", "put 1 into a[1]\nput a = 1 into gOut", "false"},
        {"case counts when asked", "set the caseSensitive to true\nput \"A\" = \"a\" into gOut",
         "false"},
        {"case is ignored otherwise", "put \"A\" = \"a\" into gOut", "true"},
    };
    for (const ValueRow &row : rows)
    {
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
        EXPECT_EQ(m_status, kRyExecStatusNormal) << row.name << ": " << ExecErrorText();
    }
}

TEST_F(StatementsRunTest, Repeat)
{
    // With step 0.7 the passes are 1, 1.7 and 2.4: the last one lies past the end 2 and still
    // runs, and 3.1 does not. "1 relative 2" makes the two passes 1 and 2. In the loop with next
    // and exit, n = 2 is skipped and n = 5 leaves, so 1, 3 and 4 are printed. Counts of 0 and -1
    // run no pass and are no error. After the word loop, w is "c" again although the body had put
    // "X" into it.
    const ValueRow rows[] = {
        {"times", "repeat 3 times\nput \"x\" after gOut\nend repeat", "xxx"},
        {"for times", "repeat for 3 times\nput \"x\" after gOut\nend repeat", "xxx"},
        {"a bare count", "repeat 2\nput \"x\" after gOut\nend repeat", "xx"},
        {"count 0", "repeat 0\nput \"x\" after gOut\nend repeat", ""},
        {"count -1", "repeat -1\nput \"x\" after gOut\nend repeat", ""},
        {"with a fractional step",
         "repeat with i = 1 to 2 step 0.7\nput i & \",\" after gOut\nend repeat", "1,1.7,2.4,"},
        {"with upwards past the end", "repeat with i = 2 to 1\nput i after gOut\nend repeat", ""},
        {"with down to", "repeat with i = 3 down to 1\nput i after gOut\nend repeat", "321"},
        {"with relative", "repeat with i = 1 relative 2\nput i after gOut\nend repeat", "12"},
        {"each word keeps the last word",
         "repeat for each word w in \"a b  c\"\nput w after gOut\nput \"X\" into w\nend repeat\n"
         "put w after gOut",
         "abcc"},
        {"each item", "repeat for each item w in \"a,b\"\nput w & \";\" after gOut\nend repeat",
         "a;b;"},
        {"each char", "repeat for each char w in \"xyz\"\nput w & \".\" after gOut\nend repeat",
         "x.y.z."},
        {"each token walks the script scanner's tokens",
         "repeat for each token w in \"put a+1 into b\"\nput w & \"|\" after gOut\nend repeat",
         "put|a|+|1|into|b|"},
        {"while",
         "put 0 into n\nrepeat while n < 3\nput n + 1 into n\nput n after gOut\nend repeat", "123"},
        {"until",
         "put 0 into n\nrepeat until n = 2\nput n + 1 into n\nput n after gOut\nend repeat", "12"},
        {"forever with next and exit",
         "put 0 into n\nrepeat\nput n + 1 into n\nif n = 2 then next repeat\n"
         "if n > 4 then exit repeat\nput n after gOut\nend repeat",
         "134"},
        {"forever spelt out", "repeat forever\nput \"x\" into gOut\nexit repeat\nend repeat", "x"},
    };
    for (const ValueRow &row : rows)
    {
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
        EXPECT_EQ(m_status, kRyExecStatusNormal) << row.name << ": " << ExecErrorText();
    }
}

// The loop variable of a chunk loop is reused from pass to pass; what the body does to it, to
// copies of it and to the container must not show in later passes.
TEST_F(StatementsRunTest, EachChunkLoopVariable)
{
    // The loop works on the container and the delimiter as they stood at its start: "a;b,c;d" is
    // cut at the comma even after the body sets a semicolon. Each pass starts from the fresh
    // chunk, so "ab!" is followed by "cd" and not by a longer text. When the loop runs out, w
    // holds the last chunk without the body's change, "ef" and not "ef!", while exit repeat leaves
    // it as the body made it, "bz". The delimiter at the end of "a,,b," adds no fourth item.
    const ValueRow rows[] = {
        {"the container changed inside the loop",
         "put empty into s\nput \"a,b,c\" after s\nrepeat for each item w in s\n"
         "put \"x,y,\" after s\nput w & \";\" after gOut\nend repeat",
         "a;b;c;"},
        {"the delimiter changed inside the loop",
         "repeat for each item w in \"a;b,c;d\"\nset the itemDelimiter to \";\"\n"
         "put w & \"|\" after gOut\nend repeat",
         "a;b|c;d|"},
        {"an empty item and an empty last item",
         "repeat for each item w in \"a,,b,\"\nput \"<\" & w & \">\" after gOut\nend repeat\n"
         "put w after gOut",
         "<a><><b>b"},
        {"the body appends to the variable",
         "repeat for each item w in \"ab,cd,ef\"\nput \"!\" after w\nput w after gOut\n"
         "end repeat\nput \"=\" & w after gOut",
         "ab!cd!ef!=ef"},
        {"copies of earlier passes keep their text",
         "put empty into x\nrepeat for each word w in \"p q  r\"\nput x & w after gOut\n"
         "put w into x\n"
         "add 1 to n\nput w into a[n]\nend repeat\nput \"=\" & a[1] & a[2] & a[3] after gOut",
         "ppqqr=pqr"},
        {"exit repeat leaves the variable as the body made it",
         "repeat for each item w in \"a,b,c\"\nput \"z\" after w\n"
         "if w is \"bz\" then exit repeat\nend repeat\nput w into gOut",
         "bz"},
        {"a nested loop over the loop variable",
         "repeat for each item w in \"ab,cd\"\nrepeat for each char c in w\n"
         "put c & \".\" after gOut\nend repeat\nend repeat",
         "a.b.c.d."},
        {"text beyond Latin-1",
         "put numToCodepoint(0x65E5) & \",\" & numToCodepoint(233) & \",z\" into s\n"
         "repeat for each item w in s\nput \"!\" after w\nput w after gOut\nend repeat\n"
         "put (w is \"z\") & (char 1 of gOut is numToCodepoint(0x65E5)) after gOut\n"
         "delete char 1 of gOut",
         "!\u00e9!z!truetrue"},
        {"a number put into the variable",
         "repeat for each item w in \"1,2,3\"\nput w + 10 into w\nput w & \";\" after gOut\n"
         "end repeat\nput w after gOut",
         "11;12;13;3"},
        {"the loop variable is global",
         "global gW\nrepeat for each item gW in \"m,n\"\nput gW after gOut\nend repeat\n"
         "put gW after gOut",
         "mnn"},
    };
    for (const ValueRow &row : rows)
    {
        // Rows run in one process, so a loop variable that kept text from an earlier row would
        // show up here as a wrong prefix.
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
        EXPECT_EQ(m_status, kRyExecStatusNormal) << row.name << ": " << ExecErrorText();
    }
}

TEST_F(StatementsRunTest, RepeatCountThatIsNoNumberRuns489)
{
    // The count is evaluated before the first pass, so the body must not have run and gOut stays
    // empty.
    EXPECT_EQ(Run("repeat \"x\"\nput \"ran\" into gOut\nend repeat"), "");
    EXPECT_EQ(m_status, kRyExecStatusError);
    // Four characters take in the comma, so a longer code that begins with the same digits does
    // not match.
    EXPECT_EQ(ExecErrorText().substr(0, 4), "489,") << ExecErrorText();
}

TEST_F(StatementsRunTest, RepeatStepOfZeroIs495)
{
    (void)Run("repeat with i = 1 to 3 step 0\nend repeat");
    // A step of zero would never bring the counter to its end, so the loop has to fail when it
    // runs instead of going round for ever.
    EXPECT_EQ(m_status, kRyExecStatusError);
    EXPECT_EQ(ExecErrorText().substr(0, 4), "495,") << ExecErrorText();
}

TEST_F(StatementsRunTest, If)
{
    // Where a one-line if ends is the point of most rows. An else at the start of the next line
    // still belongs to it, a put there does not, and "end repeat" there closes the loop around it.
    // In the else if chain a single "end if" closes the whole chain; 1 > 2 fails, 2 > 1 holds, and
    // the last else is not reached.
    const ValueRow rows[] = {
        {"one line", "if 1 < 2 then put \"y\" into gOut", "y"},
        {"one line else", "if 1 > 2 then put \"y\" into gOut else put \"n\" into gOut", "n"},
        {"else on the next line", "if 1 > 2 then put \"y\" into gOut\nelse put \"n\" into gOut",
         "n"},
        {"blocks", "if 1 > 2 then\nput \"y\" into gOut\nelse\nput \"n\" into gOut\nend if", "n"},
        {"then on the next line", "if 1 < 2\nthen put \"y\" into gOut\nput \"z\" after gOut", "yz"},
        {"a one-line if ends before the next command",
         "if 1 > 2 then put \"y\" into gOut\nput \"z\" into gOut", "z"},
        {"else if chains",
         "if 1 > 2 then\nput 1 into gOut\nelse if 2 > 1 then\nput 2 into gOut\nelse\n"
         "put 3 into gOut\nend if",
         "2"},
        {"end repeat closes a loop around a one-line if",
         "repeat 2\nif true then put \"x\" after gOut\nend repeat", "xx"},
    };
    for (const ValueRow &row : rows)
    {
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
        EXPECT_EQ(m_status, kRyExecStatusNormal) << row.name << ": " << ExecErrorText();
    }
}

// Each layout of a one-line if with its then- and else-command, the condition true and false,
// and each command kind in both places: a put without a container stops before the else as a
// command with a container or with parameters does.
TEST_F(StatementsRunTest, OneLineIfLayoutsTakeEveryCommandBeforeTheElse)
{
    // A pattern whose capital words are replaced before it runs. The search minds case, so the
    // script's own "then" and "else" stay as they are.
    struct Layout
    {
        const char *name;
        const char *text; // THEN and ELSE stand for the commands, COND for the condition
    };
    // Whatever the layout, a true condition must run THEN and a false one ELSE. In the nested row
    // the else belongs to the inner if; tied to the outer one, whose condition is true, it would
    // never run. In the last row a false COND makes "not (COND)" true, so the first ELSE runs, and
    // a true one goes on to the second if and its THEN.
    const Layout layouts[] = {
        {"then and else on one line", "if COND then THEN else ELSE"},
        {"else on the next line", "if COND then THEN\nelse ELSE"},
        {"then on the next line", "if COND\nthen THEN else ELSE"},
        {"then and else each on the next line", "if COND\nthen THEN\nelse ELSE"},
        {"a then block and a one-line else", "if COND then\nTHEN\nelse ELSE"},
        {"a nested one-line if", "if true then if COND then THEN else ELSE"},
        {"else if", "if not (COND) then ELSE else if COND then THEN else ELSE"},
    };
    // holder names the global that shows which command ran, and after is a line added below the
    // if. "get" needs that line, since it fills the handler's own "it", which cannot be read once
    // the handler has ended.
    struct Command
    {
        const char *name;
        const char *text; // LETTER stands for the text the command records
        const char *holder;
        const char *after;
    };
    const Command commands[] = {
        {"put without a container", "put \"LETTER\"", "msg", ""},
        {"put into a variable", "put \"LETTER\" into gOut", "gOut", ""},
        {"a handler call", "note \"LETTER\"", "gOut", ""},
        {"add", "add LETTER to gOut", "gOut", ""},
        {"get", "get LETTER", "gOut", "\nput it into gOut"},
    };
    // The search goes on behind the text just put in, so a replacement that contained the searched
    // word could not send it round for ever. It replaces each occurrence, as the last layout holds
    // COND and ELSE twice.
    auto replaced = [](std::string text, const std::string &what, const std::string &with)
    {
        for (size_t at = text.find(what); at != std::string::npos;
             at = text.find(what, at + with.size()))
            text.replace(at, what.size(), with);
        return text;
    };
    for (const Layout &layout : layouts)
        for (const Command &command : commands)
            for (bool condition : {true, false})
            {
                // The condition goes in first and then the two commands, each with its own letter
                // filled in beforehand, so that 1 stands for the then-command and 2 for the
                // else-command.
                std::string body = replaced(layout.text, "COND", condition ? "1 < 2" : "1 > 2");
                body = replaced(body, "THEN", replaced(command.text, "LETTER", "1"));
                body = replaced(body, "ELSE", replaced(command.text, "LETTER", "2"));
                // gOut starts out empty, so what it holds afterwards comes from this combination:
                // seven layouts, five commands and two conditions make 70 runs.
                body = "put empty into gOut\n" + body + command.after;
                testing::internal::CaptureStdout();
                (void)Run(body, "on note pText\nput pText into gOut\nend note");
                // Fetched before the ASSERT below. Googletest allows one capture at a time, so
                // returning from the test with it still open would break the next capture.
                std::string printed = testing::internal::GetCapturedStdout();
                SCOPED_TRACE(std::string(layout.name) + ", " + command.name + ": " + body);
                ASSERT_EQ(m_status, kRyExecStatusNormal) << ExecErrorText();
                EXPECT_EQ(Global(command.holder), condition ? "1" : "2");
                bool shown = std::string(command.holder) == "msg";
                // A put without a container shows its text on standard output; the other commands
                // must print nothing.
                EXPECT_EQ(printed, shown ? (condition ? "1\n" : "2\n") : "");
            }
}

TEST_F(StatementsRunTest, Switch)
{
    // With 2, case 1 is passed over, case 2 adds "b", and without a break the run goes on into
    // case 3 and adds "c". Without an expression the first case that is true is taken. With 9 no
    // case matches, so default adds "d" and falls into case 2 below it, giving "db". A case
    // compares texts: "1.0" does not meet 1 here, although the = operator calls them equal.
    const ValueRow rows[] = {
        {"falls through until break",
         "switch 2\ncase 1\nput \"a\" after gOut\ncase 2\nput \"b\" after gOut\ncase 3\n"
         "put \"c\" after gOut\nbreak\ncase 4\nput \"d\" after gOut\nend switch",
         "bc"},
        {"no expression takes the first true case",
         "switch\ncase 1 = 2\nput \"a\" after gOut\nbreak\ncase 2 = 2\nput \"b\" after gOut\n"
         "break\ncase true\nput \"c\" after gOut\nend switch",
         "b"},
        {"a default in the middle",
         "switch 9\ncase 1\nput \"a\" after gOut\ndefault\nput \"d\" after gOut\ncase 2\n"
         "put \"b\" after gOut\nbreak\nend switch",
         "db"},
        {"comparison is textual",
         "switch \"1.0\"\ncase 1\nput \"a\" into gOut\nbreak\ndefault\nput \"z\" into gOut\n"
         "end switch",
         "z"},
        {"no match and no default", "switch 5\ncase 1\nput \"a\" into gOut\nend switch", ""},
        {"exit switch",
         "switch 1\ncase 1\nput \"a\" into gOut\nexit switch\nput \"b\" into gOut\n"
         "end switch",
         "a"},
    };
    for (const ValueRow &row : rows)
    {
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
        EXPECT_EQ(m_status, kRyExecStatusNormal) << row.name << ": " << ExecErrorText();
    }
}

TEST_F(StatementsRunTest, ThrowThroughTwoCallsArrivesExactly)
{
    // A thrown text reaches the catch exactly as thrown. The two calls it passes through add no
    // lines of their own, unlike an error that the engine raises.
    EXPECT_EQ(Run("try\nouter\ncatch e\nput e into gOut\nend try",
                  "on outer\ninner\nend outer\non inner\nthrow \"abc\"\nend inner"),
              "abc");
    EXPECT_EQ(m_status, kRyExecStatusNormal);
    // Catching empties the recorded errors, so a handled one does not turn up again in a later
    // report.
    EXPECT_EQ(ExecErrorText(), "");
}

TEST_F(StatementsRunTest, CaughtErrorListsItsLinesInnermostFirst)
{
    std::string caught = Run("try\nfailer\ncatch e\nput e into gOut\nend try",
                             "on failer\nput 1 + \"x\" into y\nend failer");
    EXPECT_EQ(m_status, kRyExecStatusNormal);
    EXPECT_EQ(caught.substr(0, 7), "395,11,") << caught;
    EXPECT_NE(caught.find("\n573,5,1,failer"), std::string::npos) << caught;
}

TEST_F(StatementsRunTest, Finally)
{
    // After a throw the rest of the try part is left out, so "no" never appears, then the catch
    // part and the finally part run in that order. With an empty try part the whole statement does
    // nothing, the finally part included, so gOut stays empty.
    const ValueRow rows[] = {
        {"after the try part", "try\nput \"t\" after gOut\nfinally\nput \"f\" after gOut\nend try",
         "tf"},
        {"after the catch part",
         "try\nthrow \"x\"\nput \"no\" after gOut\ncatch e\nput \"c\" after gOut\nfinally\n"
         "put \"f\" after gOut\nend try",
         "cf"},
        {"an empty try part runs nothing",
         "try\ncatch e\nput \"c\" after gOut\nfinally\nput \"f\" after gOut\nend try", ""},
    };
    for (const ValueRow &row : rows)
    {
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
        EXPECT_EQ(m_status, kRyExecStatusNormal) << row.name << ": " << ExecErrorText();
    }
}

TEST_F(StatementsRunTest, PassInCatchRaisesTheErrorAgainWith603)
{
    (void)Run("try\nthrow \"abc\"\ncatch e\npass test\nend try");
    EXPECT_EQ(m_status, kRyExecStatusError);
    EXPECT_EQ(ExecErrorText().substr(0, 12), "abc\n603,4,1\n") << ExecErrorText();
}

TEST_F(StatementsRunTest, ExitToTopStopsEverything)
{
    // The exit has to leave two nested loops, the handler deep and its caller. Any layer that went
    // on would replace "a" with "no" or "never".
    EXPECT_EQ(Run("put \"a\" into gOut\ndeep\nput \"never\" into gOut",
                  "on deep\nrepeat 3\nrepeat 3\nexit to top\nend repeat\nput \"no\" into gOut\n"
                  "end repeat\nend deep"),
              "a");
    // Stopping is carried by this flag and not by an error; it is still set when the run returns,
    // and TearDown clears it.
    EXPECT_TRUE(RyExitToTop);
}

TEST_F(StatementsRunTest, HandlerCalls)
{
    // One set of handlers serves all the rows. "for value" returns through "it", "for error"
    // through the result, and a plain return through the result as well. fib and depth call
    // themselves, and depth keeps its n in a local that must outlive the call below it.
    const char *handlers = "on getit\nreturn \"v\" for value\nend getit\n"
                           "on errit\nreturn \"bad\" for error\nend errit\n"
                           "on incr @v\nput v + 1 into v\nend incr\n"
                           "function fib n\nif n < 2 then return n\n"
                           "return fib(n - 1) + fib(n - 2)\nend fib\n"
                           "function depth n, acc\nlocal here\nput n into here\n"
                           "if n = 0 then return acc\nreturn depth(n - 1, acc + here)\nend depth\n"
                           "on getnum\nreturn 6 * 7\nend getnum\n"
                           "on getnumv\nreturn 7 for value\nend getnumv\n"
                           "on getnume\nreturn 9 for error\nend getnume\n";
    // getnum returns 42, so the result + 1 joined to the result gives "4342". incr is given x by
    // reference and runs twice, taking 1 to 3. depth adds up n, n - 1 and so on down to 0 on top
    // of acc: 5050 for 100, 6 for 3 with its two spare arguments ignored, and 820 + 1 = 821 for
    // 40.
    const ValueRow rows[] = {
        {"a number into the result", "getnum\nput the result + 1 & the result into gOut", "4342"},
        {"a number for value", "getnumv\nput it & \"|\" & the result into gOut", "7|"},
        {"a number for error", "put \"x\" into it\ngetnume\nput it & \"|\" & the result into gOut",
         "|9"},
        {"for value fills it", "getit\nput it into gOut", "v"},
        {"for error empties it", "put \"x\" into it\nerrit\nput it into gOut", ""},
        {"by reference", "put 1 into x\nincr x\nincr x\nput x into gOut", "3"},
        {"recursion", "put fib(20) into gOut", "6765"},
        {"recursion deeper than the blocks kept, calls of other sizes between",
         "put depth(100, 0) & \",\" & depth(3, 0, 7, 7) & \",\" & depth(40, 1) into gOut",
         "5050,6,821"},
    };
    for (const ValueRow &row : rows)
    {
        EXPECT_EQ(Run(row.body, handlers), row.expected) << row.name;
        EXPECT_EQ(m_status, kRyExecStatusNormal) << row.name << ": " << ExecErrorText();
    }
    // "for value" leaves "the result" empty.
    (void)Run("getit", handlers);
    // The result outlives the run, so it can be read here from outside the script. The pointer is
    // tested with ASSERT because the lines below go through it.
    ASSERT_NE(RyTheResult, nullptr);
    RyExecContext context;
    RyOwned<RyString> result;
    ASSERT_TRUE(context.ConvertToString(RyTheResult->GetValueRef(), result.out()));
    EXPECT_EQ(Utf8(result), "");
}

// A call's variables live in a block of the handler's own, made and ended without the general
// paths; each row would show a variable left over from another call, a value shared with the
// caller, or a frame not ended after an error.
TEST_F(StatementsRunTest, CallVariablesStartAfreshInEveryCall)
{
    // The handlers change their variables before or after calling themselves, so a slot shared
    // between two calls, or left over from an earlier one, would show in the text returned.
    const char *handlers = "function keepsit n\nif n = 0 then return \"[\" & it & \"]\"\n"
                           "put n into it\nreturn keepsit(n - 1) & it\nend keepsit\n"
                           "on setsit\nput \"inner\" into it\nend setsit\n"
                           "function locals n\nlocal bare\nlocal given = 5\n"
                           "put bare & given into r\nput n into bare\nadd 1 to given\n"
                           "if n > 0 then put locals(n - 1) after r\n"
                           "return r & bare & given\nend locals\n"
                           "function trio a, b, c\n"
                           "return paramCount() & \":\" & a & b & c & param(4)\nend trio\n"
                           "on bump v\nput 5 into v\nend bump\n"
                           "function fails n\nif n = 0 then throw \"deep\"\n"
                           "local kept = 1\nreturn fails(n - 1) + kept\nend fails\n"
                           "function counts a, b\nadd 1 to a\nreturn a + b\nend counts\n";
    // keepsit(2) goes down to 0, where "it" must be empty, and adds 1 and 2 on the way back:
    // "[]12". With one shared "it" the brackets would hold a 1. locals(1) starts its r with "5",
    // adds "506" from locals(0), then its own 1 and 6: "550616". After the error, counts(1, 2) is
    // 4 and counts(10, 20) is 31, which shows that nothing was left behind in the parameters. A
    // missing argument reads as empty, and param(4) reaches one that has no name.
    const ValueRow rows[] = {
        {"it is each call's own and starts empty", "put keepsit(2) into gOut", "[]12"},
        {"the caller's it outlives a call that sets its own",
         "put \"outer\" into it\nsetsit\nput it into gOut", "outer"},
        {"locals start empty or with their value in every call", "put locals(1) into gOut",
         "550616"},
        {"fewer arguments than parameters", "put trio(1, 2) into gOut", "2:12"},
        {"more arguments than parameters", "put trio(1, \"t\", 2 + 2, 4 * 2) into gOut", "4:1t48"},
        {"numbers, texts and variables mixed", "put 7 into x\nput trio(x, 1.5, \"z\") into gOut",
         "3:71.5z"},
        {"a parameter by value leaves the caller's variable",
         "put 1 into x\nbump x\nput x into gOut", "1"},
        {"an error out of a recursion ends every frame, and later calls bind afresh",
         "try\nput fails(5) into x\ncatch e\nput e into gOut\nend try\n"
         "put \",\" & counts(1, 2) & counts(10, 20) after gOut",
         "deep,431"},
    };
    for (const ValueRow &row : rows)
    {
        EXPECT_EQ(Run(row.body, handlers), row.expected) << row.name;
        EXPECT_EQ(m_status, kRyExecStatusNormal) << row.name << ": " << ExecErrorText();
    }
}

// An operator learns once which of its operands are constants and reads the others afresh in
// every pass: the answers follow the argument, a number or a text, call after call.
TEST_F(StatementsRunTest, OperatorsReadTheirOperandsInEveryPass)
{
    const char *handlers = "function f n\nreturn (2 * n - 1) & \",\" & (n < 2) & \",\" & "
                           "(1 + 2 < n) & \",\" & (n - n)\nend f\n";
    // For 1 the parts are 2 * 1 - 1 = 1, 1 < 2 true, 3 < 1 false and 0; for 4 they are 7, false,
    // true and 0. The last call passes the text "1" after three numbers and must answer as the
    // number 1 did.
    EXPECT_EQ(Run("put f(1) & \"/\" & f(2) & \"/\" & f(4) & \"/\" & f(\"1\") into gOut", handlers),
              "1,true,false,0/3,false,false,0/7,false,true,0/1,true,false,0");
    EXPECT_EQ(m_status, kRyExecStatusNormal) << ExecErrorText();
}

// A call whose by-reference argument is no variable fails before its other parameters are
// made, in the block an earlier call left; the next call binds afresh in it.
TEST_F(StatementsRunTest, AnUnboundCallEndsOnlyWhatItMade)
{
    const char *handlers = "on refs @a, b, c\nput b & c after a\nend refs\n";
    // The first call appends "b1" and "c2" to v. The second offers 5 for a by-reference parameter
    // and fails, after gOut has been filled, so the text is checked along with the error.
    EXPECT_EQ(Run("put \"x\" into v\nrefs v, \"b\" & 1, \"c\" & 2\nput v into gOut\n"
                  "refs 5, \"b\" & 3, \"c\" & 4",
                  handlers),
              "xb1c2");
    EXPECT_EQ(m_status, kRyExecStatusError);
    EXPECT_EQ(ExecErrorText().substr(0, 4), "242,") << ExecErrorText();
    // If the failed call had ended variables it never made, or left some standing, this call of a
    // handler with the same name would not bind 1 and 2 properly.
    EXPECT_EQ(Run("put \"y\" into v\nrefs v, 1, 2\nput v into gOut", handlers), "y12");
    EXPECT_EQ(m_status, kRyExecStatusNormal) << ExecErrorText();
}

TEST_F(StatementsRunTest, AppendsToText)
{
    // An undeclared word yields its own name, so "put b after x" adds a "b"; as the target of an
    // append it starts empty, so "z" after w gives "z". x after itself doubles each time: 2, 4,
    // then 8 characters. In the last row the wide character must survive the plain one appended
    // behind it, so the count is 3 and both neighbours are read back.
    const ValueRow rows[] = {
        {"words and texts after text",
         "put \"a\" into x\nput empty after x\nput b after x\nput \"c\" after x\nput x into gOut",
         "abc"},
        {"text after itself",
         "put \"ab\" into x\nput empty after x\nput x after x\nput x after x\n"
         "put x into gOut",
         "abababab"},
        {"a number after text",
         "put \"n\" into x\nput empty after x\nput 1.5 after x\nput x into gOut", "n1.5"},
        {"text after an undeclared word", "put \"z\" after w\nput w into gOut", "z"},
        {"native text after wide text",
         "put \"a\" into x\nput numToCodepoint(945) after x\nput \"b\" after x\n"
         "put the number of chars of x & char 3 of x & (char 2 of x is numToCodepoint(945)) "
         "into gOut",
         "3btrue"},
    };
    for (const ValueRow &row : rows)
    {
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
        EXPECT_EQ(m_status, kRyExecStatusNormal) << row.name << ": " << ExecErrorText();
    }
}

// A whole value put into a variable is taken over as it came, frozen in place when nothing
// else holds it; each row is a case where sharing it could let one change show in two places.
TEST_F(StatementsRunTest, PuttingAWholeValueKeepsEveryHolderApart)
{
    // Returns a text that was built by appending, so the caller receives a value the function has
    // already grown once.
    const char *grown = "function grown\nput \"p\" into t\nput \"q\" after t\nreturn t\nend grown";
    // In the first row x and y hold the same "abc" until x grows to "abcd"; y must stay "abc".
    // grown() is called again after its first answer was grown to "pqr", and must still give "pq".
    // In the last row the key is read after w has been emptied, so the array's single key is the
    // empty text; read earlier it would be "w" and the row would answer false.
    const struct
    {
        const char *name;
        const char *body;
        const char *more;
        const char *expected;
    } rows[] = {
        {"a grown text put elsewhere, then grown again",
         "put \"ab\" into x\nput \"c\" after x\nput x into y\nput \"d\" after x\nput y && x "
         "into gOut",
         "", "abc abcd"},
        {"a grown text put into itself",
         "put \"a\" into x\nput \"b\" after x\nput x into x\nput \"c\" after x\nput x into gOut",
         "", "abc"},
        {"bytes put elsewhere, then grown",
         "put numToByte(65) into x\nput x into y\nput numToByte(66) after x\nput y & x into "
         "gOut",
         "", "AAB"},
        {"a function's grown text, grown after the call",
         "put grown() into x\nput \"r\" after x\nput grown() && x into gOut", grown, "pq pqr"},
        {"empty over text", "put \"a\" into x\nput empty into x\nput x is empty into gOut", "",
         "true"},
        {"text over an array", "put 1 into x[1]\nput \"t\" into x\nput x into gOut", "", "t"},
        {"an undeclared word put into itself, then grown",
         "put w into w\nput \"x\" after w\nput w into gOut", "", "wx"},
        {"a number over an undeclared word", "put 5 into w\nput w + 1 into gOut", "", "6"},
        {"an undeclared word is emptied before it is its own key",
         "put 1 into w[w]\nput the keys of w is empty into gOut", "", "true"},
    };
    for (const auto &row : rows)
    {
        EXPECT_EQ(Run(row.body, row.more), row.expected) << row.name;
        EXPECT_EQ(m_status, kRyExecStatusNormal) << row.name << ": " << ExecErrorText();
    }
}

// A number stored over a number element may reuse it in place; each row is a case where that
// could show the change through another holder, or miss a key that is no plain index.
TEST_F(StatementsRunTest, NumbersStoredOverElementsKeepEveryHolderApart)
{
    // Fills a[1] to a[3] with 10, 20 and 30, computed numbers that a later store may replace in
    // place.
    const char *fill = "repeat with i = 1 to 3\nput i * 10 into a[i]\nend repeat\n";
    // "+ 0" makes the stored value the result of arithmetic and not a literal. Two rounds of
    // adding 1 take 10, 20 and 30 to 12, 22 and 32. Where b, x or an argument took the 20 earlier,
    // it must still read 20 once a[2] is 5. "01" is a key of its own beside 1, so two keys are
    // counted; with the numberFormat "00" the number 1 becomes that same key "01" and leaves a[1]
    // alone.
    const struct
    {
        const char *name;
        std::string body;
        const char *expected;
    } rows[] = {
        {"each element over itself, twice",
         std::string(fill) + "repeat 2 times\nrepeat with i = 1 to 3\nput a[i] + 1 into a[i]\n"
                             "end repeat\nend repeat\nput a[1] & a[2] & a[3] into gOut",
         "122232"},
        {"a real over an integer and back",
         "put 2 + 0 into a[1]\nput a[1] / 4 into a[1]\nput a[1] & \",\" into gOut\n"
         "put a[1] * 4 into a[1]\nput a[1] after gOut",
         "0.5,2"},
        {"a copy of the array keeps the old number",
         std::string(fill) + "put a into b\nput 5 + 0 into a[2]\nput b[2] && a[2] into gOut",
         "20 5"},
        {"a copy of the array keeps the old number under a counter's key",
         std::string(fill) + "put a into b\nrepeat with i = 2 to 2\nput 5 + 0 into a[i]\n"
                             "end repeat\nput b[2] && a[2] into gOut",
         "20 5"},
        {"a read element keeps the old number",
         std::string(fill) + "put a[2] into x\nput 5 + 0 into a[2]\nput x && a[2] into gOut",
         "20 5"},
        {"a by-value argument keeps the old number",
         std::string(fill) + "put late(a[2], a) into gOut", "20 5"},
        {"an element holding an array",
         "put 1 into a[1][2]\nput 3 + 0 into a[1]\nput a[1] & (a[1] is an array) into gOut",
         "3false"},
        {"a key that looks like an index but is not plain decimals",
         "put 5 into a[\"01\"]\nput 6 + 0 into a[1]\nput a[\"01\"] && a[1] && "
         "the number of lines in the keys of a into gOut",
         "5 6 2"},
        {"a numberFormat that pads makes keys of its own",
         "put 1 + 0 into k\nput 5 + 0 into a[k]\nset the numberFormat to \"00\"\n"
         "put 6 + 0 into a[k]\nset the numberFormat to \"0\"\nput a[1] && a[\"01\"] into gOut",
         "5 6"},
        {"a global's elements",
         "global gA\nput 1 + 0 into gA[1]\nput 2 + 0 into gA[1]\n"
         "put gA[1] into gOut",
         "2"},
    };
    // v receives the element by value and arr the array itself by reference, so the store into
    // arr[2] would reach v if the two shared one number.
    const char *late = "function late v, @arr\nput 5 + 0 into arr[2]\nreturn v && arr[2]\n"
                       "end late";
    for (const auto &row : rows)
    {
        EXPECT_EQ(Run(row.body, late), row.expected) << row.name;
        EXPECT_EQ(m_status, kRyExecStatusNormal) << row.name << ": " << ExecErrorText();
    }
}

// The keys a walk hands out are texts; a text that is an integer's decimal text finds and
// replaces the element of that integer, and any other text names a key of its own.
TEST_F(StatementsRunTest, WalkedKeysAndTextKeysFindTheirElements)
{
    // Gives a the six keys -2 to 3 with ten times the key as the value, so negative keys and zero
    // are covered too; the values add up to 30.
    const char *fill = "repeat with i = -2 to 3\nput i * 10 into a[i]\nend repeat\n";
    // "3", "-2" and "0" are the plain decimal texts of integers and find the integers' elements,
    // so storing under "2" keeps six keys. "02", "-0" and "+1" are not, and add three keys to make
    // nine. Adding 10 to an array reaches each element whatever its key. In the row with two
    // arrays b holds 5, 10 and 15, and the sums are 6, 12 and 18. The last row also fixes the
    // order of the walk, from the lowest integer up.
    const struct
    {
        const char *name;
        std::string body;
        const char *expected;
    } rows[] = {
        {"each key reads its element",
         std::string(fill) + "put 0 into s\nrepeat for each key k in a\nadd a[k] to s\n"
                             "end repeat\nput s into gOut",
         "30"},
        {"each key replaces its element",
         std::string(fill) + "repeat for each key k in a\nput k into a[k]\nend repeat\n"
                             "put a[-2] && a[3] && the number of lines in the keys of a into gOut",
         "-2 3 6"},
        {"each key is text",
         std::string(fill) + "put empty into b\nrepeat for each key k in a\nput k & \"x\" into "
                             "b[k & \"x\"]\nend repeat\nput b[\"-2x\"] && b[\"0x\"] into gOut",
         "-2x 0x"},
        {"a key grows as text",
         "put 1 into a[7]\nrepeat for each key k in a\nput \"1\" after k\nput k into gOut\n"
         "end repeat",
         "71"},
        {"the texts of integers find them",
         std::string(fill) + "put a[\"3\"] && a[\"-2\"] && a[\"0\"] into gOut", "30 -20 0"},
        {"a text store meets the integer's element",
         std::string(fill) + "put 5 into a[\"2\"]\nput a[2] && "
                             "the number of lines in the keys of a into gOut",
         "5 6"},
        {"other texts of a number are keys of their own",
         std::string(fill) + "put 7 into a[\"02\"]\nput 8 into a[\"-0\"]\nput 9 into a[\"+1\"]\n"
                             "put a[2] && a[\"02\"] && a[0] && a[\"-0\"] && a[\"+1\"] && "
                             "the number of lines in the keys of a into gOut",
         "20 7 0 8 9 9"},
        {"a padding numberFormat leaves text keys alone",
         std::string(fill) + "set the numberFormat to \"00\"\nput \"1\" into k\n"
                             "put a[k] + 0 into gOut",
         "10"},
        {"a number added to integer and text keys",
         "put 1 into a[1]\nput 2 into a[\"01\"]\nput 3 into a[\"x\"]\nadd 10 to a\n"
         "put a[1] && a[\"01\"] && a[\"x\"] && the number of lines in the keys of a into gOut",
         "11 12 13 3"},
        {"an array added to one with integer and text keys",
         "put 1 into a[1]\nput 2 into a[\"01\"]\nput 3 into a[\"x\"]\nput a into b\n"
         "multiply b by 5\nadd b to a\nput a[1] && a[\"01\"] && a[\"x\"] into gOut",
         "6 12 18"},
        {"each element over integer keys",
         std::string(fill) + "put empty into s\nrepeat for each element e in a\nput e & \",\" "
                             "after s\nend repeat\nput s into gOut",
         "-20,-10,0,10,20,30,"},
    };
    for (const auto &row : rows)
    {
        EXPECT_EQ(Run(row.body, ""), row.expected) << row.name;
        EXPECT_EQ(m_status, kRyExecStatusNormal) << row.name << ": " << ExecErrorText();
    }
}

// A text run again and again at one place is parsed once; each row is a case where the
// statements kept from an earlier run must not stand for the text: what it declared, what was
// declared since, a run of the same text inside it, a run cut short.
TEST_F(StatementsRunTest, TextsRunAgainMeanWhatTheyMeanNow)
{
    // The first run of "put q & i" finds no q and joins the word itself, "q1"; after the constant
    // is declared the same text must give "72", so what was kept from the first parse may not be
    // used. "exit repeat" in a text ends that text alone: the first pass adds 1 and leaves, the
    // outer loop goes on, and the second pass adds 2 and 0. Two handlers running one text each
    // count in their own x, giving 1 and 1.
    const struct
    {
        const char *name;
        const char *body;
        const char *expected;
    } rows[] = {
        {"a local the text declares",
         "repeat 3 times\ndo \"add 1 to x\"\nend repeat\nput x into gOut", "3"},
        {"a constant declared between two runs",
         "repeat with i = 1 to 2\ndo \"put q & i after gOut\"\n"
         "if i = 1 then do \"constant q = 7\"\nend repeat",
         "q172"},
        {"the same text inside itself", "put tally(4) into gOut", "10"},
        {"an exit inside the text",
         "repeat with i = 1 to 2\ndo \"put i after gOut\" & return & \"if i = 1 then exit "
         "repeat\" & return & \"put 0 after gOut\"\nend repeat",
         "120"},
        {"a failing text fails every time",
         "repeat 2 times\ntry\ndo \"put 1 / 0 into z\"\ncatch e\nput \"x\" after gOut\n"
         "end try\nend repeat",
         "xx"},
        {"the same text in another handler", "do \"add 1 to x\"\nput x & other() into gOut", "11"},
        {"an expression text",
         "repeat with i = 1 to 3\nput value(\"i * 2\") after gOut\nend repeat", "246"},
        {"an expression whose constant is declared between two runs",
         "repeat with i = 1 to 2\nput value(\"c\") after gOut\n"
         "if i = 1 then do \"constant c = 5\"\nend repeat",
         "c5"},
        {"an expression text inside itself", "put deep(3) into gOut", "6"},
    };
    // tally and deep run a text that calls the same handler again, so the text is entered anew
    // while an outer run of it is unfinished. tally(4) is 4 + 3 + 2 + 1 = 10 and deep(3) is 6.
    const char *more =
        "function tally n\nif n = 0 then return 0\ndo \"put tally(n - 1) + n into r\"\n"
        "return r\nend tally\n"
        "function other\ndo \"add 1 to x\"\nreturn x\nend other\n"
        "function deep n\nif n = 0 then return 0\nreturn value(\"deep(n - 1) + n\")\nend deep";
    for (const auto &row : rows)
    {
        EXPECT_EQ(Run(row.body, more), row.expected) << row.name;
        EXPECT_EQ(m_status, kRyExecStatusNormal) << row.name << ": " << ExecErrorText();
    }
}

// A number joined to text prints as its value would in every form: each row a form the
// joining prints itself or leaves to the general way.
TEST_F(StatementsRunTest, NumbersJoinedToTextPrintAsTheirValues)
{
    // The two passes of the first row join without a separator: "9,18" and "10,20" make
    // "9,1810,20". The numberFormat applies to a joined number as well, so 7 prints as 007 or 7.00
    // and a third as 0.33. 0 * -1 must print as a plain 0, and 10 ^ 20 in full digits without an
    // exponent.
    const struct
    {
        const char *name;
        const char *body;
        const char *expected;
    } rows[] = {
        {"a counter either side",
         "repeat with i = 9 to 10\nput i & \",\" & (i * 2) after gOut\nend repeat", "9,1810,20"},
        {"a fraction", "put (1 / 4) & \"x\" into gOut", "0.25x"},
        {"a negative zero", "put (0 * -1) & \"x\" into gOut", "0x"},
        {"two numbers", "put (2 + 3) & (4 + 5) into gOut", "59"},
        {"a padding format", "set the numberFormat to \"000\"\nput (7 + 0) & \"x\" into gOut",
         "007x"},
        {"a format with forced decimals",
         "set the numberFormat to \"0.00\"\nput (7 + 0) & \"x\" & (1 / 3) into gOut", "7.00x0.33"},
        {"a wide number", "put (10 ^ 20) & \"x\" into gOut", "100000000000000000000x"},
        {"an empty side", "put (3 + 0) & empty into gOut", "3"},
        {"text beyond native characters",
         "put (3 + 0) & numToCodepoint(8364) into x\nput the number of chars in x && "
         "(codepointToNum(char 2 of x)) into gOut",
         "2 8364"},
    };
    for (const auto &row : rows)
    {
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
        EXPECT_EQ(m_status, kRyExecStatusNormal) << row.name << ": " << ExecErrorText();
    }
}

// A loop reads its counter back on every pass and an arithmetic command its variable: each
// row changes what the variable holds, or where it lies, between two reads.
TEST_F(StatementsRunTest, CountersAndSumsAreReadAsTheyStand)
{
    // The step is added to what the variable holds at the end of the body: 1 becomes 3 and then 4,
    // and so on to 7 and 10. The text "9" counts as a number, so the next value is 10 and the loop
    // to 5 ends. An emptied counter counts as 0, and 1 lies past the end 0. In the fourth row new
    // locals appear while the counter and s are in use, and both must still be found.
    const struct
    {
        const char *name;
        const char *body;
        const char *expected;
    } rows[] = {
        {"a counter the body moves on",
         "repeat with i = 1 to 10\nput i after gOut\nadd 2 to i\nend repeat", "14710"},
        {"a counter the body makes text",
         "repeat with i = 1 to 5\nput i after gOut\nput \"9\" into i\nend repeat", "1"},
        {"a counter the body empties",
         "repeat with i = -1 to 0\nput i after gOut\nput empty into i\nend repeat", "-1"},
        {"locals declared by text in the body",
         "repeat with i = 1 to 3\ndo \"put i into v\" & i\nadd 1 to s\nend repeat\n"
         "put s && v1 && v3 into gOut",
         "3 1 3"},
        {"a sum that becomes text",
         "put 1 into s\nadd 1 to s\nput \"4\" into s\nadd 1 to s\n"
         "put s into gOut",
         "5"},
        {"a sum that is a word standing for itself", "add 1 to zz\nput zz into gOut", "1"},
    };
    for (const auto &row : rows)
    {
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
        EXPECT_EQ(m_status, kRyExecStatusNormal) << row.name << ": " << ExecErrorText();
    }
}

TEST_F(StatementsRunTest, UndefinedHandlers)
{
    (void)Run("nosuch 1");
    EXPECT_EQ(m_status, kRyExecStatusError);
    EXPECT_EQ(ExecErrorText().substr(0, 10), "573,4,1,no") << ExecErrorText();
    (void)Run("put nosuch() into gOut");
    EXPECT_EQ(m_status, kRyExecStatusError);
    EXPECT_EQ(ExecErrorText().substr(0, 4), "219,") << ExecErrorText();
}

TEST_F(StatementsRunTest, ParseErrors)
{
    struct Row
    {
        const char *name;
        const char *script;
        const char *code;
    };
    // Each script has a single fault, and code is the one that tells it apart, though more may be
    // recorded as the enclosing statement, the handler and the script fail in turn.
    const Row rows[] = {
        {"pass another name", "on test\npass foo\nend test", "269"},
        {"pass in a private handler", "private command p\npass p\nend p", "472"},
        {"next alone", "on test\nnext\nend test", "255"},
        {"next another word", "on test\nnext foo\nend test", "256"},
        {"exit alone", "on test\nexit\nend test", "97"},
        {"exit to alone", "on test\nexit to\nend test", "98"},
        {"exit to another word", "on test\nexit to x\nend test", "97"},
        {"repeat with no equals", "on test\nrepeat with i 1 to 3\nend repeat\nend test", "335"},
        {"repeat down without to", "on test\nrepeat with i = 3 down 1\nend repeat\nend test",
         "331"},
        {"repeat with a wrong word", "on test\nrepeat with i = 3 of 1\nend repeat\nend test",
         "336"},
        {"no end repeat", "on test\nrepeat 3\nput 1 into x\nend test", "339"},
        {"a second catch", "on test\ntry\ncatch a\ncatch b\nend try\nend test", "219"},
        {"catch without a variable", "on test\ntry\ncatch\nend try\nend test", "219"},
        {"throw alone", "on test\nthrow\nend test", "419"},
        {"if without then", "on test\nif true\nput 1 into x\nend test", "189"},
        {"end if without if", "on test\nif true then\nend repeat\nend test", "190"},
        {"a case that does not parse", "on test\nswitch 1\ncase +\nend switch\nend test", "409"},
        {"end switch missing", "on test\nswitch 1\ncase 1\nend test", "414"},
        {"end try missing", "on test\ntry\nput 1 into x\nend test", "428"},
        {"begins without with", "on test\nput x begins y into z\nend test", "473"},
        {"there without is", "on test\nput there x into z\nend test", "417"},
        {"is strictly a foo", "on test\nput x is strictly foo into z\nend test", "562"},
        {"is a foo", "on test\nput x is a foo into z\nend test", "204"},
        {"is among elements", "on test\nput x is among the elements of y into z\nend test", "203"},
        {"a call's argument", "on test\nfoo 1,\nend test", "394"},
        {"abs with two arguments", "on test\nput abs(1,2) into x\nend test", "3"},
        {"the abs at the end of the line", "on test\nput the abs\nend test", "123"},
        {"sum without its parenthesis", "on test\nput sum 1 into x\nend test", "124"},
        {"eight arguments", "on test\nput abs(1,2,3,4,5,6,7,8) into x\nend test", "125"},
        {"two arguments without a comma", "on test\nfoo 1 2\nend test", "396"},
        {"date alone before an operator", "on test\nput date + 1 into x\nend test", "124"},
    };
    // The statement's own code comes first unless the expression it reads fails first.
    for (const Row &row : rows)
    {
        std::string codes = ParseErrorCodes(row.script);
        // Blanks around both texts make the search match whole codes, so "3" is not found inside
        // "339". The code must also come first, unless the list opens with 114, the expression's
        // own error.
        EXPECT_EQ((" " + codes + " ").find(std::string(" ") + row.code + " ") !=
                          std::string::npos &&
                      (codes.rfind(row.code, 0) == 0 || codes.rfind("114 ", 0) == 0),
                  true)
            << row.name << ": " << codes;
    }
    // A function without arguments written alone is no call: the list's error, then its own.
    EXPECT_EQ(ParseErrorCodes("on test\nput date + 1 into x\nend test").substr(0, 7), "124 141");
}

// A parse error stands at the line and the column, counted from 1, where the user sees the
// fault: the token the parse could not take, or the line's end where something is missing;
// a statement's own error stands at its word, not at the line's start.
TEST_F(StatementsRunTest, ParseErrorsStandWhereTheUserCountsThem)
{
    struct Row
    {
        const char *name;
        const char *line;
        // The first parse error's "code,line,column".
        const char *error;
    };
    const Row rows[] = {
        {"an operator without its right operand", "  put 1 +", "114,2,10"},
        {"a put without its container", "  put 1 into", "300,2,13"},
        {"a group left open", "  put (1 + 2", "116,2,13"},
        {"a unary operator after an operand", "  put x not y", "113,2,9"},
        {"two operands without an operator", "  put 1 2", "302,2,9"},
        {"a chunk without its number", "  put \"a\" into line of x", "117,2,21"},
        {"a literal left open", "  put \"abc", "268,2,7"},
        {"a comment left open", "  put 1 /* open", "267,2,9"},
        {"an else without an if", "    else", "176,2,5"},
        {"an end repeat without a repeat", "  end repeat", "167,2,7"},
        {"a repeat with nothing after with", "  repeat with", "338,2,14"},
    };
    for (const Row &row : rows)
    {
        std::string errors = ParseErrorText(std::string("on test\n") + row.line + "\nend test");
        std::string first = errors.substr(0, errors.find('\n'));
        // An error line carries a further field behind the column. Cutting at the last comma
        // leaves the code, line and column that the row gives.
        EXPECT_EQ(first.substr(0, first.rfind(',')), row.error) << row.name << ": " << errors;
    }
}

// The comparison and conversion settings are the running handler's own.
TEST_F(StatementsRunTest, ContextSettingsAsGlobalProperties)
{
    // The second row reads the setting back and shows its effect: "A" is no longer "a".
    // twelveHourTime is not the handler's own but lasts beyond the run, so its row ends by setting
    // it to true.
    const ValueRow rows[] = {
        {"caseSensitive starts false", "put the caseSensitive into gOut", "false"},
        {"caseSensitive changes comparisons",
         "set the caseSensitive to true\nput (\"A\" is \"a\") && the caseSensitive into gOut",
         "false true"},
        {"formSensitive", "set the formSensitive to true\nput the formSensitive into gOut", "true"},
        {"wholeMatches", "set the wholeMatches to true\nput the wholeMatches into gOut", "true"},
        {"useSystemDate", "set the useSystemDate to true\nput the useSystemDate into gOut", "true"},
        {"useUnicode", "put the useUnicode into gOut", "false"},
        {"convertOctals", "set the convertOctals to true\nput the convertOctals into gOut", "true"},
        {"twelveHourTime is the engine's",
         "set the twelveHourTime to false\nput the twelveHourTime into gOut\nset the "
         "twelveHourTime to true\nput the twelveHourTime after gOut",
         "falsetrue"},
    };
    for (const ValueRow &row : rows)
    {
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
        EXPECT_EQ(m_status, kRyExecStatusNormal) << row.name << ": " << ExecErrorText();
    }
    // A called handler's setting ends with it.
    EXPECT_EQ(Run("sub\nput the caseSensitive into gOut",
                  "on sub\nset the caseSensitive to true\nend sub\n"),
              "false");
}

TEST_F(StatementsRunTest, Declarations)
{
    // A sign in front of a number is accepted as part of the literal. "it" may be declared again,
    // while a second "local x" is refused below with 220.
    const ValueRow rows[] = {
        {"a negative literal", "local x = -5\nput x into gOut", "-5"},
        {"a positive literal", "local x = +5\nput x into gOut", "5"},
        {"a constant", "constant c = \"k\"\nput c into gOut", "k"},
        {"it may be declared twice", "local it\nlocal it\nput \"i\" into it\nput it into gOut",
         "i"},
        {"a local without a value is empty", "local x\nput x into gOut", ""},
    };
    for (const ValueRow &row : rows)
    {
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
        EXPECT_EQ(m_status, kRyExecStatusNormal) << row.name << ": " << ExecErrorText();
    }
    EXPECT_EQ(FirstParseError("on test\nlocal x\nlocal x\nend test"), "220");
    EXPECT_EQ(FirstParseError("on test\nconstant c\nend test"), "57");
    EXPECT_EQ(FirstParseError("on test\nlocal 1\nend test"), "219");
    EXPECT_EQ(FirstParseError("on test\nlocal x y\nend test"), "399");
    EXPECT_EQ(FirstParseError("on test\nglobal 1\nend test"), "148");
}

TEST_F(StatementsRunTest, DeclarationsWithExplicitVariables)
{
    // The flag is global and the fixture does not put it back, so this test does so itself at the
    // end. The checks between are EXPECTs, which let the test run on to that line even when one of
    // them fails.
    RyExplicitVariables = true;
    EXPECT_EQ(FirstParseError("on test\nlocal x = foo\nend test"), "218");
    EXPECT_EQ(FirstParseError("on test\nconstant c = foo\nend test"), "56");
    // "true" is a word the language knows, so it may stand as a constant's value here, while the
    // unknown word foo may not.
    EXPECT_EQ(FirstParseError("on test\nconstant c = true\nend test"), "");
    EXPECT_EQ(FirstParseError("on test\nlocal x\nglobal x\nend test"), "555");
    RyExplicitVariables = false;
}

TEST_F(StatementsRunTest, TheItemDelimiterBelongsToTheHandler)
{
    // No script here sets the delimiter, so the comma is the value a handler starts with.
    EXPECT_EQ(
        Run("put the itemdelimiter into gOut\nset_nothing", "on set_nothing\nend set_nothing"),
        ",");
    EXPECT_EQ(m_status, kRyExecStatusNormal) << ExecErrorText();
}

TEST_F(StatementsRunTest, PutWithoutAContainerShowsTheTextWhenNobodyHandlesMsgChanged)
{
    // Standard output is captured across the whole run because the shown text goes there and not
    // into gOut.
    testing::internal::CaptureStdout();
    (void)Run("put \"hello\"\nput \"two\" & numToLf() after msg",
              "function numToLf\nreturn \"\"\nend numToLf");
    // The second put appends "two" to msg, and the script's own numToLf adds an empty text. What
    // is shown is the whole of msg, "hellotwo", and not just the part that was added.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "hello\nhellotwo\n");
    EXPECT_EQ(m_status, kRyExecStatusNormal) << ExecErrorText();
    EXPECT_EQ(Global("msg"), "hellotwo");
}

TEST_F(StatementsRunTest, LongOperatorChainsFailInsteadOfExhaustingTheStack)
{
    std::string sum = "1";
    // 100000 plus signs make an expression far too long to evaluate by recursion. It has to end as
    // an ordinary script error that the caller can read.
    for (int i = 0; i < 100000; i++)
        sum += " + 1";
    (void)Run("put " + sum + " into gOut");
    EXPECT_EQ(m_status, kRyExecStatusError);
    // The failure message is cut to 40 characters, since the error text may be very long.
    EXPECT_EQ(ExecErrorText().substr(0, 4), "394,") << ExecErrorText().substr(0, 40);
    std::string joined = "\"a\"";
    for (int i = 0; i < 1000; i++)
        joined += " & \"a\"";
    // A chain of 1000 joins is still accepted: 1001 operands give 1001 letters, so the limit must
    // not be set so low that it catches this.
    EXPECT_EQ(Run("put " + joined + " into gOut"), std::string(1001, 'a'));
}

TEST_F(StatementsRunTest, AnArrayChangedInPlaceLeavesItsCopiesAlone)
{
    // After the copy, a[1] becomes 2 and a[2] becomes 3, while b[1] must still be 1. If a and b
    // shared their elements, the answer would begin with 2.
    EXPECT_EQ(Run("put 1 into a[1]\nput a into b\nput 2 into a[1]\nput 3 into a[2]\n"
                  "put b[1] & a[1] & a[2] into gOut"),
              "123");
    EXPECT_EQ(m_status, kRyExecStatusNormal) << ExecErrorText();
}

TEST_F(StatementsRunTest, PositionsStopAt65535)
{
    std::string lines = "on test\n" + std::string(70000, '\n') + "next\nend test\n";
    EXPECT_EQ(ParseErrorText(lines).substr(0, 10), "255,65535,");
    // Statements past column 65535 of one line keep a column near it instead of a wrapped one.
    std::string line;
    // Each piece is 14 characters long, so 5000 of them put "nosuch" at column 70001, which would
    // wrap to 4465.
    for (int i = 0; i < 5000; i++)
        line += "put 1 into x; ";
    (void)Run(line + "nosuch");
    std::string errors = ExecErrorText();
    // This has to stop the test when it fails: the next line turns what follows the first six
    // characters into a number, and stoi throws when it finds no digits there.
    ASSERT_EQ(errors.substr(0, 6), "573,4,") << errors.substr(0, 40);
    EXPECT_GE(std::stoi(errors.substr(6)), 65500) << errors.substr(0, 40);
}

TEST_F(StatementsRunTest, BadRepeatFormPrintsAndRecordsNothing)
{
    // The statement tells of its fault on standard error alone, so the message must be captured to
    // be checked; the codes come from what encloses it.
    testing::internal::CaptureStderr();
    // Only the handler and the script record codes: the statement itself records none.
    EXPECT_EQ(ParseErrorCodes("on test\nrepeat each x\nend repeat\nend test"), "166 165");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Repeat: ERROR bad control form\n");
}

TEST_F(StatementsRunTest, DeepNestingFailsWithTheInnerStatementCode)
{
    struct Row
    {
        const char *name;
        const char *open;
        const char *close;
        const char *code;
    };
    // The expected code is the one the inner statement records when the nesting is too deep. It
    // must come first, before the codes the outer levels add as they fail in turn.
    const Row rows[] = {
        {"if", "if true then\n", "end if\n", "186"},
        {"repeat", "repeat\n", "end repeat\n", "319"},
        {"switch", "switch\n", "end switch\n", "411"},
        {"try", "try\n", "end try\n", "425"},
    };
    // Parentheses inside parentheses are evaluated without a level of the stack each.
    EXPECT_EQ(
        Run("put " + std::string(100000, '(') + "1" + std::string(100000, ')') + " into gOut"),
        "1");
    for (const Row &row : rows)
    {
        std::string script = "on test\n";
        // 2000 openings followed by 2000 matching ends form a script that is correct but for its
        // depth, so the depth alone can cause the error.
        for (uint32_t i = 0; i < 2000; i++)
            script += row.open;
        for (uint32_t i = 0; i < 2000; i++)
            script += row.close;
        script += "end test\n";
        EXPECT_EQ(FirstParseError(script), row.code) << row.name;
    }
}

} // namespace
