// Input to a stack's window, end to end: window messages put on the host queue go through the
// pump and the window procedure to the dispatch root, which finds the stack by its window, and on
// to the button under the mouse or the card; the engine's event queue reaches the same stack
// operations. The button and the root log what they receive.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "objects/dispatch/dispatch.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/globals.h"
#include "platform/host/host_messages.h"
#include "platform/linux/window_proc.h"
#include "platform/linux/windows_screen.h"
#include "stack/card/click_records.h"
#include "stack/tests/stack_test_support.h"

namespace
{

// A button that takes every message it gets.
class LoggedButton : public TestControl
{
  public:
    // Answering normal ends the message here. A message the button gets is logged once as "button
    // ..." and does not turn up again as "root ...".
    RyExecStatus HandleMessage(RyHandlerKind, RyNameRef message, RyParameter *parameters,
                               RyObject *) override
    {
        MessageLog().push_back("button " + LogLine(message, parameters));
        return kRyExecStatusNormal;
    }
};

// Sets up a 300 × 200 stack with one button over x 10 to 59 and y 10 to 29. In the tests 20,15 is
// therefore on the button and 200,150 on the bare card, whose messages the root logs.
class WindowInput : public StackFixture
{
  protected:
    RyWindowsScreen screen;
    LoggedButton *button = nullptr;
    void *window = nullptr;

    void SetUp() override
    {
        StackFixture::SetUp();
        ASSERT_TRUE(screen.Open());
        // Drops whatever the queue holds once the screen is open, so that a test pumps only what
        // was posted after this.
        HostMessagesClear();
        RyDispatcher = new RyDispatch;
        stack->SetRect({0, 0, 300, 200});
        button = new LoggedButton;
        button->SetId(stack->NextObjectId());
        button->SetRect({10, 10, 50, 20});
        card->AttachControl(button, nullptr);
        stack->OpenWindow(kRyStackModeTopLevel);
        ASSERT_NE(stack->GetWindow(), nullptr);
        // Kept apart from the stack because the stack gives no window while it is minimised, and
        // the restoring message still has to be posted to this handle.
        window = stack->GetWindow()->handle;
        RyDispatcher->AppendInternalStack(stack);
        // Opening the stack may log messages of its own; the tests compare whole logs, so they
        // start from an empty one.
        MessageLog().clear();
    }
    void TearDown() override
    {
        HostMessagesClear();
        // The input state, the mouse control and the dispatcher are globals. What a test leaves in
        // them would carry over to the next one, for instance a click count that turns a first
        // press into a later one of a chain.
        RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, nullptr);
        RyObjectHandle::AssignFromObject(RyInputState.click_stack, nullptr);
        RyObjectHandle::AssignFromObject(RyMouseControl, nullptr);
        RyInputState.click_count = 0;
        RyInputState.buttons = 0;
        RyWindowProcReset();
        // The stack leaves the dispatcher before the dispatcher is deleted, and its window closes
        // after that.
        RyDispatcher->RemoveInternalStack(stack);
        delete RyDispatcher;
        RyDispatcher = nullptr;
        stack->CloseWindow();
        StackFixture::TearDown();
    }
    // Packs the point as a mouse message has it, x in the low 16 bits and y in the next 16: 20,15
    // becomes 0x000F0014. The casts to uint16_t keep the sign bits of a negative x from running
    // into y. Other messages use x for whatever their low word means.
    void Post(uint32_t message, uint64_t wparam, int16_t x = 0, int16_t y = 0)
    {
        int64_t lparam = int64_t(uint16_t(y)) << 16 | uint16_t(x);
        ASSERT_TRUE(HostMessagesPost(window, message, wparam, lparam));
    }
    // Every queued message through the pump, one a pass.
    void Pump()
    {
        HostMessage message;
        // The peek only looks and leaves the message for Wait to take. The limit of 32 passes ends
        // the loop if a message is never taken. Input the screen itself holds back is not counted
        // here.
        for (int pass = 0; pass < 32 && HostMessagesPeek(message, 0, 0, false); pass++)
            screen.Wait(0, true, false);
    }
    static std::vector<std::string> Log() { return MessageLog(); }
};

using Lines = std::vector<std::string>;

// The pointer enters the stack first, which the root hears, and then the button. The mouseMove at
// the end comes from the release: only one move was posted.
TEST_F(WindowInput, AClickOnTheButtonReachesTheButton)
{
    Post(kHostMessageMouseMove, 0, 20, 15);
    Post(kHostMessageLeftButtonDown, 0, 20, 15);
    Post(kHostMessageLeftButtonUp, 0, 20, 15);
    Pump();
    EXPECT_EQ(Log(), (Lines{"root mouseEnter", "button mouseEnter", "button mouseMove 20 15",
                            "button mouseDown 1", "button mouseUp 1", "button mouseMove 20 15"}));
}

// The button hears its leave before the move on the card is reported. The right button is number
// 3, and with no control under the pointer its messages go to the root.
TEST_F(WindowInput, LeavingTheButtonAndClickingTheCard)
{
    Post(kHostMessageMouseMove, 0, 20, 15);
    Post(kHostMessageMouseMove, 0, 200, 150);
    Post(kHostMessageRightButtonDown, 0, 200, 150);
    Post(kHostMessageRightButtonUp, 0, 200, 150);
    Pump();
    EXPECT_EQ(Log(), (Lines{"root mouseEnter", "button mouseEnter", "button mouseMove 20 15",
                            "button mouseLeave", "root mouseMove 200 150", "root mouseDown 3",
                            "root mouseUp 3", "root mouseMove 200 150"}));
}

// The second press arrives as a double-click message in place of a button-down one, and the
// release after it becomes mouseDoubleUp. Only the last two lines are compared, as the single
// click before them has its own test.
TEST_F(WindowInput, ADoubleClickOnTheButton)
{
    Post(kHostMessageMouseMove, 0, 20, 15);
    Post(kHostMessageLeftButtonDown, 0, 20, 15);
    Post(kHostMessageLeftButtonUp, 0, 20, 15);
    Post(kHostMessageLeftButtonDoubleClick, 0, 20, 15);
    Post(kHostMessageLeftButtonUp, 0, 20, 15);
    Pump();
    Lines log = Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(Lines(log.end() - 2, log.end()),
              (Lines{"button mouseDoubleDown 1", "button mouseDoubleUp 1"}));
}

// The key-down message brings only the key; the text comes in the character message behind it. The
// release brings no character at all, yet keyUp must name the same "a" as keyDown.
TEST_F(WindowInput, TheCharacterAKeyGaveIsTheKeyDownsText)
{
    Post(kHostMessageKeyDown, 'A');
    Post(kHostMessageChar, 'a');
    Post(kHostMessageKeyUp, 'A');
    Pump();
    Lines log = Log();
    // The release carries the character its key gave.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].rfind("root rawKeyDown ", 0), 0u);
    EXPECT_EQ(log[1], "root keyDown a");
    EXPECT_EQ(log[2].rfind("root rawKeyUp ", 0), 0u);
    EXPECT_EQ(log[3], "root keyUp a");
}

// A key message's lParam: the repeat count, and bit 30 when the key was already down.
int64_t KeyParam(uint32_t count, bool was_down)
{
    // KeyParam(3, true) is 0x40000003. The count is not masked, so it has to fit in the low 16
    // bits.
    return int64_t(count) | (was_down ? int64_t(1) << 30 : 0);
}

// "down"/"up" with the key code, or the text when the key gave one.
Lines KeyEvents(const Lines &log)
{
    // Keeps only the root's raw key lines and cuts off the 16 characters of "root rawKeyDown " or
    // the 14 of "root rawKeyUp ": "root rawKeyDown 65361" becomes "down 65361". Lines with a key's
    // text, such as "root keyDown a", are dropped.
    Lines events;
    for (const std::string &line : log)
    {
        if (line.rfind("root rawKeyDown ", 0) == 0)
            events.push_back("down " + line.substr(16));
        else if (line.rfind("root rawKeyUp ", 0) == 0)
            events.push_back("up " + line.substr(14));
    }
    return events;
}

// A repeat count of n gives n downs with an up between each two. The last up follows at once if
// the key was already down, and waits for the release if the press is fresh: a count of 3 gives
// five events on a fresh press, and a count of 2 gives four on a held key.
TEST_F(WindowInput, KeysByTheirRepeatCountAltAndDeadKeys)
{
    const struct
    {
        const char *name;
        // The window in these is null because the loop posts each one to the fixture's window and
        // takes only the message, wParam and lParam from here.
        std::vector<HostMessage> messages;
        // A key to mark as down before the row's messages are posted, or 0 for none.
        uint16_t held;
        Lines events;
    } rows[] = {
        {"a fresh press keeps its up for the release",
         {{nullptr, kHostMessageKeyDown, 0x25, KeyParam(1, false), 0},
          {nullptr, kHostMessageKeyUp, 0x25, KeyParam(1, true), 0}},
         0,
         {"down 65361", "up 65361"}},
        {"each auto-repeat is a down and an up",
         {{nullptr, kHostMessageKeyDown, 0x25, KeyParam(2, true), 0}},
         0,
         {"down 65361", "up 65361", "down 65361", "up 65361"}},
        {"a repeat count of three on a fresh press",
         {{nullptr, kHostMessageKeyDown, 0x25, KeyParam(3, false), 0}},
         0,
         {"down 65361", "up 65361", "down 65361", "up 65361", "down 65361"}},
        {"a repeat count of zero sends nothing",
         {{nullptr, kHostMessageKeyDown, 0x25, KeyParam(0, false), 0}},
         0,
         {}},
        {"control by itself is ignored",
         {{nullptr, kHostMessageKeyDown, kHostKeyControl, KeyParam(1, false), 0}},
         0,
         {}},
        {"a letter under Alt alone is the window system's, Alt itself is not",
         {{nullptr, kHostMessageSysKeyDown, kHostKeyAlt, KeyParam(1, false), 0},
          {nullptr, kHostMessageSysKeyDown, 'F', KeyParam(1, false), 0},
          {nullptr, kHostMessageSysChar, 'f', KeyParam(1, false), 0},
          {nullptr, kHostMessageSysKeyUp, 'F', KeyParam(1, true), 0}},
         kHostKeyAlt,
         {"down 65513"}},
        {"an accent and the letter it goes on are one character",
         {{nullptr, kHostMessageKeyDown, 0xDE, KeyParam(1, false), 0},
          {nullptr, kHostMessageDeadChar, 0xB4, KeyParam(1, false), 0},
          {nullptr, kHostMessageKeyUp, 0xDE, KeyParam(1, true), 0},
          {nullptr, kHostMessageKeyDown, 'E', KeyParam(1, false), 0},
          {nullptr, kHostMessageChar, 0xE9, KeyParam(1, false), 0},
          {nullptr, kHostMessageKeyUp, 'E', KeyParam(1, true), 0}},
         0,
         {"down 233", "up 233"}},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        if (row.held != 0) HostMessagesSetKeyDown(row.held, true);
        // The window system puts the character a key gives right behind it: each key goes
        // through the pump with its character before the next key is typed.
        for (size_t i = 0; i < row.messages.size(); i++)
        {
            const HostMessage &message = row.messages[i];
            ASSERT_TRUE(HostMessagesPost(window, message.message, message.wparam, message.lparam));
            // The range from the plain character to the system dead character also takes in the
            // two system key messages, so these are excluded by name. In the accent row the
            // key-down of 0xDE is not pumped, since its dead character comes next; that one is
            // pumped, since a key-up follows it.
            bool character_follows = i + 1 < row.messages.size() &&
                                     row.messages[i + 1].message >= kHostMessageChar &&
                                     row.messages[i + 1].message <= kHostMessageSysDeadChar &&
                                     row.messages[i + 1].message != kHostMessageSysKeyDown &&
                                     row.messages[i + 1].message != kHostMessageSysKeyUp;
            if (!character_follows) Pump();
        }
        // A key posted down and never up stays held: every row starts with none.
        for (uint32_t key : {kHostKeyShift, kHostKeyControl, kHostKeyAlt})
            HostMessagesSetKeyDown(key, false);
        EXPECT_EQ(KeyEvents(Log()), row.events);
        MessageLog().clear();
        // Each row starts with the window procedure reset, as each test does, so that no key or
        // accent of one row acts on the next.
        RyWindowProcReset();
    }
}

TEST_F(WindowInput, ACharacterFromTheInputMethodIsTypedLikeAKeys)
{
    // The x of 1 lands in the low word of the lParam, where a key message has its repeat count.
    Post(kHostMessageImeChar, 0x304B, 1);
    Pump();
    Lines log = Log();
    // The bytes are U+304B in UTF-8. The raw key code is the character with 0x1000000 added,
    // 16789579, and this one message gives both the down and the up.
    EXPECT_NE(std::find(log.begin(), log.end(), "root keyDown \xE3\x81\x8B"), log.end());
    std::string code = std::to_string(0x1000000 | 0x304B);
    EXPECT_EQ(KeyEvents(log), (Lines{"down " + code, "up " + code}));
}

// One pass sends one key down and puts the remainder back as a single record with a smaller count,
// 3 to 2 to 1, so a long repeat cannot hold up a pass.
TEST_F(WindowInput, ACharacterRepeatedThreeTimesLeavesTheRestQueued)
{
    ASSERT_TRUE(HostMessagesPost(window, kHostMessageKeyDown, 'X', KeyParam(3, false)));
    ASSERT_TRUE(HostMessagesPost(window, kHostMessageChar, 'x', KeyParam(3, false)));
    screen.Wait(0, true, false);
    EXPECT_EQ(KeyEvents(Log()), (Lines{"down 120"}));
    // Fatal, because the next line reads the front of the queue and there must be one.
    ASSERT_EQ(screen.GetPendingInput().size(), 1u);
    // The low 16 bits are the repeat count; the bits above them are flags and are left out of the
    // comparison.
    EXPECT_EQ(screen.GetPendingInput().front().lparam & 0xFFFF, 2);
    // The next dispatching pass replays the rest, which splits once more.
    screen.Wait(0, true, false);
    screen.Wait(0, true, false);
    EXPECT_EQ(KeyEvents(Log()), (Lines{"down 120", "down 120", "down 120"}));
    EXPECT_TRUE(screen.GetPendingInput().empty());
}

TEST_F(WindowInput, ThePointerOverTheWindowMakesItsStackTheMouseStack)
{
    // Over the frame, the window system's own cursor: nothing for the stack.
    ASSERT_TRUE(HostMessagesPost(window, kHostMessageSetCursor, 0, 2));
    Pump();
    EXPECT_EQ(RyObjectHandle::Get(RyInputState.mouse_stack), nullptr);
    // The second message finds the stack already the mouse stack and must not log another
    // mouseEnter.
    for (int times = 0; times < 2; times++)
        ASSERT_TRUE(HostMessagesPost(window, kHostMessageSetCursor, 0, kHostHitClient));
    Pump();
    EXPECT_EQ(RyObjectHandle::Get(RyInputState.mouse_stack), stack);
    EXPECT_EQ(Log(), (Lines{"root mouseEnter"}));
}

TEST_F(WindowInput, TheTrackingTimerNoticesThePointerLeftTheWindow)
{
    ASSERT_TRUE(HostMessagesPost(window, kHostMessageSetCursor, 0, kHostHitClient));
    Pump();
    MessageLog().clear();
    // The pointer of a screen without a window system rests at the origin.
    RyScreenContext &context = RyScreenContextGet();
    // This rectangle contains the origin, so the check finds the pointer inside and the stack
    // stays the mouse stack without a message.
    context.SetWindowGeometry(*stack->GetWindow(), {0, 0, 300, 200});
    ASSERT_TRUE(HostMessagesPost(window, kHostMessageTimer, 0, 0));
    Pump();
    EXPECT_EQ(RyObjectHandle::Get(RyInputState.mouse_stack), stack);
    EXPECT_EQ(Log(), Lines{});
    context.SetWindowGeometry(*stack->GetWindow(), {200, 200, 300, 200});
    // The same message the timer's tick uses to ask where the pointer is. The window now starts at
    // 200,200, so the pointer at the origin is outside and the leave is sent.
    ASSERT_TRUE(HostMessagesPost(window, kHostMessageApp, 0, 0));
    Pump();
    EXPECT_EQ(RyObjectHandle::Get(RyInputState.mouse_stack), nullptr);
    EXPECT_EQ(Log(), (Lines{"root mouseLeave"}));
}

TEST_F(WindowInput, WhileThePointerIsOverTheWindowATimerKeepsAsking)
{
    RyScreenContext &context = RyScreenContextGet();
    context.SetWindowGeometry(*stack->GetWindow(), {0, 0, 300, 200});
    EXPECT_FALSE(screen.IsTrackingMouse());
    ASSERT_TRUE(HostMessagesPost(window, kHostMessageSetCursor, 0, kHostHitClient));
    Pump();
    EXPECT_TRUE(screen.IsTrackingMouse());
    // The tick asks through the hidden window; with the pointer still inside, the next timer
    // starts.
    HostMessage tick;
    // Nothing is posted here: the wait ends because the timer started by the pointer's arrival
    // puts its own message on the queue.
    ASSERT_EQ(HostMessagesWait(2000, nullptr, nullptr, 0), kHostWaitMessage);
    // The range holds just the tick's message, and the false leaves it queued, so that the Pump
    // below still handles it.
    ASSERT_TRUE(HostMessagesPeek(tick, kHostMessageApp, kHostMessageApp, false));
    EXPECT_EQ(tick.window, screen.GetHiddenWindow());
    Pump();
    EXPECT_TRUE(screen.IsTrackingMouse());
    EXPECT_EQ(RyObjectHandle::Get(RyInputState.mouse_stack), stack);
    // Once the pointer is outside, the next tick ends the tracking with a mouse leave.
    context.SetWindowGeometry(*stack->GetWindow(), {200, 200, 300, 200});
    MessageLog().clear();
    ASSERT_EQ(HostMessagesWait(2000, nullptr, nullptr, 0), kHostWaitMessage);
    Pump();
    EXPECT_FALSE(screen.IsTrackingMouse());
    EXPECT_EQ(Log(), (Lines{"root mouseLeave"}));
}

// The double press keeps the number the single press has, and with the pointer on the bare card
// both lines are the root's.
TEST_F(WindowInput, ARightDoubleClickIsButtonThree)
{
    Post(kHostMessageMouseMove, 0, 200, 150);
    Post(kHostMessageRightButtonDown, 0, 200, 150);
    Post(kHostMessageRightButtonUp, 0, 200, 150);
    Post(kHostMessageRightButtonDoubleClick, 0, 200, 150);
    Post(kHostMessageRightButtonUp, 0, 200, 150);
    Pump();
    Lines log = Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(Lines(log.end() - 2, log.end()),
              (Lines{"root mouseDoubleDown 3", "root mouseDoubleUp 3"}));
}

TEST_F(WindowInput, PressesMadeWhileAWaitDoesNotDispatchComeAfterwardsInOrder)
{
    Post(kHostMessageMouseMove, 0, 20, 15);
    Post(kHostMessageLeftButtonDown, 0, 20, 15);
    Post(kHostMessageLeftButtonUp, 0, 20, 15);
    Post(kHostMessageRightButtonDown, 0, 20, 15);
    Post(kHostMessageRightButtonUp, 0, 20, 15);
    HostMessage message;
    // With dispatching off, Wait takes messages from the host queue and stores them as pending
    // input, so the loop ends with five records held and nothing logged.
    for (int pass = 0; pass < 8 && HostMessagesPeek(message, 0, 0, false); pass++)
        screen.Wait(0, false, false);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(screen.GetPendingInput().size(), 5u);
    // The queue empties on the next dispatching pass, one record a pass.
    for (int pass = 0; pass < 8 && !screen.GetPendingInput().empty(); pass++)
        screen.Wait(0, true, false);
    // Five records give nine lines: the move gives three, each press one, and each release its
    // mouseUp and a mouseMove. The button number, 1 or 3, shows that the order was kept.
    EXPECT_EQ(Log(), (Lines{"root mouseEnter", "button mouseEnter", "button mouseMove 20 15",
                            "button mouseDown 1", "button mouseUp 1", "button mouseMove 20 15",
                            "button mouseDown 3", "button mouseUp 3", "button mouseMove 20 15"}));
}

TEST_F(WindowInput, AKeyWithoutACharacterIsReleasedWithoutText)
{
    Post(kHostMessageKeyDown, 0x70);
    Post(kHostMessageKeyUp, 0x70);
    Pump();
    Lines log = Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().rfind("root rawKeyUp ", 0), 0u);
    // The prefix is tested from the start of the line, so "root rawKeyUp" does not match and only
    // a release with text would fail.
    for (const std::string &line : log)
        EXPECT_NE(line.rfind("root keyUp", 0), 0u) << line;
}

// The host has no message for a third press: it arrives as a plain button-down, and the screen has
// to tell from the time and the distance to the double click that it goes on with the chain.
TEST_F(WindowInput, APressSoonAfterADoubleClickCloseByIsATripleClick)
{
    const struct
    {
        const char *name;
        // Where the third press lands; the double click was at 20,15, so 24 is four pixels to the
        // right.
        int16_t x;
        bool triple;
    } rows[] = {
        {"at the same point", 20, true},
        {"four pixels away", 24, false},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        Post(kHostMessageMouseMove, 0, 20, 15);
        Post(kHostMessageLeftButtonDown, 0, 20, 15);
        Post(kHostMessageLeftButtonUp, 0, 20, 15);
        Post(kHostMessageLeftButtonDoubleClick, 0, 20, 15);
        Post(kHostMessageLeftButtonUp, 0, 20, 15);
        Post(kHostMessageLeftButtonDown, 0, row.x, 15);
        Pump();
        // Asked while the third press is still held, before its release is posted.
        EXPECT_EQ(screen.IsTripleClick(), row.triple);
        Post(kHostMessageLeftButtonUp, 0, row.x, 15);
        // The next single press starts a new chain.
        Post(kHostMessageLeftButtonDown, 0, row.x, 15);
        Post(kHostMessageLeftButtonUp, 0, row.x, 15);
        Pump();
        EXPECT_FALSE(screen.IsTripleClick());
    }
}

// From a press at 20,15 the move to 23,18 is three pixels each way and starts nothing. The next
// moves go to 24 and then 40 across, and by then exactly one dragStart must have come, however
// many moves follow.
TEST_F(WindowInput, AHeldPressStartsADragOnceItMovesFarEnough)
{
    Post(kHostMessageMouseMove, 0, 20, 15);
    Post(kHostMessageLeftButtonDown, 0, 20, 15);
    Post(kHostMessageMouseMove, 0, 23, 18);
    Pump();
    Lines near = Log();
    EXPECT_EQ(std::count(near.begin(), near.end(), "button dragStart"), 0);
    Post(kHostMessageMouseMove, 0, 24, 18);
    Post(kHostMessageMouseMove, 0, 40, 18);
    Post(kHostMessageLeftButtonUp, 0, 40, 18);
    // A move after the release starts nothing.
    Post(kHostMessageMouseMove, 0, 45, 18);
    Pump();
    Lines log = Log();
    // The log was not cleared after the first part, so this counts over the whole press.
    EXPECT_EQ(std::count(log.begin(), log.end(), "button dragStart"), 1);
    EXPECT_EQ(RyObjectHandle::Get(RyDragSource), button);
    // A global that TearDown does not clear, so the test does.
    RyObjectHandle::AssignFromObject(RyDragSource, nullptr);
}

// The step is in the upper 16 bits of the wParam as a signed value; -360 goes in as 0xFE98. Each
// message gives one key down whatever its size: -360 gives one and not three, and -1 is enough for
// one. Vertical steps give 65308 and 65309, horizontal ones 65310 and 65311.
TEST_F(WindowInput, OnlyTheDirectionOfAWheelStepCounts)
{
    Post(kHostMessageMouseMove, 0, 20, 15);
    // The wheel messages carry the point 0,0, yet they reach the button, because the earlier move
    // left the pointer on it.
    Post(kHostMessageMouseWheel, uint64_t(uint16_t(-360)) << 16);
    Post(kHostMessageMouseWheel, uint64_t(120) << 16);
    Post(kHostMessageMouseHorizontalWheel, uint64_t(uint16_t(-1)) << 16);
    Post(kHostMessageMouseHorizontalWheel, uint64_t(240) << 16);
    Pump();
    Lines log = Log();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(Lines(log.end() - 4, log.end()),
              (Lines{"button rawKeyDown 65308", "button rawKeyDown 65309",
                     "button rawKeyDown 65310", "button rawKeyDown 65311"}));
}

// On losing the focus the stack is suspended before the card hears focusOut, and it keeps the
// suspended state afterwards.
TEST_F(WindowInput, TheWindowLosingTheFocusSuspendsTheStack)
{
    Post(kHostMessageSetFocus, 0);
    Post(kHostMessageKillFocus, 0);
    Pump();
    // No control takes the focus, so the card hears it come itself, and go.
    EXPECT_EQ(Log(), (Lines{"root focusIn", "root suspendStack", "root focusOut"}));
    EXPECT_NE(stack->GetState() & kRyStackStateSuspended, 0u);
    // Another global that TearDown leaves as it is; it would otherwise go on naming this test's
    // stack.
    RyObjectHandle::AssignFromObject(RyFocusedStack, nullptr);
}

// Each size message is posted twice, and the log has one line for each pair: a stack that is
// already minimised or restored ignores the repeat.
TEST_F(WindowInput, MinimisingAndRestoringTheWindow)
{
    Post(kHostMessageSize, kHostSizeMinimized);
    Post(kHostMessageSize, kHostSizeMinimized);
    Pump();
    EXPECT_TRUE(stack->IsIconic());
    // A minimised stack has no window to draw or place over.
    EXPECT_EQ(stack->GetWindow(), nullptr);
    Post(kHostMessageSize, kHostSizeRestored);
    Post(kHostMessageSize, kHostSizeRestored);
    Pump();
    EXPECT_FALSE(stack->IsIconic());
    EXPECT_NE(stack->GetWindow(), nullptr);
    EXPECT_EQ(Log(), (Lines{"root iconifyStack", "root uniconifyStack"}));
}

TEST_F(WindowInput, AskingToCloseTheWindowClosesTheStackUnlessAHandlerKeepsIt)
{
    // The root stands for a script that handles closeStackRequest, which keeps the stack open.
    // When it passes the message on, below, the stack closes.
    root.answer = kRyExecStatusNormal;
    Post(kHostMessageClose, 0);
    Pump();
    EXPECT_EQ(Log(), (Lines{"root closeStackRequest"}));
    EXPECT_NE(stack->GetOpenCount(), 0u);
    root.answer = kRyExecStatusPass;
    Post(kHostMessageClose, 0);
    Pump();
    EXPECT_EQ(stack->GetOpenCount(), 0u);
    // From here on, TearDown included, the root no longer takes messages.
    root.answer = kRyExecStatusNotHandled;
}

TEST_F(WindowInput, APressOnAFieldMakesItTheClickField)
{
    auto *field = new TestControl(kRyTypeField);
    field->SetId(stack->NextObjectId());
    // Covers x 100 to 149 and y 100 to 119, clear of the button, so 110,105 presses the field and
    // 20,15 the button.
    field->SetRect({100, 100, 50, 20});
    card->AttachControl(field, nullptr);
    Post(kHostMessageMouseMove, 0, 110, 105);
    Post(kHostMessageLeftButtonDown, 0, 110, 105);
    Post(kHostMessageLeftButtonUp, 0, 110, 105);
    // A press on the button afterwards leaves the field as the click field.
    Post(kHostMessageMouseMove, 0, 20, 15);
    Post(kHostMessageLeftButtonDown, 0, 20, 15);
    Post(kHostMessageLeftButtonUp, 0, 20, 15);
    Pump();
    EXPECT_EQ(RyClickFieldGet(), field);
    EXPECT_EQ(RyClickStackGet(), stack);
    // The click records outlive the test and would still name this field.
    RyClickRecordsReset();
}

TEST_F(WindowInput, AWindowNoStackOwnsIsLeftAlone)
{
    // Only its address is used, as a window handle that belongs to no stack; the value is never
    // read.
    int other;
    ASSERT_TRUE(HostMessagesPost(&other, kHostMessageLeftButtonDown, 0, 0));
    ASSERT_TRUE(HostMessagesPost(&other, kHostMessageKeyDown, 'A', 0));
    Pump();
    EXPECT_TRUE(Log().empty());
}

TEST_F(WindowInput, QueuedEventsReachTheStack)
{
    struct Row
    {
        const char *name;
        // A plain function pointer, which a lambda without captures converts to; the stack is
        // therefore passed in as an argument.
        void (*post)(RyStack *stack);
        Lines expected;
    };
    // These skip the window procedure and post to the engine's own queue. In the second row the
    // key code arrives as given, 0x1F600 or 128512, without the 0x1000000 that a character from
    // the input method carries, and the one event gives both the down and the up.
    const Row rows[] = {
        {"a press and release over the button",
         [](RyStack *stack)
         {
             // Gaining the mouse gives mouseEnter and a mouseMove at the last known position. That
             // is 0,0 after the reset in the loop, which is off the button, so the root logs both;
             // the button comes in only with the move to 30,20.
             RyEventQueuePostMouseFocus(stack, 0, true);
             RyEventQueuePostMousePosition(stack, 0, 0, 30, 20);
             RyEventQueuePostMousePress(stack, 1000, 0, kRyMousePressed, 0);
             RyEventQueuePostMousePress(stack, 1010, 0, kRyMouseReleased, 0);
         },
         {"root mouseEnter", "root mouseMove 0 0", "button mouseEnter", "button mouseMove 30 20",
          "button mouseDown 1", "button mouseUp 1", "button mouseMove 30 20"}},
        {"a character above the BMP, down and up",
         [](RyStack *stack)
         { RyEventQueuePostKeyPress(stack, 0, 0x1F600, 0x1F600, kRyKeyDownAndUp); },
         {"root rawKeyDown 128512", "root keyDown \xF0\x9F\x98\x80", "root rawKeyUp 128512",
          "root keyUp \xF0\x9F\x98\x80"}},
        {"a wheel step each way, vertical first",
         [](RyStack *stack)
         {
             RyEventQueuePostMouseFocus(stack, 0, true);
             // One event carries both directions: the -360 comes out as 65308 and the 5 behind it
             // as 65311. Their sizes make no difference here either.
             RyEventQueuePostMouseWheel(stack, 0, 0, 5, -360);
         },
         {"root mouseEnter", "root mouseMove 0 0", "root rawKeyDown 65308",
          "root rawKeyDown 65311"}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // All rows share one stack, so each must start as if the pointer had never been over it.
        // Without this the later row that posts the mouse focus would find the stack already
        // entered and log no mouseEnter.
        RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, nullptr);
        RyObjectHandle::AssignFromObject(RyMouseControl, nullptr);
        card->SetMouseControl(nullptr, false);
        RyInputState.mouse_x = RyInputState.mouse_y = 0;
        // With no count and no earlier release, a press in a row cannot join a click chain from
        // before it.
        RyInputState.click_count = 0;
        RyInputState.last_release_time = 0;
        MessageLog().clear();
        row.post(stack);
        // Each call handles queued input and the loop goes on until one reports nothing done, so
        // the empty body is intended.
        while (RyEventQueueDispatch())
        {
        }
        EXPECT_EQ(Log(), row.expected);
    }
}

TEST_F(WindowInput, AReshapeTakesTheWindowsRectangleAndScale)
{
    RyScreenContextGet().SetWindowGeometry(*stack->GetWindow(), {40, 30, 320, 240});
    // The event carries the scale alone; the rectangle is read from the window, whose geometry was
    // set above. The scale does not multiply the size: at 2.0 the stack is still 320 wide, and its
    // card takes the same width.
    ASSERT_TRUE(RyEventQueuePostWindowReshape(stack, 2.0f));
    while (RyEventQueueDispatch())
    {
    }
    EXPECT_EQ(stack->GetRect().x, 40);
    EXPECT_EQ(stack->GetRect().width, 320);
    EXPECT_EQ(stack->GetRect().height, 240);
    EXPECT_EQ(card->GetRect().width, 320);
    EXPECT_TRUE(stack->WasMoved());
    EXPECT_FLOAT_EQ(stack->GetPixelScale(), 2.0f);
}

// The debugger stopped in a second stack: its window's input reaches nothing and the stack hears
// no mouse leave or enter, while the first window goes on as before.
class DebuggerWindow : public WindowInput
{
  protected:
    RyStack *debugger = nullptr;
    void *debugger_window = nullptr;

    // The base comes first because the second stack needs its root and its dispatcher. The stack
    // gets its card before its window opens, and becomes the debugger's only once there is a
    // handle to name.
    void SetUp() override
    {
        WindowInput::SetUp();
        debugger = new RyStack;
        debugger->SetOwner(&root);
        debugger->SetName(MakeName("Debugger"));
        auto *debugger_card = new RyCard;
        debugger_card->SetId(debugger->NextObjectId());
        debugger->AddCard(debugger_card);
        debugger->SetRect({0, 0, 100, 100});
        debugger->OpenWindow(kRyStackModeTopLevel);
        ASSERT_NE(debugger->GetWindow(), nullptr);
        debugger_window = debugger->GetWindow()->handle;
        RyDispatcher->AppendInternalStack(debugger);
        RyDebuggerSetStack(debugger, debugger_window);
        MessageLog().clear();
    }
    // The reverse of SetUp: the debugger and the mouse stack let go of the stack before it is
    // deleted, and the base runs last because it deletes the dispatcher that the stack is removed
    // from here.
    void TearDown() override
    {
        RyDebuggerSetStack(nullptr, nullptr);
        RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, nullptr);
        RyDispatcher->RemoveInternalStack(debugger);
        debugger->CloseWindow();
        delete debugger;
        WindowInput::TearDown();
    }
    // Takes the window and the whole lParam as they are, where Post always uses the first stack's
    // window and builds the lParam from a point.
    void PostTo(void *target, uint32_t message, uint64_t wparam, int64_t lparam = 1)
    {
        ASSERT_TRUE(HostMessagesPost(target, message, wparam, lparam));
    }
};

TEST_F(DebuggerWindow, KeysMouseAndFocusInTheDebuggersWindowReachNothing)
{
    const struct
    {
        const char *name;
        uint32_t message;
        uint64_t wparam;
    } rows[] = {
        {"a move", kHostMessageMouseMove, 0},
        {"a press", kHostMessageLeftButtonDown, 0},
        {"a release", kHostMessageLeftButtonUp, 0},
        {"a double click", kHostMessageRightButtonDoubleClick, 0},
        {"a key", kHostMessageKeyDown, 'A'},
        {"its character", kHostMessageChar, 'a'},
        {"its release", kHostMessageKeyUp, 'A'},
        {"the focus coming", kHostMessageSetFocus, 0},
        {"the focus going", kHostMessageKillFocus, 0},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        // One value serves all rows: a mouse message reads it as the point 5,10, inside the
        // debugger's window, and a key message as a repeat count of 5. Neither may give a message
        // or a mouse stack.
        PostTo(debugger_window, row.message, row.wparam, 0x000A0005 | 1);
        Pump();
        EXPECT_EQ(Log(), Lines{});
        EXPECT_EQ(RyObjectHandle::Get(RyInputState.mouse_stack), nullptr);
    }
    // The other window's keys start afresh.
    Post(kHostMessageKeyDown, 'B');
    Post(kHostMessageChar, 'b');
    Post(kHostMessageKeyUp, 'B');
    Pump();
    // 98 is 'b': the 'A' typed in the debugger's window has left no key or character behind that
    // could mix with this one.
    EXPECT_EQ(KeyEvents(Log()), (Lines{"down 98", "up 98"}));
}

TEST_F(DebuggerWindow, TheDebuggersStackHearsNoMouseLeaveOrEnter)
{
    RyScreenContext &context = RyScreenContextGet();
    // Away from the origin, where the pointer rests, so that the tracking check below finds it
    // outside.
    context.SetWindowGeometry(*debugger->GetWindow(), {200, 200, 100, 100});
    // The pointer over the debugger's window makes its stack the mouse stack, silently.
    PostTo(debugger_window, kHostMessageSetCursor, 0, kHostHitClient);
    Pump();
    EXPECT_EQ(RyObjectHandle::Get(RyInputState.mouse_stack), debugger);
    EXPECT_EQ(Log(), Lines{});
    // Tracking finds the pointer outside it: no leave either.
    PostTo(debugger_window, kHostMessageApp, 0, 0);
    Pump();
    EXPECT_EQ(RyObjectHandle::Get(RyInputState.mouse_stack), nullptr);
    EXPECT_EQ(Log(), Lines{});
    // From the debugger's window to the other: only the other stack hears of it, and it hears
    // its own leave.
    PostTo(debugger_window, kHostMessageSetCursor, 0, kHostHitClient);
    // Here the x argument is the hit code, which this message has in its low word.
    Post(kHostMessageSetCursor, 0, kHostHitClient, 0);
    Pump();
    EXPECT_EQ(RyObjectHandle::Get(RyInputState.mouse_stack), stack);
    context.SetWindowGeometry(*stack->GetWindow(), {200, 200, 300, 200});
    Post(kHostMessageApp, 0);
    Pump();
    // Both lines belong to the first stack. The debugger's stack was the mouse stack just before,
    // and its losing the pointer adds no mouseLeave ahead of them.
    EXPECT_EQ(Log(), (Lines{"root mouseEnter", "root mouseLeave"}));
}

} // namespace
