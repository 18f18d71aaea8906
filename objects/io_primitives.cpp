// The byte-stream primitives over the checked handle calls.
#include "objects/io_primitives.h"

#include <cstring>

namespace
{

// Moves single bytes, integers and lines through the checked handle calls, ordering integers by
// this one flag that the whole process shares. With the flag clear they pass in the host's order.
// Reversing bytes twice restores them, so reads and writes use the same Ordered. Writes go through
// RyIOWriteBytes and so accept a null handle, whereas reads answer an error for one.
bool s_swap = false;

uint16_t Ordered(uint16_t value)
{
    return s_swap ? __builtin_bswap16(value) : value;
}

uint32_t Ordered(uint32_t value)
{
    return s_swap ? __builtin_bswap32(value) : value;
}

template <typename T> RyIOStatus ReadInteger(T &r_value, RyIOHandle *handle)
{
    T value;
    RyIOStatus status = RyIOHandleRead(&value, sizeof value, handle);
    // r_value changes only after a complete read.
    if (status == kRyIOStatusNormal) r_value = Ordered(value);
    return status;
}

template <typename T> RyIOStatus WriteInteger(T value, RyIOHandle *handle)
{
    T ordered = Ordered(value);
    return RyIOWriteBytes(&ordered, sizeof ordered, 1, handle);
}

} // namespace

bool RyIOByteOrderGetSwap()
{
    return s_swap;
}

bool RyIOByteOrderSwitch(bool swap)
{
    bool was = s_swap;
    s_swap = swap;
    return was;
}

RyIOStatus RyIOReadBytes(void *buffer, size_t size, RyIOHandle *handle)
{
    return RyIOHandleRead(buffer, size, handle);
}

RyIOStatus RyIOWriteBytes(const void *buffer, size_t size, size_t count, RyIOHandle *handle)
{
    if (handle == nullptr) return kRyIOStatusNormal;
    return RyIOHandleWrite(buffer, size, count, handle);
}

RyIOStatus RyIOReadUInt8(uint8_t &r_value, RyIOHandle *handle)
{
    return RyIOHandleRead(&r_value, 1, handle);
}

RyIOStatus RyIOReadUInt16(uint16_t &r_value, RyIOHandle *handle)
{
    return ReadInteger(r_value, handle);
}

RyIOStatus RyIOReadUInt32(uint32_t &r_value, RyIOHandle *handle)
{
    return ReadInteger(r_value, handle);
}

RyIOStatus RyIOWriteUInt8(uint8_t value, RyIOHandle *handle)
{
    return RyIOWriteBytes(&value, 1, 1, handle);
}

RyIOStatus RyIOWriteUInt16(uint16_t value, RyIOHandle *handle)
{
    return WriteInteger(value, handle);
}

RyIOStatus RyIOWriteUInt32(uint32_t value, RyIOHandle *handle)
{
    return WriteInteger(value, handle);
}

RyIOStatus RyIOReadLine(char *buffer, size_t size, RyIOHandle *handle)
{
    size_t count = 0;
    RyIOStatus status = RyIOHandleReadUpTo(buffer, size, handle, count);
    if (status == kRyIOStatusError) return status;
    // A full buffer gives its last byte to the terminator; a short read at the end of data
    // keeps every byte, so a last line without a line feed is not cut.
    size_t kept = count < size ? count : count - 1;
    size_t start = 0;
    // Leading line feeds are stepped over only for the search and stay in the text.
    while (start < kept && buffer[start] == '\n')
        start++;
    const void *feed = std::memchr(buffer + start, '\n', kept - start);
    if (feed != nullptr) kept = size_t(static_cast<const char *>(feed) - buffer);
    buffer[kept] = 0;
    size_t next = feed != nullptr ? kept + 1 : kept;
    // With size 8 and a stream beginning "\nab\ncdef", the feed is found at index 3, the text is
    // "\nab", and the handle goes back 4 bytes to the c. When a full buffer holds no such feed, it
    // goes back one byte, to the one the terminator replaced.
    if (next < count) return RyIOHandleSeekCurrent(handle, -int64_t(count - next));
    return kRyIOStatusNormal;
}
