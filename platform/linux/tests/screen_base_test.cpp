// The screen without a window system: its fixed answers, the beep setting, and a wait that still
// delivers timed messages, wakes for another thread and ends on quit.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "foundation/values/owned.h"
#include "foundation/values/value.h"
#include "objects/notification_queue.h"
#include "objects/object.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "testing/test_text.h"

namespace
{

TEST(ScreenBase, AnswersWithoutAWindow)
{
    RyScreenContext screen;
    EXPECT_EQ(screen.GetWidth(), 1);
    EXPECT_EQ(screen.GetHeight(), 1);
    EXPECT_EQ(screen.GetDepth(), 0);
    RyDisplayInfo *displays = nullptr;
    uint32_t count = 0;
    EXPECT_FALSE(screen.ListDisplays(false, displays, count));
    EXPECT_EQ(count, 0u);
}

// A window is where it was last put, until it goes; no window, or one of no screen, has none.
TEST(ScreenBase, AWindowAnswersItsOwnRectangle)
{
    RyScreenContext screen;
    RyPlatformWindow first, second;
    ASSERT_TRUE(screen.NewWindow(first));
    ASSERT_TRUE(screen.NewWindow(second));
    screen.SetWindowGeometry(first, {10, 20, 300, 200});
    screen.SetWindowGeometry(second, {-5, 0, 64, 48});
    struct Row
    {
        const char *name;
        RyPlatformWindow window;
        // Whether the screen should know the window; rect counts only when it does.
        bool known;
        RyRectangle rect;
    };
    const Row rows[] = {
        {"first", first, true, {10, 20, 300, 200}},
        {"second", second, true, {-5, 0, 64, 48}},
        {"no window", {0, nullptr}, false, {}},
        {"never made", {0, reinterpret_cast<void *>(uintptr_t(99))}, false, {}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // The sevens are a marker: when the query is refused, the caller's rectangle must come
        // back exactly as it went in.
        RyRectangle rect = {7, 7, 7, 7};
        EXPECT_EQ(screen.GetWindowGeometry(row.window, rect), row.known);
        RyRectangle expected = row.known ? row.rect : RyRectangle{7, 7, 7, 7};
        EXPECT_EQ(rect.x, expected.x);
        EXPECT_EQ(rect.y, expected.y);
        EXPECT_EQ(rect.width, expected.width);
        EXPECT_EQ(rect.height, expected.height);
    }
    // Destroying one window forgets its rectangle alone; the second must still answer.
    screen.DestroyWindow(first);
    RyRectangle rect;
    EXPECT_FALSE(screen.GetWindowGeometry(first, rect));
    EXPECT_TRUE(screen.GetWindowGeometry(second, rect));
}

TEST(ScreenBase, BeepSound)
{
    struct Row
    {
        const char *set;
        bool accepted;
        const char *reads;
    };
    // The rows run in order on one screen, and each starts from the setting the last one left.
    // "bell" is refused and so still reads "internal"; the empty name still reads "system". Names
    // are accepted in any of the cases shown and read back in lower case, and moving a row changes
    // what the refused ones should read.
    const Row rows[] = {
        {"Internal", true, "internal"},
        {"bell", false, "internal"},
        {"SYSTEM", true, "system"},
        {"", false, "system"},
    };
    RyScreenContext screen;
    RyOwned<RyString> sound;
    ASSERT_TRUE(screen.GetBeepSound(sound.out()));
    EXPECT_EQ(Utf8(sound.get()), "system");
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.set);
        RyOwned<RyString> name;
        ASSERT_TRUE(RyStringCreateWithCString(row.set, name.out()));
        EXPECT_EQ(screen.SetBeepSound(name), row.accepted);
        ASSERT_TRUE(screen.GetBeepSound(sound.out()));
        EXPECT_EQ(Utf8(sound.get()), row.reads);
    }
}

class Receiver : public RyObject
{
  public:
    int received = 0;
    RyExecStatus HandleMessage(RyHandlerKind, RyNameRef, RyParameter *, RyObject *) override
    {
        received++;
        return kRyExecStatusNormal;
    }
};

TEST(ScreenBase, WaitDeliversTimedMessagesAndSleepsOtherwise)
{
    RyScreenContext screen;
    RyObject root;
    Receiver target;
    target.SetOwner(&root);
    RyOwned<RyName> name;
    ASSERT_TRUE(RyNameCreateWithNativeChars("m", 1, name.out()));
    uint32_t id;
    // The handle and the name are each retained for the call, so the local name can still release
    // its own reference when it goes out of scope.
    ASSERT_TRUE(screen.AddTimedMessage(RyObjectHandle::Retain(target.GetHandle()),
                                       RyValueRetain(name.get()), RyScreenGetCurrentTime() + 0.05,
                                       nullptr, id));
    double start = RyScreenGetCurrentTime();
    // The message falls due at 0.05 seconds, well inside the wait. With the last argument false,
    // delivering it does not end the wait, so the full 0.2 seconds must still pass.
    EXPECT_FALSE(screen.Wait(0.2, true, false));
    double waited = RyScreenGetCurrentTime() - start;
    EXPECT_EQ(target.received, 1);
    EXPECT_GE(waited, 0.2);
    EXPECT_EQ(RyWaitDepth, 0);
}

TEST(ScreenBase, AnotherThreadWakesAnAnyEventWait)
{
    RyScreenContext screen;
    int ran = 0;
    std::thread worker(
        [&]
        {
            // The delay gives the main thread time to fall asleep first, so the post has to wake
            // it and is not merely found on entry.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_TRUE(RyNotificationQueue::Post(
                [](void *context) { ++*static_cast<int *>(context); }, &ran, false, false));
        });
    double start = RyScreenGetCurrentTime();
    // The last argument lets any event end the wait. The limit of 30 seconds is far above the 10
    // allowed below, so a wake that got lost cannot pass for a slow machine.
    EXPECT_FALSE(screen.Wait(30, true, true));
    // The worker must be joined before its std::thread is destroyed, or the program would
    // terminate.
    worker.join();
    EXPECT_EQ(ran, 1);
    EXPECT_LT(RyScreenGetCurrentTime() - start, 10);
}

TEST(ScreenBase, QuitEndsTheWait)
{
    RyScreenContext screen;
    RyQuitFlag = 1;
    // True is the answer for a quit; a wait that runs out or is woken by an event answers false.
    EXPECT_TRUE(screen.Wait(30, true, false));
    // The flag is global, so it must be cleared here, or the next wait, in this test or a later
    // one, would end at once.
    RyQuitFlag = 0;
    // A negative duration is a single pass.
    EXPECT_FALSE(screen.Wait(-5, false, false));
}

TEST(ScreenBase, AWakeBeforeTheWaitEndsAnAnyEventWait)
{
    RyScreenContext screen;
    // Nobody is waiting yet, so the wake has to be remembered; if it were lost, the wait below
    // would sleep for its 30 seconds.
    screen.Wake();
    double start = RyScreenGetCurrentTime();
    EXPECT_FALSE(screen.Wait(30, true, true));
    EXPECT_LT(RyScreenGetCurrentTime() - start, 10);
    // The wake counted once: the wait after it sleeps its time out.
    start = RyScreenGetCurrentTime();
    EXPECT_FALSE(screen.Wait(0.05, true, true));
    EXPECT_GE(RyScreenGetCurrentTime() - start, 0.05);
}

TEST(ScreenBaseDeathTest, ATimedMessageStillPendingAtExitIsLeftAlone)
{
    // In this style gtest runs the test binary afresh for the child, so the statement does not
    // start from a fork of a process that may have had threads.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    auto run = []
    {
        RyObject *target = new RyObject;
        RyOwned<RyName> name;
        uint32_t id;
        // A failed set-up leaves with code 2, which cannot be mistaken for the expected 0, and
        // _Exit skips the static destructors under test.
        if (!RyNameCreateWithNativeChars("late", 4, name.out()) ||
            !RyScreenContextGet().AddTimedMessage(RyObjectHandle::Retain(target->GetHandle()),
                                                  RyValueRetain(name.get()),
                                                  RyScreenGetCurrentTime() + 60, nullptr, id))
            std::_Exit(2);
        delete target;
        // std::exit destroys statics but not locals, so the name has to be released by hand,
        // before the foundation shuts down.
        name.reset();
        // The engine's values are gone before the statics go.
        RyFoundationShutdown();
        std::exit(0);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

} // namespace
