// Stack windows without a window system: an opened stack gets a window of its own from the
// screen, whose id finds the stack again, among its main stack's substacks and through the
// dispatch root's main, button-menu and internal stacks; closing gives the window back. Setting
// the stack's rectangle marks it moved and resizes its current card.
#include <gtest/gtest.h>

#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/modes/variant_factories.h"
#include "platform/interface/screen_context.h"
#include "stack/core/stack.h"
#include "stack_test_support.h"

namespace
{

// Opens, closes, pastes and resizes stacks under a fresh dispatch root, with no window system
// behind the screen context. A window is followed by its id: the screen hands it out when a stack
// opens, and the stack and the dispatcher must lead from it back to the same stack. Closing has
// two outcomes, a hidden window kept for reuse or a destroyed one, and the destroy flag on the
// stack decides which. The last test runs on a different fixture, with a ready stack and card and
// a log of the messages sent.
class StackWindowTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // The names come up before the dispatcher and go down after it, so they are there for its
        // whole life. A failed set-up stops here.
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyDispatcher = new RyDispatch;
    }
    void TearDown() override
    {
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyPredefinedNamesFinalize();
    }
    // Makes a stack through the mode factory, and the caller holds the pointer. It uses EXPECT
    // because the ASSERT macros can return only from a void function.
    static RyStack *NewStack()
    {
        RyStack *stack = nullptr;
        EXPECT_TRUE(RyModeCreateStack(stack));
        return stack;
    }
    // Gives 0 for a stack without a current window, including one whose window is hidden but kept,
    // since GetWindow returns null for both.
    static uintptr_t IdOf(RyStack *stack)
    {
        const RyPlatformWindow *window = stack->GetWindow();
        return window != nullptr ? RyScreenContextGet().GetWindowId(*window) : 0;
    }
};

TEST_F(StackWindowTest, AnOpenedStackHasAWindowOfItsOwnUntilItCloses)
{
    RyStack *first = NewStack(), *second = NewStack();
    EXPECT_FALSE(first->HasWindow());
    EXPECT_EQ(first->GetWindow(), nullptr);

    first->OpenWindow(kRyStackModeTopLevel);
    second->OpenWindow(kRyStackModeModeless);
    uintptr_t id = IdOf(first);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, 1u) << "1 is the root window";
    EXPECT_NE(IdOf(second), id);
    RyPlatformWindow found = {0, nullptr};
    ASSERT_TRUE(RyScreenContextGet().WindowFromId(id, found));
    EXPECT_EQ(found.handle, first->GetWindow()->handle);

    // Opening again keeps the window; the last close hides it and keeps it for the next
    // opening, unless the stack asked to lose it.
    first->OpenWindow(kRyStackModeTopLevel);
    EXPECT_EQ(IdOf(first), id);
    first->CloseWindow();
    EXPECT_EQ(IdOf(first), id) << "still open once";
    first->CloseWindow();
    // Closed but not lost: HasWindow speaks of the window being kept, GetWindow of it being in
    // use. The next opening must find the same id.
    EXPECT_TRUE(first->HasWindow());
    EXPECT_EQ(first->GetWindow(), nullptr);
    first->OpenWindow(kRyStackModeTopLevel);
    EXPECT_EQ(IdOf(first), id) << "reopened on the same window";
    // The flag is read at the close, so setting it on an open stack is early enough. Only one
    // opening is outstanding here, and a single close ends it.
    first->SetFlags(first->GetFlags() | kRyStackFlagDestroyWindow);
    first->CloseWindow();
    EXPECT_FALSE(first->HasWindow());
    // The old id must no longer lead to the stack once its window is destroyed.
    EXPECT_EQ(first->FindStackByWindowId(id), nullptr);
    // A hold keeps the object open but makes no window.
    first->HoldOpen();
    EXPECT_FALSE(first->HasWindow());
    EXPECT_EQ(first->GetMode(), uint32_t(kRyStackModeClosed));
    // Each hold needs its release, given here before the stack is deleted.
    first->ReleaseHold();
    delete first;
    delete second;
}

// What the window answers is the stack's own rectangle, so nothing that reads it back shrinks
// the stack.
TEST_F(StackWindowTest, AStackWindowIsWhereTheStackIs)
{
    RyStack *stack = NewStack();
    stack->SetRect({40, 50, 320, 240});
    stack->OpenWindow(kRyStackModeTopLevel);
    ASSERT_NE(stack->GetWindow(), nullptr);
    // A copy of the window, because GetWindow returns null after the close while the screen must
    // still be asked about this one.
    RyPlatformWindow window = *stack->GetWindow();
    RyScreenContext &screen = RyScreenContextGet();
    auto geometry = [&]
    {
        RyRectangle rect = {0, 0, 0, 0};
        EXPECT_TRUE(screen.GetWindowGeometry(window, rect));
        return std::vector<int>{rect.x, rect.y, rect.width, rect.height};
    };
    EXPECT_EQ(geometry(), (std::vector<int>{40, 50, 320, 240}));
    stack->SetRect({0, 10, 500, 400});
    EXPECT_EQ(geometry(), (std::vector<int>{0, 10, 500, 400}));
    stack->CloseWindow();
    RyRectangle rect;
    // Only the answer counts here: true means that the screen still knows the window although the
    // stack is closed.
    EXPECT_TRUE(screen.GetWindowGeometry(window, rect)) << "kept for the next opening";
    stack->OpenWindow(kRyStackModeTopLevel);
    stack->SetFlags(stack->GetFlags() | kRyStackFlagDestroyWindow);
    stack->CloseWindow();
    EXPECT_FALSE(screen.GetWindowGeometry(window, rect)) << "destroyWindow lets it go";
    delete stack;
}

TEST_F(StackWindowTest, AWindowIdFindsItsStackAmongEveryKindOfStack)
{
    RyStack *main = NewStack(), *substack = NewStack(), *other = NewStack();
    RyStack *menu = NewStack(), *tip = NewStack(), *closed = NewStack();
    RyDispatcher->AppendStack(main);
    RyDispatcher->AppendStack(other);
    // This stack is listed but never opened, so the searches below have to pass over a main stack
    // without a window.
    RyDispatcher->AppendStack(closed);
    main->AppendSubstack(substack);
    RyDispatcher->AppendButtonMenuStack(menu);
    RyDispatcher->AppendInternalStack(tip);
    // Opened only after all of them are in their lists; each gets an id of its own for the table
    // to look up.
    for (RyStack *stack : {main, substack, other, menu, tip})
        stack->OpenWindow(kRyStackModeTopLevel);

    struct Row
    {
        const char *label;
        uintptr_t id;
        RyStack *expected;
    } rows[] = {
        {"a main stack", IdOf(main), main},
        {"a substack, through its main stack", IdOf(substack), substack},
        {"a later main stack", IdOf(other), other},
        {"a button's menu stack", IdOf(menu), menu},
        {"an internal stack", IdOf(tip), tip},
        {"no window", 0, nullptr},
        {"an id no window has", IdOf(tip) + 1000, nullptr},
    };
    for (const Row &row : rows)
    {
        EXPECT_EQ(RyDispatcher->FindStackByWindow(row.id), row.expected) << row.label;
        // The same lookup by window instead of by id, with the id placed in the handle; both ways
        // must give the same stack.
        RyPlatformWindow window = {0, reinterpret_cast<void *>(row.id)};
        EXPECT_EQ(RyDispatcher->FindStackByWindowId(window), row.expected) << row.label;
    }
    EXPECT_EQ(main->FindStackByWindowId(IdOf(substack)), substack);
    // The search goes down from a main stack to its substacks and not up again, so a substack does
    // not answer for its owner.
    EXPECT_EQ(substack->FindStackByWindowId(IdOf(main)), nullptr);

    uintptr_t gone = IdOf(other);
    other->SetFlags(other->GetFlags() | kRyStackFlagDestroyWindow);
    other->CloseWindow();
    EXPECT_EQ(RyDispatcher->FindStackByWindow(gone), nullptr) << "its window went at the close";

    // The test deletes these two itself, so they leave the dispatcher's lists first and no pointer
    // to a deleted stack stays there.
    RyDispatcher->RemoveButtonMenuStack(menu);
    RyDispatcher->RemoveInternalStack(tip);
    delete menu;
    delete tip;
}

TEST_F(StackWindowTest, APastedStackJoinsTheMainStacksUnderAFreeName)
{
    // The named stack is first in the list, so it both takes the name "Main" and becomes the owner
    // of what is pasted later.
    RyStack *main = NewStack();
    main->SetName(MakeName("Main"));
    RyDispatcher->AppendStack(main);
    struct Row
    {
        const char *label;
        const char *name;
        const char *result;
    } rows[] = {
        {"a name taken by the first main stack", "Main", "Copy of Main"},
        {"then by that copy too", "Main", "Copy (2) of Main"},
        {"a free name", "Other", "Other"},
    };
    // The pasted stacks stay listed from row to row, which is why the second "Main" meets the
    // first copy and gets a number.
    for (const Row &row : rows)
    {
        RyStack *pasted = NewStack();
        pasted->SetName(MakeName(row.name));
        pasted->AttachPasted();
        EXPECT_EQ(Utf8(TextOf(RyNameGetString(pasted->GetName()))), row.result) << row.label;
        EXPECT_TRUE(RyDispatcher->IsMainStack(pasted)) << row.label;
        // A pasted stack is a main stack in its own right and still has the first main stack as
        // its owner.
        EXPECT_EQ(pasted->GetOwner(), main) << row.label;
        EXPECT_NE(pasted->GetWindow(), nullptr) << row.label;
    }
    // The first stack pasted into an empty engine is owned by the root.
    delete RyDispatcher;
    RyDispatcher = new RyDispatch;
    RyStack *first = NewStack();
    first->AttachPasted();
    EXPECT_EQ(RyDispatcher->GetStacks(), first);
    EXPECT_EQ(first->GetOwner(), RyDispatcher);
}

using StackRectTest = StackFixture;

TEST_F(StackRectTest, AMovedOrResizedStackMarksItselfAndResizesItsCard)
{
    // Each row starts from the rectangle of the one before. The moved mark, once set, stays on
    // when the same rectangle is set again, and resizeStack carries the new size followed by the
    // old.
    struct Row
    {
        const char *label;
        RyRectangle rect;
        bool moved;
        std::vector<std::string> messages;
    } rows[] = {
        // The new card had no size yet: it takes the stack's without a message.
        {"the same rectangle", {0, 0, 256, 256}, false, {}},
        {"moved only", {10, 20, 256, 256}, true, {}},
        {"resized", {10, 20, 300, 200}, true, {"root resizeStack 300 200 256 256"}},
        {"again the same", {10, 20, 300, 200}, true, {}},
        {"narrower", {10, 20, 120, 200}, true, {"root resizeStack 120 200 300 200"}},
    };
    for (const Row &row : rows)
    {
        MessageLog().clear();
        stack->SetRect(row.rect);
        EXPECT_EQ(stack->WasMoved(), row.moved) << row.label;
        EXPECT_EQ(MessageLog(), row.messages) << row.label;
        // The card takes the stack's width and height in each row, including the first, where no
        // message tells of it.
        const RyRectangle &card_rect = card->GetRect();
        EXPECT_EQ(card_rect.width, row.rect.width) << row.label;
        EXPECT_EQ(card_rect.height, row.rect.height) << row.label;
    }

    // A save of a full-screen stack swaps its rectangle only for the record it writes.
    stack->SetFullScreen(true, {0, 0, 1920, 1080});
    // Going full screen changes the size, so the log is emptied after it; whatever appears from
    // here on would come from the save.
    MessageLog().clear();
    RyIOHandle *handle = nullptr;
    ASSERT_TRUE(RyIOHandleCreateMemory(handle));
    ASSERT_EQ(stack->SaveRecord(handle, 0, 8100), kRyIOStatusNormal);
    RyIOHandleClose(handle);
    EXPECT_EQ(MessageLog(), std::vector<std::string>{});
    // The full-screen width is back in force after the save, and the empty log shows that the swap
    // went unannounced.
    EXPECT_EQ(stack->GetRect().width, 1920);
}

} // namespace
