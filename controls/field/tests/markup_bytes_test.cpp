// The writers' byte helpers: the copy of a plain stretch stops at the first byte that needs an
// escape wherever it stands (in a block of sixteen, at a block's edge, in the rest after the
// last block) and never writes past the text; kept markup put into a buffer leaves exactly its
// own bytes, whatever its length against the blocks it is kept in; an answer joined from
// two pieces, as a string or as data, holds both in order; a buffer handing its room to a
// data answer leaves it its bytes and is itself empty after, ready to be written again; and
// one handing it over with a front written last answers the front and then its bytes whether
// the front fits the room it kept, leaves some of it, or needs more.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controls/field/exchange/markup_buffer.h"
#include "controls/field/exchange/plain_bytes.h"
#include "foundation/collections/data.h"
#include "foundation/values/owned.h"

namespace
{

using HtmlText = RyPlainBytes<'&', '<', '>', '\x7F'>;
using RtfText = RyPlainBytes<'\\', '{', '}', '\\'>;

// The specials and the bytes at the edges of the plain range, each placed at every position of
// texts shorter than, as long as, and longer than one or two blocks.
template <typename Bytes> void ExpectStopsAtEveryPosition(std::string_view stops)
{
    const size_t kLengths[] = {0, 1, 15, 16, 17, 31, 32, 33, 47};
    for (size_t length : kLengths)
        for (size_t position = 0; position <= length; position++)
            for (char stop : stops)
            {
                std::vector<uint8_t> text(length, 'a');
                if (position < length) text[position] = uint8_t(stop);
                // A guard after the copy's end shows a write past it.
                std::string copy(length + 16, '#');
                size_t copied = Bytes::Copy(text.data(), length, copy.data());
                ASSERT_EQ(copied, position)
                    << "length " << length << " byte " << int(uint8_t(stop));
                EXPECT_EQ(copy.substr(0, copied), std::string(copied, 'a'));
                EXPECT_EQ(copy.substr(length), std::string(16, '#'));
            }
}

TEST(ExchangeMarkupBytes, APlainStretchStopsAtTheFirstByteThatNeedsAnEscape)
{
    ExpectStopsAtEveryPosition<HtmlText>(std::string_view("&<>\x7F\x1F\x80\xFF\0\n", 9));
    ExpectStopsAtEveryPosition<RtfText>(std::string_view("\\{}\x1F\x80\xFF\0\t\v", 9));
}

TEST(ExchangeMarkupBytes, EveryByteValueIsPlainOrNotAsItsMarkupSays)
{
    struct Row
    {
        const char *name;
        size_t (*copy)(const uint8_t *, size_t, char *);
        std::string_view specials;
        bool del_plain;
    };
    const Row kRows[] = {
        {"HTML text", HtmlText::Copy, "&<>", false},
        {"RTF", RtfText::Copy, "\\{}", true},
    };
    for (const Row &row : kRows)
        for (int byte = 0; byte < 256; byte++)
        {
            bool plain = byte >= 32 && (byte < 127 || (byte == 127 && row.del_plain)) &&
                         row.specials.find(char(byte)) == std::string_view::npos;
            // In a whole block and alone, so that both ways of reading it are asked.
            for (size_t length : {size_t(1), size_t(16)})
            {
                std::vector<uint8_t> text(length, uint8_t(byte));
                std::string copy(length, '#');
                EXPECT_EQ(row.copy(text.data(), length, copy.data()), plain ? length : 0)
                    << row.name << " byte " << byte << " length " << length;
            }
        }
}

TEST(ExchangeMarkupBytes, KeptMarkupPutsItsOwnBytesAndNoMore)
{
    for (size_t length : {0, 1, 15, 16, 63, 64, 65, 80, 100, 129})
    {
        std::string markup;
        for (size_t i = 0; i < length; i++)
            markup += char('A' + i % 26);
        RyKeptMarkup kept;
        kept.Assign(markup);
        RyMarkupBuffer out;
        out.Put(kept);
        out.Put("|");
        out.Put(kept);
        EXPECT_EQ(out.View(), markup + "|" + markup) << "length " << length;
    }
}

TEST(ExchangeMarkupBytes, AJoinedAnswerHoldsBothPiecesInOrder)
{
    const std::string_view kPieces[][2] = {{"", ""}, {"{\\rtf1", ""}, {"", "<p>"}, {"ab", "cd"}};
    for (const auto &pieces : kPieces)
    {
        std::string joined = std::string(pieces[0]) + std::string(pieces[1]);
        std::string text = "left over";
        EXPECT_TRUE(RyMarkupJoin(pieces[0], pieces[1], text));
        EXPECT_EQ(text, joined);
        RyOwned<RyData> data;
        ASSERT_TRUE(RyMarkupJoin(pieces[0], pieces[1], data.out()));
        EXPECT_EQ(std::string_view(reinterpret_cast<const char *>(RyDataGetBytePtr(data)),
                                   RyDataGetLength(data)),
                  joined);
    }
}

TEST(ExchangeMarkupBytes, AHandedOverAnswerHoldsTheBytesAndLeavesTheBufferEmpty)
{
    // Empty, short, and long enough that the room grows and what is left over goes back.
    const size_t kSizes[] = {0, 1, 4095, 70000, size_t(3) << 20};
    for (size_t size : kSizes)
    {
        std::string bytes(size, 'x');
        for (size_t i = 0; i < size; i++)
            bytes[i] = char('a' + i % 23);
        // The second buffer starts from the room the first one's answer left its size for,
        // and the first is written again after it handed its room over.
        RyMarkupBuffer first;
        first.Put(bytes);
        for (int round = 0; round < 2; round++)
        {
            RyOwned<RyData> data;
            ASSERT_TRUE(first.HandOver(data.out())) << size;
            EXPECT_EQ(std::string_view(reinterpret_cast<const char *>(RyDataGetBytePtr(data)),
                                       RyDataGetLength(data)),
                      bytes)
                << size << " round " << round;
            EXPECT_EQ(first.Size(), 0u);
            RyMarkupBuffer second;
            second.Put(bytes);
            EXPECT_EQ(second.View(), bytes);
            first.Put(bytes);
        }
    }
}

TEST(ExchangeMarkupBytes, AnAnswerHandedOverWithAFrontHoldsTheFrontAndThenTheBytes)
{
    struct Case
    {
        const char *label;
        size_t last_front; // what the buffer before took, which is the room kept
        size_t front;
        size_t count;
    };
    const Case cases[] = {
        {"no room kept", 0, 300, 5000},
        {"the front fits exactly", 300, 300, 5000},
        {"the front leaves room unused", 900, 300, 5000},
        {"the front needs more room", 300, 900, 5000},
        {"no front in kept room", 300, 0, 5000},
        {"a large text", 2000, 1900, size_t(3) << 20},
        {"nothing written after the front", 40, 50, 0},
    };
    for (const Case &c : cases)
    {
        std::string last(c.last_front, '#'), front(c.front, '{'), bytes(c.count, 'x');
        for (size_t i = 0; i < c.front; i++)
            front[i] = char('A' + i % 26);
        for (size_t i = 0; i < c.count; i++)
            bytes[i] = char('a' + i % 23);
        {
            RyMarkupBuffer before;
            before.KeepFrontRoom();
            before.Put("y");
            RyOwned<RyData> data;
            ASSERT_TRUE(before.HandOver(last, data.out())) << c.label;
        }
        RyMarkupBuffer buffer;
        buffer.KeepFrontRoom();
        EXPECT_EQ(buffer.Size(), 0u) << c.label;
        buffer.Put(bytes);
        EXPECT_EQ(buffer.View(), bytes) << c.label;
        RyOwned<RyData> data;
        ASSERT_TRUE(buffer.HandOver(front, data.out())) << c.label;
        EXPECT_EQ(std::string_view(reinterpret_cast<const char *>(RyDataGetBytePtr(data)),
                                   RyDataGetLength(data)),
                  front + bytes)
            << c.label;
        EXPECT_EQ(buffer.Size(), 0u) << c.label;
        buffer.Put("again");
        EXPECT_EQ(buffer.View(), "again") << c.label;
    }
}

} // namespace
