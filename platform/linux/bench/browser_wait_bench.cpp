// A web view's blocking calls answered through the engine's wait, as compiled code's set-up of
// the browser library makes them (the library waits with passes of the screen's wait, broken
// through the notification queue, and its run-loop callback runs on every pass), beside the same
// calls answered through the library's own wait, which iterates GLib's context blocking and is on a
// par with PyGObject driving the same WebKitGTK (browser/bench). A thousand evaluations of "1+1" an
// iteration. Needs an X server (DISPLAY).
#include <benchmark/benchmark.h>

#include <string>

#include "browser/browser.h"
#include "foundation/values/memory.h"
#include "objects/engine/notification_queue.h"
#include "platform/linux/windows_screen.h"
#include "testing/bench_main.h"

#include <X11/Xlib.h>

namespace
{

constexpr int kEvaluations = 1000;

struct View
{
    RyWindowsScreen *screen = nullptr;
    RyBrowserRef browser = nullptr;
};

void Wake(void *) {}

bool EngineWait()
{
    static_cast<void>(RyScreenContextGet().Wait(60.0, true, true));
    return true;
}

void EngineBreakWait()
{
    static_cast<void>(RyNotificationQueue::Post(Wake, nullptr, false, false));
}

// The engine's screen and one view with the fixture page loaded, made once.
View &TheView()
{
    static View view;
    if (view.browser != nullptr) return view;
    view.screen = new RyWindowsScreen;
    RyBenchRequire(view.screen->Open() && view.screen->HasDisplay());
    RyScreenContextSet(view.screen);
    Display *display = XOpenDisplay(nullptr);
    RyBenchRequire(display != nullptr);
    Window parent =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 320, 240, 0, 0, 0xffffff);
    XMapWindow(display, parent);
    XSync(display, False);
    RyBrowserFactoryRef factory = nullptr;
    RyBenchRequire(RyBrowserLibraryInitialize() && RyBrowserFactoryGet(nullptr, factory));
    RyBenchRequire(RyBrowserFactoryCreateBrowser(
        factory, nullptr, reinterpret_cast<void *>(uintptr_t(parent)), view.browser));
    RyBenchRequire(RyBrowserSetRect(view.browser, RyBrowserRect{0, 0, 320, 240}));
    std::string url =
        std::string("file://") + RY_SOURCE_DIR + "/browser/tests/x11/fixtures/colours.html";
    RyBenchRequire(RyBrowserGoToURL(view.browser, url.c_str()));
    // Settled: the page answers a script.
    char *answer = nullptr;
    RyBenchRequire(RyBrowserEvaluateJavaScript(view.browser, "document.readyState", answer));
    RyMemoryDeallocate(answer);
    return view;
}

void Evaluate(benchmark::State &state)
{
    View &view = TheView();
    for (auto _ : state)
        for (int i = 0; i < kEvaluations; i++)
        {
            char *answer = nullptr;
            RyBenchRequire(RyBrowserEvaluateJavaScript(view.browser, "1+1", answer));
            RyMemoryDeallocate(answer);
        }
}

void BM_EvaluationsThroughTheEnginesWait(benchmark::State &state)
{
    View &view = TheView();
    RyBrowserLibrarySetWaitFunction(EngineWait);
    RyBrowserLibrarySetBreakWaitFunction(EngineBreakWait);
    RyBrowserRunloopCallback callback = nullptr;
    void *context = nullptr;
    RyRunloopAction *action = nullptr;
    RyBenchRequire(RyBrowserLibraryGetRunloopCallback(callback, context) &&
                   view.screen->AddRunloopAction(callback, context, action));
    Evaluate(state);
    view.screen->RemoveRunloopAction(action);
    RyBrowserLibrarySetWaitFunction(nullptr);
    RyBrowserLibrarySetBreakWaitFunction(nullptr);
}
BENCHMARK(BM_EvaluationsThroughTheEnginesWait)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EvaluationsThroughTheLibrarysWait(benchmark::State &state)
{
    Evaluate(state);
}
BENCHMARK(BM_EvaluationsThroughTheLibrarysWait)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv);
}
