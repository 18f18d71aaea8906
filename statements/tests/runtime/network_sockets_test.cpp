// Sockets from scripts, against peers on the loopback interface only: a listening socket of
// the engine itself (its handlers run while the client's blocking calls wait), and plain
// descriptors of the test on the other end where a peer must do something the engine would
// not (close mid-message, stay silent).
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

#include "exec/network/names.h"
#include "exec/network/network.h"
#include "exec/security/secure_mode.h"
#include "objects/engine/open_tables.h"
#include "objects/network/socket.h"
#include "statements/tests/runtime/network_fixture.h"

namespace
{

// Checks the socket, lookup and network-setting commands by running a script and comparing the
// text it gathers in gOut, or the result or the error it leaves. Peers are either the engine's own
// echo server, whose handlers run while the client part of the same script waits, or a
// TestListener served from a thread. Such a thread is joined before the listener it uses goes out
// of scope. Timeouts, the secure mode mask, the interface setting and the open socket table are
// process-wide, so tests that change them put them back, themselves or through the fixture. Two
// tests call the host and port parsers directly, without a script.
TEST_F(NetworkSockets, AClientTalksToTheEnginesOwnServer)
{
    std::string out = Run(R"(
global gOut, gListener
accept connections on port 0 with message "newConn"
put it into tPort
put "127.0.0.1:" & tPort into tName
open socket to tName
write "hello" & lf to socket tName
read from socket tName until lf
put it after gOut
write "two" & lf & "three" & lf to socket tName
read from socket tName for 1 line
put it after gOut
read from socket tName for 1 line
put it after gOut
put gListener is tPort after gOut)",
                          kEchoServer);
    // "two" and "three" leave in a single write and still come back as two echoes, because gotLine
    // asks for the next line each time it has answered one. The closing "true" says that newConn
    // was given the same listener name that the accept command left in it.
    EXPECT_EQ(out, "echo:hello\necho:two\necho:three\ntrue");
    EXPECT_EQ(ExecErrorText(), "");
}

TEST_F(NetworkSockets, ReadsEndAtTheirCountOrSeparator)
{
    TestListener listener;
    // The peer closes right after its nine bytes, so the later read for 10 meets the end of the
    // stream instead of a timeout.
    std::thread peer = listener.Serve("abcdef,ghi", true);
    std::string out = Run("global gOut\nopen socket to \"" + listener.Name() +
                          "\"\nwrite \"go\" to socket \"" + listener.Name() +
                          "\"\n"
                          "read from socket \"" +
                          listener.Name() +
                          "\" for 2\nput it & \"/\" after gOut\n"
                          "read from socket \"" +
                          listener.Name() +
                          "\" for 1 item\nput it & \"/\" after gOut\n"
                          "read from socket \"" +
                          listener.Name() +
                          "\" for 10\nput it & \"/\" & the result after gOut\n"
                          "read from socket \"" +
                          listener.Name() + "\" for 1\nput the result after gOut");
    peer.join();
    // The stream's end delivers what is left with "eof"; the drained socket is gone after it.
    EXPECT_EQ(out, "ab/cdef,/ghi/eofsocket is not open");
}

// A read for n lines, items or words waits for the n-th separator, or for the stream's end.
TEST_F(NetworkSockets, ReadsInUnitsWaitForTheirCountOfSeparators)
{
    const struct
    {
        const char *sent;
        // One or more read clauses parted by slashes, run in turn on the same socket.
        const char *reads;
        // For each read the text and the result with a colon between and a slash after. "1,2,3"
        // read for 2 items gives "1,2," with an empty result, then for 5 gives "3" with "eof".
        const char *expected;
    } rows[] = {
        {"a\nb\nc\nd\n", "for 3 lines/for 1 line", "a\nb\nc\n:/d\n:/"},
        {"x\ny\n", "for 3 lines", "x\ny\n:eof/"},
        {"1,2,3", "for 2 items/for 5", "1,2,:/3:eof/"},
        {"one two three", "for 2 words", "one two :/"},
    };
    for (const auto &row : rows)
    {
        TestListener listener;
        std::thread peer = listener.Serve(row.sent, true);
        std::string script = "global gOut\nput empty into gOut\nopen socket to \"" +
                             listener.Name() + "\"\nwrite \"go\" to socket \"" + listener.Name() +
                             "\"\n";
        std::string reads = row.reads;
        // The last clause has no slash after it, so the end of the text stands in for one. "for 2
        // items/for 5" has 17 characters: the first clause ends at 11, the second starts at 12 and
        // ends at 17, and start becomes 18, which ends the loop.
        for (size_t start = 0; start <= reads.size();)
        {
            size_t slash = std::min(reads.find('/', start), reads.size());
            script += "read from socket \"" + listener.Name() + "\" " +
                      reads.substr(start, slash - start) +
                      "\nput it & \":\" & the result & \"/\" after gOut\n";
            start = slash + 1;
        }
        std::string out = Run(script);
        peer.join();
        EXPECT_EQ(out, row.expected) << row.reads;
        // A row may leave bytes unread and its socket open, as "for 2 words" does with "three", so
        // the table is emptied before the next row.
        RyOpenTablesClose();
    }
}

TEST_F(NetworkSockets, TheEndOfAStreamReadsWhatIsBufferedThenTellsTheOwner)
{
    TestListener listener;
    // The peer writes without waiting for anything and closes, so the read for 10 can only ever
    // get 3 characters.
    std::thread peer = listener.Serve("xyz", false);
    std::string handlers = R"(
on gotData pSocket, pData
  global gOut
  put "data:" & pData & "/" after gOut
end gotData
on socketClosed pSocket
  global gOut
  put "closed/" after gOut
end socketClosed
)";
    std::string out =
        Run("global gOut\nopen socket to \"" + listener.Name() + "\"\nread from socket \"" +
                listener.Name() + "\" for 10 with message \"gotData\"\nwait 300 milliseconds",
            handlers);
    peer.join();
    // The order matters: the waiting read gets its short data first, and only then is the owner
    // told that the socket closed.
    EXPECT_EQ(out, "data:xyz/closed/");
}

TEST_F(NetworkSockets, NamesAreUniqueCaselesslyAndTagsMakeThemDistinct)
{
    TestListener listener;
    std::string name = listener.Name();
    std::string out = Run("global gOut\nopen socket to \"" + name + "\"\nopen socket to \"" + name +
                          "|second\"\nopen socket to \"" + name +
                          "|SECOND\"\nput the result & \"/\" after gOut\n"
                          "put the number of lines of the openSockets after gOut\n"
                          "close socket \"" +
                          name +
                          "\"\nput \"/\" & the opensockets after gOut\n"
                          "put \"/\" & peeraddress(\"nothing:1\") after gOut");
    // "|SECOND" differs from "|second" in case alone and is refused, which leaves two sockets.
    // Closing the untagged name then leaves just the tagged one, and asking for the peer of an
    // unknown name answers a text.
    EXPECT_EQ(out, "socket is already open/2/" + name + "|second/not an open socket");
}

TEST_F(NetworkSockets, ASilentPeerTimesOutAndTheSocketStaysOpen)
{
    // Nothing accepts here. The system completes the connection from the listen backlog, so the
    // open succeeds and the read finds a peer that sends nothing.
    TestListener listener;
    // Shorter than the fixture's 5 to keep the test quick, and set before the script opens its
    // socket; TearDown sets the interval again.
    RySocketTimeoutInterval = 0.2;
    std::string out = Run("global gOut\nopen socket to \"" + listener.Name() +
                          "\"\nread from socket \"" + listener.Name() +
                          "\" for 5\nput the result & \"/\" & the number of lines of the "
                          "opensockets after gOut");
    EXPECT_EQ(out, "timeout/1");
}

TEST_F(NetworkSockets, SocketFailuresAreTextsInTheResult)
{
    // 70000 is above 65535, the highest port there is. The service name fails only for its
    // capitals, since "host:http" is taken as port 80 in the table of host and port texts below.
    const struct
    {
        const char *name;
        const char *body;
        const char *expected;
    } rows[] = {
        {"bad port", "open socket to \"127.0.0.1:70000\"", "not a valid port"},
        {"service names are case-sensitive", "open socket to \"127.0.0.1:HTTP\"",
         "not a valid port"},
        {"not open", "write \"x\" to socket \"127.0.0.1:9\"", "socket is not open"},
        {"close not open", "close socket \"nowhere:1\"", "socket is not open"},
        {"read not open", "read from socket \"nowhere:1\" for 1", "socket is not open"},
        {"secure not open", "secure socket \"nowhere:1\"", "socket is not open"},
    };
    for (const auto &row : rows)
    {
        (void)Run(row.body);
        EXPECT_EQ(Result(), row.expected) << row.name;
    }
}

TEST_F(NetworkSockets, ARefusedConnectionIsReportedToTheBlockedReader)
{
    uint16_t port = 0;
    {
        // The listener lives only for this block, so its port is closed again by the time the
        // script connects.
        TestListener closed;
        port = uint16_t(std::stoi(closed.Name().substr(10)));
    }
    std::string name = "127.0.0.1:" + std::to_string(port);
    (void)Run("open socket to \"" + name + "\"\nread from socket \"" + name + "\" for 1");
    // rfind from position 0 can match only at the very start, so this checks the prefix and leaves
    // the rest of the text open.
    EXPECT_EQ(Result().rfind("Error ", 0), 0u) << Result();
}

TEST_F(NetworkSockets, AReadThatCannotCompleteWithinTheBufferLimitFails)
{
    // The peer sends more than the limit and never a line end, until the engine gives up.
    const struct
    {
        const char *read;
        const char *expected;
    } rows[] = {
        {"read from socket tName until lf\nput the result after gOut", "read buffer full"},
        {"read from socket tName for 80000000\nput the result after gOut", "read buffer full"},
        {"read from socket tName until lf with message \"gotLine\"\n"
         "wait until gOut is not empty with messages",
         "error:read buffer full"},
    };
    for (const auto &row : rows)
    {
        TestListener listener;
        std::thread peer(
            [&listener]()
            {
                int connection = listener.Accept();
                if (connection < 0) return;
                std::string chunk(1 << 20, 'x');
                // 80 chunks of 1 MiB are 83886080 bytes, more than the 80000000 the second row
                // asks for, so that read fails because of the limit and not for lack of data. When
                // the engine closes its end, MSG_NOSIGNAL makes the send return an error instead
                // of raising SIGPIPE, and the loop ends.
                for (int i = 0; i < 80; i++)
                    if (send(connection, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0) break;
                close(connection);
            });
        // The row with a message cannot look at the result of its read, so socketError records the
        // failure. gotLine would write "line" if the read were wrongly completed.
        std::string out = Run("global gOut\nput empty into gOut\nput \"" + listener.Name() +
                                  "\" into tName\nopen socket to tName\n" + row.read,
                              "on socketError pName, pError\n  global gOut\n  put \"error:\" & "
                              "pError after gOut\nend socketError\non gotLine\n  global gOut\n"
                              "  put \"line\" after gOut\nend gotLine\n");
        // The thread ends only when a send fails or every chunk is gone, so a socket left open and
        // unread after the failure would hang the test here.
        peer.join();
        EXPECT_EQ(out, row.expected) << row.read;
        RyOpenTablesClose();
    }
}

TEST_F(NetworkSockets, ClosingWithQueuedWritesSendsThemFirst)
{
    TestListener listener;
    std::string received;
    std::thread peer(
        [&]()
        {
            int connection = listener.Accept();
            char buffer[256];
            ssize_t count;
            // Reads until the engine closes the connection, so the join below also depends on the
            // close being carried out after the queued bytes.
            while ((count = read(connection, buffer, sizeof buffer)) > 0)
                received.append(buffer, size_t(count));
            close(connection);
        });
    std::string name = listener.Name();
    std::string out = Run("global gOut\nopen socket to \"" + name + "\" with message \"up\"\n" +
                              "wait 200 milliseconds\nput the opensockets & \"/\" after gOut\n" +
                              "close socket \"" + name + "\"\nwait 200 milliseconds\n" +
                              "put the number of lines of the opensockets after gOut",
                          "on up pSocket\nwrite \"queued bytes\" to socket pSocket with message "
                          "\"sent\"\nclose socket pSocket\nend up\n");
    peer.join();
    EXPECT_EQ(received, "queued bytes");
    // Nothing stands before the slash because the handler's own close has already emptied the
    // list. The script's second close names a socket that is gone and changes nothing, hence 0
    // lines.
    EXPECT_EQ(out, "/0");
}

TEST_F(NetworkSockets, ADatagramFromANewSenderMakesAPeerThatCanBeAnswered)
{
    // A single script plays both ends: the accepting socket gets "ping" from a sender it does not
    // know, its handler writes to the name in pFrom, and the reply reaches the client socket's
    // gotReply.
    std::string out = Run(R"(
global gOut
accept datagrams on port 0 with message "gotDatagram"
put it into tPort
open datagram socket to "127.0.0.1:" & tPort with message "gotReply"
-- The message makes the lookup run in the background: let it end first.
wait 100 milliseconds
write "ping" to socket ("127.0.0.1:" & tPort)
wait 300 milliseconds)",
                          R"(
on gotDatagram pFrom, pData, pSocket
  global gOut
  put pData & "/" after gOut
  write "pong" to socket pFrom
end gotDatagram
on gotReply pFrom, pData
  global gOut
  put pData after gOut
end gotReply
)");
    EXPECT_EQ(out, "ping/pong");
}

// The resolver's own answer for a name, as `getent ahosts` prints it: one address for each
// stream line, in order.
std::string GetentStreamAddresses(const char *host)
{
    std::string command = std::string("getent ahosts ") + host;
    FILE *pipe = popen(command.c_str(), "r");
    // A failure to start the command answers an empty text, as does a command that prints nothing;
    // the callers assert that the text is not empty before they compare.
    if (pipe == nullptr) return std::string();
    std::string addresses;
    char line[256];
    while (fgets(line, sizeof line, pipe) != nullptr)
    {
        // The widths in the format are one less than the array sizes, which leaves room for the
        // terminating zero.
        char address[128], kind[16];
        if (std::sscanf(line, "%127s %15s", address, kind) != 2 || std::string(kind) != "STREAM")
            continue;
        if (!addresses.empty()) addresses += '\n';
        addresses += address;
    }
    pclose(pipe);
    return addresses;
}

TEST_F(NetworkSockets, HostNamesResolveLocally)
{
    std::string out = Run(R"(global gOut
put hostnametoaddress("localhost") & "/" after gOut
put (hostname() is not empty) & "/" after gOut
put hostnametoaddress("localhost", "addresses") after gOut
wait 500 milliseconds)",
                          R"(
on addresses pHost, pList
  global gOut
  put "/" & pHost & ":" & pList after gOut
end addresses
)");
    // Every address, in the resolver's order: IPv6 ones too where the hosts file has them.
    std::string addresses = GetentStreamAddresses("localhost");
    ASSERT_FALSE(addresses.empty());
    // The two slashes after "true" touch because the lookup with a message returns nothing itself;
    // its list comes later, through the addresses handler, during the wait.
    EXPECT_EQ(out, addresses + "/true//localhost:" + addresses);
}

// Lookups that overlap: a blocking one while a background one is out, over and over, each
// answered once with the resolver's addresses, whichever worker takes it; an address literal
// answers itself.
TEST_F(NetworkSockets, LookupsThatOverlapAreEachAnsweredOnce)
{
    // Background answers gather in gAnswers, apart from gOut, so that one arriving between two
    // blocking lookups cannot mix with their text. The second loop gives up after 200 waits of 10
    // milliseconds, so a lost answer fails the comparison instead of hanging. The last wait lets a
    // surplus answer show itself.
    std::string out = Run(R"(global gOut, gAnswers
put empty into gAnswers
repeat 20 times
  get hostnametoaddress("localhost", "addresses")
  put hostnametoaddress("localhost") & "/" after gOut
  put hostnametoaddress("127.0.0.1") & "/" after gOut
end repeat
repeat 200 times
  if the number of lines of gAnswers is 20 then exit repeat
  wait 10 milliseconds with messages
end repeat
wait 100 milliseconds with messages
put return & gAnswers after gOut)",
                          R"(
on addresses pHost, pList
  global gAnswers
  put pHost & ":" & pList & return after gAnswers
end addresses
)");
    std::string addresses = GetentStreamAddresses("localhost");
    ASSERT_FALSE(addresses.empty());
    std::string blocking, answers;
    for (int i = 0; i < 20; i++)
    {
        // Each round adds the resolver's list and then the literal, which comes back unchanged.
        blocking += addresses + "/127.0.0.1/";
        answers += "localhost:" + addresses + "\n";
    }
    EXPECT_EQ(out, blocking + "\n" + answers);
}

TEST_F(NetworkSockets, ARefusedNetworkStopsALookupBeforeItStarts)
{
    // Only the network bit is set, so the error comes from this one refusal.
    RySecureModeMask = 1u << kRySecureModeNetwork;
    std::string out = Run(R"(global gOut
try
  put hostAddressToName("no.such.host.invalid") into tName
catch tError
  put item 1 of line 1 of tError & "/" & the result after gOut
end try)");
    // The mask holds for the whole process, so it is cleared before anything else runs.
    RySecureModeMask = 0;
    // Nothing after the slash means that the result is empty: the refusal came as a thrown error
    // and no lookup left a failure text.
    EXPECT_EQ(out, "680/");
}

TEST_F(NetworkSockets, HostAndPortTexts)
{
    const char *bad_port = "not a valid port";
    const char *bad_text = "not a valid host:port string";
    const struct
    {
        const char *text;
        // Null marks a text that has to be accepted.
        const char *error;
        const char *host;
        // -1 stands for a text that names no port. "::1" is such a text: its colons belong to the
        // address, and a port can follow an IPv6 address only after the closing bracket.
        int port;
    } rows[] = {
        {"host:http", nullptr, "host", 80},
        {"host:echo", nullptr, "host", 7},
        {"host:HTTP", bad_port, "", 0},
        {"host:65536", bad_port, "", 0},
        {"host:-1", bad_port, "", 0},
        {"host:8.5", bad_port, "", 0},
        {"host:", bad_port, "", 0},
        {"host", nullptr, "host", -1},
        {":80", nullptr, "", 80},
        {"host:65535", nullptr, "host", 65535},
        {"[::1]:8080", nullptr, "::1", 8080},
        {"[::1]", nullptr, "::1", -1},
        {"::1", nullptr, "::1", -1},
        {"fe80::1", nullptr, "fe80::1", -1},
        {"[fe80::1]:http", nullptr, "fe80::1", 80},
        {"[::1]:", bad_port, "", 0},
        {"[::1]:70000", bad_port, "", 0},
        {"[::1", bad_text, "", 0},
        {"[::1]x", bad_text, "", 0},
        {"[::1]]:80", bad_text, "", 0},
        {"[]:80", bad_text, "", 0},
        {"[", bad_text, "", 0},
    };
    for (const auto &row : rows)
    {
        std::string host;
        bool has_port = false;
        uint16_t port = 0;
        const char *error = RyHostPortError(row.text, host, has_port, port);
        EXPECT_EQ(std::string(error == nullptr ? "" : error),
                  std::string(row.error == nullptr ? "" : row.error))
            << row.text;
        // The split has to succeed for exactly those texts that the error function finds nothing
        // wrong with, so the two cannot drift apart.
        EXPECT_EQ(RySplitHostPort(row.text, host, has_port, port), row.error == nullptr)
            << row.text;
        // Host and port are compared for accepted texts only; the empty host and 0 in the refused
        // rows just fill the columns.
        if (row.error != nullptr) continue;
        EXPECT_EQ(host, row.host) << row.text;
        EXPECT_EQ(has_port ? int(port) : -1, row.port) << row.text;
    }
}

TEST_F(NetworkSockets, SocketNamesSplitIntoHostPortAndTag)
{
    const struct
    {
        const char *name;
        // Host, port and tag joined by commas, with a missing part left empty. The tag is all that
        // follows the bar, so "tag:x" keeps its colon.
        const char *parts;
    } rows[] = {
        {"a.b:81|tag:x", "a.b,81,tag:x"},
        {"[::1]:80|b", "::1,80,b"},
        {"[::1]|b", "::1,,b"},
        {"::1|b", "::1,,b"},
        {"127.0.0.1:7", "127.0.0.1,7,"},
        {"[::1|b", "[::1,,b"},
    };
    // This split reports no errors: for "[::1|b", whose bracket is never closed, the host is
    // simply "[::1" with the bracket kept.
    for (const auto &row : rows)
    {
        std::string host, port, tag;
        RyNetworkSplitSocketName(row.name, host, port, tag);
        EXPECT_EQ(host + "," + port + "," + tag, row.parts) << row.name;
        // The shorter call has to give the same host as the full split for every row.
        EXPECT_EQ(RyNetworkGetSocketHost(row.name), host) << row.name;
    }
}

TEST_F(NetworkSockets, NetworkProperties)
{
    std::string out = Run(R"(global gOut
set the socketTimeoutInterval to 0
put the socketTimeoutInterval & "/" after gOut
set the socketTimeoutInterval to 2500
put the socketTimeoutInterval & "/" after gOut
set the ftpProxy to "proxy.test"
put the ftpProxy & "/" after gOut
set the ftpProxy to "other:21"
put the ftpProxy & "/" after gOut
set the ftpProxy to "third:notaport"
put the ftpProxy & "/" after gOut
set the defaultNetworkInterface to "use 10.1.2.3 here"
put the defaultNetworkInterface & "/" after gOut
set the defaultNetworkInterface to empty
put the defaultNetworkInterface & "/" after gOut
set the httpHeaders to "X-A: 1"
put the httpHeaders & "/" after gOut
set the allowDatagramBroadcasts to true
put the allowDatagramBroadcasts after gOut
set the allowDatagramBroadcasts to false)");
    // An interval of 0 reads back as 1. A proxy given without a port gets 80, and the one whose
    // port is no number reads back with 21. Empty is a valid interface, which gives the two
    // slashes in a row.
    EXPECT_EQ(out, "1/2500/proxy.test:80/other:21/third:21/use 10.1.2.3 here//X-A: 1/true");
    (void)Run("set the defaultNetworkInterface to \"no address\"");
    EXPECT_NE(ExecErrorText().find("742"), std::string::npos) << ExecErrorText();
}

TEST_F(NetworkSockets, TheDefaultNetworkInterfaceMustHoldAnAddressAsAWordOfItsOwn)
{
    // Four dotted numbers of one to three digits, none above 255, with no letter, digit or
    // underscore touching either end; or the whole text an IPv6 literal, without brackets or
    // scope. A refused text is an error and leaves the setting as it was.
    const struct
    {
        const char *text;
        bool taken;
    } rows[] = {
        {"10.1.2.3", true},        {"0.0.0.0", true},
        {"255.255.255.255", true}, {"001.02.3.4", true},
        {"1.2.3.4.5", true},       {"999.1.2.3.4", true},
        {"(1.2.3.4):80", true},    {"at 1.2.3.4-eth0", true},
        {"256.1.2.3", false},      {"1.2.3.256", false},
        {"1.2.3", false},          {"a1.2.3.4", false},
        {"1.2.3.4a", false},       {"_1.2.3.4", false},
        {"1.2.3.4_", false},       {"1234.1.2.3", false},
        {"1.2.3.2555", false},     {"1..2.3.4", false},
        {"1.2.3.", false},         {"::1", true},
        {"fe80::1", true},         {"[::1]", false},
        {"::1 here", false},       {"fe80::1%eth0", false},
    };
    for (const auto &row : rows)
    {
        // The check below searches the error text for 742, so an error left by an earlier row
        // would be mistaken for this one's.
        RyExecErrors->Clear();
        (void)Run(std::string("set the defaultNetworkInterface to \"9.9.9.9\"\n"
                              "set the defaultNetworkInterface to \"") +
                  row.text + "\"");
        // Compares both ways: a refused text must raise the error and an accepted one must not.
        EXPECT_EQ(ExecErrorText().find("742") != std::string::npos, !row.taken)
            << row.text << ": " << ExecErrorText();
        EXPECT_EQ(Run("global gOut\nput the defaultNetworkInterface into gOut"),
                  row.taken ? row.text : "9.9.9.9")
            << row.text;
    }
    RyExecErrors->Clear();
    (void)Run("set the defaultNetworkInterface to empty");
}

} // namespace
