// The screen base's wait, which the object model runs: it still delivers timed messages, wakes
// for another thread and ends on quit.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "foundation/values/owned.h"
#include "foundation/values/value.h"
#include "objects/engine/notification_queue.h"
#include "objects/object/object.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"

namespace
{

// Runs RyScreenContext::Wait under a due message, a post from another thread, an early wake and a
// quit, and judges each wait by its answer and by the clock. Wait answers true for a quit and
// false otherwise, and its last argument chooses whether any event may end it early. Receiver
// counts the messages that reach it, so a delivery can be told from mere waking. The quit flag and
// the wait depth are process-wide, so a test that changes one must put it back.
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
    // Due after 0.05 s, well inside the 0.2 s wait. The handle and the name are passed as
    // references of their own, so the test still owns its name.
    ASSERT_TRUE(screen.AddTimedMessage(RyObjectHandle::Retain(target.GetHandle()),
                                       RyValueRetain(name.get()), RyScreenGetCurrentTime() + 0.05,
                                       nullptr, id));
    double start = RyScreenGetCurrentTime();
    // The delivery must not cut this wait short: with the last argument false it runs its full 0.2
    // s.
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
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_TRUE(RyNotificationQueue::Post(
                [](void *context) { ++*static_cast<int *>(context); }, &ran, false, false));
        });
    double start = RyScreenGetCurrentTime();
    // The post comes after about 20 ms; 30 s is only the ceiling, and the 10 s limit below leaves
    // room for a slow machine.
    EXPECT_FALSE(screen.Wait(30, true, true));
    // Joined before ran is read, and because destroying a joinable std::thread ends the process.
    worker.join();
    EXPECT_EQ(ran, 1);
    EXPECT_LT(RyScreenGetCurrentTime() - start, 10);
}

TEST(ScreenBase, QuitEndsTheWait)
{
    RyScreenContext screen;
    RyQuitFlag = 1;
    EXPECT_TRUE(screen.Wait(30, true, false));
    // Left set, the flag would end the next wait with true.
    RyQuitFlag = 0;
    // A negative duration is a single pass.
    EXPECT_FALSE(screen.Wait(-5, false, false));
}

TEST(ScreenBase, AWakeBeforeTheWaitEndsAnAnyEventWait)
{
    RyScreenContext screen;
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
    // The threadsafe style runs the test program afresh for the child, so the exit is tested in a
    // clean process.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    auto run = []
    {
        RyObject *target = new RyObject;
        RyOwned<RyName> name;
        uint32_t id;
        // Code 2 through _Exit skips the static destructors, so a failed set-up cannot pass for
        // the exit under test.
        if (!RyNameCreateWithNativeChars("late", 4, name.out()) ||
            !RyScreenContextGet().AddTimedMessage(RyObjectHandle::Retain(target->GetHandle()),
                                                  RyValueRetain(name.get()),
                                                  RyScreenGetCurrentTime() + 60, nullptr, id))
            std::_Exit(2);
        // The message is due in 60 s, so it is still pending when its target goes.
        delete target;
        name.reset();
        // The engine's values are gone before the statics go.
        RyFoundationShutdown();
        std::exit(0);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

} // namespace
