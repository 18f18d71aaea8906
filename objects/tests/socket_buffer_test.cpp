// The socket's receive buffer against a plain string: fills, partial fills, takes of every size
// and searches, in a seeded random mix long enough to move and grow the storage many times.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "objects/network/socket_buffer.h"

namespace
{

TEST(SocketBuffer, AgreesWithAPlainStringThroughFillsTakesAndSearches)
{
    RySocketBuffer buffer;
    std::string model;
    std::mt19937 random(7);
    char next = 'a';
    for (int step = 0; step < 3000; step++)
    {
        if (random() % 2 == 0)
        {
            size_t room = 1 + random() % 90000;
            size_t used = random() % (room + 1);
            char *at = buffer.Fill(room);
            ASSERT_NE(at, nullptr);
            for (size_t i = 0; i < used; i++, next = next == 'z' ? 'a' : char(next + 1))
                at[i] = (random() % 50 == 0) ? '\n' : next;
            model.append(at, used);
            buffer.Unfill(room - used);
        }
        else
        {
            size_t count = random() % 70000;
            ASSERT_EQ(std::string(buffer.data(), std::min(count, buffer.size())),
                      model.substr(0, count));
            buffer.Drop(count);
            model.erase(0, std::min(count, model.size()));
        }
        ASSERT_EQ(buffer.size(), model.size());
        ASSERT_EQ(buffer.empty(), model.empty());
        size_t from = model.empty() ? 0 : random() % model.size();
        for (const char *text : {"\n", "b\nc", "xyz"})
            ASSERT_EQ(buffer.find(text, from), model.find(text, from)) << step << " " << text;
    }
    ASSERT_EQ(std::string(buffer.data(), buffer.size()), model);
}

// Room asked for past the end is found by moving the held bytes down when the bytes taken paid
// for the move and it makes room enough, and otherwise by storage just large enough after
// doubling: never by growing for more than was asked.
TEST(SocketBuffer, RoomForAFillIsFoundByMovingDownBeforeGrowing)
{
    const struct
    {
        size_t held, taken, asked;
        bool moved;
    } rows[] = {
        // 35,536 held after 30,000 taken from 65,536: 20,000 more fit once they move down.
        {65536, 30000, 20000, true},
        {65536, 30000, 30000, true},
        // Not room enough even after the move: the storage grows.
        {65536, 30000, 30001, false},
        // Too few taken to pay for moving the rest: the storage grows.
        {65536, 10000, 1000, false},
    };
    for (const auto &row : rows)
    {
        RySocketBuffer buffer;
        char *first = buffer.Fill(row.held);
        ASSERT_NE(first, nullptr);
        for (size_t i = 0; i < row.held; i++)
            first[i] = char('a' + i % 26);
        buffer.Drop(row.taken);
        ASSERT_EQ(buffer.data(), first + row.taken) << row.taken;
        char *room = buffer.Fill(row.asked);
        ASSERT_NE(room, nullptr);
        // Moved down within the same storage, or copied into a new one.
        EXPECT_EQ(buffer.data() == first, row.moved) << row.taken << " " << row.asked;
        EXPECT_EQ(buffer.size(), row.held - row.taken + row.asked);
        EXPECT_EQ(buffer.data()[0], char('a' + row.taken % 26));
        EXPECT_EQ(room, buffer.data() + row.held - row.taken);
    }
}

TEST(SocketBuffer, SearchesStopAtTheEndOfWhatIsHeld)
{
    RySocketBuffer buffer;
    std::memcpy(buffer.Fill(6), "ab\r\nab", 6);
    buffer.Drop(1);
    const struct
    {
        const char *text;
        size_t from;
        size_t found;
    } rows[] = {
        {"ab", 0, 3},
        {"ab", 4, RySocketBuffer::npos},
        {"\r\n", 0, 1},
        {"b", 0, 0},
        {"abc", 0, RySocketBuffer::npos},
        {"", 0, RySocketBuffer::npos},
        {"b", 9, RySocketBuffer::npos},
    };
    for (const auto &row : rows)
        EXPECT_EQ(buffer.find(row.text, row.from), row.found) << row.text << " " << row.from;
}

} // namespace
