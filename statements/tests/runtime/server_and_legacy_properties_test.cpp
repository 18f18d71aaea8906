// The server forms in a desktop build and the properties kept from earlier engines: fixed
// answers, stored values and their start-up defaults, and the refusals.
#include <gtest/gtest.h>

#include "objects/engine/legacy_settings.h"
#include "objects/engine/startup.h"
#include "script/tests/command_run_support.h"

namespace
{

// The settings these scripts change are engine-wide globals, so TearDown puts them back after each
// test. Otherwise a value stored by one test would still be there when the next one reads its
// defaults.
class ServerAndLegacyPropertiesTest : public CommandRunTest
{
  protected:
    void TearDown() override
    {
        RyLegacySettingsReset();
        // Two tests here turn this on, one by script and one by the "-n" switch, so it is turned
        // off again by hand.
        RyScreenNoPixmaps = false;
        CommandRunTest::TearDown();
    }
};

// One script and what it must leave behind. A script that is refused has both an empty text and a
// code, and one that is merely ignored has a text and no code.
struct PropertyRow
{
    const char *name;
    const char *body;
    // The text of gOut after the run. The rows rely on gOut starting empty for each run: "include"
    // writes nothing and expects "" although the cookie row has just left "went on".
    const char *expected;
    // The first execution error's code, "" for none.
    const char *error;
};

// Separates three outcomes: forms that stop the handler with a code, the cookie form that lets it
// go on, and properties that accept a value but answer their fixed one.
TEST_F(ServerAndLegacyPropertiesTest, ServerFormsAnswerOrRefuse)
{
    // The second line of the first row would put "after" into gOut, so the empty result proves
    // that 467 stopped the handler. The brackets in other rows tell an empty answer, "[]", from a
    // put that was never reached. A line ending is checked even though it is not kept: "lf" passes
    // and still reads crlf, while "nl" raises 855.
    const PropertyRow rows[] = {
        {"put header", "put header \"X: 1\"\nput \"after\" into gOut", "", "467"},
        {"put new header", "put new header \"X: 1\"", "", "467"},
        {"put content", "put content \"<p>\"", "", "467"},
        {"put markup", "put markup \"<p>\"", "", "467"},
        {"put binary", "put binary \"x\"", "", "467"},
        {"put cookie does nothing",
         "put secure httponly cookie \"id\" for \"/\" on \"example.org\" with 42 until "
         "\"never\"\nput \"went on\" into gOut",
         "went on", ""},
        {"include", "include \"page.vn\"", "", "732"},
        {"require", "require \"page.vn\"", "", "735"},
        {"errorMode reads empty",
         "set the errorMode to \"quiet\"\nput \"[\" & the errorMode & \"]\" into gOut", "[]", ""},
        {"outputLineEndings stays crlf",
         "set the outputLineEndings to \"lf\"\nput the outputLineEndings into gOut", "crlf", ""},
        {"outputTextEncoding",
         "set the outputTextEncoding to \"UTF-8\"\nput the outputTextEncoding into gOut",
         "windows-1252", ""},
        {"an unknown line ending", "set the outputLineEndings to \"nl\"", "", "855"},
        {"the debugger error mode cannot be set", "set the errorMode to \"debugger\"", "", "855"},
        {"session texts",
         "set the sessionId to \"abc\"\nput \"[\" & the sessionId & the sessionSavePath & the "
         "sessionCookieName & \"]\" into gOut",
         "[]", ""},
        {"session lifetime", "set the sessionLifetime to 60\nput the sessionLifetime into gOut",
         "0", ""},
    };
    for (const PropertyRow &row : rows)
    {
        // The run must come first, since the next line asks for the error it left.
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
        EXPECT_EQ(FirstExecError(), row.error) << row.name;
    }
}

TEST_F(ServerAndLegacyPropertiesTest, ACookieNeedsItsValue)
{
    EXPECT_TRUE(HasParseError("put cookie \"id\" for \"/\"", "301"));
    // The path may be left out, the value may not.
    EXPECT_FALSE(HasParseError("put cookie \"id\" with 1", "301"));
    // A part that fails stops it with 467 after the part's own error.
    EXPECT_EQ(Run("put cookie \"id\" with nosuchFunction()\nput \"on\" into gOut"), "");
    // The added newline lets the search match a code at the start of any line, the first included.
    // Without it, a code such as 1467 would also match "467,".
    EXPECT_NE(("\n" + ExecErrorText()).find("\n467,"), std::string::npos) << ExecErrorText();
    // "cookie" alone is a value put into the message box.
    EXPECT_EQ(ParseErrorCodes("put cookie"), "");
}

// No row here raises an error, whether the value is kept or ignored. For the ignored ones the
// script sets something other than the fixed answer, such as "256" where "millions" is read, so a
// value stored by mistake would show. The vcPlayer row sets by one name and reads by the other,
// which shows that both reach the same value.
TEST_F(ServerAndLegacyPropertiesTest, LegacyPropertiesKeepOrIgnoreWhatIsSet)
{
    const PropertyRow rows[] = {
        {"userModify set false reads true",
         "set the userModify to false\nput the userModify into gOut", "true", ""},
        {"bufferMode", "set the bufferMode to \"256\"\nput the bufferMode into gOut", "millions",
         ""},
        {"colormap", "set the colormap to \"x\"\nput the colormap into gOut", "fixed", ""},
        {"menuBar without one",
         "set the menuBar to \"x\"\nput \"[\" & the menuBar & \"]\" into gOut", "[]", ""},
        {"editMenus", "set the editMenus to false\nput the editMenus into gOut", "true", ""},
        {"multiEffect", "set the multiEffect to true\nput the multiEffect into gOut", "false", ""},
        {"stackFiles", "set the stackFiles to \"a\"\nput \"[\" & the stackFiles & \"]\" into gOut",
         "[]", ""},
        {"textFont",
         "set the textFont to \"Arial\"\nput \"[\" & the textFont & the printTextSize & \"]\" into "
         "gOut",
         "[]", ""},
        {"userLevel", "set the userLevel to 3\nput the userLevel into gOut", "3", ""},
        {"blindTyping", "set the blindTyping to false\nput the blindTyping into gOut", "false", ""},
        {"scriptTextFont", "set the scriptTextFont to \"Mono\"\nput the scriptTextFont into gOut",
         "Mono", ""},
        {"videoClipPlayer", "set the vcPlayer to \"p\"\nput the videoClipPlayer into gOut", "p",
         ""},
        {"soundChannel", "set the soundChannel to 2\nput the soundChannel into gOut", "2", ""},
        {"screenNoPixmaps", "set the screenNoPixmaps to true\nput the screenNoPixmaps into gOut",
         "true", ""},
        {"lock colormap changes nothing",
         "lock colormap\nunlock colormap\nput the colormap into gOut", "fixed", ""},
    };
    for (const PropertyRow &row : rows)
    {
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
        EXPECT_EQ(FirstExecError(), row.error) << row.name;
    }
}

TEST_F(ServerAndLegacyPropertiesTest, StoredPropertiesGoBackToTheirDefaultsAtStartUp)
{
    (void)Run("set the userLevel to 2\nset the textArrows to false\nset the powerKeys to false\n"
              "set the scriptTextSize to 14\nset the lowResolutionTimers to true\n"
              "set the longWindowTitles to true\nset the vurRuntimeBehaviour to 1");
    // Each of the seven values set above differs from its default, so a property the reset missed
    // would change the text below.
    RyEngineResetDefaults();
    // Read in order, the text is userLevel 8, textArrows true, powerKeys true, scriptTextSize 0,
    // lowResolutionTimers false, longWindowTitles false, vurRuntimeBehaviour 0, screenNoPixmaps
    // false and an empty font between the brackets.
    EXPECT_EQ(Run("put the userLevel & the textArrows & the powerKeys & the scriptTextSize & "
                  "the lowResolutionTimers & the longWindowTitles & the vurRuntimeBehaviour & "
                  "the screenNoPixmaps & \"[\" & the scriptTextFont & \"]\" into gOut"),
              "8truetrue0falsefalse0false[]");
    // The "-n" switch, read after the reset, turns screenNoPixmaps on.
    RyOwned<RyString> program(TestString("vantrel")), switch_n(TestString("-n"));
    // The array only borrows the strings, so the two owners above must outlive the call. The
    // program's name takes the first place, as in argv.
    RyStringRef arguments[] = {program.get(), switch_n.get()};
    ASSERT_TRUE(RyEngineReadCommandLine(2, arguments));
    EXPECT_EQ(Run("put the screenNoPixmaps into gOut"), "true");
}

} // namespace
