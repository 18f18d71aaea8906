// The number syntax's scanners over strings and legacy strings, built on the integer core of
// script/number_text.h, whose character classes they share.
#include "objects/utilities/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "objects/utilities/c_string.h"
#include "objects/utilities/legacy_string.h"
#include "platform/host/host_numbers.h"
#include "script/number_text.h"

namespace
{

// The most characters ConvertReal passes on. It cuts longer text to this length, whereas
// RyRealFromString refuses such text before calling it.
constexpr uint32_t kLongestReal = 383;

// The native characters of a string up to its first NUL, in a holder that owns any copy.
class NativeChars
{
  public:
    bool Read(RyStringRef string)
    {
        uint32_t length;
        const char *chars = RyStringGetNativeCharPtrAndLength(string, length);
        // Without native characters to point at, the string is converted into a block this object
        // owns; otherwise the text points into the string itself and nothing is copied.
        if (chars == nullptr)
        {
            length = RyStringGetLength(string);
            m_copy.reset(new (std::nothrow) char[length + 1]);
            if (m_copy == nullptr) return false;
            (void)RyStringGetNativeChars(string, RyRange{0, length}, m_copy.get());
            chars = m_copy.get();
        }
        // The text ends at the first NUL even when the string goes on, so the characters "12", a
        // NUL and "ab" read as "12".
        const char *nul = static_cast<const char *>(memchr(chars, 0, length));
        m_legacy = {chars, nul != nullptr ? uint32_t(nul - chars) : length};
        return true;
    }
    // The bytes belong to the string or to this holder, so both must outlive any use of the
    // result.
    const RyLegacyString &Text() const { return m_legacy; }

  private:
    std::unique_ptr<char[]> m_copy;
    RyLegacyString m_legacy;
};

// The whole text as one integer of the core.
bool WholeInteger(const RyLegacyString &text, bool round, int32_t &r_value)
{
    // The scanner advances these copies, which leaves the caller's text as it was and lets the
    // length that remains show whether everything was read.
    const char *cursor = text.chars;
    uint32_t length = text.length;
    bool ok;
    int32_t value = RyParseIntegerChars(cursor, length, '\0', ok, round, false);
    if (!ok || length != 0) return false;
    r_value = value;
    return true;
}

// `count` integers separated by commas that make up the whole text.
template <typename T> bool Integers(const RyLegacyString &text, T *r_values, uint32_t count)
{
    // The values are stored as they are read, so a failure part way leaves the earlier ones
    // written. Callers whose outputs must stay untouched pass a local array.
    const char *cursor = text.chars;
    uint32_t length = text.length;
    for (uint32_t i = 0; i < count; i++)
    {
        bool ok;
        int32_t value = RyParseIntegerChars(cursor, length, ',', ok, true, false);
        if (!ok) return false;
        bool last = i + 1 == count;
        // The text has to run out exactly at the last number. With a count of 2, "1" fails after
        // the first number because nothing is left, and "1,2,3" fails after the second because
        // something is.
        if (last != (length == 0)) return false;
        // A 16-bit coordinate past its range stops at the range's end instead of wrapping.
        if constexpr (sizeof(T) == sizeof(int16_t))
            r_values[i] = T(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
        else
            r_values[i] = T(value);
    }
    return true;
}

// The C library's conversion of a copy of the text, in the "C" locale.
bool ConvertReal(const char *chars, uint32_t length, double &r_value, uint32_t &r_used)
{
    // Counted text has no terminator and the C conversion needs one, hence the copy on the stack.
    // The extra byte is for the NUL.
    char buffer[kLongestReal + 1];
    if (length > kLongestReal) length = kLongestReal;
    // A number holds no white space, so the copy can end at the first.
    for (uint32_t i = 0; i < length; i++)
        if (RyNumberCharIsSpace(chars[i]) || chars[i] == '\0')
        {
            length = i;
            break;
        }
    memcpy(buffer, chars, length);
    buffer[length] = '\0';
    const char *end;
    bool out_of_range;
    double value = HostStringToReal(buffer, end, out_of_range);
    // Nothing was converted, as happens when the text is empty or starts with white space, which
    // the loop above cuts to length 0.
    if (end == buffer) return false;
    r_value = value;
    // Counted from the start of chars, so a caller can advance its own cursor by this amount.
    r_used = uint32_t(end - buffer);
    return true;
}

bool LooksLikeReal(const char *chars, uint32_t length)
{
    // An x in second place must be followed by a hexadecimal digit: "0x1F" passes, while "0x" and
    // "0xg" are refused here. Otherwise the C conversion could take the 0 alone as a number.
    if (length >= 2 && (chars[1] == 'x' || chars[1] == 'X'))
        if (length < 3 || (!RyNumberCharIsDigit(chars[2]) && RyNumberCharHexValue(chars[2]) < 0))
            return false;
    // A sign in second place rules out text such as "--5" and also "1-2", before the C conversion
    // can take the leading part of it.
    if (length >= 2 && (chars[1] == '+' || chars[1] == '-')) return false;
    return true;
}

bool WholeReal(const RyLegacyString &text, bool octal, double &r_value)
{
    const char *cursor = text.chars;
    uint32_t length = text.length;
    bool ok;
    // The integer core goes first because it alone knows the octal option; only text that it
    // refuses is tried as a real.
    int32_t integer = RyParseIntegerChars(cursor, length, '\0', ok, false, octal);
    if (ok)
    {
        // A leftover after an integer is not read again as a real.
        if (length != 0) return false;
        r_value = integer;
        return true;
    }
    // The failed integer scan may have moved the cursor, so the real is read again from the
    // beginning of the text.
    cursor = text.chars;
    length = text.length;
    RyNumberSkipSpace(cursor, length);
    if (length == 0 || !LooksLikeReal(cursor, length)) return false;
    double value;
    uint32_t used;
    if (!ConvertReal(cursor, length, value, used)) return false;
    // ConvertReal stops at white space, so what follows the number is dealt with here: trailing
    // space is allowed and anything else fails the whole text.
    cursor += used, length -= used;
    RyNumberSkipSpace(cursor, length);
    if (length != 0) return false;
    r_value = value;
    return true;
}

} // namespace

double RyParseRealChars(const char *&x_cursor, uint32_t &x_length, char stop, bool &r_ok,
                        bool octal)
{
    // Both attempts work on copies. The caller's cursor and length change only on success, so
    // after a failure it can try another reading from the same place.
    const char *cursor = x_cursor;
    uint32_t length = x_length;
    int32_t integer = RyParseIntegerChars(cursor, length, stop, r_ok, false, octal);
    if (r_ok)
    {
        x_cursor = cursor, x_length = length;
        return integer;
    }
    // The real starts from the caller's position again, not from wherever the integer scan gave
    // up.
    cursor = x_cursor, length = x_length;
    RyNumberSkipSpace(cursor, length);
    double value;
    uint32_t used;
    // The r_ok left false by the integer scan is what reports this failure; the 0 returned carries
    // no meaning.
    if (length == 0 || !LooksLikeReal(cursor, length) || !ConvertReal(cursor, length, value, used))
        return 0;
    cursor += used, length -= used;
    RyNumberSkipSpace(cursor, length);
    // One stop character is consumed at most, so a second one is left for the next call. The
    // length is tested first because the cursor may already be at the end of the bytes, and a stop
    // of NUL means there is none to skip.
    if (length != 0 && stop != '\0' && *cursor == stop) cursor++, length--;
    x_cursor = cursor, x_length = length;
    r_ok = true;
    return value;
}

bool RyParseLeadingInteger(RyStringRef string, int32_t &r_value)
{
    NativeChars text;
    if (!text.Read(string)) return false;
    const char *cursor = text.Text().chars;
    uint32_t length = text.Text().length;
    bool ok;
    // What is left in length afterwards is not looked at, which is the difference from
    // RyParseInt32.
    int32_t value = RyParseIntegerChars(cursor, length, '\0', ok, false, false);
    if (!ok) return false;
    r_value = value;
    return true;
}

bool RyLegacyString::ParseInt32(int32_t &r_value) const
{
    return WholeInteger(*this, false, r_value);
}

bool RyLegacyString::ParseUInt32(uint32_t &r_value) const
{
    int32_t value;
    if (!WholeInteger(*this, false, value)) return false;
    // The core answers a signed value, so a negative one is converted modulo 2^32: -1 comes out as
    // 4294967295.
    r_value = uint32_t(value);
    return true;
}

bool RyLegacyString::ParseRoundedInt32(int32_t &r_value) const
{
    return WholeInteger(*this, true, r_value);
}

bool RyLegacyString::ParseRoundedInt16(int16_t &r_value) const
{
    int32_t value;
    if (!WholeInteger(*this, true, value)) return false;
    r_value = int16_t(value);
    return true;
}

bool RyLegacyString::ParsePoint16(int16_t &r_x, int16_t &r_y) const
{
    // Integers stores as it goes, so a local array keeps r_x and r_y unchanged when the second
    // number fails.
    int16_t values[2];
    if (!Integers(*this, values, 2)) return false;
    r_x = values[0], r_y = values[1];
    return true;
}

bool RyLegacyString::ParseRectangle(int16_t (&r_values)[4]) const
{
    // All four values are read here first, so the caller's rectangle is replaced as a whole or not
    // at all.
    int16_t values[4];
    if (!Integers(*this, values, 4)) return false;
    memcpy(r_values, values, sizeof values);
    return true;
}

bool RyLegacyString::ParseRectangle32(int32_t (&r_values)[4]) const
{
    return Integers(*this, r_values, 4);
}

bool RyLegacyString::ParseBoolean(bool &r_value) const
{
    // The length is tested before the bytes, so the comparison reads no further than the text.
    // White space is not skipped: "true " has length 5, is compared with "false" and fails.
    if (length == 4 && RyCompareCharsCaseless(chars, "true", 4) == 0)
        r_value = true;
    else if (length == 5 && RyCompareCharsCaseless(chars, "false", 5) == 0)
        r_value = false;
    else
        return false;
    return true;
}

bool RyLegacyString::ParseReal(double &r_value, bool octal) const
{
    return WholeReal(*this, octal, r_value);
}

// The body shared by the string forms below. It expands to a declaration and a return, so it must
// end a function whose parameter is called string. The holder lives until the return expression
// has been evaluated, which keeps its characters valid during the call, and a failed Read skips
// the parse.
#define RY_PARSE_STRING(call)                                                                      \
    NativeChars text;                                                                              \
    return text.Read(string) && text.Text().call

bool RyParseInt32(RyStringRef string, int32_t &r_value)
{
    RY_PARSE_STRING(ParseInt32(r_value));
}

bool RyParseUInt32(RyStringRef string, uint32_t &r_value)
{
    // An integer's text starts with a space, a sign, a digit or a point: a name asked whether it
    // is a number (a stack's, say, each time one is looked up) is answered from its first char.
    char16_t first = RyStringIsEmpty(string) ? u'\0' : RyStringGetCharAtIndex(string, 0);
    // An empty string gives NUL as its first character, passes this test and is left for the
    // parser to judge.
    if ((first >= u'a' && first <= u'z') || (first >= u'A' && first <= u'Z')) return false;
    RY_PARSE_STRING(ParseUInt32(r_value));
}

bool RyParseRoundedInt32(RyStringRef string, int32_t &r_value)
{
    RY_PARSE_STRING(ParseRoundedInt32(r_value));
}

bool RyParseRoundedInt16(RyStringRef string, int16_t &r_value)
{
    RY_PARSE_STRING(ParseRoundedInt16(r_value));
}

bool RyParsePoint16(RyStringRef string, int16_t &r_x, int16_t &r_y)
{
    return RyParsePoint(string, r_x, r_y);
}

bool RyParseBoolean(RyStringRef string, bool &r_value)
{
    RY_PARSE_STRING(ParseBoolean(r_value));
}

bool RyParseRealString(RyStringRef string, double &r_value, bool octal)
{
    RY_PARSE_STRING(ParseReal(r_value, octal));
}

#undef RY_PARSE_STRING

bool RyParsePoint32(RyStringRef string, int32_t &r_x, int32_t &r_y)
{
    NativeChars text;
    int32_t values[2];
    // With 32-bit values Integers does not clamp, unlike the 16-bit point and rectangle forms.
    if (!text.Read(string) || !Integers(text.Text(), values, 2)) return false;
    r_x = values[0], r_y = values[1];
    return true;
}

bool RyRealFromString(RyStringRef string, double &r_value)
{
    NativeChars text;
    if (!text.Read(string) || text.Text().length == 0) return false;
    double value;
    uint32_t used;
    // Stricter than RyParseRealString: the conversion has to use every character. "1.5 " has
    // length 4 but only 3 are used, so it fails, and " 1.5" fails because the copy is cut to
    // nothing at its leading space.
    if (text.Text().length > kLongestReal ||
        !ConvertReal(text.Text().chars, text.Text().length, value, used) ||
        used != text.Text().length)
        return false;
    r_value = value;
    return true;
}

bool RyParsePointList(RyPoint *&r_points, uint32_t &r_count, const char *text)
{
    RyPoint *points = nullptr;
    uint32_t count = 0, capacity = 0;
    bool clean = true;
    auto append = [&](RyPoint point)
    {
        if (count == capacity)
        {
            // Capacity goes 16, 32, 64 and so on, which keeps the number of reallocations small. A
            // doubling that wraps past 32 bits comes out smaller than the old capacity and is
            // caught by the test below.
            uint32_t grown = capacity == 0 ? 16 : capacity * 2;
            void *block;
            if (grown < capacity || !RyMemoryReallocate(points, grown * sizeof(RyPoint), block))
                return false;
            points = static_cast<RyPoint *>(block);
            capacity = grown;
        }
        points[count++] = point;
        return true;
    };
    // Null text is treated as empty and gives a null array, a count of 0 and the answer true.
    const char *cursor = text != nullptr ? text : "";
    size_t full = strlen(cursor);
    uint32_t length = full > UINT32_MAX ? UINT32_MAX : uint32_t(full);
    while (length != 0)
    {
        const char *start = cursor;
        // The y is scanned only when x was read, so ok_y needs a value of its own for the other
        // case.
        bool ok_x, ok_y = false;
        int32_t x = RyParseIntegerChars(cursor, length, ',', ok_x, true, false);
        int32_t y = ok_x ? RyParseIntegerChars(cursor, length, ',', ok_y, true, false) : 0;
        RyPoint point = {kRyPointSeparator, kRyPointSeparator};
        if (ok_x && ok_y)
            point = {int16_t(x), int16_t(y)};
        else
            clean = false;
        if (!append(point))
        {
            // On this path r_points and r_count are not set, so the block has to be released here.
            RyMemoryDeallocate(points);
            return false;
        }
        // When neither scan moved the cursor, one character is dropped; without this the loop
        // would never end on text that cannot be read as a number.
        if (cursor == start) cursor++, length--;
        const char *separator = cursor;
        // What the scanner skipped after the number belongs to the separator too.
        while (separator > start && RyNumberCharIsSpace(separator[-1]))
            separator--;
        // Skips to the next character that can begin a coordinate here, a digit or a sign, so
        // other text between points is passed over without a point of its own.
        while (length != 0 && !RyNumberCharIsDigit(*cursor) && *cursor != '+' && *cursor != '-')
            cursor++, length--;
        // Two line feeds directly before the next number mark a new group: "1,2\n\n3,4" gives
        // (1,2), a separator point and (3,4), while "1,2\n3,4" gives just the two points. Blank
        // lines at the end of the text add nothing, because length is then 0.
        if (length != 0 && cursor - separator >= 2 && cursor[-1] == '\n' && cursor[-2] == '\n')
        {
            clean = false;
            if (!append({kRyPointSeparator, kRyPointSeparator}))
            {
                RyMemoryDeallocate(points);
                return false;
            }
        }
    }
    r_points = points;
    r_count = count;
    return clean;
}

bool RyFormatNumberPicture(uint16_t width, uint16_t maximum_decimals, uint16_t forced_decimals,
                           RyStringRef &r_string)
{
    std::string picture;
    // The width counts the point, hence the further 1 taken off. Width 6 with 4 decimals leaves
    // one leading zero, and with 2 forced decimals the picture is "0.00##"; width 5 starts
    // directly with the point.
    if (int(width) - int(maximum_decimals) >= 2) picture.append(width - maximum_decimals - 1, '0');
    if (maximum_decimals != 0)
    {
        // Capping the forced decimals at the maximum keeps the count of '#' below from going
        // negative.
        uint16_t forced = forced_decimals < maximum_decimals ? forced_decimals : maximum_decimals;
        picture += '.';
        picture.append(forced, '0');
        picture.append(maximum_decimals - forced, '#');
    }
    return RyStringCreateWithNativeChars(picture.data(), uint32_t(picture.size()), r_string);
}

void RyParseNumberPicture(RyStringRef picture, uint16_t &r_width, uint16_t &r_forced_decimals,
                          uint16_t &r_maximum_decimals)
{
    uint32_t length = RyStringGetLength(picture);
    r_width = uint16_t(length);
    r_forced_decimals = r_maximum_decimals = 0;
    uint32_t point = 0;
    while (point < length && RyStringGetCharAtIndex(picture, point) != u'.')
        point++;
    // Without a point the width is the whole length and both decimal counts stay 0.
    if (point == length) return;
    // A point that ends the picture is not counted, so "00." has width 2.
    if (point + 1 == length) r_width--;
    uint32_t at = point + 1;
    while (at < length && RyStringGetCharAtIndex(picture, at) != u'#')
        at++;
    // Every character between the point and the first '#' counts as a forced decimal, whatever it
    // is. In "0.00##" the point is at 1 and the first '#' at 4, which gives 2 forced decimals and,
    // with the two hashes, a maximum of 4.
    r_forced_decimals = uint16_t(at - point - 1);
    uint32_t hashes = 0;
    while (at < length && RyStringGetCharAtIndex(picture, at) == u'#')
        at++, hashes++;
    r_maximum_decimals = uint16_t(r_forced_decimals + hashes);
}

bool RyColorToString(RyColor color, RyStringRef &r_string)
{
    char text[16];
    int length =
        snprintf(text, sizeof text, "%d,%d,%d", color.red >> 8, color.green >> 8, color.blue >> 8);
    return RyStringCreateWithNativeChars(text, uint32_t(length), r_string);
}

double RyColorComponentToReal(uint16_t component)
{
    return component / 65535.0;
}

uint16_t RyRealToColorComponent(double value)
{
    double scaled = value * 65535;
    // Written as a negation so that NaN, for which every comparison is false, also ends here as 0
    // and does not reach the integer conversion.
    if (!(scaled > 0)) return 0;
    if (scaled >= 65535) return 65535;
    // The fraction is dropped, not rounded: 0.5 scales to 32767.5 and gives 32767.
    return uint16_t(scaled);
}

double RyExtendedToDouble(const uint8_t (&bytes)[10])
{
    bool negative = (bytes[0] & 0x80) != 0;
    // Fifteen bits of exponent with a bias of 16383; the sign shares the first byte and is masked
    // off.
    int exponent = (bytes[0] & 0x7F) << 8 | bytes[1];
    uint32_t high =
        uint32_t(bytes[2]) << 24 | uint32_t(bytes[3]) << 16 | uint32_t(bytes[4]) << 8 | bytes[5];
    uint32_t low =
        uint32_t(bytes[6]) << 24 | uint32_t(bytes[7]) << 16 | uint32_t(bytes[8]) << 8 | bytes[9];
    // The mantissa keeps its integer bit, so the high word has 31 fraction bits and the low word's
    // last bit is the 63rd. With the bias that gives 16383 + 31 = 16414 and 16383 + 63 = 16446.
    // For 44100 the exponent is 0x400E (16398) and the high word 0xAC440000, which is 44100 *
    // 65536; scaling by 2^-16 gives 44100 back.
    double value;
    // Infinities and NaNs share this exponent, and both come out as infinity with the sign
    // applied.
    if (exponent == 0x7FFF)
        value = HUGE_VAL;
    else if (exponent == 0 && high == 0 && low == 0)
        value = 0;
    else
        value =
            std::ldexp(double(high), exponent - 16414) + std::ldexp(double(low), exponent - 16446);
    return negative ? -value : value;
}

double RyWrapNumber(double a, double b)
{
    b = std::fabs(b);
    // Shifting by one before and after fmod makes the range start at 1: with b = 4, a = 4 stays 4
    // and a = 5 becomes 1. Negative values are mirrored, so -5 becomes -1. A b of 0 gives NaN.
    return a >= 0 ? std::fmod(a - 1, b) + 1 : -(std::fmod(-a - 1, b) + 1);
}
