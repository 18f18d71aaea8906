// Stream reads and writes whose bytes move in pieces: a blocking read for a count of bytes that
// arrive with pauses, end short of it or time out part-way, a blocking read during which another
// socket's message runs, and writes larger than the kernel takes at once, against a peer of the
// test's own on the loopback interface.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "statements/tests/runtime/network_fixture.h"

namespace
{

struct Piece
{
    std::string bytes;
    int pause_ms; // before the piece is sent
};

// Accepts one connection, sends the pieces, then closes it or holds it open a while. The script
// writes first, so that its reads start on a connection already made.
std::thread SendPieces(TestListener &listener, std::vector<Piece> pieces, bool close_at_end)
{
    return std::thread(
        [&listener, pieces, close_at_end]()
        {
            int connection = listener.Accept();
            if (connection < 0) return;
            // Read, or the close would reset the connection over the unread bytes.
            char go[2];
            (void)read(connection, go, sizeof go);
            for (const Piece &piece : pieces)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(piece.pause_ms));
                (void)write(connection, piece.bytes.data(), piece.bytes.size());
            }
            if (!close_at_end) std::this_thread::sleep_for(std::chrono::milliseconds(600));
            close(connection);
        });
}

// Reads of many kilobytes take their own path: the table's texts stand for runs of kRun bytes
// of each letter, and the counts for kRun times as many bytes.
constexpr size_t kRun = 2000;

std::string Scaled(const std::string &text)
{
    std::string scaled;
    for (char letter : text)
        scaled.append(kRun, letter);
    return scaled;
}

// Each run of a letter that is a whole number of kRun long, shortened by kRun times.
std::string Unscaled(const std::string &text)
{
    std::string plain;
    for (size_t start = 0, end; start < text.size(); start = end)
    {
        end = text.find_first_not_of(text[start], start);
        if (end == std::string::npos) end = text.size();
        size_t length = end - start;
        plain.append(length % kRun == 0 ? length / kRun : length, text[start]);
    }
    return plain;
}

TEST_F(NetworkSockets, ACountedReadGathersPiecesAndKeepsWhatItCouldNotFinish)
{
    const struct
    {
        const char *name;
        std::vector<Piece> pieces;
        bool close_at_end;
        double timeout;
        size_t second_count;
        const char *expected;
    } rows[] = {
        {"pieces with pauses fill one read",
         {{"abc", 0}, {"defg", 60}, {"hij", 60}, {"klm", 0}},
         false,
         5,
         3,
         "abcdefghij|/klm|"},
        // Each piece comes before the deadline the last one set, though all of them take longer.
        {"pieces that each come in time keep the read alive",
         {{"ab", 0}, {"cd", 200}, {"ef", 200}, {"gh", 200}, {"ij", 200}, {"klm", 0}},
         false,
         0.5,
         3,
         "abcdefghij|/klm|"},
        // A read after the drained socket has gone leaves `it` as it was.
        {"the end short of the count",
         {{"abc", 0}, {"de", 60}},
         true,
         5,
         3,
         "abcde|eof/abcde|socket is not open"},
        // What came before the deadline is kept for the next read, ahead of what comes after.
        {"a timeout part-way", {{"abc", 60}, {"defghij", 600}}, true, 0.2, 7, "|timeout/abcdefg|"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        TestListener listener;
        std::vector<Piece> pieces = row.pieces;
        for (Piece &piece : pieces)
            piece.bytes = Scaled(piece.bytes);
        std::thread peer = SendPieces(listener, pieces, row.close_at_end);
        RySocketTimeoutInterval = row.timeout;
        std::string name = "\"" + listener.Name() + "\"";
        std::string out =
            Run("put empty into gOut\nopen socket to " + name + "\nwrite \"go\" to socket " + name +
                "\nread from socket " + name + " for " + std::to_string(10 * kRun) +
                "\nput it & \"|\" & the result & \"/\" after gOut\n"
                "set the socketTimeoutInterval to 5000\nread from socket " +
                name + " for " + std::to_string(row.second_count * kRun) +
                "\nput it & \"|\" & the result after gOut\nclose socket " + name);
        peer.join();
        EXPECT_EQ(Unscaled(out), row.expected);
        RyOpenTablesClose();
    }
}

// A read for a count after a read to a separator that took bytes behind the separator with it
// (a reply's head read to its blank line takes the front of the body): the bytes left over come
// first, whether the rest arrives later, the stream ends short of the count or the deadline
// passes part-way, when they wait for the next read with what arrived.
TEST_F(NetworkSockets, ACountedReadBeginsWithWhatAnEarlierReadLeft)
{
    const std::string head = "HTTP/1.1 200 OK\r\n\r\n";
    const struct
    {
        const char *name;
        std::vector<Piece> pieces; // after the head and the ten runs of "a" sent with it
        bool close_at_end;
        double timeout;
        const char *expected;
    } rows[] = {
        {"the rest arrives later",
         {{std::string(40, 'b'), 60}, {"ccc", 0}},
         false,
         5,
         "19/aaaaaaaaaabbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb|/ccc|eof"},
        {"the end short of the count",
         {{"bbbbb", 60}},
         true,
         5,
         "19/aaaaaaaaaabbbbb|eof/aaaaaaaaaabbbbb|socket is not open"},
        {"a timeout part-way",
         {{"bbbbb", 60}, {std::string(35, 'c'), 600}},
         true,
         0.2,
         "19/|timeout/aaaaaaaaaabbbbbccccccccccccccccccccccccccccccccccc|"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        TestListener listener;
        std::vector<Piece> pieces = {{head + Scaled("aaaaaaaaaa"), 0}};
        for (const Piece &piece : row.pieces)
            pieces.push_back({Scaled(piece.bytes), piece.pause_ms});
        std::thread peer = SendPieces(listener, pieces, row.close_at_end);
        RySocketTimeoutInterval = row.timeout;
        std::string name = "\"" + listener.Name() + "\"";
        std::string read = "read from socket " + name + " for ";
        std::string out = Run("put empty into gOut\nopen socket to " + name +
                              "\nwrite \"go\" to socket " + name + "\nread from socket " + name +
                              " until crlf & crlf\nput the length of it & \"/\" after gOut\n" +
                              read + std::to_string(50 * kRun) +
                              "\nput it & \"|\" & the result & \"/\" after gOut\n"
                              "set the socketTimeoutInterval to 5000\n" +
                              read + std::to_string(50 * kRun) +
                              "\nput it & \"|\" & the result after gOut\nclose socket " + name);
        peer.join();
        EXPECT_EQ(Unscaled(out), row.expected);
        RyOpenTablesClose();
    }
}

// While a blocking read for a count waits on a slow peer, another socket's read with a message is
// served and its handler runs: the reader's script goes on only after the handler has.
TEST_F(NetworkSockets, AnotherSocketsMessageRunsWhileACountedReadWaits)
{
    TestListener slow, quick;
    std::thread slow_peer = SendPieces(slow, {{Scaled("abcdefghij"), 400}}, false);
    std::thread quick_peer = SendPieces(quick, {{"hello", 100}}, false);
    std::string handlers = R"(
on gotQuick pSocket, pData
  global gOut
  put "quick:" & pData & "/" after gOut
end gotQuick
)";
    std::string slow_name = "\"" + slow.Name() + "\"";
    std::string quick_name = "\"" + quick.Name() + "\"";
    std::string out =
        Run("put empty into gOut\nopen socket to " + quick_name + "\nwrite \"go\" to socket " +
                quick_name + "\nread from socket " + quick_name +
                " for 5 with message \"gotQuick\"\nopen socket to " + slow_name +
                "\nwrite \"go\" to socket " + slow_name + "\nread from socket " + slow_name +
                " for " + std::to_string(10 * kRun) +
                "\nput \"read:\" & the length of it & \"|\" & the result after gOut",
            handlers);
    slow_peer.join();
    quick_peer.join();
    EXPECT_EQ(out, "quick:hello/read:" + std::to_string(10 * kRun) + "|");
}

// Counted reads below and above what one receive asks for at a time (a megabyte), the larger
// gathered over several receives.
TEST_F(NetworkSockets, AByteReadOfMegabytesDeliversEveryByteInOrder)
{
    std::string bytes(3 << 20, '\0');
    for (size_t i = 0; i < bytes.size(); i++)
        bytes[i] = char('a' + (i * 7 + i / 251) % 26);
    const struct
    {
        const char *count;
        int reads;
    } rows[] = {{"1000000", 4}, {"3145728", 2}};
    for (const auto &row : rows)
    {
        TestListener listener;
        std::thread peer = SendPieces(listener, {{bytes, 0}}, true);
        std::string name = "\"" + listener.Name() + "\"";
        std::string out =
            Run("put empty into gOut\nopen socket to " + name + "\nwrite \"go\" to socket " + name +
                "\nrepeat " + std::to_string(row.reads) + "\nread from socket " + name + " for " +
                row.count +
                "\nput it after gOut\nend repeat\nput \"|\" & the "
                "result after gOut");
        peer.join();
        ASSERT_EQ(out.size(), bytes.size() + 4) << row.count;
        EXPECT_EQ(out.substr(bytes.size()), "|eof") << row.count;
        out.resize(bytes.size());
        EXPECT_EQ(std::mismatch(out.begin(), out.end(), bytes.begin()).first - out.begin(),
                  std::ptrdiff_t(bytes.size()))
            << row.count;
        RyOpenTablesClose();
    }
}

// Writes larger than the kernel takes at once, to a peer that starts reading late, arrive whole
// and in order, a small write queued behind the rest of a large one included.
TEST_F(NetworkSockets, WritesLargerThanTheKernelTakesArriveWholeAndInOrder)
{
    TestListener listener;
    std::string received;
    std::thread peer(
        [&listener, &received]()
        {
            int connection = listener.Accept();
            if (connection < 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            char chunk[65536];
            for (ssize_t count; (count = read(connection, chunk, sizeof chunk)) > 0;)
                received.append(chunk, size_t(count));
            close(connection);
        });
    std::string name = "\"" + listener.Name() + "\"";
    std::string out = Run("put \"0123456789abcdef\" into tBlock\nrepeat 18\nput tBlock after "
                          "tBlock\nend repeat\nopen socket to " +
                          name + "\nwrite tBlock to socket " + name +
                          "\nput the result & \"/\" after gOut\nwrite \"END\" to socket " + name +
                          "\nput the result after gOut\nclose socket " + name);
    peer.join();
    EXPECT_EQ(out, "/");
    std::string block = "0123456789abcdef";
    for (int i = 0; i < 18; i++)
        block += block;
    ASSERT_EQ(received.size(), block.size() + 3);
    EXPECT_TRUE(received == block + "END");
}

} // namespace
