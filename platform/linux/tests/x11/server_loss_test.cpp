// An engine whose X server goes away ends with a message and a non-zero code rather than wait
// for a server that will not answer: the windowed engine's wait, and the script runner's, whose
// wait goes through the base screen, with the native look started or not. The server is one of the
// test's own, started with the same helper as the fixture's, since this test ends it.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/host/host_gtk.h"
#include "platform/host/host_messages.h"
#include "platform/host/host_x11.h"
#include "platform/linux/tests/x11/x11_test_support.h"
#include "testing/temporary_folder.h"

namespace
{

std::string RunCommand(const std::string &command)
{
    std::string output;
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    pclose(pipe);
    return output;
}

// What the child runs once it is forked: it connects to the display, starts GTK there when
// asked to, writes a byte on the descriptor when it is connected and then waits as the engine's
// wait does, sleeping on the connection until something comes; it never returns.
[[noreturn]] void WaitOnTheConnection(const std::string &display, int connected, bool gtk)
{
    if (!HostX11Open(display.c_str())) _exit(3);
    // GTK sets X error handlers for the whole process as it starts, as the native look's start
    // does; the accessibility bridge's D-Bus connection is not wanted here.
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("DISPLAY", display.c_str(), 1);
    if (gtk && !RyGtkStart()) _exit(5);
    char ready = 1;
    if (write(connected, &ready, 1) != 1) _exit(4);
    close(connected);
    for (;;)
        (void)HostMessagesWait(-1, nullptr, nullptr, 0);
}

TEST(X11ServerLoss, EndsTheEngineWithAMessageAndExitCodeOne)
{
    const char *helper = getenv("RY_X11_SERVER");
    ASSERT_NE(helper, nullptr) << "run through ctest";
    const struct
    {
        const char *name;
        bool gtk;
    } rows[] = {{"the bare connection", false}, {"GTK started on the display", true}};
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        char folder[] = "/tmp/ry-x11-loss-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        std::string dir = folder;
        ASSERT_EQ(system((std::string(helper) + " start " + dir).c_str()), 0);
        std::string display = RunCommand("cat " + dir + "/display");
        while (!display.empty() && display.back() == '\n')
            display.pop_back();
        ASSERT_FALSE(display.empty());
        int errors[2], connected[2];
        ASSERT_EQ(pipe(errors), 0);
        ASSERT_EQ(pipe(connected), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            dup2(errors[1], 2);
            close(errors[0]);
            close(connected[0]);
            WaitOnTheConnection(display, connected[1], row.gtk);
        }
        close(errors[1]);
        close(connected[1]);
        // Once the child is connected (however long a loaded machine takes), the server goes.
        pollfd told = {connected[0], POLLIN, 0};
        int deadline_ms = int(std::chrono::milliseconds(kAnswerDeadline).count());
        char ready = 0;
        bool is_connected = poll(&told, 1, deadline_ms) == 1 && read(connected[0], &ready, 1) == 1;
        EXPECT_TRUE(is_connected) << "the child did not connect";
        ASSERT_EQ(system((std::string(helper) + " stop " + dir).c_str()), 0);
        int status = 0;
        pid_t ended = 0;
        auto deadline = std::chrono::steady_clock::now() + kAnswerDeadline;
        while (ended == 0 && std::chrono::steady_clock::now() < deadline)
        {
            ended = waitpid(child, &status, WNOHANG);
            if (ended == 0) usleep(50000);
        }
        if (ended == 0)
        {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        close(connected[0]);
        std::string said;
        char buffer[512];
        ssize_t got;
        while ((got = read(errors[0], buffer, sizeof buffer)) > 0)
            said.append(buffer, size_t(got));
        close(errors[0]);
        (void)system(("rm -rf " + dir).c_str());
        ASSERT_NE(ended, 0) << "the engine went on waiting";
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(said.find("connection to the X server \"" + display + "\" was lost"),
                  std::string::npos)
            << said;
    }
}

// A script runner waiting with messages while its display is open, as a script file started
// from a desktop session is: the server goes while it waits, long before the wait is over.
TEST(X11ServerLoss, EndsTheScriptRunnerWaitingWithMessagesWithTheMessageAndExitCodeOne)
{
    const char *helper = getenv("RY_X11_SERVER");
    ASSERT_NE(helper, nullptr) << "run through ctest";
    RyTemporaryFolder folder("ry_x11_loss_runner");
    std::string dir = folder.PathOf("server");
    ASSERT_EQ(system((std::string(helper) + " start " + dir).c_str()), 0);
    std::string display = RunCommand("cat " + dir + "/display");
    while (!display.empty() && display.back() == '\n')
        display.pop_back();
    ASSERT_FALSE(display.empty());
    std::string mark = folder.PathOf("waiting"), script = folder.PathOf("wait.script");
    std::string out = folder.PathOf("out"), err = folder.PathOf("err");
    std::ofstream(script) << "on startUp\n  open file \"" + mark + "\" for write\n  close file \"" +
                                 mark +
                                 "\"\n  wait 120 seconds with messages\n  put \"went on\"\n"
                                 "end startUp\n";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        setenv("DISPLAY", display.c_str(), 1);
        std::string command = "exec '" + std::string(RY_SCRIPT_RUNNER_PATH) + "' '" + script +
                              "' >'" + out + "' 2>'" + err + "' </dev/null";
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    auto ended_by = [&](std::chrono::steady_clock::time_point deadline, int &r_status)
    {
        pid_t ended = 0;
        while (ended == 0 && std::chrono::steady_clock::now() < deadline)
        {
            ended = waitpid(child, &r_status, WNOHANG);
            if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return ended != 0;
    };
    // The script tells that it waits by making its mark; a runner that ended before is no run.
    int status = 0;
    auto start_deadline = std::chrono::steady_clock::now() + kAnswerDeadline;
    bool ended = false;
    while (!std::filesystem::exists(mark) && !ended &&
           std::chrono::steady_clock::now() < start_deadline)
        ended = ended_by(std::chrono::steady_clock::now() + std::chrono::milliseconds(50), status);
    EXPECT_TRUE(std::filesystem::exists(mark)) << "the script did not start waiting";
    EXPECT_FALSE(ended) << "the runner ended before the server went";
    ASSERT_EQ(system((std::string(helper) + " stop " + dir).c_str()), 0);
    if (!ended) ended = ended_by(std::chrono::steady_clock::now() + kAnswerDeadline, status);
    if (!ended)
    {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    std::string said = RunCommand("cat '" + err + "'"), output = RunCommand("cat '" + out + "'");
    ASSERT_TRUE(ended) << "the runner went on waiting";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(said.find("connection to the X server \"" + display + "\" was lost"),
              std::string::npos)
        << said;
    EXPECT_EQ(output.find("went on"), std::string::npos) << output;
}

} // namespace
