// The credentials dialog of a Basic challenge from a loopback server on port 8080, answered
// through its entries as a user would (xdotool), with the view driven as in the view rows.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "browser/browser.h"
#include "browser/tests/x11/view_loop.h"
#include "foundation/values/memory.h"
#include "platform/host/host_webkit.h"

#include <X11/Xlib.h>

namespace
{

// Brings up a real credentials dialog by loading a page that asks for a login, types into it with
// xdotool and checks what the view shows afterwards. SetUp opens the display, makes a parent
// window, creates the browser in it and forks a Python server; TearDown takes these down again,
// even when SetUp stopped part way. Waits on the view go through PumpUntil, because the loop has
// to run for the view to make progress. The navigation handler counts ended navigations in
// completed, which tells a test when to read the page.
constexpr const char *kFolder = "credentials_run";

bool Shell(const std::string &command)
{
    return std::system(command.c_str()) == 0;
}

// Counts a navigation that ended in any state, not just a complete one, so a positive count does
// not prove success; the test reads the body for that.
void Complete(void *context, RyBrowserRef, RyBrowserNavigationEventType type,
              RyBrowserNavigationState state, bool, const char *, const char *)
{
    if (type == kRyBrowserNavigationEventTypeNavigate && state != kRyBrowserNavigationStateBegin)
        *static_cast<int *>(context) += 1;
}

class Credentials : public ::testing::Test
{
  protected:
    Display *display = nullptr;
    Window parent = 0;
    RyBrowserRef browser = nullptr;
    int completed = 0;
    // Stays 0 until the fork. TearDown signals only a positive pid, since kill with 0 or -1
    // reaches many processes.
    pid_t server = 0;

    void SetUp() override
    {
        // TestDisplay also sets DISPLAY, which XOpenDisplay(nullptr) and xdotool read, so it has
        // to run first.
        ASSERT_FALSE(TestDisplay().empty()) << "no X server: run through ctest";
        if (!Shell("command -v xdotool >/dev/null")) GTEST_SKIP() << "xdotool is not installed";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 320, 240, 0, 0,
                                     0xffffff);
        XMapWindow(display, parent);
        // Xlib buffers requests. The window must exist on the server before its id goes to the
        // browser, whose toolkit talks to the server over another connection.
        XSync(display, False);
        RyBrowserFactoryRef factory = nullptr;
        if (!RyBrowserFactoryGet(nullptr, factory))
            GTEST_SKIP() << "WebKitGTK cannot run here: its libraries or GTK did not start";
        ASSERT_TRUE(RyBrowserFactoryCreateBrowser(
            factory, nullptr, reinterpret_cast<void *>(uintptr_t(parent)), browser));
        ASSERT_TRUE(RyBrowserSetNavigationHandler(browser, Complete, &completed));
        StartServer();
    }

    void StartServer()
    {
        Shell(std::string("rm -rf ") + kFolder + " && mkdir " + kFolder);
        std::string ready = std::string(kFolder) + "/ready";
        std::string script =
            std::string(RY_SOURCE_DIR) + "/browser/tests/x11/fixtures/basic_auth_server.py";
        server = fork();
        // In the child, execlp returns only when it fails, and _exit then ends the child without
        // running the exit handlers copied from the test process.
        if (server == 0)
        {
            execlp("python3", "python3", script.c_str(), "8080", ready.c_str(),
                   static_cast<char *>(nullptr));
            _exit(127);
        }
        ASSERT_GT(server, 0);
        // At most 100 waits of 50 ms, about five seconds, for the file that says the server is
        // ready.
        for (int i = 0; i < 100 && access(ready.c_str(), F_OK) != 0; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (access(ready.c_str(), F_OK) != 0) GTEST_SKIP() << "port 8080 is taken on this machine";
    }

    void TearDown() override
    {
        // The view goes before the library is finalized and before its parent window is destroyed.
        RyBrowserRelease(browser);
        RyBrowserLibraryFinalize();
        if (server > 0)
        {
            kill(server, SIGTERM);
            // Waiting for the process to end matters because the next test starts its own server
            // on the same port.
            waitpid(server, nullptr, 0);
        }
        Shell(std::string("rm -rf ") + kFolder);
        if (display != nullptr)
        {
            XDestroyWindow(display, parent);
            XCloseDisplay(display);
        }
    }

    // Waits, pumping, for the dialog's window to be on the server.
    bool DialogShown()
    {
        int tries = 0;
        // Each search starts a process, so it runs only on every fourth pass: 4, 8, 12 and so on.
        // xdotool exits with an error while no window matches.
        return PumpUntil(
            [&]
            {
                return ++tries % 4 == 0 &&
                       Shell("xdotool search --onlyvisible --name 'Authentication Required' "
                             ">/dev/null 2>&1");
            });
    }

    std::string Body()
    {
        char *text = nullptr;
        if (!RyBrowserEvaluateJavaScript(browser, "document.body.textContent", text))
            return "<failed>";
        std::string body = text;
        RyMemoryDeallocate(text);
        return body;
    }

    // Types the user, Tab, the password and Return. xdotool's type takes everything after it as
    // text, so a new xdotool has to start after each one, while type may follow key directly. With
    // an empty password nothing is typed and Return is pressed in the empty entry. Both texts sit
    // in single quotes in the command, so neither may contain one.
    void Answer(const char *user, const char *password)
    {
        // Modifiers another client left down would turn the typed letters into shortcuts.
        std::string command = "xdotool search --onlyvisible --name 'Authentication Required' "
                              "windowfocus --sync type --clearmodifiers --delay 20 '" +
                              std::string(user) + "' && xdotool key --clearmodifiers Tab";
        if (*password != '\0')
            command += std::string(" type --clearmodifiers --delay 20 '") + password + "'";
        command += " && xdotool key --clearmodifiers Return";
        ASSERT_TRUE(Shell(command));
    }
};

TEST_F(Credentials, TheDialogNamesTheChallengingHostAndItsAnswerLoadsThePage)
{
    ASSERT_TRUE(RyBrowserGoToURL(browser, "http://127.0.0.1:8080/"));
    ASSERT_TRUE(DialogShown()) << "no credentials dialog appeared";
    EXPECT_EQ(std::string(HostWebKitTestLastPrompt()),
              "To view this page, you must log into this area on 127.0.0.1:8080");
    if (const char *folder = getenv("RY_SCREENSHOT_DIR"))
        Shell(std::string("import -window root '") + folder + "/credentials_dialog.png'");
    Answer("user", "secret");
    // The answered request is a second load, slow on a loaded machine.
    ASSERT_TRUE(PumpUntil([&] { return completed > 0; }, 60));
    EXPECT_EQ(Body(), "welcome");
}

TEST_F(Credentials, AnEmptyPasswordCancels)
{
    ASSERT_TRUE(RyBrowserGoToURL(browser, "http://127.0.0.1:8080/"));
    ASSERT_TRUE(DialogShown()) << "no credentials dialog appeared";
    Answer("user", "");
    int tries = 0;
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            return ++tries % 4 == 0 &&
                   !Shell("xdotool search --onlyvisible --name 'Authentication Required' "
                          ">/dev/null 2>&1");
        }))
        << "the dialog stayed";
    // The cancelled request never reaches the page behind the challenge.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    // Pumps for half a second so that a late load has time to arrive before the body is read.
    PumpUntil([&] { return std::chrono::steady_clock::now() > end; });
    EXPECT_NE(Body(), "welcome");
}

} // namespace
