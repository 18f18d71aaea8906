// Form-style URL encoding of a string's UTF-8 bytes, and its decoding.
#include "foundation/io/encoding.h"

#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"

namespace
{

const char kHexDigits[] = "0123456789ABCDEF";

bool IsUnreserved(uint8_t byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '*' || byte == '-' || byte == '.' || byte == '_';
}

// The value of a hexadecimal digit; any other character counts as 0.
uint8_t HexValue(char c)
{
    if (c >= '0' && c <= '9') return uint8_t(c - '0');
    if (c >= 'A' && c <= 'F') return uint8_t(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return uint8_t(c - 'a' + 10);
    return 0;
}

} // namespace

bool RyEncodingUrlEncode(RyStringRef string, RyStringRef &r_encoded)
{
    char *bytes;
    uint32_t count;
    if (!RyStringConvertToUTF8(string, bytes, count)) return false;
    uint64_t size = 0;
    for (uint32_t i = 0; i < count; i++)
    {
        auto byte = uint8_t(bytes[i]);
        size += IsUnreserved(byte) || byte == ' ' ? 1 : byte == '\n' ? 6 : 3;
    }
    char *text;
    if (size > kRyStringMaximumLength || !RyMemoryAllocateUnits(size, text))
    {
        RyMemoryDeallocate(bytes);
        return size > kRyStringMaximumLength ? RyErrorThrowOutOfMemory() : false;
    }
    uint32_t length = 0;
    for (uint32_t i = 0; i < count; i++)
    {
        auto byte = uint8_t(bytes[i]);
        if (IsUnreserved(byte))
            text[length++] = char(byte);
        else if (byte == ' ')
            text[length++] = '+';
        else
        {
            // A line feed travels as the carriage return and line feed pair of form data.
            if (byte == '\n')
            {
                text[length++] = '%';
                text[length++] = '0';
                text[length++] = 'D';
            }
            text[length++] = '%';
            text[length++] = kHexDigits[byte >> 4];
            text[length++] = kHexDigits[byte & 0xF];
        }
    }
    RyMemoryDeallocate(bytes);
    if (!RyStringCreateWithNativeCharsAndRelease(text, length, r_encoded))
    {
        RyMemoryDeallocate(text);
        return false;
    }
    return true;
}

bool RyEncodingUrlDecode(RyStringRef string, RyStringRef &r_decoded)
{
    char *chars;
    uint32_t count;
    if (!RyStringConvertToNative(string, chars, count)) return false;
    // Decoding never lengthens the text, so it runs in place.
    uint32_t length = 0;
    uint32_t i = 0;
    while (i < count)
    {
        char c = chars[i++];
        if (c == '+')
            chars[length++] = ' ';
        else if (c == '%' && count - i >= 2)
        {
            auto byte = uint8_t(HexValue(chars[i]) << 4 | HexValue(chars[i + 1]));
            i += 2;
            if (byte != '\r') chars[length++] = char(byte);
        }
        else if (c == '\r')
        {
            chars[length++] = '\n';
            if (i < count && chars[i] == '\n') i++;
        }
        else
            // Every other character stays, a "%" too short for an escape among them.
            chars[length++] = c;
    }
    bool decoded = RyStringCreateWithBytes(chars, length, kRyStringEncodingUTF8, false, r_decoded);
    RyMemoryDeallocate(chars);
    return decoded;
}
