// The one UTF-8 decoder of the host layer, for the families that check or fold names.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes the code point at x_at and moves x_at past it; false for a byte sequence that is not
// UTF-8 (overlong forms, surrogates and points past U+10FFFF included).
inline bool HostUtf8Next(const uint8_t *bytes, size_t length, size_t &x_at, uint32_t &r_point)
{
    uint8_t lead = bytes[x_at];
    size_t extra;
    if (lead < 0x80)
        extra = 0;
    else if (lead >= 0xc2 && lead < 0xe0)
        extra = 1;
    else if (lead >= 0xe0 && lead < 0xf0)
        extra = 2;
    else if (lead >= 0xf0 && lead < 0xf5)
        extra = 3;
    else
        return false;
    if (length - x_at <= extra) return false;
    uint32_t point = extra == 0 ? lead : lead & (0x3fu >> extra);
    for (size_t i = 1; i <= extra; i++)
    {
        if ((bytes[x_at + i] & 0xc0) != 0x80) return false;
        point = (point << 6) | (bytes[x_at + i] & 0x3fu);
    }
    const uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (point < smallest[extra] || point > 0x10ffff || (point >= 0xd800 && point < 0xe000))
        return false;
    x_at += extra + 1;
    r_point = point;
    return true;
}
