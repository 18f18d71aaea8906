#include "foundation/text/text_number.h"

#include <cstring>

#include "foundation/collections/data.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/memory.h"
#include "platform/host/host_numbers.h"

namespace
{

// The longest text, after its leading white space, that the real scanner hands to the C
// library.
constexpr uint64_t kLongestRealText = 384;

// Character classes of the C locale, whatever locale the process runs in.
bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char Lower(char c)
{
    return char(kRyNativeLowercaseTable[uint8_t(c)]);
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'f');
}

// The value of a digit of the number in its base, or -1. Octal numbers take 8 and 9 at their
// decimal values; a stop character ends a hexadecimal number even when it is a letter digit.
int DigitValue(char c, uint32_t base, char stop)
{
    if (IsDigit(c)) return c - '0';
    if (base == 16 && c != stop && Lower(c) >= 'a' && Lower(c) <= 'f') return Lower(c) - 'a' + 10;
    return -1;
}

bool IsStop(char c, char stop)
{
    return stop != 0 && c == stop;
}

// The native characters of a string: where a native string keeps them, or a native copy of a
// UTF-16 string's units, which exists only when every unit has a native character.
class NativeText
{
  public:
    NativeText() = default;
    NativeText(const NativeText &) = delete;
    NativeText &operator=(const NativeText &) = delete;
    ~NativeText()
    {
        if (m_copy != nullptr && m_copy != m_local) RyMemoryDeallocate(m_copy);
    }

    // False when a character has no native form or the copy cannot be allocated (then with the
    // out-of-memory error pending).
    bool Read(RyStringRef string)
    {
        const RyString *storage = RyStringStorage(string);
        uint32_t length = storage->owned.length;
        if ((storage->flags & kRyStringFlagUnicode) == 0)
        {
            m_span = {storage->native, length};
            return true;
        }
        m_copy = m_local;
        if (length > sizeof m_local && !RyMemoryAllocateUnits(length, m_copy)) return false;
        uint32_t count;
        if (!RyUnicodeCharsToNative(storage->units, length, m_copy, count, '?')) return false;
        m_span = {m_copy, count};
        return true;
    }

    RyCharSpan Span() const { return m_span; }

  private:
    char m_local[256];
    char *m_copy = nullptr;
    RyCharSpan m_span = {nullptr, 0};
};

} // namespace

int32_t RyTypeConvertStringSpanToInteger(RyCharSpan span, char stop, bool rounding, bool octals,
                                         bool &r_done, RyCharSpan &r_rest)
{
    r_done = false;
    r_rest = span;
    const char *p = span.chars;
    const char *end = p + span.length;
    auto skip_space = [&p, end]
    {
        while (p < end && IsSpace(*p))
            p++;
    };

    skip_space();
    if (p == end) return 0;
    bool negative = *p == '-';
    if ((negative || *p == '+') && ++p == end) return 0;
    // Every value that fits in 32 bits is an integer, the most negative one included.
    const uint64_t limit = negative ? 2147483648u : 2147483647u;

    uint32_t base = 10;
    // A number needs a digit: a lone sign or point is not 0.
    bool has_digit = false;
    if (*p == '0')
    {
        if (end - p >= 3 && Lower(p[1]) == 'x')
        {
            base = 16;
            p += 2;
        }
        else if (octals)
        {
            base = 8;
            has_digit = true;
            p++;
        }
    }

    uint64_t value = 0;
    for (int digit; p < end && (digit = DigitValue(*p, base, stop)) >= 0; p++)
    {
        value = value * base + uint32_t(digit);
        if (value > limit) return 0;
        has_digit = true;
    }

    if (p < end)
    {
        if (IsSpace(*p))
        {
            skip_space();
            if (p < end && IsStop(*p, stop)) p++;
        }
        else if (IsStop(*p, stop))
            p++;
        else if (*p == '.')
        {
            p++;
            if (rounding)
            {
                if (p < end && IsDigit(*p))
                {
                    has_digit = true;
                    if (*p > '4' && ++value > limit) return 0;
                }
                while (p < end && IsDigit(*p))
                    p++;
            }
            else
            {
                for (; p < end && *p == '0'; p++)
                    has_digit = true;
            }
            if (p < end)
            {
                if (!IsStop(*p, stop) && !IsSpace(*p)) return 0;
                p++;
            }
        }
        else
            return 0;
    }
    if (!has_digit) return 0;

    skip_space();
    r_done = true;
    r_rest = {p, uint64_t(end - p)};
    return negative ? int32_t(-int64_t(value)) : int32_t(value);
}

double RyTypeConvertStringSpanToReal(RyCharSpan &x_span, bool octals, bool &r_success)
{
    bool done;
    RyCharSpan rest;
    int32_t integer = RyTypeConvertStringSpanToInteger(x_span, 0, false, octals, done, rest);
    if (done)
    {
        x_span = rest;
        r_success = rest.length == 0;
        return integer;
    }

    r_success = false;
    const char *p = x_span.chars;
    const char *end = p + x_span.length;
    while (p < end && IsSpace(*p))
        p++;
    uint64_t left = uint64_t(end - p);
    if (left == 0) return 0;
    // A sign after the first character is an expression such as 1+2, and an "x" there must
    // begin hexadecimal digits.
    if (left >= 2 && (p[1] == '+' || p[1] == '-')) return 0;
    if (left >= 2 && Lower(p[1]) == 'x' && (left == 2 || !IsHexDigit(p[2]))) return 0;
    if (left > kLongestRealText) return 0;

    char text[kLongestRealText + 1];
    std::memcpy(text, p, left);
    text[left] = 0;
    const char *text_end;
    // An overflow reads as an infinity, which is what the text asks for.
    bool out_of_range;
    double value = HostStringToReal(text, text_end, out_of_range);
    if (text_end == text) return 0;
    p += text_end - text;
    while (p < end && IsSpace(*p))
        p++;
    x_span = {p, uint64_t(end - p)};
    r_success = p == end;
    return value;
}

bool RyTypeConvertStringToLongInteger(RyStringRef string, int32_t &r_value)
{
    NativeText text;
    if (!text.Read(string)) return false;
    bool done;
    RyCharSpan rest;
    int32_t value = RyTypeConvertStringSpanToInteger(text.Span(), 0, false, false, done, rest);
    if (!done || rest.length != 0) return false;
    r_value = value;
    return true;
}

bool RyTypeConvertStringToReal(RyStringRef string, bool octals, double &r_value)
{
    NativeText text;
    if (!text.Read(string)) return false;
    RyCharSpan span = text.Span();
    bool success;
    double value = RyTypeConvertStringSpanToReal(span, octals, success);
    if (success) r_value = value;
    return success;
}

bool RyTypeConvertDataToReal(RyDataRef data, bool octals, double &r_value)
{
    RyCharSpan span = {reinterpret_cast<const char *>(RyDataGetBytePtr(data)),
                       RyDataGetLength(data)};
    bool success;
    double value = RyTypeConvertStringSpanToReal(span, octals, success);
    if (success) r_value = value;
    return success;
}

bool RyTypeConvertStringToBool(RyStringRef string, bool &r_value)
{
    if (RyStringIsEqualTo(string, kRyTrueString, kRyStringOptionFolded))
        r_value = true;
    else if (RyStringIsEqualTo(string, kRyFalseString, kRyStringOptionFolded))
        r_value = false;
    else
        return false;
    return true;
}
