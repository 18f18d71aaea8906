// The kit's UTF-8 and UTF-16 codecs and the conversions of C strings between UTF-8, UTF-16 and
// native text. The decoder takes only the shortest form of each scalar value: an overlong
// form, an encoded surrogate or a value past U+10FFFF is read as an incomplete sequence, so
// bytes such as C0 AF can never turn into a "/" that a path check has already let through.
#include <cstring>

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/utf16.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "objects/c_string.h"

namespace
{

// The code point of the sequence the bytes begin with, and its length; 0 when the lead byte does
// not start a complete shortest-form sequence.
size_t DecodeSequence(const uint8_t *bytes, size_t left, uint32_t &r_codepoint)
{
    // Reads the first byte without looking at left, so the caller must have at least one byte. The
    // output is written only on success.
    uint8_t lead = bytes[0];
    if (lead < 0x80)
    {
        r_codepoint = lead;
        return 1;
    }
    size_t length;
    uint32_t value, minimum;
    // The lead byte gives the length, its own payload bits and the smallest value that needs that
    // length. For C3 A9 the payload is 3, and the loop below makes 3 << 6 | 0x29 = 0xE9.
    if ((lead & 0xE0) == 0xC0)
        length = 2, value = lead & 0x1F, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, value = lead & 0x0F, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, value = lead & 0x07, minimum = 0x10000;
    else
        return 0;
    // A sequence cut off by the end of the input is refused before any byte past the end is read.
    if (left < length) return 0;
    for (size_t i = 1; i < length; i++)
    {
        if ((bytes[i] & 0xC0) != 0x80) return 0;
        value = value << 6 | (bytes[i] & 0x3F);
    }
    // The bit patterns alone would let these through: E0 80 AF adds up to 0x2F, under the minimum
    // of 0x800, and F4 90 80 80 adds up to 0x110000.
    if (value < minimum || value > 0x10FFFF || RyUtf16IsSurrogate(value)) return 0;
    r_codepoint = value;
    return length;
}

size_t EncodedLength(uint32_t codepoint)
{
    return codepoint < 0x80 ? 1 : codepoint < 0x800 ? 2 : codepoint < 0x10000 ? 3 : 4;
}

// The length must be the one EncodedLength gives. Filling from the last byte back takes six bits
// at a time and leaves just the bits that belong in the lead byte: 0x20AC with length 3 writes AC,
// then 82, then E2.
void Encode(uint32_t codepoint, size_t length, uint8_t *r_bytes)
{
    static const uint8_t kLeads[5] = {0, 0x00, 0xC0, 0xE0, 0xF0};
    for (size_t i = length - 1; i > 0; i--)
    {
        r_bytes[i] = uint8_t(0x80 | (codepoint & 0x3F));
        codepoint >>= 6;
    }
    r_bytes[0] = uint8_t(kLeads[length] | codepoint);
}

// The caller gives the block back with RyMemoryDeallocate. On failure r_units is left as it was.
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
    // A unit takes at most three bytes of UTF-8, so below this bound neither the doubled count nor
    // the final size with its NUL can overflow.
    if (count > SIZE_MAX / 8) return RyErrorThrowOutOfMemory();
    // The first pass has capacity 0 and only measures; the second writes into a block of exactly
    // that size. When nothing is needed the second pass measures again and writes nothing, and the
    // terminator alone makes an empty string.
    size_t needed = RyUTF16ToUTF8(units, count * 2, nullptr, 0);
    void *block;
    if (!RyMemoryAllocate(needed + 1, block)) return false;
    auto *bytes = static_cast<uint8_t *>(block);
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
    // The codec answers in bytes, and half of that is the number of units.
    size_t needed = RyUTF8ToUTF16(bytes, size, nullptr, 0) / 2;
    char16_t *units;
    if (!AllocateUnits(needed + 1, units)) return false;
    RyUTF8ToUTF16(bytes, size, units, needed * 2);
    units[needed] = 0;
    r_units = units;
    r_count = needed;
    return true;
}

} // namespace

// Size, capacity and result are all in bytes, though the output consists of 16-bit units. With
// capacity 0 nothing is written and the result is the space needed. Malformed input does not fail
// the call; its bytes are left out.
size_t RyUTF8ToUTF16(const uint8_t *bytes, size_t size, char16_t *r_output, size_t capacity)
{
    size_t produced = 0;
    size_t at = 0;
    while (at < size)
    {
        uint32_t codepoint;
        size_t length = DecodeSequence(bytes + at, size - at, codepoint);
        if (length == 0)
        {
            // Only one byte is dropped, so what follows gets its own chance: in E4 41 the E4 goes
            // and the 41 is still read as "A".
            at++;
            continue;
        }
        size_t units = RyUtf16NeedsPair(codepoint) ? 2 : 1;
        if (capacity != 0)
        {
            // A character that does not fit whole ends the conversion, so a surrogate pair is
            // never split. With capacity 4, "a" takes 2 bytes, a following pair needs 4 of the
            // remaining 2, and the result is 2.
            if (capacity - produced < units * 2) break;
            RyUtf16Encode(codepoint, r_output + produced / 2);
        }
        produced += units * 2;
        at += length;
    }
    return produced;
}

size_t RyUTF16ToUTF8(const char16_t *units, size_t size, uint8_t *r_output, size_t capacity)
{
    // The size is in bytes like that of the other codec, and an odd last byte is ignored.
    size_t count = size / 2;
    size_t produced = 0;
    for (size_t i = 0; i < count; i++)
    {
        uint32_t codepoint = units[i];
        size_t taken = 1;
        if (RyUtf16IsHighSurrogate(codepoint) && i + 1 < count &&
            RyUtf16IsLowSurrogate(units[i + 1]))
        {
            codepoint = RyUtf16PairToCodepoint(codepoint, units[i + 1]);
            taken = 2;
        }
        size_t length = EncodedLength(codepoint);
        if (capacity != 0)
        {
            if (capacity - produced < length) break;
            Encode(codepoint, length, r_output + produced);
        }
        produced += length;
        // The loop's own increment covers one unit, so a pair adds one more here.
        i += taken - 1;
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
    // A null text is refused with no output, whereas RyCStringUTF8ToUTF16 turns a null into an
    // empty string.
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
    // Each unit becomes one native character, so the unit count plus the NUL is the exact size. A
    // character stored as a pair therefore takes two places in the result.
    bool made = RyMemoryAllocate(count + 1, block);
    if (made)
    {
        char *native = static_cast<char *>(block);
        for (size_t i = 0; i < count; i++)
            native[i] = RyUnicodeCharToNativeOrQuestion(units[i]);
        native[count] = '\0';
        r_native = native;
    }
    // Reached whether or not the block was allocated, so the intermediate units are released
    // either way.
    RyMemoryDeallocate(units);
    return made;
}

bool RyCStringNativeToUTF8(const char *native, char *&r_utf8)
{
    size_t count = RyCStringLength(native);
    char16_t *units;
    // An empty text still asks for one unit, which keeps the request from being zero bytes.
    if (!AllocateUnits(count == 0 ? 1 : count, units)) return false;
    // The converter takes a 32-bit count, so a longer text is refused here before the cast could
    // shorten it.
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
