// The keyboard focus of an open stack: gaining it raises the stack in the open-stacks list and
// makes it the focused stack; losing it while open suspends the stack ("suspendStack") and the
// next gain resumes it ("resumeStack") before the card takes the focus; a stack or card whose
// script handles "idle" hears it again after the idle interval.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/engine/predefined_names.h"
#include "platform/interface/screen_context.h"
#include "stack/control/field_control.h"
#include "stack/core/engine_lists.h"
#include "stack/tests/inert_field.h"
#include "stack_test_support.h"
#include "window_screen.h"

namespace
{

using Lines = std::vector<std::string>;

// Two stacks stand open at top level, the base fixture's `stack` and `other`, and both are in
// RyOpenStacks, so a focus change has an order to alter. The tests call KeyFocusIn and KeyFocusOut
// directly, then read the global list, the focused-stack handle, the state bits, the message log
// and the pending timed messages.
class StackFocus : public StackFixture
{
  protected:
    RyStack *other = nullptr;

    void SetUp() override
    {
        StackFixture::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyOpenStacks = new RyStackList(true);
        other = new RyStack;
        other->SetOwner(&root);
        other->SetName(MakeName("Other"));
        auto *other_card = new RyCard;
        other_card->SetId(other->NextObjectId());
        other->AddCard(other_card);
        stack->OpenWindow(kRyStackModeTopLevel);
        other->OpenWindow(kRyStackModeTopLevel);
        ASSERT_TRUE(RyOpenStacks->Add(stack));
        ASSERT_TRUE(RyOpenStacks->Add(other));
        // Whatever the opening above queued or logged is dropped here, so the tests can compare
        // exact counts and whole logs from an empty start.
        RyScreenContextGet().ClearTimedMessages();
        MessageLog().clear();
    }
    void TearDown() override
    {
        RyScreenContextGet().ClearTimedMessages();
        // The global handle and list let go of the stacks before these are closed and `other` is
        // deleted, so neither global is left referring to a stack that is gone. The predefined
        // names go only after `other`.
        RyObjectHandle::AssignFromObject(RyFocusedStack, nullptr);
        delete RyOpenStacks;
        RyOpenStacks = nullptr;
        other->CloseWindow();
        stack->CloseWindow();
        delete other;
        RyPredefinedNamesFinalize();
        StackFixture::TearDown();
    }
    // Keeps the log lines that contain "Stack" with a capital S: "root suspendStack" passes, while
    // a line such as "focusIn" is left out.
    static Lines FocusMessages()
    {
        Lines lines;
        for (const std::string &line : MessageLog())
            if (line.find("Stack") != std::string::npos) lines.push_back(line);
        return lines;
    }
};

TEST_F(StackFocus, GainingTheFocusRaisesTheStackAndFocusesIt)
{
    RyStack *first = RyOpenStacks->At(0);
    // The order that Add gives the list isn't assumed. Picking whichever stack is not at the front
    // means the raise really has to move it.
    RyStack *second = first == stack ? other : stack;
    second->KeyFocusIn();
    EXPECT_EQ(RyOpenStacks->At(0), second);
    EXPECT_EQ(RyObjectHandle::Get(RyFocusedStack), second);
    EXPECT_NE(second->GetState() & kRyObjectStateFocused, 0u);
    // Never suspended, it hears no "resumeStack".
    EXPECT_EQ(FocusMessages(), Lines{});
}

TEST_F(StackFocus, LosingAndRegainingTheFocusSuspendsAndResumes)
{
    stack->KeyFocusIn();
    stack->KeyFocusOut();
    EXPECT_EQ(RyObjectHandle::Get(RyFocusedStack), nullptr);
    EXPECT_NE(stack->GetState() & kRyStackStateSuspended, 0u);
    EXPECT_EQ(stack->GetState() & kRyObjectStateFocused, 0u);
    stack->KeyFocusIn();
    EXPECT_EQ(stack->GetState() & kRyStackStateSuspended, 0u);
    EXPECT_EQ(RyObjectHandle::Get(RyFocusedStack), stack);
    // The comparison is of the whole list, so it also proves that the first gain sent no
    // "resumeStack" and that each message came once, in this order.
    EXPECT_EQ(FocusMessages(), (Lines{"root suspendStack", "root resumeStack"}));
}

TEST_F(StackFocus, LosingTheFocusWithoutHavingItSendsNothing)
{
    // The stack is open but was never given the focus, so the loss must leave it unsuspended as
    // well as silent.
    stack->KeyFocusOut();
    EXPECT_EQ(stack->GetState() & kRyStackStateSuspended, 0u);
    EXPECT_EQ(FocusMessages(), Lines{});
}

TEST_F(StackFocus, AStackThatHandlesIdleHearsItAfterTheFocus)
{
    RyScreenContext &screen = RyScreenContextGet();
    // `other` is given no script here, so its gain sets the baseline: zero pending messages
    // without an "idle" handler, against one for the scripted stack below.
    other->KeyFocusIn();
    EXPECT_EQ(screen.PendingMessageCount(), 0u);
    stack->SetScript(MakeString("on idle\nend idle"));
    stack->KeyFocusIn();
    EXPECT_EQ(screen.PendingMessageCount(), 1u);
    // Focused again after a loss, the idle is replaced, never doubled.
    stack->KeyFocusOut();
    stack->KeyFocusIn();
    EXPECT_EQ(screen.PendingMessageCount(), 1u);
}

} // namespace

TEST_F(StackFocus, ADocumentWindowsCardJoinsTheRecentCardsButAPalettesDoesNot)
{
    // The recent cards are a global, so an empty history stands in for the test and the count
    // starts at 0. The EXPECT checks don't return early, so the saved history is put back even
    // when one of them fails.
    RyCardHistory *saved = RyRecentCards;
    RyRecentCards = new RyCardHistory;
    // SetUp opened this stack at top level, so it is closed before it opens again as a palette.
    other->CloseWindow();
    other->OpenWindow(kRyStackModePalette);
    other->KeyFocusIn();
    EXPECT_EQ(RyRecentCards->Count(), 0u);
    stack->KeyFocusIn();
    EXPECT_EQ(RyRecentCards->Count(), 1u);
    delete RyRecentCards;
    RyRecentCards = saved;
}

namespace
{

// The field that holds the selection, as far as the focus asks of it: losing the focus drops
// the selection.
class SelectedField : public InertField
{
  public:
    const char *GetTypeName() const override { return "field"; }
    void Draw(RyContext &, const RyRectangle &, bool, bool) override {}
    RyControl *Clone(bool, uint32_t, bool) override { return nullptr; }
    // Logs first, so a test can see when the loss came relative to other focus messages. The
    // selection is cleared only if this field holds it, which leaves another field's selection
    // alone.
    void KeyFocusOut() override
    {
        MessageLog().push_back("field focusOut");
        if (RyFieldGetSelected() == this) RyFieldSetSelected(nullptr);
    }
};

// Exercises FocusControl against a recording screen: `screen.calls` shows the requests to focus
// the window, and the message log shows what the controls heard.
class StackFocusControl : public StackFixture
{
  protected:
    WindowScreen screen;

    void SetUp() override
    {
        // Installed before the base set-up and removed after the base tear-down, so both run
        // against this screen and the global doesn't outlive the member it points to.
        RyScreenContextSet(&screen);
        StackFixture::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        stack->SetFlags(stack->GetFlags() | kRyObjectFlagVisible);
        button = Add();
        button->SetFlags(button->GetFlags() | kRyObjectFlagTraversalOn);
        other_button = Add();
        other_button->SetFlags(other_button->GetFlags() | kRyObjectFlagTraversalOn);
    }
    void TearDown() override
    {
        // The selection is global and may point to a field on one of the stack's cards, so it is
        // dropped before the stack is torn down.
        RyFieldSetSelected(nullptr);
        // Closes as many times as the stack was opened; a test that never opened it skips the
        // loop.
        while (stack->GetWindowOpenings() > 0)
            stack->CloseWindow();
        RyPredefinedNamesFinalize();
        StackFixture::TearDown();
        RyScreenContextSet(nullptr);
    }
    // The field with the selection, on a second card of the stack.
    SelectedField *SelectFieldElsewhere()
    {
        auto *second = new RyCard;
        second->SetId(stack->NextObjectId());
        stack->AddCard(second);
        // Makes the first card current again, so the field lies on a card that is not the current
        // one.
        stack->SetCurrentCard(card);
        auto *field = new SelectedField;
        field->SetId(stack->NextObjectId());
        second->AttachControl(field, nullptr);
        RyFieldSetSelected(field);
        return field;
    }
    // Builds the line expected in `screen.calls` for this stack's window, with the handle as a
    // decimal number: handle 5 gives "focused 5". It needs an open window, since it reads the
    // handle through GetWindow().
    std::string FocusedWindow()
    {
        return "focused " + std::to_string(reinterpret_cast<uintptr_t>(stack->GetWindow()->handle));
    }
    TestControl *button = nullptr;
    TestControl *other_button = nullptr;
};

TEST_F(StackFocusControl, TheWindowAndTheControlTakeTheFocus)
{
    stack->FocusControl(button);
    EXPECT_TRUE(screen.calls.empty()) << "a closed stack takes nothing";
    EXPECT_EQ(card->GetFocusedControl(), nullptr);

    stack->OpenWindow(kRyStackModeTopLevel);
    screen.calls.clear();
    MessageLog().clear();
    stack->FocusControl(other_button);
    stack->FocusControl(button);
    EXPECT_EQ(card->GetFocusedControl(), button);
    // The first call gives `other_button` its focusIn; the second takes the focus from it and
    // hands it to `button`.
    EXPECT_EQ(MessageLog(), (Lines{"focusIn", "focusOut", "focusIn"}));
    // One request per call: asking for the window's focus doesn't by itself mark the stack as
    // focused, so the second call asks again.
    EXPECT_EQ(screen.calls, (Lines{FocusedWindow(), FocusedWindow()}));

    // A stack that has the focus already, or is opening, only moves the card's.
    for (uint32_t busy : {uint32_t(kRyObjectStateFocused), uint32_t(kRyStackStateOpening)})
    {
        screen.calls.clear();
        // The state bit is set by hand and cleared straight after the call, so each round tests
        // one bit alone.
        stack->SetState(stack->GetState() | busy);
        stack->FocusControl(other_button);
        stack->SetState(stack->GetState() & ~busy);
        EXPECT_TRUE(screen.calls.empty()) << busy;
        EXPECT_EQ(card->GetFocusedControl(), other_button) << busy;
        // Moves the focus back, so the next round's call has a real change to make. The window
        // request this may record is cleared at the top of the loop.
        stack->FocusControl(button);
    }
}

TEST_F(StackFocusControl, AFieldWithTheSelectionOnAnotherCardGivesItUp)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    SelectFieldElsewhere();
    MessageLog().clear();
    screen.calls.clear();
    stack->FocusControl(button);
    EXPECT_EQ(RyFieldGetSelected(), nullptr);
    // The field loses the focus before the button gains it. No plain "focusOut" appears, as no
    // control on the current card had the focus.
    EXPECT_EQ(MessageLog(), (Lines{"field focusOut", "focusIn"}));
    EXPECT_EQ(card->GetFocusedControl(), button);
    EXPECT_EQ(screen.calls, Lines{FocusedWindow()});
}

TEST_F(StackFocusControl, TheFieldWithTheSelectionAskedForKeepsItAndTheCardTakesTheFocus)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    SelectedField *field = SelectFieldElsewhere();
    MessageLog().clear();
    screen.calls.clear();
    stack->FocusControl(field);
    EXPECT_EQ(RyFieldGetSelected(), field);
    // An empty log shows that the field's KeyFocusOut was not called, which would have logged a
    // line and dropped the selection. The window isn't asked for either, unlike when a button is
    // the target.
    EXPECT_TRUE(MessageLog().empty());
    EXPECT_TRUE(screen.calls.empty());
}

} // namespace
