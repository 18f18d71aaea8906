// A second start of an installer whose main stack handles "relaunch" hands its arguments to the
// instance already running and ends at once with 0, before "startUp"; the running instance,
// asleep in its wait, wakes for the request and sends "relaunch" with them. Both processes are
// real copies of the engine; each run has its own instance folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "installer/tests/installer_runs.h"
#include "installer/tests/payload_fixtures.h"
#include "testing/temporary_folder.h"

namespace
{

// Waits in the main loop with a timed message due long after the test's time; the relaunch
// ends it.
constexpr const char *kSingleStack = "script \"Single\"\n"
                                     "on startUp\n"
                                     "   write \"started\" & return to stdout\n"
                                     "   send \"giveUp\" to me in 25 seconds\n"
                                     "end startUp\n"
                                     "on relaunch\n"
                                     "   put \"relaunch\" into tLine\n"
                                     "   repeat with tIndex = 1 to the paramCount\n"
                                     "      put \"|\" & param(tIndex) after tLine\n"
                                     "   end repeat\n"
                                     "   write tLine & return to stdout\n"
                                     "   send \"finish\" to me in 0 seconds\n"
                                     "end relaunch\n"
                                     "on finish\n"
                                     "   quit 0\n"
                                     "end finish\n"
                                     "on giveUp\n"
                                     "   write \"gave up\" & return to stdout\n"
                                     "   quit 4\n"
                                     "end giveUp\n";

// The same without a "relaunch" handler: every start runs on its own.
constexpr const char *kPlainStack = "script \"Plain\"\n"
                                    "on startUp\n"
                                    "   write \"started\" & return to stdout\n"
                                    "   quit 0\n"
                                    "end startUp\n";

class InstallerRelaunch : public testing::Test
{
  protected:
    void SetUp() override
    {
        std::filesystem::create_directory(m_folder.PathOf("payload"));
        std::ofstream(m_folder.PathOf("payload/a.txt")) << "a";
        std::filesystem::create_directory(m_folder.PathOf("run"));
        std::filesystem::permissions(m_folder.PathOf("run"), std::filesystem::perms::owner_all);
        // Children find the instance folder here, apart from every other run's.
        m_saved = std::getenv("XDG_RUNTIME_DIR") != nullptr ? std::getenv("XDG_RUNTIME_DIR") : "";
        setenv("XDG_RUNTIME_DIR", m_folder.PathOf("run").c_str(), 1);
    }
    void TearDown() override
    {
        if (m_saved.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", m_saved.c_str(), 1);
    }

    std::string Build(const std::string &name, const char *script)
    {
        std::ofstream(m_folder.PathOf(name + ".script")) << script;
        RunCommand(RY_MAKE_INSTALLER + std::string(" --engine ") + RY_VANTREL + " --capsule-tool " +
                   RY_MAKE_CAPSULE + " --payload " + Quoted(m_folder.PathOf("payload")) +
                   " --main-script " + Quoted(m_folder.PathOf(name + ".script")) + " --output " +
                   Quoted(m_folder.PathOf(name)));
        return m_folder.PathOf(name);
    }

    // Whether a running instance has registered, within a start-up's time under sanitizers.
    bool InstanceRegistered()
    {
        std::filesystem::path folder = m_folder.Path() / "run" / "._Vantrel_.";
        for (int tries = 0; tries < 300; tries++)
        {
            std::error_code failure;
            for (const auto &entry : std::filesystem::directory_iterator(folder, failure))
                if (entry.path().extension() == ".pid") return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    RyTemporaryFolder m_folder{"ry_relaunch"};
    std::string m_saved;
};

TEST_F(InstallerRelaunch, ASecondStartHandsItsArgumentsToTheRunningInstance)
{
    const std::string installer = Build("single", kSingleStack);
    // The running instance sleeps in the screen's wait without a user interface, and in the
    // window system's wait with one.
    for (const char *switches : {"", " -ui"})
    {
        SCOPED_TRACE(switches);
        FILE *first = popen((installer + switches + " 2>&1").c_str(), "r");
        ASSERT_NE(first, nullptr);
        ASSERT_TRUE(InstanceRegistered());

        auto started = std::chrono::steady_clock::now();
        RyShellOutcome second = RunShell(installer + " one 'two words' 'back\\slash' 2>&1");
        EXPECT_EQ(second.exit_code, 0);
        // Ended before "startUp": it wrote nothing.
        EXPECT_EQ(second.output, "");

        std::string output;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, first) != nullptr)
            if (std::string(buffer).rfind("==", 0) != 0) output += buffer;
        int status = pclose(first);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(output, "started\nrelaunch|one|two words|back/slash\n");
        // The running instance woke for the request, long before its own timed message.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
        // It left the instance folder as it found it.
        std::error_code failure;
        EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path() / "run" / "._Vantrel_.", failure));
    }
}

TEST_F(InstallerRelaunch, WithoutARelaunchHandlerEveryStartRuns)
{
    const std::string installer = Build("plain", kPlainStack);
    RyShellOutcome run = RunShell(installer + " one 2>&1");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, "started\n");
    // Nothing registered as a running instance.
    std::error_code failure;
    std::filesystem::path folder = m_folder.Path() / "run" / "._Vantrel_.";
    EXPECT_TRUE(!std::filesystem::exists(folder) || std::filesystem::is_empty(folder, failure));
}

} // namespace
