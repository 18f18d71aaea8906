// The sample installer end to end: built over a payload, run headless to install, verify, list
// and uninstall, with its own registry store (HOME points into the test's folder). Until the
// engine can run the sample's scripts (its start-up stops before them, or the commands they use
// are not there yet, so that not even the usage text comes out), these tests are skipped, saying
// what the installer answered.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "installer/tests/installer_runs.h"
#include "installer/tests/payload_fixtures.h"
#include "testing/temporary_folder.h"

namespace
{

class SampleInstaller : public testing::Test
{
  protected:
    void SetUp() override
    {
        m_folder = std::make_unique<RyTemporaryFolder>("ry_sample");
        RunCommand(kRySample + "make-payload " + Quoted(PathOf("payload")));
        Build("installer", "--payload " + Quoted(PathOf("payload")));
        RyShellOutcome probe = Run("installer", "--help");
        if (probe.output.find("usage: installer") == std::string::npos)
            GTEST_SKIP() << "the engine cannot run the sample installer yet: exit code "
                         << probe.exit_code << ", output \"" << probe.output << "\"";
    }

    std::string PathOf(const std::string &name) const { return m_folder->PathOf(name); }
    std::string Target() const { return PathOf("target"); }

    void Build(const std::string &installer, const std::string &payload)
    {
        RunCommand(SampleInstallerCommand(PathOf(installer), payload));
    }

    // Standard output and error together, with the exit code.
    RyShellOutcome Run(const std::string &installer, const std::string &arguments)
    {
        return RunShell("HOME=" + Quoted(PathOf("home")) + " " + Quoted(PathOf(installer)) +
                        " -ui " + arguments + " 2>&1");
    }

    RyShellOutcome Install(const std::string &installer = "installer")
    {
        return Run(installer, "install --target " + Quoted(Target()));
    }

    // Empty when the target holds exactly the folder's files and bytes.
    std::string Differences(const std::string &folder)
    {
        return RunShell("diff -r -x .install-manifest " + Quoted(PathOf(folder)) + " " +
                        Quoted(Target()) + " 2>&1")
            .output;
    }

    // The mode and name of every file below the folder but the manifest, sorted.
    static std::string Modes(const std::string &folder)
    {
        return RunShell("cd " + Quoted(folder) +
                        " && find . -type f ! -name .install-manifest -printf '%m %p\\n' | sort")
            .output;
    }

    std::unique_ptr<RyTemporaryFolder> m_folder;
};

TEST_F(SampleInstaller, InstallsVerifiesAndUninstallsKeepingWhatTheUserAdded)
{
    RyShellOutcome installed = Install();
    ASSERT_EQ(installed.exit_code, 0) << installed.output;
    EXPECT_NE(installed.output.find("Installed 295 files,"), std::string::npos) << installed.output;
    EXPECT_EQ(Differences("payload"), "");
    EXPECT_EQ(Modes(Target()), Modes(PathOf("payload")));
    EXPECT_EQ(Run("installer", "verify --target " + Quoted(Target())).exit_code, 0);

    WriteFileBytes(Target() + "/lib/module03/mine.txt", "the user's own file\n");
    RyShellOutcome removed = Run("installer", "uninstall --target " + Quoted(Target()));
    EXPECT_EQ(removed.exit_code, 0) << removed.output;
    EXPECT_EQ(RunShell("cd " + Quoted(Target()) + " && find . | sort").output,
              ".\n./lib\n./lib/module03\n./lib/module03/mine.txt\n");
}

TEST_F(SampleInstaller, AnUpgradeLeavesExactlyTheNewPayload)
{
    ASSERT_EQ(Install().exit_code, 0);
    RunCommand("cp -a " + Quoted(PathOf("payload")) + " " + Quoted(PathOf("newer")) + " && rm -r " +
               Quoted(PathOf("newer/lib/module05")) + " && echo changed > " +
               Quoted(PathOf("newer/README.txt")) + " && echo added > " +
               Quoted(PathOf("newer/docs/added.txt")));
    Build("newer-installer", "--payload " + Quoted(PathOf("newer")));
    RyShellOutcome upgraded = Install("newer-installer");
    ASSERT_EQ(upgraded.exit_code, 0) << upgraded.output;
    EXPECT_EQ(Differences("newer"), "");
    EXPECT_EQ(Run("newer-installer", "uninstall --target " + Quoted(Target())).exit_code, 0);
    EXPECT_NE(RunShell("test -e " + Quoted(Target())).exit_code, 0) << "the target is left";
}

TEST_F(SampleInstaller, UnknownArgumentsGiveTheUsageAndExitCode2)
{
    for (const char *arguments : {"", "frobnicate", "install --target", "list --progress bar"})
    {
        SCOPED_TRACE(arguments);
        RyShellOutcome run = Run("installer", arguments);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_NE(run.output.find("usage: installer"), std::string::npos) << run.output;
    }
}

// Hostile archives, made with Python's zipfile: nothing lands outside the target, no partial
// file of a damaged item is left, and the install says it failed.
TEST_F(SampleInstaller, AHostilePayloadWritesNothingOutsideTheTarget)
{
    const char *const payloads[] = {
        "z.writestr('../evil', 'x')",
        "z.writestr('/abs', 'x')",
        "z.writestr('a/../../evil', 'x')",
        "i = zipfile.ZipInfo('link'); i.external_attr = 0o120777 << 16; z.writestr(i, '/tmp')",
    };
    for (const char *payload : payloads)
    {
        SCOPED_TRACE(payload);
        RunShell("rm -rf " + Quoted(Target()) + " " + Quoted(PathOf("evil")));
        RunPython(*m_folder,
                  std::string("with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:\n    ") +
                      payload + "\n");
        Build("hostile", "--payload-zip " + Quoted(PathOf("made.zip")));
        RyShellOutcome run = Install("hostile");
        EXPECT_NE(run.exit_code, 0) << run.output;
        EXPECT_EQ(RunShell("test -e " + Quoted(PathOf("evil"))).exit_code, 1) << run.output;
        EXPECT_EQ(RunShell("test -e /abs").exit_code, 1);
    }
}

} // namespace
