// Input a script gives as a user would: click and its messages, modifiers and restored state,
// drag paced by a clock the test turns, the key codes type sends and its pacing, and focus.
#include <cmath>
#include <vector>

#include "exec/interface/interface.h"
#include "objects/engine/event_queue.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "script/chunk_level.h"
#include "script/tests/script_test_support.h"
#include "script/token_scanner.h"
#include "stack/control/control.h"
#include "stack/core/lock_state.h"
#include "statements/commands/input_statements.h"
#include "statements/tests/stack/card_stack_fixture.h"

namespace
{

// The test's time in seconds. The screen's waits move it and the input simulation's clock reads
// it, so no test sleeps.
double s_now = 0;

// A screen whose waits turn the test's clock instead of sleeping, recording each wait, and
// whose waits report the abort key from a given one on.
class ClockScreen final : public RyScreenContext
{
  public:
    std::vector<double> waits;
    // The time read just before each wait.
    std::vector<double> times;
    // The number of waits that pass before the abort: with 2 the third wait is the first to report
    // it, with 0 the first one does, and a negative value means never.
    int abort_at = -1;
    // Each wait moves the clock by this much; a negative step moves it by the wait's length.
    double step = -1;
    // The time is recorded before the clock moves. With a negative step, a wait of 0.2 at time 5
    // records 5 and leaves the clock at 5.2.
    bool Wait(double duration, bool, bool) override
    {
        times.push_back(s_now);
        waits.push_back(duration);
        s_now += step >= 0 ? step : duration;
        return abort_at >= 0 && int(waits.size()) > abort_at;
    }
};

// Replaces the global clock and screen for the length of a test. Card a logs the mouse messages it
// hears, and its mouseDown also runs the action a test sets.
class InputSimulationTest : public CardStackTest
{
  protected:
    void SetUp() override
    {
        CardStackTest::SetUp();
        context.SetObject(&object);
        object.SetOwner(&owner);
        RyScreenContextSet(&screen);
        s_now = 0;
        m_clock = RyInputSimulationClock;
        // A plain function pointer, which a lambda without captures converts to. It can read the
        // time because that is a variable of the file and not of the fixture.
        RyInputSimulationClock = [] { return s_now; };
        Script(a, LoggingScript("A", {"mouseMove", "mouseDown", "mouseUp"}, "mouseDown", "act"));
        // Large enough to hold the points the tests click and drag to, the farthest being 100
        // across and 50 down.
        stack->SetRect({0, 0, 400, 300});
    }
    // The clock, the screen, the drag speed and the typing rate are global, so each is put back
    // here or it would reach the tests that follow.
    void TearDown() override
    {
        RyInputSimulationClock = m_clock;
        RyScreenContextSet(nullptr);
        RyDragSpeed = 0;
        RyTypingRate = 100;
        CardStackTest::TearDown();
    }
    static std::string FirstError()
    {
        std::string errors = ExecErrorText();
        return errors.substr(0, errors.find(','));
    }

    RyExecContext context;
    ClockScreen screen;
    double (*m_clock)() = nullptr;
};

TEST_F(InputSimulationTest, AClickOnAClosedStackIs102AndSendsNothing)
{
    // Empties the log, so anything found below was sent by the click.
    Log();
    RyExecInterface::ExecClick(context, 1, {10, 20}, 0);
    EXPECT_EQ(FirstError(), "102");
    EXPECT_EQ(Log(), "");
}

// The second pass aborts in the click's one wait. The release is still sent and the state still
// put back, and only the error, 98, differs.
TEST_F(InputSimulationTest, AClickSendsItsMessagesWithTheModifiersAndPutsAllBack)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    for (bool aborted : {false, true})
    {
        SCOPED_TRACE(aborted);
        RyExecErrors->Clear();
        screen.abort_at = aborted ? 0 : -1;
        RyInputState.modifiers = 0;
        RyInputState.buttons = 0;
        RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, nullptr);
        // A position other than the clicked one, so that a click that failed to put the mouse back
        // would show.
        RyInputState.mouse_x = 3;
        RyInputState.mouse_y = 4;
        uint16_t modifiers_inside = 0, buttons_inside = 0;
        bool simulating_inside = false;
        // Runs inside mouseDown, while the button is held and the modifiers of the click are in
        // force.
        dispatch->action = [&]
        {
            modifiers_inside = RyInputState.modifiers;
            buttons_inside = RyInputState.buttons;
            simulating_inside = RyInputSimulating;
        };
        Script(a, LoggingScript("A", {"mouseMove", "mouseDown", "mouseUp"}, "mouseDown", "act"));
        Log();
        RyExecInterface::ExecClick(context, 1, {10, 20}, 1);
        // The last move is the stack's own, after a release over it.
        EXPECT_EQ(Log(), "mouseMove A 10;mouseDown A 1;mouseUp A 1;mouseMove A 10;");
        EXPECT_EQ(modifiers_inside, 1u);
        EXPECT_EQ(buttons_inside, 1u);
        EXPECT_TRUE(simulating_inside);
        EXPECT_EQ(FirstError(), aborted ? "98" : "");
        EXPECT_EQ(RyInputState.modifiers, 0u);
        EXPECT_EQ(RyInputState.buttons, 0u);
        EXPECT_FALSE(RyInputSimulating);
        EXPECT_EQ(RyObjectHandle::Get(RyInputState.mouse_stack), nullptr);
        EXPECT_EQ(RyInputState.mouse_x, 3);
        EXPECT_EQ(RyInputState.mouse_y, 4);
        ASSERT_EQ(screen.waits.size(), 1u);
        EXPECT_DOUBLE_EQ(screen.waits.back(), 0.2);
        // The abort depends on the number of waits recorded, so the list is emptied for the next
        // pass.
        screen.waits.clear();
    }
}

// The button a run gives stays the statement's: run again without one, it presses that button.
TEST_F(InputSimulationTest, AClickKeepsTheButtonItsLastRunGave)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    RyClickStatement click;
    RyTokenScanner scanner;
    StartScanner(scanner, u"button 3 at 10,20");
    ASSERT_EQ(click.Parse(scanner), kRyParseStatusNormal);
    RyClickStatement without;
    RyTokenScanner other;
    StartScanner(other, u"at 10,20");
    ASSERT_EQ(without.Parse(other), kRyParseStatusNormal);
    Log();
    click.Exec(context);
    EXPECT_EQ(Log(), "mouseMove A 10;mouseDown A 3;mouseUp A 3;mouseMove A 10;");
    // The run has written the button it evaluated back into the statement.
    EXPECT_EQ(click.mouse_button, 3u);
    // A statement without a button presses the one it keeps: 1 until a run gave another.
    without.Exec(context);
    EXPECT_EQ(Log(), "mouseMove A 10;mouseDown A 1;mouseUp A 1;mouseMove A 10;");
    // Puts the second statement in the state a run with button 3 would have left, although it was
    // parsed without a button.
    without.mouse_button = click.mouse_button;
    without.Exec(context);
    EXPECT_EQ(Log(), "mouseMove A 10;mouseDown A 3;mouseUp A 3;mouseMove A 10;");
    EXPECT_EQ(FirstError(), "");
}

// Both rows skip the timed steps, so no wait is recorded. With speed 0 the mouse jumps to the end.
// With no distance there is no move between press and release, whatever the speed.
TEST_F(InputSimulationTest, DragWithoutSpeedOrDistanceSendsNoStepsBetween)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    struct Row
    {
        const char *name;
        uint16_t speed;
        RyPoint to;
        const char *log;
    };
    const Row rows[] = {
        {"dragspeed 0 moves once, to the end",
         0,
         {90, 50},
         "mouseMove A 10;mouseDown A 1;mouseMove A 90;mouseUp A 1;"},
        {"a point to itself is a press and a release",
         100,
         {10, 50},
         "mouseMove A 10;mouseDown A 1;mouseUp A 1;"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyDragSpeed = row.speed;
        Log();
        RyExecInterface::ExecDrag(context, 1, {10, 50}, row.to, 0);
        EXPECT_EQ(Log(), row.log);
        EXPECT_TRUE(screen.waits.empty());
    }
}

// At speed 100 a distance of 100 takes one second, from time 5 to time 6. At 5.25 the point would
// be 25. The clock starts at 5 so that the steps must come from elapsed time and not from the
// clock's own value.
TEST_F(InputSimulationTest, DragStepsFollowTheClockToTheEnd)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    RyDragSpeed = 100;
    screen.step = RySyncRate / 1000.0;
    s_now = 5;
    Log();
    RyExecInterface::ExecDrag(context, 1, {0, 40}, {100, 40}, 0);
    // Each pass sends the point for the time read before its wait, the end once a second has
    // gone.
    std::string expected = "mouseMove A 0;mouseDown A 1;";
    int32_t last = 0;
    // The expected moves are built from the recorded times, so the test holds for whatever the
    // sync rate is.
    for (double e : screen.times)
    {
        int32_t x = int32_t(std::floor((e - 5) * 100));
        if (e + screen.step >= 6) x = 100;
        // A pass that lands on the same point sends nothing. The first one, at 0, is such a pass,
        // since the mouse is already there.
        if (x != last) expected += "mouseMove A " + std::to_string(x) + ";";
        last = x;
    }
    expected += "mouseUp A 1;";
    EXPECT_EQ(Log(), expected);
    EXPECT_GE(s_now, 6.0);
    // The drag may overrun the second by less than two steps.
    EXPECT_LT(s_now, 6.0 + 2 * screen.step);
    for (double wait : screen.waits)
        EXPECT_DOUBLE_EQ(wait, RySyncRate / 1000.0);
}

// The waits start at 0, 0.02 and 0.04. The first gives point 0, which is no move, the second gives
// 2, and the third aborts before point 4 is sent. The button is still released, so a script does
// not leave it down.
TEST_F(InputSimulationTest, DragAbortedIs171AfterTheRelease)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    RyDragSpeed = 100;
    screen.step = 0.02;
    screen.abort_at = 2;
    Log();
    RyExecInterface::ExecDrag(context, 1, {0, 40}, {100, 40}, 0);
    EXPECT_EQ(FirstError(), "171");
    EXPECT_EQ(Log(), "mouseMove A 0;mouseDown A 1;mouseMove A 2;mouseUp A 1;");
    EXPECT_EQ(RyInputState.buttons, 0u);
}

// A character with no byte of its own is sent as 16777216 plus its code point: U+0100 is 256,
// which gives 16777472. U+1F600 is two units in the string but one press, 16777216 + 128512 =
// 16905728.
TEST_F(InputSimulationTest, TypeSendsEachCodePointWithItsKeyCode)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    // The raw handler passes its message on; without that the text, return and tab handlers would
    // not be reached.
    Script(a, "global gLog\non rawKeyDown k\nput \"raw \" & k & \";\" after gLog\npass "
              "rawKeyDown\nend rawKeyDown\non keyDown t\nput \"text \" & t & \";\" after "
              "gLog\nend keyDown\non returnKey\nput \"return;\" after gLog\nend returnKey\n"
              "on tabKey\nput \"tab;\" after gLog\nend tabKey\n");
    struct Row
    {
        const char *name;
        std::u16string text;
        const char *log;
    };
    const Row rows[] = {
        {"line feed is Return with no text", u"\n", "raw 65293;return;"},
        {"tab", u"\t", "raw 65289;tab;"},
        {"a Latin-1 letter is its own code", u"\u00E9", "raw 233;text \u00E9;"},
        {"y with diaeresis is a letter, not Delete", u"\u00FF", "raw 255;text \u00FF;"},
        {"the euro sign takes its code-page byte", u"\u20AC", "raw 128;text \u20AC;"},
        {"a letter with no byte", u"\u0100", "raw 16777472;text \u0100;"},
        {"outside the basic plane, one press", u"\U0001F600", "raw 16905728;text \U0001F600;"},
        {"a lone surrogate", u"\xD800", "raw 16832512;"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyOwned<RyString> text;
        ASSERT_TRUE(
            RyStringCreateWithChars(row.text.data(), uint32_t(row.text.size()), text.out()));
        Log();
        RyExecInterface::ExecType(context, text, 0);
        std::string log = Log();
        // Only the raw key entry is compared for this row, so the log is cut after its first
        // semicolon. The row is found by its name, which has to match the table.
        if (std::string(row.name) == "a lone surrogate") log = log.substr(0, log.find(';') + 1);
        EXPECT_EQ(log, row.log);
    }
}

// There is one wait for each character, the last included, so "abc" gives three. The rate is in
// milliseconds, 100 being a wait of 0.1, and rate 0 still waits three times with no length.
TEST_F(InputSimulationTest, TypeIsPacedByTheTypingRate)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    for (uint16_t rate : {100, 0})
    {
        SCOPED_TRACE(rate);
        screen.waits.clear();
        RyTypingRate = rate;
        RyExecInterface::ExecType(context, TestString("abc"), 0);
        ASSERT_EQ(screen.waits.size(), 3u);
        for (double wait : screen.waits)
            EXPECT_DOUBLE_EQ(wait, rate / 1000.0);
    }
    // The very next wait now reports the abort, however many are already recorded.
    screen.abort_at = 0;
    RyExecInterface::ExecType(context, TestString("abc"), 0);
    EXPECT_EQ(FirstError(), "604");
}

// The pass without traversal comes first because nothing takes the focus away between passes, and
// the refusal has to be seen on a control that was never focused.
TEST_F(InputSimulationTest, FocusNeedsTraversal)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    TestControl *control = new TestControl;
    control->SetId(stack->NextObjectId());
    a->AttachControl(control, nullptr);
    for (bool traversal : {false, true})
    {
        SCOPED_TRACE(traversal);
        RyExecErrors->Clear();
        // Changes the traversal bit alone and keeps the control's other flags, so that the bit is
        // the one difference between the passes.
        control->SetFlags(traversal ? control->GetFlags() | kRyObjectFlagTraversalOn
                                    : control->GetFlags() & ~uint32_t(kRyObjectFlagTraversalOn));
        RyObjectPart part;
        part.object = control;
        RyExecInterface::ExecFocusOnObject(context, part);
        EXPECT_EQ(FirstError(), traversal ? "" : "213");
        EXPECT_EQ(a->GetFocusedControl() == control, traversal);
    }
}

} // namespace
