// Stack windows without a window system: an opened stack gets a window of its own from the
// screen, whose id finds the stack again, among its main stack's substacks and through the
// dispatch root's main, button-menu and internal stacks; closing gives the window back.
#include <gtest/gtest.h>

#include "installer/mode_stacks.h"
#include "objects/dispatch.h"
#include "objects/predefined_names.h"
#include "platform/windows/screen_context.h"
#include "stack/stack.h"

namespace
{

class StackWindowTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyDispatcher = new RyDispatch;
    }
    void TearDown() override
    {
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyPredefinedNamesFinalize();
    }
    static RyStack *NewStack()
    {
        RyStack *stack = nullptr;
        EXPECT_TRUE(RyModeCreateStack(stack));
        return stack;
    }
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

    // Opening again keeps the window; a hold keeps the object open but not its window.
    first->OpenWindow(kRyStackModeTopLevel);
    EXPECT_EQ(IdOf(first), id);
    first->CloseWindow();
    EXPECT_EQ(IdOf(first), id) << "still open once";
    first->CloseWindow();
    EXPECT_FALSE(first->HasWindow());
    EXPECT_EQ(first->FindStackByWindowId(id), nullptr);
    first->HoldOpen();
    EXPECT_FALSE(first->HasWindow());
    first->ReleaseHold();
    delete first;
    delete second;
}

TEST_F(StackWindowTest, AWindowIdFindsItsStackAmongEveryKindOfStack)
{
    RyStack *main = NewStack(), *substack = NewStack(), *other = NewStack();
    RyStack *menu = NewStack(), *tip = NewStack(), *closed = NewStack();
    RyDispatcher->AppendStack(main);
    RyDispatcher->AppendStack(other);
    RyDispatcher->AppendStack(closed);
    main->AppendSubstack(substack);
    RyDispatcher->AppendButtonMenuStack(menu);
    RyDispatcher->AppendInternalStack(tip);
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
        RyPlatformWindow window = {0, reinterpret_cast<void *>(row.id)};
        EXPECT_EQ(RyDispatcher->FindStackByWindowId(window), row.expected) << row.label;
    }
    EXPECT_EQ(main->FindStackByWindowId(IdOf(substack)), substack);
    EXPECT_EQ(substack->FindStackByWindowId(IdOf(main)), nullptr);

    uintptr_t gone = IdOf(other);
    other->CloseWindow();
    EXPECT_EQ(RyDispatcher->FindStackByWindow(gone), nullptr) << "a closed stack has no window";

    RyDispatcher->RemoveButtonMenuStack(menu);
    RyDispatcher->RemoveInternalStack(tip);
    delete menu;
    delete tip;
}

} // namespace
