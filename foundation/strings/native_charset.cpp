// Windows-1252, the native character set. Bytes 0x80-0x9F go through a table; its five
// unassigned bytes stand for the C1 controls of the same value so that every byte round-trips.
#include <iterator>

#include "foundation/strings/string_encoding.h"

namespace
{

constexpr char16_t kNativeHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The reverse of the table above, sorted by code point: code point in the low 24 bits, native
// byte in the top 8.
constexpr uint32_t kUnicodeToNativeHighControls[32] = {
    0x81000081, 0x8D00008D, 0x8F00008F, 0x90000090, 0x9D00009D, 0x8C000152, 0x9C000153, 0x8A000160,
    0x9A000161, 0x9F000178, 0x8E00017D, 0x9E00017E, 0x83000192, 0x880002C6, 0x980002DC, 0x96002013,
    0x97002014, 0x91002018, 0x92002019, 0x8200201A, 0x9300201C, 0x9400201D, 0x8400201E, 0x86002020,
    0x87002021, 0x95002022, 0x85002026, 0x89002030, 0x8B002039, 0x9B00203A, 0x800020AC, 0x99002122,
};

bool SearchHighControls(char16_t unit, char &r_native)
{
    size_t low = 0;
    size_t high = std::size(kUnicodeToNativeHighControls);
    while (low < high)
    {
        size_t middle = (low + high) / 2;
        uint32_t codepoint = kUnicodeToNativeHighControls[middle] & 0xFFFFFF;
        if (codepoint == unit)
        {
            r_native = static_cast<char>(kUnicodeToNativeHighControls[middle] >> 24);
            return true;
        }
        if (codepoint < unit)
            low = middle + 1;
        else
            high = middle;
    }
    return false;
}

} // namespace

char16_t RyNativeCharMapToUnicode(char native)
{
    uint8_t byte = static_cast<uint8_t>(native);
    if (byte >= 0x80 && byte <= 0x9F) return kNativeHighControls[byte - 0x80];
    return byte;
}

bool RyUnicodeCharMapToNative(char16_t unit, char &r_native)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit < 0x100))
    {
        r_native = static_cast<char>(unit);
        return true;
    }
    return SearchHighControls(unit, r_native);
}

char RyUnicodeCharToNativeOrQuestion(char16_t unit)
{
    char native;
    return RyUnicodeCharMapToNative(unit, native) ? native : '?';
}

void RyNativeCharsToUnicode(const char *chars, uint32_t count, char16_t *r_units)
{
    // Text rarely holds a byte of 0x80-0x9F: every byte is widened as it is, many at a time,
    // and only when one of those was seen is the text mapped byte by byte.
    uint32_t high_controls = 0;
    for (uint32_t i = 0; i < count; i++)
    {
        uint8_t byte = static_cast<uint8_t>(chars[i]);
        r_units[i] = byte;
        high_controls |= static_cast<uint8_t>(byte - 0x80) < 0x20 ? 1u : 0u;
    }
    if (high_controls == 0) return;
    for (uint32_t i = 0; i < count; i++)
        r_units[i] = RyNativeCharMapToUnicode(chars[i]);
}

bool RyUnicodeCharsToNative(const char16_t *units, uint32_t count, char *r_chars, uint32_t &r_count,
                            char replacement)
{
    bool all_mapped = true;
    for (uint32_t i = 0; i < count; i++)
    {
        if (!RyUnicodeCharMapToNative(units[i], r_chars[i]))
        {
            r_chars[i] = replacement;
            all_mapped = false;
        }
    }
    r_count = count;
    return all_mapped;
}
