// The bytes an exchange writer puts out, written through a cursor into room made ahead: a run
// writes many short pieces of markup, and each costs a copy rather than a call that checks
// and grows a string. The room of the last buffer of a thread is kept for its next one (up to
// a few mebibytes), so that exporting a large text again does not grow and touch fresh memory
// all over again; a buffer whose room went to the answer itself leaves its size instead, and
// the next buffer makes that much room at once. A writer whose answer begins with what it
// knows only at the end (the RTF header, from tables the document fills) keeps room in front
// of what it writes, as much as the last such front took, and writes the front into it.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/values/value.h"

// Markup kept to be written again and again (the tags of a change between two styles), held in
// whole blocks of sixteen bytes, at least one, so that writing it copies blocks rather than
// calling a copy that finds the size out first. Only the blocks the markup takes are copied:
// most such markup is one block or two, and every block stored costs time when a piece of text
// is written after each.
class RyKeptMarkup
{
  public:
    static constexpr size_t kBlock = 16;

    // Throws std::bad_alloc when there is no memory.
    void Assign(std::string_view text)
    {
        size_t padded = std::max(kBlock, (text.size() + kBlock - 1) / kBlock * kBlock);
        m_blocks.resize(padded);
        m_size = text.size();
        m_padded = padded;
        if (m_size != 0) std::memcpy(m_blocks.data(), text.data(), m_size);
    }
    size_t Size() const { return m_size; }
    // The size in whole blocks: what writing it may write over.
    size_t Padded() const { return m_padded; }
    // The bytes, readable up to the padded size.
    const char *Blocks() const { return m_blocks.data(); }

  private:
    std::vector<char> m_blocks;
    size_t m_size = 0;
    size_t m_padded = 0;
};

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
    // Writes the kept markup's padded size at r_to, room the caller made; its size.
    [[gnu::always_inline]] static size_t CopyKept(const RyKeptMarkup &kept, char *r_to)
    {
        const char *from = kept.Blocks();
        size_t count = kept.Size();
        std::memcpy(r_to, from, RyKeptMarkup::kBlock);
        for (size_t i = RyKeptMarkup::kBlock; i < count; i += RyKeptMarkup::kBlock)
            std::memcpy(r_to + i, from + i, RyKeptMarkup::kBlock);
        return count;
    }
    [[gnu::always_inline]] void Put(const RyKeptMarkup &kept)
    {
        // The room takes the padding too; the bytes past the size are written over next.
        char *at = Room(kept.Padded());
        m_used += CopyKept(kept, at);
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

    // What was written, after the room kept in front.
    size_t Size() const { return m_used - m_front; }
    std::string_view View() const { return {m_bytes + m_front, m_used - m_front}; }

    // Keeps room in front of what an empty buffer is written, as much as the front the last
    // buffer handed over with one took; throws std::bad_alloc when there is no memory.
    void KeepFrontRoom();
    // The bytes written as a data value that takes the room they lie in, leaving the buffer
    // empty: the answer without a copy. False (the error pending, the buffer unchanged) when
    // there is no memory.
    [[nodiscard]] bool HandOver(RyDataRef &r_data);
    // The same with front before the bytes: written at the end of the room kept in front when
    // it fits, the bytes moved down over what it leaves only when it leaves some. False (the
    // error pending) when there is no memory; the buffer then holds front and the bytes.
    [[nodiscard]] bool HandOver(std::string_view front, RyDataRef &r_data);

  private:
    // Every byte is written before it is read, so the room is never cleared.
    void Grow(size_t count);

    char *m_bytes = nullptr;
    size_t m_capacity = 0;
    size_t m_used = 0;
    // The room the first growth makes at least.
    size_t m_first_room = 0;
    // The room kept in front of what is written, and how much to keep when asked.
    size_t m_front = 0;
    size_t m_front_room = 0;
};

// The bytes of first and then second as the export's answer: a string (throws std::bad_alloc
// when there is no memory), or a data value that takes room made for the bytes alone, so that
// a property answers them without a copy of its own (false, the error pending, when there is
// no memory). Either leaves r_text untouched when it fails.
bool RyMarkupJoin(std::string_view first, std::string_view second, std::string &r_text);
[[nodiscard]] bool RyMarkupJoin(std::string_view first, std::string_view second, RyDataRef &r_data);
