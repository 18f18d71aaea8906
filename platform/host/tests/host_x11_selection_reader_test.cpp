// Reading another client's selection replies: replies that disagree with their own format and
// count, INCR transfers that change course or run past the limit, and long TARGETS lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/host/host_x11_selection_reader.h"

namespace
{

using State = HostX11SelectionReader::State;

// One property reply that owns its bytes. Count and format are free fields, so a row can make them
// disagree with the bytes.
struct Reply
{
    std::string type;
    int format;
    unsigned long count;
    std::vector<uint8_t> bytes;

    // The view points into this reply's bytes, so it holds only while the Reply lives and its
    // vector is unchanged.
    HostX11PropertyReply View() const { return {type, format, count, bytes.data(), bytes.size()}; }
};

// Format 8 means one byte an item, so count and byte size agree: "hello" gives 5 and 5. An empty
// text makes the zero-length chunk that ends an INCR transfer.
Reply Text(const std::string &text, const char *type = "UTF8_STRING")
{
    return {type, 8, text.size(), std::vector<uint8_t>(text.begin(), text.end())};
}

Reply Longs(const char *type, const std::vector<long> &items)
{
    // Xlib hands format 32 items over as longs, whatever a long's width, so with 8-byte longs one
    // item takes 8 bytes.
    std::vector<uint8_t> bytes(items.size() * sizeof(long));
    // An empty vector's data() may be null, which memcpy does not allow even for zero bytes.
    if (!items.empty()) std::memcpy(bytes.data(), items.data(), bytes.size());
    return {type, 32, items.size(), bytes};
}

TEST(HostX11SelectionReaderTest, RepliesAreTakenOnlyAsTheirFormatAndCountSay)
{
    struct Row
    {
        const char *name;
        std::vector<Reply> replies;
        State state;
        std::string data;
    };
    // Claims four 8-bit items over three bytes.
    Reply odd = Text("abc");
    odd.count = 4;
    Reply bad_format = Text("abc");
    bad_format.format = 7;
    // The first reply of a row goes to Begin and the rest to Chunk. In "chunks" the INCR announces
    // 6 bytes, "abc" and "def" bring them, and the empty text turns the state to kDone. Without
    // that empty chunk the reader stays kIncremental. A failed row expects no data, even where
    // "ab" had already arrived.
    const Row rows[] = {
        {"one reply", {Text("hello")}, State::kDone, "hello"},
        {"a count past the bytes", {odd}, State::kFailed, ""},
        {"a format that is none", {bad_format}, State::kFailed, ""},
        {"chunks",
         {Longs("INCR", {6}), Text("abc"), Text("def"), Text("")},
         State::kDone,
         "abcdef"},
        {"an INCR without its size", {Longs("INCR", {}), Text("ab"), Text("")}, State::kDone, "ab"},
        {"a chunk of another type",
         {Longs("INCR", {4}), Text("ab"), Text("cd", "STRING")},
         State::kFailed,
         ""},
        {"a chunk that disagrees with itself",
         {Longs("INCR", {4}), Text("ab"), odd},
         State::kFailed,
         ""},
        {"a size past the limit",
         {Longs("INCR", {long(kHostX11SelectionLimit) + 1})},
         State::kFailed,
         ""},
        {"an INCR that stops", {Longs("INCR", {4}), Text("ab")}, State::kIncremental, "ab"},
        {"a reply after the end", {Text("done"), Text("more")}, State::kDone, "done"},
    };
    for (const Row &row : rows)
    {
        HostX11SelectionReader reader;
        // The loop does not stop at a final state, which is how the last row offers "more" to a
        // reader that is already done.
        for (size_t i = 0; i < row.replies.size(); i++)
            i == 0 ? reader.Begin(row.replies[i].View()) : reader.Chunk(row.replies[i].View());
        EXPECT_EQ(reader.GetState(), row.state) << row.name;
        EXPECT_EQ(std::string(reader.Data().begin(), reader.Data().end()), row.data) << row.name;
    }
}

TEST(HostX11SelectionReaderTest, ALongTargetsListKeepsItsFirstThousandAndTwentyFour)
{
    std::vector<long> atoms(100000);
    // Each atom is its place plus one, so a last kept value of 1024 shows that the head of the
    // list was kept and not its tail.
    for (size_t i = 0; i < atoms.size(); i++)
        atoms[i] = long(i + 1);
    HostX11SelectionReader reader;
    // The Reply is a temporary, gone after this statement, so the later use of Data() relies on
    // the reader having taken the bytes by then.
    ASSERT_EQ(reader.Begin(Longs("ATOM", atoms).View()), State::kDone);
    std::vector<uint32_t> kept =
        HostX11SelectionItems32(reader.Data(), kHostX11SelectionMaxTargets);
    ASSERT_EQ(kept.size(), 1024u);
    EXPECT_EQ(kept.front(), 1u);
    EXPECT_EQ(kept.back(), 1024u);
}

} // namespace
