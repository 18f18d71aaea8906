/*
 * Checks the splitting of command lines and the whole life of child processes: start, reading,
 * writing, waiting, killing, exit code and release. Most child tests start a program and pass the
 * handle to RunToEnd, which collects the output, polls for the exit code and releases the handle,
 * so the handle must not be used after that. Tests of single steps call the functions themselves
 * and release the handle at their end. Some tests change the environment or the current folder,
 * which the whole process shares, so they must not run beside others in the same process.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/host/host_errors.h"
#include "platform/host/host_faults.h"
#include "platform/host/host_process.h"

namespace
{

// Copies the arguments into strings before the array is freed, because the pointers must not be
// used afterwards.
std::vector<std::string> SplitText(const std::string &text)
{
    char **arguments = nullptr;
    size_t count = 0;
    EXPECT_TRUE(HostCommandLineSplit(text.data(), text.size(), arguments, count));
    std::vector<std::string> result;
    for (size_t i = 0; i < count; i++)
        result.push_back(arguments[i]);
    // A null pointer follows the last argument, as the exec functions expect.
    EXPECT_EQ(arguments[count], nullptr);
    std::free(arguments);
    return result;
}

struct Finished
{
    std::string output;
    // Stays -1 if no exit code was ever reported.
    int exit_code = -1;
};

// Reads the child's output until its end, then reaps it.
Finished RunToEnd(HostChild *child)
{
    Finished finished;
    char buffer[4096];
    for (;;)
    {
        bool ready = false;
        // Whether output is ready is not looked at: a read with nothing waiting succeeds with zero
        // bytes, and the loop simply waits again.
        EXPECT_TRUE(HostChildWait(child, 5000, ready));
        size_t got = 0;
        bool at_end = false;
        if (!HostChildRead(child, buffer, sizeof buffer, got, at_end))
        {
            ADD_FAILURE() << "read failed";
            break;
        }
        // The bytes are kept before the end is checked, so data arriving together with the end
        // would not be lost.
        finished.output.append(buffer, got);
        if (at_end) break;
    }
    // A child can close its output before it exits, so the exit code is polled for, up to 5000
    // times with a pause of one millisecond, about five seconds.
    for (int tries = 0; tries < 5000; tries++)
    {
        bool ended = false;
        if (!HostChildCheck(child, ended, finished.exit_code) || ended) break;
        usleep(1000);
    }
    HostChildRelease(child);
    return finished;
}

// The list is taken by value so that the closing null pointer can be added to it.
Finished RunProgram(std::vector<const char *> arguments)
{
    arguments.push_back(nullptr);
    HostChild *child = HostChildStart(arguments.data(), kHostChildPipesOutput);
    EXPECT_NE(child, nullptr);
    if (child == nullptr) return {};
    return RunToEnd(child);
}

// The iterator holds a descriptor of its own while it counts. That one is in both counts of a
// comparison, so differences are exact although the number itself is too high.
size_t OpenDescriptors()
{
    size_t count = 0;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd"))
    {
        (void)entry;
        count++;
    }
    return count;
}

bool IsStillAProcess(pid_t id)
{
    // Signal 0 sends nothing and just tests whether the id exists. An ended child that was not
    // reaped still counts as existing.
    return kill(id, 0) == 0;
}

} // namespace

TEST(HostCommandLine, SplitsAtWhiteSpaceKeepingQuotedRuns)
{
    // Double quotes group text and are removed, even inside a word: a"b c"d becomes "ab cd". An
    // open quote runs to the end of the text. Single quotes, backquotes and $( ) are ordinary
    // characters.
    const struct
    {
        const char *name;
        const char *text;
        std::vector<std::string> arguments;
    } rows[] = {
        {"empty", "", {}},
        {"only white space", " \t\n ", {}},
        {"plain words", "cat  -n\tfile", {"cat", "-n", "file"}},
        {"quoted run with spaces",
         "open \"My Documents/a b.txt\"",
         {"open", "My Documents/a b.txt"}},
        {"quotes inside a word", "a\"b c\"d e", {"ab cd", "e"}},
        {"empty quotes", "x \"\" y", {"x", "", "y"}},
        {"quote left open", "say \"hello world", {"say", "hello world"}},
        {"shell syntax stays text", "echo $(id) `id` ';'", {"echo", "$(id)", "`id`", "';'"}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(SplitText(row.text), row.arguments) << row.name;
}

TEST(HostCommandLine, RefusesEmbeddedNul)
{
    // The array has three bytes and no terminator, so the length has to be passed. An argument is
    // a C string and could not carry the zero.
    const char text[] = {'a', '\0', 'b'};
    char **arguments = nullptr;
    size_t count = 0;
    EXPECT_FALSE(HostCommandLineSplit(text, sizeof text, arguments, count));
    EXPECT_EQ(HostErrorGetLastKind(), kHostErrorInvalid);
}

TEST(HostChild, PassesADocumentAsOneLiteralArgument)
{
    // If a shell ever saw this name, it would run the touch command and create the file that is
    // looked for below.
    const char *document = "/tmp/a \"quoted\" $(touch /tmp/ry_never) name's `x`.txt";
    Finished finished = RunProgram({"printf", "[%s]", document});
    EXPECT_EQ(finished.output, std::string("[") + document + "]");
    EXPECT_EQ(finished.exit_code, 0);
    EXPECT_FALSE(std::filesystem::exists("/tmp/ry_never"));
}

TEST(HostChild, ReportsExitCodesAndSignals)
{
    // A child ended by a signal reports 128 plus the signal number, as shells do: SIGTERM is 15,
    // which gives 143.
    const struct
    {
        const char *name;
        const char *script;
        int exit_code;
    } rows[] = {
        {"success", "exit 0", 0},
        {"failure code", "exit 7", 7},
        {"killed by itself", "kill -TERM $$", 128 + SIGTERM},
    };
    for (const auto &row : rows)
        EXPECT_EQ(RunProgram({"/bin/sh", "-c", row.script}).exit_code, row.exit_code) << row.name;
}

TEST(HostChild, AKilledChildReportsTheSignal)
{
    // The child sleeps far longer than the test needs, so the signal finds it still running.
    const char *const arguments[] = {"sleep", "30", nullptr};
    const struct
    {
        const char *name;
        int signal;
    } rows[] = {{"terminate", SIGTERM}, {"kill", SIGKILL}, {"interrupt", SIGINT}};
    for (const auto &row : rows)
    {
        HostChild *child = HostChildStart(arguments, kHostChildPipesBoth);
        ASSERT_NE(child, nullptr) << row.name;
        ASSERT_TRUE(HostChildKill(child, row.signal)) << row.name;
        // The expected codes are 143 for SIGTERM, 137 for SIGKILL and 130 for SIGINT.
        EXPECT_EQ(RunToEnd(child).exit_code, 128 + row.signal) << row.name;
    }
}

TEST(HostChild, ReadsInterleavedOutputAndErrorWhole)
{
    // Over 16 KiB in each stream, written line by line, so that the pipe fills several times.
    Finished finished = RunProgram({"/bin/sh", "-c",
                                    "i=0; while [ $i -lt 3000 ]; do echo out$i; echo err$i >&2; "
                                    "i=$((i+1)); done"});
    EXPECT_EQ(finished.exit_code, 0);
    std::string expected;
    // The exact alternation can be expected because output and error arrive as one stream in the
    // order written. The numbers 0 to 2999 have 10890 digits, so each stream holds 3000 * 4 +
    // 10890 = 22890 bytes and both together 45780.
    for (int i = 0; i < 3000; i++)
        expected += "out" + std::to_string(i) + "\nerr" + std::to_string(i) + "\n";
    EXPECT_GT(expected.size(), 32768u);
    EXPECT_EQ(finished.output, expected);
}

TEST(HostChild, EchoesWhatIsWrittenToIt)
{
    const char *const arguments[] = {"cat", nullptr};
    HostChild *child = HostChildStart(arguments, kHostChildPipesBoth);
    ASSERT_NE(child, nullptr);
    // The start values here and below are wrong on purpose, so that each call has to overwrite
    // them.
    size_t available = 99;
    ASSERT_TRUE(HostChildGetAvailable(child, available));
    EXPECT_EQ(available, 0u);
    char buffer[16];
    size_t got = 99;
    bool at_end = true;
    // With nothing written yet, the read returns at once with zero bytes; that is success and not
    // the end of the output.
    ASSERT_TRUE(HostChildRead(child, buffer, sizeof buffer, got, at_end));
    EXPECT_EQ(got, 0u);
    EXPECT_FALSE(at_end);
    std::string text(100000, 'x');
    text += "end";
    // The first part fits the child's input pipe; the rest is written once that part came back,
    // so that the write of it has to wait while cat drains the pipe.
    ASSERT_TRUE(HostChildWrite(child, text.data(), 60000));
    std::string echoed;
    // Reads return at most 16 bytes here, so the first part comes back in many small pieces.
    while (echoed.size() < 60000)
    {
        bool ready = false;
        ASSERT_TRUE(HostChildWait(child, 5000, ready));
        ASSERT_TRUE(HostChildRead(child, buffer, sizeof buffer, got, at_end));
        echoed.append(buffer, got);
    }
    // The remaining 100003 - 60000 = 40003 bytes.
    ASSERT_TRUE(HostChildWrite(child, text.data() + 60000, text.size() - 60000));
    // cat ends when its input ends. Without this it would wait for more, and RunToEnd would never
    // see the end of the output.
    HostChildCloseInput(child);
    Finished finished = RunToEnd(child);
    EXPECT_EQ(echoed + finished.output, text);
    EXPECT_EQ(finished.exit_code, 0);
}

TEST(HostChild, BytesReadAheadStillCountAsWaiting)
{
    // printf's whole output arrives before the child ends; one-byte reads take it from the
    // pipe at once, and what is not handed over yet must still look like waiting output.
    const char *const arguments[] = {"/bin/sh", "-c", "printf abcdef", nullptr};
    HostChild *child = HostChildStart(arguments, kHostChildPipesOutput);
    ASSERT_NE(child, nullptr);
    size_t available = 0;
    // The six bytes may arrive in pieces, so the wait is repeated until they are there or 500
    // tries are used up.
    for (int tries = 0; tries < 500 && available < 6; tries++)
    {
        bool ready = false;
        ASSERT_TRUE(HostChildWait(child, 10, ready));
        ASSERT_TRUE(HostChildGetAvailable(child, available));
    }
    ASSERT_EQ(available, 6u);
    std::string read;
    char byte;
    size_t got = 0;
    bool at_end = false;
    ASSERT_TRUE(HostChildRead(child, &byte, 1, got, at_end));
    ASSERT_EQ(got, 1u);
    read += byte;
    ASSERT_TRUE(HostChildGetAvailable(child, available));
    EXPECT_EQ(available, 5u);
    bool ready = false;
    // The limit of 0 allows no waiting, so the five bytes still held must make the child ready at
    // once.
    ASSERT_TRUE(HostChildWait(child, 0, ready));
    EXPECT_TRUE(ready);
    while (read.size() < 6)
    {
        ASSERT_TRUE(HostChildRead(child, &byte, 1, got, at_end));
        ASSERT_EQ(got, 1u);
        EXPECT_FALSE(at_end);
        read += byte;
    }
    EXPECT_EQ(read, "abcdef");
    Finished finished = RunToEnd(child);
    // The six bytes were handed over above, so just the end of the output is left to read.
    EXPECT_EQ(finished.output, "");
    EXPECT_EQ(finished.exit_code, 0);
}

TEST(HostChild, AStreamNotTakenPartInIsTheNullDevice)
{
    // A launched program that writes output nobody reads goes on; it is not ended by a broken
    // pipe.
    const char *const arguments[] = {"/bin/sh", "-c",
                                     "read line; echo \"[$line]\"; echo more >&2; exit 5", nullptr};
    // The null device gives end of input at once, so the script's read does not block and the
    // script gets as far as its exit code 5.
    HostChild *child = HostChildStart(arguments, kHostChildPipesNone);
    ASSERT_NE(child, nullptr);
    size_t got = 0;
    bool at_end = false;
    char buffer[8];
    // Without pipes, reading and writing both report failure.
    EXPECT_FALSE(HostChildRead(child, buffer, sizeof buffer, got, at_end));
    EXPECT_FALSE(HostChildWrite(child, "x\n", 2));
    int exit_code = -1;
    bool ended = false;
    // There is no end of output to wait for, so the loop asks for the exit itself.
    while (HostChildCheck(child, ended, exit_code) && !ended)
    {
        bool ready = false;
        ASSERT_TRUE(HostChildWait(child, 5000, ready));
    }
    EXPECT_EQ(exit_code, 5);
    HostChildRelease(child);
}

TEST(HostChild, WritingToAChildThatStoppedReadingFailsWithoutASignal)
{
    const char *const arguments[] = {"true", nullptr};
    HostChild *child = HostChildStart(arguments, kHostChildPipesInput);
    ASSERT_NE(child, nullptr);
    int exit_code = -1;
    bool ended = false;
    // Once the child has ended, nobody holds the reading end of the pipe, so the write below must
    // fail.
    while (HostChildCheck(child, ended, exit_code) && !ended)
        usleep(1000);
    std::string block(200000, 'y');
    EXPECT_FALSE(HostChildWrite(child, block.data(), block.size()));
    EXPECT_EQ(HostErrorGetLast(), uint32_t(EPIPE));
    sigset_t pending;
    sigpending(&pending);
    // By default SIGPIPE would end the test process. It must not be left pending either, since it
    // would then strike as soon as it was unblocked.
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
    HostChildRelease(child);
}

TEST(HostChild, NeverStartsAProgramFromTheCurrentFolder)
{
    char pattern[] = "/tmp/ry_host_process_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string folder = pattern;
    {
        // The block closes the script before it is started; Linux refuses to run a file that is
        // still open for writing.
        std::ofstream script(folder + "/ry_local_tool");
        script << "#!/bin/sh\necho ran\n";
    }
    ASSERT_EQ(chmod((folder + "/ry_local_tool").c_str(), 0755), 0);
    // Copied into a string because the setenv calls below may invalidate the pointer from getenv.
    std::string old_path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // With a null buffer, getcwd allocates the result, which is freed at the end.
    char *old_folder = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    const char *const arguments[] = {"ry_local_tool", nullptr};
    // Empty and relative entries would both name the current folder.
    for (const char *search : {":/usr/bin:/bin", ".:/usr/bin", "/usr/bin::/bin"})
    {
        // An empty entry can stand at the start, as in ":/usr/bin", or between two colons; the dot
        // is the relative case.
        setenv("PATH", search, 1);
        EXPECT_EQ(HostChildStart(arguments, kHostChildPipesOutput), nullptr) << search;
        EXPECT_EQ(HostErrorGetLastKind(), kHostErrorNotFound) << search;
    }
    // Named with a folder, the same program starts.
    setenv("PATH", (folder + ":/usr/bin:/bin").c_str(), 1);
    EXPECT_EQ(RunProgram({"ry_local_tool"}).output, "ran\n");
    // A name with a slash is taken as a path and is not searched for in PATH.
    const char *const relative[] = {"./ry_local_tool", nullptr};
    HostChild *child = HostChildStart(relative, kHostChildPipesOutput);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(RunToEnd(child).output, "ran\n");
    setenv("PATH", old_path.c_str(), 1);
    // The process leaves the folder before it is removed.
    EXPECT_EQ(chdir(old_folder), 0);
    std::free(old_folder);
    std::filesystem::remove_all(folder);
}

TEST(HostChild, AFailedStartLeavesNothingOpen)
{
    size_t before = OpenDescriptors();
    const char *const missing[] = {"ry-no-such-program", nullptr};
    EXPECT_EQ(HostChildStart(missing, kHostChildPipesBoth), nullptr);
    EXPECT_EQ(HostErrorGetLastKind(), kHostErrorNotFound);
    const char *const arguments[] = {"true", nullptr};
    // The program exists, so this start fails just because of the armed fault. Whatever was opened
    // on the way there has to be closed again.
    HostFaultArm(kHostFaultSpawn, 1, kHostErrorOutOfMemory);
    EXPECT_EQ(HostChildStart(arguments, kHostChildPipesBoth), nullptr);
    EXPECT_TRUE(HostFaultHasFired());
    // Disarms the fault for later starts; the recorded error must survive this.
    HostFaultReset();
    EXPECT_EQ(HostErrorGetLastKind(), kHostErrorOutOfMemory);
    // A list that starts with the null pointer names no program, so this start is refused too.
    const char *const empty[] = {nullptr};
    EXPECT_EQ(HostChildStart(empty, kHostChildPipesBoth), nullptr);
    // Compared once after the three failures, so a descriptor left behind by one of them shows
    // here.
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST(HostChild, LeavesNoZombieOnAnyPath)
{
    const char *const sleeper[] = {"sleep", "30", nullptr};
    const char *const quick[] = {"true", nullptr};
    // Given up while running: killed and released at once, reaped later.
    HostChild *given_up = HostChildStart(sleeper, kHostChildPipesBoth);
    ASSERT_NE(given_up, nullptr);
    // The id is read before the release, because the handle must not be used after it.
    pid_t given_up_id = pid_t(HostChildGetId(given_up));
    ASSERT_TRUE(HostChildKill(given_up, SIGKILL));
    HostChildRelease(given_up);
    // Released while running and left to end on its own.
    HostChild *left = HostChildStart(quick, kHostChildPipesNone);
    ASSERT_NE(left, nullptr);
    pid_t left_id = pid_t(HostChildGetId(left));
    HostChildRelease(left);
    // The call reaps what has ended and returns how many released children remain, so the loop
    // stops at 0.
    for (int tries = 0; tries < 5000 && HostChildReapReleased() > 0; tries++)
        usleep(1000);
    EXPECT_EQ(HostChildReapReleased(), 0u);
    for (pid_t id : {given_up_id, left_id})
    {
        EXPECT_FALSE(IsStillAProcess(id)) << id;
        int status;
        // The result -1 with ECHILD means that this process has no such child left, not even an
        // ended one waiting to be reaped.
        EXPECT_EQ(waitpid(id, &status, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD);
    }
    // Reaped through the handle: the id becomes 0.
    HostChild *reaped = HostChildStart(quick, kHostChildPipesOutput);
    ASSERT_NE(reaped, nullptr);
    RunToEnd(reaped);
}

TEST(HostChild, TheShellRunsTheCommandText)
{
    // Without COMSPEC the default shell is used, which has to understand the arithmetic and
    // redirection below.
    unsetenv("COMSPEC");
    HostChild *child =
        HostChildStartShell("echo $((6*7)); echo to-error >&2; exit 3", kHostChildPipesOutput);
    ASSERT_NE(child, nullptr);
    Finished finished = RunToEnd(child);
    EXPECT_EQ(finished.output, "42\nto-error\n");
    EXPECT_EQ(finished.exit_code, 3);
    // echo prints its arguments instead of running them, which shows what the shell is given: "-c"
    // and then the command text as one argument.
    setenv("COMSPEC", "/bin/echo", 1);
    child = HostChildStartShell("given", kHostChildPipesOutput);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(RunToEnd(child).output, "-c given\n");
    // Later tests in this process get the default shell again.
    unsetenv("COMSPEC");
}
