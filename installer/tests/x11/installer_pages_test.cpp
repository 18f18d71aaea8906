// The sample installer's pages on the private X server, driven as a user would drive them:
// XTest clicks and keys on the window found by _NET_WM_PID, the pages followed through the log
// both ends write, every page kept as build/test/screenshots/installer/<scenario>-<page>.png.
// The installer is built once, over a payload of the test's own: a licence, nested folders, a
// non-ASCII name, a 24 MiB item that does not compress, and bin/sample-sleep, a copy of the
// system's sleep program.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <sstream>
#include <string>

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
           Quoted(kRySample + "InstallerUtilities.script") + " --aux-script " +
           Quoted(kRySample + "File Selector") + " --aux-script " +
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
        std::string name = UseTestDisplay();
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
                                   const std::string &installer = "",
                                   const std::vector<std::string> &prefix = {})
    {
        return std::make_unique<Session>(display,
                                         installer.empty() ? g_built->installer : installer, args,
                                         Home(), Log(), PathOf("output.txt"), prefix);
    }
    bool Logged(const std::string &text) const
    {
        return pages::ReadAll(Log()).find(text) != std::string::npos;
    }
    // Makes the folder one the installer may not write, and answers the words that start it so
    // with its elevation refused by the host's fault switch: as root, in a user namespace of its
    // own that does not map the folder's owner; otherwise the folder is made read-only.
    static std::vector<std::string> RefusedElevation(const std::string &folder)
    {
        std::vector<std::string> prefix = {"env", "RY_HOST_FAULTS=fail=elevate:1"};
        if (geteuid() != 0)
        {
            EXPECT_EQ(chmod(folder.c_str(), 0555), 0);
            return prefix;
        }
        EXPECT_EQ(chown(folder.c_str(), 65534, 65534), 0);
        prefix.insert(prefix.begin(), {"unshare", "--user", "--map-root-user"});
        return prefix;
    }
    static void Unlock(const std::string &folder)
    {
        EXPECT_EQ(geteuid() == 0 ? chown(folder.c_str(), 0, 0) : chmod(folder.c_str(), 0755), 0);
    }
    // Waits until no process has the id.
    static bool Gone(pid_t pid)
    {
        return pages::WaitUntil([&] { return kill(pid, 0) != 0; });
    }

    // Runs the installer faceless with the test's folders.
    RyShellOutcome Faceless(const std::string &arguments, const std::string &installer = "")
    {
        return RunShell("HOME=" + Quoted(Home()) +
                        " XDG_CONFIG_HOME=" + Quoted(Home() + "/.config") +
                        " XDG_DATA_HOME=" + Quoted(Home() + "/.local/share") +
                        " DISPLAY= " + Quoted(installer.empty() ? g_built->installer : installer) +
                        " -ui " + arguments + " 2>&1");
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
        return UninstallEntryIn(PathOf("entry.py"), Home() + "/.config/vantrel/registry.db");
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
            [&] {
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
    // Reading the licence out of the payload is no install: the front end tells nothing of it.
    // Only the sanitizers' notes ("==pid==...") may be there.
    std::istringstream told(pages::ReadAll(PathOf("output.txt")));
    for (std::string line; std::getline(told, line);)
        EXPECT_EQ(line.rfind("==", 0), 0u) << line;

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
    EXPECT_EQ(shown,
              (std::vector<std::string>{"welcome", "licence", "folder", "progress", "finish"}));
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

// Browse... through the File Selector: a new folder made in the folder shown, up one level,
// Choose; a folder holding files of the user's asks before anything goes into it.
TEST_F(Pages, TheFileSelectorChoosesAFolderAndABusyFolderAsksFirst)
{
    std::string pick = PathOf("pick");
    RunCommand("mkdir -p " + Quoted(pick + "/sub"));
    std::unique_ptr<Session> session = Start({"--target", pick + "/inner"});
    Window window = session->FindWindow();
    ASSERT_NE(window, 0u);
    ClickToFolder(*session, window, "browse");
    session->Click(window, pages::kBrowse);
    Window selector = session->FindWindow(460, 360);
    ASSERT_NE(selector, 0u);
    session->Screenshot(selector, "browse", "file-selector", 460, 360);
    session->Click(selector, pages::kSelectorName);
    session->Type("made");
    session->Click(selector, pages::kSelectorNewFolder);
    ASSERT_TRUE(pages::WaitUntil([&] { return std::filesystem::is_directory(pick + "/made"); }));
    session->Screenshot(selector, "browse", "file-selector-new-folder", 460, 360);
    session->Click(selector, pages::kSelectorUp);
    session->Click(selector, pages::kSelectorChoose);
    ASSERT_TRUE(pages::WaitUntil([&] { return session->FindWindow(460, 360, 1) == 0; }));
    session->Screenshot(window, "browse", "folder-chosen");

    // The chosen folder holds the user's folders: the question comes first, and Cancel there
    // leaves the page as it was.
    session->Click(window, pages::kNext);
    Window question = session->FindWindow(420, 150);
    ASSERT_NE(question, 0u);
    session->Screenshot(question, "browse", "busy-question", 420, 150);
    session->Click(question, pages::kSecondAnswer);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(session->LastPage(), "folder");
    session->Click(window, pages::kNext);
    question = session->FindWindow(420, 150);
    ASSERT_NE(question, 0u);
    session->Click(question, pages::kFirstAnswer);
    ASSERT_TRUE(session->WaitForPage("finish")) << pages::ReadAll(Log());
    session->Click(window, pages::kNext);
    EXPECT_EQ(session->Ended(), 0);
    RyShellOutcome verified = Faceless("verify --target " + Quoted(pick));
    EXPECT_EQ(verified.exit_code, 0) << verified.output;
    EXPECT_TRUE(std::filesystem::is_directory(pick + "/sub"));
}

// The folder page refuses a folder short of space and one on a read-only file system, each
// with why, before anything is written: a 1 MiB tmpfs and a read-only bind mount, made in a
// mount namespace of the installer's own on fresh folders of the test's.
TEST_F(Pages, TheFolderPageRefusesTooLittleRoomAndAReadOnlyFileSystem)
{
    std::string small = PathOf("small"), readonly = PathOf("readonly"), source = PathOf("source");
    RunCommand("mkdir -p " + Quoted(small) + " " + Quoted(readonly) + " " + Quoted(source));
    std::vector<std::string> prefix = {
        "unshare",
        "--mount",
        "--propagation",
        "private",
        "sh",
        "-c",
        "mount -t tmpfs -o size=1m tmpfs \"$1\" && mount --bind \"$3\" \"$2\" && "
        "mount -o remount,bind,ro \"$2\" && shift 3 && exec \"$@\"",
        "sh",
        small,
        readonly,
        source};
    if (geteuid() != 0) prefix.insert(prefix.begin() + 1, {"--user", "--map-root-user"});
    std::unique_ptr<Session> session = Start({}, "", prefix);
    Window window = session->FindWindow();
    ASSERT_NE(window, 0u) << pages::ReadAll(PathOf("output.txt"));
    ClickToFolder(*session, window, "room");

    TypeTarget(*session, small + "/app");
    session->Click(window, pages::kNext);
    ASSERT_TRUE(pages::WaitUntil([&] { return Logged("folder refused"); }));
    session->Screenshot(window, "room", "folder-short");
    std::string log = pages::ReadAll(Log());
    EXPECT_NE(log.find("not enough space: 24.0 MB are needed and 1.0 MB are free"),
              std::string::npos)
        << log;

    TypeTarget(*session, readonly + "/app");
    session->Click(window, pages::kNext);
    ASSERT_TRUE(pages::WaitUntil([&] { return Logged("read-only file system"); }))
        << pages::ReadAll(Log());
    session->Screenshot(window, "room", "folder-read-only");
    EXPECT_EQ(session->LastPage(), "folder");

    session->Click(window, pages::kCancel);
    EXPECT_EQ(session->Ended(), 5);
    EXPECT_FALSE(Logged("backend\tstarting")) << pages::ReadAll(Log());
    EXPECT_EQ(RunShell("find " + Quoted(small) + " " + Quoted(readonly) + " " + Quoted(source) +
                       " -mindepth 1")
                  .output,
              "");
}

// A folder this user cannot write goes to the elevated back end; when the elevation is refused
// the folder page says so and nothing starts. The folder is one the installer may not write
// (as root: owned by a user its own user namespace does not map), and the host's fault switch
// refuses the elevation as a user turning the prompt down does.
TEST_F(Pages, ARefusedElevationIsShownOnTheFolderPageAndLeavesNothing)
{
    std::string locked = PathOf("locked");
    RunCommand("mkdir -p " + Quoted(locked));
    std::unique_ptr<Session> session = Start({}, "", RefusedElevation(locked));
    Window window = session->FindWindow();
    ASSERT_NE(window, 0u) << pages::ReadAll(PathOf("output.txt"));
    ClickToFolder(*session, window, "elevation");
    TypeTarget(*session, locked + "/app");
    std::vector<uint32_t> before = session->Pixels(window, {20, 200}, 520, 140);
    session->Click(window, pages::kNext);
    ASSERT_TRUE(pages::WaitUntil([&] { return Logged("back end not started"); }))
        << pages::ReadAll(Log());
    std::this_thread::sleep_for(300ms);
    session->Screenshot(window, "elevation", "folder-refused");
    std::string log = pages::ReadAll(Log());
    EXPECT_NE(log.find("backend\tstarting elevated: doinstall " + locked + "/app"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("back end not started\taccess denied"), std::string::npos) << log;
    EXPECT_EQ(session->LastPage(), "folder");
    EXPECT_NE(session->Pixels(window, {20, 200}, 520, 140), before);
    EXPECT_TRUE(session->Children().empty());

    session->Click(window, pages::kCancel);
    EXPECT_EQ(session->Ended(), 5);
    EXPECT_EQ(RunShell("find " + Quoted(locked) + " -mindepth 1").output, "");
    EXPECT_EQ(UninstallEntry(), "");
}

// The same refusal for a removal: its target one the installer may not write, the confirm page
// says the removal could not start, and the install stays whole with its entry.
TEST_F(Pages, ARefusedElevationOfAnUninstallLeavesTheInstallAsItWas)
{
    RyShellOutcome installed = Faceless("install --target " + Quoted(Target()));
    ASSERT_EQ(installed.exit_code, 0) << installed.output;
    std::unique_ptr<Session> session =
        Start({"uninstall", "--target", Target()}, "", RefusedElevation(Target()));
    Window window = session->FindWindow();
    ASSERT_NE(window, 0u) << pages::ReadAll(PathOf("output.txt"));
    ASSERT_TRUE(session->WaitForPage("confirm")) << pages::ReadAll(PathOf("output.txt"));
    session->Click(window, pages::kNext);
    ASSERT_TRUE(pages::WaitUntil([&] { return Logged("back end not started"); }))
        << pages::ReadAll(Log());
    std::this_thread::sleep_for(300ms);
    session->Screenshot(window, "elevation", "confirm-refused");
    std::string log = pages::ReadAll(Log());
    EXPECT_NE(log.find("backend\tstarting elevated: douninstall " + Target()), std::string::npos)
        << log;
    EXPECT_NE(log.find("back end not started\taccess denied"), std::string::npos) << log;
    EXPECT_EQ(session->LastPage(), "confirm");
    EXPECT_TRUE(session->Children().empty());

    session->Click(window, pages::kCancel);
    EXPECT_EQ(session->Ended(), 5);
    Unlock(Target());
    RyShellOutcome verified = Faceless("verify --target " + Quoted(Target()));
    EXPECT_EQ(verified.exit_code, 0) << verified.output;
    EXPECT_NE(UninstallEntry().find("DisplayVersion="), std::string::npos) << UninstallEntry();
}

// The front end killed while files are written: its back end sees its input end, and undoes
// the install as a cancel does.
TEST_F(Pages, KillingTheFrontEndRollsTheInstallBack)
{
    std::unique_ptr<Session> session = Start();
    Window window = session->FindWindow();
    ASSERT_NE(window, 0u);
    ClickToFolder(*session, window, "killed");
    TypeTarget(*session, Target());
    session->Click(window, pages::kNext);
    ASSERT_TRUE(session->WaitForPage("progress"));
    ASSERT_TRUE(FirstFileWritten(Target()));
    std::vector<pid_t> back = session->Children();
    ASSERT_FALSE(back.empty());
    session->Screenshot(window, "killed", "progress");
    kill(session->Pid(), SIGKILL);
    EXPECT_EQ(session->Ended(), -1);
    for (pid_t pid : back)
        EXPECT_TRUE(Gone(pid));
    EXPECT_FALSE(std::filesystem::exists(Target()));
    EXPECT_EQ(UninstallEntry(), "");
}

// An update through the pages: the earlier install's folder is the default, and afterwards the
// target holds exactly the new payload's files.
TEST_F(Pages, AnUpdateLeavesExactlyTheNewPayload)
{
    std::string old_payload = PathOf("old-payload");
    RunCommand("cp -a " + Quoted(g_built->payload) + " " + Quoted(old_payload) + " && rm " +
               Quoted(old_payload + "/docs/guide/deep/notes.txt") + " && echo gone > " +
               Quoted(old_payload + "/docs/only-in-0.9.txt"));
    std::string older = BuildInstaller(folder->Path().string(), "older", "0.9", old_payload);
    RyShellOutcome installed = Faceless("install --target " + Quoted(Target()), older);
    ASSERT_EQ(installed.exit_code, 0) << installed.output;

    std::unique_ptr<Session> session = Start();
    Window window = session->FindWindow();
    ASSERT_NE(window, 0u);
    ClickToFolder(*session, window, "update");
    session->Click(window, pages::kNext);
    ASSERT_TRUE(session->WaitForPage("finish")) << pages::ReadAll(Log());
    session->Screenshot(window, "update", "finish");
    session->Click(window, pages::kNext);
    EXPECT_EQ(session->Ended(), 0);
    EXPECT_EQ(Differences(), "");
    EXPECT_EQ(EntryValue("DisplayVersion"), "1.0");
}

// Closing the window: on the welcome page the installer quits having done nothing; while
// files are written it asks first, as Cancel does.
TEST_F(Pages, ClosingTheWindowQuitsOnWelcomeAndAsksDuringProgress)
{
    {
        std::unique_ptr<Session> session = Start();
        Window window = session->FindWindow();
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(session->WaitForPage("welcome"));
        session->AskToClose(window);
        EXPECT_EQ(session->Ended(), 5);
        EXPECT_FALSE(Logged("backend\tstarting"));
        EXPECT_FALSE(std::filesystem::exists(Target()));
    }
    std::unique_ptr<Session> session = Start();
    Window window = session->FindWindow();
    ASSERT_NE(window, 0u);
    ClickToFolder(*session, window, "close");
    TypeTarget(*session, Target());
    session->Click(window, pages::kNext);
    ASSERT_TRUE(session->WaitForPage("progress"));
    std::vector<pid_t> back = session->Children();
    ASSERT_FALSE(back.empty());
    for (pid_t pid : back)
        kill(pid, SIGSTOP);
    session->AskToClose(window);
    Window question = session->FindWindow(420, 150);
    ASSERT_NE(question, 0u);
    session->Screenshot(question, "close", "cancel-question", 420, 150);
    // "Go On": the install goes on to its end.
    session->Click(question, pages::kSecondAnswer);
    for (pid_t pid : back)
        kill(pid, SIGCONT);
    ASSERT_TRUE(session->WaitForPage("finish")) << pages::ReadAll(Log());
    session->Click(window, pages::kNext);
    EXPECT_EQ(session->Ended(), 0);
    EXPECT_EQ(Differences(), "");
}

// Uninstall: the installed bin/sample-sleep running from the target is listed, and listed
// again on Retry; once it has ended Retry goes on, and exactly the manifest's files go.
TEST_F(Pages, UninstallWaitsForProgramsInUseAndKeepsTheUsersFiles)
{
    RyShellOutcome installed = Faceless("install --target " + Quoted(Target()));
    ASSERT_EQ(installed.exit_code, 0) << installed.output;
    WriteFileBytes(Target() + "/docs/guide/mine.txt", "the user's own\n");
    std::string sleeper = Target() + "/bin/sample-sleep";
    pid_t sleeping = 0;
    std::vector<char *> argv = {sleeper.data(), const_cast<char *>("600"), nullptr};
    ASSERT_EQ(posix_spawn(&sleeping, sleeper.c_str(), nullptr, nullptr, argv.data(), environ), 0);

    std::unique_ptr<Session> session = Start({"uninstall", "--target", Target()});
    Window window = session->FindWindow();
    ASSERT_NE(window, 0u) << pages::ReadAll(PathOf("output.txt"));
    ASSERT_TRUE(session->WaitForPage("confirm")) << pages::ReadAll(PathOf("output.txt"));
    session->Screenshot(window, "uninstall", "confirm");
    session->Click(window, pages::kNext);
    ASSERT_TRUE(session->WaitForPage("programs")) << pages::ReadAll(Log());
    session->Screenshot(window, "uninstall", "programs");
    EXPECT_TRUE(Logged("programs in use\t1"));
    session->Click(window, pages::kNext);
    ASSERT_TRUE(pages::WaitUntil([&] { return session->Pages().size() == 3; }));
    EXPECT_EQ(session->LastPage(), "programs");
    kill(sleeping, SIGKILL);
    (void)waitpid(sleeping, nullptr, 0);
    session->Click(window, pages::kNext);
    // The removal, held as soon as it starts, cannot be cancelled: neither Cancel nor closing
    // the window asks anything or sends it a cancel, and it goes on to its end.
    std::vector<pid_t> back;
    for (auto until = std::chrono::steady_clock::now() + 10s;
         back.empty() && std::chrono::steady_clock::now() < until;)
    {
        back = session->Children();
        for (pid_t pid : back)
            kill(pid, SIGSTOP);
    }
    ASSERT_FALSE(back.empty());
    ASSERT_TRUE(session->WaitForPage("progress")) << pages::ReadAll(Log());
    session->Screenshot(window, "uninstall", "progress");
    session->Click(window, pages::kCancel);
    session->AskToClose(window);
    EXPECT_EQ(session->FindWindow(420, 150, 1), 0u);
    for (pid_t pid : back)
        kill(pid, SIGCONT);
    ASSERT_TRUE(session->WaitForPage("finish")) << pages::ReadAll(Log());
    EXPECT_FALSE(Logged("cancel sent"));
    session->Screenshot(window, "uninstall", "finish");
    EXPECT_EQ(session->Pages(),
              (std::vector<std::string>{"confirm", "programs", "programs", "progress", "finish"}));
    session->Click(window, pages::kNext);
    EXPECT_EQ(session->Ended(), 0);
    EXPECT_EQ(RunShell("cd " + Quoted(Target()) + " && find . | sort").output,
              ".\n./docs\n./docs/guide\n./docs/guide/mine.txt\n");
    EXPECT_EQ(UninstallEntry(), "");
}

} // namespace
