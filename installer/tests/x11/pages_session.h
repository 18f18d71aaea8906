// One run of a windowed installer on the private X server: the process with the user's folders
// inside the test's own, its window found by _NET_WM_PID, the pages it logged, and the test's
// own connection playing the user through XTest (clicks at places of the window, keys, typing).
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/tests/x11/test_display.h"

namespace pages
{

using namespace std::chrono_literals;

// How long a step waits for the installer before it calls the answer lost.
inline constexpr std::chrono::seconds kDeadline{60};

template <typename Done> bool WaitUntil(Done done, std::chrono::seconds limit = kDeadline)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    return done();
}

inline std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A place inside a window, in its own coordinates.
struct Spot
{
    int x, y;
};

// The installer's window and its controls, where its script puts them.
inline constexpr Spot kBack{305, 369}, kNext{405, 369}, kCancel{505, 369}, kAccept{28, 329},
    kBrowse{495, 120};
// The Answer Dialog's first and second buttons; the File Selector's Up, Choose and list.
inline constexpr Spot kFirstAnswer{199, 121}, kSecondAnswer{339, 121};
inline constexpr Spot kSelectorUp{66, 261}, kSelectorChoose{342, 335}, kSelectorName{150, 296},
    kSelectorNewFolder{377, 296};

class Session
{
  public:
    // Runs the installer with the arguments, its folders (HOME and the XDG ones) below home,
    // and its output and errors into the file output.
    // A prefix runs before the installer and then becomes it (exec), keeping its process id.
    Session(Display *display, const std::string &installer, const std::vector<std::string> &args,
            const std::string &home, const std::string &log, const std::string &output,
            const std::vector<std::string> &prefix = {})
        : m_display(display), m_log(log)
    {
        std::vector<std::string> words = prefix;
        words.push_back(installer);
        words.insert(words.end(), args.begin(), args.end());
        words.push_back("--log");
        words.push_back(log);
        std::vector<char *> argv;
        for (std::string &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        std::vector<std::string> settings = {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
                                             "XDG_DATA_HOME=" + home + "/.local/share"};
        std::vector<char *> env;
        for (char **entry = environ; *entry != nullptr; entry++)
        {
            std::string text = *entry;
            if (text.rfind("HOME=", 0) != 0 && text.rfind("XDG_", 0) != 0) env.push_back(*entry);
        }
        for (std::string &setting : settings)
            env.push_back(setting.data());
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), env.data()) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Session()
    {
        if (m_pid != 0)
        {
            kill(m_pid, SIGKILL);
            (void)waitpid(m_pid, nullptr, 0);
        }
    }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    pid_t Pid() const { return m_pid; }

    // The pages shown so far, in their order, as the installer logged them.
    std::vector<std::string> Pages() const
    {
        std::vector<std::string> pages;
        std::istringstream lines(ReadAll(m_log));
        for (std::string line; std::getline(lines, line);)
        {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            size_t at = line.find("\tpage\t");
            if (at != std::string::npos) pages.push_back(line.substr(at + 6));
        }
        return pages;
    }
    std::string LastPage() const
    {
        std::vector<std::string> pages = Pages();
        return pages.empty() ? "" : pages.back();
    }
    // Waits until the page is the last one shown, and until the window has drawn it.
    bool WaitForPage(const std::string &page)
    {
        bool shown = WaitUntil([&] { return LastPage() == page; });
        std::this_thread::sleep_for(300ms);
        return shown;
    }

    // The installer's main window (560 x 400) or, with other sizes, a dialog it shows.
    Window FindWindow(int width = 560, int height = 400, int seconds = kDeadline.count())
    {
        Window found = 0;
        WaitUntil(
            [&]
            {
                found = Search(width, height);
                return found != 0;
            },
            std::chrono::seconds(seconds));
        if (found != 0) Focus(found);
        return found;
    }
    // Gives the window the keyboard, as a window manager does with a window that maps.
    void Focus(Window window)
    {
        XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
        XSync(m_display, False);
        std::this_thread::sleep_for(100ms);
    }
    // Where the window's top left corner lies on the screen.
    Spot Origin(Window window)
    {
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y,
                              &child);
        return {x, y};
    }

    void Click(Window window, Spot spot, int count = 1)
    {
        Spot origin = Origin(window);
        // The pointer comes to the place as a hand moves it, not out of nowhere.
        XTestFakeMotionEvent(m_display, -1, origin.x + spot.x - 3, origin.y + spot.y - 2,
                             CurrentTime);
        XSync(m_display, False);
        std::this_thread::sleep_for(40ms);
        XTestFakeMotionEvent(m_display, -1, origin.x + spot.x, origin.y + spot.y, CurrentTime);
        XSync(m_display, False);
        std::this_thread::sleep_for(40ms);
        for (int i = 0; i < count; i++)
        {
            XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
            XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
            XSync(m_display, False);
            std::this_thread::sleep_for(60ms);
        }
        std::this_thread::sleep_for(150ms);
    }
    void Key(KeySym key, bool shift = false)
    {
        KeyCode shift_code = XKeysymToKeycode(m_display, XK_Shift_L);
        KeyCode code = XKeysymToKeycode(m_display, key);
        if (shift) XTestFakeKeyEvent(m_display, shift_code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        if (shift) XTestFakeKeyEvent(m_display, shift_code, False, CurrentTime);
        XSync(m_display, False);
        std::this_thread::sleep_for(25ms);
    }
    // Types ASCII text key by key, with Shift where the key's first level is not the character.
    void Type(const std::string &text)
    {
        for (char c : text)
        {
            KeySym key = c == '/'   ? XK_slash
                         : c == '-' ? XK_minus
                         : c == '_' ? XK_underscore
                         : c == '.' ? XK_period
                                    : KeySym(c);
            KeyCode code = XKeysymToKeycode(m_display, key);
            int per = 0;
            KeySym *syms = XGetKeyboardMapping(m_display, code, 1, &per);
            bool shift = syms != nullptr && per > 0 && syms[0] != key;
            if (syms != nullptr) XFree(syms);
            Key(key, shift);
        }
    }

    // The window's pixels as 0xRRGGBB, row by row, read from the screen.
    std::vector<uint32_t> Pixels(Window window, Spot from, int width, int height)
    {
        std::vector<uint32_t> pixels;
        Spot origin = Origin(window);
        XImage *image =
            XGetImage(m_display, DefaultRootWindow(m_display), origin.x + from.x, origin.y + from.y,
                      unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        if (image == nullptr) return pixels;
        for (int row = 0; row < height; row++)
            for (int column = 0; column < width; column++)
                pixels.push_back(uint32_t(XGetPixel(image, column, row)) & 0xFFFFFF);
        XDestroyImage(image);
        return pixels;
    }
    // Keeps the window as build/test/screenshots/installer/<scenario>-<page>.png.
    void Screenshot(Window window, const std::string &scenario, const std::string &page,
                    int width = 560, int height = 400)
    {
        const char *folder = getenv("RY_SCREENSHOT_DIR");
        if (folder == nullptr) return;
        std::string base = std::string(folder) + "/installer";
        (void)system(("mkdir -p '" + base + "'").c_str());
        std::string path = base + "/" + scenario + "-" + page;
        std::vector<uint32_t> pixels = Pixels(window, {0, 0}, width, height);
        std::ofstream out(path + ".ppm", std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        for (uint32_t pixel : pixels)
        {
            char rgb[3] = {char(pixel >> 16), char(pixel >> 8), char(pixel)};
            out.write(rgb, 3);
        }
        out.close();
        (void)system(
            ("convert '" + path + ".ppm' '" + path + ".png' 2>/dev/null && rm '" + path + ".ppm'")
                .c_str());
    }

    // Sends WM_DELETE_WINDOW as a window manager would when the user closes the window.
    void AskToClose(Window window)
    {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, window, False, NoEventMask, &event);
        XSync(m_display, False);
    }

    // The installer's exit code once it has ended; -1 when it did not, or was killed.
    int Ended()
    {
        int status = 0;
        bool ended = WaitUntil(
            [&]
            {
                if (m_pid == 0) return true;
                if (waitpid(m_pid, &status, WNOHANG) != m_pid) return false;
                m_pid = 0;
                return true;
            });
        if (!ended) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The children of the installer: the back end it started.
    std::vector<pid_t> Children() const
    {
        std::vector<pid_t> children;
        std::istringstream list(ReadAll("/proc/" + std::to_string(m_pid) + "/task/" +
                                        std::to_string(m_pid) + "/children"));
        for (pid_t child; list >> child;)
            children.push_back(child);
        return children;
    }

  private:
    Window Search(int width, int height)
    {
        Atom pid_atom = XInternAtom(m_display, "_NET_WM_PID", False);
        Window root_return, parent;
        Window *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(m_display, DefaultRootWindow(m_display), &root_return, &parent, &children,
                       &count) == 0)
            return 0;
        for (unsigned i = 0; i < count && found == 0; i++)
        {
            Atom type;
            int format;
            unsigned long items, after;
            unsigned char *data = nullptr;
            if (XGetWindowProperty(m_display, children[i], pid_atom, 0, 1, False, XA_CARDINAL,
                                   &type, &format, &items, &after, &data) != Success ||
                data == nullptr)
                continue;
            long pid = items == 1 ? *reinterpret_cast<long *>(data) : 0;
            XFree(data);
            XWindowAttributes attributes;
            if (pid != m_pid || !XGetWindowAttributes(m_display, children[i], &attributes))
                continue;
            if (attributes.map_state == IsViewable && attributes.width == width &&
                attributes.height == height)
                found = children[i];
        }
        if (children != nullptr) XFree(children);
        return found;
    }

    Display *m_display;
    std::string m_log;
    pid_t m_pid = 0;
};

} // namespace pages
