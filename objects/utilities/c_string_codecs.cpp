// The kit's UTF-8 and UTF-16 codecs and the conversions of C strings between UTF-8, UTF-16 and
// native text. The decoder takes only the shortest form of each scalar value: an overlong
// form, an encoded surrogate or a value past U+10FFFF is read as an incomplete sequence, so
// bytes such as C0 AF can never turn into a "/" that a path check has already let through.
#include <cstring>

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/utf16.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "objects/utilities/c_string.h"

namespace
{

// The code point of the sequence the bytes begin with, and its length; 0 when the lead byte does
// not start a complete shortest-form sequence.
size_t DecodeSequence(const uint8_t *bytes, size_t left, uint32_t &r_codepoint)
{
    // The lead byte is read without a test, so left must be at least 1.
    uint8_t lead = bytes[0];
    auto follows = [bytes](size_t i) { return (bytes[i] & 0xC0) == 0x80; };
    if (lead < 0x80)
    {
        r_codepoint = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0)
    {
        // The size is tested before any follower is read, so a sequence cut off at the end of the
        // input is never read past it.
        if (left < 2 || !follows(1)) return 0;
        // Five bits of the lead and six of the follower: C3 A9 gives 3 << 6 | 0x29 = 0xE9. A value
        // below 0x80 would have fitted one byte and is refused as overlong.
        uint32_t value = uint32_t(lead & 0x1F) << 6 | (bytes[1] & 0x3F);
        if (value < 0x80) return 0;
        r_codepoint = value;
        return 2;
    }
    if ((lead & 0xF0) == 0xE0)
    {
        if (left < 3 || !follows(1) || !follows(2)) return 0;
        // E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC. ED A0 80 would give 0xD800, a surrogate,
        // and is refused.
        uint32_t value =
            uint32_t(lead & 0x0F) << 12 | uint32_t(bytes[1] & 0x3F) << 6 | (bytes[2] & 0x3F);
        if (value < 0x800 || RyUtf16IsSurrogate(value)) return 0;
        r_codepoint = value;
        return 3;
    }
    if ((lead & 0xF8) == 0xF0)
    {
        if (left < 4 || !follows(1) || !follows(2) || !follows(3)) return 0;
        // F0 9F 98 80 gives 0x1F000 | 0x600 | 0 = 0x1F600. Three bits of lead can reach 0x1FFFFF,
        // so the upper limit has to be tested as well as the lower.
        uint32_t value = uint32_t(lead & 0x07) << 18 | uint32_t(bytes[1] & 0x3F) << 12 |
                         uint32_t(bytes[2] & 0x3F) << 6 | (bytes[3] & 0x3F);
        if (value < 0x10000 || value > 0x10FFFF) return 0;
        r_codepoint = value;
        return 4;
    }
    // Stray continuation bytes (80 to BF) and leads from F8 up end here.
    return 0;
}

// A lone surrogate counts as 3 bytes like any other value below 0x10000.
size_t EncodedLength(uint32_t codepoint)
{
    return codepoint < 0x80 ? 1 : codepoint < 0x800 ? 2 : codepoint < 0x10000 ? 3 : 4;
}

// The length must be EncodedLength of the same code point, with that much room at r_bytes; any
// other length falls to the four-byte form. 0xE9 with length 2 gives C0 | 3 = C3 and 80 | 0x29 =
// A9.
void Encode(uint32_t codepoint, size_t length, uint8_t *r_bytes)
{
    switch (length)
    {
    case 1:
        r_bytes[0] = uint8_t(codepoint);
        break;
    case 2:
        r_bytes[0] = uint8_t(0xC0 | codepoint >> 6);
        r_bytes[1] = uint8_t(0x80 | (codepoint & 0x3F));
        break;
    case 3:
        r_bytes[0] = uint8_t(0xE0 | codepoint >> 12);
        r_bytes[1] = uint8_t(0x80 | (codepoint >> 6 & 0x3F));
        r_bytes[2] = uint8_t(0x80 | (codepoint & 0x3F));
        break;
    default:
        r_bytes[0] = uint8_t(0xF0 | codepoint >> 18);
        r_bytes[1] = uint8_t(0x80 | (codepoint >> 12 & 0x3F));
        r_bytes[2] = uint8_t(0x80 | (codepoint >> 6 & 0x3F));
        r_bytes[3] = uint8_t(0x80 | (codepoint & 0x3F));
        break;
    }
}

// Takes a count of units, not bytes; callers add the terminator to it themselves.
bool AllocateUnits(size_t count, char16_t *&r_units)
{
    void *block;
    if (!RyMemoryAllocate(count * sizeof(char16_t), block)) return false;
    r_units = static_cast<char16_t *>(block);
    return true;
}

// A NUL-terminated UTF-8 copy of the units.
bool UnitsToUTF8(const char16_t *units, size_t count, char *&r_utf8)
{
    // Keeps the sums below from wrapping: the codec is given count * 2 bytes, and a unit yields at
    // most 3 bytes of UTF-8, plus the terminator.
    if (count > SIZE_MAX / 8) return RyErrorThrowOutOfMemory();
    size_t needed = RyUTF16ToUTF8(units, count * 2, nullptr, 0);
    void *block;
    if (!RyMemoryAllocate(needed + 1, block)) return false;
    auto *bytes = static_cast<uint8_t *>(block);
    // When needed is 0 this call only measures again and writes nothing, so the block holds just
    // the terminator.
    RyUTF16ToUTF8(units, count * 2, bytes, needed);
    bytes[needed] = 0;
    r_utf8 = reinterpret_cast<char *>(bytes);
    return true;
}

// A NUL-terminated UTF-16 copy of the UTF-8 text, and its unit count.
bool UTF8ToUnits(const char *utf8, char16_t *&r_units, size_t &r_count)
{
    size_t size = RyCStringLength(utf8);
    const auto *bytes = reinterpret_cast<const uint8_t *>(utf8 != nullptr ? utf8 : "");
    // The codec answers in bytes, and this function works in units of two bytes.
    size_t needed = RyUTF8ToUTF16(bytes, size, nullptr, 0) / 2;
    char16_t *units;
    if (!AllocateUnits(needed + 1, units)) return false;
    // The capacity is exactly what the first pass measured over the same input, so nothing is cut
    // off. The terminator's unit lies outside it.
    RyUTF8ToUTF16(bytes, size, units, needed * 2);
    units[needed] = 0;
    r_units = units;
    r_count = needed;
    return true;
}

} // namespace

size_t RyUTF8ToUTF16(const uint8_t *bytes, size_t size, char16_t *r_output, size_t capacity)
{
    // Units, not bytes, from here on; a capacity of 0 only measures.
    const bool measuring = capacity == 0;
    // An odd capacity loses its last byte, as half a unit cannot be written.
    size_t room = capacity / 2, units = 0, at = 0;
    while (at < size)
    {
        // Runs of ASCII are the common case and need no decoding.
        if (bytes[at] < 0x80)
        {
            size_t end = at;
            // When writing, the run ends at the remaining room or the remaining input, whichever
            // is smaller. units never exceeds room, so the subtraction cannot wrap.
            size_t limit =
                measuring ? size : at + (room - units < size - at ? room - units : size - at);
            while (end < limit && bytes[end] < 0x80)
                end++;
            if (!measuring)
                for (size_t i = at; i < end; i++)
                    r_output[units + i - at] = bytes[i];
            units += end - at;
            at = end;
            // ASCII still waiting after the run means the output is full; without this break the
            // loop would go round for ever with an empty run.
            if (at < size && bytes[at] < 0x80) break;
            continue;
        }
        uint32_t codepoint;
        size_t length = DecodeSequence(bytes + at, size - at, codepoint);
        if (length == 0)
        {
            // Only the lead is dropped and decoding resumes at the next byte: E2 41 loses E2 and
            // keeps "A", while the followers of a refused sequence are dropped one by one.
            at++;
            continue;
        }
        size_t needed = RyUtf16NeedsPair(codepoint) ? 2 : 1;
        if (!measuring)
        {
            // A pair is written whole or not at all, so the output never ends in half of one.
            if (room - units < needed) break;
            RyUtf16Encode(codepoint, r_output + units);
        }
        units += needed;
        at += length;
    }
    return units * 2;
}

size_t RyUTF16ToUTF8(const char16_t *units, size_t size, uint8_t *r_output, size_t capacity)
{
    const bool measuring = capacity == 0;
    // size is in bytes; an odd last byte is ignored.
    size_t count = size / 2;
    size_t produced = 0;
    for (size_t i = 0; i < count;)
    {
        uint32_t codepoint = units[i];
        if (codepoint < 0x80)
        {
            if (!measuring)
            {
                if (produced == capacity) break;
                r_output[produced] = uint8_t(codepoint);
            }
            produced++;
            i++;
            continue;
        }
        size_t taken = 1;
        // The index is tested before the next unit is read. A high surrogate without a low one
        // after it keeps taken at 1 and is encoded alone: D800 becomes ED A0 80, which the decoder
        // above does not accept back.
        if (RyUtf16IsHighSurrogate(codepoint) && i + 1 < count &&
            RyUtf16IsLowSurrogate(units[i + 1]))
        {
            codepoint = RyUtf16PairToCodepoint(codepoint, units[i + 1]);
            taken = 2;
        }
        size_t length = EncodedLength(codepoint);
        if (!measuring)
        {
            // Stops before a sequence that would not fit, so the output ends on a whole character.
            if (capacity - produced < length) break;
            Encode(codepoint, length, r_output + produced);
        }
        produced += length;
        i += taken;
    }
    return produced;
}

bool RyCStringUTF8ToUTF16(const char *utf8, char16_t *&r_utf16)
{
    size_t count;
    return UTF8ToUnits(utf8, r_utf16, count);
}

bool RyCStringUTF16ToUTF8(const char16_t *units, size_t count, char *&r_utf8)
{
    return UnitsToUTF8(units, count, r_utf8);
}

bool RyCStringCreateUTF8FromWString(const char16_t *text, char *&r_utf8)
{
    // Null is refused without an error being raised here, unlike the other conversions, which read
    // a null C string as empty.
    if (text == nullptr) return false;
    size_t count = 0;
    while (text[count] != 0)
        count++;
    return UnitsToUTF8(text, count, r_utf8);
}

bool RyCStringUTF8ToNative(const char *utf8, char *&r_native)
{
    char16_t *units;
    size_t count;
    if (!UTF8ToUnits(utf8, units, count)) return false;
    void *block;
    bool made = RyMemoryAllocate(count + 1, block);
    if (made)
    {
        char *native = static_cast<char *>(block);
        // Works unit by unit, so a character stored as a surrogate pair gives two native bytes.
        // The block therefore needs exactly count bytes and the terminator.
        for (size_t i = 0; i < count; i++)
            native[i] = RyUnicodeCharToNativeOrQuestion(units[i]);
        native[count] = '\0';
        r_native = native;
    }
    // The intermediate units are freed on success and failure alike.
    RyMemoryDeallocate(units);
    return made;
}

bool RyCStringNativeToUTF8(const char *native, char *&r_utf8)
{
    size_t count = RyCStringLength(native);
    char16_t *units;
    // Each native byte becomes one unit, so the byte count is also the unit count; no terminator
    // is needed because UnitsToUTF8 is given the count.
    if (!AllocateUnits(count == 0 ? 1 : count, units)) return false;
    // The conversion below takes a 32-bit count, and a longer text would be silently cut by the
    // cast.
    if (count > UINT32_MAX)
    {
        RyMemoryDeallocate(units);
        return RyErrorThrowOutOfMemory();
    }
    RyNativeCharsToUnicode(native != nullptr ? native : "", uint32_t(count), units);
    bool made = UnitsToUTF8(units, count, r_utf8);
    RyMemoryDeallocate(units);
    return made;
}
