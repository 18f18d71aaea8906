// A drag between two engines: two script runners on the private server, each showing a stack
// with a field, and the test's own connection as the user (XTest) selecting a word in the
// first engine's field and dragging it into the second's, as a copy or, with Alt held, a move.
// Each script writes the messages its field hears and, once told to stop, the field's text into
// a log of its own.
#include "platform/linux/tests/x11/x11_test_support.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace
{

using namespace std::chrono_literals;

// A script making a stack at the rectangle with a field holding the text and the script of
// the file FIELD, then waiting until the stop file is there and logging the field's text. LOG,
// STOP and FIELD stand for the three files.
std::string EngineScript(const std::string &rect, const std::string &text)
{
    return "script \"Engine\"\n"
           "on startUp\n"
           "  create stack \"Shown\"\n"
           "  set the defaultStack to \"Shown\"\n"
           "  set the rect of stack \"Shown\" to \"" +
           rect +
           "\"\n"
           "  go stack \"Shown\"\n"
           "  create field \"Words\"\n"
           "  set the rect of field \"Words\" to \"10,10,290,40\"\n"
           "  put \"" +
           text +
           "\" into field \"Words\"\n"
           "  set the script of field \"Words\" to url \"file:FIELD\"\n"
           "  put \"ready;\" into url \"file:LOG\"\n"
           "  repeat until there is a file \"STOP\"\n"
           "    wait 20 milliseconds with messages\n"
           "  end repeat\n"
           "  put the text of field \"Words\" & \";\" after url \"file:LOG\"\n"
           "  quit\n"
           "end startUp\n";
}

// A handler that logs its message with the drag action then, the lines given first, and
// passes the message on, so that the field still does its own part.
std::string Logging(const std::string &message, const std::string &first = "")
{
    return "on " + message + "\n" + first + "put \"" + message +
           "\" && the dragAction & \";\" after url \"file:LOG\"\npass " + message + "\nend " +
           message + "\n";
}

std::string Replaced(std::string text, const std::string &from, const std::string &to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// One script runner on the server: its script and log in the test's temporary folder.
class Engine
{
  public:
    Engine(const std::string &name, const std::string &script, const std::string &field,
           const std::string &stop)
        : m_script(std::string(testing::TempDir()) + "vantrel_drag_" + name + ".script"),
          m_field(std::string(testing::TempDir()) + "vantrel_drag_" + name + ".field"),
          m_log(std::string(testing::TempDir()) + "vantrel_drag_" + name + ".log")
    {
        std::remove(m_log.c_str());
        auto files = [&](const std::string &text) {
            return Replaced(Replaced(Replaced(text, "LOG", m_log), "STOP", stop), "FIELD", m_field);
        };
        std::ofstream(m_script, std::ios::binary) << files(script);
        std::ofstream(m_field, std::ios::binary) << files(field);
        std::string runner = RY_SCRIPT_RUNNER_PATH;
        std::vector<char *> argv = {runner.data(), m_script.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&m_pid, runner.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Engine()
    {
        if (m_pid != 0)
        {
            kill(m_pid, SIGKILL);
            (void)waitpid(m_pid, nullptr, 0);
        }
        std::remove(m_script.c_str());
        std::remove(m_field.c_str());
        std::remove(m_log.c_str());
    }
    bool started() const { return m_pid != 0; }
    std::string log() const { return ReadFile(m_log); }
    // Waits for the engine to quit; its exit status, -1 when it did not in time.
    int Ended()
    {
        auto deadline = std::chrono::steady_clock::now() + kAnswerDeadline;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            {
                m_pid = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(10ms);
        }
        return -1;
    }

  private:
    std::string m_script, m_field, m_log;
    pid_t m_pid = 0;
};

class DragBetweenEngines : public testing::Test
{
  protected:
    Display *client = nullptr;
    std::string stop = std::string(testing::TempDir()) + "vantrel_drag_stop";

    void SetUp() override
    {
        std::string display = UseTestDisplay();
        ASSERT_FALSE(display.empty()) << "no X server: run through ctest";
        client = XOpenDisplay(display.c_str());
        ASSERT_NE(client, nullptr);
        std::remove(stop.c_str());
    }
    void TearDown() override
    {
        std::remove(stop.c_str());
        if (client != nullptr) XCloseDisplay(client);
        unsetenv("DISPLAY");
    }
    template <typename Done> static bool WaitUntil(Done done)
    {
        auto deadline = std::chrono::steady_clock::now() + kAnswerDeadline;
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        return done();
    }
    // The screen's pixels over the rectangle as 0xRRGGBB, row by row.
    std::vector<uint32_t> Pixels(int x, int y, uint32_t width, uint32_t height)
    {
        std::vector<uint32_t> pixels;
        XImage *image =
            XGetImage(client, DefaultRootWindow(client), x, y, width, height, AllPlanes, ZPixmap);
        if (image == nullptr) return pixels;
        for (uint32_t row = 0; row < height; row++)
            for (uint32_t column = 0; column < width; column++)
                pixels.push_back(uint32_t(XGetPixel(image, int(column), int(row))) & 0xFFFFFF);
        XDestroyImage(image);
        return pixels;
    }
    uint32_t Pixel(int x, int y)
    {
        std::vector<uint32_t> pixels = Pixels(x, y, 1, 1);
        return pixels.empty() ? 0 : pixels[0];
    }
    void MoveTo(int x, int y)
    {
        XTestFakeMotionEvent(client, -1, x, y, CurrentTime);
        XSync(client, False);
        std::this_thread::sleep_for(30ms);
    }
    void Button(bool down)
    {
        XTestFakeButtonEvent(client, 1, down ? True : False, CurrentTime);
        XSync(client, False);
        std::this_thread::sleep_for(30ms);
    }
};

// A key held down through XTest until it goes, however the test ends: a key left down would
// stay down for the tests after.
class HeldKey
{
  public:
    HeldKey(Display *display, KeySym key)
        : m_display(display), m_key(XKeysymToKeycode(display, key))
    {
        XTestFakeKeyEvent(m_display, m_key, True, CurrentTime);
        XSync(m_display, False);
    }
    ~HeldKey()
    {
        XTestFakeKeyEvent(m_display, m_key, False, CurrentTime);
        XSync(m_display, False);
    }
    HeldKey(const HeldKey &) = delete;
    HeldKey &operator=(const HeldKey &) = delete;

  private:
    Display *m_display;
    KeyCode m_key;
};

struct DragRow
{
    const char *name;
    // The actions the source's "dragStart" and the target's "dragEnter" allow, if any: a field
    // moves dropped text only where its own engine allows a move.
    const char *allowed;
    // Alt held over the target: a field there takes text from another program as a move.
    bool alt;
    const char *action;
    // The source's text afterwards: told of a move by another program, a field keeps the text
    // (its "dragEnd" may take it out); only a drop inside its own engine moves it itself.
    const char *kept;
};

class DragBetweenEngineRows : public DragBetweenEngines, public testing::WithParamInterface<DragRow>
{
};

TEST_P(DragBetweenEngineRows, AWordDraggedFromOneEnginesFieldArrivesInTheOthers)
{
    const DragRow &row = GetParam();
    std::string allow =
        *row.allowed != 0 ? std::string("set the allowableDragActions to \"") + row.allowed + "\"\n"
                          : "";
    Engine from("from", EngineScript("100,100,400,200", "hello world"),
                Logging("dragStart", allow) + Logging("dragEnd"), stop);
    Engine to("to", EngineScript("500,100,800,200", "[]"),
              Logging("dragEnter", allow) + Logging("dragLeave") + Logging("dragDrop"), stop);
    ASSERT_TRUE(from.started() && to.started());
    ASSERT_TRUE(WaitUntil([&] { return from.log() == "ready;" && to.log() == "ready;"; }))
        << from.log() << " / " << to.log();
    // Each field is drawn over the black root once its window shows.
    ASSERT_TRUE(WaitUntil([&] { return Pixel(200, 125) != 0 && Pixel(600, 125) != 0; }));

    // A double click on "hello" selects it; a press inside the selection then drags it.
    const uint32_t before = Pixel(121, 115);
    MoveTo(125, 122);
    for (int click = 0; click < 2; click++)
    {
        Button(true);
        Button(false);
    }
    ASSERT_TRUE(WaitUntil([&] { return Pixel(121, 115) != before; })) << "no word selected";
    // Past the double-click interval, so that the press is not a third click.
    std::this_thread::sleep_for(800ms);
    MoveTo(128, 122);
    Button(true);
    MoveTo(135, 122);
    std::optional<HeldKey> alt;
    if (row.alt) alt.emplace(client, XK_Alt_L);
    for (int x : {400, 560, 562})
        MoveTo(x, 122);
    Button(false);
    ASSERT_TRUE(WaitUntil([&] { return from.log().find("dragEnd") != std::string::npos; }))
        << from.log();
    ASSERT_TRUE(WaitUntil([&] { return to.log().find("dragDrop") != std::string::npos; }))
        << to.log();
    // Let go only now: the target reads the keys held at the drop when it takes it.
    alt.reset();

    SaveScreenshot(std::string("drag_between_engines_") + row.name, 800, 200,
                   Pixels(0, 50, 800, 200));
    std::ofstream(stop) << "";
    EXPECT_EQ(from.Ended(), 0);
    EXPECT_EQ(to.Ended(), 0);
    // The source took the target's answer.
    EXPECT_EQ(from.log(),
              std::string("ready;dragStart none;dragEnd ") + row.action + ";" + row.kept + ";");
    // The target heard the drag enter and the drop, not a leave, and took the word where the
    // pointer let go.
    std::string log = to.log();
    const std::string heard = std::string("ready;dragEnter none;dragDrop ") + row.action + ";";
    ASSERT_EQ(log.substr(0, heard.size()), heard) << log;
    std::string text = log.substr(heard.size());
    size_t word = text.find("hello");
    ASSERT_NE(word, std::string::npos) << text;
    EXPECT_EQ(text.erase(word, 5), "[];");
}

INSTANTIATE_TEST_SUITE_P(Actions, DragBetweenEngineRows,
                         testing::Values(DragRow{"Copy", "", false, "copy", "hello world"},
                                         DragRow{"Move", "move,copy", true, "move", "hello world"}),
                         [](const testing::TestParamInfo<DragRow> &info)
                         { return std::string(info.param.name); });

} // namespace
