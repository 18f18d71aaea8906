// The sample installer end to end: built over a payload, run headless to install, verify, list
// and uninstall, with its own registry store (HOME points into the test's folder). Until the
// engine can run the sample's scripts (its start-up stops before them, or the commands they use
// are not there yet, so that not even the usage text comes out), these tests are skipped, saying
// what the installer answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "installer/tests/sample_installer_fixture.h"

namespace
{

TEST_F(SampleInstaller, InstallsVerifiesAndUninstallsKeepingWhatTheUserAdded)
{
    RyShellOutcome installed = Install();
    ASSERT_EQ(installed.exit_code, 0) << installed.output;
    EXPECT_NE(installed.output.find("Installed 296 files,"), std::string::npos) << installed.output;
    // The terminal gets UTF-8, whatever characters an item's name holds.
    EXPECT_NE(installed.output.find("installed docs/cr\u00e8me br\u00fbl\u00e9e/recette.txt ("),
              std::string::npos)
        << installed.output;
    EXPECT_EQ(Differences("payload"), "");
    EXPECT_EQ(Modes(Target()), Modes(PathOf("payload")));
    EXPECT_EQ(Run("installer", "verify --target " + Quoted(Target())).exit_code, 0);
    EXPECT_EQ(UninstallEntry(), "DisplayName=Sample Application\nDisplayVersion=1.0\n"
                                "InstallLocation=" +
                                    Target() + "\nUninstallString=\"" + PathOf("installer") +
                                    "\" -ui uninstall --target \"" + Target() + "\"\n");

    WriteFileBytes(Target() + "/lib/module03/mine.txt", "the user's own file\n");
    RyShellOutcome removed = Run("installer", "uninstall --target " + Quoted(Target()));
    EXPECT_EQ(removed.exit_code, 0) << removed.output;
    // The removal counts the files the install counted: the payload's link goes uncounted.
    EXPECT_NE(removed.output.find("Removed 296 files from"), std::string::npos) << removed.output;
    EXPECT_EQ(RunShell("cd " + Quoted(Target()) + " && find . | sort").output,
              ".\n./lib\n./lib/module03\n./lib/module03/mine.txt\n");
    EXPECT_EQ(UninstallEntry(), "");
}

// A file-size limit stops the install part-way (the kernel ends the process at the write past
// it): no file under its final name is short, and the next install completes what is left.
TEST_F(SampleInstaller, AnInstallCutShortLeavesNoHalfFileAndIsCompletedByTheNext)
{
    RyShellOutcome cut = Run("installer", "install --target " + Quoted(Target()), "ulimit -f 2");
    ASSERT_NE(cut.exit_code, 0) << cut.output;
    // Every file named as an item holds the item's bytes; the new file that was being written
    // when the limit struck has a name of its own.
    const std::string payload = Quoted(PathOf("payload"));
    RyShellOutcome whole = RunShell(
        "cd " + Quoted(Target()) + " && find . -type f | while read f; do [ ! -e " + payload +
        "/\"$f\" ] || cmp -s \"$f\" " + payload + "/\"$f\" || echo \"$f\"; done");
    EXPECT_EQ(whole.output, "") << "files under their final names that differ from the payload";
    EXPECT_NE(
        RunShell("cd " + Quoted(Target()) + " && find . -name '.*' ! -name '.install-manifest*'")
            .output,
        "")
        << "the limit struck between two items: nothing shows the left-over new file goes";
    RyShellOutcome again = Install();
    ASSERT_EQ(again.exit_code, 0) << again.output;
    EXPECT_EQ(Differences("payload"), "");
    EXPECT_EQ(Run("installer", "verify --target " + Quoted(Target())).exit_code, 0);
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

// The bar is redrawn on one line, each drawing as wide as the widest before it, and ends full.
// It is drawn on a terminal only.
TEST_F(SampleInstaller, TheProgressBarIsRedrawnOnOneLine)
{
    RyShellOutcome run =
        RunOnTerminal("installer", "install --progress bar --target " + Quoted(Target()));
    ASSERT_EQ(run.exit_code, 0) << run.output;
    std::string bar = run.output.substr(0, run.output.find('\n'));
    size_t last = bar.rfind('\r');
    ASSERT_NE(last, std::string::npos) << run.output;
    EXPECT_EQ(bar.substr(last, 29), "\r[####################] 100% ");
    size_t widest = 0, previous = 0;
    for (size_t at = bar.find('\r'); at != std::string::npos;)
    {
        size_t next = bar.find('\r', at + 1);
        size_t width = (next == std::string::npos ? bar.size() : next) - at;
        EXPECT_GE(width, previous);
        widest = std::max(widest, width);
        previous = width;
        at = next;
    }
    EXPECT_GT(widest, 30u);
    EXPECT_NE(run.output.find("\nInstalled 296 files,"), std::string::npos) << run.output;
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

// Damaged archives, made with Python's zipfile and then edited: the damaged item is reported,
// no file of it is left, and the install says it failed; an archive whose sizes cannot be
// right opens not at all.
TEST_F(SampleInstaller, ADamagedPayloadReportsTheItemAndLeavesNoFileOfIt)
{
    const struct
    {
        const char *name;
        const char *edit;
        const char *expected;
    } rows[] = {
        // The last byte of the member's compressed data.
        {"a CRC mismatch", "b[b.index(b'PK\\x01\\x02') - 1] ^= 1", "bad.txt: extract failed"},
        // The compressed size in the central directory, far past the archive.
        {"a size past the archive",
         "c = b.index(b'PK\\x01\\x02'); b[c + 20:c + 24] = b'\\xff\\xff\\xff\\x7f'",
         "install failed: could not open payload"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        RunShell("rm -rf " + Quoted(Target()));
        RunPython(*m_folder,
                  std::string("with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:\n"
                              "    z.writestr('bad.txt', 'payload bytes ' * 500)\n"
                              "b = bytearray(open(out, 'rb').read())\n") +
                      row.edit + "\nopen(out, 'wb').write(b)\n");
        Build("damaged", "--payload-zip " + Quoted(PathOf("made.zip")));
        RyShellOutcome run = Install("damaged");
        EXPECT_NE(run.exit_code, 0) << run.output;
        EXPECT_NE(run.output.find(row.expected), std::string::npos) << run.output;
        EXPECT_NE(RunShell("test -e " + Quoted(Target() + "/bad.txt")).exit_code, 0);
        EXPECT_EQ(
            RunShell("ls -A " + Quoted(Target()) + " 2>/dev/null | grep -v '^.install-manifest$'")
                .output,
            "")
            << "a partial file is left";
    }
}

// Names that differ only in case are two files on this file system, and both are installed.
TEST_F(SampleInstaller, NamesDifferingOnlyInCaseAreTwoFiles)
{
    RunPython(*m_folder, "with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:\n"
                         "    z.writestr('Read.txt', 'upper')\n"
                         "    z.writestr('read.txt', 'lower')\n");
    Build("cases", "--payload-zip " + Quoted(PathOf("made.zip")));
    RyShellOutcome run = Install("cases");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(ReadFileBytes(Target() + "/Read.txt"), "upper");
    EXPECT_EQ(ReadFileBytes(Target() + "/read.txt"), "lower");
    EXPECT_EQ(Run("cases", "uninstall --target " + Quoted(Target())).exit_code, 0);
    EXPECT_NE(RunShell("test -e " + Quoted(Target())).exit_code, 0) << "the target is left";
}

} // namespace
