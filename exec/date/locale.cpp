// Windows date and time pictures in the engine's picture syntax. Windows writes fields as runs
// of one letter ("dddd", "MM", "yyyy", "hh", "tt") and literal text between single quotes; a
// run with no counterpart is dropped. A "%" of literal text is doubled, so that it stays text
// instead of starting a directive.
#include "exec/date/internal.h"

namespace
{

// The directive of a run of one letter, empty when the run has none.
using RunMapper = std::u16string (*)(char16_t letter, size_t count);

std::u16string DateRun(char16_t letter, size_t count)
{
    static const char16_t *const kMonth[] = {u"%#m", u"%m", u"%b", u"%B"};
    static const char16_t *const kDay[] = {u"%#d", u"%d", u"%a", u"%A"};
    if (letter == u'M') return count <= 4 ? kMonth[count - 1] : u"";
    if (letter == u'd') return count <= 4 ? kDay[count - 1] : u"";
    if (count == 1) return u"%#y";
    if (count == 2) return u"%y";
    return count == 4 ? u"%Y" : u"";
}

std::u16string TimeRun(char16_t letter, size_t count)
{
    if (letter == u't') return u"%p";
    if (count > 2) return u"";
    const char16_t *directive = letter == u'H'   ? u"H"
                                : letter == u'h' ? u"I"
                                : letter == u'm' ? u"M"
                                                 : u"S";
    return (count == 1 ? u"%#" : u"%") + std::u16string(directive);
}

bool Convert(RyStringRef picture, const char16_t *letters, RunMapper map, RyStringRef &r_string)
{
    std::u16string in = ry_date::CharsOf(picture), out;
    auto literal = [&out](char16_t c)
    {
        out.push_back(c);
        if (c == u'%') out.push_back(u'%');
    };
    for (size_t i = 0; i < in.size();)
    {
        char16_t c = in[i];
        if (c == u'\'')
        {
            // Two quotes in a row give nothing; an unclosed quote makes the rest literal.
            size_t end = in.find(u'\'', i + 1);
            if (end == std::u16string::npos) end = in.size();
            for (size_t k = i + 1; k < end; k++)
                literal(in[k]);
            i = end + 1;
            continue;
        }
        if (std::u16string_view(letters).find(c) != std::u16string_view::npos)
        {
            size_t end = i;
            while (end < in.size() && in[end] == c)
                end++;
            out += map(c, end - i);
            i = end;
            continue;
        }
        literal(c);
        i++;
    }
    return ry_date::MakeString(out, r_string);
}

} // namespace

bool RyExecDate::ConvertLocaleDatePicture(RyStringRef picture, RyStringRef &r_string)
{
    return Convert(picture, u"Mdy", DateRun, r_string);
}

bool RyExecDate::ConvertLocaleTimePicture(RyStringRef picture, RyStringRef &r_string)
{
    return Convert(picture, u"Hhmst", TimeRun, r_string);
}
