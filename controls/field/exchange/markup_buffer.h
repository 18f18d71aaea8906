// The bytes an exchange writer puts out, written through a cursor into room made ahead: a run
// writes many short pieces of markup, and each costs a copy rather than a call that checks
// and grows a string. The room of the last buffer of a thread is kept for its next one (up to
// a few mebibytes), so that exporting a large text again does not grow and touch fresh memory
// all over again.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class RyMarkupBuffer
{
  public:
    RyMarkupBuffer();
    RyMarkupBuffer(const RyMarkupBuffer &) = delete;
    RyMarkupBuffer &operator=(const RyMarkupBuffer &) = delete;
    ~RyMarkupBuffer();

    // Room for count more bytes at the cursor; throws std::bad_alloc when there is no memory.
    [[gnu::always_inline]] char *Room(size_t count)
    {
        if (m_capacity - m_used < count) Grow(count);
        return m_bytes + m_used;
    }
    // The cursor past bytes written into the room.
    void Advance(size_t count) { m_used += count; }

    [[gnu::always_inline]] void Put(std::string_view text)
    {
        size_t count = text.size();
        char *at = Room(count);
        const char *from = text.data();
        // Most markup is a few bytes: two overlapping copies of a fixed size cost less than a
        // call that finds the size out.
        if (count >= 8 && count <= 16)
        {
            std::memcpy(at, from, 8);
            std::memcpy(at + count - 8, from + count - 8, 8);
        }
        else if (count >= 4 && count < 8)
        {
            std::memcpy(at, from, 4);
            std::memcpy(at + count - 4, from + count - 4, 4);
        }
        else if (count < 4)
            for (size_t i = 0; i < count; i++)
                at[i] = from[i];
        else
            std::memcpy(at, from, count);
        m_used += count;
    }
    [[gnu::always_inline]] void Put(char byte)
    {
        *Room(1) = byte;
        m_used++;
    }
    void PutNumber(int64_t number)
    {
        char *at = Room(24);
        m_used += size_t(std::to_chars(at, at + 24, number).ptr - at);
    }
    // "#RRGGBB" of the low 24 bits.
    void PutHexColor(uint32_t rgb)
    {
        static const char kHex[] = "0123456789ABCDEF";
        char *at = Room(7);
        at[0] = '#';
        for (int i = 0; i < 6; i++)
            at[1 + i] = kHex[(rgb >> (20 - 4 * i)) & 0xF];
        m_used += 7;
    }

    size_t Size() const { return m_used; }
    std::string_view View() const { return {m_bytes, m_used}; }
    // The bytes written; throws std::bad_alloc when there is no memory for them.
    std::string Text() const { return std::string(m_bytes, m_used); }

  private:
    // Every byte is written before it is read, so the room is never cleared.
    void Grow(size_t count);

    char *m_bytes = nullptr;
    size_t m_capacity = 0;
    size_t m_used = 0;
};
