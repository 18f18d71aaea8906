// What a built installer's scripts see of its command line: the numbered globals "$0" (the
// installer as it was started), "$1" onwards (the arguments left once the engine's own switches
// are taken out), "$#" (how many there are with "$0"), the same through value(), and the
// environment the "-ui" switch selects. A capsule of one tiny stack writes them all on one line.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "installer/tests/installer_runs.h"
#include "installer/tests/payload_fixtures.h"
#include "testing/temporary_folder.h"

namespace
{

constexpr const char *kEchoStack = "script \"Echo\"\n"
                                   "on startUp\n"
                                   "   put $# & \"|\" & $0 & \"|\" & the environment into tLine\n"
                                   "   repeat with tIndex = 1 to $# - 1\n"
                                   "      put \"|\" & value(\"$\" & tIndex) after tLine\n"
                                   "   end repeat\n"
                                   "   put \"|\" & $1 & \"|\" & $2 after tLine\n"
                                   "   write tLine & return to stdout\n"
                                   "   quit 0\n"
                                   "end startUp\n";

// Its second handler stops compiling at the end of "put 1 into", the file's sixth line with
// the header line counted.
constexpr const char *kBrokenStack = "script \"Broken\"\n"
                                     "on startUp\n"
                                     "   quit 3\n"
                                     "end startUp\n"
                                     "on other\n"
                                     "   put 1 into\n"
                                     "end other\n";

// Its division by zero is the second statement of the third line, which starts in column 19.
constexpr const char *kFailingStack = "script \"Failing\"\n"
                                      "on startUp\n"
                                      "   put 1 into tX; put tX / 0 into tY\n"
                                      "end startUp\n";

class InstallerCommandLine : public testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<RyTemporaryFolder>("ry_command_line");
        std::filesystem::create_directory(PathOf("payload"));
        std::ofstream(PathOf("payload/a.txt")) << "a";
        std::ofstream(PathOf("Echo.script")) << kEchoStack;
        std::ofstream(PathOf("Broken.script")) << kBrokenStack;
        std::ofstream(PathOf("Failing.script")) << kFailingStack;
        Build("echo", "--main-script " + Quoted(PathOf("Echo.script")));
        Build("broken", "--main-script " + Quoted(PathOf("Echo.script")) + " --aux-script " +
                            Quoted(PathOf("Broken.script")));
        Build("broken-main", "--main-script " + Quoted(PathOf("Broken.script")));
        Build("failing", "--main-script " + Quoted(PathOf("Failing.script")));
    }
    static void Build(const std::string &name, const std::string &stacks)
    {
        RunCommand(RY_MAKE_INSTALLER + std::string(" --engine ") + RY_VANTREL + " --capsule-tool " +
                   RY_MAKE_CAPSULE + " --payload " + Quoted(PathOf("payload")) + " " + stacks +
                   " --output " + Quoted(PathOf(name)));
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    static std::string PathOf(const std::string &name) { return s_folder->PathOf(name); }

    static std::unique_ptr<RyTemporaryFolder> s_folder;
};

std::unique_ptr<RyTemporaryFolder> InstallerCommandLine::s_folder;

TEST_F(InstallerCommandLine, TheScriptsSeeTheArgumentsAfterTheEngineSwitches)
{
    const std::string echo = PathOf("echo");
    const struct
    {
        const char *name;
        std::string arguments;
        std::string expected;
    } rows[] = {
        {"a command with options", "-ui install --target 'a b'",
         "4|" + echo + "|installer command line|install|--target|a b|install|--target"},
        {"the switch after the arguments", "verify -ui",
         "2|" + echo + "|installer command line|verify|verify|"},
        {"no arguments", "-ui", "1|" + echo + "|installer command line||"},
        {"arguments that look like the engine's own", "-ui --help -h",
         "3|" + echo + "|installer command line|--help|-h|--help|-h"},
    };
    for (const auto &row : rows)
    {
        RyShellOutcome outcome = RunShell(Quoted(echo) + " " + row.arguments + " </dev/null");
        EXPECT_EQ(outcome.exit_code, 0) << row.name;
        EXPECT_EQ(outcome.output, row.expected + "\n") << row.name;
    }
}

// A stack that does not compile answers nothing; without a user interface that is said on
// standard error, the other stacks still run, and an installer whose main stack did not compile
// ends with a code that says it failed. A script that ran and quit has the last word.
TEST_F(InstallerCommandLine, AStackThatDoesNotCompileIsNamedOnStandardError)
{
    RyShellOutcome aux = RunShell(Quoted(PathOf("broken")) + " -ui x 2>&1 >/dev/null");
    EXPECT_EQ(aux.exit_code, 0) << "the main stack's own quit 0";
    EXPECT_EQ(aux.output,
              PathOf("broken") + ": Script parse error at line 6, column 14 in stack \"Broken\"\n");
    RyShellOutcome main = RunShell(Quoted(PathOf("broken-main")) + " -ui 2>&1");
    EXPECT_NE(main.output.find(": Script parse error at line 6, column"), std::string::npos)
        << main.output;
    EXPECT_EQ(main.exit_code, 1) << "3: startUp ran although its script does not compile; 0: "
                                    "the failure was reported as success";
    RyShellOutcome quiet = RunShell(Quoted(PathOf("echo")) + " -ui 2>&1 >/dev/null");
    EXPECT_EQ(quiet.output, "");
}

// An uncaught error names the line and the column where its statement starts, as the user
// counts them with the header line, and the object the message went to (the script-only
// stack's card), and the installer ends with a failure.
TEST_F(InstallerCommandLine, AnUncaughtErrorStandsWhereItsStatementStarts)
{
    RyShellOutcome outcome = RunShell(Quoted(PathOf("failing")) + " -ui 2>&1 >/dev/null");
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_EQ(outcome.output.substr(0, outcome.output.find('\n') + 1),
              PathOf("failing") +
                  ": Script execution error at line 3, column 19 in card id 1002\n");
    EXPECT_NE(outcome.output.find("\n153,3,19\n"), std::string::npos) << outcome.output;
}

} // namespace
