// The go command's routines and the card stacks: which stack becomes the default, a stack shown
// in another's window, the windows and modes a go refuses, the result a go leaves, the recent
// cards walked back and forth, the state a go saves around the change, and push and pop.
#include "exec/interface/interface.h"
#include "objects/engine/context_stack.h"
#include "objects/engine/state.h"
#include "platform/interface/screen_context.h"
#include "script/result_variable.h"
#include "script/variable.h"
#include "statements/tests/stack/card_stack_fixture.h"

namespace
{

// A screen whose abort key is down while `abort` says so.
class AbortingScreen final : public RyScreenContext
{
  public:
    bool abort = false;
    bool CheckAbortKey() override { return abort; }
};

// Starts each test with an empty error list and an empty result, both of which are global and
// would otherwise carry over from the test before.
class GoTest : public CardStackTest
{
  protected:
    void SetUp() override
    {
        CardStackTest::SetUp();
        context.SetObject(&object);
        object.SetOwner(&owner);
        RyExecErrors->Clear();
        SetResult("");
    }
    // The screen a test sets is a local of its body and is gone by now, so the global pointer is
    // cleared before the base fixture tears the stacks down.
    void TearDown() override
    {
        RyScreenContextSet(nullptr);
        RyDebugErrorRetry = false;
        CardStackTest::TearDown();
    }
    // A second main stack with one card, its card logging like the others.
    RyStack *OtherStack(const char *name, RyRectangle rect)
    {
        RyStack *other = new RyStack;
        other->SetName(MakeName(name));
        other->SetRect(rect);
        // The stack joins the dispatcher's list here and is handed out as a plain pointer. It is
        // not opened, so a test that needs its window opens it.
        RyDispatcher->AppendStack(other);
        RyCard *card = new RyCard;
        card->SetId(other->NextObjectId());
        card->SetName(MakeName(name));
        other->AddCard(card);
        Script(card, LoggingScript(name, {"closeCard", "closeStack", "openCard", "resizeStack"}));
        return other;
    }
    // Writes through a context of its own, so that the status of the context under test is not
    // touched.
    static void SetResult(const char *text)
    {
        if (RyTheResult == nullptr) return;
        RyExecValue value;
        RyExecValueSetWithValueRef(value, RyValueOf(TestString(text).take()));
        RyExecContext setter;
        setter.SetTheResultToValue(RyValueOf(TestString(text).get()));
        RyExecValueRelease(value);
    }
    // Converts with a separate context for the same reason as SetResult: a failed conversion must
    // not show up in the context under test.
    static std::string Result()
    {
        RyExecContext reader;
        RyOwned<RyString> text;
        EXPECT_TRUE(reader.ConvertToString(RyTheResult->GetValueRef(), text.out()));
        return Utf8(text);
    }
    // The text up to the first comma is the code of the first error. Without a comma the whole
    // text is returned, so no error gives an empty string.
    static std::string FirstError()
    {
        std::string errors = ExecErrorText();
        return errors.substr(0, errors.find(','));
    }
    RyStack *Default() const { return static_cast<RyStack *>(RyObjectHandle::Get(RyDefaultStack)); }

    RyExecContext context;
};

// The other stack is open and made the default before each row, so a palette or modeless window
// has to leave it there, while a top level or editable one has to replace it.
TEST_F(GoTest, OnlyATopLevelWindowBecomesTheDefaultStack)
{
    const struct
    {
        RyStackWindowMode mode;
        bool becomes_default;
    } rows[] = {
        {kRyStackModeTopLevel, true},
        {kRyStackModeEditable, true},
        {kRyStackModePalette, false},
        {kRyStackModeModeless, false},
    };
    RyStack *other = OtherStack("Other", {0, 0, 100, 100});
    other->OpenWindow(kRyStackModeTopLevel);
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.mode);
        RyObjectHandle::AssignFromObject(RyDefaultStack, other);
        stack->OpenWindow(row.mode);
        RyExecInterface::ExecGoCard(context, b, kRyStackModeCurrent, 0, false);
        EXPECT_EQ(stack->GetCurrentCard(), b);
        EXPECT_EQ(stack->GetMode(), uint32_t(row.mode));
        EXPECT_EQ(Default() == stack, row.becomes_default);
        // Back to card a and closed, so that the next row opens the stack in its own mode and its
        // go really changes the card.
        stack->SetCurrentCard(a, false, false);
        stack->CloseWindow();
    }
}

// The window is named by the stack it shows, "Main". B is 200 by 100 and Main is 300 by 200, so B
// takes the larger size and its card hears the new size first, then the old one: 300,200,200,100.
TEST_F(GoTest, AStackShownInAnotherWindowTakesItOver)
{
    stack->SetRect({0, 0, 300, 200});
    stack->OpenWindow(kRyStackModeTopLevel);
    const RyPlatformWindow *window = stack->GetWindow();
    ASSERT_NE(window, nullptr);
    // The handle is kept rather than the window pointer, because the go closes this stack and the
    // window has to be recognised afterwards through the other one.
    void *id = window->handle;
    RyStack *other = OtherStack("B", {0, 0, 200, 100});
    Script(other->GetCards(),
           "global gLog\non resizeStack w, h, ow, oh\nput \"resizeStack \" & w & "
           "\",\" & h & \",\" & ow & \",\" & oh & \";\" after gLog\nend resizeStack");
    // Empties the log, so that only messages of the go itself are compared.
    Log();
    RyExecInterface::ExecGoCardInWindow(context, other->GetCards(), TestString("Main"), 0, false);
    EXPECT_EQ(ExecErrorText(), "");
    // A heard its close messages and is closed; B shows in A's window, in A's mode and place.
    EXPECT_EQ(stack->GetOpenCount(), 0u);
    EXPECT_EQ(stack->GetMode(), 0u);
    ASSERT_NE(other->GetWindow(), nullptr);
    EXPECT_EQ(other->GetWindow()->handle, id);
    EXPECT_EQ(other->GetMode(), uint32_t(kRyStackModeTopLevel));
    EXPECT_EQ(other->GetRect().width, 300);
    EXPECT_EQ(Log(), "closeCard A;resizeStack 300,200,200,100;");
    EXPECT_EQ(Default(), other);
}

// Error 229 is for a window that cannot be used and 230 for a menu mode asked for outside a
// button. A row with a window name goes into that window, and a row without one passes its mode.
TEST_F(GoTest, WindowsAndModesAGoCannotUse)
{
    RyStack *modal = OtherStack("Modal", {0, 0, 100, 100});
    modal->OpenWindow(kRyStackModeModal);
    RyStack *sheet = OtherStack("Sheet", {0, 0, 100, 100});
    sheet->OpenWindow(kRyStackModeSheet);
    OtherStack("Closed", {0, 0, 100, 100});
    struct Row
    {
        const char *name;
        const char *window;
        uint32_t mode;
        const char *error;
    };
    const Row rows[] = {
        {"a window that is not open", "Closed", 0, "229"},
        {"a window no stack has", "Nowhere", 0, "229"},
        {"a modal window", "Modal", 0, "229"},
        {"a sheet", "Sheet", 0, "229"},
        {"a pulldown outside a button", nullptr, kRyStackModePulldown, "230"},
        {"a popup outside a button", nullptr, kRyStackModePopup, "230"},
        {"an option menu outside a button", nullptr, kRyStackModeOption, "230"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyExecErrors->Clear();
        if (row.window != nullptr)
            RyExecInterface::ExecGoCardInWindow(context, b, TestString(row.window), 0, false);
        else
            RyExecInterface::ExecGoCard(context, b, row.mode, 0, false);
        EXPECT_EQ(FirstError(), row.error);
        // A refused go must leave the card as it was and hold no screen lock, or the rows after it
        // would start from a changed state.
        EXPECT_EQ(stack->GetCurrentCard(), a);
        EXPECT_EQ(RyLockScreenCount, 0u);
    }
}

// SetUp leaves the result empty, so the first go writes its message there. The second finds text
// and leaves it alone. A missing card is reported only this way, and the status stays normal.
TEST_F(GoTest, NoSuchCardGoesOnlyIntoAnUnsetResult)
{
    RyExecInterface::ExecGoCard(context, nullptr, kRyStackModeCurrent, 0, false);
    EXPECT_EQ(Result(), "No such card");
    SetResult("a handler's own");
    RyExecInterface::ExecGoCard(context, nullptr, kRyStackModeCurrent, 0, false);
    EXPECT_EQ(Result(), "a handler's own");
    EXPECT_EQ(context.GetStatus(), kRyExecStatusNormal);
}

TEST_F(GoTest, GoHomeClosesTheDefaultStackFirst)
{
    RyStack *home = OtherStack("Home", {0, 0, 100, 100});
    // Card a now logs closeStack alone. The log is compared whole, and the card of Home logs its
    // messages too, so an entry from either would fail the test.
    Script(a, LoggingScript("A", {"closeStack"}));
    stack->OpenWindow(kRyStackModeTopLevel);
    Log();
    RyExecInterface::ExecGoHome(context, home->GetCards());
    EXPECT_EQ(stack->GetOpenCount(), 0u);
    EXPECT_GT(home->GetOpenCount(), 0u);
    EXPECT_EQ(Default(), home);
    EXPECT_EQ(Log(), "closeStack A;");
}

// The list is a, b, c with c current. Two back is a, one forward is b, and the recent card is the
// one before that, a. With false the end is the last card, c, and with true the first, a.
TEST_F(GoTest, TheRecentCardsWalkBackAndForth)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    // Starting on c with the stack's entries removed makes each of the three goes a real change,
    // which gives exactly three entries.
    stack->SetCurrentCard(c, false, false);
    RyRecentCards->RemoveForStack(stack);
    for (RyCard *card : {a, b, c})
        RyExecInterface::ExecGoCard(context, card, kRyStackModeCurrent, 0, false);
    ASSERT_EQ(RyRecentCards->Count(), 3u);
    RyExecInterface::ExecGoRelative(context, false, 2);
    EXPECT_EQ(stack->GetCurrentCard(), a);
    RyExecInterface::ExecGoRelative(context, true, 1);
    EXPECT_EQ(stack->GetCurrentCard(), b);
    RyExecInterface::ExecGoRecent(context);
    EXPECT_EQ(stack->GetCurrentCard(), a);
    RyExecInterface::ExecGoToEnd(context, false);
    EXPECT_EQ(stack->GetCurrentCard(), c);
    RyExecInterface::ExecGoToEnd(context, true);
    EXPECT_EQ(stack->GetCurrentCard(), a);
    // Walking the list adds nothing to it.
    EXPECT_EQ(RyRecentCards->Count(), 3u);
}

// The handler of card b runs the action in the middle of the go, which is the only moment when the
// deeper context and the cleared flag can be seen.
TEST_F(GoTest, TheChangeRunsOneContextDeeperWithTheRetryFlagClear)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    Script(b, LoggingScript("B", {"openCard"}, "openCard", "act"));
    uint32_t depth = 0;
    // Starts as true so that the later check for false also proves the action ran.
    bool retry = true;
    // Holds references to locals of this test, so it must not run once the body has ended.
    dispatch->action = [&]
    {
        depth = RyExecContextStackDepth();
        retry = RyDebugErrorRetry;
    };
    RyDebugErrorRetry = true;
    uint32_t outside = RyExecContextStackDepth();
    RyExecInterface::ExecGoCard(context, b, kRyStackModeCurrent, 0, false);
    EXPECT_EQ(stack->GetCurrentCard(), b);
    EXPECT_FALSE(retry);
    EXPECT_TRUE(RyDebugErrorRetry);
    // The go's context, then the handler's own.
    EXPECT_EQ(depth, outside + 2);
}

// The abort does not undo the change: card b is current, and the retry flag and the screen lock
// are back as they were when the error is reported.
TEST_F(GoTest, TheAbortKeyDuringAChangeIsAnErrorOnceAllIsRestored)
{
    AbortingScreen screen;
    RyScreenContextSet(&screen);
    stack->OpenWindow(kRyStackModeTopLevel);
    // Pressed only after the window is open, so that the go is what meets the abort key.
    screen.abort = true;
    RyDebugErrorRetry = true;
    RyExecInterface::ExecGoCard(context, b, kRyStackModeCurrent, 0, false);
    EXPECT_EQ(context.GetStatus(), kRyExecStatusError);
    EXPECT_EQ(stack->GetCurrentCard(), b);
    EXPECT_TRUE(RyDebugErrorRetry);
    EXPECT_EQ(RyLockScreenCount, 0u);
    // Closed here while the screen, a local, still exists.
    stack->CloseWindow();
}

// Each pop takes its card off the list, so the second pop finds nothing pushed, and the card
// pushed at the end is the sole entry, at index 0.
TEST_F(GoTest, PushAndPop)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    RyExecInterface::ExecPushCard(context, b);
    RyExecInterface::ExecGoCard(context, c, kRyStackModeCurrent, 0, false);
    RyExecInterface::ExecPopCard(context);
    EXPECT_EQ(stack->GetCurrentCard(), b);
    // Nothing pushed: the first main stack's current card.
    RyStack *other = OtherStack("Other", {0, 0, 100, 100});
    // Makes another stack the default, so the pop has to bring the first main stack back and not
    // merely stay where it is.
    RyObjectHandle::AssignFromObject(RyDefaultStack, other);
    RyExecInterface::ExecPopCard(context);
    EXPECT_EQ(Default(), stack);
    EXPECT_EQ(stack->GetCurrentCard(), b);

    // Push recent: the card one back in the recent cards.
    RyExecInterface::ExecGoCard(context, a, kRyStackModeCurrent, 0, false);
    RyExecInterface::ExecPushRecentCard(context);
    EXPECT_EQ(RyPushedCards->CardAt(0), b);
}

// The card leaves the list only once the destination has accepted its id. A refusal is error 397
// and the count stays 1, so the script can pop again.
TEST_F(GoTest, APopIntoAContainerThatRefusesKeepsTheCardPushed)
{
    struct Row
    {
        const char *name;
        bool accepts;
        const char *error;
        uint16_t pushed_after;
    };
    const Row rows[] = {
        {"the destination takes the id", true, "", 0},
        {"the destination refuses it", false, "397", 1},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyExecErrors->Clear();
        // The refused row leaves its card pushed, so each row begins by emptying the list for this
        // stack.
        RyPushedCards->RemoveForStack(stack);
        RyExecInterface::ExecPushCard(context, b);
        std::string got;
        // The callback captures nothing and reaches its state through the data pointer, so this
        // struct has to outlive the call.
        struct Sink
        {
            bool accepts;
            std::string *got;
        } sink{row.accepts, &got};
        RyExecInterface::ExecPopCardInto(
            context,
            [](RyExecContext &, RyStringRef id, void *data)
            {
                // The id is stored before the answer is given, so the text can be checked in the
                // refused row as well.
                auto *to = static_cast<Sink *>(data);
                *to->got = Utf8(TextOf(id));
                return to->accepts;
            },
            &sink);
        EXPECT_EQ(got, "card id " + Id(b) + " of stack \"Main\"");
        EXPECT_EQ(FirstError(), row.error);
        EXPECT_EQ(RyPushedCards->Count(), row.pushed_after);
        // The current card stays: a pop into a container goes nowhere.
        EXPECT_EQ(stack->GetCurrentCard(), a);
    }
}

} // namespace
