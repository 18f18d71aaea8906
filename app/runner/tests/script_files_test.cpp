// Script files run headless through the script runner, as a user runs them: each fixture
// NAME.script in tests/scripts is run with its standard output compared to NAME.out, its
// standard error to NAME.err (empty when there is none; the fixtures' folder written "@") and
// its exit code to NAME.code (0 when there is none). Compile errors, uncaught errors and the
// interrupt key each end the run with a code of their own.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "testing/temporary_folder.h"

namespace
{

std::string ReadFile(const std::filesystem::path &path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

struct Outcome
{
    std::string output;
    std::string errors;
    int code = -1;
};

// Runs the runner with the arguments (shell words) and the standard input the redirection gives,
// by default none.
Outcome RunScriptRunner(const std::string &arguments, const std::string &input = "</dev/null")
{
    RyTemporaryFolder folder("ry_runner");
    std::string out = folder.PathOf("out"), err = folder.PathOf("err");
    std::string command = std::string(RY_SCRIPT_RUNNER_PATH) + " " + arguments + " >'" + out +
                          "' 2>'" + err + "' " + input;
    int status = std::system(command.c_str());
    Outcome outcome;
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.output = ReadFile(out);
    // The sanitizers' own notes (lines beginning "==", a fiber switch is one) are left out,
    // and the runner's path, which begins its error lines, is written as its name.
    std::istringstream lines(ReadFile(err));
    const std::string path = RY_SCRIPT_RUNNER_PATH, fixtures = RY_SCRIPT_FIXTURES;
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind("==", 0) == 0) continue;
        if (line.rfind(path, 0) == 0) line = "vantrel_script" + line.substr(path.size());
        for (size_t at; (at = line.find(fixtures)) != std::string::npos;)
            line.replace(at, fixtures.size(), "@");
        outcome.errors += line + "\n";
    }
    return outcome;
}

std::string Quoted(const std::string &path)
{
    return "'" + path + "'";
}

TEST(ScriptFiles, EachFixtureGivesItsOutputErrorsAndExitCode)
{
    const std::filesystem::path folder(RY_SCRIPT_FIXTURES);
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.path().extension() != ".script") continue;
        std::filesystem::path stem = entry.path();
        SCOPED_TRACE(stem.filename().string());
        Outcome outcome = RunScriptRunner(Quoted(entry.path().string()));
        EXPECT_EQ(outcome.output, ReadFile(stem.replace_extension(".out")));
        std::filesystem::path errors = stem.replace_extension(".err");
        EXPECT_EQ(outcome.errors,
                  std::filesystem::exists(errors) ? ReadFile(errors) : std::string());
        std::filesystem::path code = stem.replace_extension(".code");
        EXPECT_EQ(outcome.code,
                  std::filesystem::exists(code) ? std::atoi(ReadFile(code).c_str()) : 0);
    }
}

TEST(ScriptFiles, AFileThatCannotBeRunIsAStartUpError)
{
    struct Row
    {
        const char *name;
        const char *arguments;
        const char *errors;
    };
    const Row rows[] = {
        {"no file named", "", "ERROR: Initialization Error: usage: a script file to run\n"},
        {"a missing file", "/nonexistent/x.script",
         "ERROR: Initialization Error: can't open script file\n"},
    };
    for (const Row &row : rows)
    {
        Outcome outcome = RunScriptRunner(row.arguments);
        EXPECT_EQ(outcome.code, 255) << row.name;
        EXPECT_EQ(outcome.output, "") << row.name;
        EXPECT_EQ(outcome.errors, row.errors) << row.name;
    }
}

// The interrupt key stops a script that runs for ever through the abort key's path: the
// script stops, "shutDown" is still sent, and the run ends with 130.
TEST(ScriptFiles, TheInterruptKeyStopsTheScriptAndShutsDown)
{
    RyTemporaryFolder folder("ry_runner");
    std::string script = folder.PathOf("forever.script"), out = folder.PathOf("out");
    std::string running = folder.PathOf("running");
    // The script tells that it runs through a file of its own, since its output is written
    // only as it ends.
    std::ofstream(script)
        << "on startUp\n  put \"started\"\n"
           "  open file \"" +
               running +
               "\" for write\n"
               "  close file \"" +
               running +
               "\"\n"
               "  repeat forever\n    add 1 to tCount\n  end repeat\nend startUp\n"
               "on shutDown\n  put \"shut down\"\nend shutDown\n";
    std::string command = "exec " + std::string(RY_SCRIPT_RUNNER_PATH) + " '" + script + "' >'" +
                          out + "' 2>/dev/null </dev/null";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    while (!std::filesystem::exists(running) && waitpid(child, nullptr, WNOHANG) == 0)
        usleep(20000);
    ASSERT_TRUE(std::filesystem::exists(running));
    ASSERT_EQ(kill(child, SIGINT), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_EQ(ReadFile(out), "started\nshut down\n");
}

// A standard input the runner was started without reads as its end at once.
TEST(ScriptFiles, AClosedStandardInputReadsAsItsEnd)
{
    const std::string fixture = std::string(RY_SCRIPT_FIXTURES) + "/standard_input_at_end.script";
    Outcome outcome = RunScriptRunner(Quoted(fixture), "<&-");
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.output, "[]\n[]\n");
}

} // namespace
