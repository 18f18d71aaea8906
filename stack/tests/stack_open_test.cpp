// Opening and closing a stack's window: the mode chosen, the messages in order, an opening
// again in the same mode or another, the close and the destruction check.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "objects/engine/event_queue.h"
#include "objects/engine/mouse_state.h"
#include "objects/engine/startup.h"
#include "script/run_state.h"
#include "stack/core/engine_hooks.h"
#include "stack/core/engine_lists.h"
#include "stack/core/lock_state.h"
#include "stack/window/engine_view.h"
#include "stack/window/redraw.h"
#include "stack_test_support.h"
#include "window_screen.h"

namespace
{

// The root's answer per message: a hook may act (close, go elsewhere) and fail the message.
class HookRoot : public RecordingRoot
{
  public:
    std::function<RyExecStatus(const std::string &)> hook;
    // The message is logged before the hook runs, so anything the hook sends by closing or
    // reopening the stack comes later in the log than the message that caused it. The hook's
    // status becomes the answer, and kRyExecStatusError is how a test makes an opening fail.
    RyExecStatus HandleMessage(RyHandlerKind kind, RyNameRef message, RyParameter *parameters,
                               RyObject *from) override
    {
        RecordingRoot::HandleMessage(kind, message, parameters, from);
        if (!hook) return kRyExecStatusNotHandled;
        return hook(Utf8(TextOf(RyNameGetString(message))));
    }
};

class StackOpenTest : public StackFixture
{
  protected:
    WindowScreen screen;
    HookRoot hooks;

    void SetUp() override
    {
        StackFixture::SetUp();
        // The engine lists and the screen have to stand before a test opens a window, since an
        // opening puts the stack on RyOpenStacks and makes its window on the current screen
        // context.
        ASSERT_TRUE(RyEngineListsCreate());
        RyScreenContextSet(&screen);
        stack->SetOwner(&hooks);
        stack->SetFlags(stack->GetFlags() | kRyObjectFlagVisible);
        MessageLog().clear();
    }
    void TearDown() override
    {
        // Openings are counted, so one close may not be enough. The loop runs while the lists and
        // the screen context still exist, because a close takes the stack off the list and hides
        // its window.
        while (stack->GetWindowOpenings() > 0)
            stack->CloseWindow();
        RyEngineListsFree();
        RyScreenContextSet(nullptr);
        StackFixture::TearDown();
    }
    // The recorded name of the stack's window, and of the one made after it.
    std::string Window(uintptr_t later = 0)
    {
        return std::to_string(reinterpret_cast<uintptr_t>(stack->GetWindow()->handle) + later);
    }
    // Reading empties the log, so a call whose result is dropped serves to discard what came
    // before.
    std::vector<std::string> Messages()
    {
        std::vector<std::string> seen = MessageLog();
        MessageLog().clear();
        return seen;
    }
};

// Each row opens the closed stack, asks once more for its current mode and closes it. Asked for
// the current mode, a closed stack goes by the style in its flags: 0 opens as 1, 1 as 3 and 2 as
// 4. A named mode overrides the style, as in the last row, but cantModify turns a request for
// editable into 2.
TEST_F(StackOpenTest, TheModeComesFromTheRequestTheStyleAndCantModify)
{
    struct Row
    {
        const char *name;
        uint32_t style;
        bool cant_modify;
        RyStackWindowMode asked;
        uint32_t opened;
    };
    const Row rows[] = {
        {"style 2 asked for its current mode", 2, false, kRyStackModeCurrent, 4},
        {"style 0 asked for its current mode", 0, false, kRyStackModeCurrent, 1},
        {"style 1 asked for its current mode", 1, false, kRyStackModeCurrent, 3},
        {"cantModify asked for editable", 0, true, kRyStackModeEditable, 2},
        {"modeless asked for", 0, false, kRyStackModeModeless, 3},
    };
    for (const Row &row : rows)
    {
        // The style is or-ed in unshifted, so the earlier row's bits must be cleared first: style
        // 0 after style 2 would otherwise stay 2, and cantModify would carry over into the last
        // row.
        uint32_t flags =
            (stack->GetFlags() & ~uint32_t(kRyStackFlagStyle | kRyStackFlagCantModify)) |
            row.style | (row.cant_modify ? uint32_t(kRyStackFlagCantModify) : 0);
        stack->SetFlags(flags);
        EXPECT_EQ(stack->OpenWindow(stack->GetRect(), row.asked, nullptr, 0, 0), 1) << row.name;
        EXPECT_EQ(stack->GetMode(), row.opened) << row.name;
        // On an open stack the current mode is the one it is open in, so this changes neither the
        // mode nor the count, and a single close is enough.
        EXPECT_EQ(stack->OpenWindow(stack->GetRect(), kRyStackModeCurrent, nullptr, 0, 0), 1)
            << row.name;
        EXPECT_EQ(stack->GetMode(), row.opened) << row.name;
        EXPECT_EQ(stack->GetWindowOpenings(), 1u) << row.name;
        stack->CloseWindow();
        EXPECT_EQ(stack->GetMode(), 0u) << row.name;
    }
}

// Opening goes from the stack to the card and closing from the card to the stack. An invisible
// stack sends the same messages as a visible one.
TEST_F(StackOpenTest, OpeningSendsThePreOpenThenTheOpenMessagesInOrder)
{
    for (bool visible : {true, false})
    {
        stack->SetFlags(visible ? stack->GetFlags() | kRyObjectFlagVisible
                                : stack->GetFlags() & ~uint32_t(kRyObjectFlagVisible));
        ASSERT_EQ(stack->OpenWindow(stack->GetRect(), kRyStackModeTopLevel, nullptr, 0, 0), 1);
        std::vector<std::string> expected = {"root preOpenStack", "root preOpenCard",
                                             "root openStack", "root openCard"};
        EXPECT_EQ(Messages(), expected) << visible;
        stack->CloseWindow();
        expected = {"root closeCard", "root closeStack"};
        EXPECT_EQ(Messages(), expected) << visible;
        EXPECT_EQ(RyOpenStacks->At(0), nullptr);
    }
}

TEST_F(StackOpenTest, AnOpenStackOpenedAgainOnlyComesToTheFront)
{
    ASSERT_EQ(stack->OpenWindow(stack->GetRect(), kRyStackModeModeless, nullptr, 0, 0), 1);
    Messages();
    screen.calls.clear();
    EXPECT_EQ(stack->OpenWindow(stack->GetRect(), kRyStackModeModeless, nullptr, 0, 0), 1);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(stack->GetWindowOpenings(), 1u);
    std::string first = Window();
    std::vector<std::string> expected = {"raised " + first, "focused " + first};
    EXPECT_EQ(screen.calls, expected);

    // In another mode it closes and reopens silently, on a new window.
    screen.calls.clear();
    EXPECT_EQ(stack->OpenWindow(stack->GetRect(), kRyStackModePalette, nullptr, 0, 0), 1);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(stack->GetMode(), 4u);
    EXPECT_EQ(stack->GetWindowOpenings(), 1u);
    std::string second = Window();
    EXPECT_NE(first, second);
    // The old window is destroyed before the new one is made, so the order matters here as much as
    // the calls.
    expected = {"hidden " + first, "destroyed " + first, "made " + second, "shown " + second};
    EXPECT_EQ(screen.calls, expected);
}

// The opening answers 1 though nothing has reached the screen: the request is kept as
// kRyStackStateShowPending, and the update after the lock carries it out, raising the window
// without focusing it.
TEST_F(StackOpenTest, UnderAScreenLockTheStackComesToTheFrontAtTheUpdate)
{
    ASSERT_EQ(stack->OpenWindow(stack->GetRect(), kRyStackModeModeless, nullptr, 0, 0), 1);
    screen.calls.clear();
    RyRedrawLockScreen();
    EXPECT_EQ(stack->OpenWindow(stack->GetRect(), kRyStackModeModeless, nullptr, 0, 0), 1);
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_NE(stack->GetState() & kRyStackStateShowPending, 0u);
    (void)RyRedrawUnlockScreen();
    RyRedrawUpdateScreen();
    std::vector<std::string> expected = {"raised " + Window()};
    EXPECT_EQ(screen.calls, expected);
}

// The error makes the answer 0 but does not undo the opening. The window is shown all the same and
// one opening is counted, so the caller still has to close the stack.
TEST_F(StackOpenTest, AFailingPreOpenCardAnswers0AndLeavesTheStackOpen)
{
    hooks.hook = [](const std::string &message)
    { return message == "preOpenCard" ? kRyExecStatusError : kRyExecStatusNotHandled; };
    RyLockMessages = false;
    EXPECT_EQ(stack->OpenWindow(stack->GetRect(), kRyStackModeModeless, nullptr, 0, 0), 0);
    EXPECT_EQ(stack->GetWindowOpenings(), 1u);
    EXPECT_EQ(screen.calls.back(), "shown " + Window());
    // The way out after an error must clear the opening state and give back the screen lock; a
    // lock left behind would keep later openings off the screen.
    EXPECT_EQ(stack->GetState() & kRyStackStateOpening, 0u);
    EXPECT_EQ(RyLockScreenCount, 0u);
    hooks.hook = nullptr;
    stack->CloseWindow();
    EXPECT_EQ(stack->GetWindowOpenings(), 0u);
}

TEST_F(StackOpenTest, ADialogsHandlersRunUnlockedAndTheCallersLocksComeBack)
{
    bool unlocked_in_handler = false;
    hooks.hook = [&](const std::string &message)
    {
        // Read inside the handler, because the caller's lock is back by the time the opening
        // returns.
        if (message == "openStack") unlocked_in_handler = !RyLockErrorDialogs;
        return message == "openStack" ? kRyExecStatusError : kRyExecStatusNotHandled;
    };
    RyLockErrorDialogs = true;
    EXPECT_EQ(stack->OpenWindow(stack->GetRect(), kRyStackModeModeless, nullptr, 0, 0), 0);
    EXPECT_TRUE(unlocked_in_handler);
    EXPECT_TRUE(RyLockErrorDialogs);
    RyLockErrorDialogs = false;
}

// The hook acts on every closeStack, so an inner close that sent the message again would recurse
// without end. The outer close still has to finish after it, clearing its closing state and giving
// back its screen lock.
TEST_F(StackOpenTest, ACloseFromACloseStackHandlerEndsTheOuterCloseOnce)
{
    ASSERT_EQ(stack->OpenWindow(stack->GetRect(), kRyStackModeTopLevel, nullptr, 0, 0), 1);
    hooks.hook = [&](const std::string &message)
    {
        if (message == "closeStack") stack->CloseWindow();
        return kRyExecStatusNotHandled;
    };
    stack->CloseWindow();
    EXPECT_EQ(stack->GetOpenCount(), 0u);
    EXPECT_EQ(stack->GetState() & kRyStackStateClosing, 0u);
    EXPECT_EQ(RyLockScreenCount, 0u);
}

// Centring puts the middle of the stack on the middle of the reference: x is 100 + (300 - 100) / 2
// = 200 and y is 100 + (200 - 50) / 2 = 175. Modeless leaves the stack at 0, 0.
TEST_F(StackOpenTest, ModalAndCentredModesCentreOnTheReference)
{
    stack->SetRect({0, 0, 100, 50});
    for (RyStackWindowMode mode : {kRyStackModeModeless, kRyStackModeCentred})
    {
        ASSERT_EQ(stack->OpenWindow({100, 100, 300, 200}, mode, nullptr, 0, 0), 1);
        const RyRectangle &rect = stack->GetRect();
        bool centred = mode == kRyStackModeCentred;
        EXPECT_EQ(rect.x, centred ? 200 : 0) << mode;
        EXPECT_EQ(rect.y, centred ? 175 : 0) << mode;
        stack->CloseWindow();
    }
}

// The second Iconify finds the stack minimised and adds neither a message nor a count. The count
// is global, so a close has to give back the share of a stack that is still minimised.
TEST_F(StackOpenTest, IconifyCountsAndACloseGivesTheCountBack)
{
    ASSERT_EQ(stack->OpenWindow(stack->GetRect(), kRyStackModeTopLevel, nullptr, 0, 0), 1);
    Messages();
    stack->Iconify();
    stack->Iconify();
    EXPECT_EQ(stack->GetMode(), 12u);
    EXPECT_EQ(RyIconifiedStackCount, 1u);
    std::vector<std::string> expected = {"root iconifyStack"};
    EXPECT_EQ(Messages(), expected);
    stack->CloseWindow();
    EXPECT_EQ(RyIconifiedStackCount, 0u);
}

TEST_F(StackOpenTest, TopLevelModesMakeTheHomeStackAndRecordTheCard)
{
    const struct
    {
        RyStackWindowMode mode;
        bool home;
    } rows[] = {{kRyStackModeEditable, true},
                {kRyStackModeTopLevel, true},
                {kRyStackModeModeless, false},
                {kRyStackModePalette, false}};
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.mode);
        // Without this the home stack made by the first two rows would still be set in the last
        // two, which expect none.
        RyObjectHandle::AssignFromObject(RyHomeStack, nullptr);
        RyCardHistory recent;
        RyCardHistory *kept = RyRecentCards;
        // The row's own history starts at 0, so the count shows this opening alone. The global
        // pointer is put back before the local history goes out of scope.
        RyRecentCards = &recent;
        ASSERT_EQ(stack->OpenWindow(stack->GetRect(), row.mode, nullptr, 0, 0), 1);
        EXPECT_EQ(RyObjectHandle::Get(RyHomeStack) == stack, row.home);
        EXPECT_EQ(recent.Count(), row.home ? 1u : 0u);
        stack->CloseWindow();
        RyRecentCards = kept;
    }
}

TEST_F(StackOpenTest, AStackWithoutACardOpensOnANewOne)
{
    RyStack bare;
    bare.SetOwner(&hooks);
    ASSERT_EQ(bare.OpenWindow(bare.GetRect(), kRyStackModeModeless, nullptr, 0, 0), 1);
    ASSERT_NE(bare.GetCurrentCard(), nullptr);
    EXPECT_EQ(bare.GetCurrentCard()->GetOwner(), &bare);
    EXPECT_EQ(bare.GetCurrentCard()->GetOpenCount(), 1u);
    // TearDown closes the fixture's stack and not this one, so it is closed before it goes out of
    // scope.
    bare.CloseWindow();
}

TEST_F(StackOpenTest, BothOpeningsGiveTheCardTheStacksSize)
{
    // A control made by script on the card is placed in the middle of the card's rectangle,
    // so a card left at 0 by 0 put new controls round its top left corner.
    const std::vector<std::pair<const char *, std::function<void(RyStack &)>>> openings = {
        {"builders' opening", [](RyStack &s) { s.OpenWindow(kRyStackModeTopLevel); }},
        {"whole opening",
         [](RyStack &s) { s.OpenWindow(s.GetRect(), kRyStackModeModeless, nullptr, 0, 0); }},
    };
    for (const auto &[name, open] : openings)
    {
        SCOPED_TRACE(name);
        RyStack sized;
        sized.SetOwner(&hooks);
        sized.SetRect({0, 0, 300, 200});
        // The card gets an id but no rectangle, so the 300 by 200 read back below has to come from
        // the stack.
        auto *first = new RyCard;
        first->SetId(sized.NextObjectId());
        sized.AddCard(first);
        open(sized);
        ASSERT_NE(sized.GetCurrentCard(), nullptr);
        const RyRectangle card = sized.GetCurrentCard()->GetRect();
        EXPECT_EQ(card.width, 300);
        EXPECT_EQ(card.height, 200);
        sized.CloseWindow();
    }
}

TEST_F(StackOpenTest, APreOpenStackHandlerThatGoesElsewhereLetsTheOpeningGoOn)
{
    RyCard *third = new RyCard;
    third->SetId(stack->NextObjectId());
    stack->AddCard(third);
    // The opening has to begin on the fixture's card, so that the handler's move to the third one
    // is a real change.
    stack->SetCurrentCard(card);
    Messages();
    hooks.hook = [&](const std::string &message)
    {
        if (message == "preOpenStack") (void)stack->SetCurrentCard(third, false, false);
        return kRyExecStatusNotHandled;
    };
    EXPECT_EQ(stack->OpenWindow(stack->GetRect(), kRyStackModeTopLevel, nullptr, 0, 0), 1);
    EXPECT_EQ(stack->GetCurrentCard(), third);
    std::vector<std::string> seen = Messages();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "root preOpenStack"), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "root openStack"), 1);
    EXPECT_EQ(seen.back(), "root openCard");
    // The opening belongs to the card that is shown; a count left on the other card would have no
    // close to match it.
    EXPECT_EQ(third->GetOpenCount(), 1u);
    EXPECT_EQ(card->GetOpenCount(), 0u);
}

// A close clears the global handles to the stack and takes it off the open list, but hides the
// window without destroying it. The next opening in the same mode shows that window again.
TEST_F(StackOpenTest, AClosedStackIsForgottenAndItsWindowKept)
{
    ASSERT_EQ(stack->OpenWindow(stack->GetRect(), kRyStackModeTopLevel, nullptr, 0, 0), 1);
    std::string window = Window();
    for (RyObjectHandle **handle : {&RyMouseStack, &RyInputState.click_stack, &RyFocusedStack})
        RyObjectHandle::AssignFromObject(*handle, stack);
    screen.calls.clear();
    stack->CloseWindow();
    for (RyObjectHandle **handle : {&RyMouseStack, &RyInputState.click_stack, &RyFocusedStack})
        EXPECT_EQ(RyObjectHandle::Get(*handle), nullptr);
    EXPECT_TRUE(RyOpenStacks->IsEmpty());
    EXPECT_EQ(screen.calls, std::vector<std::string>{"hidden " + window});
    screen.calls.clear();
    ASSERT_EQ(stack->OpenWindow(stack->GetRect(), kRyStackModeTopLevel, nullptr, 0, 0), 1);
    EXPECT_EQ(screen.calls, std::vector<std::string>{"shown " + window});

    // Counted openings need as many closes.
    stack->OpenWindow(kRyStackModeTopLevel);
    // The form that takes just a mode adds an opening to an open stack, where the longer form
    // leaves the count at 1. The first close takes 2 to 1 and keeps the mode.
    EXPECT_EQ(stack->GetWindowOpenings(), 2u);
    stack->CloseWindow();
    EXPECT_EQ(stack->GetMode(), uint32_t(kRyStackModeTopLevel));
    stack->CloseWindow();
    EXPECT_EQ(stack->GetMode(), uint32_t(kRyStackModeClosed));
    // One close too many must leave the count at 0.
    stack->CloseWindow();
    EXPECT_EQ(stack->GetOpenCount(), 0u);
}

// Handlers that close, reopen, delete or go elsewhere while the stack opens or closes: the
// state stays whole (no dangling pointer under the sanitizers), the count is the openings less
// the closes and the open stacks hold the stack exactly while it is open.
TEST_F(StackOpenTest, HandlersThatUndoTheOpeningOrTheClosing)
{
    struct Row
    {
        const char *name;
        const char *message;
        // What the handler does to the stack.
        std::function<void(RyStack &)> act;
        // Window openings after the opening and after one close.
        uint32_t opened;
        uint32_t closed;
    };
    const auto close = [](RyStack &s) { s.CloseWindow(); };
    // Palette differs from the mode the test opens in, so the handler forces a close and a
    // reopening inside the outer call.
    const auto reopen = [](RyStack &s)
    { (void)s.OpenWindow(s.GetRect(), kRyStackModePalette, nullptr, 0, 0); };
    // The card is scheduled for deletion and not freed on the spot, because the opening or closing
    // that sent the message is still under way. The pool is drained at the end of the pass.
    const auto delete_card = [](RyStack &s)
    {
        RyCard *current = s.GetCurrentCard();
        if (current != nullptr && current->Delete(true)) current->ScheduleDeletion(false);
    };
    // Take the row where openCard closes: the handler brings the count from 1 to 0, and the test's
    // own close finds nothing left to do, giving 0 and 0. Opening again from openStack gives 1 and
    // not 2, as the stack is already open in that mode. The closeCard and closeStack rows begin
    // with 1 because their handler does not run until the close.
    const Row rows[] = {
        {"preOpenStack closes", "preOpenStack", close, 0, 0},
        {"openStack closes", "openStack", close, 0, 0},
        {"openCard closes", "openCard", close, 0, 0},
        {"preOpenStack opens in another mode", "preOpenStack", reopen, 1, 0},
        {"closeCard opens again", "closeCard", reopen, 1, 0},
        {"closeStack closes", "closeStack", close, 1, 0},
        {"openStack opens it again", "openStack",
         [](RyStack &s) { (void)s.OpenWindow(s.GetRect(), kRyStackModeTopLevel, nullptr, 0, 0); },
         1, 0},
        {"preOpenCard deletes the card", "preOpenCard", delete_card, 1, 0},
        {"closeCard deletes the card", "closeCard", delete_card, 1, 0},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyStack *subject = new RyStack;
        subject->SetOwner(&hooks);
        subject->SetFlags(subject->GetFlags() | kRyObjectFlagVisible);
        // With two cards, a row that deletes the current one leaves another for the stack to go
        // to.
        for (int n = 0; n < 2; n++)
        {
            RyCard *each = new RyCard;
            each->SetId(subject->NextObjectId());
            subject->AddCard(each);
        }
        bool acted = false;
        hooks.hook = [&](const std::string &message)
        {
            if (!acted && message == row.message)
            {
                // Set before acting, because the act can send the same message again: reopening
                // from preOpenStack would otherwise set itself off without end.
                acted = true;
                row.act(*subject);
            }
            return kRyExecStatusNotHandled;
        };
        // The subject is the one stack opened in this test, so the list of open stacks must be
        // empty exactly when its count is 0.
        auto whole = [&](uint32_t openings)
        {
            EXPECT_EQ(subject->GetWindowOpenings(), openings);
            EXPECT_EQ(RyOpenStacks->IsEmpty(), openings == 0);
            EXPECT_EQ(subject->GetState() & (kRyStackStateOpening | kRyStackStateClosing), 0u);
            EXPECT_EQ(RyLockScreenCount, 0u);
        };
        (void)subject->OpenWindow(subject->GetRect(), kRyStackModeTopLevel, nullptr, 0, 0);
        whole(row.opened);
        subject->CloseWindow();
        whole(row.closed);
        // Checked after the close, since the closing messages come no sooner. Without it a row
        // whose message was never sent could pass untested.
        EXPECT_TRUE(acted);
        // The hook refers to locals of this pass, so it is dropped before they go.
        hooks.hook = nullptr;
        delete subject;
        RyDeletionPoolDrainCurrent();
    }
}

// The hold is kept apart from the window: it shows in neither the count nor the mode, and closing
// the window does not lift it.
TEST_F(StackOpenTest, AHeldStackReadsClosedAndCountsOnlyItsWindow)
{
    stack->HoldOpen();
    EXPECT_EQ(stack->GetOpenCount(), 0u);
    EXPECT_EQ(stack->GetMode(), uint32_t(kRyStackModeClosed));
    ASSERT_EQ(stack->OpenWindow(stack->GetRect(), kRyStackModeTopLevel, nullptr, 0, 0), 1);
    EXPECT_EQ(stack->GetOpenCount(), 1u);
    stack->CloseWindow();
    EXPECT_EQ(stack->GetOpenCount(), 0u);
    EXPECT_TRUE(stack->IsHeldOpen());

    // Released while its window is open, it stays open until the window closes.
    ASSERT_EQ(stack->OpenWindow(stack->GetRect(), kRyStackModeTopLevel, nullptr, 0, 0), 1);
    stack->ReleaseHold();
    EXPECT_FALSE(stack->IsHeldOpen());
    EXPECT_EQ(stack->GetOpenCount(), 1u);
    stack->CloseWindow();
    EXPECT_EQ(stack->GetOpenCount(), 0u);
}

TEST_F(StackOpenTest, UniconifyTellsTheStackAndFlagsItsTitle)
{
    ASSERT_EQ(stack->OpenWindow(stack->GetRect(), kRyStackModeTopLevel, nullptr, 0, 0), 1);
    stack->Iconify();
    Messages();
    // Cleared first, so that finding it set at the end is the work of Uniconify.
    stack->SetState(false, kRyStackStateTitleStale);
    stack->Uniconify();
    stack->Uniconify();
    EXPECT_EQ(Messages(), std::vector<std::string>{"root uniconifyStack"});
    EXPECT_EQ(RyIconifiedStackCount, 0u);
    EXPECT_EQ(stack->GetMode(), uint32_t(kRyStackModeTopLevel));
    EXPECT_NE(stack->GetState() & kRyStackStateTitleStale, 0u);
}

// The caller's locks around an opening: a dialog's handlers run with messages, recent cards and
// error dialogs unlocked, and every way out, a failed message too, gives the caller its locks
// back; a top-level opening runs under the caller's lockMessages.
TEST_F(StackOpenTest, TheCallersLocksComeBackOnEveryWayOut)
{
    // An empty failing name matches no message, so those rows answer 1. The top-level row answers
    // 1 as well, though the caller's lock keeps its handlers from running.
    const struct
    {
        RyStackWindowMode mode;
        const char *failing;
        bool handlers_run;
        int32_t result;
    } rows[] = {
        {kRyStackModeModeless, "", true, 1},
        {kRyStackModeModeless, "preOpenCard", true, 0},
        {kRyStackModeModeless, "openStack", true, 0},
        {kRyStackModePalette, "preOpenStack", true, 0},
        {kRyStackModeTopLevel, "", false, 1},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(std::to_string(row.mode) + " " + row.failing);
        // One handler that finds a lock on turns unlocked false for good, so it covers each
        // message and not just the last. It stays true when no handler runs, which is why ran is
        // checked on its own.
        bool ran = false, unlocked = true;
        hooks.hook = [&](const std::string &message)
        {
            ran = true;
            unlocked = unlocked && !RyLockMessages && !RyLockRecent && !RyLockErrorDialogs;
            return message == row.failing ? kRyExecStatusError : kRyExecStatusNotHandled;
        };
        RyLockMessages = RyLockRecent = RyLockErrorDialogs = true;
        EXPECT_EQ(stack->OpenWindow(stack->GetRect(), row.mode, nullptr, 0, 0), row.result);
        EXPECT_EQ(ran, row.handlers_run);
        EXPECT_TRUE(unlocked);
        EXPECT_TRUE(RyLockMessages);
        EXPECT_TRUE(RyLockRecent);
        EXPECT_TRUE(RyLockErrorDialogs);
        EXPECT_EQ(RyLockScreenCount, 0u);
        RyLockMessages = RyLockRecent = RyLockErrorDialogs = false;
        hooks.hook = nullptr;
        stack->CloseWindow();
        EXPECT_EQ(stack->GetOpenCount(), 0u);
    }
}

// A minimised stack still counts as open here, while RyNoUI makes the answer false even with the
// stack on the open list.
TEST_F(StackOpenTest, AnOpenOrMinimisedStackKeepsTheEngineUpWhenItHasAUserInterface)
{
    RyStackInstallEngineHooks();
    EXPECT_FALSE(RyEngineStackLayer.has_open_stacks());
    ASSERT_EQ(stack->OpenWindow(stack->GetRect(), kRyStackModeTopLevel, nullptr, 0, 0), 1);
    EXPECT_TRUE(RyEngineStackLayer.has_open_stacks());
    stack->Iconify();
    EXPECT_TRUE(RyEngineStackLayer.has_open_stacks());
    // Nobody could close a window the engine cannot show.
    RyNoUI = true;
    EXPECT_FALSE(RyEngineStackLayer.has_open_stacks());
    // Put back before the close, so that the last answer comes from the closed stack and not from
    // RyNoUI.
    RyNoUI = false;
    stack->CloseWindow();
    EXPECT_FALSE(RyEngineStackLayer.has_open_stacks());
}

} // namespace
