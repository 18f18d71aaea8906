// The user's date names and patterns through ICU. Windows hands out its pictures in its own
// syntax ("dddd, MMMM d, yyyy", "h:mm tt"); the engine converts that syntax, so ICU's patterns
// are rewritten into it here: the weekday letters E, c and e become d runs, a day-period letter
// becomes "tt", a one-letter year (ICU's full year) becomes "yyyy", and fields Windows has no
// letter for (eras, zones, fractions) are dropped. The narrow and plain no-break spaces ICU puts
// before a day period become ordinary spaces, as Windows writes them.
#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/host/host_calendar.h"
#include "platform/host/host_locale.h"

namespace
{

// The environment's name cut before its codeset and modifier: "de_DE.UTF-8" is "de_DE".
icu::Locale UserLocale()
{
    std::string name = HostUserDefaultLocaleName();
    size_t cut = name.find_first_of(".@");
    if (cut != std::string::npos) name.resize(cut);
    return icu::Locale(name.c_str());
}

bool IsPatternLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The Windows form of a run of one ICU pattern letter; empty for fields Windows has no letter
// for.
std::u16string WindowsRun(char16_t letter, int32_t count)
{
    auto repeat = [](char16_t c, int32_t n) { return std::u16string(size_t(n), c); };
    switch (letter)
    {
    case u'y':
    case u'Y':
    case u'u':
        return count == 2 ? u"yy" : u"yyyy";
    case u'M':
    case u'L':
        return repeat(u'M', count > 4 ? 4 : count);
    case u'd':
        return repeat(u'd', count > 2 ? 2 : count);
    case u'E':
    case u'c':
    case u'e':
        return count >= 4 ? u"dddd" : u"ddd";
    case u'a':
    case u'b':
    case u'B':
        return u"tt";
    case u'h':
    case u'K':
        return repeat(u'h', count > 2 ? 2 : count);
    case u'H':
    case u'k':
        return repeat(u'H', count > 2 ? 2 : count);
    case u'm':
        return repeat(u'm', count > 2 ? 2 : count);
    case u's':
        return repeat(u's', count > 2 ? 2 : count);
    default:
        return std::u16string();
    }
}

// Quoted text stays quoted (both syntaxes quote alike); letters go through WindowsRun; the rest
// is copied. Spaces left at either end by a dropped field are trimmed.
std::u16string RewritePattern(const icu::UnicodeString &pattern)
{
    std::u16string out;
    int32_t length = pattern.length();
    for (int32_t i = 0; i < length;)
    {
        char16_t c = pattern.charAt(i);
        if (c == u'\'')
        {
            int32_t end = i + 1;
            while (end < length && pattern.charAt(end) != u'\'')
                end++;
            for (int32_t k = i; k < end && k < length; k++)
                out.push_back(pattern.charAt(k));
            if (end < length) out.push_back(u'\'');
            i = end + 1;
            continue;
        }
        if (IsPatternLetter(c))
        {
            int32_t end = i;
            while (end < length && pattern.charAt(end) == c)
                end++;
            out += WindowsRun(c, end - i);
            i = end;
            continue;
        }
        out.push_back(c == u'\u202F' || c == u'\u00A0' ? u' ' : c);
        i++;
    }
    size_t first = out.find_first_not_of(u' ');
    if (first == std::u16string::npos) return std::u16string();
    size_t last = out.find_last_not_of(u' ');
    return out.substr(first, last - first + 1);
}

std::u16string PatternOf(icu::DateFormat *format)
{
    std::unique_ptr<icu::DateFormat> owner(format);
    auto *simple = dynamic_cast<icu::SimpleDateFormat *>(format);
    if (simple == nullptr) return std::u16string();
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return RewritePattern(pattern);
}

std::u16string TextOf(const icu::UnicodeString &text)
{
    return std::u16string(text.getBuffer(), size_t(text.length()));
}

// Windows numbers its weekdays Monday first; ICU's arrays start at index 1 with Sunday.
int32_t IcuWeekday(uint32_t windows_index)
{
    return windows_index == 6 ? 1 : int32_t(windows_index) + 2;
}

bool ReadItem(uint32_t item, std::u16string &r_text)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = UserLocale();
    if (item == kHostLocaleShortDate || item == kHostLocaleLongDate ||
        item == kHostLocaleShortTime || item == kHostLocaleTimeFormat)
    {
        icu::DateFormat *format = nullptr;
        if (item == kHostLocaleShortDate)
            format = icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale);
        else if (item == kHostLocaleLongDate)
            format = icu::DateFormat::createDateInstance(icu::DateFormat::kFull, locale);
        else if (item == kHostLocaleShortTime)
            format = icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale);
        else
            format = icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale);
        if (format == nullptr) return false;
        r_text = PatternOf(format);
        return true;
    }
    icu::DateFormatSymbols symbols(locale, status);
    if (U_FAILURE(status)) return false;
    int32_t count = 0;
    const icu::UnicodeString *names = nullptr;
    int32_t index = 0;
    if (item == kHostLocaleAMDesignator || item == kHostLocalePMDesignator)
    {
        names = symbols.getAmPmStrings(count);
        index = item == kHostLocaleAMDesignator ? 0 : 1;
    }
    else if (item >= kHostLocaleDayName1 && item <= kHostLocaleDayName7)
    {
        names = symbols.getWeekdays(count);
        index = IcuWeekday(item - kHostLocaleDayName1);
    }
    else if (item >= kHostLocaleAbbrevDayName1 && item <= kHostLocaleAbbrevDayName7)
    {
        names = symbols.getShortWeekdays(count);
        index = IcuWeekday(item - kHostLocaleAbbrevDayName1);
    }
    else if (item >= kHostLocaleMonthName1 && item <= kHostLocaleMonthName12)
    {
        names = symbols.getMonths(count);
        index = int32_t(item - kHostLocaleMonthName1);
    }
    else if (item >= kHostLocaleAbbrevMonthName1 && item <= kHostLocaleAbbrevMonthName12)
    {
        names = symbols.getShortMonths(count);
        index = int32_t(item - kHostLocaleAbbrevMonthName1);
    }
    else
        return false;
    if (names == nullptr || index >= count) return false;
    r_text = TextOf(names[index]);
    return true;
}

} // namespace

uint32_t HostCalendarGetLocaleInfo(uint32_t item, char16_t *r_buffer, uint32_t size)
{
    std::u16string text;
    if (!ReadItem(item, text)) return 0;
    uint32_t needed = uint32_t(text.size()) + 1;
    if (size == 0) return needed;
    if (r_buffer == nullptr || size < needed) return 0;
    std::memcpy(r_buffer, text.data(), text.size() * sizeof(char16_t));
    r_buffer[text.size()] = u'\0';
    return needed;
}
