// The window system's wait and pump, with messages injected into the host's queue and the test
// clock: single passes, timed messages against window messages in both orders, replay of input
// a non-dispatching wait kept, clicks, the button query's pacing, the abort key, the tick clock's
// wrap, flushing by kind, and timed messages posted by eight threads at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "foundation/collections/proper_list.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "foundation/values/value.h"
#include "objects/dispatch/dispatch.h"
#include "objects/object/object.h"
#include "objects/system/facade.h"
#include "platform/host/host_messages.h"
#include "platform/host/host_time.h"
#include "platform/interface/wait_state.h"
#include "platform/linux/system_services_windows.h"
#include "platform/linux/window_proc.h"
#include "platform/linux/windows_screen.h"
#include "script/parameter.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"

namespace
{

// Stands for an engine stack window.
int s_stack_window_token;
void *const kStackWindow = &s_stack_window_token;

std::string s_handled;

// The dispatched input, one word per message: the key or character and the modifiers.
bool LogInput(const HostMessage &message, uint16_t modifiers)
{
    if (!s_handled.empty()) s_handled += ' ';
    s_handled += message.message == kHostMessageChar ? "c" : "w";
    if (message.message != kHostMessageLeftButtonDown) s_handled += char(message.wparam);
    if (modifiers != 0) s_handled += "+" + std::to_string(modifiers);
    return true;
}

// Logs "t" and the fire time it was given for every timed message it receives.
class Receiver : public RyObject
{
  public:
    std::vector<double> times;
    RyExecStatus HandleMessage(RyHandlerKind, RyNameRef, RyParameter *parameters,
                               RyObject *) override
    {
        if (!s_handled.empty()) s_handled += ' ';
        s_handled += 't';
        if (parameters != nullptr)
            times.push_back(RyNumberFetchAsReal(RyValueAs<RyNumber>(parameters->GetValueRef())));
        return kRyExecStatusNormal;
    }
};

class WindowsWaitTest : public testing::Test
{
  protected:
    RyWindowsScreen screen;
    RyObject root;
    Receiver target;
    RyOwned<RyName> name;

    void SetUp() override
    {
        ASSERT_TRUE(screen.Open());
        target.SetOwner(&root);
        ASSERT_TRUE(RyNameCreateWithNativeChars("m", 1, name.out()));
        HostMessagesClear();
        s_handled.clear();
        RyWindowInputHandler = LogInput;
    }
    void TearDown() override
    {
        RyWindowInputHandler = nullptr;
        HostMessagesClear();
        HostTimeSetTestOffset(0);
        for (uint32_t key : {kHostKeyShift, kHostKeyControl, kHostKeyLeftButton})
            HostMessagesSetKeyDown(key, false);
    }
    void Timed(double fire_time)
    {
        uint32_t id;
        ASSERT_TRUE(screen.AddTimedMessage(RyObjectHandle::Retain(target.GetHandle()),
                                           RyValueRetain(name.get()), fire_time, nullptr, id));
    }
    static void Key(uint32_t key, uint32_t message = kHostMessageKeyDown)
    {
        ASSERT_TRUE(HostMessagesPost(kStackWindow, message, key, 0));
    }
};

TEST_F(WindowsWaitTest, AWaitOfZeroIsOnePass)
{
    for (double duration : {0.0, -3.0})
    {
        SCOPED_TRACE(duration);
        s_handled.clear();
        int actions = 0;
        RyRunloopAction *action;
        ASSERT_TRUE(screen.AddRunloopAction([](void *count) { ++*static_cast<int *>(count); },
                                            &actions, action));
        double past = RyScreenGetCurrentTime() - 1;
        Timed(past);
        Timed(past);
        Key('a');
        Key('b');
        EXPECT_FALSE(screen.Wait(duration, true, false));
        EXPECT_EQ(s_handled, "t wa");
        EXPECT_EQ(actions, 1);
        screen.RemoveRunloopAction(action);
        screen.ClearTimedMessages();
        HostMessagesClear();
    }
}

TEST_F(WindowsWaitTest, TimedAndWindowMessagesGoInTimeOrder)
{
    // Due before the window message came: the timed message first.
    Timed(RyScreenGetCurrentTime() - 0.5);
    Key('a');
    EXPECT_FALSE(screen.Wait(0, true, false));
    EXPECT_EQ(s_handled, "t wa");

    // Stamped a second ago, before the timed message fell due: the window message first.
    s_handled.clear();
    Timed(RyScreenGetCurrentTime() - 0.5);
    ASSERT_TRUE(HostMessagesPostMessage(
        {kStackWindow, kHostMessageKeyDown, 'b', 0, HostTimeGetTickCount() - 1000}));
    EXPECT_FALSE(screen.Wait(0, true, false));
    EXPECT_FALSE(screen.Wait(0, true, false));
    EXPECT_EQ(s_handled, "wb t");
}

TEST_F(WindowsWaitTest, KeysKeptByAWaitThatDoesNotDispatchAreReplayedInOrder)
{
    // Only a stack's window has the characters its keys gave taken along with the key.
    RyDispatcher = new RyDispatch;
    auto *stack = new RyStack;
    stack->AddCard(new RyCard);
    stack->OpenWindow(kRyStackModeTopLevel);
    RyDispatcher->AppendInternalStack(stack);
    void *window = stack->GetWindow()->handle;
    HostMessagesSetKeyDown(kHostKeyShift, true);
    ASSERT_TRUE(HostMessagesPost(window, kHostMessageKeyDown, 'A', 0));
    // The character the key gave is handled in the key message's place.
    ASSERT_TRUE(HostMessagesPost(window, kHostMessageChar, 'A', 0));
    EXPECT_FALSE(screen.Wait(0, false, false));
    HostMessagesSetKeyDown(kHostKeyShift, false);
    Key('b');
    EXPECT_FALSE(screen.Wait(0.01, false, false));
    EXPECT_EQ(s_handled, "");
    EXPECT_EQ(screen.GetPendingInput().size(), 2u);
    EXPECT_FALSE(screen.Wait(0.01, true, false));
    EXPECT_EQ(s_handled, "cA+1 wb");
    EXPECT_TRUE(screen.GetPendingInput().empty());
    RyDispatcher->RemoveInternalStack(stack);
    delete RyDispatcher;
    RyDispatcher = nullptr;
    stack->CloseWindow();
    delete stack;
}

TEST_F(WindowsWaitTest, TakingAClick)
{
    ASSERT_TRUE(HostMessagesPost(kStackWindow, kHostMessageLeftButtonDown, 0, 0));
    bool abort = true;
    EXPECT_FALSE(screen.TakeMouseClick(1, abort));
    EXPECT_FALSE(abort);
    // Only a press: it stays, with its button held.
    EXPECT_EQ(screen.GetPendingInput().size(), 1u);
    EXPECT_EQ(RyMouseButtons & 1, 1);
    ASSERT_TRUE(HostMessagesPost(kStackWindow, kHostMessageRightButtonUp, 0, 0));
    EXPECT_FALSE(screen.TakeMouseClick(1, abort));
    ASSERT_TRUE(HostMessagesPost(kStackWindow, kHostMessageLeftButtonUp, 0, (20 << 16) | 10));
    EXPECT_TRUE(screen.TakeMouseClick(1, abort));
    EXPECT_EQ(RyMouseButtons & 1, 0);
    EXPECT_EQ(screen.GetClickPosition().x, 10);
    EXPECT_EQ(screen.GetClickPosition().y, 20);
    ASSERT_EQ(screen.GetPendingInput().size(), 1u);
    EXPECT_EQ(screen.GetPendingInput().front().message, uint32_t(kHostMessageRightButtonUp));
}

TEST_F(WindowsWaitTest, ButtonQueriesArePacedTo9Milliseconds)
{
    bool abort;
    HostMessagesSetKeyDown(kHostKeyLeftButton, true);
    EXPECT_TRUE(screen.GetMouseButtonState(1, abort));
    double start = RyScreenGetCurrentTime();
    EXPECT_TRUE(screen.GetMouseButtonState(0, abort));
    EXPECT_GE(RyScreenGetCurrentTime() - start, 0.009);
    EXPECT_FALSE(screen.GetMouseButtonState(3, abort));
    EXPECT_FALSE(abort);
}

TEST_F(WindowsWaitTest, TheAbortKey)
{
    struct Row
    {
        const char *name;
        uint32_t key;
        bool control;
        bool allow;
        bool cant_abort;
        bool aborts;
        bool pending;
    };
    const Row rows[] = {
        {"control-period aborts", kHostKeyPeriod, true, true, false, true, false},
        {"control-break aborts", kHostKeyCancel, true, true, false, true, false},
        {"a period alone is a key", kHostKeyPeriod, false, true, false, false, false},
        {"interrupts not allowed", kHostKeyPeriod, true, false, false, false, true},
        {"the stack cannot abort", kHostKeyCancel, true, true, true, false, true},
    };
    static bool s_cant_abort;
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        HostMessagesSetKeyDown(kHostKeyControl, row.control);
        RyAllowInterrupts = row.allow;
        s_cant_abort = row.cant_abort;
        RyDefaultStackCantAbort = [] { return s_cant_abort; };
        RyPendingInterrupt = false;
        Key(row.key);
        RyAbortCheckRequest = true;
        EXPECT_EQ(screen.CheckAbortKey(), row.aborts);
        EXPECT_EQ(RyPendingInterrupt, row.pending);
        screen.FlushEvents(kRyFlushAll);
    }
    RyAllowInterrupts = true;
    RyPendingInterrupt = false;
    RyDefaultStackCantAbort = nullptr;
    // Queued while a wait did not dispatch: found in the queued input.
    HostMessagesSetKeyDown(kHostKeyControl, true);
    screen.QueueInput({kStackWindow, kHostMessageKeyDown, kHostKeyPeriod, 0, 0});
    RyAbortCheckRequest = true;
    EXPECT_TRUE(screen.CheckAbortKey());
    EXPECT_TRUE(screen.GetPendingInput().empty());
}

TEST_F(WindowsWaitTest, ADueAlarmMakesTheAbortCheckLookBeforeItsInterval)
{
    HostMessagesSetKeyDown(kHostKeyControl, true);
    RyAbortCheckRequest = true;
    EXPECT_FALSE(screen.CheckAbortKey());
    // Just looked: the key waits for the next interval.
    Key(kHostKeyPeriod);
    EXPECT_FALSE(screen.CheckAbortKey());
    // The platform's own services, whichever an earlier test installed (the test services'
    // alarm does nothing). A message handled earlier in the process leaves the abort check's
    // alarm running, which a new alarm does not replace: it is stopped first.
    RyWindowsSystemServices services;
    services.Alarm(0);
    services.Alarm(0.001);
    HostTimeSleep(0.005);
    EXPECT_TRUE(screen.CheckAbortKey());
    services.Alarm(0);
    HostMessagesSetKeyDown(kHostKeyControl, false);
    screen.FlushEvents(kRyFlushAll);
}

TEST_F(WindowsWaitTest, TheTickClockWrapsWithoutMovingMessages)
{
    // Ages are bounded, not exact: the test's own steps take real time on a busy machine.
    HostTimeSetTestOffset(0);
    int64_t to_wrap = int64_t(UINT32_MAX) + 1 - HostTimeGetTickCount();
    HostTimeSetTestOffset(to_wrap - 5);
    uint32_t before = HostTimeGetTickCount();
    double now = RyScreenGetCurrentTime();
    double age = now - RyMessageEngineTime(before, now);
    EXPECT_GE(age, 0.0);
    EXPECT_LT(age, 1.0);
    HostTimeSetTestOffset(to_wrap + 5);
    uint32_t after = HostTimeGetTickCount();
    ASSERT_LT(after, before);
    now = RyScreenGetCurrentTime();
    age = now - RyMessageEngineTime(after, now);
    EXPECT_GE(age, 0.0);
    EXPECT_LT(age, 1.0);
    // The message stamped before the wrap is at least 10 ms old, not 49 days in the future.
    age = now - RyMessageEngineTime(before, now);
    EXPECT_GE(age, 0.0095);
    EXPECT_LT(age, 1.0);
}

TEST_F(WindowsWaitTest, FlushingQueuedInputByKind)
{
    struct Row
    {
        RyFlushKind kind;
        const char *left;
    };
    const Row rows[] = {
        {kRyFlushMouseDown, "ukKf"}, {kRyFlushMouseUp, "pkKf"}, {kRyFlushKeyDown, "puKf"},
        {kRyFlushKeyUp, "pukf"},     {kRyFlushFocus, "pukK"},   {kRyFlushAll, ""},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.kind);
        for (uint32_t message : {kHostMessageLeftButtonDown, kHostMessageLeftButtonUp,
                                 kHostMessageKeyDown, kHostMessageKeyUp, kHostMessageSetFocus})
            ASSERT_TRUE(HostMessagesPost(kStackWindow, message, 'x', 0));
        screen.FlushEvents(row.kind);
        std::string left;
        for (const RyQueuedInput &record : screen.GetPendingInput())
            left += record.message == kHostMessageLeftButtonDown ? 'p'
                    : record.message == kHostMessageLeftButtonUp ? 'u'
                    : record.message == kHostMessageKeyDown      ? 'k'
                    : record.message == kHostMessageKeyUp        ? 'K'
                                                                 : 'f';
        EXPECT_EQ(left, row.left);
        screen.FlushEvents(kRyFlushAll);
    }
}

TEST_F(WindowsWaitTest, EightThreadsPostWhileTheMainThreadWaits)
{
    constexpr int kThreads = 8, kEach = 40;
    // References are counted on the main thread: each post's are taken here and handed over,
    // with its fire time as its one parameter.
    struct Post
    {
        RyObjectHandle *target;
        RyNameRef message;
        RyValueRef parameters;
        double fire_time;
    };
    std::vector<std::vector<Post>> posts(kThreads);
    std::mt19937 random(7);
    double start = RyScreenGetCurrentTime() + 0.1;
    for (auto &thread_posts : posts)
        for (int i = 0; i < kEach; i++)
        {
            double fire_time = start + double(random() % 80) / 1000;
            RyOwned<RyNumber> time;
            ASSERT_TRUE(RyNumberCreateWithReal(fire_time, time.out()));
            RyValueRef values[1] = {RyValueOf(time.get())};
            RyProperListRef parameters;
            ASSERT_TRUE(RyProperListCreate(values, 1, parameters));
            thread_posts.push_back({RyObjectHandle::Retain(target.GetHandle()),
                                    RyValueRetain(name.get()), RyValueOf(parameters), fire_time});
        }
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
        threads.emplace_back(
            [&, t]
            {
                for (Post &post : posts[t])
                {
                    uint32_t id;
                    if (!screen.AddTimedMessage(post.target, post.message, post.fire_time,
                                                post.parameters, id))
                        failures++;
                }
            });
    double deadline = RyScreenGetCurrentTime() + 10;
    while (target.times.size() < size_t(kThreads * kEach) && RyScreenGetCurrentTime() < deadline)
        screen.Wait(0.05, true, false);
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(target.times.size(), size_t(kThreads * kEach));
    EXPECT_TRUE(std::is_sorted(target.times.begin(), target.times.end()));
    EXPECT_EQ(screen.PendingMessageCount(), 0u);
}

} // namespace
