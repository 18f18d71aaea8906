#include "stack/object_copy.h"
#include "foundation/values/error.h"

#include <cstring>
#include <string>

#include "foundation/strings/string_compare.h"

void RyCopyObjectFields(RyObject &to, const RyObject &from)
{
    to.SetId(from.GetId());
    to.SetName(from.GetName());
    to.SetFlags(from.GetFlags());
    to.SetRect(from.GetRect());
}

namespace
{

// The text as native characters; false when it holds others.
bool NativeText(RyStringRef string, std::string &r_text)
{
    uint32_t length = RyStringGetLength(string);
    r_text.resize(length);
    for (uint32_t i = 0; i < length; i++)
    {
        char16_t unit = RyStringGetCharAtIndex(string, i);
        if (unit > 0x7F) return false;
        r_text[i] = char(unit);
    }
    return true;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Parses the number into a double-free whole part and the first fraction digit.
bool ParseNumber(const std::string &text, bool allow_sign, bool &r_negative, uint64_t &r_whole,
                 int &r_first_fraction, bool &r_fraction_zero)
{
    size_t i = 0, end = text.size();
    while (i < end && IsBlank(text[i]))
        i++;
    while (end > i && IsBlank(text[end - 1]))
        end--;
    r_negative = false;
    if (i < end && allow_sign && (text[i] == '-' || text[i] == '+')) r_negative = text[i++] == '-';
    if (i == end) return false;
    r_whole = 0;
    r_first_fraction = 0;
    r_fraction_zero = true;
    if (end - i > 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
    {
        for (i += 2; i < end; i++)
        {
            char c = text[i];
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0 || r_whole > 0xFFFFFFFFull) return false;
            r_whole = r_whole * 16 + uint64_t(digit);
        }
        return true;
    }
    bool digits = false;
    for (; i < end && text[i] >= '0' && text[i] <= '9'; i++)
    {
        if (r_whole <= 0xFFFFFFFFFull) r_whole = r_whole * 10 + uint64_t(text[i] - '0');
        digits = true;
    }
    if (i < end && text[i] == '.')
    {
        i++;
        bool first = true;
        for (; i < end && text[i] >= '0' && text[i] <= '9'; i++)
        {
            if (first) r_first_fraction = text[i] - '0';
            first = false;
            if (text[i] != '0') r_fraction_zero = false;
            digits = true;
        }
    }
    return digits && i == end;
}

} // namespace

bool RyMatchObjectName(RyNameRef name, const char *type_name, RyNameRef object_name)
{
    if (RyNameIsEqualToCaseless(name, object_name)) return true;
    RyStringRef text = RyNameGetString(name);
    RyStringRef own = RyNameGetString(object_name);
    size_t type_length = strlen(type_name);
    uint32_t length = RyStringGetLength(text);
    uint32_t own_length = RyStringGetLength(own);
    if (length != type_length + own_length + 3) return false;
    for (size_t i = 0; i < type_length; i++)
    {
        char16_t unit = RyStringGetCharAtIndex(text, uint32_t(i));
        char16_t lower = unit >= 'A' && unit <= 'Z' ? char16_t(unit + 32) : unit;
        if (lower != char16_t(type_name[i])) return false;
    }
    if (RyStringGetCharAtIndex(text, uint32_t(type_length)) != ' ' ||
        RyStringGetCharAtIndex(text, uint32_t(type_length + 1)) != '"' ||
        RyStringGetCharAtIndex(text, length - 1) != '"')
        return false;
    RyOwned<RyString> quoted;
    if (!RyStringCopySubstring(text, {uint32_t(type_length + 2), own_length}, quoted.out()))
    {
        RyErrorReset();
        return false;
    }
    return RyStringIsEqualTo(quoted, own, kRyStringOptionFolded);
}

bool RyParseRoundedInt16(RyStringRef string, int16_t &r_value)
{
    std::string text;
    bool negative, fraction_zero;
    uint64_t whole;
    int first;
    if (!NativeText(string, text) ||
        !ParseNumber(text, true, negative, whole, first, fraction_zero))
        return false;
    if (first >= 5) whole++;
    uint16_t bits = uint16_t(whole);
    r_value = int16_t(negative ? uint16_t(-bits) : bits);
    return true;
}

bool RyParseUInt32(RyStringRef string, uint32_t &r_value)
{
    std::string text;
    bool negative, fraction_zero;
    uint64_t whole;
    int first;
    if (!NativeText(string, text) ||
        !ParseNumber(text, false, negative, whole, first, fraction_zero))
        return false;
    if (!fraction_zero || whole > 0xFFFFFFFFull) return false;
    r_value = uint32_t(whole);
    return true;
}
