// A timed message fires under the top level's locks, and the run it interrupted finds its own
// locks again afterwards, even when the handler set others.
#include "objects/engine/timed_delivery.h"
#include "objects/object/object.h"
#include "platform/interface/screen_context.h"
#include "stack/core/engine_hooks.h"
#include "stack/core/lock_state.h"
#include "stack/window/redraw.h"
#include "stack_test_support.h"

namespace
{

// Runs one timed message through HandlePendingMessages and checks the lock globals at three
// points: as the test sets them, as the handler finds them, and after delivery. The handler
// records the globals first and then overwrites them, so a single delivery covers both the reset
// before it and the restore after it. RyLockMessages, RyLockScreenCount and RyLockRecent outlive a
// test, so TearDown resets them along with the delivery layer.
class LockWatcher : public RyObject
{
  public:
    // Both start values differ from what the test expects (false and 2), so a handler that never
    // ran cannot pass for a correct one.
    bool saw_lock_messages = true;
    uint32_t saw_lock_screen = 99;
    bool fired = false;
    void Timer(RyNameRef, RyParameter *) override
    {
        fired = true;
        saw_lock_messages = RyLockMessages;
        saw_lock_screen = RyLockScreenCount;
        // The handler leaves locks of its own behind.
        RyLockMessages = false;
        RyLockScreenCount = 5;
        RyLockRecent = true;
    }
};

class TimedDeliveryTest : public StackFixture
{
  protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        RyStackInstallEngineHooks();
        RyScreenContextGet().ClearTimedMessages();
    }
    void TearDown() override
    {
        RyScreenContextGet().ClearTimedMessages();
        RyTimedDeliveryLayer = {};
        RyResetLockState(true);
        StackFixture::TearDown();
    }
};

TEST_F(TimedDeliveryTest, TheLocksAreResetForTheMessageAndRestoredAfter)
{
    auto *watcher = new LockWatcher;
    watcher->SetOwner(&root);
    RyObjectHandle *handle = RyObjectHandle::Retain(watcher->GetHandle());
    ASSERT_NE(handle, nullptr);
    RyLockMessages = true;
    RyLockScreenCount = 2;
    RyLockRecent = false;
    RyOwned<RyName> ping = MakeName("ping");
    ASSERT_TRUE(RyScreenContextGet().PostMessageNow(handle, ping, nullptr));
    double now = RyScreenGetCurrentTime() + 1, next = now + 10;
    EXPECT_TRUE(RyScreenContextGet().HandlePendingMessages(now, next, true));
    EXPECT_TRUE(watcher->fired);
    EXPECT_FALSE(watcher->saw_lock_messages);
    // The count of 2 reaches the handler unchanged, while the message lock is lifted for it. After
    // delivery the handler's 5 must have given way to 2 again.
    EXPECT_EQ(watcher->saw_lock_screen, 2u);
    EXPECT_TRUE(RyLockMessages);
    EXPECT_EQ(RyLockScreenCount, 2u);
    EXPECT_FALSE(RyLockRecent);
    RyObjectHandle::Release(handle);
    delete watcher;
}

} // namespace
