// The destruction check after a close: a main stack that asked for it is queued once when
// nothing of it is open; the first main stack, an open substack and a stack with no main stack
// above it stop it.
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "stack/core/engine_lists.h"
#include "stack_test_support.h"

namespace
{

class StackDestroyTest : public testing::Test
{
  public:
    // Public because the rows below reach the stacks through a StackDestroyTest reference and
    // through pointers to members, both of which C++ denies to a derived test when the members are
    // protected.
    RyStack *first = nullptr;
    RyStack *doomed = nullptr;
    RyStack *sub = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        ASSERT_TRUE(RyEngineListsCreate());
        RyDispatcher = new RyDispatch;
        first = new RyStack;
        doomed = new RyStack;
        sub = new RyStack;
        // The order decides the roles: the stack appended first is the first main stack, which the
        // check spares.
        RyDispatcher->AppendStack(first);
        RyDispatcher->AppendStack(doomed);
        doomed->AppendSubstack(sub);
        // Only this stack asks for destruction at first; its substack does not.
        doomed->SetFlags(doomed->GetFlags() | kRyStackFlagDestroyStack);
    }
    void TearDown() override
    {
        RyEngineListsFree();
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyPredefinedNamesFinalize();
    }
    uint32_t Queued()
    {
        uint32_t count = 0;
        // The list is walked until it answers null.
        while (RyStacksToDelete->At(count) != nullptr)
            count++;
        return count;
    }
};

TEST_F(StackDestroyTest, AClosedSubstackQueuesItsMainStackOnce)
{
    // The closed substack passes the check on to its main stack, so doomed is queued here already.
    // Its own check right after must not add a second entry.
    sub->CheckDestroy();
    doomed->CheckDestroy();
    EXPECT_EQ(Queued(), 1u);
    EXPECT_EQ(RyStacksToDelete->At(0), doomed);
}

TEST_F(StackDestroyTest, WhatStopsTheQueueing)
{
    struct Row
    {
        const char *name;
        // A plain function pointer, so the functions capture nothing and are given the test
        // instead.
        void (*arrange)(StackDestroyTest &test);
        RyStack *StackDestroyTest::*checked;
    };
    const Row rows[] = {
        {"an open substack", [](StackDestroyTest &t) { t.sub->OpenWindow(kRyStackModeModeless); },
         &StackDestroyTest::doomed},
        {"no destroyStack",
         [](StackDestroyTest &t)
         { t.doomed->SetFlags(t.doomed->GetFlags() & ~uint32_t(kRyStackFlagDestroyStack)); },
         &StackDestroyTest::doomed},
        {"the first main stack",
         [](StackDestroyTest &t)
         { t.first->SetFlags(t.first->GetFlags() | kRyStackFlagDestroyStack); },
         &StackDestroyTest::first},
    };
    for (const Row &row : rows)
    {
        row.arrange(*this);
        (this->*row.checked)->CheckDestroy();
        EXPECT_EQ(Queued(), 0u) << row.name;
        // Undoes what the row arranged, so that each row has a single obstacle.
        while (sub->GetWindowOpenings() > 0)
            sub->CloseWindow();
        doomed->SetFlags(doomed->GetFlags() | kRyStackFlagDestroyStack);
    }
}

TEST_F(StackDestroyTest, AStackWithNoMainStackAboveItQueuesNothing)
{
    RyStack loose;
    loose.SetFlags(loose.GetFlags() | kRyStackFlagDestroyStack);
    loose.CheckDestroy();
    RyDispatcher->AppendInternalStack(&loose);
    loose.CheckDestroy();
    EXPECT_EQ(Queued(), 0u);
    // The stack is a local, so it has to leave the root's list before it goes out of scope.
    RyDispatcher->RemoveInternalStack(&loose);
}

} // namespace
