// The keyboard focus of an open stack: gaining it raises the stack in the open-stacks list and
// makes it the focused stack; losing it while open suspends the stack ("suspendStack") and the
// next gain resumes it ("resumeStack") before the card takes the focus; a stack or card whose
// script handles "idle" hears it again after the idle interval.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/engine/predefined_names.h"
#include "platform/interface/screen_context.h"
#include "stack/core/engine_lists.h"
#include "stack_test_support.h"

namespace
{

using Lines = std::vector<std::string>;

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
        RyScreenContextGet().ClearTimedMessages();
        MessageLog().clear();
    }
    void TearDown() override
    {
        RyScreenContextGet().ClearTimedMessages();
        RyObjectHandle::AssignFromObject(RyFocusedStack, nullptr);
        delete RyOpenStacks;
        RyOpenStacks = nullptr;
        other->CloseWindow();
        stack->CloseWindow();
        delete other;
        RyPredefinedNamesFinalize();
        StackFixture::TearDown();
    }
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
    EXPECT_EQ(FocusMessages(), (Lines{"root suspendStack", "root resumeStack"}));
}

TEST_F(StackFocus, LosingTheFocusWithoutHavingItSendsNothing)
{
    stack->KeyFocusOut();
    EXPECT_EQ(stack->GetState() & kRyStackStateSuspended, 0u);
    EXPECT_EQ(FocusMessages(), Lines{});
}

TEST_F(StackFocus, AStackThatHandlesIdleHearsItAfterTheFocus)
{
    RyScreenContext &screen = RyScreenContextGet();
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
    RyCardHistory *saved = RyRecentCards;
    RyRecentCards = new RyCardHistory;
    other->CloseWindow();
    other->OpenWindow(kRyStackModePalette);
    other->KeyFocusIn();
    EXPECT_EQ(RyRecentCards->Count(), 0u);
    stack->KeyFocusIn();
    EXPECT_EQ(RyRecentCards->Count(), 1u);
    delete RyRecentCards;
    RyRecentCards = saved;
}
