// The engine's number syntax for scripts: how a real is printed under a number format, how
// points and rectangles are read from their comma-separated text, and the integer scanner every
// reader of numbers starts from. Every script conversion of numbers and geometry to and from
// text comes through here.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"

// The number syntax's characters are those of the "C" locale: the no-break space is not white
// space, and no byte above 0x7F is a digit.
inline bool RyNumberCharIsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
inline bool RyNumberCharIsDigit(char c)
{
    return c >= '0' && c <= '9';
}
// The value of a hexadecimal letter; -1 for any other character.
inline int RyNumberCharHexValue(char c)
{
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
inline void RyNumberSkipSpace(const char *&x_cursor, uint32_t &x_length)
{
    while (x_length != 0 && RyNumberCharIsSpace(*x_cursor))
        x_cursor++, x_length--;
}

// The integer core. Skips white space, takes one sign, reads "0x" hexadecimal (which wraps
// past 32 bits), a leading 0 as octal when asked, or decimal (which refuses values past what
// 32 bits hold by the scanner's own rule), and ends at white space, the stop character (0 for
// none) or a point followed by zeros (or, rounding, by any digits: half up on the first
// decimal). The cursor and length advance past the number and the white space after it; on
// failure they stop at the character that failed.
int32_t RyParseIntegerChars(const char *&x_cursor, uint32_t &x_length, char stop, bool &r_ok,
                            bool round, bool octal);

// Prints the real zero-padded to `width`, with `trailing` decimals of which trailing zeros are
// cut down to `forced`; tiny negatives and a negative zero print as 0. The string remembers the
// real as its numeric value, so reading it back gives exactly that double. False, with an
// error pending, when the text cannot be made.
[[nodiscard]] bool RyFormatReal(double real, uint16_t width, uint16_t trailing, uint16_t forced,
                                RyStringRef &r_string);

// The text RyFormatReal gives a whole real of ordinary width, written into the buffer without
// making a string; false when the real takes the general path instead.
constexpr uint32_t kRyWholeRealTextSize = 384;
[[nodiscard]] bool RyFormatWholeReal(double real, uint16_t width, uint16_t trailing,
                                     uint16_t forced, char (&r_text)[kRyWholeRealTextSize],
                                     uint32_t &r_length);

// Two integers separated by one comma, fractions rounded; false when anything else remains.
[[nodiscard]] bool RyParsePoint(RyStringRef string, int16_t &r_x, int16_t &r_y);
// Four comma-separated integers: left, top, right, bottom. The outputs are written only when
// the whole text is read.
[[nodiscard]] bool RyParseRectangle(RyStringRef string, int16_t (&r_values)[4]);
// The same with 32-bit results, written as they are read.
[[nodiscard]] bool RyParseRectangle32(RyStringRef string, int32_t (&r_values)[4]);
