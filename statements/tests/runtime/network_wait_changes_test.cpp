// What a script does to its sockets between two waits reaches the second wait: a socket opened
// is polled for its connection, a write left queued goes on when the peer reads, a socket closed
// is no longer watched. Each first wait is made by hand, over idle sockets, so that the second
// one could only have seen the change if it looked again.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "objects/engine/open_tables.h"
#include "objects/network/socket.h"
#include "objects/system/wait_channels.h"
#include "statements/tests/runtime/network_fixture.h"

namespace
{

// One poll of the engine's wait that does not sleep, with the handlers of what it found; whether
// anything was served.
bool PollNow()
{
    bool extra_ready = false;
    return RyWaitPoll(0, -1, extra_ready);
}

// Waits with messages until gOut is not empty, for at most four seconds.
const char kWaitForOut[] = "repeat 200 times\n"
                           "  if gOut is not empty then exit repeat\n"
                           "  wait 20 milliseconds with messages\n"
                           "end repeat";

const char kHandlers[] = R"(
on connected pSocket
  global gOut
  put "connected" into gOut
end connected
on sent pSocket
  global gOut
  put "sent" into gOut
end sent
)";

TEST_F(NetworkSockets, ASocketOpenedBetweenTwoWaitsIsPolledForItsConnection)
{
    struct Row
    {
        const char *name;
        // The open, given the listener's name.
        std::string (*open)(const std::string &name);
        const char *out;
    };
    const Row rows[] = {
        {"looked up at once",
         [](const std::string &name) { return "open socket to \"" + name + "\""; }, ""},
        {"looked up in the background",
         [](const std::string &name)
         { return "open socket to \"" + name + "\" with message \"connected\""; },
         "connected"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        TestListener idle, peer;
        Run("open socket to \"" + idle.Name() + "\"\nwait 200 milliseconds with messages");
        ASSERT_EQ(RyOpenSocketCount, 1u);
        ASSERT_TRUE(RyOpenSockets[0]->no_deadline);
        (void)PollNow();
        Run("put empty into gOut\n" + row.open(peer.Name()), kHandlers);
        ASSERT_EQ(RyOpenSocketCount, 2u);
        RySocket *opened = RyOpenSockets[1];
        for (int i = 0; i < 200 && !(opened->no_deadline && Global("gOut") == row.out); i++)
            (void)Run("wait 20 milliseconds with messages", kHandlers);
        EXPECT_TRUE(opened->no_deadline);
        EXPECT_EQ(Global("gOut"), row.out);
        RyOpenTablesClose();
    }
}

TEST_F(NetworkSockets, AWriteLeftQueuedBetweenTwoWaitsGoesOnWhenThePeerReads)
{
    TestListener peer;
    Run("open socket to \"" + peer.Name() + "\"\nwait 200 milliseconds with messages");
    int end = peer.Accept();
    ASSERT_GE(end, 0);
    (void)PollNow();
    // More than the kernel holds on both ends, so most of it stays in the write queue.
    constexpr size_t kBytes = size_t(32) << 20;
    Run("put empty into gOut\nput numToByte(0) into tBytes\nrepeat 25 times\n"
        "  put tBytes after tBytes\nend repeat\nwrite tBytes to socket \"" +
            peer.Name() + "\" with message \"sent\"",
        kHandlers);
    ASSERT_EQ(RyOpenSockets[0]->write_queue.size(), 1u);
    size_t received = 0;
    std::thread reader(
        [&]
        {
            static char scratch[65536];
            while (received < kBytes)
            {
                ssize_t count = read(end, scratch, sizeof scratch);
                if (count <= 0) break;
                received += size_t(count);
            }
        });
    std::string out = Run(kWaitForOut, kHandlers);
    // Whatever the engine did, the reader ends.
    shutdown(end, SHUT_RD);
    RyOpenTablesClose();
    reader.join();
    close(end);
    EXPECT_EQ(out, "sent");
    EXPECT_EQ(received, kBytes);
}

TEST_F(NetworkSockets, ASocketClosedBetweenTwoWaitsIsNoLongerWatched)
{
    TestListener first, second;
    Run("open socket to \"" + first.Name() + "\"\nopen socket to \"" + second.Name() +
        "\"\nwait 200 milliseconds with messages");
    ASSERT_EQ(RyOpenSocketCount, 2u);
    RySocket *kept = RyOpenSockets[1];
    int first_end = first.Accept();
    int second_end = second.Accept();
    (void)PollNow();
    Run("close socket \"" + first.Name() + "\"");
    // Nothing is left to serve: the closed descriptor is not polled, so no readiness of a
    // descriptor the engine no longer has is reported as work done.
    EXPECT_FALSE(PollNow());
    EXPECT_FALSE(PollNow());
    // The other socket, on its new row once the closed one is swept, is still served.
    ASSERT_EQ(write(second_end, "x", 1), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    (void)Run("get the openSockets");
    ASSERT_EQ(RyOpenSocketCount, 1u);
    EXPECT_TRUE(PollNow());
    EXPECT_EQ(kept->buffer.size(), 1u);
    close(first_end);
    close(second_end);
}

} // namespace
