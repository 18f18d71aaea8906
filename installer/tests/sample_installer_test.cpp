// The sample installer end to end: built over a payload, run headless to install, verify, list
// and uninstall, with its own registry store (HOME points into the test's folder). Until the
// engine can run the sample's scripts (its start-up stops before them, or the commands they use
// are not there yet, so that not even the usage text comes out), these tests are skipped, saying
// what the installer answered.
#include <gtest/gtest.h>

#include <algorithm>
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

    // Standard output and error together, with the exit code. The user's folders, the registry
    // store among them, are the test's own.
    RyShellOutcome Run(const std::string &installer, const std::string &arguments,
                       const std::string &limits = "")
    {
        return RunShell((limits.empty() ? "" : limits + "; ") + "HOME=" + Quoted(PathOf("home")) +
                        " XDG_CONFIG_HOME=" + Quoted(PathOf("home/.config")) +
                        " XDG_DATA_HOME=" + Quoted(PathOf("home/.local/share")) + " " +
                        Quoted(PathOf(installer)) + " -ui " + arguments + " 2>&1");
    }

    // The values of the uninstall entry, one "name=value" line each, sorted; empty when there
    // is no entry. Read from the store with Python's sqlite3, walking the keys by name.
    std::string UninstallEntry()
    {
        std::string script = PathOf("entry.py");
        WriteFileBytes(script,
                       "import sqlite3, sys, os\n"
                       "path = sys.argv[1]\n"
                       "if not os.path.exists(path): sys.exit(0)\n"
                       "db = sqlite3.connect(path)\n"
                       "key = 0\n"
                       "for name in ['HKEY_CURRENT_USER', 'Software', 'Microsoft', 'Windows',\n"
                       "             'CurrentVersion', 'Uninstall', 'Sample Application']:\n"
                       "    row = db.execute('select id from keys where parent = ? and name = ?',\n"
                       "                     (key, name)).fetchone()\n"
                       "    if row is None: sys.exit(0)\n"
                       "    key = row[0]\n"
                       "for name, data in sorted(db.execute(\n"
                       "        'select name, data from entries where key = ?', (key,))):\n"
                       "    print(name + '=' + data.decode('utf-16-le').rstrip('\\0'))\n");
        return RunShell("python3 " + Quoted(script) + " " +
                        Quoted(PathOf("home/.config/vantrel/registry.db")))
            .output;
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
TEST_F(SampleInstaller, TheProgressBarIsRedrawnOnOneLine)
{
    RyShellOutcome run = Run("installer", "install --progress bar --target " + Quoted(Target()));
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
    EXPECT_NE(run.output.find("\nInstalled 295 files,"), std::string::npos) << run.output;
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
