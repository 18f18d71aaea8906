// The cross-thread queue: order, the safe queue, blocking posts from the main thread and from
// workers, and shut-down with a poster still asleep.
#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <string>
#include <thread>

#include "objects/engine/notification_queue.h"
#include "platform/host/host_sync.h"

namespace
{

struct Log
{
    std::string text;
};

void Append(void *context)
{
    static_cast<Log *>(context)->text += "r";
}

void AppendFlag(void *context, bool cancelled)
{
    static_cast<Log *>(context)->text += cancelled ? "c" : "d";
}

class NotificationQueueTest : public testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(RyNotificationQueueInitialize()); }
    void TearDown() override { RyNotificationQueueFinalize(); }
};

TEST_F(NotificationQueueTest, RunsInOrderAndWakesTheWait)
{
    Log first, second;
    ASSERT_TRUE(RyNotificationQueue::Post(Append, &first, false, false));
    ASSERT_TRUE(RyNotificationQueue::Post(AppendFlag, &second, false, false));
    EXPECT_TRUE(RyNotificationQueueHasPending());
    EXPECT_TRUE(HostEventWait(RyNotificationQueueGetWakeEvent(), 0));
    EXPECT_TRUE(RyNotificationQueueDispatch(false));
    EXPECT_EQ(first.text + second.text, "rd");
    EXPECT_FALSE(RyNotificationQueueHasPending());
    EXPECT_FALSE(RyNotificationQueueDispatch(true));
}

TEST_F(NotificationQueueTest, SafeQueueRunsOnlyWhenAsked)
{
    Log log;
    ASSERT_TRUE(RyNotificationQueue::Post(Append, &log, false, true));
    EXPECT_FALSE(RyNotificationQueueDispatch(false));
    EXPECT_EQ(log.text, "");
    EXPECT_TRUE(RyNotificationQueueDispatch(true));
    EXPECT_EQ(log.text, "r");
}

TEST_F(NotificationQueueTest, BlockingPostOnTheMainThread)
{
    Log log;
    // A safe post would wait for a dispatch that only this thread can run.
    EXPECT_FALSE(RyNotificationQueue::Post(Append, &log, true, true));
    EXPECT_EQ(log.text, "");
    EXPECT_TRUE(RyNotificationQueue::Post(AppendFlag, &log, true, false));
    EXPECT_EQ(log.text, "d");
    EXPECT_FALSE(RyNotificationQueueHasPending());
}

TEST_F(NotificationQueueTest, BlockingPostFromAWorkerWaitsForTheCallback)
{
    Log log;
    for (int round = 0; round < 3; round++)
    {
        bool posted = false;
        std::thread worker([&] { posted = RyNotificationQueue::Post(Append, &log, true, false); });
        while (!RyNotificationQueueHasPending())
            std::this_thread::yield();
        // The worker is asleep until the callback has run here.
        EXPECT_TRUE(RyNotificationQueueDispatch(false));
        worker.join();
        EXPECT_TRUE(posted);
    }
    EXPECT_EQ(log.text, "rrr");
}

TEST_F(NotificationQueueTest, AnAnsweredBlockingPostIsFollowedByOneWatchForTheNext)
{
    // The answered worker's next post is already there when the wait would sleep: the watch sees
    // it with no signal given, and it watches once per answer, so an idle wait never spins.
    EXPECT_FALSE(RyNotificationQueueAwaitPost());
    pollfd wake = {HostEventGetDescriptor(RyNotificationQueueGetWakeEvent()), POLLIN, 0};
    Log log;
    auto answer = [](void *context)
    { EXPECT_TRUE(RyNotificationQueue::Post(Append, context, false, true)); };
    std::thread worker([&] { EXPECT_TRUE(RyNotificationQueue::Post(answer, &log, true, false)); });
    while (!RyNotificationQueueHasPending())
        std::this_thread::yield();
    EXPECT_TRUE(RyNotificationQueueDispatch(false));
    worker.join();
    EXPECT_EQ(RyNotificationQueueAwaitPost(), HostThreadGetProcessorCount() > 1);
    EXPECT_FALSE(RyNotificationQueueAwaitPost());
    EXPECT_EQ(poll(&wake, 1, 0), 0);
    // Asking for the event before a sleep signals what came meanwhile.
    (void)RyNotificationQueueGetWakeEvent();
    EXPECT_EQ(poll(&wake, 1, 0), 1);
    EXPECT_TRUE(RyNotificationQueueDispatch(true));
    EXPECT_EQ(log.text, "r");
}

TEST_F(NotificationQueueTest, WorkersPostingAtOnceNeverLoseAWake)
{
    // Two workers hand over blocking and plain posts while this thread sleeps on the wake event
    // as the waits do, watching it without consuming it. A lost wake leaves the sleep to run out;
    // a signal left over after the last run makes the idle sleep return at once.
    constexpr int kRounds = 2000;
    std::atomic<int> ran{0};
    auto count = [](void *context) { static_cast<std::atomic<int> *>(context)->fetch_add(1); };
    std::atomic<int> finished{0};
    auto work = [&](bool mixed)
    {
        for (int i = 0; i < kRounds; i++)
            EXPECT_TRUE(RyNotificationQueue::Post(count, &ran, !mixed || i % 2 == 0, false));
        // Its last post may have run before this count: wake the wait that checks it.
        finished.fetch_add(1);
        RyNotificationQueueWake();
    };
    std::thread first(work, false), second(work, true);
    int timeouts = 0;
    // The wait watches briefly and then asks for the event before each sleep, as the engine's
    // waits do.
    while (finished.load() < 2 || RyNotificationQueueHasPending())
        if (!RyNotificationQueueDispatch(false) && !RyNotificationQueueAwaitPost() &&
            HostEventWaitWithDescriptors(RyNotificationQueueGetWakeEvent(), 2000, nullptr, 0) ==
                kHostEventTimedOut)
            timeouts++;
    first.join();
    second.join();
    (void)RyNotificationQueueDispatch(false);
    EXPECT_EQ(timeouts, 0);
    EXPECT_EQ(ran.load(), 2 * kRounds);
    EXPECT_EQ(HostEventWaitWithDescriptors(RyNotificationQueueGetWakeEvent(), 20, nullptr, 0),
              kHostEventTimedOut);
}

TEST_F(NotificationQueueTest, ShutDownWakesABlockedPoster)
{
    struct Row
    {
        const char *name;
        bool cancellable;
        bool safe;
        const char *heard;
    };
    const Row rows[] = {
        {"plain callback is not called", false, false, ""},
        {"cancellable callback hears cancelled", true, true, "c"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        Log log;
        bool posted = false;
        std::thread worker(
            [&]
            {
                posted = row.cancellable
                             ? RyNotificationQueue::Post(AppendFlag, &log, true, row.safe)
                             : RyNotificationQueue::Post(Append, &log, true, row.safe);
            });
        while (!RyNotificationQueueHasPending())
            std::this_thread::yield();
        RyNotificationQueueFinalize();
        worker.join();
        // The work was not done: the post answers so.
        EXPECT_FALSE(posted);
        EXPECT_EQ(log.text, row.heard);
        EXPECT_FALSE(RyNotificationQueue::Post(Append, &log, false, false));
        ASSERT_TRUE(RyNotificationQueueInitialize());
    }
}

TEST_F(NotificationQueueTest, CancelledCallbackThatPostsAgainIsRefused)
{
    struct Reposter
    {
        bool reposted = true;
        static void Run(void *context, bool cancelled)
        {
            if (cancelled)
                static_cast<Reposter *>(context)->reposted =
                    RyNotificationQueue::Post(Append, nullptr, false, false);
        }
    } reposter;
    ASSERT_TRUE(RyNotificationQueue::Post(Reposter::Run, &reposter, false, false));
    RyNotificationQueueFinalize();
    EXPECT_FALSE(reposter.reposted);
    ASSERT_TRUE(RyNotificationQueueInitialize());
}

} // namespace
