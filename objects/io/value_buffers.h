// Buffered cursors for tagged values. A value of many small parts would otherwise cost one
// handle call per part; these gather the parts in a 16 KiB buffer and speak to the handle once
// per buffer, with the same byte order as the primitives (integers under the swap flag, reals
// little-endian). The reader may take bytes ahead of the value only from a handle that knows
// its size and can seek, and gives back what it did not use when it finishes, so the handle
// then stands just after the value as if it had been read part by part.
#pragma once

#include <cstdint>
#include <cstring>

#include "objects/io/handle.h"

constexpr uint32_t kRyIOValueBufferSize = 16384;

// An integer of 1, 2 or 4 bytes in the order the swap flag asks for, either way.
template <typename T> T RyIOValueOrdered(T value, bool swap)
{
    if constexpr (sizeof(T) == 1)
        return value;
    else if constexpr (sizeof(T) == 2)
        return swap ? __builtin_bswap16(value) : value;
    else
        return swap ? __builtin_bswap32(value) : value;
}

class RyIOValueWriter
{
  public:
    explicit RyIOValueWriter(RyIOHandle *handle);
    RyIOValueWriter(const RyIOValueWriter &) = delete;
    RyIOValueWriter &operator=(const RyIOValueWriter &) = delete;

    // Room for count bytes (at most the buffer's size) at the end of the buffer, flushing first
    // when they do not fit; null when the flush failed. Commit says how many were used.
    uint8_t *Reserve(uint32_t count)
    {
        if (kRyIOValueBufferSize - m_used >= count) return m_buffer + m_used;
        return FlushAndReserve(count);
    }
    void Commit(uint32_t count) { m_used += count; }

    RyIOStatus WriteBytes(const void *bytes, size_t count);
    RyIOStatus WriteUInt8(uint8_t value) { return WriteWord(value); }
    RyIOStatus WriteUInt16(uint16_t value) { return WriteWord(value); }
    RyIOStatus WriteUInt32(uint32_t value) { return WriteWord(value); }
    RyIOStatus WriteFloat64(double value);
    RyIOStatus WriteCompactLength(uint32_t length);
    // The 16-bit word as the swap flag orders it, at p.
    void PutUInt16(uint8_t *p, uint16_t value) const
    {
        uint16_t ordered = RyIOValueOrdered(value, m_swap);
        std::memcpy(p, &ordered, sizeof ordered);
    }

    // Hands what is buffered to the handle.
    RyIOStatus Flush();

  private:
    uint8_t *FlushAndReserve(uint32_t count);
    template <typename T> RyIOStatus WriteWord(T value)
    {
        uint8_t *p = Reserve(sizeof(T));
        if (p == nullptr) return kRyIOStatusError;
        T ordered = RyIOValueOrdered(value, m_swap);
        std::memcpy(p, &ordered, sizeof ordered);
        m_used += sizeof(T);
        return kRyIOStatusNormal;
    }

    RyIOHandle *m_handle;
    bool m_swap;
    uint32_t m_used = 0;
    uint8_t m_buffer[kRyIOValueBufferSize];
};

class RyIOValueReader
{
  public:
    explicit RyIOValueReader(RyIOHandle *handle);
    RyIOValueReader(const RyIOValueReader &) = delete;
    RyIOValueReader &operator=(const RyIOValueReader &) = delete;

    // Whether count more bytes can be read, as far as the handle knows its size.
    bool HasBytes(uint64_t count) const
    {
        if (!m_size_known) return true;
        if (m_beyond_end) return false;
        return count <= uint64_t(m_end - m_position) + m_handle_left;
    }
    // The next count bytes (at most the buffer's size), or null when the handle has fewer;
    // Skip consumes them.
    const uint8_t *Peek(uint32_t count)
    {
        if (m_end - m_position >= count) return m_buffer + m_position;
        if (count > kRyIOValueBufferSize || !Refill(count)) return nullptr;
        return m_buffer + m_position;
    }
    void Skip(uint32_t count) { m_position += count; }

    RyIOStatus ReadBytes(void *bytes, size_t count);
    RyIOStatus ReadUInt8(uint8_t &r_value) { return ReadWord(r_value); }
    RyIOStatus ReadUInt16(uint16_t &r_value) { return ReadWord(r_value); }
    RyIOStatus ReadUInt32(uint32_t &r_value) { return ReadWord(r_value); }
    RyIOStatus ReadFloat64(double &r_value);
    RyIOStatus ReadCompactLength(uint32_t &r_length)
    {
        uint16_t first;
        RY_IO_TRY(ReadUInt16(first));
        if ((first & 0x8000) == 0)
        {
            r_length = first;
            return kRyIOStatusNormal;
        }
        uint16_t second;
        RY_IO_TRY(ReadUInt16(second));
        r_length = uint32_t(second) << 15 | (first & 0x7FFF);
        return kRyIOStatusNormal;
    }

    // Gives the bytes taken ahead back to the handle; an error when it cannot seek to them.
    RyIOStatus Finish();

  private:
    bool Refill(uint32_t count);
    template <typename T> RyIOStatus ReadWord(T &r_value)
    {
        const uint8_t *p = Peek(sizeof(T));
        if (p == nullptr) return kRyIOStatusError;
        T raw;
        std::memcpy(&raw, p, sizeof raw);
        r_value = RyIOValueOrdered(raw, m_swap);
        m_position += sizeof(T);
        return kRyIOStatusNormal;
    }

    RyIOHandle *m_handle;
    bool m_swap;
    // What the handle said of its size: unknown, or the bytes left after those taken.
    bool m_size_known = false;
    bool m_beyond_end = false;
    bool m_can_read_ahead = false;
    uint64_t m_handle_left = 0;
    uint32_t m_position = 0;
    uint32_t m_end = 0;
    uint8_t m_buffer[kRyIOValueBufferSize];
};
