// Unsigned 32-bit magnitudes with a sign, written and read in any base from 2 to 36.
#include "foundation/system/system.h"

#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"

namespace
{

constexpr uint32_t kSmallestBase = 2;
constexpr uint32_t kLargestBase = 36;
const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The value of a digit or letter (A = 10), or the largest base for anything else.
uint32_t DigitValue(char c)
{
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c >= '0' && c <= '9') return uint32_t(c - '0');
    if (c >= 'A' && c <= 'Z') return uint32_t(c - 'A' + 10);
    return kLargestBase;
}

} // namespace

bool RyIntegerFormatInBase(uint32_t magnitude, bool negative, uint32_t base, RyStringRef &r_string)
{
    if (base < kSmallestBase || base > kLargestBase)
    {
        RyStringRef reason = RySTR("Invalid base");
        return reason != nullptr && RyErrorThrowGeneric(reason);
    }
    // 32 binary digits and a sign at the most.
    char digits[33];
    uint32_t start = sizeof digits;
    do
    {
        digits[--start] = kDigits[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    if (negative) digits[--start] = '-';
    return RyStringCreateWithNativeChars(digits + start, uint32_t(sizeof digits - start), r_string);
}

bool RyIntegerParseInBase(RyStringRef string, uint32_t base, bool &r_negative,
                          uint32_t &r_magnitude, bool &r_failed)
{
    char *chars;
    uint32_t count;
    if (!RyStringConvertToNative(string, chars, count)) return false;
    r_failed = false;
    uint32_t i = 0;
    bool negative = false;
    if (count > 0 && (chars[0] == '+' || chars[0] == '-'))
    {
        negative = chars[0] == '-';
        i = 1;
    }
    // The magnitude wraps round in 32 bits without notice.
    uint32_t magnitude = 0;
    bool ok = count > 0;
    for (; ok && i < count; i++)
    {
        uint32_t digit = DigitValue(chars[i]);
        ok = digit < base;
        magnitude = magnitude * base + digit;
    }
    RyMemoryDeallocate(chars);
    if (!ok)
    {
        r_failed = true;
        return false;
    }
    r_negative = negative;
    r_magnitude = magnitude;
    return true;
}
