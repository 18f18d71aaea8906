// Decoding bytes and data values into strings. Every result goes through the creation from
// UTF-16 units, so text whose characters all lie in the native character set is stored
// natively whatever encoding it arrived in.
#include <bit>
#include <cstring>

#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/string_internal.h"
#include "foundation/strings/utf16.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"

namespace
{

constexpr bool kHostIsLittleEndian = std::endian::native == std::endian::little;

bool HasNativeByte(char16_t unit)
{
    char native;
    return unit < 0x80 || (unit >= 0xA0 && unit < 0x100) || RyUnicodeCharMapToNative(unit, native);
}

// Text with a unit that has no native byte is stored as UTF-16 without first trying every unit
// against the native table; everything else goes through the creation from units, which
// stores it natively.
bool CreateWithDecodedUnits(const char16_t *units, uint32_t count, RyStringRef &r_string)
{
    uint32_t first_foreign = 0;
    while (first_foreign < count && HasNativeByte(units[first_foreign]))
        first_foreign++;
    if (first_foreign == count) return RyStringCreateWithChars(units, count, r_string);
    return RyStringCreateUnicodeWithChars(units, count, r_string);
}

// The string from a temporary buffer of decoded units, which is freed either way.
bool CreateWithTemporaryUnits(char16_t *units, uint32_t count, RyStringRef &r_string)
{
    bool created = CreateWithDecodedUnits(units, count, r_string);
    RyMemoryDeallocate(units);
    return created;
}

bool IsAscii(const char *bytes, uint32_t count)
{
    // Eight bytes a step; the top bits of a block say at once whether any byte is no ASCII.
    uint32_t i = 0;
    for (; count - i >= 8; i += 8)
    {
        uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        if ((word & 0x8080808080808080u) != 0) return false;
    }
    for (; i < count; i++)
        if (static_cast<uint8_t>(bytes[i]) >= 0x80) return false;
    return true;
}

// ASCII holds seven bits: a byte with its top bit set stands for no ASCII character, so it
// decodes to "?", as such a character encodes to "?".
void ReplaceNonAscii(char *x_chars, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
        if (static_cast<uint8_t>(x_chars[i]) >= 0x80) x_chars[i] = '?';
}

bool DecodeAscii(const char *bytes, uint32_t byte_count, RyStringRef &r_string)
{
    if (IsAscii(bytes, byte_count))
        return RyStringCreateWithNativeChars(bytes, byte_count, r_string);
    void *copy;
    if (!RyMemoryAllocateCopy(bytes, byte_count, copy)) return false;
    char *chars = static_cast<char *>(copy);
    ReplaceNonAscii(chars, byte_count);
    if (RyStringCreateWithNativeCharsAndRelease(chars, byte_count, r_string)) return true;
    RyMemoryDeallocate(chars);
    return false;
}

// ASCII is native text as it stands. Anything else is decoded in one pass into room for as
// many units as there are bytes, which no sequence exceeds. Text with a unit that has no native
// byte keeps that block as its storage when at most a quarter of it is left over, instead of
// being copied; the rest is copied into storage of its own size.
bool DecodeUTF8(const char *bytes, uint32_t byte_count, RyStringRef &r_string)
{
    if (IsAscii(bytes, byte_count))
        return RyStringCreateWithNativeChars(bytes, byte_count, r_string);
    char16_t *units;
    if (!RyMemoryAllocateUnits(size_t(byte_count) + 1, units)) return false;
    uint32_t count = RyUTF8ToUnicodeChars(bytes, byte_count, units, byte_count);
    uint32_t first_foreign = 0;
    while (first_foreign < count && HasNativeByte(units[first_foreign]))
        first_foreign++;
    if (first_foreign == count || count < byte_count - byte_count / 4 ||
        count > kRyStringMaximumLength)
        return CreateWithTemporaryUnits(units, count, r_string);
    units[count] = 0;
    if (RyStringCreateWithBuffer(kRyStringFlagUnicode, units, count, 0, r_string)) return true;
    RyMemoryDeallocate(units);
    return false;
}

// Units of host order that the caller's bytes may hold unaligned, so they are read by copying.
bool DecodeUTF16(const uint8_t *bytes, uint32_t byte_count, bool swap, RyStringRef &r_string)
{
    uint32_t count = byte_count / 2;
    char16_t *units;
    if (!RyMemoryAllocateUnits(count, units)) return false;
    std::memcpy(units, bytes, size_t(count) * 2);
    if (swap)
        for (uint32_t i = 0; i < count; i++)
            units[i] = __builtin_bswap16(units[i]);
    return CreateWithTemporaryUnits(units, count, r_string);
}

uint32_t ReadUTF32(const uint8_t *bytes, bool swap)
{
    uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return swap ? __builtin_bswap32(value) : value;
}

// Values above U+10FFFF have no UTF-16 form; left to the surrogate formula they would wrap
// round to unrelated characters, so each becomes U+FFFD.
bool DecodeUTF32(const uint8_t *bytes, uint32_t byte_count, bool swap, RyStringRef &r_string)
{
    uint32_t values = byte_count / 4;
    uint32_t count = 0;
    for (uint32_t i = 0; i < values; i++)
    {
        uint32_t value = ReadUTF32(bytes + 4 * i, swap);
        count += value > 0xFFFF && value <= 0x10FFFF ? 2 : 1;
    }
    char16_t *units;
    if (!RyMemoryAllocateUnits(count, units)) return false;
    uint32_t written = 0;
    for (uint32_t i = 0; i < values; i++)
    {
        uint32_t value = ReadUTF32(bytes + 4 * i, swap);
        written += RyUtf16Encode(value <= 0x10FFFF ? value : 0xFFFD, units + written);
    }
    return CreateWithTemporaryUnits(units, count, r_string);
}

} // namespace

bool RyStringCreateWithBytes(const void *bytes, uint32_t byte_count, RyStringEncoding encoding,
                             bool, RyStringRef &r_string)
{
    if (byte_count == 0) return RyStringCreateWithNativeChars(nullptr, 0, r_string);
    auto *input = static_cast<const uint8_t *>(bytes);
    switch (encoding)
    {
    case kRyStringEncodingASCII:
        return DecodeAscii(static_cast<const char *>(bytes), byte_count, r_string);
    case kRyStringEncodingNative:
        return RyStringCreateWithNativeChars(static_cast<const char *>(bytes), byte_count,
                                             r_string);
    case kRyStringEncodingUTF8:
        return DecodeUTF8(static_cast<const char *>(bytes), byte_count, r_string);
    case kRyStringEncodingUTF16LE:
        return DecodeUTF16(input, byte_count, !kHostIsLittleEndian, r_string);
    case kRyStringEncodingUTF16BE:
        return DecodeUTF16(input, byte_count, kHostIsLittleEndian, r_string);
    case kRyStringEncodingUTF16:
        return DecodeUTF16(input, byte_count, false, r_string);
    case kRyStringEncodingUTF32LE:
        return DecodeUTF32(input, byte_count, !kHostIsLittleEndian, r_string);
    case kRyStringEncodingUTF32BE:
        return DecodeUTF32(input, byte_count, kHostIsLittleEndian, r_string);
    case kRyStringEncodingUTF32:
        return DecodeUTF32(input, byte_count, false, r_string);
    default:
        return RyErrorThrowGeneric(RySTR("the text encoding is not supported"));
    }
}

bool RyStringCreateWithBytesAndRelease(void *bytes, uint32_t byte_count, RyStringEncoding encoding,
                                       bool is_external, RyStringRef &r_string)
{
    // Bytes that are not all ASCII are decoded from a copy, so a failure leaves them as they were.
    bool native = encoding == kRyStringEncodingNative ||
                  (encoding == kRyStringEncodingASCII &&
                   IsAscii(static_cast<const char *>(bytes), byte_count));
    if (native || byte_count == 0)
        return RyStringCreateWithNativeCharsAndRelease(static_cast<char *>(bytes), byte_count,
                                                       r_string);
    if (!RyStringCreateWithBytes(bytes, byte_count, encoding, is_external, r_string)) return false;
    RyMemoryDeallocate(bytes);
    return true;
}

bool RyStringDecode(RyDataRef data, RyStringEncoding encoding, bool is_external,
                    RyStringRef &r_string)
{
    return RyStringCreateWithBytes(RyDataGetBytePtr(data), RyDataGetLength(data), encoding,
                                   is_external, r_string);
}

bool RyStringDecodeAndRelease(RyDataRef data, RyStringEncoding encoding, bool is_external,
                              RyStringRef &r_string)
{
    if (!RyStringDecode(data, encoding, is_external, r_string)) return false;
    RyValueRelease(data);
    return true;
}

bool RyStringCreateWithPascalString(const uint8_t *pascal_string, RyStringRef &r_string)
{
    return RyStringCreateWithNativeChars(reinterpret_cast<const char *>(pascal_string + 1),
                                         pascal_string[0], r_string);
}
