// Small helpers for the script tests: scanners over test text and its UTF-8 form.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "foundation/strings/strings.h"
#include "foundation/strings/utf16.h"
#include "foundation/values/owned.h"
#include "script/token_scanner.h"

inline std::u16string TextOf(RyStringRef string)
{
    std::u16string text(RyStringGetLength(string), u'\0');
    RyStringGetChars(string, {0, uint32_t(text.size())}, text.data());
    return text;
}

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

// A scanner over UTF-16 text as an object's script: line 1, column 1.
inline void StartScanner(RyTokenScanner &scanner, const std::u16string &text)
{
    RyStringRef string;
    ASSERT_TRUE(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string));
    ASSERT_TRUE(scanner.InitWithObject(nullptr, nullptr, string));
    RyValueRelease(string);
}

// The current token's text as UTF-8.
inline std::string TokenText(const RyTokenScanner &scanner)
{
    return Utf8(std::u16string(scanner.GetTokenChars(), scanner.GetTokenLength()));
}
