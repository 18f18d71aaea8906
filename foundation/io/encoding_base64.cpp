// Base64 with the standard alphabet and "=" padding, a line feed after every 72 symbols.
#include "foundation/io/encoding.h"

#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"

namespace
{

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint32_t kSymbolsPerLine = 72;

// The value of a symbol, -1 for a character outside the alphabet.
int SymbolValue(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

bool RyEncodingBase64Encode(RyDataRef data, RyStringRef &r_string)
{
    uint32_t count = RyDataGetLength(data);
    const uint8_t *bytes = RyDataGetBytePtr(data);
    uint64_t symbols = (uint64_t(count) + 2) / 3 * 4;
    uint64_t size = symbols + symbols / kSymbolsPerLine;
    if (size > kRyStringMaximumLength) return RyErrorThrowOutOfMemory();
    char *text;
    if (!RyMemoryAllocateUnits(size, text)) return false;
    uint32_t length = 0;
    uint32_t on_line = 0;
    for (uint32_t i = 0; i < count; i += 3)
    {
        uint32_t missing = count - i < 3 ? 3 - (count - i) : 0;
        uint32_t group = uint32_t(bytes[i]) << 16;
        if (missing < 2) group |= uint32_t(bytes[i + 1]) << 8;
        if (missing < 1) group |= bytes[i + 2];
        text[length++] = kAlphabet[(group >> 18) & 0x3F];
        text[length++] = kAlphabet[(group >> 12) & 0x3F];
        text[length++] = missing >= 2 ? '=' : kAlphabet[(group >> 6) & 0x3F];
        text[length++] = missing >= 1 ? '=' : kAlphabet[group & 0x3F];
        on_line += 4;
        if (on_line == kSymbolsPerLine)
        {
            text[length++] = '\n';
            on_line = 0;
        }
    }
    if (!RyStringCreateWithNativeCharsAndRelease(text, length, r_string))
    {
        RyMemoryDeallocate(text);
        return false;
    }
    return true;
}

bool RyEncodingBase64Decode(RyStringRef string, RyDataRef &r_data)
{
    char *chars;
    uint32_t count;
    if (!RyStringConvertToNative(string, chars, count)) return false;
    uint8_t *bytes;
    if (!RyMemoryAllocateUnits(count, bytes))
    {
        RyMemoryDeallocate(chars);
        return false;
    }
    uint32_t length = 0;
    uint32_t i = 0;
    bool padded = false;
    while (!padded && i < count)
    {
        // Gathers one group of four slots; a NUL or "=" pads the rest of the group, and so does
        // the end of the input.
        uint32_t group = 0;
        uint32_t filled = 0;
        while (filled < 4 && i < count)
        {
            char c = chars[i++];
            if (c == '=' || c == '\0')
            {
                padded = true;
                break;
            }
            int value = SymbolValue(c);
            if (value < 0) continue;
            group |= uint32_t(value) << (18 - 6 * filled);
            filled++;
        }
        if (filled < 4) padded = true;
        // Four symbols give three bytes, three give two, two give one.
        uint32_t produced = filled == 4 ? 3 : filled > 1 ? filled - 1 : 0;
        for (uint32_t b = 0; b < produced; b++)
            bytes[length++] = uint8_t(group >> (16 - 8 * b));
    }
    RyMemoryDeallocate(chars);
    // Symbols outside the alphabet leave room unused at the end.
    if (length > 0 && length < count && !RyMemoryReallocateUnits(bytes, length, bytes))
    {
        RyMemoryDeallocate(bytes);
        return false;
    }
    if (!RyDataCreateWithBytesAndRelease(bytes, length, r_data))
    {
        RyMemoryDeallocate(bytes);
        return false;
    }
    return true;
}
