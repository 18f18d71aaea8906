// The sample installer's back end, as the install pages run it: "-ui doinstall" and "-ui
// douninstall" tell of their work in tab-separated lines and stop when the pages send "cancel"
// or go away; the pages' reader of those lines answers anything else as an error and never
// waits; and without a display and without -ui the installer says how to run it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "installer/tests/back_end_runs.h"
#include "installer/tests/sample_installer_fixture.h"

namespace
{

const std::string kBigItem = "big.bin";
constexpr size_t kBigSize = 24 << 20;

std::vector<std::string> FieldsOf(const std::string &line)
{
    std::vector<std::string> fields(1);
    for (char c : line)
        if (c == '\t')
            fields.emplace_back();
        else
            fields.back() += c;
    return fields;
}

class SampleInstallerBackEnd : public SampleInstaller
{
  protected:
    // The sanitizers' notes go to files: a back end's standard error reaches its reader.
    std::string SanitizerOptions()
    {
        const char *options = getenv("ASAN_OPTIONS");
        return std::string(options != nullptr ? options : "") + ":log_path=" + PathOf("sanitizer");
    }

    // The user's folders are the test's own.
    std::vector<std::string> Settings()
    {
        return {"HOME=" + PathOf("home"), "XDG_CONFIG_HOME=" + PathOf("home/.config"),
                "XDG_DATA_HOME=" + PathOf("home/.local/share"),
                "ASAN_OPTIONS=" + SanitizerOptions()};
    }

    // Runs the back end to its end, its input left open; answers its lines and exit code.
    std::vector<std::string> RunToEnd(const std::string &installer, const std::string &action,
                                      int &r_code)
    {
        RyBackEndRun run({PathOf(installer), "-ui", action, "--target", Target(), "--log",
                          PathOf("back-end.log")},
                         Settings(), PathOf("errors"));
        EXPECT_TRUE(run.Started());
        std::vector<std::string> lines;
        for (std::string line; run.ReadLine(line);)
            lines.push_back(line);
        r_code = run.Wait();
        return lines;
    }

    // The sample payload and an incompressible item of 24 MiB, for a cancel to land inside.
    void BuildBig()
    {
        RunCommand("cp -a " + Quoted(PathOf("payload")) + " " + Quoted(PathOf("big")));
        RunCommand("python3 -c 'import random, sys; sys.stdout.buffer.write(random.Random(7)."
                   "randbytes(" +
                   std::to_string(kBigSize) + "))' > " + Quoted(PathOf("big/" + kBigItem)));
        Build("big-installer", "--payload " + Quoted(PathOf("big")));
    }

    // Runs the big installer's back end and stops it at the first piece of the big item, by
    // sending "cancel" or by closing its input; answers its lines and exit code.
    std::vector<std::string> StopInsideTheBigItem(bool send_cancel, int &r_code)
    {
        RyBackEndRun run({PathOf("big-installer"), "-ui", "doinstall", "--target", Target()},
                         Settings(), PathOf("errors"));
        EXPECT_TRUE(run.Started());
        std::vector<std::string> lines;
        bool stopped = false;
        for (std::string line; run.ReadLine(line);)
        {
            lines.push_back(line);
            std::vector<std::string> fields = FieldsOf(line);
            if (stopped || fields[0] != "progress" || fields.size() != 6 || fields[1] != kBigItem ||
                fields[2] == "0")
                continue;
            stopped = true;
            if (send_cancel)
                run.Send("cancel\n");
            else
                run.CloseInput();
        }
        EXPECT_TRUE(stopped) << "no piece of the big item was told of";
        r_code = run.Wait();
        return lines;
    }

    bool TargetExists() { return RunShell("test -e " + Quoted(Target())).exit_code == 0; }

    // An installer of the payload folder whose main stack stands in for the pages.
    void BuildStandIn(const std::string &installer, const std::string &payload)
    {
        RunCommand(RY_MAKE_INSTALLER + std::string(" --engine ") + RY_VANTREL + " --capsule-tool " +
                   RY_MAKE_CAPSULE + " --payload " + Quoted(PathOf(payload)) + " --main-script " +
                   kRySource + "/installer/tests/pages_stand_in.script --aux-script " + kRySample +
                   "InstallerUtilities.script --startup " + kRySample + "startup.script --output " +
                   Quoted(PathOf(installer)));
    }

    // What the stand-in writes on standard output.
    std::string StandIn(const std::string &installer, const std::string &arguments)
    {
        return RunShell("HOME=" + Quoted(PathOf("home")) +
                        " XDG_CONFIG_HOME=" + Quoted(PathOf("home/.config")) +
                        " XDG_DATA_HOME=" + Quoted(PathOf("home/.local/share")) + " " +
                        Quoted(PathOf(installer)) + " -ui " + arguments + " 2>/dev/null")
            .output;
    }
};

TEST_F(SampleInstallerBackEnd, AnInstallAndAnUninstallTellOfEachStepInLines)
{
    int code = -1;
    std::vector<std::string> lines = RunToEnd("installer", "doinstall", code);
    EXPECT_EQ(code, 0);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "phase\tpreparing");
    EXPECT_EQ(lines[1], "phase\twriting");
    EXPECT_EQ(lines.back().rfind("done\t296\t", 0), 0u) << lines.back();
    // The progress lines (at most about 30 a second) count up to the payload's bytes, and
    // each item's own done stays within its total.
    auto counted = [](const std::vector<std::string> &told, uint64_t &r_all_total)
    {
        uint64_t all_done = 0;
        size_t progress = 0;
        for (const std::string &line : told)
        {
            std::vector<std::string> fields = FieldsOf(line);
            if (fields[0] != "progress") continue;
            EXPECT_EQ(fields.size(), 6u) << line;
            if (fields.size() != 6) continue;
            progress++;
            EXPECT_LE(std::stoull(fields[2]), std::stoull(fields[3])) << line;
            EXPECT_GE(std::stoull(fields[4]), all_done) << line;
            all_done = std::stoull(fields[4]);
            r_all_total = std::stoull(fields[5]);
        }
        EXPECT_GE(progress, 1u);
        EXPECT_EQ(all_done, r_all_total);
    };
    uint64_t payload_bytes = 0;
    counted(lines, payload_bytes);
    EXPECT_GT(payload_bytes, 0u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "phase\tcommitting"), lines.end());
    EXPECT_EQ(Differences("payload"), "");
    EXPECT_EQ(Run("installer", "verify --target " + Quoted(Target())).exit_code, 0);
    // The install the pages made is uninstalled through the pages.
    EXPECT_NE(UninstallEntry().find("UninstallString=\"" + PathOf("installer") +
                                    "\" uninstall --target \"" + Target() + "\"\n"),
              std::string::npos)
        << UninstallEntry();
    std::string log = ReadFileBytes(PathOf("back-end.log"));
    EXPECT_NE(log.find(" +0000\tbackend\tphase\tpreparing\n"), std::string::npos) << log;

    // What the removal is to tell of: the bytes of the files on disk, links aside.
    uint64_t file_bytes = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(Target()))
        if (entry.is_regular_file() && !entry.is_symlink() &&
            entry.path().filename() != ".install-manifest")
            file_bytes += entry.file_size();
    RunShell("echo mine > " + Quoted(Target() + "/mine.txt"));
    lines = RunToEnd("installer", "douninstall", code);
    EXPECT_EQ(code, 0);
    // The removal tells of its files up to the bytes they held, in its one phase, and
    // ends with the files the install counted; the payload's link goes too but is no file.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "phase\tremoving");
    EXPECT_EQ(lines.back(), "done\t296\t0");
    for (const std::string &line : lines)
        EXPECT_TRUE(line.rfind("progress\t", 0) == 0 || line == lines.front() ||
                    line == lines.back())
            << line;
    uint64_t removed_bytes = 0;
    counted(lines, removed_bytes);
    EXPECT_EQ(removed_bytes, file_bytes);
    EXPECT_EQ(UninstallEntry(), "");
    EXPECT_EQ(ReadFileBytes(Target() + "/mine.txt"), "mine\n");
}

TEST_F(SampleInstallerBackEnd, ACancelOrTheEndOfInputStopsInsideAnItemAndUndoesTheRun)
{
    BuildBig();
    ASSERT_EQ(Install().exit_code, 0);
    ASSERT_EQ(RunShell("cp -a " + Quoted(Target()) + " " + Quoted(PathOf("earlier"))).exit_code, 0);
    std::string entry = UninstallEntry();
    ASSERT_NE(entry.find("DisplayVersion=1.0\n"), std::string::npos) << entry;
    for (bool over_earlier : {true, false})
        for (bool send_cancel : {true, false})
        {
            SCOPED_TRACE(std::string(over_earlier ? "over an earlier install" : "fresh") +
                         (send_cancel ? ", cancel sent" : ", input closed"));
            if (!over_earlier)
                RunShell("rm -rf " + Quoted(Target()) + " " + Quoted(PathOf("home")));
            int code = -1;
            std::vector<std::string> lines = StopInsideTheBigItem(send_cancel, code);
            EXPECT_EQ(code, 5);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back(), "done\tcancelled");
            EXPECT_NE(std::find(lines.begin(), lines.end(), "phase\tundoing"), lines.end());
            // The big item was cut short: it never came whole.
            std::string whole = "progress\t" + kBigItem + "\t" + std::to_string(kBigSize) + "\t";
            for (const std::string &line : lines)
                EXPECT_NE(line.rfind(whole, 0), 0u) << line;
            if (!over_earlier)
            {
                EXPECT_FALSE(TargetExists());
                EXPECT_EQ(UninstallEntry(), "");
                continue;
            }
            // The earlier install is as it was: its files, its manifest and its entry.
            EXPECT_EQ(Differences("earlier"), "");
            EXPECT_EQ(RunShell("cmp " + Quoted(PathOf("earlier/.install-manifest")) + " " +
                               Quoted(Target() + "/.install-manifest"))
                          .exit_code,
                      0);
            EXPECT_EQ(RunShell("test -e " + Quoted(Target() + "/" + kBigItem)).exit_code, 1);
            EXPECT_EQ(Run("installer", "verify --target " + Quoted(Target())).exit_code, 0);
            EXPECT_EQ(UninstallEntry(), entry);
        }
    // Nothing of the runs is left where temporaries would go.
    EXPECT_EQ(RunShell("ls -A " + Quoted(Target() + "/.install-record") + " 2>/dev/null").output,
              "");
}

// A back end killed inside an item leaves its journal, by which an uninstall undoes the run
// and the next install completes it.
// The next run takes over what the killed one made: the target, and the folders above it that
// were missing, which an uninstall then removes, at once or after the install it completed.
TEST_F(SampleInstallerBackEnd, ABackEndKilledInsideAnItemIsUndoneOrCompletedByTheNextRun)
{
    BuildBig();
    const struct
    {
        const char *name;
        std::string target;
        // The outermost folder the killed run made.
        std::string made;
    } targets[] = {
        {"a target in a folder that is there", Target(), Target()},
        {"a target below missing folders", PathOf("up/down/target"), PathOf("up")},
    };
    auto exists = [&](const std::string &path)
    { return RunShell("test -e " + Quoted(path)).exit_code == 0; };
    for (const auto &row : targets)
        for (bool uninstall : {true, false})
        {
            SCOPED_TRACE(testing::Message()
                         << row.name << (uninstall ? ", then uninstalled" : ", then installed"));
            RunShell("rm -rf " + Quoted(row.made) + " " + Quoted(PathOf("home")));
            {
                RyBackEndRun run(
                    {PathOf("big-installer"), "-ui", "doinstall", "--target", row.target},
                    Settings(), PathOf("errors"));
                ASSERT_TRUE(run.Started());
                for (std::string line; run.ReadLine(line);)
                    if (line.rfind("progress\t" + kBigItem + "\t", 0) == 0) break;
                run.Kill();
                EXPECT_LT(run.Wait(), -1000);
            }
            std::string uninstall_command = "uninstall --target " + Quoted(row.target);
            if (uninstall)
            {
                EXPECT_EQ(Run("big-installer", uninstall_command).exit_code, 0);
                EXPECT_FALSE(exists(row.made));
                continue;
            }
            EXPECT_EQ(Run("big-installer", "install --target " + Quoted(row.target)).exit_code, 0);
            EXPECT_EQ(RunShell("diff -r -x .install-manifest " + Quoted(PathOf("big")) + " " +
                               Quoted(row.target) + " 2>&1")
                          .output,
                      "");
            EXPECT_EQ(Run("big-installer", uninstall_command).exit_code, 0);
            EXPECT_FALSE(exists(row.made));
        }
}

TEST_F(SampleInstallerBackEnd, AnItemPathOutsideTheTargetIsRefused)
{
    RunPython(*m_folder, "with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:\n"
                         "    z.writestr('fine.txt', 'x')\n"
                         "    z.writestr('../escaped.txt', 'x')\n");
    Build("hostile", "--payload-zip " + Quoted(PathOf("made.zip")));
    int code = -1;
    std::vector<std::string> lines = RunToEnd("hostile", "doinstall", code);
    EXPECT_EQ(code, 1);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].rfind("error\t", 0), 0u) << lines[lines.size() - 2];
    EXPECT_EQ(lines.back(), "done\tfailed");
    EXPECT_EQ(RunShell("test -e " + Quoted(PathOf("escaped.txt"))).exit_code, 1);
    EXPECT_FALSE(TargetExists());
}

TEST_F(SampleInstallerBackEnd, WithoutADisplayOrMinusUiTheInstallerSaysHowToRunIt)
{
    for (const char *arguments : {"", "uninstall", "uninstall --target /nowhere"})
    {
        SCOPED_TRACE(arguments);
        RyShellOutcome run =
            RunShell("env -u DISPLAY HOME=" + Quoted(PathOf("home")) + " " +
                     Quoted(PathOf("installer")) + " " + arguments + " 2>&1 >/dev/null");
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.output, "no display: run with -ui --help for the command line\n");
    }
    EXPECT_FALSE(TargetExists());
}

// The payload's licence as the licence page shows it: decoded text of its first MiB, whatever
// its bytes.
TEST_F(SampleInstallerBackEnd, TheLicenceIsTheTextOfItsFirstMebibyte)
{
    const std::string mebibyte(1 << 20, 'a');
    const struct
    {
        const char *name;
        std::string bytes;
        std::string text;
    } rows[] = {
        {"UTF-8 with a signature and three line ends",
         "\xef\xbb\xbfLicence \xc3\xa9\r\ntwo\rthree\n", "Licence \xc3\xa9\ntwo\nthree\n"},
        {"bytes that are not UTF-8", "caf\xe9 \xff", "caf\xc3\xa9 \xc3\xbf"},
        {"a character cut by the first MiB", mebibyte.substr(1) + "\xc3\xa9" + mebibyte,
         mebibyte.substr(1)},
        {"a large file", mebibyte + std::string(5 << 20, 'b'), mebibyte},
        {"no licence", "", ""},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        RunShell("rm -rf " + Quoted(PathOf("licensed")) + " && mkdir " +
                 Quoted(PathOf("licensed")));
        WriteFileBytes(PathOf("licensed/a.txt"), "a\n");
        if (!row.bytes.empty()) WriteFileBytes(PathOf("licensed/LICENSE.txt"), row.bytes);
        BuildStandIn("licence", "licensed");
        std::string text = StandIn("licence", "licence");
        EXPECT_EQ(text.size(), row.text.size());
        EXPECT_TRUE(text == row.text) << text.substr(0, 200);
    }
}

// What the pages ask of an earlier install and of the system: its registry entry, its
// manifest, the programs running from it, the folders that exist and can be written.
TEST_F(SampleInstallerBackEnd, TheHandlersAnswerFromTheInstallAndTheSystem)
{
    RunCommand("cp -a " + Quoted(PathOf("payload")) + " " + Quoted(PathOf("sleepy")) +
               " && cp /bin/sleep " + Quoted(PathOf("sleepy/bin/sample-sleep")));
    BuildStandIn("stand-in", "sleepy");
    Build("sleepy-installer", "--payload " + Quoted(PathOf("sleepy")));
    ASSERT_EQ(Install("sleepy-installer").exit_code, 0);
    std::string count =
        RunShell("grep -c '^file\t' " + Quoted(Target() + "/.install-manifest")).output;
    std::string bytes = RunShell("find " + Quoted(PathOf("sleepy")) +
                                 " ! -type d -printf '%s\\n' | awk '{s += $1} END {print s}'")
                            .output;
    RyBackEndRun sleeper({Target() + "/bin/sample-sleep", "30"}, {}, PathOf("errors"));
    ASSERT_TRUE(sleeper.Started());
    // The sleeper is listed once it runs its own program.
    std::string answers;
    std::string listed =
        "program\t" + std::to_string(sleeper.Id()) + "\t" + Target() + "/bin/sample-sleep\n";
    for (int tries = 0; tries < 50 && answers.find(listed) == std::string::npos; tries++)
        answers = StandIn("stand-in", "handlers " + Quoted(Target()));
    sleeper.Kill();
    EXPECT_EQ(answers, "earlier\t" + Target() + "\t1.0\n" + "count\t" + count + "bytes\t" + bytes +
                           listed + "nearest\t" + Target() + "\n" + "nearest of a file\t" +
                           Target() + "\n" + "nearest of a relative path\t\n" + "refusal\t\n" +
                           "refusal of a missing folder\tno such file or directory\n");
}

// A target whose nearest folder this user cannot write is left to an elevated back end, and
// the folder's refusal is the system's own.
TEST_F(SampleInstallerBackEnd, AFolderThatCannotBeWrittenGetsAnElevatedBackEnd)
{
    if (getuid() != 0) GTEST_SKIP() << "a read-only bind mount needs root";
    BuildStandIn("reader", "payload");
    WriteFileBytes(PathOf("lines"), "phase\twriting\ndone\tfailed\n");
    RunCommand("mkdir -p " + Quoted(PathOf("locked")));
    std::string folder = Quoted(PathOf("locked"));
    std::string stand_in =
        "HOME=" + Quoted(PathOf("home")) + " ASAN_OPTIONS=" + Quoted(SanitizerOptions()) +
        " RY_BACK_END_LINES=" + Quoted(PathOf("lines")) + " " + Quoted(PathOf("reader")) + " -ui ";
    WriteFileBytes(PathOf("locked.sh"), "mount --bind -o ro " + folder + " " + folder +
                                            " || exit 99\n" + stand_in + "handlers " + folder +
                                            " 2>/dev/null | grep '^refusal\t'\n" + stand_in +
                                            "read " + Quoted(PathOf("locked/target")) + " " +
                                            Quoted(PathOf("locked.log")) + " 2>/dev/null\n");
    RyShellOutcome run = RunShell("unshare --mount sh " + Quoted(PathOf("locked.sh")));
    if (run.exit_code == 99) GTEST_SKIP() << "this machine lets no folder be mounted here";
    EXPECT_EQ(run.output, "refusal\tread-only file system\n"
                          "phase\twriting\n"
                          "done\tfailed\n");
    EXPECT_NE(
        ReadFileBytes(PathOf("locked.log"))
            .find("\tbackend\tstarting elevated: doinstall " + PathOf("locked/target") + "\n"),
        std::string::npos)
        << ReadFileBytes(PathOf("locked.log"));
}

// The pages' cancel reaches the back end as one line, and the reader goes on to its end.
TEST_F(SampleInstallerBackEnd, ThePagesCancelReachesTheBackEndAsOneLine)
{
    BuildStandIn("reader", "payload");
    std::vector<std::string> settings = Settings();
    settings.push_back("RY_BACK_END_LINES=echo");
    RyBackEndRun run({PathOf("reader"), "-ui", "cancel", Target(), PathOf("reader.log")}, settings,
                     PathOf("errors"));
    ASSERT_TRUE(run.Started());
    std::vector<std::string> answers;
    for (std::string line; run.ReadLine(line);)
        answers.push_back(line);
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(answers,
              (std::vector<std::string>{"phase\twriting", "error\tgot cancel", "done\tcancelled"}));
    EXPECT_NE(ReadFileBytes(PathOf("reader.log")).find("\tbackend\tcancel sent\n"),
              std::string::npos);
}

// The pages' reader of the back end's lines, fed by a stand-in back end that writes the bytes
// of a row: each line polled is answered, anything but the protocol as an error, and a back end
// that ends without its done line as a stopped installation.
TEST_F(SampleInstallerBackEnd, ThePagesReaderAnswersWhatIsNotTheProtocolAsAnError)
{
    BuildStandIn("reader", "payload");
    const std::string unexpected = "error\tthe installer's back end sent an unexpected line";
    const std::string stopped = "error\tthe installation stopped";
    const struct
    {
        const char *name;
        std::string bytes;
        std::vector<std::string> answers;
    } rows[] = {
        {"the protocol",
         "phase\twriting\nprogress\ta/b c.txt\t1\t2\t1\t9\nerror\tdisk full\ndone\t1\t2\n",
         {"phase\twriting", "progress\ta/b c.txt\t1\t2\t1\t9", "error\tdisk full", "done\t1\t2"}},
        {"a word that is no line", "hello\ndone\tcancelled\n", {unexpected, "done\tcancelled"}},
        {"fields too many or too few",
         "phase\twriting\textra\nprogress\ta\t1\t2\t3\ndone\nphase\tsleeping\ndone\tfailed\n",
         {unexpected, unexpected, unexpected, unexpected, "done\tfailed"}},
        {"numbers that are not counts",
         "progress\ta\t-1\t2\t1\t2\nprogress\ta\t3\t2\t1\t2\nprogress\ta\tx\t2\t1\t2\n"
         "done\t1\t2.5\ndone\tfailed\n",
         {unexpected, unexpected, unexpected, unexpected, "done\tfailed"}},
        {"control characters and a carriage return",
         "phase\twri\x01ting\nphase\twriting\r\ndone\tfailed\n",
         {unexpected, unexpected, "done\tfailed"}},
        {"bytes that are not UTF-8",
         "error\t\xff\xfe\x80\ndone\tfailed\n",
         {"error\t\xc3\xbf\xc3\xbe\xe2\x82\xac", "done\tfailed"}},
        {"a very long line",
         "error\t" + std::string(10000, 'x') + "\ndone\tfailed\n",
         {unexpected, "done\tfailed"}},
        {"a very long line that never ends",
         std::string(300000, 'y'),
         {unexpected, stopped, "done\tfailed"}},
        {"an end before the done line",
         "phase\twriting\n",
         {"phase\twriting", stopped, "done\tfailed"}},
        {"an end inside a line",
         "phase\twriting\nprogress\ta",
         {"phase\twriting", unexpected, stopped, "done\tfailed"}},
        {"nothing at all", "", {stopped, "done\tfailed"}},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        WriteFileBytes(PathOf("lines"), row.bytes);
        RunShell("rm -f " + Quoted(PathOf("reader.log")));
        std::vector<std::string> settings = Settings();
        settings.push_back("RY_BACK_END_LINES=" + PathOf("lines"));
        RyBackEndRun run({PathOf("reader"), "-ui", "read", Target(), PathOf("reader.log")},
                         settings, PathOf("errors"));
        ASSERT_TRUE(run.Started());
        std::vector<std::string> answers;
        for (std::string line; run.ReadLine(line);)
            answers.push_back(line);
        EXPECT_EQ(run.Wait(), 0);
        EXPECT_EQ(answers, row.answers);
        // What was not the protocol is in the log.
        bool odd =
            std::find(row.answers.begin(), row.answers.end(), unexpected) != row.answers.end();
        std::string log = ReadFileBytes(PathOf("reader.log"));
        EXPECT_EQ(log.find("\tbackend\tunexpected line: ") != std::string::npos ||
                      log.find("\tbackend\tline too long: ") != std::string::npos,
                  odd)
            << log;
    }
}

} // namespace
