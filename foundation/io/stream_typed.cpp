// Big-endian integers and doubles on streams: exactly the width of each value is read or
// written, and a failed read converts nothing.
#include "foundation/io/stream.h"

#include <bit>

namespace
{

// Converts between fixed-width values and big-endian bytes through two templates, which the public
// functions instantiate by the type of their argument. Both work in a 64-bit unsigned integer and
// pass the whole value to RyStreamRead or RyStreamWrite in one call. Doubles travel as their
// 64-bit pattern.
template <typename T> bool ReadBigEndian(RyStreamRef stream, T &r_value)
{
    uint8_t bytes[sizeof(T)];
    if (!RyStreamRead(stream, bytes, sizeof bytes)) return false;
    uint64_t value = 0;
    // The first byte ends up highest: 01 02 becomes 0x0102, which is 258.
    for (uint8_t byte : bytes)
        value = (value << 8) | byte;
    // Narrowing to a signed type restores the sign, so the single byte FF read as int8_t gives -1.
    r_value = T(value);
    return true;
}

// Fills the array from its last byte backwards, taking the lowest eight bits each time. A negative
// value is sign-extended to 64 bits first, and only its low bytes are kept: int16_t -2 is written
// as FF FE.
template <typename T> bool WriteBigEndian(RyStreamRef stream, T value)
{
    uint8_t bytes[sizeof(T)];
    auto bits = uint64_t(value);
    // The test comes before the decrement, so the unsigned index runs down to 0 and stops without
    // wrapping.
    for (size_t i = sizeof(T); i-- > 0;)
    {
        bytes[i] = uint8_t(bits);
        bits >>= 8;
    }
    return RyStreamWrite(stream, bytes, sizeof bytes);
}

} // namespace

bool RyStreamReadUInt8(RyStreamRef stream, uint8_t &r_value)
{
    return ReadBigEndian(stream, r_value);
}

bool RyStreamReadInt8(RyStreamRef stream, int8_t &r_value)
{
    return ReadBigEndian(stream, r_value);
}

bool RyStreamReadUInt16(RyStreamRef stream, uint16_t &r_value)
{
    return ReadBigEndian(stream, r_value);
}

bool RyStreamReadInt16(RyStreamRef stream, int16_t &r_value)
{
    return ReadBigEndian(stream, r_value);
}

bool RyStreamReadUInt32(RyStreamRef stream, uint32_t &r_value)
{
    return ReadBigEndian(stream, r_value);
}

bool RyStreamReadInt32(RyStreamRef stream, int32_t &r_value)
{
    return ReadBigEndian(stream, r_value);
}

bool RyStreamReadUInt64(RyStreamRef stream, uint64_t &r_value)
{
    return ReadBigEndian(stream, r_value);
}

bool RyStreamReadInt64(RyStreamRef stream, int64_t &r_value)
{
    return ReadBigEndian(stream, r_value);
}

bool RyStreamReadDouble(RyStreamRef stream, double &r_value)
{
    uint64_t bits;
    if (!ReadBigEndian(stream, bits)) return false;
    // Reinterprets the bits; an ordinary cast would convert the integer's numeric value instead.
    r_value = std::bit_cast<double>(bits);
    return true;
}

bool RyStreamWriteUInt8(RyStreamRef stream, uint8_t value)
{
    return WriteBigEndian(stream, value);
}

bool RyStreamWriteInt8(RyStreamRef stream, int8_t value)
{
    return WriteBigEndian(stream, value);
}

bool RyStreamWriteUInt16(RyStreamRef stream, uint16_t value)
{
    return WriteBigEndian(stream, value);
}

bool RyStreamWriteInt16(RyStreamRef stream, int16_t value)
{
    return WriteBigEndian(stream, value);
}

bool RyStreamWriteUInt32(RyStreamRef stream, uint32_t value)
{
    return WriteBigEndian(stream, value);
}

bool RyStreamWriteInt32(RyStreamRef stream, int32_t value)
{
    return WriteBigEndian(stream, value);
}

bool RyStreamWriteUInt64(RyStreamRef stream, uint64_t value)
{
    return WriteBigEndian(stream, value);
}

bool RyStreamWriteInt64(RyStreamRef stream, int64_t value)
{
    return WriteBigEndian(stream, value);
}

bool RyStreamWriteDouble(RyStreamRef stream, double value)
{
    // The bit pattern must be taken first, since WriteBigEndian's own cast would drop the
    // fraction, turning 1.5 into 1.
    return WriteBigEndian(stream, std::bit_cast<uint64_t>(value));
}
