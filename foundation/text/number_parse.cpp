// Reading number values from text: the C library's integer conversion first, in base 16 after a
// "0x" prefix, then its conversion to double.
#include <limits>

#include "foundation/strings/string_internal.h"
#include "foundation/values/memory.h"
#include "foundation/values/number.h"
#include "platform/host/host_numbers.h"

namespace
{

// The characters the C library's conversions may read: white space before the number, signs,
// digits, letters (hexadecimal digits, exponents, "inf", "nan"), the point, and the parentheses
// and underscore of "nan(...)". Both conversions stop at the first other character.
template <typename Char> bool IsReadable(Char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ' ' ||
           (c >= '\t' && c <= '\r') || c == '+' || c == '-' || c == '.' || c == '(' || c == ')' ||
           c == '_';
}

template <typename Char> uint32_t ReadableLength(const Char *chars, uint32_t count)
{
    uint32_t length = 0;
    while (length < count && IsReadable(chars[length]))
        length++;
    return length;
}

// The zero-terminated copy the C library's conversions read, so that they never look past the
// characters they were given. Readable characters are ASCII, so UTF-16 units copy as they are.
class TerminatedCopy
{
  public:
    TerminatedCopy() = default;
    TerminatedCopy(const TerminatedCopy &) = delete;
    TerminatedCopy &operator=(const TerminatedCopy &) = delete;
    ~TerminatedCopy()
    {
        if (m_chars != m_local) RyMemoryDeallocate(m_chars);
    }

    template <typename Char> bool Assign(const Char *chars, uint32_t count)
    {
        if (count >= sizeof m_local && !RyMemoryAllocateUnits(size_t(count) + 1, m_chars))
            return false;
        for (uint32_t i = 0; i < count; i++)
            m_chars[i] = char(chars[i]);
        m_chars[count] = 0;
        return true;
    }

    const char *Chars() const { return m_chars; }

  private:
    char m_local[128];
    char *m_chars = m_local;
};

bool DeliverInteger(int64_t value, const char *start, const char *end, uint32_t &r_consumed,
                    RyNumberRef &r_number)
{
    if (!RyNumberCreateWithInteger(int32_t(value), r_number)) return false;
    r_consumed = uint32_t(end - start);
    return true;
}

template <typename Char>
bool ParseChars(const Char *chars, uint32_t count, bool whole, bool integer_only,
                uint32_t &r_consumed, RyNumberRef &r_number)
{
    uint32_t readable = ReadableLength(chars, count);
    // No conversion reads past an unreadable character, so the whole text cannot be a number.
    if (whole && readable < count) return false;
    TerminatedCopy copy;
    if (!copy.Assign(chars, readable)) return false;
    const char *text = copy.Chars();
    const char *text_end = text + readable;

    bool hex = !integer_only && count >= 3 && readable >= 2 && text[0] == '0' &&
               (text[1] == 'x' || text[1] == 'X');
    const char *digits = hex ? text + 2 : text;
    const char *integer_end;
    bool out_of_range;
    int64_t integer = HostStringToInteger(digits, hex ? 16 : 10, integer_end, out_of_range);
    // The C library's long is 64 bits wide here; the number's integer is 32 bits.
    bool integer_read = !out_of_range && integer >= std::numeric_limits<int32_t>::min() &&
                        integer <= std::numeric_limits<int32_t>::max() && integer_end != digits &&
                        (!whole || integer_end == text_end);
    if (hex || integer_only)
        return integer_read && DeliverInteger(integer, text, integer_end, r_consumed, r_number);
    if (integer_read && whole)
        return DeliverInteger(integer, text, integer_end, r_consumed, r_number);

    const char *real_end;
    double real = HostStringToReal(text, real_end, out_of_range);
    // At the head of longer text, 1.5 or 1e3 is one number, not the integer 1 and a rest.
    if (integer_read && real_end <= integer_end)
        return DeliverInteger(integer, text, integer_end, r_consumed, r_number);
    if (out_of_range || real_end == text || (whole && real_end != text_end)) return false;
    if (!RyNumberCreateWithReal(real, r_number)) return false;
    r_consumed = uint32_t(real_end - text);
    return true;
}

// Parses a range of a string where its characters are stored, in either form.
bool ParseStringRange(RyStringRef string, RyRange range, bool whole, bool integer_only,
                      uint32_t &r_consumed, RyNumberRef &r_number)
{
    const RyString *storage = RyStringStorage(string);
    RyRange clamped = RyRangeClamp(range, storage->owned.length);
    if ((storage->flags & kRyStringFlagUnicode) != 0)
        return ParseChars(storage->units + clamped.offset, clamped.length, whole, integer_only,
                          r_consumed, r_number);
    return ParseChars(storage->native + clamped.offset, clamped.length, whole, integer_only,
                      r_consumed, r_number);
}

constexpr RyRange kWholeRange = {0, 0xFFFFFFFFu};

} // namespace

bool RyNumberParseNativeChars(const char *chars, uint32_t count, bool whole, bool integer_only,
                              uint32_t &r_consumed, RyNumberRef &r_number)
{
    return ParseChars(chars, count, whole, integer_only, r_consumed, r_number);
}

bool RyNumberParse(RyStringRef string, RyNumberRef &r_number)
{
    uint32_t consumed;
    return ParseStringRange(string, kWholeRange, true, false, consumed, r_number);
}

bool RyNumberParseInteger(RyStringRef string, RyNumberRef &r_number)
{
    uint32_t consumed;
    return ParseStringRange(string, kWholeRange, true, true, consumed, r_number);
}

bool RyNumberParseOffset(RyStringRef string, uint32_t start, uint32_t length, RyNumberRef &r_number)
{
    uint32_t consumed;
    return ParseStringRange(string, {start, length}, true, false, consumed, r_number);
}

bool RyNumberParseOffsetPartial(RyStringRef string, uint32_t start, uint32_t &r_consumed,
                                RyNumberRef &r_number)
{
    return ParseStringRange(string, {start, 0xFFFFFFFFu}, false, false, r_consumed, r_number);
}

bool RyNumberParseUnicodeChars(const char16_t *units, uint32_t count, RyNumberRef &r_number)
{
    uint32_t consumed;
    return ParseChars(units, count, true, false, consumed, r_number);
}
