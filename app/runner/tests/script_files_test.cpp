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

#include "objects/tests/classic_stack_writer.h"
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

// The system's font configuration is read when a font is first needed: a script that measures
// no text never reads it, and one that does reads it at the measure. fontconfig's debugging flag
// for its configuration names each file it loads on standard output.
TEST(ScriptFiles, TheFontConfigurationIsReadAtTheFirstTextMeasure)
{
    struct Row
    {
        const char *name;
        const char *body;
        const char *output;
        bool reads;
    };
    const Row rows[] = {
        {"no text measured", "  put 6 * 7\n", "42\n", false},
        {"a text measured", "  put 6 * 7\n  put measureText(\"Hello\", this stack) > 0\n",
         "42\ntrue\n", true},
    };
    RyTemporaryFolder folder("ry_runner");
    setenv("FC_DEBUG", "1024", 1);
    for (const Row &row : rows)
    {
        std::string script = folder.PathOf("fonts.script");
        std::ofstream(script) << "on startUp\n" << row.body << "end startUp\n";
        Outcome outcome = RunScriptRunner(Quoted(script));
        EXPECT_EQ(outcome.code, 0) << row.name;
        // fontconfig's lines are its flag's name and lines indented by a tab.
        std::istringstream lines(outcome.output);
        std::string own;
        bool reads = false;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("FC_DEBUG=", 0) == 0 || line.rfind("\t", 0) == 0)
                reads = reads || line.find("Loading config file") != std::string::npos;
            else
                own += line + "\n";
        EXPECT_EQ(reads, row.reads) << row.name;
        EXPECT_EQ(own, row.output) << row.name;
    }
    unsetenv("FC_DEBUG");
}

// A runner started on a script, with an open standard input that never brings a byte; the
// script tells that it runs by writing a file of its own, since its output is written only as
// it ends.
class InterruptedRun
{
    static constexpr int kStepMicroseconds = 20000;
    static constexpr int kSteps = 3000;

  public:
    InterruptedRun(const std::string &start_up, const std::string &shut_down)
        : m_folder("ry_runner"), m_out(m_folder.PathOf("out"))
    {
        std::string script = m_folder.PathOf("forever.script");
        std::ofstream(script) << "on startUp\n  put \"started\"\n" + Mark("running") + start_up +
                                     "end startUp\non shutDown\n  put \"shut down\"\n" +
                                     Mark("shutting") + shut_down + "end shutDown\n";
        std::string command = "exec " + std::string(RY_SCRIPT_RUNNER_PATH) + " '" + script +
                              "' >'" + m_out + "' 2>/dev/null";
        if (pipe(m_input) != 0) return;
        m_child = fork();
        if (m_child == 0)
        {
            dup2(m_input[0], 0);
            close(m_input[1]);
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr));
            _exit(127);
        }
    }

    ~InterruptedRun()
    {
        if (m_child > 0 && waitpid(m_child, nullptr, WNOHANG) == 0)
        {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
        close(m_input[0]);
        close(m_input[1]);
    }

    // Whether the script reached the mark within a minute, while the runner still runs.
    bool Reaches(const char *mark)
    {
        std::string path = m_folder.PathOf(mark);
        for (int step = 0; step < kSteps && !std::filesystem::exists(path) && Running(); step++)
            usleep(kStepMicroseconds);
        return std::filesystem::exists(path) && Running();
    }

    bool Interrupt() { return m_child > 0 && kill(m_child, SIGINT) == 0; }

    // The exit status, or -1 when the runner has not ended within a minute (far longer than
    // any wait or read it interrupts would take to stop).
    int Finish()
    {
        for (int step = 0; step < kSteps; step++)
        {
            int status = 0;
            if (waitpid(m_child, &status, WNOHANG) == m_child)
            {
                m_child = -1;
                return status;
            }
            usleep(kStepMicroseconds);
        }
        return -1;
    }

    std::string Output() const { return ReadFile(m_out); }

  private:
    std::string Mark(const char *name)
    {
        std::string path = m_folder.PathOf(name);
        return "  open file \"" + path + "\" for write\n  close file \"" + path + "\"\n";
    }

    bool Running() { return m_child > 0 && waitpid(m_child, nullptr, WNOHANG) == 0; }

    RyTemporaryFolder m_folder;
    std::string m_out;
    int m_input[2] = {-1, -1};
    pid_t m_child = -1;
};

// The interrupt key stops a script through the abort key's path, whatever it is doing: a loop
// that runs for ever, a long wait, a read of a standard input that brings nothing. The script
// stops at once, "shutDown" is still sent, and the run ends with 130.
TEST(ScriptFiles, TheInterruptKeyStopsTheScriptAndShutsDown)
{
    struct Row
    {
        const char *name;
        const char *start_up;
    };
    const Row rows[] = {
        {"a loop", "  repeat forever\n    add 1 to tCount\n  end repeat\n"},
        {"a wait", "  wait 3600 seconds\n"},
        {"a wait with messages", "  wait 3600 seconds with messages\n"},
        {"a read of standard input", "  read from stdin until return\n"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        InterruptedRun run(row.start_up, "");
        ASSERT_TRUE(run.Reaches("running"));
        ASSERT_TRUE(run.Interrupt());
        int status = run.Finish();
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 130);
        EXPECT_EQ(run.Output(), "started\nshut down\n");
    }
}

// Once the first interrupt was taken, a second one is the abort key again, here stopping a
// long wait in "shutDown": the run still ends as it should rather than by the signal.
TEST(ScriptFiles, ASecondInterruptStopsShutDownWithoutKillingTheRun)
{
    InterruptedRun run("  wait 3600 seconds\n", "  wait 3600 seconds\n");
    ASSERT_TRUE(run.Reaches("running"));
    ASSERT_TRUE(run.Interrupt());
    ASSERT_TRUE(run.Reaches("shutting"));
    ASSERT_TRUE(run.Interrupt());
    int status = run.Finish();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_EQ(run.Output(), "started\nshut down\n");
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

namespace
{

// A classic stack of three cards, its data fork written raw.
void WriteClassicStack(const std::string &path)
{
    classic::Bytes file = classic::Stak(2, 512, 342, "");
    for (uint32_t id : {100u, 101u, 102u})
        classic::Append(file, classic::LayerBlock({true, id, 0, 0, 0, {}, {}, "", ""}, 2));
    classic::Append(file, classic::Tail());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(file.data()), std::streamsize(file.size()));
}

} // namespace

TEST(ScriptFiles, AClassicStackLoadsThroughTheStackLoader)
{
    RyTemporaryFolder folder("ry_runner");
    std::string stack = folder.PathOf("Old Stack"), script = folder.PathOf("count.script");
    WriteClassicStack(stack);
    std::ofstream(script) << "on startUp\n  put the number of cards of stack \"" + stack +
                                 "\"\n  put the hcImportStat\nend startUp\n";
    Outcome outcome = RunScriptRunner(Quoted(script));
    EXPECT_EQ(outcome.code, 0) << outcome.errors;
    EXPECT_EQ(outcome.output, "3\nLoading stack " + stack + "...\n");
}

// The import statement: a missing file and a file that is no classic stack raise their errors,
// refused disk access its own, and a classic stack becomes a new main stack that opens.
TEST(ScriptFiles, AClassicStackImportedByTheStatementOpens)
{
    RyTemporaryFolder folder("ry_runner");
    std::string stack = folder.PathOf("Old Stack"), notes = folder.PathOf("notes.txt"),
                script = folder.PathOf("import.script");
    WriteClassicStack(stack);
    std::ofstream(notes) << std::string(3000, 'x');
    const std::string attempt = "  try\n    import stack from file tPath\n  catch tError\n"
                                "    put item 1 of line 1 of tError\n  end try\n";
    std::ofstream(script) << "on startUp\n  put \"" + folder.PathOf("missing") + "\" into tPath\n" +
                                 attempt + "  put \"" + notes + "\" into tPath\n" + attempt +
                                 "  put \"" + stack + "\" into tPath\n" + attempt +
                                 "  put the number of cards of stack \"Old Stack\"\n"
                                 "  put the short name of the topStack\n"
                                 "  set the secureMode to true\n" +
                                 attempt + "end startUp\n";
    Outcome outcome = RunScriptRunner(Quoted(script));
    EXPECT_EQ(outcome.code, 0) << outcome.errors;
    EXPECT_EQ(outcome.output, "262\n263\n3\nOld Stack\n679\n");
}
