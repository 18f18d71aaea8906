// Sockets over IPv6 beside IPv4: peers on ::1, the engine's listening socket taking both
// families, datagram peers named with brackets, and a connect that goes through every address of
// a peer. Every IPv6 row skips where the machine has no IPv6 loopback.
#include <regex>
#include <string>
#include <thread>

#include "exec/network/sockets.h"
#include "foundation/values/owned.h"
#include "objects/engine/open_tables.h"
#include "objects/network/socket.h"
#include "objects/system/facade.h"
#include "platform/host/host_sockets.h"
#include "statements/tests/runtime/network_fixture.h"

namespace
{

// Exchanges bytes over ::1, and over both families at once, and compares what scripts collect in
// gOut. The first three tests open their sockets from a script. The last two build a socket in C++
// through AddressList, so that they choose the exact addresses and their order, and then let a
// script use it by its name "list". The skip returns from the function it expands in, so it has to
// stand in the test body itself, before anything is opened or a thread started.
#define SKIP_WITHOUT_IPV6()                                                                        \
    if (!HasIPv6Loopback()) GTEST_SKIP() << "this machine has no IPv6 loopback address"

TEST_F(NetworkSockets, AClientTalksToAnIPv6Peer)
{
    SKIP_WITHOUT_IPV6();
    TestListener listener(true);
    // The peer reads "go" before it answers and closes, so the script's write is done before the
    // stream can end.
    std::thread peer = listener.Serve("hello6", true);
    std::string name = listener.Name();
    std::string out =
        Run("global gOut\nopen socket to \"" + name + "\"\nwrite \"go\" to socket \"" + name +
            "\"\nread from socket \"" + name + "\" for 6\nput it & \"/\" & peerAddress(\"" + name +
            "\") after gOut");
    peer.join();
    EXPECT_EQ(out, "hello6/::1");
}

TEST_F(NetworkSockets, OneListeningSocketAcceptsBothFamilies)
{
    SKIP_WITHOUT_IPV6();
    std::string out = Run(R"(global gOut
accept connections on port 0 with message "newConn"
put it into tPort
put "127.0.0.1:" & tPort into tFour
put "[::1]:" & tPort into tSix
open socket to tFour
write "four" & lf to socket tFour
read from socket tFour until lf
put it after gOut
open socket to tSix
write "six" & lf to socket tSix
read from socket tSix until lf
put it after gOut
put hostAddress(tSix) & "/" & peerAddress(tSix) after gOut)",
                          kEchoServer);
    EXPECT_EQ(out, "echo:four\necho:six\n::1/::1");
    // An IPv4 peer of the dual socket reads as IPv4, never in its mapped form.
    std::string names = Global("gNames");
    // newConn adds a comma after each name, so the pattern wants exactly two connections in the
    // order they were opened, IPv4 first.
    EXPECT_TRUE(std::regex_match(names, std::regex(R"(127\.0\.0\.1:\d+,\[::1\]:\d+,)"))) << names;
}

TEST_F(NetworkSockets, ADatagramFromIPv6MakesABracketedPeerThatCanBeAnswered)
{
    SKIP_WITHOUT_IPV6();
    std::string out = Run(R"(
global gOut
accept datagrams on port 0 with message "gotDatagram"
put it into tPort
open datagram socket to "[::1]:" & tPort with message "gotReply"
wait 100 milliseconds
write "ping" to socket ("[::1]:" & tPort)
wait 300 milliseconds)",
                          R"(
on gotDatagram pFrom, pData
  global gOut
  put pFrom & "/" & pData & "/" after gOut
  write "pong" to socket pFrom
end gotDatagram
on gotReply pFrom, pData
  global gOut
  put pData after gOut
end gotReply
)");
    // The sender's port is chosen by the system, so only its digits are matched; "pong" at the end
    // shows that the bracketed name could be written to.
    EXPECT_TRUE(std::regex_match(out, std::regex(R"(\[::1\]:\d+/ping/pong)"))) << out;
}

// A socket of the test's own in the engine's table, connecting through the addresses given.
class AddressList
{
  public:
    // The socket gets its name, deadline, owner and descriptor before it enters the table, and
    // connects only after that. The table is given the raw pointer and nothing here frees it; the
    // fixture's TearDown closes the tables.
    AddressList(RyObject &owner, std::vector<HostSocketAddress> addresses)
    {
        RySocketsJoinWait();
        auto *socket = new RySocket;
        socket->name = RyNAME("list");
        socket->deadline = RySystemGetCurrentTime() + RySocketTimeoutInterval;
        socket->owner = RyObjectHandle::Retain(owner.GetHandle());
        EXPECT_TRUE(HostSocketCreate(false, false, socket->descriptor));
        EXPECT_TRUE(RyAddOpenSocket(socket));
        m_connected = socket->Connect(std::move(addresses));
    }
    // True means that connecting got under way, not that a peer was reached: the last test expects
    // true although both of its addresses refuse.
    bool Connected() const { return m_connected; }

  private:
    bool m_connected = false;
};

// The port is in host byte order, as TestListener::Port gives it.
HostSocketAddress Loopback(bool ipv6, uint16_t port)
{
    HostSocketAddress address;
    EXPECT_TRUE(HostSocketAddressFromText(ipv6 ? "::1" : "127.0.0.1", address));
    address.port = port;
    return address;
}

// The listener is destroyed on return, which leaves a port number nobody listens on, so that a
// connect to it is refused.
uint16_t ClosedPort(bool ipv6)
{
    TestListener listener(ipv6);
    return listener.Port();
}

const char kErrorRecorder[] = R"(
on socketError pName, pError
  global gOut
  put "error:" & pError & "/" after gOut
end socketError
)";

TEST_F(NetworkSockets, AConnectGoesOnToTheNextAddressWhenOneRefuses)
{
    SKIP_WITHOUT_IPV6();
    TestListener listener;
    std::thread peer = listener.Serve("reached", true);
    // The refusing address has to come first; with the live one in front the second address would
    // never be tried.
    AddressList list(object, {Loopback(true, ClosedPort(true)), Loopback(false, listener.Port())});
    ASSERT_TRUE(list.Connected());
    std::string out = Run("global gOut\nwrite \"go\" to socket \"list\"\n"
                          "read from socket \"list\" for 7\nput it after gOut",
                          kErrorRecorder);
    peer.join();
    EXPECT_EQ(out, "reached");
}

TEST_F(NetworkSockets, APeerWhoseEveryAddressRefusesIsReportedOnce)
{
    SKIP_WITHOUT_IPV6();
    AddressList list(object,
                     {Loopback(true, ClosedPort(true)), Loopback(false, ClosedPort(false))});
    ASSERT_TRUE(list.Connected());
    std::string out = Run("global gOut\nwait 300 milliseconds with messages", kErrorRecorder);
    // Two addresses refuse but one text is expected; a report for each would append a second
    // "error:" to gOut.
    EXPECT_EQ(out, "error:can't connect to host/");
}

} // namespace
