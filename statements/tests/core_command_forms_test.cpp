// "choose", "convert", "do" and its forms, "domenu", "find", "mark", "reset", "include",
// "resolve" and "return … with urlresult" run in compiled scripts.
#include <gtest/gtest.h>

#include "exec/security/secure_mode.h"
#include "objects/engine/predefined_names.h"
#include "objects/utilities/utilities.h"
#include "script/tests/command_run_support.h"
#include "stack/window/engine_view.h"

namespace
{

class CoreCommandFormsTest : public CommandRunTest
{
  protected:
    void SetUp() override
    {
        CommandRunTest::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
    }
    void TearDown() override
    {
        RyCurrentTool = kRyToolBrowse;
        RySecureModeMask = 0;
        RyPredefinedNamesFinalize();
        CommandRunTest::TearDown();
    }

    // The body's output and its first execution error, as "output|code".
    std::string Outcome(const std::string &body, const std::string &more = "")
    {
        std::string out = Run(body, more);
        return out + "|" + FirstExecError();
    }
};

TEST_F(CoreCommandFormsTest, ChooseATool)
{
    struct Row
    {
        const char *body;
        uint32_t tool;
    };
    const Row rows[] = {
        {"choose spray can", 25},
        {"choose the browse tool", 1},
        {"choose round rect tool", 20},
        {"choose \"pointer\"", 16},
    };
    for (const Row &row : rows)
    {
        RyCurrentTool = kRyToolBrowse;
        EXPECT_EQ(Outcome(row.body), "|") << row.body << ": " << ExecErrorText();
        EXPECT_EQ(RyCurrentTool, row.tool) << row.body;
    }
    EXPECT_EQ(Outcome("choose \"nosuch\""), "|61");
}

TEST_F(CoreCommandFormsTest, ConvertDates)
{
    const CommandRow rows[] = {
        {"a container", "put \"1/2/2001\" into tX\nconvert tX to dateitems\nput tX into gOut",
         "2001,1,2,0,0,0,3|"},
        {"an expression into it", "convert \"1/2/2001\" to dateitems\nput it into gOut",
         "2001,1,2,0,0,0,3|"},
        {"from a form",
         "put \"2001,1,2,0,0,0,3\" into tX\nconvert tX from dateitems to short date\n"
         "put tX into gOut",
         "1/2/01|"},
        {"two forms joined by and",
         "put \"1/2/2001\" into tX\nconvert tX to long date and long time\nput tX into gOut",
         "Tuesday, January 2, 2001 12:00:00 AM|"},
        {"no date keeps the text",
         "put \"soon\" into tX\nconvert tX to seconds\n"
         "put tX & \"/\" & the result into gOut",
         "soon/invalid date|"},
    };
    for (const CommandRow &row : rows)
        EXPECT_EQ(Outcome(row.body), row.expected) << row.name << ": " << ExecErrorText();
}

TEST_F(CoreCommandFormsTest, DoForms)
{
    const char *const handlers = "on inner\ndo \"put 7 into tLocal\" in caller\nend inner\n";
    const CommandRow rows[] = {
        {"do changes a local", "do \"put 5 into tX\"\nput tX into gOut", "5|"},
        {"do keeps the delimiters",
         "do \"set the itemdelimiter to \" & quote & \";\" & quote\n"
         "put the itemdelimiter into gOut",
         ",|"},
        {"do in caller", "inner\nput tLocal into gOut", "7|"},
        {"do in caller without a caller", "do \"put 1 into gOut\" in caller", "|778"},
        {"a failed debugdo leaves the handler running",
         "debugdo \"put nosuch() into tX\"\nput \"after\" into gOut", "after|219"},
        {"do as a language", "do \"x = 1\" as \"vbscript\"", "|702"},
        {"do in browser", "do \"x\" in browser", "|702"},
    };
    for (const CommandRow &row : rows)
        EXPECT_EQ(Outcome(row.body, handlers), row.expected) << row.name << ": " << ExecErrorText();
    RySecureModeMask = 1u << kRySecureModeDoAlternate;
    EXPECT_EQ(Outcome("do \"x = 1\" as \"vbscript\""), "|697");
}

TEST_F(CoreCommandFormsTest, SmallCommands)
{
    const CommandRow rows[] = {
        {"domenu of an unknown item", "domenu \"Sing\"\nput the result into gOut",
         "doMenu \"Sing\" not implemented|"},
        {"include", "include \"lib.script\"", "|732"},
        {"require", "require \"lib.script\"", "|735"},
        {"find goes on whatever it finds", "find whole \"needle\"\nput \"on\" into gOut", "on|"},
        {"reset",
         "reset the cursors\nreset paint\nreset printing\nreset templatebutton\n"
         "put \"reset\" into gOut",
         "reset|"},
        {"return with urlresult", "getBody\nput the result into gOut", "result|"},
    };
    const char *const handlers =
        "on getBody\nreturn \"result\" with urlresult \"body\"\nend getBody";
    for (const CommandRow &row : rows)
        EXPECT_EQ(Outcome(row.body, handlers), row.expected) << row.name << ": " << ExecErrorText();
    ASSERT_NE(RyUrlResult, nullptr);
    RyExecContext context;
    RyOwned<RyString> body;
    ASSERT_TRUE(context.ConvertToString(RyUrlResult->GetValueRef(), body.out()));
    EXPECT_EQ(Utf8(body), "body");
}

// A getURL handler hands the contents of a URL back with "return … with urlresult"; a later
// URL whose handler hands back nothing does not see it.
TEST_F(CoreCommandFormsTest, GetUrlHandlersHandBackTheContents)
{
    const char *const handlers =
        "on getURL pUrl\n"
        "if pUrl is \"demo:one\" then return empty with urlresult \"page one\"\n"
        "end getURL\n";
    ASSERT_EQ(Compile(handlers), "");
    RyExecContext context(&object);
    for (const char *url : {"demo:one", "demo:two"})
    {
        RyOwned<RyValue> contents;
        RyGetUrlContents(context, TestString(url), contents.out());
        RyOwned<RyString> text;
        ASSERT_TRUE(context.ConvertToString(contents, text.out()));
        EXPECT_EQ(Utf8(text), std::string(url) == "demo:one" ? "page one" : "") << url;
    }
}

TEST_F(CoreCommandFormsTest, ParseErrors)
{
    const CommandRow rows[] = {
        {"choose nothing", "choose", "33"},
        {"convert without to", "convert tX", "62"},
        {"convert to nothing", "convert tX to", "60"},
        {"convert to a word of no form", "convert tX to purple", "61"},
        {"convert with a third form", "convert tX to long date and long time and short date", "58"},
        {"do nothing", "do", "83"},
        {"do as nothing", "do \"x\" as", "84"},
        {"edit without of", "edit the script", "93"},
        {"edit no property", "edit 3 of me", "94"},
        {"find nothing", "find", "132"},
        {"mark nothing", "mark", "232"},
        {"mark all without cards", "mark all", "232"},
        {"mark cards alone", "mark cards", "231"},
        {"mark cards neither by nor where", "mark cards often", "235"},
        {"mark cards by without finding", "mark cards by", "233"},
        {"mark cards by finding nothing", "mark cards by finding", "234"},
        {"mark cards where nothing", "mark cards where", "230"},
        {"reset nothing", "reset", "33"},
        {"reset another word", "reset everything", "349"},
        {"include nothing", "include", "514"},
        {"resolve without image", "resolve \"x\" relative to me", "534"},
        {"resolve without relative to", "resolve image \"x\"", "535"},
        {"return with something else", "return 1 with nothing", "351"},
    };
    for (const CommandRow &row : rows)
        EXPECT_TRUE(HasParseError(row.body, row.expected))
            << row.name << ": " << ParseErrorCodes(row.body);
}

} // namespace
