// The script elements that read the clock and work with dates: thin callers of the date
// engine. The clock functions and the name lists never fail; convert and the date test turn the
// engine's false into "invalid date" or a false answer.
#include <cmath>

#include "exec/date/internal.h"
#include "objects/system/facade.h"

namespace
{

// Engine-wide, true at start-up: the 12-hour time pictures over the 24-hour ones.
bool s_twelve_hour_time = true;

double Clock()
{
    // The clock counts in seconds and keeps its fraction, so callers scale by 1000 or 60 before
    // they round.
    return RySystemGetCurrentTime();
}

// Today or now through one row (or the internet picture), the empty text when the clock cannot
// be read.
void FormatNow(const RyExecDate::NameTable &table, RyStringRef picture, RyStringRef &r_string)
{
    // A failed clock read short-circuits, so an unfilled record is never formatted.
    RyExecDate::DateTimeRecord now;
    if (RyExecDate::GetLocalNow(now) && RyExecDate::FormatPicture(table, picture, now, r_string))
        return;
    // Retained because the caller receives a reference of its own on this path, as it does for a
    // newly made string.
    r_string = RyValueRetain(kRyEmptyString);
}

void JoinLines(const std::u16string *lines, size_t count, RyStringRef &r_string)
{
    std::u16string out;
    for (size_t k = 0; k < count; k++)
    {
        // The break goes before each line but the first, so the text has no trailing newline.
        if (k != 0) out.push_back(u'\n');
        out += lines[k];
    }
    if (!ry_date::MakeString(out, r_string)) r_string = RyValueRetain(kRyEmptyString);
}

// The rows' names one per line, or the numbers 1 to count for the short form.
void NameLines(RyExecContext &context, int32_t form, uint32_t full_row, uint32_t abbrev_row,
               size_t count, RyStringRef &r_string)
{
    // Twelve slots fit the months, the longer of the two lists; a larger count would write past
    // the end.
    std::u16string lines[12];
    // The remainder drops the part of the form that picks a table and leaves the style: 1000 plus
    // kFormShort becomes kFormShort. TableForForm below still needs the whole form.
    int32_t base = form % RyExecDate::kEnglishForm;
    for (size_t k = 0; k < count; k++)
    {
        // The short form gives plain numbers, so no table is consulted.
        if (base == RyExecDate::kFormShort)
        {
            std::string number = std::to_string(k + 1);
            lines[k].assign(number.begin(), number.end());
            continue;
        }
        const RyExecDate::NameTable &table = ry_date::TableForForm(context, form);
        // The names of one kind sit in consecutive rows, so k = 2 from kAbbrevMonthNames is March.
        // Any style other than short or abbreviated gets the full names.
        uint32_t row = (base == RyExecDate::kFormAbbreviated ? abbrev_row : full_row) + uint32_t(k);
        lines[k] = ry_date::CharsOf(table.rows[row]);
    }
    JoinLines(lines, count, r_string);
}

// Failure is reported through the result, not as a script error, and r_output is filled on both
// paths.
void Convert(RyExecContext &context, RyValueRef value, int32_t from_form, int32_t from_second_form,
             int32_t to_form, int32_t to_second_form, RyStringRef &r_output)
{
    if (RyExecDate::ConvertDateTime(context, value, from_form, from_second_form, to_form,
                                    to_second_form, r_output))
    {
        // Clears the result so that an "invalid date" left by an earlier conversion is not taken
        // for this one.
        context.SetTheResultToEmpty();
        return;
    }
    // A value that is no date comes back unchanged as text; the null test must come first, since a
    // null value also ends up here.
    if (value == nullptr || !context.ConvertToString(value, r_output))
    {
        // The failed conversion's error is dropped, because "invalid date" already tells the
        // script.
        RyErrorReset();
        r_output = RyValueRetain(kRyEmptyString);
    }
    context.SetTheResultToStaticCString("invalid date");
}

} // namespace

namespace ry_date
{

// Gives the engine's other files read access to the flag, which is local to this one.
bool TwelveHourTime()
{
    return s_twelve_hour_time;
}

} // namespace ry_date

void RyExecDate::EvalMilliseconds(RyExecContext &, double &r_value)
{
    // Scaling comes before rounding: 12.3456 seconds give 12345, where rounding first would give
    // 12000.
    r_value = std::floor(Clock() * 1000);
}

void RyExecDate::EvalSeconds(RyExecContext &, double &r_value)
{
    r_value = std::floor(Clock());
}

void RyExecDate::EvalTicks(RyExecContext &, double &r_value)
{
    // A tick is a sixtieth of a second, so 12.5 seconds are 750 ticks.
    r_value = std::floor(Clock() * 60);
}

void RyExecDate::GetMilliseconds(RyExecContext &context, double &r_value)
{
    EvalMilliseconds(context, r_value);
}

void RyExecDate::GetSeconds(RyExecContext &context, double &r_value)
{
    EvalSeconds(context, r_value);
}

void RyExecDate::GetTicks(RyExecContext &context, double &r_value)
{
    EvalTicks(context, r_value);
}

void RyExecDate::GetLongMilliseconds(RyExecContext &, double &r_value)
{
    // The long variants skip the rounding: 12.3456 seconds stay 12345.6 milliseconds.
    r_value = Clock() * 1000;
}

void RyExecDate::GetLongSeconds(RyExecContext &, double &r_value)
{
    r_value = Clock();
}

void RyExecDate::GetLongTicks(RyExecContext &, double &r_value)
{
    r_value = Clock() * 60;
}

void RyExecDate::GetDateText(RyExecContext &context, int32_t form, RyStringRef &r_string)
{
    int32_t base = form % kEnglishForm;
    // The internet form ignores the chosen table and holds date and time together, so GetTimeText
    // answers the same text for it.
    if (base == kFormInternet)
        return FormatNow(GetEnglishNameTable(), GetInternetPicture(), r_string);
    const NameTable &table = ry_date::TableForForm(context, form);
    // Every style not named here, kFormNone among them, falls through to the short picture.
    NameRow row = base == kFormAbbreviated ? kAbbrevDatePicture
                  : base == kFormLong      ? kLongDatePicture
                                           : kShortDatePicture;
    FormatNow(table, table.rows[row], r_string);
}

void RyExecDate::GetTimeText(RyExecContext &context, int32_t form, RyStringRef &r_string)
{
    int32_t base = form % kEnglishForm;
    if (base == kFormInternet)
        return FormatNow(GetEnglishNameTable(), GetInternetPicture(), r_string);
    const NameTable &table = ry_date::TableForForm(context, form);
    bool twelve = s_twelve_hour_time;
    // Times have two lengths where dates have three, so the abbreviated style takes the short
    // picture.
    NameRow row = base == kFormLong ? (twelve ? kLongTime12Picture : kLongTime24Picture)
                                    : (twelve ? kShortTime12Picture : kShortTime24Picture);
    FormatNow(table, table.rows[row], r_string);
}

void RyExecDate::GetDateFormat(RyExecContext &, int32_t form, RyStringRef &r_string)
{
    // The context is not asked here: forms from 1000 to 1999 read the English table and all others
    // the system one, whatever usesystemdate says.
    bool english = form >= kEnglishForm && form < kSystemForm;
    const NameTable &table = english ? GetEnglishNameTable() : GetSystemNameTable();
    int32_t base = form % kEnglishForm;
    NameRow row = base == kFormAbbreviated ? kAbbrevDatePicture
                  : base == kFormLong      ? kLongDatePicture
                                           : kShortDatePicture;
    // Works on a copy, so the erase below leaves the table's row as it was.
    std::u16string picture = ry_date::CharsOf(table.rows[row]);
    // At most one leading mark is removed, so "!%d" is answered as "%d"; the empty test guards the
    // first index.
    if (!picture.empty() && (picture[0] == u'!' || picture[0] == u'^')) picture.erase(0, 1);
    if (!ry_date::MakeString(picture, r_string)) r_string = RyValueRetain(kRyEmptyString);
}

void RyExecDate::GetMonthNames(RyExecContext &context, int32_t form, RyStringRef &r_string)
{
    NameLines(context, form, kMonthNames, kAbbrevMonthNames, 12, r_string);
}

void RyExecDate::GetWeekdayNames(RyExecContext &context, int32_t form, RyStringRef &r_string)
{
    // Seven rows, matching the weekday rows of the table.
    NameLines(context, form, kWeekdayNames, kAbbrevWeekdayNames, 7, r_string);
}

void RyExecDate::EvalDate(RyExecContext &context, RyStringRef &r_string)
{
    GetDateText(context, kFormNone, r_string);
}

void RyExecDate::EvalDateInForm(RyExecContext &context, int32_t form, RyStringRef &r_string)
{
    GetDateText(context, form, r_string);
}

void RyExecDate::EvalTime(RyExecContext &context, RyStringRef &r_string)
{
    GetTimeText(context, kFormNone, r_string);
}

void RyExecDate::EvalTimeInForm(RyExecContext &context, int32_t form, RyStringRef &r_string)
{
    GetTimeText(context, form, r_string);
}

void RyExecDate::EvalDateFormat(RyExecContext &context, RyStringRef &r_string)
{
    GetDateFormat(context, kFormNone, r_string);
}

void RyExecDate::EvalDateFormatInForm(RyExecContext &context, int32_t form, RyStringRef &r_string)
{
    GetDateFormat(context, form, r_string);
}

void RyExecDate::EvalMonthNames(RyExecContext &context, RyStringRef &r_string)
{
    GetMonthNames(context, kFormNone, r_string);
}

void RyExecDate::EvalMonthNamesInForm(RyExecContext &context, int32_t form, RyStringRef &r_string)
{
    GetMonthNames(context, form, r_string);
}

void RyExecDate::EvalWeekdayNames(RyExecContext &context, RyStringRef &r_string)
{
    GetWeekdayNames(context, kFormNone, r_string);
}

void RyExecDate::EvalWeekdayNamesInForm(RyExecContext &context, int32_t form, RyStringRef &r_string)
{
    GetWeekdayNames(context, form, r_string);
}

void RyExecDate::EvalIsADate(RyExecContext &context, RyValueRef value, bool &r_result)
{
    RyOwned<RyString> text, seconds;
    // The test runs on the value's text; a value with no text form is simply not a date, and an
    // empty text fails later in ParseDateTime.
    if (value == nullptr || !context.ConvertToString(value, text.out()))
    {
        RyErrorReset();
        r_result = false;
        return;
    }
    // Detection reads the text, and seconds serve as the target because they need no picture. The
    // seconds themselves are discarded; only success counts.
    r_result = ConvertDateTime(context, RyValueOf(text.get()), kFormNone, kFormNone, kFormSeconds,
                               kFormNone, seconds.out());
}

void RyExecDate::EvalIsNotADate(RyExecContext &context, RyValueRef value, bool &r_result)
{
    bool is_date;
    // EvalIsADate sets its answer on every path, so is_date needs no initial value.
    EvalIsADate(context, value, is_date);
    // A null or unconvertible value therefore answers true here.
    r_result = !is_date;
}

void RyExecDate::ExecConvertContainer(RyExecContext &context, RyValueRef value, int32_t from_form,
                                      int32_t from_second_form, int32_t to_form,
                                      int32_t to_second_form, RyStringRef &r_output)
{
    // The output goes back to the caller, and "it" is left alone, unlike in ExecConvert.
    Convert(context, value, from_form, from_second_form, to_form, to_second_form, r_output);
}

void RyExecDate::ExecConvert(RyExecContext &context, RyValueRef value, int32_t from_form,
                             int32_t from_second_form, int32_t to_form, int32_t to_second_form)
{
    RyOwned<RyString> output;
    Convert(context, value, from_form, from_second_form, to_form, to_second_form, output.out());
    // Set after failure as well, so "it" then holds the original text, or the empty string if
    // there was none.
    context.SetItToValue(RyValueOf(output.get()));
}

void RyExecDate::ResetDefaults()
{
    // The flag outlives any single script run, so it has to be put back to its start-up value
    // explicitly.
    s_twelve_hour_time = true;
    InitializeFormats();
}

void RyExecDate::GetTwelveHourTime(RyExecContext &, bool &r_value)
{
    r_value = s_twelve_hour_time;
}

void RyExecDate::SetTwelveHourTime(RyExecContext &, bool value)
{
    // Applies to every context at once, and the next GetTimeText call already follows it.
    s_twelve_hour_time = value;
}
