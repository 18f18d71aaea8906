// What a socket write sends for each kind of value: binary data goes as its bytes, every other
// value as its text in the native encoding (Windows-1252), received by a peer of the test's own
// on the loopback interface.
#include <unistd.h>

#include <string>
#include <thread>

#include "statements/tests/runtime/network_fixture.h"

namespace
{

// Accepts one connection and keeps every byte it receives until the engine closes it.
std::thread Receive(TestListener &listener, std::string &r_received)
{
    return std::thread(
        [&listener, &r_received]()
        {
            int connection = listener.Accept();
            if (connection < 0) return;
            char chunk[65536];
            for (ssize_t count; (count = read(connection, chunk, sizeof chunk)) > 0;)
                r_received.append(chunk, size_t(count));
            close(connection);
        });
}

std::string EveryByte()
{
    std::string bytes;
    for (int value = 0; value < 256; value++)
        bytes += char(value);
    return bytes;
}

TEST_F(NetworkSockets, AWriteSendsDataAsItsBytesAndOtherValuesAsTheirText)
{
    struct Row
    {
        const char *what;
        const char *value; // script that leaves the value in tValue
        const char *write; // the write, with tValue and tName
        std::string bytes;
    };
    const Row rows[] = {
        {"every byte value as data",
         "repeat with i = 0 to 255\nput numToByte(i) after tValue\nend repeat",
         "write tValue to socket tName", EveryByte()},
        // The bytes of encoded text above 127 are not taken for native characters again.
        {"UTF-8 made data", "put textEncode(numToCodepoint(8364) & \"e\", \"UTF-8\") into tValue",
         "write tValue to socket tName",
         "\xE2\x82\xAC"
         "e"},
        {"4 MiB of data, written with a message and emptied at once",
         "put numToByte(200) into tValue\nrepeat 22\nput tValue after tValue\nend repeat",
         "global gSent\nput false into gSent\nwrite tValue to socket tName with message "
         "\"sent\"\nput empty into tValue\nwait until gSent with messages",
         std::string(4 << 20, '\xC8')},
        {"Unicode text", "put numToCodepoint(8364) & numToCodepoint(233) into tValue",
         "write tValue to socket tName", "\x80\xE9"},
        {"a number", "put 6 * 7 into tValue", "write tValue to socket tName", "42"},
        {"a quoted literal", "", "write \"abc\" to socket tName", "abc"},
        {"text and data in turn", "put numToByte(0) into tValue",
         "write \"a\" & tValue to socket tName\nwrite tValue to socket tName",
         std::string("a\0\0", 3)},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.what);
        TestListener listener;
        std::string received;
        std::thread peer = Receive(listener, received);
        std::string out = Run(std::string(row.value) + "\nput \"" + listener.Name() +
                                  "\" into tName\nopen socket to tName\n" + row.write +
                                  "\nput the result after gOut\nclose socket tName",
                              "on sent\nglobal gSent\nput true into gSent\nend sent");
        peer.join();
        EXPECT_EQ(out, "");
        EXPECT_EQ(ExecErrorText(), "");
        EXPECT_EQ(received.size(), row.bytes.size());
        EXPECT_TRUE(received == row.bytes);
    }
}

} // namespace
