// The sample installer as a user meets it when things go wrong: one exit code for each way a
// run ends, an install killed part way and undone by the uninstall, output cut off by a pipe,
// two installs at once, a relative target, and a real file system too small for the payload.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "installer/tests/sample_installer_fixture.h"

namespace
{

// Runs the built installer as a separate process through shell commands and judges it by exit
// code, printed text and what is left on disk. The small helpers aim install, verify and uninstall
// at one shared target folder, so a test can chain them: install under some disturbance, compare
// the target with the payload, verify, uninstall, and check that the target is gone. Disturbances
// come as shell text run ahead of the installer, such as an exported RY_HOST_FAULTS, or from real
// tools such as flock, a closed pipe or a tmpfs mount. Tests that loop clear the target themselves
// at the start of each round.
class SampleInstallerSafety : public SampleInstaller
{
  protected:
    RyShellOutcome InstallWith(const std::string &environment)
    {
        return Run("installer", "install --target " + Quoted(Target()), environment);
    }
    RyShellOutcome Verify() { return Run("installer", "verify --target " + Quoted(Target())); }
    RyShellOutcome Uninstall()
    {
        return Run("installer", "uninstall --target " + Quoted(Target()));
    }
    bool TargetExists() { return RunShell("test -e " + Quoted(Target())).exit_code == 0; }
};

TEST_F(SampleInstallerSafety, EachWayARunEndsHasItsExitCode)
{
    // Flips the lowest bit of the stored CRC in both places that hold it: offset 14 of the local
    // header, which starts the archive, and offset 16 of the central directory entry found at c.
    // The two headers still agree and the compressed bytes are untouched, so the only thing left
    // to fail is the comparison after extraction.
    RunPython(*m_folder, "with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:\n"
                         "    z.writestr('bad.txt', 'payload bytes ' * 500)\n"
                         "b = bytearray(open(out, 'rb').read())\n"
                         "c = b.index(b'PK\\x01\\x02')\n"
                         "b[14] ^= 1\n"
                         "b[c + 16] ^= 1\n"
                         "open(out, 'wb').write(b)\n");
    Build("damaged", "--payload-zip " + Quoted(PathOf("made.zip")));
    // The command column also selects how a row is run: the word "damaged" and the prefixes
    // "RY_HOST_FAULTS", "registry " and "flock " are taken apart in the loop below, and other text
    // goes to the installer unchanged. A new row must not begin with one of them by accident.
    const struct
    {
        const char *name;
        std::string command;
        int code;
        std::string says;
    } rows[] = {
        {"done", "install --target " + Quoted(Target()), 0, "Installed 296 files,"},
        {"failed", "damaged", 1, "install failed: bad.txt: extract failed: CRC mismatch"},
        {"usage", "install --target ''", 2, "the target folder is empty"},
        {"not enough space", "RY_HOST_FAULTS=free=1000 install --target " + Quoted(Target()), 3,
         "install failed: not enough space in " + Target() + ": needs "},
        {"not undone", "registry install --target " + Quoted(Target()), 4,
         "install failed: installed into " + Target() + ", but could not write the registry entry"},
        {"cancelled", "RY_HOST_FAULTS=interrupt=rename:100 install --target " + Quoted(Target()), 5,
         "install failed: cancelled; the target is as it was"},
        {"busy", "flock install --target " + Quoted(Target()), 6,
         "install failed: another install into " + Target() + " is in progress"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        // The home folder goes as well as the target, because the registry row leaves a folder
        // named registry.db in it, which would make the later rows fail for the wrong reason.
        RunShell("rm -rf " + Quoted(Target()) + " " + Quoted(PathOf("home")));
        RyShellOutcome run;
        if (row.command == "damaged")
            run = Run("damaged", "install --target " + Quoted(Target()));
        else if (row.command.rfind("RY_HOST_FAULTS", 0) == 0)
        {
            // The first space parts the fault from the arguments: "RY_HOST_FAULTS=free=1000
            // install ..." becomes "export RY_HOST_FAULTS=free=1000" and "install ...". A fault
            // setting must therefore hold no space.
            size_t space = row.command.find(' ');
            run = Run("installer", row.command.substr(space + 1),
                      "export " + row.command.substr(0, space));
        }
        else if (row.command.rfind("registry ", 0) == 0)
            run = Run("installer", row.command.substr(9),
                      "mkdir -p " + Quoted(PathOf("home/.config/vantrel/registry.db")));
        else if (row.command.rfind("flock ", 0) == 0)
        {
            // flock creates a missing lock file but not the folders above it, so they are made
            // first. It then holds the lock for as long as the installer it starts is running,
            // which is why the installer finds the target busy.
            RunCommand("mkdir -p " + Quoted(Target() + "/.install-record"));
            run = RunShell("HOME=" + Quoted(PathOf("home")) + " flock " +
                           Quoted(Target() + "/.install-record/lock") + " " +
                           Quoted(PathOf("installer")) + " -ui " + row.command.substr(6) + " 2>&1");
        }
        else
            run = Run("installer", row.command);
        EXPECT_EQ(run.exit_code, row.code) << run.output;
        EXPECT_NE(run.output.find(row.says), std::string::npos) << run.output;
        // Only these codes promise an untouched target. Code 4 reports files already installed,
        // and for code 6 the row itself made the target to hold the lock.
        if (row.code == 1 || row.code == 3 || row.code == 5)
        {
            EXPECT_FALSE(TargetExists());
        }
    }
}

// The real executable killed at a few of its renames: the uninstall leaves no target, and an
// install again completes what the kill cut short.
TEST_F(SampleInstallerSafety, AnInstallKilledPartWayIsUndoneByTheUninstall)
{
    // The kill points run from the first rename to deep into the install. The last one needs an
    // install that makes at least 500 renames; with fewer the run would end normally and miss the
    // expected status.
    for (int nth : {1, 40, 150, 300, 500})
    {
        SCOPED_TRACE(testing::Message() << "killed at rename " << nth);
        RunShell("rm -rf " + Quoted(Target()));
        RyShellOutcome killed =
            InstallWith("export RY_HOST_FAULTS=kill=rename:" + std::to_string(nth));
        // 137 is 128 + 9, the shell's status for a process ended by SIGKILL.
        EXPECT_EQ(killed.exit_code, 137) << killed.output;
        // Keeps the half-made target so that one kill serves two checks: the uninstall works on
        // the original, the second install on the copy. Errors are dropped because an early kill
        // may leave no target to copy.
        RunShell("cp -a " + Quoted(Target()) + " " + Quoted(PathOf("copy")) + " 2>/dev/null");
        RyShellOutcome removed = Uninstall();
        EXPECT_FALSE(TargetExists()) << removed.output;
        if (RunShell("test -e " + Quoted(PathOf("copy"))).exit_code != 0) continue;
        // Moving the copy, not copying it again, also clears its name for the next round; cp -a
        // into a folder that still existed would nest the target inside it.
        RunCommand("mv " + Quoted(PathOf("copy")) + " " + Quoted(Target()));
        RyShellOutcome again = InstallWith("");
        ASSERT_EQ(again.exit_code, 0) << again.output;
        EXPECT_EQ(Differences("payload"), "");
        EXPECT_EQ(Verify().exit_code, 0);
    }
}

TEST_F(SampleInstallerSafety, OutputCutOffByAPipeNeverStopsTheInstall)
{
    // bash is named because PIPESTATUS is its own array: the pipeline's plain status would be that
    // of head. head leaves after one line, so the installer's later writes meet a closed pipe. Its
    // output ends in /dev/null, which leaves the echoed status as the only text.
    RyShellOutcome run =
        RunShell("bash -c " + Quoted("HOME=" + PathOf("home") + " " + PathOf("installer") +
                                     " -ui install --target " + Target() +
                                     " | head -1 >/dev/null; echo ${PIPESTATUS[0]}"));
    EXPECT_EQ(run.output, "0\n");
    EXPECT_EQ(Differences("payload"), "");
    EXPECT_EQ(Verify().exit_code, 0);
}

TEST_F(SampleInstallerSafety, TwoInstallsAtOnceNeverBothWriteTheTarget)
{
    // Each background install writes its status to a file of its own, and sorting makes the result
    // independent of which one finished first.
    RyShellOutcome run =
        RunShell("cd " + Quoted(PathOf("")) + " && export HOME=" + Quoted(PathOf("home")) +
                 "; for k in 1 2; do (" + Quoted(PathOf("installer")) + " -ui install --target " +
                 Quoted(Target()) +
                 " >/dev/null 2>&1; echo $? > code$k) & done; wait; cat code1 code2 | sort");
    // Both results are right, depending on timing: "0 0" when the second began after the first had
    // let go, "0 6" when it met the lock. Two failures, or any other code, are not accepted.
    EXPECT_TRUE(run.output == "0\n0\n" || run.output == "0\n6\n") << run.output;
    EXPECT_EQ(Differences("payload"), "");
    EXPECT_EQ(Verify().exit_code, 0);
    EXPECT_EQ(Uninstall().exit_code, 0);
    EXPECT_FALSE(TargetExists());
}

TEST_F(SampleInstallerSafety, ARelativeTargetIsRecordedAbsolute)
{
    RunCommand("mkdir -p " + Quoted(PathOf("elsewhere")));
    RyShellOutcome run =
        RunShell("cd " + Quoted(PathOf("")) + " && HOME=" + Quoted(PathOf("home")) + " " +
                 Quoted(PathOf("installer")) + " -ui install --target ./target 2>&1");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(UninstallEntry().find("InstallLocation=" + Target() + "\n"), std::string::npos);
    // Uninstalls from another working folder, where "./target" would name something else, so the
    // removal cannot lean on the folder the install was started in.
    RyShellOutcome removed = RunShell(
        "cd " + Quoted(PathOf("elsewhere")) + " && HOME=" + Quoted(PathOf("home")) + " " +
        Quoted(PathOf("installer")) + " -ui uninstall --target " + Quoted(Target()) + " 2>&1");
    EXPECT_EQ(removed.exit_code, 0) << removed.output;
    EXPECT_FALSE(TargetExists());
}

// A real file system smaller than the payload, where the test may make one.
TEST_F(SampleInstallerSafety, ARealFileSystemTooSmallIsRefusedBeforeAnythingIsWritten)
{
    if (getuid() != 0) GTEST_SKIP() << "making a small file system needs root";
    RunCommand("mkdir -p " + Quoted(PathOf("small")));
    if (RunShell("mount -t tmpfs -o size=200k tmpfs " + Quoted(PathOf("small")) + " 2>&1")
            .exit_code != 0)
        GTEST_SKIP() << "this machine lets no tmpfs be mounted here";
    RyShellOutcome run =
        Run("installer", "install --target " + Quoted(PathOf("small") + "/target"));
    // The listing is taken before the unmount, which would hide the files, and the unmount comes
    // before the checks so that the mount is gone whatever they find.
    std::string left = RunShell("ls -A " + Quoted(PathOf("small"))).output;
    RunShell("umount " + Quoted(PathOf("small")));
    EXPECT_EQ(run.exit_code, 3) << run.output;
    EXPECT_NE(run.output.find("not enough space in " + PathOf("small") + "/target: needs "),
              std::string::npos)
        << run.output;
    // ls -A shows dot names too, so neither a target folder nor a hidden record may have been left
    // behind.
    EXPECT_EQ(left, "");
}

} // namespace
