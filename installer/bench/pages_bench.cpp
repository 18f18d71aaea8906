// The installer's pages at work on an X server (make bench starts one): the sample installer,
// built over a generated payload of 130 MiB, installs it through its pages (the window shown,
// the progress drawn, Return pressed on each page) beside the faceless install of the same
// payload; and it starts to its welcome page on the screen (every pixel of the window as the
// page settles) beside the faceless `-ui --help` of the same executable. Each pair runs interleaved
// in the same repetitions; the medians and their ratios are printed beside the goals: the pages
// within 1.25 times the faceless install, the welcome page within 3 times the help text. The
// starts also time, in the same repetitions, the welcome page drawn in the engine's own look (GTK
// not found), which shows how much of a start is GTK's.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "installer/bench/generated_payload.h"
#include "installer/tests/x11/pages_session.h"
#include "testing/bench_main.h"
#include "testing/temporary_folder.h"

namespace
{

constexpr size_t kTotalBytes = size_t(130) << 20;
constexpr int kRepetitions = 3;
// Starts are short and vary more than installs do.
constexpr int kStartRepetitions = 11;
constexpr int kWindowWidth = 560, kWindowHeight = 400;
constexpr int kLimitSeconds = 600;

using Clock = std::chrono::steady_clock;

struct Bench
{
    RyTemporaryFolder folder{"ry_pages_bench"};
    RyGeneratedPayload payload;
    std::string installer;
    Display *display = nullptr;
};

Bench *s_bench = nullptr;

void Run(const std::string &command)
{
    RyBenchRequire(std::system(command.c_str()) == 0);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Build()
{
    s_bench = new Bench;
    s_bench->display = XOpenDisplay(nullptr);
    RyBenchRequire(s_bench->display != nullptr);
    RyGeneratedPayloadWrite(s_bench->folder.Path().string(), kTotalBytes, s_bench->payload);
    s_bench->installer = s_bench->folder.PathOf("installer");
    std::string sample = std::string(RY_SOURCE_DIR) + "/installer/sample/";
    Run(std::string(RY_MAKE_INSTALLER) + " --engine " + RY_VANTREL + " --capsule-tool " +
        RY_MAKE_CAPSULE + " --output " + s_bench->installer + " --payload-zip " +
        s_bench->payload.zip + " --main-script " + sample + "Installer.script --aux-script " +
        sample + "InstallerUtilities.script --aux-script '" + sample +
        "File Selector' --aux-script '" + sample + "Answer Dialog' --startup " + sample +
        "startup.script");
}

void Release()
{
    if (s_bench == nullptr) return;
    if (s_bench->display != nullptr) XCloseDisplay(s_bench->display);
    delete s_bench;
    s_bench = nullptr;
}

void Empty(const std::string &path)
{
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
}

// The faceless install into an empty target, start to end.
double Faceless(const std::string &target)
{
    std::filesystem::remove_all(target);
    auto start = Clock::now();
    Run("timeout " + std::to_string(kLimitSeconds) + " " + s_bench->installer +
        " -ui install --target " + target + " >/dev/null 2>&1");
    return Seconds(start);
}

// The install through the pages, start to end: Return on each page as it is logged.
double ThroughPages(const std::string &target, const std::string &home)
{
    std::filesystem::remove_all(target);
    Empty(home);
    std::string log = home + "/setup.log";
    auto start = Clock::now();
    pages::Session session(s_bench->display, s_bench->installer, {"--target", target}, home, log,
                           home + "/output.txt");
    Window window = session.FindWindow();
    RyBenchRequire(window != 0);
    for (const char *page : {"welcome", "folder"})
    {
        RyBenchRequire(pages::WaitUntil([&] { return session.LastPage() == page; }));
        session.Key(XK_Return);
    }
    RyBenchRequire(pages::WaitUntil([&] { return session.LastPage() == "finish"; },
                                    std::chrono::seconds(kLimitSeconds)));
    session.Key(XK_Return);
    RyBenchRequire(session.Ended() == 0);
    return Seconds(start);
}

// The installer's main window once it is on the screen, else 0. The session's own search waits
// for it and then gives it the focus, pausing for that, which must not be timed.
Window ShownWindow(Display *display, pid_t pid)
{
    Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = 0, parent = 0, *children = nullptr, found = 0;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return 0;
    for (unsigned i = 0; i < count && found == 0; i++)
    {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(display, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &after, &data) != Success ||
            data == nullptr)
            continue;
        long owner = items == 1 ? *reinterpret_cast<long *>(data) : 0;
        XFree(data);
        XWindowAttributes attributes;
        if (owner == pid && XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && attributes.width == kWindowWidth &&
            attributes.height == kWindowHeight)
            found = children[i];
    }
    if (children != nullptr) XFree(children);
    return found;
}

// What the window shows, read from the screen as the server holds it.
std::string Picture(Display *display, Window window)
{
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    XImage *image = XGetImage(display, DefaultRootWindow(display), x, y, kWindowWidth,
                              kWindowHeight, AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    std::string bytes(image->data, size_t(image->bytes_per_line) * size_t(image->height));
    XDestroyImage(image);
    return bytes;
}

// Waits, looking often enough that the wait adds little to what it times.
template <typename Done> bool Poll(Done done)
{
    auto deadline = Clock::now() + pages::kDeadline;
    while (!done())
    {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The user's folders (the registry store among them) are there from the run before, as a
// user's are: only the log starts anew.
std::string FreshLog(const std::string &home)
{
    std::filesystem::create_directories(home);
    std::string log = home + "/setup.log";
    std::filesystem::remove(log);
    return log;
}

// How the installer is started: as a user starts it, or where the library GTK is loaded from
// is found empty, so that its controls draw themselves.
enum class Look
{
    kNative,
    kOwn,
};

// A folder of the bench whose libgtk-3.so.0 is an empty file, made on first use.
std::string EmptyGtkFolder()
{
    std::string folder = s_bench->folder.PathOf("no-gtk");
    if (!std::filesystem::exists(folder))
    {
        std::filesystem::create_directories(folder);
        std::FILE *file = std::fopen((folder + "/libgtk-3.so.0").c_str(), "w");
        RyBenchRequire(file != nullptr);
        std::fclose(file);
    }
    return folder;
}

pages::Session StartInstaller(const std::string &home, const std::string &log, Look look)
{
    std::vector<std::string> prefix;
    if (look == Look::kOwn)
    {
        const char *paths = std::getenv("LD_LIBRARY_PATH");
        prefix = {"env", "LD_LIBRARY_PATH=" + EmptyGtkFolder() +
                             (paths != nullptr && paths[0] != 0 ? ":" + std::string(paths) : "")};
    }
    return pages::Session(s_bench->display, s_bench->installer, {}, home, log, home + "/output.txt",
                          prefix);
}

void Leave(pages::Session &session)
{
    RyBenchRequire(session.FindWindow() != 0);
    session.Key(XK_Escape);
    RyBenchRequire(session.Ended() == 5);
}

// The welcome page as it shows once its window has settled, from a start that is not timed.
std::string SettledWelcome(const std::string &home, Look look)
{
    pages::Session session = StartInstaller(home, FreshLog(home), look);
    Window window = 0;
    RyBenchRequire(Poll(
        [&]
        {
            window =
                session.LastPage() == "welcome" ? ShownWindow(s_bench->display, session.Pid()) : 0;
            return window != 0;
        }));
    std::string settled, last;
    RyBenchRequire(pages::WaitUntil(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            last = settled;
            settled = Picture(s_bench->display, window);
            return !settled.empty() && settled == last;
        }));
    Leave(session);
    return settled;
}

// Start to the welcome page shown: logged, and its window on the screen showing every pixel of
// the settled page.
double ToWelcome(const std::string &home, const std::string &settled, Look look)
{
    std::string log = FreshLog(home);
    auto start = Clock::now();
    pages::Session session = StartInstaller(home, log, look);
    Window window = 0;
    RyBenchRequire(Poll(
        [&]
        {
            if (window == 0 && session.LastPage() == "welcome")
                window = ShownWindow(s_bench->display, session.Pid());
            return window != 0 && Picture(s_bench->display, window) == settled;
        }));
    double seconds = Seconds(start);
    Leave(session);
    return seconds;
}

double Help()
{
    auto start = Clock::now();
    Run(s_bench->installer + " -ui --help >/dev/null 2>&1");
    return Seconds(start);
}

void BM_InstallThroughPagesAndFaceless(benchmark::State &state)
{
    std::string target = s_bench->folder.PathOf("target");
    std::string home = s_bench->folder.PathOf("home");
    std::vector<double> pages_times, faceless_times;
    for (auto _ : state)
    {
        faceless_times.push_back(Faceless(target));
        pages_times.push_back(ThroughPages(target, home));
    }
    // An install through the pages that lost or changed a file would make its time meaningless.
    Run("diff -r -q -x .install-manifest " + s_bench->payload.files + " " + target);
    std::filesystem::remove_all(target);
    double pages_median = Median(pages_times), faceless_median = Median(faceless_times);
    state.counters["pages_ms"] = pages_median * 1e3;
    state.counters["faceless_ms"] = faceless_median * 1e3;
    std::printf("install through the pages %.0f ms, faceless %.0f ms: %.2f (goal: at most 1.25)\n",
                pages_median * 1e3, faceless_median * 1e3, pages_median / faceless_median);
}
BENCHMARK(BM_InstallThroughPagesAndFaceless)
    ->Iterations(kRepetitions)
    ->Unit(benchmark::kMillisecond);

void BM_StartToWelcomeAndHelp(benchmark::State &state)
{
    std::string home = s_bench->folder.PathOf("home");
    std::string settled = SettledWelcome(home, Look::kNative);
    std::string settled_own = SettledWelcome(home, Look::kOwn);
    // Where GTK is missing both starts draw the engine's own look, and the split says nothing.
    bool gtk_drew = settled != settled_own;
    std::vector<double> welcome_times, own_times, help_times;
    for (auto _ : state)
    {
        help_times.push_back(Help());
        welcome_times.push_back(ToWelcome(home, settled, Look::kNative));
        own_times.push_back(ToWelcome(home, settled_own, Look::kOwn));
    }
    double welcome = Median(welcome_times), own = Median(own_times), help = Median(help_times);
    state.counters["welcome_ms"] = welcome * 1e3;
    state.counters["own_look_ms"] = own * 1e3;
    state.counters["help_ms"] = help * 1e3;
    std::printf("start to the welcome page %.0f ms, -ui --help %.0f ms: %.2f (goal: at most 3)\n",
                welcome * 1e3, help * 1e3, welcome / help);
    std::printf("the welcome page in the engine's own look %.0f ms: %.2f of the help text%s\n",
                own * 1e3, own / help, gtk_drew ? "" : " (GTK drew neither)");
}
BENCHMARK(BM_StartToWelcomeAndHelp)->Iterations(kStartRepetitions)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Build, Release);
}
