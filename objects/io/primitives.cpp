// The byte-stream primitives over the checked handle calls.
#include "objects/io/primitives.h"

#include <cstdint>
#include <cstring>

#include "foundation/values/memory.h"

namespace
{

// Every integer read and write below consults this one flag, whatever the handle, so switching it
// for one stream changes all of them at once. It starts false: until a caller switches it on,
// integers pass in host order.
bool s_swap = false;

// Serves both directions, because swapping bytes twice restores the value. With the flag set,
// 0x1234 becomes 0x3412, which a little-endian host stores as the bytes 12 34.
uint16_t Ordered(uint16_t value)
{
    return s_swap ? __builtin_bswap16(value) : value;
}

uint32_t Ordered(uint32_t value)
{
    return s_swap ? __builtin_bswap32(value) : value;
}

// Needed for the integer templates: without this overload an int8_t would promote to the 32-bit
// one, and with the flag set a 5 would turn into 0x05000000 and be cut to 0.
int8_t Ordered(int8_t value)
{
    return value;
}

int16_t Ordered(int16_t value)
{
    return int16_t(Ordered(uint16_t(value)));
}

int32_t Ordered(int32_t value)
{
    return int32_t(Ordered(uint32_t(value)));
}

// The little-endian bytes of a real, whatever the swap flag says.
template <typename Real, typename Bits> RyIOStatus ReadReal(Real &r_value, RyIOHandle *handle)
{
    uint8_t bytes[sizeof(Bits)];
    RyIOStatus status = RyIOHandleRead(bytes, sizeof bytes, handle);
    if (status != kRyIOStatusNormal) return status;
    // Shifting byte i by 8 * i makes the result independent of the host's order: 00 00 80 3F gives
    // 0x3F800000, which is 1.0f.
    Bits bits = 0;
    for (size_t i = 0; i < sizeof bytes; i++)
        bits |= Bits(bytes[i]) << (8 * i);
    // Copying the bits avoids reading an integer through a pointer to a real, which the aliasing
    // rules forbid.
    std::memcpy(&r_value, &bits, sizeof bits);
    return status;
}

template <typename Real, typename Bits> RyIOStatus WriteReal(Real value, RyIOHandle *handle)
{
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    uint8_t bytes[sizeof(Bits)];
    for (size_t i = 0; i < sizeof bytes; i++)
        bytes[i] = uint8_t(bits >> (8 * i));
    return RyIOWriteBytes(bytes, sizeof bytes, 1, handle);
}

// Reads into a local, so r_value keeps its old value when the read fails.
template <typename T> RyIOStatus ReadInteger(T &r_value, RyIOHandle *handle)
{
    T value;
    RyIOStatus status = RyIOHandleRead(&value, sizeof value, handle);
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

// The writers in this file all end here, so this single test lets each of them accept a null
// handle. The readers have no such test.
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

RyIOStatus RyIOReadInt8(int8_t &r_value, RyIOHandle *handle)
{
    return ReadInteger(r_value, handle);
}

RyIOStatus RyIOReadInt16(int16_t &r_value, RyIOHandle *handle)
{
    return ReadInteger(r_value, handle);
}

RyIOStatus RyIOReadInt32(int32_t &r_value, RyIOHandle *handle)
{
    return ReadInteger(r_value, handle);
}

RyIOStatus RyIOWriteInt8(int8_t value, RyIOHandle *handle)
{
    return WriteInteger(value, handle);
}

RyIOStatus RyIOWriteInt16(int16_t value, RyIOHandle *handle)
{
    return WriteInteger(value, handle);
}

RyIOStatus RyIOWriteInt32(int32_t value, RyIOHandle *handle)
{
    return WriteInteger(value, handle);
}

RyIOStatus RyIOReadFloat64(double &r_value, RyIOHandle *handle)
{
    return ReadReal<double, uint64_t>(r_value, handle);
}

RyIOStatus RyIOReadFloat32(float &r_value, RyIOHandle *handle)
{
    return ReadReal<float, uint32_t>(r_value, handle);
}

RyIOStatus RyIOWriteFloat64(double value, RyIOHandle *handle)
{
    return WriteReal<double, uint64_t>(value, handle);
}

RyIOStatus RyIOWriteFloat32(float value, RyIOHandle *handle)
{
    return WriteReal<float, uint32_t>(value, handle);
}

// The caller's colour changes only when all three parts were read; a failure on blue does not put
// back the red and green already taken from the handle.
RyIOStatus RyIOReadColor(RyColor &r_color, RyIOHandle *handle)
{
    RyColor color;
    RyIOStatus status = RyIOReadUInt16(color.red, handle);
    if (status == kRyIOStatusNormal) status = RyIOReadUInt16(color.green, handle);
    if (status == kRyIOStatusNormal) status = RyIOReadUInt16(color.blue, handle);
    if (status == kRyIOStatusNormal) r_color = color;
    return status;
}

RyIOStatus RyIOWriteColor(const RyColor &color, RyIOHandle *handle)
{
    RyIOStatus status = RyIOWriteUInt16(color.red, handle);
    if (status == kRyIOStatusNormal) status = RyIOWriteUInt16(color.green, handle);
    if (status == kRyIOStatusNormal) status = RyIOWriteUInt16(color.blue, handle);
    return status;
}

RyIOStatus RyIOReadCompactLength(uint32_t &r_length, RyIOHandle *handle)
{
    uint16_t first;
    RyIOStatus status = RyIOReadUInt16(first, handle);
    if (status != kRyIOStatusNormal) return status;
    if ((first & 0x8000) == 0)
    {
        r_length = first;
        return status;
    }
    uint16_t second;
    status = RyIOReadUInt16(second, handle);
    // The first word holds the low 15 bits and the second the 16 above them: 0xA345 then 0x0002
    // gives 2 << 15 | 0x2345, which is 0x12345.
    if (status == kRyIOStatusNormal) r_length = uint32_t(second) << 15 | (first & 0x7FFF);
    return status;
}

RyIOStatus RyIOWriteCompactLength(uint32_t length, RyIOHandle *handle)
{
    // One word could hold up to 0x7FFF, but the short form stops earlier: 0x5000 is written as
    // 0xD000 and 0x0000.
    if (length < 0x4000) return RyIOWriteUInt16(uint16_t(length), handle);
    // The two words carry 15 + 16 = 31 bits. A longer length is refused before anything is
    // written.
    if (length > 0x7FFFFFFF) return kRyIOStatusError;
    RyIOStatus status = RyIOWriteUInt16(uint16_t((length & 0x7FFF) | 0x8000), handle);
    if (status == kRyIOStatusNormal) status = RyIOWriteUInt16(uint16_t(length >> 15), handle);
    return status;
}

bool RyIOHandleHasBytes(RyIOHandle *handle, uint64_t count)
{
    int64_t size = RyIOHandleGetFileSize(handle);
    int64_t position = RyIOHandleTell(handle);
    // An unknown size or position cannot prove a shortage, so the answer is true and the read
    // itself has to report the end.
    if (size < 0 || position < 0) return true;
    // Testing the position first keeps the subtraction from going negative, and comparing with the
    // difference avoids an overflowing position + count. At position 90 of 100, a count of 10
    // passes and 11 does not.
    return position <= size && count <= uint64_t(size - position);
}

RyIOStatus RyIOReadRemainingData(RyIOHandle *handle, RyDataRef &r_data)
{
    int64_t size = RyIOHandleGetFileSize(handle);
    int64_t position = RyIOHandleTell(handle);
    if (size < 0 || position < 0 || position > size || size - position > INT32_MAX)
        return kRyIOStatusError;
    uint32_t left = uint32_t(size - position);
    void *buffer = nullptr;
    // With nothing left, one byte is still requested, so an empty remainder takes the same path as
    // any other.
    if (!RyMemoryAllocate(left != 0 ? left : 1, buffer)) return kRyIOStatusError;
    size_t count = 0;
    RyIOStatus status = RyIOHandleReadUpTo(buffer, left, handle, count);
    // Fewer bytes than expected is no failure: the data gets the count actually read. Once
    // created, it owns the buffer; on either failure the buffer is still ours to free.
    if (status == kRyIOStatusError ||
        !RyDataCreateWithBytesAndRelease(buffer, uint32_t(count), r_data))
    {
        RyMemoryDeallocate(buffer);
        return kRyIOStatusError;
    }
    return kRyIOStatusNormal;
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
    // Leading line feeds are stepped over only for the search; they stay at the front of the
    // returned text.
    while (start < kept && buffer[start] == '\n')
        start++;
    const void *feed = std::memchr(buffer + start, '\n', kept - start);
    if (feed != nullptr) kept = size_t(static_cast<const char *>(feed) - buffer);
    buffer[kept] = 0;
    size_t next = feed != nullptr ? kept + 1 : kept;
    // Gives back what was read beyond the line. With size 8 and "\nab\ncdef" read, the feed is at
    // 3, the text is "\nab" and the handle goes back 4 bytes. With no feed in a full buffer it
    // goes back 1, so the byte lost to the terminator is read again.
    if (next < count) return RyIOHandleSeekCurrent(handle, -int64_t(count - next));
    return kRyIOStatusNormal;
}
