// What an object takes with it when it closes or goes: its place in the selection, the ends of a
// drag and drop, its sockets; and which messages a disabled object still hears.
#include <gtest/gtest.h>

#include "objects/engine/open_tables.h"
#include "objects/network/socket.h"
#include "platform/interface/screen_context.h"
#include "stack/core/engine_lists.h"
#include "stack/tests/stack_test_support.h"

namespace
{

class ObjectLifeTest : public StackFixture
{
  protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        ASSERT_TRUE(RyEngineListsCreate());
    }
    void TearDown() override
    {
        StackFixture::TearDown();
        RyEngineListsFree();
        RyCurrentTool = kRyToolBrowse;
    }
    // A socket in the engine's table whose messages go to the object; it never times out.
    static RySocket *AddSocket(RyObject *owner)
    {
        auto *socket = new RySocket;
        socket->owner = RyObjectHandle::Retain(owner->GetHandle());
        socket->name = MakeName("localhost:8080").take();
        socket->no_deadline = true;
        EXPECT_TRUE(RyAddOpenSocket(socket));
        return socket;
    }
};

TEST_F(ObjectLifeTest, ADisabledObjectIsDeafOnlyToWhatTheBrowseToolSends)
{
    struct Row
    {
        const char *name;
        RyStackWindowMode mode;
        uint32_t tool;
        bool send;
        bool force;
        bool heard;
    };
    const Row rows[] = {
        {"browse tool", kRyStackModeEditable, kRyToolBrowse, false, false, false},
        {"browse tool, sent", kRyStackModeEditable, kRyToolBrowse, true, false, true},
        {"browse tool, forced", kRyStackModeEditable, kRyToolBrowse, false, true, true},
        {"pointer tool", kRyStackModeEditable, kRyToolPointer, false, false, true},
        // A stack that cannot be edited always browses.
        {"pointer tool, top-level stack", kRyStackModeTopLevel, kRyToolPointer, false, false,
         false},
    };
    TestControl *control = Add();
    control->SetFlags(control->GetFlags() | kRyObjectFlagDisabled);
    RyOwned<RyName> message = MakeName("mouseUp");
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        stack->OpenWindow(row.mode);
        RyCurrentTool = row.tool;
        MessageLog().clear();
        RyExecStatus status = control->Message(message, nullptr, false, row.send, row.force);
        EXPECT_EQ(status, row.heard ? kRyExecStatusNormal : kRyExecStatusNotHandled);
        EXPECT_EQ(MessageLog().size(), row.heard ? 1u : 0u);
        stack->CloseWindow();
    }
}

TEST_F(ObjectLifeTest, TheLastCloseLeavesTheSelectionAndEndsTheDrag)
{
    TestControl *control = Add();
    TestControl *other = Add();
    control->Open();
    control->Open();
    ASSERT_TRUE(RySelection->Add(control, false));
    ASSERT_TRUE(RySelection->Add(other, false));
    RyObjectHandle::AssignFromObject(RyDragSource, control);
    RyObjectHandle::AssignFromObject(RyDragDestination, control);

    // Still open once: nothing changes.
    control->Close();
    EXPECT_EQ(RySelection->Count(), 2u);
    EXPECT_EQ(RyObjectHandle::Get(RyDragSource), control);

    control->Close();
    EXPECT_EQ(RySelection->Count(), 1u);
    EXPECT_EQ(RySelection->First(), other);
    EXPECT_EQ(control->GetState() & kRyObjectStateSelected, 0u);
    EXPECT_EQ(RyObjectHandle::Get(RyDragSource), nullptr);
    EXPECT_EQ(RyObjectHandle::Get(RyDragDestination), nullptr);

    // Another object's drag goes on.
    RyObjectHandle::AssignFromObject(RyDragSource, other);
    control->Open();
    control->Close();
    EXPECT_EQ(RyObjectHandle::Get(RyDragSource), other);
    RyObjectHandle::AssignFromObject(RyDragSource, nullptr);
}

TEST_F(ObjectLifeTest, ADestroyedObjectTakesItsSocketsWithIt)
{
    auto *loose = new TestControl;
    loose->SetOwner(card);
    TestControl *keeper = Add();
    AddSocket(loose);
    AddSocket(loose);
    RySocket *kept = AddSocket(keeper);
    ASSERT_EQ(RyOpenSocketCount, 3u);
    delete loose;
    ASSERT_EQ(RyOpenSocketCount, 1u);
    EXPECT_EQ(RyOpenSockets[0], kept);
    RySocketDestroy(0);
    // "socketClosed" was posted to the dead object: nothing will receive it.
    RyScreenContextGet().ClearTimedMessages();
}

} // namespace
