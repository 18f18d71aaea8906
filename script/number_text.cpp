// Number formatting and the point and rectangle parsers. The format's width and precision are
// script settings of up to 65535 digits, so the printed text is measured before it is made
// rather than written into a fixed buffer.
#include "script/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"

namespace
{

// Negatives this close to zero are rounding noise of earlier arithmetic and print as 0.
constexpr double kTinyNegative = -10 * 2.220446049250313e-16;

// Cuts trailing zeros after the point down to `forced` decimals, and the point when nothing
// follows it any more.
uint32_t CutTrailingZeros(const char *text, uint32_t length, uint16_t forced)
{
    const char *point = static_cast<const char *>(memchr(text, '.', length));
    if (point == nullptr) return length;
    uint32_t decimals_start = uint32_t(point - text) + 1;
    while (length > decimals_start + forced && text[length - 1] == '0')
        length--;
    if (length == decimals_start) length--;
    return length;
}

// A "-" followed only by zeros and points, up to the end or an exponent, is a negative zero.
bool IsNegativeZero(const char *text, uint32_t length)
{
    if (length == 0 || text[0] != '-') return false;
    for (uint32_t i = 1; i < length && text[i] != 'e'; i++)
        if (text[i] != '0' && text[i] != '.') return false;
    return true;
}

// Reads `count` comma-separated integers that make up the whole text.
bool ReadIntegers(RyStringRef string, int32_t *r_values, uint32_t count)
{
    uint32_t length;
    const char *chars = RyStringGetNativeCharPtrAndLength(string, length);
    std::unique_ptr<char[]> copy;
    if (chars == nullptr)
    {
        length = RyStringGetLength(string);
        copy.reset(new (std::nothrow) char[length + 1]);
        if (copy == nullptr) return false;
        (void)RyStringGetNativeChars(string, RyRange{0, length}, copy.get());
        chars = copy.get();
    }
    const char *nul = static_cast<const char *>(memchr(chars, 0, length));
    if (nul != nullptr) length = uint32_t(nul - chars);
    for (uint32_t i = 0; i < count; i++)
    {
        bool ok;
        r_values[i] = RyParseIntegerChars(chars, length, ',', ok, true, false);
        if (!ok) return false;
        bool last = i + 1 == count;
        if (last != (length == 0)) return false;
    }
    return true;
}

// A coordinate past the 16-bit range stops at its end, as the screen's rectangles do, instead
// of wrapping round to a place on the other side.
int16_t ToInt16(int32_t value)
{
    return int16_t(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// A whole number within the exact range of doubles prints as its digits, zero-padded as
// "%0*.*f" would pad it, once the fraction it would print (all zeros) is cut. This is the text of
// every counter, index and array key, so it keeps them off the C library's general float path.
bool FormatWholeNumber(double real, uint16_t width, uint16_t trailing,
                       char (&r_text)[kRyWholeRealTextSize], uint32_t &r_length)
{
    if (!(std::fabs(real) < 9007199254740992.0) || std::trunc(real) != real) return false;
    int64_t value = int64_t(real);
    // A negative zero takes the sign's place in the width but, like every zero, shows none.
    bool negative = std::signbit(real);
    uint64_t magnitude = value < 0 ? uint64_t(-value) : uint64_t(value);
    char digits[20];
    const char *first = RyWriteDecimalDigitsBackwards(magnitude, digits + sizeof digits);
    uint32_t count = uint32_t(digits + sizeof digits - first);
    // printf's width counts the sign, the point and the fraction too.
    int64_t padded = int64_t(width) - (negative ? 1 : 0) - (trailing != 0 ? trailing + 1 : 0);
    uint32_t length = std::max<uint32_t>(count, padded > 0 ? uint32_t(padded) : 0);
    if (length + 1 >= sizeof r_text) return false;
    uint32_t at = 0;
    if (value < 0) r_text[at++] = '-';
    for (uint32_t i = count; i < length; i++)
        r_text[at++] = '0';
    std::memcpy(r_text + at, first, count);
    r_length = at + count;
    return true;
}

} // namespace

namespace
{

// The text, remembering the number it was made from.
bool MakeNumberString(const char *chars, uint32_t length, double real, RyStringRef &r_string)
{
    RyOwned<RyString> string;
    if (!RyStringCreateWithNativeChars(chars, length, string.out())) return false;
    if (!RyStringSetNumericValue(string, real)) return false;
    r_string = string.take();
    return true;
}

} // namespace

bool RyFormatWholeReal(double real, uint16_t width, uint16_t trailing, uint16_t forced,
                       char (&r_text)[kRyWholeRealTextSize], uint32_t &r_length)
{
    if (real < 0 && real >= kTinyNegative) real = 0;
    return forced == 0 && FormatWholeNumber(real, width, trailing, r_text, r_length);
}

bool RyFormatReal(double real, uint16_t width, uint16_t trailing, uint16_t forced,
                  RyStringRef &r_string)
{
    if (real < 0 && real >= kTinyNegative) real = 0;
    bool finite = std::isfinite(real);
    // Ordinary formats fit the buffer on the stack; a wide one is measured and allocated.
    char small[kRyWholeRealTextSize];
    uint32_t whole_length;
    if (RyFormatWholeReal(real, width, trailing, forced, small, whole_length))
        return MakeNumberString(small, whole_length, real, r_string);
    std::unique_ptr<char[]> large;
    char *text = small;
    int length = finite ? snprintf(small, sizeof small, "%0*.*f", int(width), int(trailing), real)
                        : snprintf(small, sizeof small, "%f", real);
    if (length < 0) return RyErrorThrowOutOfMemory();
    if (size_t(length) >= sizeof small)
    {
        large.reset(new (std::nothrow) char[size_t(length) + 1]);
        if (large == nullptr) return RyErrorThrowOutOfMemory();
        text = large.get();
        snprintf(text, size_t(length) + 1, "%0*.*f", int(width), int(trailing), real);
    }
    uint32_t used = uint32_t(length);
    if (finite && trailing != 0) used = CutTrailingZeros(text, used, forced);
    const char *start = text;
    if (IsNegativeZero(start, used))
    {
        start++;
        used--;
    }
    return MakeNumberString(start, used, real, r_string);
}

bool RyParsePoint(RyStringRef string, int16_t &r_x, int16_t &r_y)
{
    int32_t values[2];
    if (!ReadIntegers(string, values, 2)) return false;
    r_x = ToInt16(values[0]);
    r_y = ToInt16(values[1]);
    return true;
}

bool RyParseRectangle(RyStringRef string, int16_t (&r_values)[4])
{
    int32_t values[4];
    if (!ReadIntegers(string, values, 4)) return false;
    for (int i = 0; i < 4; i++)
        r_values[i] = ToInt16(values[i]);
    return true;
}

bool RyParseRectangle32(RyStringRef string, int32_t (&r_values)[4])
{
    return ReadIntegers(string, r_values, 4);
}

int32_t RyParseIntegerChars(const char *&x_cursor, uint32_t &x_length, char stop, bool &r_ok,
                            bool round, bool octal)
{
    r_ok = false;
    if (x_length == 0) return 0;
    RyNumberSkipSpace(x_cursor, x_length);
    if (x_length == 0) return 0;
    bool negative = false;
    if (*x_cursor == '+' || *x_cursor == '-')
    {
        negative = *x_cursor == '-';
        x_cursor++, x_length--;
        if (x_length == 0) return 0;
    }
    uint32_t after_sign = x_length;
    uint32_t base = 10;
    if (x_length >= 3 && x_cursor[0] == '0' && (x_cursor[1] == 'x' || x_cursor[1] == 'X'))
    {
        base = 16;
        x_cursor += 2, x_length -= 2;
    }
    else if (octal && x_cursor[0] == '0')
    {
        base = 8;
        x_cursor++, x_length--;
    }
    uint32_t value = 0;
    while (x_length != 0)
    {
        char c = *x_cursor;
        if (RyNumberCharIsDigit(c))
        {
            uint32_t digit = uint32_t(c - '0');
            if (base != 16 && int64_t(value) > int64_t(2147483647 / base) - int64_t(digit))
                return 0;
            value = value * base + digit;
            x_cursor++, x_length--;
        }
        else if (RyNumberCharIsSpace(c))
        {
            RyNumberSkipSpace(x_cursor, x_length);
            if (x_length != 0 && stop != '\0' && *x_cursor == stop) x_cursor++, x_length--;
            break;
        }
        else if (stop != '\0' && c == stop)
        {
            x_cursor++, x_length--;
            break;
        }
        else if (c == '.')
        {
            if (after_sign <= 1) return 0;
            if (round && x_length >= 2 && int8_t(x_cursor[1]) > '4') value++;
            x_cursor++, x_length--;
            if (round)
                while (x_length != 0 && RyNumberCharIsDigit(*x_cursor))
                    x_cursor++, x_length--;
            else
                while (x_length != 0 && *x_cursor == '0')
                    x_cursor++, x_length--;
            if (x_length != 0)
            {
                if (!RyNumberCharIsSpace(*x_cursor) && !(stop != '\0' && *x_cursor == stop))
                    return 0;
                x_cursor++, x_length--;
            }
            break;
        }
        else if (base == 16 && RyNumberCharHexValue(c) >= 0)
        {
            value = value * 16 + uint32_t(RyNumberCharHexValue(c));
            x_cursor++, x_length--;
        }
        else
            return 0;
    }
    RyNumberSkipSpace(x_cursor, x_length);
    r_ok = true;
    int32_t signed_value = int32_t(value);
    return negative ? int32_t(0u - uint32_t(signed_value)) : signed_value;
}
