// The text of strings as the tests of every folder compare it: UTF-16 read unit by unit, and
// UTF-8 for messages and byte-level expectations.
#pragma once

#include <string>

#include "foundation/strings/strings.h"
#include "foundation/strings/utf16.h"

// The UTF-16 text of a string, read unit by unit without changing its storage.
inline std::u16string TextOf(RyStringRef string)
{
    std::u16string text;
    for (uint32_t i = 0; i < RyStringGetLength(string); i++)
        text += RyStringGetCharAtIndex(string, i);
    return text;
}

// UTF-8 of UTF-16 text; a lone surrogate is written by its own value, as the engine does.
inline std::string Utf8(const std::u16string &text)
{
    std::string bytes;
    for (uint32_t i = 0; i < text.size();)
    {
        uint32_t c = RyUtf16Decode(text.data(), uint32_t(text.size()), i);
        if (c < 0x80)
            bytes += char(c);
        else if (c < 0x800)
            bytes += {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            bytes += {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
        else
            bytes += {char(0xF0 | c >> 18), char(0x80 | (c >> 12 & 0x3F)),
                      char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
    }
    return bytes;
}

inline std::string Utf8(RyStringRef string)
{
    return Utf8(TextOf(string));
}
