// The library's views against PyGObject driving the same WebKitGTK in the same run: a thousand
// evaluations of "1+1", and a load of the fixture page to navigation complete. Each Python pass
// is a process of its own that reports the time of its measured loop only, so start-up costs
// stay out of both sides. A last benchmark makes and releases fifty views and reports the views
// left alive, the web processes beyond the first and how far the resident memory moved.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <unistd.h>

#include "browser/browser.h"
#include "browser/webkit_factory.h"
#include "foundation/values/memory.h"
#include "platform/host/host_webkit.h"
#include "testing/bench_main.h"

#include <X11/Xlib.h>

namespace
{

// Compares the library's views with Python child processes and measures what is left after many
// views come and go. Start fills the shared display, parent window and factory that MakeView draws
// on, so it has to run before any benchmark body. Each load goes through LoadAndWait, which clears
// s_complete and turns the loops until OnNavigation sets it again. The library passes time
// themselves with a steady clock, while the Python passes report the number their child prints.
constexpr int kEvaluations = 1000;

Display *s_display = nullptr;
Window s_parent = 0;
RyBrowserFactoryRef s_factory = nullptr;

std::string FixtureURL()
{
    return std::string("file://") + RY_SOURCE_DIR + "/browser/tests/x11/fixtures/colours.html";
}

bool s_complete = false;

void OnNavigation(void *, RyBrowserRef, RyBrowserNavigationEventType type,
                  RyBrowserNavigationState state, bool, const char *, const char *)
{
    // Complete, failed and unhandled all end the wait, so a load that fails does not leave
    // LoadAndWait looping. Document load events are ignored.
    if (type == kRyBrowserNavigationEventTypeNavigate && state != kRyBrowserNavigationStateBegin)
        s_complete = true;
}

RyBrowserRef MakeView()
{
    RyBrowserRef browser = nullptr;
    // The X window id is an integer, so it is widened through uintptr_t to travel as the native
    // parent pointer.
    RyBenchRequire(RyBrowserFactoryCreateBrowser(
        s_factory, nullptr, reinterpret_cast<void *>(uintptr_t(s_parent)), browser));
    // Without this handler nothing would set s_complete, and the first LoadAndWait on the view
    // would never return.
    RyBenchRequire(RyBrowserSetNavigationHandler(browser, OnNavigation, nullptr));
    RyBrowserRect rect{0, 0, 320, 240};
    RyBenchRequire(RyBrowserSetRect(browser, rect));
    return browser;
}

// Expects a view from MakeView and has no time limit. The flag is shared by all views, so only one
// load may be awaited at a time.
void LoadAndWait(RyBrowserRef browser, const char *url)
{
    RyBrowserRunloopCallback run = nullptr;
    void *context = nullptr;
    RyBenchRequire(RyBrowserLibraryGetRunloopCallback(run, context));
    // Cleared before the load is requested: clearing it afterwards could wipe out a completion
    // already reported and leave the loop waiting for good.
    s_complete = false;
    RyBenchRequire(RyBrowserGoToURL(browser, url));
    while (!s_complete)
    {
        // Each turn runs the host's WebKit loop and then the library's own run-loop callback,
        // before the flag is looked at again.
        HostWebKitIterate(1);
        run(context);
    }
}

double Python(const std::string &arguments)
{
    std::string command = std::string("/usr/bin/python3 ") + RY_SOURCE_DIR +
                          "/browser/bench/webkit_baseline.py " + arguments;
    FILE *pipe = popen(command.c_str(), "r");
    RyBenchRequire(pipe != nullptr);
    double seconds = -1;
    // The child's output must start with a number of seconds, such as 0.125; anything else fails
    // the check.
    RyBenchRequire(std::fscanf(pipe, "%lf", &seconds) == 1);
    // pclose waits for the child and gives its exit status, so a script that prints a time but
    // then exits with an error is still rejected.
    RyBenchRequire(pclose(pipe) == 0);
    return seconds;
}

void BM_EvaluateLibrary(benchmark::State &state)
{
    RyBrowserRef browser = MakeView();
    LoadAndWait(browser, "about:blank");
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kEvaluations; i++)
        {
            char *answer = nullptr;
            RyBenchRequire(RyBrowserEvaluateJavaScript(browser, "1+1", answer));
            // Each answer is a new block owned by the caller, so freeing it is part of the
            // measured cost.
            RyMemoryDeallocate(answer);
        }
        // One iteration stands for the whole batch: a reported 50 ms means 50 microseconds per
        // evaluation.
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    RyBrowserRelease(browser);
}

void BM_EvaluatePython(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(Python("evaluate " + std::to_string(kEvaluations)));
}

void BM_LoadLibrary(benchmark::State &state)
{
    RyBrowserRef browser = MakeView();
    LoadAndWait(browser, "about:blank");
    // An unmeasured first load of the fixture keeps one-time costs out of the first sample.
    LoadAndWait(browser, FixtureURL().c_str());
    for (auto _ : state)
    {
        state.PauseTiming();
        // Going back to the blank page makes every measured load start from the same place.
        LoadAndWait(browser, "about:blank");
        state.ResumeTiming();
        // With manual time the result is what SetIterationTime receives, so starting the clock
        // here is what leaves the blank load out.
        auto start = std::chrono::steady_clock::now();
        LoadAndWait(browser, FixtureURL().c_str());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    RyBrowserRelease(browser);
}

void BM_LoadPython(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(Python("load " + FixtureURL()));
}

// Resident kilobytes of this process.
long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The label is six characters long and atol skips the blanks after it, so "VmRSS:   2048 kB"
    // gives 2048. Without such a line the result is -1.
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// Web processes that are children of this one.
int WebProcesses()
{
    int count = 0;
    DIR *proc = opendir("/proc");
    if (proc == nullptr) return -1;
    while (dirent *entry = readdir(proc))
    {
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string pid, name, state;
        long parent = 0;
        // Fields are process id, name in parentheses, state and parent id. Entries of /proc that
        // are not processes fail to open or parse here and are skipped.
        if (!(stat >> pid >> name >> state >> parent)) continue;
        // Linux cuts this name to 15 characters, so a short fragment is matched rather than a full
        // program name.
        if (parent == getpid() && name.find("WebKitWeb") != std::string::npos) count++;
    }
    closedir(proc);
    return count;
}

void BM_FiftyViews(benchmark::State &state)
{
    // This view stays alive throughout, so the baselines below already include its web process and
    // memory.
    RyBrowserRef first = MakeView();
    LoadAndWait(first, "about:blank");
    int processes = WebProcesses();
    long resident = ResidentKilobytes();
    for (auto _ : state)
        for (int i = 0; i < 50; i++)
        {
            RyBrowserRef browser = MakeView();
            LoadAndWait(browser, "about:blank");
            RyBrowserRelease(browser);
        }
    // Let the released views' processes end before they are counted.
    for (int i = 0; i < 40; i++)
        HostWebKitIterate(0.05);
    // One is taken off for the first view, which is still held; 0 means all fifty are gone.
    state.counters["views_left"] = double(RyWebKitBrowserLiveCount() - 1);
    state.counters["extra_web_processes"] = double(WebProcesses() - processes);
    // Kilobytes to MiB: growth of 2048 gives 2.0, and a shrinking process gives a negative figure.
    state.counters["resident_growth_MiB"] = double(ResidentKilobytes() - resident) / 1024.0;
    RyBrowserRelease(first);
}

BENCHMARK(BM_EvaluateLibrary)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_EvaluatePython)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5);
// A load takes milliseconds and a Python pass a process start, so both sides run a fixed count.
BENCHMARK(BM_LoadLibrary)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5);
// Five iterations in each of five repetitions start 25 Python processes.
BENCHMARK(BM_LoadPython)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5);
// A single iteration keeps the total at fifty views, which the counters are read against.
BENCHMARK(BM_FiftyViews)->Iterations(1)->Unit(benchmark::kMillisecond);

void Start()
{
    s_display = XOpenDisplay(nullptr);
    RyBenchRequire(s_display != nullptr);
    s_parent = XCreateSimpleWindow(s_display, DefaultRootWindow(s_display), 0, 0, 320, 240, 0, 0,
                                   0xffffff);
    XMapWindow(s_display, s_parent);
    // Waits until the server has handled the requests, so the window exists before a view made
    // through another connection refers to its id.
    XSync(s_display, False);
    RyBenchRequire(RyBrowserLibraryInitialize());
    RyBenchRequire(RyBrowserFactoryGet(nullptr, s_factory));
}

void Stop()
{
    // The library goes first, while the parent window and display still exist; s_factory is not
    // valid after this.
    RyBrowserLibraryFinalize();
    XDestroyWindow(s_display, s_parent);
    XCloseDisplay(s_display);
}

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Start, Stop);
}
