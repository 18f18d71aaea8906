// The internet date without the picture language: servers, mail and log lines exchange these
// texts by the million, so writing one is plain arithmetic into a byte buffer and reading one
// walks its fixed shape once. Both give exactly what the internet picture gives; a text of
// another shape (extra spaces, a two-digit year, a name in another script) is left to the
// picture language, which alone knows its forgiving rules.
#include "exec/date/internal.h"
#include "foundation/strings/strings.h"

namespace
{

using Record = RyExecDate::DateTimeRecord;

// Wraps into 0..modulus-1 for negative fields too, as the picture language does.
uint32_t Wrapped(int32_t value, int32_t modulus)
{
    int32_t r = value % modulus;
    return uint32_t(r < 0 ? r + modulus : r);
}

uint32_t AppendName(uint32_t row, char *r_chars)
{
    const char *name = ry_date::EnglishRow(row);
    uint32_t n = 0;
    for (; name[n] != 0; n++)
        r_chars[n] = name[n];
    return n;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

// Three ASCII letters folded to lower case as one number, for names compared in any case.
uint32_t LetterKey(const char *letters)
{
    return uint32_t(uint8_t(AsciiLower(letters[0]))) << 16 |
           uint32_t(uint8_t(AsciiLower(letters[1]))) << 8 | uint8_t(AsciiLower(letters[2]));
}

// The keys of the English abbreviations, weekdays Sunday first then months January first.
struct NameKeys
{
    uint32_t keys[19];
};

const NameKeys &AbbreviationKeys()
{
    static const NameKeys s_keys = []
    {
        NameKeys keys{};
        for (uint32_t k = 0; k < 7; k++)
            keys.keys[k] = LetterKey(ry_date::EnglishRow(RyExecDate::kAbbrevWeekdayNames + k));
        for (uint32_t k = 0; k < 12; k++)
            keys.keys[7 + k] = LetterKey(ry_date::EnglishRow(RyExecDate::kAbbrevMonthNames + k));
        return keys;
    }();
    return s_keys;
}

// The index among count keys from the first that the text's three letters match, in any case.
bool MatchThreeLetters(const char *text, uint32_t first, uint32_t count, int32_t &r_index)
{
    uint32_t key = LetterKey(text);
    const uint32_t *keys = AbbreviationKeys().keys + first;
    for (uint32_t k = 0; k < count; k++)
        if (keys[k] == key)
        {
            r_index = int32_t(k);
            return true;
        }
    return false;
}

int32_t Digits(const char *text, uint32_t count)
{
    int32_t value = 0;
    for (uint32_t k = 0; k < count; k++)
        value = value * 10 + (text[k] - '0');
    return value;
}

// Two digits then the separator, as in "12:".
bool TwoDigitsThen(const char *text, char separator, int32_t &r_value)
{
    if (!IsDigit(text[0]) || !IsDigit(text[1]) || text[2] != separator) return false;
    r_value = Digits(text, 2);
    return true;
}

} // namespace

namespace ry_date
{

uint32_t FormatDecimal(int64_t value, int32_t width, bool plus, char *r_chars)
{
    uint32_t n = 0;
    uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    if (value < 0)
        r_chars[n++] = '-';
    else if (plus)
        r_chars[n++] = '+';
    char digits[20];
    int32_t count = 0;
    do
    {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    for (int32_t pad = width - int32_t(n) - count; pad > 0; pad--)
        r_chars[n++] = '0';
    while (count > 0)
        r_chars[n++] = digits[--count];
    return n;
}

uint32_t WriteInternetDate(const Record &local, char *r_chars)
{
    // "%a, %#d %b %Y %H:%M:%S %z"
    uint32_t n = 0;
    int32_t weekday = RyExecDate::ComputeWeekday(local.year, local.month, local.day);
    n += AppendName(RyExecDate::kAbbrevWeekdayNames + Wrapped(weekday - 1, 7), r_chars + n);
    r_chars[n++] = ',';
    r_chars[n++] = ' ';
    n += FormatDecimal(local.day, 0, false, r_chars + n);
    r_chars[n++] = ' ';
    n += AppendName(RyExecDate::kAbbrevMonthNames + Wrapped(local.month - 1, 12), r_chars + n);
    r_chars[n++] = ' ';
    n += FormatDecimal(local.year, 4, false, r_chars + n);
    r_chars[n++] = ' ';
    n += FormatDecimal(local.hour, 2, false, r_chars + n);
    r_chars[n++] = ':';
    n += FormatDecimal(local.minute, 2, false, r_chars + n);
    r_chars[n++] = ':';
    n += FormatDecimal(local.second, 2, false, r_chars + n);
    r_chars[n++] = ' ';
    // Minutes east as hours and minutes: -330 is -0530.
    int32_t zone = int32_t(int64_t(local.zone) + (local.zone / 60) * 40);
    n += FormatDecimal(zone, 5, true, r_chars + n);
    return n;
}

bool ScanInternetDate(RyStringRef text, Record &r_record)
{
    // "Sun, 1 Jan 2000 00:00:00 +0000" is 30 characters, with a two-digit day 31.
    uint32_t length = RyStringGetLength(text);
    if (length != 30 && length != 31) return false;
    // A copy of the characters, so that the text's storage stays as it is; code points above
    // ASCII fold in ways only the foundation's comparison knows.
    char chars[31];
    if (RyStringIsNative(text))
        RyStringGetNativeChars(text, RyRange{0, length}, chars);
    else
    {
        char16_t units[31];
        RyStringGetChars(text, RyRange{0, length}, units);
        for (uint32_t k = 0; k < length; k++)
            chars[k] = units[k] < 0x80 ? char(units[k]) : char(0x80);
    }
    for (uint32_t k = 0; k < length; k++)
        if (static_cast<unsigned char>(chars[k]) >= 0x80) return false;
    Record record;
    int32_t index;
    if (!MatchThreeLetters(chars, 0, 7, index) || chars[3] != ',' || chars[4] != ' ' ||
        !IsDigit(chars[5]))
        return false;
    uint32_t p = 6;
    if (length == 31)
    {
        if (!IsDigit(chars[6])) return false;
        p = 7;
    }
    record.day = Digits(chars + 5, p - 5);
    if (chars[p] != ' ' || !MatchThreeLetters(chars + p + 1, 7, 12, index) || chars[p + 4] != ' ')
        return false;
    record.month = index + 1;
    const char *rest = chars + p + 5;
    // "2000 00:00:00 +0000"
    for (uint32_t k : {0u, 1u, 2u, 3u, 15u, 16u, 17u, 18u})
        if (!IsDigit(rest[k])) return false;
    if (rest[4] != ' ' || !TwoDigitsThen(rest + 5, ':', record.hour) ||
        !TwoDigitsThen(rest + 8, ':', record.minute) ||
        !TwoDigitsThen(rest + 11, ' ', record.second) || (rest[14] != '+' && rest[14] != '-'))
        return false;
    record.year = Digits(rest, 4);
    int32_t offset = Digits(rest + 15, 4);
    if (rest[14] == '-') offset = -offset;
    record.zone = offset - (offset / 100) * 40;
    r_record = record;
    return true;
}

} // namespace ry_date
