// The tables of open files, processes and sockets: lookups of the most recent row, reaping of
// ended processes whose output has been read, the 16-bit row limit, and the socket sweep with
// its time-out messages and clean-up.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/engine/open_tables.h"
#include "objects/network/socket.h"
#include "objects/object/object.h"
#include "objects/system/facade.h"
#include "platform/host/host_process.h"
#include "platform/interface/screen_context.h"

namespace
{

// Returns a reference the caller owns: the tests either hand it to a table row or keep it in an
// owner such as m_names.
RyNameRef Name(const char *text)
{
    RyNameRef name;
    EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(strlen(text)), name));
    return name;
}

// A readable handle over the text without its closing zero, so View("left") gives exactly four
// bytes.
RyIOHandle *View(const char *bytes)
{
    RyIOHandle *handle;
    EXPECT_TRUE(RyIOHandleCreateWithData(bytes, strlen(bytes), handle));
    return handle;
}

class OpenTables : public testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(RySystemServicesInitialize()); }
    // The tables and the message queue are shared by the whole process, and the tests count rows
    // and messages from zero, so both are emptied here. The error check comes last so that it also
    // catches an error raised by the clean-up.
    void TearDown() override
    {
        RyOpenTablesClose();
        RyScreenContextGet().ClearTimedMessages();
        m_names.clear();
        EXPECT_FALSE(RyErrorIsPending());
    }
    // A borrowed name, kept alive until the test ends.
    RyNameRef Named(const char *text)
    {
        m_names.emplace_back(Name(text));
        return m_names.back();
    }
    std::vector<RyOwned<RyName>> m_names;
};

TEST_F(OpenTables, FilesOfOneNameCloseMostRecentFirst)
{
    RyIOHandle *older = View("older"), *newer = View("newer");
    ASSERT_TRUE(RyAddOpenFile({Name("log"), 0, 0, older, nullptr}));
    ASSERT_TRUE(RyAddOpenFile({Name("other"), 0, 0, View("x"), nullptr}));
    ASSERT_TRUE(RyAddOpenFile({Name("log"), 0, 0, newer, nullptr}));
    uint32_t index;
    ASSERT_TRUE(RyFindOpenFile(Named("log"), index));
    // Rows 0 and 2 are both called "log"; the search returns the later one. Closing it brings row
    // 0 back into view, which the next lookup recognises by its handle.
    EXPECT_EQ(index, 2u);
    EXPECT_TRUE(RyCloseOpenFile(Named("log")));
    ASSERT_TRUE(RyFindOpenFile(Named("log"), index));
    EXPECT_EQ(RyOpenFiles[index].input, older);
    EXPECT_TRUE(RyCloseOpenFile(Named("log")));
    EXPECT_FALSE(RyCloseOpenFile(Named("log")));
    EXPECT_FALSE(RyFindOpenFile(Named("LOG"), index));
    EXPECT_EQ(RyOpenFileCount, 1);
}

TEST_F(OpenTables, TheRowPastSixteenBitsIsRefused)
{
    RyNameRef name = Name("many");
    // Each row takes over one reference to its name, hence the retain on every pass. 65535 is the
    // largest count that 16 bits hold.
    for (uint32_t i = 0; i < 65535; i++)
        ASSERT_TRUE(RyAddOpenFile({RyValueRetain(name), 0, 0, nullptr, nullptr}));
    EXPECT_FALSE(RyAddOpenFile({name, 0, 0, nullptr, nullptr}));
    EXPECT_EQ(RyOpenFileCount, 65535);
    // A refused row doesn't take its name, so the first reference is still the test's to release.
    RyValueRelease(name);
}

TEST_F(OpenTables, AnEndedProcessStaysUntilItsOutputIsRead)
{
    const char *const arguments[] = {"/bin/true", nullptr};
    HostChild *child = HostChildStart(arguments, kHostChildPipesNone);
    ASSERT_NE(child, nullptr);
    RyIOHandle *output = View("left");
    ASSERT_TRUE(
        RyAddOpenProcess({Name("worker"), 0, output, nullptr, HostChildGetId(child), 0, child}));
    // Polls for up to 500 × 0.01 = 5 seconds. The check sets the row's process id to zero once the
    // child has ended, but the row stays because "left" hasn't been read.
    for (int i = 0; i < 500 && RyOpenProcesses[0].process_id != 0; i++)
    {
        RySystemSleep(0.01);
        RySystemCheckProcesses();
    }
    ASSERT_EQ(RyOpenProcesses[0].process_id, 0u);
    uint32_t index;
    EXPECT_TRUE(RyFindOpenProcess(Named("worker"), index));
    char bytes[4];
    // Takes all four bytes, which leaves nothing unread to hold the row; the next reaping removes
    // it.
    ASSERT_EQ(RyIOHandleRead(bytes, 4, output), kRyIOStatusNormal);
    EXPECT_EQ(RyReapOpenProcesses(), 0u);
    EXPECT_FALSE(RyFindOpenProcess(Named("worker"), index));
}

TEST_F(OpenTables, KillingAChildLetsItBeReaped)
{
    // Sleeps far longer than the five seconds the loop below can wait, so an emptied table means
    // that the kill worked.
    const char *const arguments[] = {"/bin/sleep", "30", nullptr};
    HostChild *child = HostChildStart(arguments, kHostChildPipesNone);
    ASSERT_NE(child, nullptr);
    uint32_t id = HostChildGetId(child);
    ASSERT_TRUE(RyAddOpenProcess({Name("sleeper"), 0, nullptr, nullptr, id, 0, child}));
    RySystemCheckProcesses();
    EXPECT_EQ(RyOpenProcesses[0].process_id, id);
    RySystemKillProcess(id, 9);
    // The child's end is noticed some time after the signal, so reaping is tried again until it
    // returns 0. With no output handle, nothing else holds the row.
    for (int i = 0; i < 500 && RyReapOpenProcesses() != 0; i++)
        RySystemSleep(0.01);
    EXPECT_EQ(RyOpenProcessCount, 0);
}

// Adds the socket to the table and returns it so that the test can set its state. The socket keeps
// a retained handle to its owner, not a pointer to the object; a null owner leaves it without one.
RySocket *MakeSocket(const char *name, RyObject *owner)
{
    auto *socket = new RySocket;
    socket->name = Name(name);
    if (owner != nullptr) socket->owner = RyObjectHandle::Retain(owner->GetHandle());
    EXPECT_TRUE(RyAddOpenSocket(socket));
    return socket;
}

TEST_F(OpenTables, SweepWithoutSocketsWaitsAMinute)
{
    // The result is the time of the next sweep: 1000 + 60 with nothing to watch.
    EXPECT_EQ(RyCheckSocketTimeouts(1000), 1060);
}

TEST_F(OpenTables, SocketNamesIgnoreCaseAndFinishedSocketsGo)
{
    RySocket *open = MakeSocket("host:80", nullptr);
    open->no_deadline = true;
    RySocket *finished = MakeSocket("done:1", nullptr);
    finished->state = kRySocketClosed;
    uint32_t index;
    ASSERT_TRUE(RyFindOpenSocket(Named("HOST:80"), index));
    EXPECT_EQ(index, 0u);
    EXPECT_FALSE(RyFindOpenSocket(Named("done:1"), index));
    // The finished socket is dropped from the table, and the failed search leaves the index at the
    // row count, one past the last row.
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(RyOpenSocketCount, 1);
}

TEST_F(OpenTables, ASlowReadTimesOutOncePerInterval)
{
    RyObject owner;
    RySocket *socket = MakeSocket("slow:1", &owner);
    socket->no_deadline = true;
    RySocketRequest read = {105};
    socket->read_request = &read;
    socket->pending_reads = 1;
    // Not yet due, so the sweep only returns the read's deadline, 105. At 106 it is past: one
    // message goes out and the deadline moves to 106 + 10 = 116. The sweep at 110 is therefore
    // silent and the one at 117 sends the second message.
    EXPECT_EQ(RyCheckSocketTimeouts(100), 105);
    EXPECT_EQ(RyScreenContextGet().PendingMessageCount(), 0u);
    EXPECT_EQ(RyCheckSocketTimeouts(106), 116);
    EXPECT_EQ(RyScreenContextGet().PendingMessageCount(), 1u);
    RyCheckSocketTimeouts(110);
    EXPECT_EQ(RyScreenContextGet().PendingMessageCount(), 1u);
    RyCheckSocketTimeouts(117);
    ASSERT_EQ(RyScreenContextGet().PendingMessageCount(), 2u);
    const RyTimedMessage &message = RyScreenContextGet().GetTimedMessages()[0];
    EXPECT_TRUE(RyNameIsEqualToCaseless(message.message, Named("socketTimeout")));
    // The request lives on this test's stack, so it is detached before the socket is closed.
    socket->read_request = nullptr;
    RyCloseSocketsForObject(&owner);
    EXPECT_EQ(RyOpenSocketCount, 0);
}

TEST_F(OpenTables, ClosingForAnObjectSparesOtherOwners)
{
    RyObject first, second;
    MakeSocket("a:1", &first)->no_deadline = true;
    MakeSocket("b:1", &second)->no_deadline = true;
    RySocket *orphan = MakeSocket("c:1", &first);
    orphan->no_deadline = true;
    // Gives back the reference MakeSocket took, then clears the field, so that c:1 is a socket
    // without an owner.
    RyObjectHandle::Release(orphan->owner);
    orphan->owner = nullptr;
    RyCloseSocketsForObject(&first);
    // Closing for the first object takes a:1 and also the ownerless c:1; only b:1 stays. Just one
    // message follows, since c:1 has nobody to tell.
    ASSERT_EQ(RyOpenSocketCount, 1);
    EXPECT_TRUE(RyNameIsEqualToCaseless(RyOpenSockets[0]->name, Named("b:1")));
    // The closed socket told its owner.
    EXPECT_EQ(RyScreenContextGet().PendingMessageCount(), 1u);
}

} // namespace
