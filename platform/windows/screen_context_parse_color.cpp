// Reading colours from script text. The components are read by the engine's integer parser,
// so "255, 128, 0" and "255,128,0" are the same colour and a component past 255 is refused
// rather than wrapped.
#include <cstring>

#include "foundation/text/text_number.h"
#include "platform/windows/screen_context.h"

namespace
{

// ParseColor copies a short native string into a stack buffer and picks the reader by its first
// character: '#' leads to ParseHex, anything else to ParseTriple. Both gather three components
// from 0 to 255 and write r_color only when all three are good, so refused text leaves it
// untouched. Widen spreads each component over 16 bits, so 255 becomes 65535 and 128 becomes
// 32896.
uint16_t Widen(uint32_t component)
{
    return uint16_t(component * 257);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHex(const char *chars, uint32_t length, RyColor &r_color)
{
    if (length != 7) return false;
    uint32_t components[3];
    for (int i = 0; i < 3; i++)
    {
        // In "#FF8000" the pairs start at indexes 1, 3 and 5 and give 255, 128 and 0.
        int high = HexDigit(chars[1 + 2 * i]), low = HexDigit(chars[2 + 2 * i]);
        if (high < 0 || low < 0) return false;
        components[i] = uint32_t(high * 16 + low);
    }
    r_color = {Widen(components[0]), Widen(components[1]), Widen(components[2])};
    return true;
}

bool ParseTriple(const char *chars, uint32_t length, RyColor &r_color)
{
    RyCharSpan span = {chars, length};
    uint32_t components[3];
    for (int i = 0; i < 3; i++)
    {
        bool done;
        RyCharSpan rest;
        int32_t value = RyTypeConvertStringSpanToInteger(span, ',', true, false, done, rest);
        if (!done || value < 0 || value > 255) return false;
        // The text must run out at the third component and no sooner: "1,2" fails at i = 1,
        // "1,2,3,4" at i = 2.
        if ((i == 2) != (rest.length == 0)) return false;
        components[i] = uint32_t(value);
        span = rest;
    }
    r_color = {Widen(components[0]), Widen(components[1]), Widen(components[2])};
    return true;
}

} // namespace

bool RyScreenContext::ParseColor(RyStringRef string, RyColor &r_color)
{
    if (!RyStringCanBeNative(string)) return false;
    uint32_t length = RyStringGetLength(string);
    char chars[16];
    // Refusing empty text keeps the read of chars[0] below valid; 15 characters is the longest
    // text accepted.
    if (length == 0 || length >= sizeof chars) return false;
    (void)RyStringGetNativeChars(string, RyRange{0, length}, chars);
    if (memchr(chars, 0, length) != nullptr) return false;
    if (chars[0] == '#') return ParseHex(chars, length, r_color);
    return ParseTriple(chars, length, r_color);
}
