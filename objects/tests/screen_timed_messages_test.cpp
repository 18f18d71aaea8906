// Timed messages, run-loop actions and object motions, each edge case a row: the order of equal
// times, what a wait without dispatch fires, replacing and cancelling, the list scripts read,
// the move's speed and pause, motions of deleted objects, counted actions, the cap on a script's
// posts, and the id counter's wrap.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "foundation/values/value.h"
#include "objects/object/object.h"
#include "platform/host/host_time.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "script/exec_context.h"
#include "script/parameter.h"
#include "script/result_variable.h"
#include "script/variable.h"
#include "testing/test_text.h"

namespace
{

// The caller owns the returned reference; the tests hand it to an RyOwned holder, which lets go of
// it at the end of its scope.
RyNameRef Name(const char *text)
{
    RyNameRef name = nullptr;
    EXPECT_TRUE(
        RyNameCreateWithNativeChars(text, uint32_t(std::char_traits<char>::length(text)), name));
    return name;
}

RyValueRef Text(const char *text)
{
    RyStringRef string = nullptr;
    EXPECT_TRUE(RyStringCreateWithCString(text, string));
    return RyValueOf(string);
}

// Logs every message it receives: "name" and its parameter count, one word per message.
class Receiver : public RyObject
{
  public:
    std::string log;
    RyExecStatus HandleMessage(RyHandlerKind, RyNameRef message, RyParameter *parameters,
                               RyObject *) override
    {
        // Parameters arrive as a linked list, so they are counted by walking it. A message "m"
        // with two parameters is logged as "m/2", and one without any as plain "m".
        int count = 0;
        for (RyParameter *parameter = parameters; parameter != nullptr;
             parameter = parameter->GetNext())
            count++;
        if (!log.empty()) log += ' ';
        log += Utf8(RyNameGetString(message));
        if (count != 0) log += "/" + std::to_string(count);
        return kRyExecStatusNormal;
    }
};

// Makes the id counter public, so a test can set it just below its wrap instead of posting
// billions of messages.
class Screen : public RyScreenContext
{
  public:
    using RyScreenContext::m_message_id;
};

// Members are destroyed in reverse order: the screen goes first, while the receivers its entries
// point at still exist, and the root goes last, after the objects it owns.
struct Fixture
{
    RyObject root;
    Receiver a, b;
    Screen screen;
    Fixture()
    {
        a.SetOwner(&root);
        b.SetOwner(&root);
    }
    // The clock offset is global and outlives the fixture. Without this reset, the seconds one row
    // steps forward would carry over into the next.
    ~Fixture() { HostTimeSetTestOffset(0); }
    RyObjectHandle *A() { return a.GetHandle(); }
    // Adds an entry with its own name reference.
    void Add(RyObjectHandle *target, const char *name, double time, uint32_t id,
             RyValueRef parameters = nullptr)
    {
        RyOwned<RyName> made(Name(name));
        ASSERT_TRUE(screen.AddPendingMessage(target, made, time, id, parameters));
    }
    void Pump(bool dispatch)
    {
        // The time is read once and used for every pass. A message put off to a later moment is
        // then not due again in this pump, and the loop can end.
        double now = RyScreenGetCurrentTime(), next = now + 60;
        while (screen.HandlePendingMessages(now, next, dispatch))
        {
        }
    }
    void Step(int64_t milliseconds)
    {
        // Moves the test clock forward without sleeping. Steps add up, so two steps of 500 and 600
        // put it 1.1 seconds ahead.
        HostTimeSetTestOffset(HostTimeGetTestOffset() + milliseconds);
    }
};

struct Row
{
    const char *name;
    std::function<void(Fixture &)> run;
};

const Row kRows[] = {
    {"equal times fire in the order added",
     [](Fixture &f)
     {
         // One second in the past, so that even the entry half a second later is already due and a
         // single pump fires all three. That entry is added first, to show that time comes before
         // order of adding.
         double now = RyScreenGetCurrentTime() - 1;
         f.Add(f.A(), "later", now + 0.5, 3);
         f.Add(f.A(), "one", now, 1);
         f.Add(f.A(), "two", now, 2);
         f.Pump(true);
         EXPECT_EQ(f.a.log, "one two later");
     }},
    {"without dispatch only the engine's own fire, and idle is put off",
     [](Fixture &f)
     {
         // Id 0 marks an engine message and any other id a script's. All three entries are equally
         // overdue, so only the kind of message decides what happens to each.
         double past = RyScreenGetCurrentTime() - 1;
         // The idle rate is a global in milliseconds, so the row puts 200 back at its end. At 500
         // the idle message moves to half a second from now, behind the script message that is
         // still overdue; the check for 0.4 leaves some slack.
         RyIdleRate = 500;
         f.Add(f.A(), "idle", past, 0);
         f.Add(f.A(), "script", past, 7);
         f.Add(f.A(), "engine", past, 0);
         f.Pump(false);
         EXPECT_EQ(f.a.log, "engine");
         ASSERT_EQ(f.screen.PendingMessageCount(), 2u);
         // The script message is still due; idle now waits its rate.
         const RyPendingMessage &next = f.screen.GetTimedMessages()[0];
         EXPECT_EQ(next.id, 7u);
         const RyPendingMessage &idle = f.screen.GetTimedMessages()[1];
         EXPECT_EQ(Utf8(RyNameGetString(idle.message)), "idle");
         EXPECT_GE(idle.fire_time, RyScreenGetCurrentTime() + 0.4);
         RyIdleRate = 200;
     }},
    {"an idle rate of 0 does not keep the walk going",
     [](Fixture &f)
     {
         // At rate 0 the idle message is put off by nothing and is due again at once. The call
         // must still answer false, or a loop such as Pump would never end. That is why it is
         // called once here, without Pump.
         RyIdleRate = 0;
         f.Add(f.A(), "idle", RyScreenGetCurrentTime() - 1, 0);
         double now = RyScreenGetCurrentTime(), next = now + 60;
         EXPECT_FALSE(f.screen.HandlePendingMessages(now, next, false));
         EXPECT_EQ(f.screen.PendingMessageCount(), 1u);
         RyIdleRate = 200;
     }},
    {"with nothing due and no socket, the next wake-up is at most 60 seconds away",
     [](Fixture &f)
     {
         // The caller's wake-up, an hour away, has to be brought forward to 60 seconds.
         double now = RyScreenGetCurrentTime(), next = now + 3600;
         EXPECT_FALSE(f.screen.HandlePendingMessages(now, next, true));
         EXPECT_DOUBLE_EQ(next, now + 60);
     }},
    {"DelayMessage leaves one, at the new time",
     [](Fixture &f)
     {
         // The two names differ only in case and must count as the same message, so the second
         // call replaces the first. Its delay is 5000 milliseconds, and the check for 4.9 seconds
         // leaves room for the time that passes in between.
         RyOwned<RyName> lower(Name("tick")), upper(Name("TICK"));
         ASSERT_TRUE(f.screen.DelayMessage(f.A(), lower, 1000));
         ASSERT_TRUE(f.screen.DelayMessage(f.A(), upper, 5000));
         ASSERT_EQ(f.screen.PendingMessageCount(), 1u);
         EXPECT_GE(f.screen.GetTimedMessages()[0].fire_time, RyScreenGetCurrentTime() + 4.9);
     }},
    {"CancelMessages with a value takes only that very value",
     [](Fixture &f)
     {
         // Two values with the same text but separate identities. The second message also carries
         // the first value, but as its second parameter, and it survives: "m/2" in the log shows
         // that the message with two parameters is the one left.
         RyOwned<RyValue> first(Text("x")), second(Text("x"));
         RyOwned<RyName> name(Name("m"));
         ASSERT_TRUE(f.screen.QueueMessage(f.A(), name, first, nullptr));
         ASSERT_TRUE(f.screen.QueueMessage(f.A(), name, second, first));
         f.screen.CancelMessages(f.A(), name, first);
         ASSERT_EQ(f.screen.PendingMessageCount(), 1u);
         f.Pump(true);
         EXPECT_EQ(f.a.log, "m/2");
     }},
    {"the pending list omits the engine's own messages",
     [](Fixture &f)
     {
         // The long name becomes the last field of the listed line. The temporary holder lives
         // until the end of this statement, so the string is valid throughout the call.
         f.a.SetLongName(RyValueAs<RyString>(RyOwned<RyValue>(Text("button 1")).get()));
         f.Add(f.A(), "engine", 10, 0);
         RyOwned<RyName> name(Name("script"));
         ASSERT_TRUE(f.screen.PostScriptMessage(f.A(), name, 12.5, nullptr));
         RyExecContext context;
         RyOwned<RyString> text;
         ASSERT_TRUE(f.screen.ListPendingMessages(context, text.out()));
         // The fields are id, time, message and the target's long id. The time is listed as it was
         // posted, and the engine's entry at time 10 doesn't appear although it comes earlier.
         EXPECT_EQ(Utf8(text.get()), "1,12.5,script,button 1");
     }},
    {"the id counter skips 0 when it wraps",
     [](Fixture &f)
     {
         // The next id would be 0, which marks engine messages. A script's post with that id would
         // drop out of the pending list, so the counter goes on to 1.
         f.screen.m_message_id = UINT32_MAX;
         RyOwned<RyName> name(Name("m"));
         ASSERT_TRUE(f.screen.PostScriptMessage(f.A(), name, 0, nullptr));
         EXPECT_EQ(f.screen.GetTimedMessages()[0].id, 1u);
     }},
    {"a script's post is refused at 65,535 pending, and gives its id as the result",
     [](Fixture &f)
     {
         // Filled to one below the limit with entries that bring their own id 0 and so leave the
         // counter alone. The first post takes the last place with id 1, and the second is refused
         // without changing the count.
         for (int i = 0; i < 65534; i++)
             f.Add(f.A(), "m", 0, 0);
         RyOwned<RyName> name(Name("m"));
         ASSERT_TRUE(f.screen.PostScriptMessage(f.A(), name, 0, nullptr));
         RyOwned<RyString> result;
         ASSERT_TRUE(RyExecContext().ConvertToString(RyTheResult->GetValueRef(), result.out()));
         EXPECT_EQ(Utf8(result.get()), "1");
         EXPECT_FALSE(f.screen.PostScriptMessage(f.A(), name, 0, nullptr));
         EXPECT_EQ(f.screen.PendingMessageCount(), 65535u);
     }},
    {"a move of length 400 at speed 200 takes two seconds",
     [](Fixture &f)
     {
         // The path is 300 across and then 100 down, 400 in all, and at 200 per second that takes
         // 2 seconds. A duration of 0 asks for this calculation, and the result comes back through
         // the same variable.
         RyMoveSpeed = 200;
         const RyPoint path[] = {{0, 0}, {300, 0}, {300, 100}};
         double duration = 0;
         ASSERT_TRUE(f.screen.AddMove(f.A(), path, 3, duration, false));
         EXPECT_DOUBLE_EQ(duration, 2.0);
     }},
    {"pausing motions for three seconds delays the arrival by three",
     [](Fixture &f)
     {
         const RyPoint path[] = {{0, 0}, {100, 0}};
         // A move of one second, locked for three. Half a second after the release it must be
         // about halfway, at 50, with a tolerance of 2 for real time passing during the test.
         // Another 0.6 seconds takes it past its end, and only then is moveStopped sent.
         double duration = 1, next = 0;
         ASSERT_TRUE(f.screen.AddMove(f.A(), path, 2, duration, false));
         f.screen.SetLockMoves(true);
         f.Step(3000);
         f.screen.SetLockMoves(false);
         f.Step(500);
         f.screen.HandleMoves(RyScreenGetCurrentTime(), next);
         EXPECT_NEAR(f.a.GetRect().x, 50, 2);
         EXPECT_EQ(f.a.log, "");
         f.Step(600);
         f.screen.HandleMoves(RyScreenGetCurrentTime(), next);
         EXPECT_EQ(f.a.GetRect().x, 100);
         EXPECT_EQ(f.a.log, "moveStopped");
         EXPECT_FALSE(f.screen.HasMoves());
     }},
    {"a motion of a deleted object is dropped without moveStopped",
     [](Fixture &f)
     {
         Receiver *doomed = new Receiver;
         doomed->SetOwner(&f.root);
         // The test keeps its own reference, because the handle is still needed after the object
         // has been deleted.
         RyObjectHandle *handle = RyObjectHandle::Retain(doomed->GetHandle());
         const RyPoint path[] = {{0, 0}, {10, 0}};
         // One millisecond, so after the 100 millisecond step the move is long over and a living
         // object would have been told that it stopped.
         double duration = 0.001, next = 0;
         ASSERT_TRUE(f.screen.AddMove(handle, path, 2, duration, false));
         delete doomed;
         f.Step(100);
         f.screen.HandleMoves(RyScreenGetCurrentTime(), next);
         EXPECT_FALSE(f.screen.HasMoves());
         RyObjectHandle::Release(handle);
     }},
    {"a move lists its object by long id; stopping it can jump to its end, and says nothing",
     [](Fixture &f)
     {
         // Path points place the object's centre. For a 10 by 20 rectangle, the end point 105,210
         // gives a left of 105 - 5 = 100 and a top of 210 - 10 = 200.
         f.a.SetRect({0, 0, 10, 20});
         const RyPoint path[] = {{5, 10}, {105, 10}, {105, 210}};
         double duration = 10;
         ASSERT_TRUE(f.screen.AddMove(f.A(), path, 3, duration, false));
         RyOwned<RyString> moving;
         ASSERT_TRUE(f.screen.ListMoves(moving.out()));
         EXPECT_EQ(Utf8(moving.get()), "control id 0 of the templateControl");
         f.screen.StopMove(f.A(), true);
         EXPECT_EQ(f.a.GetRect().x, 100);
         EXPECT_EQ(f.a.GetRect().y, 200);
         EXPECT_FALSE(f.screen.HasMoves());
         EXPECT_EQ(f.a.log, "");
     }},
    {"an action added twice runs until it is removed twice",
     [](Fixture &f)
     {
         int runs = 0;
         auto count = [](void *context) { ++*static_cast<int *>(context); };
         RyRunloopAction *first, *second;
         ASSERT_TRUE(f.screen.AddRunloopAction(count, &runs, first));
         ASSERT_TRUE(f.screen.AddRunloopAction(count, &runs, second));
         // The same function with the same context gives back the same action, which counts how
         // often it was added. After the first removal it still runs once per pass, and after the
         // second not at all, so the total stays 1.
         EXPECT_EQ(first, second);
         f.screen.RemoveRunloopAction(first);
         f.screen.DoRunloopActions();
         EXPECT_EQ(runs, 1);
         f.screen.RemoveRunloopAction(second);
         f.screen.DoRunloopActions();
         EXPECT_EQ(runs, 1);
     }},
};

TEST(TimedMessages, EdgeCases)
{
    for (const Row &row : kRows)
    {
        SCOPED_TRACE(row.name);
        // Each row gets a new fixture, so pending messages, moves and logs never carry over from
        // one row to the next.
        Fixture fixture;
        row.run(fixture);
    }
}

TEST(TimedMessages, DeadTargetsAndReferences)
{
    Fixture f;
    RyObjectHandle *held;
    {
        Receiver doomed;
        doomed.SetOwner(&f.root);
        held = RyObjectHandle::Retain(doomed.GetHandle());
        f.Add(held, "m", 0, 0);
        // Three references: the object's own, the one held here and the pending entry's. The end
        // of this scope takes away the object's, and firing the message takes away the entry's,
        // which leaves the 1 checked below.
        EXPECT_EQ(held->count, 3u);
    }
    // Due for a dead object: dropped silently, and the entry's reference goes with it.
    f.Pump(true);
    EXPECT_EQ(f.screen.PendingMessageCount(), 0u);
    EXPECT_EQ(held->count, 1u);
    RyObjectHandle::Release(held);
}

TEST(AbortKey, OnePressStopsOnce)
{
    // The pressed state is static and shared by all screens, so this test needs it clear at the
    // start. Asking for it also clears it, which is why the second question after one press is
    // answered with false.
    EXPECT_FALSE(RyScreenContext::AbortKeyPressed());
    RyScreenContext::SetAbortKeyPressed();
    EXPECT_TRUE(RyScreenContext::AbortKeyPressed());
    EXPECT_FALSE(RyScreenContext::AbortKeyPressed());
}

} // namespace
