// The single-byte code pages: the upper halves of Windows-1252 (the native code page), Mac Roman
// and ISO 8859-15, and their precomposed letters.
#include <unicode/ucnv.h>
#include <unicode/unorm2.h>

#include <algorithm>

#include "foundation/strings/string_encoding.h"
#include "foundation/text/unicode_internal.h"

namespace
{

// The upper half of a code page that ICU converts, with its characters sorted by code point
// for the reverse look-up. Only the bytes that pass the code page's filter are mapped back.
struct UpperHalf
{
    uint32_t codepoints[128];
    uint32_t reverse[128]; // code point << 8 | byte
    uint32_t reverse_count;
    bool ready;
};

UpperHalf s_mac_roman;
UpperHalf s_iso_8859_15;

const UpperHalf &Prepare(UpperHalf &x_half, const char *converter_name,
                         bool (*maps_back)(uint8_t byte, uint32_t codepoint))
{
    if (x_half.ready) return x_half;
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(converter_name, &status);
    for (uint32_t i = 0; i < 128; i++)
    {
        char byte = char(0x80 + i);
        UChar unit = 0xFFFD;
        if (U_SUCCESS(status))
        {
            UErrorCode unit_status = U_ZERO_ERROR;
            ucnv_toUChars(converter, &unit, 1, &byte, 1, &unit_status);
            if (U_FAILURE(unit_status) && unit_status != U_STRING_NOT_TERMINATED_WARNING)
                unit = 0xFFFD;
        }
        x_half.codepoints[i] = unit;
        if (unit != 0xFFFD && maps_back(uint8_t(byte), unit))
            x_half.reverse[x_half.reverse_count++] = uint32_t(unit) << 8 | uint8_t(byte);
    }
    ucnv_close(converter);
    std::sort(x_half.reverse, x_half.reverse + x_half.reverse_count);
    x_half.ready = true;
    return x_half;
}

bool FindByte(const uint32_t *reverse, uint32_t count, uint32_t codepoint, uint8_t &r_byte)
{
    const uint32_t *end = reverse + count;
    const uint32_t *found = std::lower_bound(reverse, end, codepoint << 8);
    if (codepoint > 0xFFFF || found == end || (*found >> 8) != codepoint) return false;
    r_byte = uint8_t(*found);
    return true;
}

const UpperHalf &MacRoman()
{
    return Prepare(s_mac_roman, "macintosh", [](uint8_t, uint32_t) { return true; });
}

// ISO 8859-15 is Latin-1 but for eight bytes; only the characters of those are mapped here.
const UpperHalf &Iso885915()
{
    return Prepare(s_iso_8859_15, "ISO-8859-15",
                   [](uint8_t byte, uint32_t codepoint) { return codepoint != byte; });
}

// The precomposed character of a base and one combining mark, when there is one.
bool Compose(uint32_t base, uint32_t mark, uint32_t &r_composite)
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2 *nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status)) return false;
    UChar32 composite = unorm2_composePair(nfc, UChar32(base), UChar32(mark));
    if (composite < 0) return false;
    r_composite = uint32_t(composite);
    return true;
}

} // namespace

uint32_t RyUnicodeMapFromWindows1252(uint8_t byte)
{
    return RyNativeCharMapToUnicode(char(byte));
}

bool RyUnicodeMapToWindows1252(uint32_t codepoint, uint8_t &r_byte)
{
    // The five unassigned bytes stand for the C1 controls of their own value, which are not
    // among the characters placed there.
    char native;
    if (codepoint < 0x100 || codepoint > 0xFFFF ||
        !RyUnicodeCharMapToNative(char16_t(codepoint), native))
        return false;
    r_byte = uint8_t(native);
    return true;
}

bool RyUnicodeComposeToWindows1252(uint32_t base, uint32_t mark, uint8_t &r_byte)
{
    uint32_t composite;
    char native;
    if (!Compose(base, mark, composite) || composite > 0xFFFF ||
        !RyUnicodeCharMapToNative(char16_t(composite), native))
        return false;
    r_byte = uint8_t(native);
    return true;
}

int32_t RyUnicodeDecodeCodePage(const char *converter_name, const char *bytes, uint32_t count,
                                char16_t *units, uint32_t capacity)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(converter_name, &status);
    if (U_FAILURE(status)) return -1;
    if (count > uint32_t(INT32_MAX)) count = uint32_t(INT32_MAX);
    if (capacity > uint32_t(INT32_MAX)) capacity = uint32_t(INT32_MAX);
    int32_t written =
        ucnv_toUChars(converter, reinterpret_cast<UChar *>(units),
                      units != nullptr ? int32_t(capacity) : 0, bytes, int32_t(count), &status);
    ucnv_close(converter);
    if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR) return -1;
    return written;
}

uint32_t RyUnicodeMapFromMacRoman(uint8_t byte)
{
    return byte < 0x80 ? byte : MacRoman().codepoints[byte - 0x80];
}

bool RyUnicodeMapToMacRoman(uint32_t codepoint, uint8_t &r_byte)
{
    const UpperHalf &half = MacRoman();
    return FindByte(half.reverse, half.reverse_count, codepoint, r_byte);
}

bool RyUnicodeComposeToMacRoman(uint32_t base, uint32_t mark, uint8_t &r_byte)
{
    uint32_t composite;
    return Compose(base, mark, composite) && RyUnicodeMapToMacRoman(composite, r_byte);
}

bool RyUnicodeMapToISO885915(uint32_t codepoint, uint8_t &r_byte)
{
    const UpperHalf &half = Iso885915();
    return FindByte(half.reverse, half.reverse_count, codepoint, r_byte);
}

bool RyUnicodeComposeToISO885915(uint32_t base, uint32_t mark, uint8_t &r_byte)
{
    uint32_t composite;
    return Compose(base, mark, composite) && RyUnicodeMapToISO885915(composite, r_byte);
}
