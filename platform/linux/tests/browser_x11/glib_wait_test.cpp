// The engine's wait serves GLib's default context while web views can be made: it wakes on the
// context's descriptors and at its next timeout, and dispatches what became ready inside the
// pass. Each row gives the context one kind of source and waits in long passes, which nothing
// outside GLib ends early: the source's callback must run well before one pass's time.
#include <glib-unix.h>
#include <glib.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/linux/tests/browser_x11/browser_engine_fixture.h"

namespace
{

std::atomic<int> s_served{0};

gboolean Served(gpointer)
{
    s_served++;
    return G_SOURCE_REMOVE;
}

gboolean ReadAndServe(gint descriptor, GIOCondition, gpointer)
{
    char byte = 0;
    static_cast<void>(read(descriptor, &byte, 1));
    s_served++;
    return G_SOURCE_REMOVE;
}

class GLibWaitTest : public BrowserEngineTest
{
};

// A pass long enough that a wait sleeping it out is told apart from one woken at once.
constexpr double kPassSeconds = 20;
constexpr double kWokenWithin = 10;

TEST_F(GLibWaitTest, ThePassEndsWhenASourceOfGLibIsServed)
{
    struct Row
    {
        const char *name;
        // Gives the context its source; answers the thread that acts later, if any.
        std::thread (*arrange)(int pipe_ends[2]);
    } rows[] = {
        {"a timeout",
         [](int *)
         {
             static_cast<void>(g_timeout_add(50, Served, nullptr));
             return std::thread();
         }},
        {"a descriptor written by another thread",
         [](int *ends)
         {
             static_cast<void>(g_unix_fd_add(ends[0], G_IO_IN, ReadAndServe, nullptr));
             int out = ends[1];
             return std::thread(
                 [out]
                 {
                     std::this_thread::sleep_for(std::chrono::milliseconds(100));
                     static_cast<void>(write(out, "x", 1));
                 });
         }},
        {"a source added by another thread",
         [](int *)
         {
             return std::thread(
                 []
                 {
                     std::this_thread::sleep_for(std::chrono::milliseconds(100));
                     g_main_context_invoke(nullptr, Served, nullptr);
                 });
         }},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        s_served = 0;
        std::thread later = row.arrange(ends);
        // Other sources of the context (GTK's, WebKit's) may end a pass first.
        EXPECT_TRUE(WaitUntil([] { return s_served.load() > 0; }, kPassSeconds, kWokenWithin));
        if (later.joinable()) later.join();
        EXPECT_EQ(s_served.load(), 1);
        close(ends[0]);
        close(ends[1]);
    }
}

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Serving GLib costs the engine next to nothing while a page sits idle: its wait sleeps, and is
// not woken over and over by a descriptor that stays ready or a timeout that is always due.
TEST_F(GLibWaitTest, AnIdlePageLeavesTheWaitAsleep)
{
    Window window = OpenStack(kRyStackModeTopLevel, {100, 100, 320, 240});
    ASSERT_TRUE(WaitUntilViewable(window));
    RyBrowserRef browser = nullptr;
    ASSERT_TRUE(RyBrowserFactoryCreateBrowser(
        factory, nullptr, reinterpret_cast<void *>(uintptr_t(window)), browser));
    ASSERT_TRUE(RyBrowserSetRect(browser, RyBrowserRect{0, 0, 320, 240}));
    std::string url = FixtureURL("colours.html");
    ASSERT_TRUE(RyBrowserGoToURL(browser, url.c_str()));
    // The page loads and settles.
    static_cast<void>(screen.Wait(3, true, false));
    // The engine's thread, not the machine's clock: a loaded machine slows a spinning wait
    // down but cannot make a sleeping one spend its time.
    double before = ThreadSeconds();
    static_cast<void>(screen.Wait(3, true, false));
    EXPECT_LT(ThreadSeconds() - before, 0.5);
    RyBrowserRelease(browser);
}

// Once the factory has gone nothing can make views, and the wait leaves GLib alone: a timeout
// of the context is not served by a pass of the engine's wait.
TEST_F(GLibWaitTest, WithoutAFactoryTheWaitLeavesGLibAlone)
{
    RyBrowserLibraryFinalize();
    s_served = 0;
    guint timeout = g_timeout_add(10, Served, nullptr);
    static_cast<void>(screen.Wait(0.3, true, false));
    EXPECT_EQ(s_served.load(), 0);
    g_source_remove(timeout);
}

} // namespace
