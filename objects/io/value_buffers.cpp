// The buffered cursors of tagged values.
#include "objects/io/value_buffers.h"

#include <cstring>

#include "objects/io/primitives.h"

// Packs small writes into one buffer and serves small reads out of another, with large blocks
// going straight to or from the handle. When writing, m_used marks the end of the pending bytes;
// nothing sends them on destruction, so Flush must follow the last write. When reading, the unread
// bytes lie between m_position and m_end, Refill tops them up when Peek finds too few, and Finish
// must come last. Both sides copy the swap flag when constructed, so a later switch does not reach
// them.
RyIOValueWriter::RyIOValueWriter(RyIOHandle *handle)
    : m_handle(handle), m_swap(RyIOByteOrderGetSwap())
{
}

uint8_t *RyIOValueWriter::FlushAndReserve(uint32_t count)
{
    if (count > kRyIOValueBufferSize || Flush() != kRyIOStatusNormal) return nullptr;
    return m_buffer;
}

RyIOStatus RyIOValueWriter::Flush()
{
    if (m_used == 0) return kRyIOStatusNormal;
    RyIOStatus status = RyIOWriteBytes(m_buffer, m_used, 1, m_handle);
    // The count is reset even when the write failed, so those bytes are dropped and a second Flush
    // does not send them again.
    m_used = 0;
    return status;
}

RyIOStatus RyIOValueWriter::WriteBytes(const void *bytes, size_t count)
{
    if (count <= kRyIOValueBufferSize - m_used)
    {
        if (count != 0) std::memcpy(m_buffer + m_used, bytes, count);
        m_used += uint32_t(count);
        return kRyIOStatusNormal;
    }
    // Pending bytes must go out first to keep the stream in order. With 16000 bytes pending, 500
    // more do not fit in the remaining 384, so they start the emptied buffer, while 9000 would
    // bypass it.
    RY_IO_TRY(Flush());
    // What would fill most of a buffer goes to the handle as it is.
    if (count >= kRyIOValueBufferSize / 2) return RyIOWriteBytes(bytes, count, 1, m_handle);
    std::memcpy(m_buffer, bytes, count);
    m_used = uint32_t(count);
    return kRyIOStatusNormal;
}

RyIOStatus RyIOValueWriter::WriteFloat64(double value)
{
    uint8_t *p = Reserve(8);
    if (p == nullptr) return kRyIOStatusError;
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (uint32_t i = 0; i < 8; i++)
        p[i] = uint8_t(bits >> (8 * i));
    m_used += 8;
    return kRyIOStatusNormal;
}

RyIOStatus RyIOValueWriter::WriteCompactLength(uint32_t length)
{
    // The top bit of the first word tells the reader that a second follows: 0x12345 goes out as
    // 0xA345 then 2, and 2 << 15 | 0x2345 gives it back.
    if (length < 0x4000) return WriteUInt16(uint16_t(length));
    if (length > 0x7FFFFFFF) return kRyIOStatusError;
    RY_IO_TRY(WriteUInt16(uint16_t((length & 0x7FFF) | 0x8000)));
    return WriteUInt16(uint16_t(length >> 15));
}

RyIOValueReader::RyIOValueReader(RyIOHandle *handle)
    : m_handle(handle), m_swap(RyIOByteOrderGetSwap())
{
    int64_t size = RyIOHandleGetFileSize(handle);
    int64_t position = RyIOHandleTell(handle);
    if (size < 0 || position < 0) return;
    m_size_known = true;
    if (position > size)
    {
        m_beyond_end = true;
        return;
    }
    m_handle_left = uint64_t(size - position);
    // Bytes taken ahead must go back at the end, so only a handle that seeks has them taken.
    m_can_read_ahead = m_handle_left != 0 && RyIOHandleSeekCurrent(handle, 0) == kRyIOStatusNormal;
}

bool RyIOValueReader::Refill(uint32_t count)
{
    // Peek calls this only when count exceeds the unread bytes; otherwise wanted would wrap. With
    // 3 unread bytes and a count of 8, wanted is 5, but up to 16381 may be taken.
    uint32_t kept = m_end - m_position;
    if (kept != 0 && m_position != 0) std::memmove(m_buffer, m_buffer + m_position, kept);
    m_position = 0;
    m_end = kept;
    uint32_t wanted = count - kept;
    size_t take = wanted;
    if (m_can_read_ahead)
    {
        uint64_t room = kRyIOValueBufferSize - kept;
        uint64_t ahead = room < m_handle_left ? room : m_handle_left;
        if (ahead > take) take = size_t(ahead);
    }
    size_t got = 0;
    // The end of data is not a failure here, since the bytes that did arrive may still cover
    // wanted.
    if (RyIOHandleReadUpTo(m_buffer + kept, take, m_handle, got) == kRyIOStatusError) return false;
    m_end += uint32_t(got);
    m_handle_left -= got < m_handle_left ? got : m_handle_left;
    return got >= wanted;
}

RyIOStatus RyIOValueReader::ReadBytes(void *bytes, size_t count)
{
    auto *out = static_cast<uint8_t *>(bytes);
    size_t buffered = m_end - m_position;
    size_t first = buffered < count ? buffered : count;
    if (first != 0) std::memcpy(out, m_buffer + m_position, first);
    m_position += uint32_t(first);
    size_t rest = count - first;
    if (rest == 0) return kRyIOStatusNormal;
    if (rest < kRyIOValueBufferSize)
    {
        const uint8_t *p = Peek(uint32_t(rest));
        if (p == nullptr) return kRyIOStatusError;
        std::memcpy(out + first, p, rest);
        m_position += uint32_t(rest);
        return kRyIOStatusNormal;
    }
    // The buffer is empty here, so the handle stands at the rest.
    RY_IO_TRY(RyIOHandleRead(out + first, rest, m_handle));
    m_handle_left -= rest < m_handle_left ? rest : m_handle_left;
    return kRyIOStatusNormal;
}

RyIOStatus RyIOValueReader::ReadFloat64(double &r_value)
{
    const uint8_t *p = Peek(8);
    if (p == nullptr) return kRyIOStatusError;
    uint64_t bits = 0;
    for (uint32_t i = 0; i < 8; i++)
        bits |= uint64_t(p[i]) << (8 * i);
    std::memcpy(&r_value, &bits, sizeof bits);
    m_position += 8;
    return kRyIOStatusNormal;
}

RyIOStatus RyIOValueReader::Finish()
{
    uint32_t unused = m_end - m_position;
    // Emptying the buffer before the seek makes a repeated Finish do nothing.
    m_end = m_position;
    if (unused == 0) return kRyIOStatusNormal;
    return RyIOHandleSeekCurrent(m_handle, -int64_t(unused));
}
