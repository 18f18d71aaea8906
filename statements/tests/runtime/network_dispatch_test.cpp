// One wait's dispatch of socket readiness while its handlers change the socket table: a socket
// closed and destroyed before its turn, a later one moved down a row, a new socket given the
// number a closed one freed. Each poll is made by hand so that every peer is ready in the same
// one.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "objects/engine/open_tables.h"
#include "objects/network/socket.h"
#include "objects/system/wait_channels.h"
#include "statements/tests/runtime/network_fixture.h"

namespace
{

// A descriptor of the test connected, or sending datagrams, to the engine's port.
int ConnectToEngine(int type, uint16_t port)
{
    int descriptor = socket(AF_INET, type, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    EXPECT_EQ(connect(descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    return descriptor;
}

// Lets every peer's bytes arrive, then polls once and runs the handlers of what was ready.
void PollOnce()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    bool extra_ready = false;
    (void)RyWaitPoll(0, -1, extra_ready);
}

const char kHandlers[] = R"(
on gotDatagram pFrom, pData
  global gOut
  put "datagram:" & pData & "/" after gOut
end gotDatagram
on socketClosed pSocket
  global gOut
  put "closed/" after gOut
end socketClosed
)";

// The first socket ends; the datagram that follows makes a peer, whose name lookup sweeps the
// ended socket out of the table, so the third socket moves down a row while its bytes wait in
// the same poll.
TEST_F(NetworkSockets, ASocketDestroyedDuringADispatchLeavesTheLaterOnesTheirReadiness)
{
    TestListener first, last;
    std::string out = Run("open socket to \"" + first.Name() + "\"\n" +
                              "accept datagrams on port 0 with message \"gotDatagram\"\n"
                              "put it & \"/\" into gOut\n"
                              "open socket to \"" +
                              last.Name() + "\"\nwait 200 milliseconds with messages",
                          kHandlers);
    ASSERT_EQ(RyOpenSocketCount, 3u);
    RySocket *reader = RyOpenSockets[2];
    ASSERT_TRUE(reader->no_deadline);
    int ending = first.Accept();
    int sending = last.Accept();
    int datagrams = ConnectToEngine(SOCK_DGRAM, uint16_t(std::stoi(out)));
    close(ending);
    ASSERT_EQ(write(sending, "data", 4), 4);
    ASSERT_EQ(send(datagrams, "ping", 4, 0), 4);
    PollOnce();
    // The listener, the reader moved down a row, and the datagram sender's peer.
    ASSERT_EQ(RyOpenSocketCount, 3u);
    EXPECT_TRUE(RyOpenSockets[0]->listening);
    EXPECT_EQ(RyOpenSockets[1], reader);
    EXPECT_EQ(reader->buffer.size(), 4u);
    EXPECT_TRUE(RyOpenSockets[2]->shared_descriptor);
    out = Run("wait 100 milliseconds with messages\nput \"/\" & the number of lines of the "
              "openSockets after gOut",
              kHandlers);
    EXPECT_EQ(out.substr(out.find('/') + 1), "closed/datagram:ping//3");
    close(sending);
    close(datagrams);
}

// The socket that ends frees its number; the listener after it accepts a connection in the same
// dispatch, which takes that number, and the new socket is served from the next wait on.
TEST_F(NetworkSockets, ANumberFreedInADispatchServesTheSocketThatTakesItNext)
{
    TestListener peer;
    std::string out = Run("open socket to \"" + peer.Name() + "\"\n" +
                              "accept connections on port 0 with message \"newConn\"\n"
                              "put it into gOut\nwait 200 milliseconds with messages",
                          std::string(kEchoServer) + kHandlers);
    ASSERT_EQ(RyOpenSocketCount, 2u);
    int freed = RyOpenSockets[0]->descriptor;
    int ending = peer.Accept();
    close(ending);
    int client = ConnectToEngine(SOCK_STREAM, uint16_t(std::stoi(out)));
    PollOnce();
    ASSERT_EQ(RyOpenSocketCount, 3u);
    EXPECT_EQ(RyOpenSockets[0]->descriptor, -1);
    EXPECT_EQ(RyOpenSockets[2]->descriptor, freed);
    ASSERT_EQ(write(client, "hi\n", 3), 3);
    out = Run("put empty into gOut\nwait 300 milliseconds with messages",
              std::string(kEchoServer) + kHandlers);
    EXPECT_EQ(out, "closed/");
    char echo[16] = "";
    EXPECT_EQ(read(client, echo, sizeof echo), 8);
    EXPECT_EQ(std::string(echo), "echo:hi\n");
    close(client);
}

// A wait of no time with messages still looks once at what the sockets have: a script that
// loops on it while it waits for a peer would otherwise never hear it.
TEST_F(NetworkSockets, AWaitOfNoTimeWithMessagesServesWhatTheSocketsHave)
{
    std::string port = Run("accept datagrams on port 0 with message \"gotDatagram\"\n"
                           "put it into gOut",
                           kHandlers);
    int datagrams = ConnectToEngine(SOCK_DGRAM, uint16_t(std::stoi(port)));
    ASSERT_EQ(send(datagrams, "ping", 4, 0), 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Run("put empty into gOut\n"
                  "repeat 5 times\n"
                  "  wait 0 milliseconds with messages\n"
                  "end repeat",
                  kHandlers),
              "datagram:ping/");
    close(datagrams);
}

} // namespace
