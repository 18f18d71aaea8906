// The lock flags around nested runs and the tool choice: a snapshot gives back what the outer
// run had, an object the nested run deleted comes back as none, and tools are chosen by number
// or by the first three letters of their names.
#include <string>
#include <vector>

#include "objects/engine/predefined_names.h"
#include "platform/interface/screen_context.h"
#include "script/exec_context.h"
#include "script/run_state.h"
#include "stack/core/current_sound.h"
#include "stack/core/engine_lists.h"
#include "stack/core/lock_state.h"
#include "stack/window/engine_view.h"
#include "stack/window/redraw.h"
#include "stack_test_support.h"

namespace
{

class LockStateTest : public StackFixture
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        StackFixture::SetUp();
    }
    void TearDown() override
    {
        RyResetLockState(true);
        RyObjectHandle::AssignFromObject(RyErrorObject, nullptr);
        StackFixture::TearDown();
        RyPredefinedNamesFinalize();
    }
};

TEST_F(LockStateTest, ANestedRunLeavesTheOuterLocksAsTheyWere)
{
    RyLockMessages = true;
    RyLockRecent = true;
    RyDragSpeed = 30;
    RyLockScreenCount = 2;
    RyErrorLock = 3;
    RyWatchCursor = true;
    RyScreenContextGet().SetLockMoves(true);
    RyObject *doomed = new RyObject;
    RyObjectHandle::AssignFromObject(RyErrorObject, doomed);
    RyObjectHandle::AssignFromObject(RyErrorDialogObject, card);
    {
        RyLockStateSnapshot snapshot;
        RyLockStateSnapshot::Save(snapshot);
        EXPECT_FALSE(RyWatchCursor);
        RyResetLockState(false);
        EXPECT_FALSE(RyLockMessages);
        EXPECT_EQ(RyErrorLock, 0);
        EXPECT_EQ(RyDragSpeed, 0);
        EXPECT_EQ(RyErrorDialogObject, nullptr);
        EXPECT_FALSE(RyScreenContextGet().GetLockMoves());
        // The nested run deletes the object of the outer error and sets locks of its own.
        delete doomed;
        RyLockRecent = false;
        RyDragSpeed = 5;
        RyLockStateSnapshot::Restore(snapshot);
    }
    EXPECT_TRUE(RyLockMessages);
    EXPECT_TRUE(RyLockRecent);
    EXPECT_EQ(RyDragSpeed, 30);
    EXPECT_EQ(RyLockScreenCount, 2u);
    EXPECT_EQ(RyErrorLock, 3);
    EXPECT_TRUE(RyWatchCursor);
    EXPECT_TRUE(RyScreenContextGet().GetLockMoves());
    EXPECT_EQ(RyObjectHandle::Get(RyErrorObject), nullptr);
    EXPECT_EQ(RyObjectHandle::Get(RyErrorDialogObject), card);
}

TEST_F(LockStateTest, AFullResetAlsoUnlocksTheScreen)
{
    RyLockScreenCount = 4;
    RyLockMenus = true;
    RyResetLockState(false);
    EXPECT_EQ(RyLockScreenCount, 4u);
    RyResetLockState(true);
    EXPECT_EQ(RyLockScreenCount, 0u);
    EXPECT_FALSE(RyLockMenus);
}

// Back at the top level an "exit to top" is over, or no message would be delivered again.
TEST_F(LockStateTest, EveryResetEndsAnExitToTop)
{
    for (bool full : {false, true})
    {
        RyExitToTop = true;
        RyResetLockState(full);
        EXPECT_FALSE(RyExitToTop) << full;
    }
}

TEST_F(LockStateTest, ChoosingTools)
{
    TestControl *runner = Add();
    struct Row
    {
        const char *name;
        const char *tool_name;
        uint32_t number;
        uint32_t tool;
        bool error;
    };
    const Row rows[] = {
        {"browser selects browse", "browser", 0, kRyToolBrowse, false},
        {"three letters are enough", "poi", 0, kRyToolPointer, false},
        {"the number names it", nullptr, kRyToolField, kRyToolField, false},
        {"two letters are too few", "po", 0, kRyToolField, true},
        {"the match is case-sensitive", "Pointer", 0, kRyToolField, true},
        {"no tool of that name", "hammer", 0, kRyToolField, true},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyExecContext context(runner);
        MessageLog().clear();
        RyChooseTool(context, row.tool_name, row.number);
        EXPECT_EQ(RyCurrentTool, row.tool);
        EXPECT_EQ(context.HasError(), row.error);
        if (!row.error)
        {
            EXPECT_EQ(MessageLog(),
                      std::vector<std::string>{"newTool " + std::string(RyToolName(row.tool))});
        }
        RyExecErrors->Clear();
    }
    EXPECT_STREQ(RyToolName(19), "regular polygon");
    EXPECT_STREQ(RyToolName(99), "undefined");
}

TEST_F(LockStateTest, ANewToolEmptiesTheUndoListAndTheSelection)
{
    TestControl *a = Add();
    RyUndo = new RyUndoList;
    RySelection = new RySelectionList;
    (void)RyUndo->Add(a, {kRyUndoMove, 1, 1, 0});
    ASSERT_TRUE(RySelection->Add(a, false));
    RyExecContext context(a);
    RyChooseTool(context, "pointer", 0);
    EXPECT_EQ(RyUndo->FirstObject(), nullptr);
    EXPECT_EQ(RySelection->Count(), 1u);
    (void)RyUndo->Add(a, {kRyUndoMove, 1, 1, 0});
    RyChooseTool(context, "browse", 0);
    EXPECT_EQ(RyUndo->FirstObject(), nullptr);
    EXPECT_EQ(RySelection->Count(), 0u);
    EXPECT_EQ(RyPreviousTool, kRyToolPointer);
    delete RyUndo;
    delete RySelection;
    RyUndo = nullptr;
    RySelection = nullptr;
}

TEST_F(LockStateTest, TheBrowseToolRestartsIdleOnEveryOpenStackAndItsCard)
{
    RyOpenStacks = new RyStackList(true);
    ASSERT_TRUE(RyOpenStacks->Add(stack));
    RyScreenContext &screen = RyScreenContextGet();
    screen.ClearTimedMessages();
    RyExecContext context(card);
    RyChooseTool(context, "pointer", 0);
    EXPECT_EQ(screen.PendingMessageCount(), 0u);
    RyChooseTool(context, nullptr, kRyToolBrowse);
    EXPECT_EQ(screen.PendingMessageCount(), 2u);
    // Chosen again, the idles are replaced, never doubled.
    RyChooseTool(context, nullptr, kRyToolBrowse);
    EXPECT_EQ(screen.PendingMessageCount(), 2u);
    screen.ClearTimedMessages();
    delete RyOpenStacks;
    RyOpenStacks = nullptr;
}

TEST_F(LockStateTest, ANewToolMovesTheFocusCursorsAndMenuBar)
{
    static RyStack *s_menubar_of = nullptr;
    RyStackUpdateMenubarHook = [](RyStack *top) { s_menubar_of = top; };
    RyOpenStacks = new RyStackList(true);
    stack->OpenWindow(kRyStackModeEditable);
    ASSERT_TRUE(RyOpenStacks->Add(stack));
    RyObjectHandle::AssignFromObject(RyFocusedStack, stack);
    RyExecContext context(card);
    RyChooseTool(context, "pencil", 0);
    // An editable stack that no longer browses gives the keyboard up; its window, the top one,
    // shows the pencil and rebuilds its menu bar.
    EXPECT_EQ(RyObjectHandle::Get(RyFocusedStack), nullptr);
    EXPECT_EQ(stack->GetCursorId(), uint32_t(kRyCursorPencil));
    EXPECT_EQ(s_menubar_of, stack);
    // A stack in any other mode browses whatever the tool: it keeps the focus and the hand.
    stack->OpenWindow(kRyStackModeTopLevel);
    RyObjectHandle::AssignFromObject(RyFocusedStack, stack);
    RyChooseTool(context, "pointer", 0);
    EXPECT_EQ(RyObjectHandle::Get(RyFocusedStack), stack);
    EXPECT_EQ(stack->GetCursorId(), uint32_t(kRyCursorHand));
    RyStackUpdateMenubarHook = nullptr;
    RyChooseTool(context, nullptr, kRyToolBrowse);
    RyScreenContextGet().ClearTimedMessages();
    delete RyOpenStacks;
    RyOpenStacks = nullptr;
}

TEST_F(LockStateTest, TheWatchCursorOverTheStackAskedElseTheDefaultStack)
{
    stack->OpenWindow(kRyStackModeEditable);
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    RyWatchCursorOn(nullptr, false);
    EXPECT_TRUE(RyWatchCursor);
    EXPECT_EQ(stack->GetCursorId(), uint32_t(kRyCursorWatch));
    RyWatchCursorOff(stack, false);
    EXPECT_EQ(stack->GetCursorId(), uint32_t(kRyCursorHand));
    // A locked cursor stays as it is.
    RyLockCursor = true;
    RyWatchCursorOn(stack, true);
    EXPECT_FALSE(RyWatchCursor);
    EXPECT_EQ(stack->GetCursorId(), uint32_t(kRyCursorHand));
    RyLockCursor = false;
    // Back at the top level the busy cursor comes down.
    RyWatchCursorOn(stack, false);
    RyResetLockState(true);
    EXPECT_FALSE(RyWatchCursor);
    EXPECT_EQ(stack->GetCursorId(), uint32_t(kRyCursorHand));
}

TEST_F(LockStateTest, StoppingTheSoundTellsTheRegisteredStackOnce)
{
    TestControl *clip = Add();
    clip->SetName(MakeName("chime"));
    RyCurrentSoundSet(clip, stack);
    RyCurrentSoundStop();
    EXPECT_EQ(RyCurrentSound, nullptr);
    EXPECT_EQ(MessageLog(), std::vector<std::string>{"root playStopped chime"});
    MessageLog().clear();
    RyCurrentSoundStop();
    EXPECT_TRUE(MessageLog().empty());
    // A clip that went first is no sound to stop.
    TestControl *gone = new TestControl;
    RyCurrentSoundSet(gone, stack);
    delete gone;
    RyCurrentSoundStop();
    EXPECT_TRUE(MessageLog().empty());
}

} // namespace

namespace
{

TEST_F(LockStateTest, AStackThatClosesNoLongerHearsTheSoundStop)
{
    TestControl *clip = Add();
    clip->SetName(MakeName("chime"));
    auto *other = new RyStack;
    other->SetOwner(&root);
    auto *other_card = new RyCard;
    other_card->SetId(other->NextObjectId());
    other->AddCard(other_card);
    stack->OpenWindow(kRyStackModeTopLevel);
    other->OpenWindow(kRyStackModeTopLevel);

    // Another stack closing leaves the registration alone.
    RyCurrentSoundSet(clip, stack);
    other->CloseWindow();
    MessageLog().clear();
    RyCurrentSoundStop();
    EXPECT_EQ(MessageLog(), std::vector<std::string>{"root playStopped chime"});

    // The registered stack closing ends it, and opening again does not bring it back; the sound
    // itself stays current until it stops.
    RyCurrentSoundSet(clip, stack);
    stack->CloseWindow();
    stack->OpenWindow(kRyStackModeTopLevel);
    EXPECT_EQ(RyObjectHandle::Get(RyCurrentSound), clip);
    MessageLog().clear();
    RyCurrentSoundStop();
    EXPECT_TRUE(MessageLog().empty());
    EXPECT_EQ(RyCurrentSound, nullptr);
    stack->CloseWindow();
    delete other;
}

} // namespace
