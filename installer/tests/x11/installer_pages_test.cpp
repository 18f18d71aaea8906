// The sample installer's pages on the private X server, driven as a user would drive them:
// XTest clicks and keys on the window found by _NET_WM_PID, the pages followed through the log
// both ends write, every page kept as build/test/screenshots/installer/<scenario>-<page>.png.
// The installer is built once, over a payload of the test's own: a licence, nested folders, a
// non-ASCII name, a 24 MiB item that does not compress, and bin/sample-sleep, a copy of the
// system's sleep program.
#include <signal.h>
#include <sys/stat.h>

#include <memory>

#include "installer/tests/installer_runs.h"
#include "installer/tests/x11/pages_session.h"
#include "testing/temporary_folder.h"

namespace
{

using pages::Session;
using pages::Spot;
using namespace std::chrono_literals;

// Built once for every scenario: the payload, the installer over it, and one of an earlier
// version over the same payload.
struct Built
{
    std::unique_ptr<RyTemporaryFolder> folder;
    std::string payload, installer, earlier;
};

Built *g_built = nullptr;

void WriteFileBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFileBytes(const std::string &path)
{
    return pages::ReadAll(path);
}

void RunCommand(const std::string &command)
{
    RyShellOutcome outcome = RunShell(command + " 2>&1");
    ASSERT_EQ(outcome.exit_code, 0) << command << "\n" << outcome.output;
}

// The scripts the installer carries, its version the one given.
std::string Scripts(const std::string &folder, const std::string &version)
{
    std::string main = folder + "/Installer-" + version + ".script";
    std::string script = ReadFileBytes(kRySample + "Installer.script");
    const std::string constant = "constant kVersion = \"1.0\"";
    size_t at = script.find(constant);
    if (at != std::string::npos)
        script.replace(at, constant.size(), "constant kVersion = \"" + version + "\"");
    WriteFileBytes(main, script);
    return " --main-script " + Quoted(main) + " --aux-script " +
           Quoted(kRySample + "InstallerUtilities.script") +
           " --aux-script " + Quoted(kRySample + "File Selector") + " --aux-script " +
           Quoted(kRySample + "Answer Dialog") + " --startup " + kRySample + "startup.script";
}

std::string BuildInstaller(const std::string &folder, const std::string &name,
                           const std::string &version, const std::string &payload)
{
    std::string output = folder + "/" + name;
    RunCommand(RY_MAKE_INSTALLER + std::string(" --engine ") + RY_VANTREL + " --capsule-tool " +
               RY_MAKE_CAPSULE + " --payload " + Quoted(payload) + Scripts(folder, version) +
               " --output " + Quoted(output));
    return output;
}

class Pages : public testing::Test
{
  public:
    static void SetUpTestSuite()
    {
        g_built = new Built;
        g_built->folder = std::make_unique<RyTemporaryFolder>("ry_pages");
        std::string root = g_built->folder->PathOf("payload");
        g_built->payload = root;
        RunCommand("mkdir -p " + Quoted(root + "/bin") + " " + Quoted(root + "/docs/guide/deep") +
                   " " + Quoted(root + "/data"));
        WriteFileBytes(root + "/LICENSE.txt", "The sample licence.\n\nUse it as you like.\n");
        WriteFileBytes(root + "/docs/guide/deep/notes.txt", "nested three deep\n");
        WriteFileBytes(root + "/docs/Gr\u00f6\u00dfe \u00fcber alles.txt", "\u00e4\u00f6\u00fc\n");
        // Random bytes do not compress: the item takes its whole size in the payload too.
        RunCommand("python3 -c 'import random, sys; "
                   "sys.stdout.buffer.write(random.Random(7).randbytes(24 << 20))' > " +
                   Quoted(root + "/data/big.bin"));
        RunCommand("cp /bin/sleep " + Quoted(root + "/bin/sample-sleep"));
        std::string folder = g_built->folder->Path().string();
        g_built->installer = BuildInstaller(folder, "installer", "1.0", root);
        g_built->earlier = BuildInstaller(folder, "earlier", "0.9", root);
    }
    static void TearDownTestSuite()
    {
        delete g_built;
        g_built = nullptr;
    }

  protected:
    Display *display = nullptr;
    std::unique_ptr<RyTemporaryFolder> folder;

    void SetUp() override
    {
        std::string name = pages::UseTestDisplay();
        ASSERT_FALSE(name.empty()) << "no X server: run through ctest";
        display = XOpenDisplay(name.c_str());
        ASSERT_NE(display, nullptr);
        folder = std::make_unique<RyTemporaryFolder>("ry_pages_run");
    }
    void TearDown() override
    {
        if (display != nullptr) XCloseDisplay(display);
    }

    std::string PathOf(const std::string &name) const { return folder->PathOf(name); }
    std::string Home() const { return PathOf("home"); }
    std::string Target() const { return PathOf("target"); }
    std::string Log() const { return PathOf("setup.log"); }

    std::unique_ptr<Session> Start(const std::vector<std::string> &args = {},
                                   const std::string &installer = "")
    {
        return std::make_unique<Session>(display, installer.empty() ? g_built->installer : installer,
                                         args, Home(), Log(), PathOf("output.txt"));
    }

    // Runs the installer faceless with the test's folders.
    RyShellOutcome Faceless(const std::string &arguments, const std::string &installer = "")
    {
        return RunShell("HOME=" + Quoted(Home()) + " XDG_CONFIG_HOME=" +
                        Quoted(Home() + "/.config") + " XDG_DATA_HOME=" +
                        Quoted(Home() + "/.local/share") + " DISPLAY= " +
                        Quoted(installer.empty() ? g_built->installer : installer) + " -ui " +
                        arguments + " 2>&1");
    }

    // Empty when the target holds exactly the payload's files and bytes.
    std::string Differences() const
    {
        return RunShell("diff -r -x .install-manifest " + Quoted(g_built->payload) + " " +
                        Quoted(Target()) + " 2>&1")
            .output;
    }
    static std::string Modes(const std::string &folder)
    {
        return RunShell(
                   "cd " + Quoted(folder) +
                   " && find . -mindepth 1 ! -name .install-manifest -printf '%m %y %p\\n' | sort")
            .output;
    }
    // The values of the uninstall entry, one "name=value" line each; empty when there is none.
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
                        Quoted(Home() + "/.config/vantrel/registry.db"))
            .output;
    }
    std::string EntryValue(const std::string &name)
    {
        std::istringstream lines(UninstallEntry());
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(name + "=", 0) == 0) return line.substr(name.size() + 1);
        return "";
    }

    // Walks the session from the welcome page to the folder page with clicks, saving each page.
    void ClickToFolder(Session &session, Window window, const std::string &scenario)
    {
        ASSERT_TRUE(session.WaitForPage("welcome")) << pages::ReadAll(PathOf("output.txt"));
        session.Screenshot(window, scenario, "welcome");
        session.Click(window, pages::kNext);
        ASSERT_TRUE(session.WaitForPage("licence"));
        session.Click(window, pages::kAccept);
        session.Click(window, pages::kNext);
        ASSERT_TRUE(session.WaitForPage("folder"));
        session.Screenshot(window, scenario, "folder");
    }
    // Types the target into the folder field, which has the focus with its text selected.
    void TypeTarget(Session &session, const std::string &target)
    {
        session.Type(target);
        std::this_thread::sleep_for(200ms);
    }
    // Waits until the back end has put a first file of the payload on disk.
    bool FirstFileWritten(const std::string &target)
    {
        return pages::WaitUntil(
            [&]
            {
                return !RunShell("find " + Quoted(target) + " -type f 2>/dev/null | head -1")
                            .output.empty();
            });
    }
};

TEST_F(Pages, ClickingThroughInstallsThePayloadAndRecordsTheWindowedUninstall)
{
    std::unique_ptr<Session> session = Start();
    Window window = session->FindWindow();
    ASSERT_NE(window, 0u) << pages::ReadAll(PathOf("output.txt"));
    ASSERT_TRUE(session->WaitForPage("welcome")) << pages::ReadAll(PathOf("output.txt"));
    session->Screenshot(window, "clicking", "welcome");
    session->Click(window, pages::kNext);
    ASSERT_TRUE(session->WaitForPage("licence"));
    session->Screenshot(window, "clicking", "licence");

    // Next does nothing until the box is ticked, and looks it.
    std::vector<uint32_t> disabled = session->Pixels(window, {360, 356}, 90, 26);
    session->Click(window, pages::kNext);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(session->LastPage(), "licence");
    session->Click(window, pages::kAccept);
    std::vector<uint32_t> enabled = session->Pixels(window, {360, 356}, 90, 26);
    EXPECT_NE(enabled, disabled);
    session->Screenshot(window, "clicking", "licence-accepted");
    session->Click(window, pages::kNext);
    ASSERT_TRUE(session->WaitForPage("folder"));
    TypeTarget(*session, Target());
    session->Screenshot(window, "clicking", "folder");
    session->Click(window, pages::kNext);
    ASSERT_TRUE(session->WaitForPage("finish")) << pages::ReadAll(Log());
    session->Screenshot(window, "clicking", "finish");
    std::vector<std::string> shown = session->Pages();
    EXPECT_EQ(shown, (std::vector<std::string>{"welcome", "licence", "folder", "progress",
                                               "finish"}));
    session->Click(window, pages::kNext);
    EXPECT_EQ(session->Ended(), 0);

    EXPECT_EQ(Differences(), "");
    EXPECT_EQ(Modes(Target()), Modes(g_built->payload));
    RyShellOutcome verified = Faceless("verify --target " + Quoted(Target()));
    EXPECT_EQ(verified.exit_code, 0) << verified.output;
    EXPECT_EQ(EntryValue("UninstallString"),
              "\"" + g_built->installer + "\" uninstall --target \"" + Target() + "\"");
}

TEST_F(Pages, TheKeyboardAloneInstallsAndEscapeAsksBeforeCancelling)
{
    std::unique_ptr<Session> session = Start();
    Window window = session->FindWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(session->WaitForPage("welcome"));
    session->Key(XK_Return);
    ASSERT_TRUE(session->WaitForPage("licence"));
    // Return is refused until the box is ticked: Tab to it, Space ticks it.
    session->Key(XK_Return);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(session->LastPage(), "licence");
    session->Key(XK_Tab);
    session->Key(XK_space);
    session->Screenshot(window, "keyboard", "licence");
    session->Key(XK_Return);
    ASSERT_TRUE(session->WaitForPage("folder"));
    TypeTarget(*session, Target());
    session->Screenshot(window, "keyboard", "folder");
    session->Key(XK_Return);
    ASSERT_TRUE(session->WaitForPage("progress"));
    // Escape asks; Escape again answers "go on", and the install goes on to its end.
    session->Key(XK_Escape);
    Window question = session->FindWindow(420, 150);
    ASSERT_NE(question, 0u);
    session->Screenshot(question, "keyboard", "cancel-question", 420, 150);
    session->Key(XK_Escape);
    ASSERT_TRUE(session->WaitForPage("finish")) << pages::ReadAll(Log());
    session->Screenshot(window, "keyboard", "finish");
    session->Key(XK_Return);
    EXPECT_EQ(session->Ended(), 0);
    EXPECT_EQ(Differences(), "");
}

// Cancelling while a file is being written: the back end is held (SIGSTOP) once a first file
// is on disk, so that the cancel lands in the middle of the install.
TEST_F(Pages, CancelMidInstallLeavesNothingAndAnEarlierInstallAsItWas)
{
    for (bool earlier : {false, true})
    {
        SCOPED_TRACE(earlier ? "over an earlier install" : "into a new folder");
        RunShell("rm -rf " + Quoted(Target()) + " " + Quoted(Home()) + " " + Quoted(Log()));
        if (earlier)
        {
            RyShellOutcome installed =
                Faceless("install --target " + Quoted(Target()), g_built->earlier);
            ASSERT_EQ(installed.exit_code, 0) << installed.output;
        }
        std::string scenario = earlier ? "cancel-update" : "cancel";
        std::unique_ptr<Session> session = Start();
        Window window = session->FindWindow();
        ASSERT_NE(window, 0u);
        ClickToFolder(*session, window, scenario);
        if (!earlier) TypeTarget(*session, Target());
        session->Click(window, pages::kNext);
        if (earlier)
        {
            // The earlier install's folder is the default, and holds files: no question.
            ASSERT_TRUE(session->WaitForPage("progress")) << pages::ReadAll(Log());
        }
        ASSERT_TRUE(session->WaitForPage("progress")) << pages::ReadAll(Log());
        ASSERT_TRUE(earlier || FirstFileWritten(Target()));
        std::vector<pid_t> back = session->Children();
        ASSERT_FALSE(back.empty());
        for (pid_t pid : back)
            kill(pid, SIGSTOP);
        session->Screenshot(window, scenario, "progress");
        session->Click(window, pages::kCancel);
        Window question = session->FindWindow(420, 150);
        ASSERT_NE(question, 0u);
        session->Screenshot(question, scenario, "cancel-question", 420, 150);
        session->Click(question, pages::kFirstAnswer);
        for (pid_t pid : back)
            kill(pid, SIGCONT);
        ASSERT_TRUE(session->WaitForPage("finish")) << pages::ReadAll(Log());
        session->Screenshot(window, scenario, "finish");
        EXPECT_NE(pages::ReadAll(Log()).find("finished\tcancelled"), std::string::npos)
            << pages::ReadAll(Log());
        session->Click(window, pages::kNext);
        EXPECT_EQ(session->Ended(), 5);
        if (earlier)
        {
            RyShellOutcome verified =
                Faceless("verify --target " + Quoted(Target()), g_built->earlier);
            EXPECT_EQ(verified.exit_code, 0) << verified.output;
            EXPECT_EQ(EntryValue("DisplayVersion"), "0.9");
        }
        else
        {
            EXPECT_FALSE(std::filesystem::exists(Target()));
            EXPECT_EQ(UninstallEntry(), "");
        }
    }
}

} // namespace
