// The two name tables and the choice of table and picture by form code. The English table is
// fixed text made at engine start-up; the system table is read once from the user's locale, its
// Windows-syntax pictures converted into the engine's picture language, and kept for the rest of
// the process, so that later changes of the locale settings are not seen.
#include "exec/date/internal.h"
#include "foundation/text/locale.h"
#include "platform/host/host_calendar.h"

namespace
{

// Rows are found by index, so the order must agree with the NameRow values: weekdays, months, date
// pictures, time pictures, then the two designators. The short date is marked "^" so that its year
// may be missing, the time pictures "!" so that their literals must be there.
const char *const kEnglishRows[RyExecDate::kNameRowCount] = {"Sunday",
                                                             "Monday",
                                                             "Tuesday",
                                                             "Wednesday",
                                                             "Thursday",
                                                             "Friday",
                                                             "Saturday",
                                                             "Sun",
                                                             "Mon",
                                                             "Tue",
                                                             "Wed",
                                                             "Thu",
                                                             "Fri",
                                                             "Sat",
                                                             "January",
                                                             "February",
                                                             "March",
                                                             "April",
                                                             "May",
                                                             "June",
                                                             "July",
                                                             "August",
                                                             "September",
                                                             "October",
                                                             "November",
                                                             "December",
                                                             "Jan",
                                                             "Feb",
                                                             "Mar",
                                                             "Apr",
                                                             "May",
                                                             "Jun",
                                                             "Jul",
                                                             "Aug",
                                                             "Sep",
                                                             "Oct",
                                                             "Nov",
                                                             "Dec",
                                                             "^%#m/%#d/%y",
                                                             "%a, %b %#d, %#Y",
                                                             "%A, %B %#d, %#Y",
                                                             "!%#I:%M %p",
                                                             "!%#I:%M:%S %p",
                                                             "!%H:%M",
                                                             "!%H:%M:%S",
                                                             "AM",
                                                             "PM"};

RyExecDate::NameTable s_english;
// Tells whether the rows hold strings; FinalizeFormats clears it, so the table can be built again.
bool s_english_built = false;
RyExecDate::NameTable s_system;
bool s_system_built = false;

// Windows numbers its day names Monday first; the table starts on Sunday.
uint32_t DayItem(uint32_t base, uint32_t weekday_index)
{
    // Sunday, index 0, takes the seventh item at base + 6; Monday, index 1, takes base itself, and
    // Saturday, index 6, takes base + 5.
    return weekday_index == 0 ? base + 6 : base + weekday_index - 1;
}

// Takes over the caller's reference to the string and releases the one the row held. The table
// must have been through InitNameTable first, or the release would act on whatever the row
// contained.
void SetRow(RyExecDate::NameTable &x_table, uint32_t row, RyStringRef string)
{
    RyValueRelease(x_table.rows[row]);
    x_table.rows[row] = string;
}

// A row made from a picture item: the prefix, then the item's conversion.
void SetPictureRow(RyExecDate::NameTable &x_table, uint32_t row, uint32_t item, bool time,
                   const char16_t *prefix)
{
    RyOwned<RyString> windows, converted;
    // A failure at any step returns before SetRow, so the row keeps its earlier value, which is
    // the empty string while the system table is being built.
    if (!RyExecDate::GetLocaleString(item, windows.out())) return;
    bool ok = time ? RyExecDate::ConvertLocaleTimePicture(windows, converted.out())
                   : RyExecDate::ConvertLocaleDatePicture(windows, converted.out());
    if (!ok) return;
    RyStringRef string;
    // The mark goes in front of the converted picture because the matcher looks for it only at the
    // first character.
    if (!ry_date::MakeString(prefix + ry_date::CharsOf(converted), string)) return;
    SetRow(x_table, row, string);
}

} // namespace

namespace ry_date
{

const char *EnglishRow(uint32_t row)
{
    return kEnglishRows[row];
}

// Gives a copy of the characters that can be indexed and changed without touching the string.
std::u16string CharsOf(RyStringRef string)
{
    std::u16string chars(RyStringGetLength(string), u'\0');
    if (!chars.empty()) RyStringGetChars(string, RyRange{0, uint32_t(chars.size())}, chars.data());
    return chars;
}

// On success the caller owns the new string. On failure the pending error is cleared, so the false
// result is the only sign of it, and a caller that can do without the string may simply go on.
bool MakeString(const std::u16string &chars, RyStringRef &r_string)
{
    if (RyStringCreateWithChars(chars.data(), uint32_t(chars.size()), r_string)) return true;
    RyErrorReset();
    return false;
}

const RyExecDate::NameTable &TableForForm(RyExecContext &context, int32_t form)
{
    // The higher bound is tested first, because a system form also passes the test for an English
    // one. A form below both leaves the choice to the context's flag.
    if (form >= RyExecDate::kSystemForm) return RyExecDate::GetSystemNameTable();
    if (form >= RyExecDate::kEnglishForm) return RyExecDate::GetEnglishNameTable();
    return context.HasFlag(kRyExecFlagUseSystemDate) ? RyExecDate::GetSystemNameTable()
                                                     : RyExecDate::GetEnglishNameTable();
}

} // namespace ry_date

void RyExecDate::InitializeFormats()
{
    // Makes repeated calls harmless: filling the table again would overwrite its rows without
    // releasing them.
    if (s_english_built) return;
    InitNameTable(s_english);
    for (uint32_t row = 0; row < kNameRowCount; row++)
    {
        RyStringRef string;
        // A row whose string cannot be made keeps the empty string from InitNameTable, and the
        // rest are still filled.
        if (RyStringCreateWithCString(kEnglishRows[row], string))
            SetRow(s_english, row, string);
        else
            RyErrorReset();
    }
    s_english_built = true;
}

// Leaves the rows null until the next build, so pictures and names borrowed from the English table
// must not be used after this.
void RyExecDate::FinalizeFormats()
{
    if (!s_english_built) return;
    FreeNameTable(s_english);
    s_english_built = false;
}

const RyExecDate::NameTable &RyExecDate::GetEnglishNameTable()
{
    // Code run before start-up (a fuzz target, a tool) still gets whole rows.
    if (!s_english_built) InitializeFormats();
    return s_english;
}

const RyExecDate::NameTable &RyExecDate::GetSystemNameTable()
{
    if (!s_system_built)
    {
        // The rows must hold the empty string before the build, since SetRow releases what it
        // replaces and items that fail are left as they are.
        InitNameTable(s_system);
        BuildSystemNameTable(s_system);
        s_system_built = true;
    }
    return s_system;
}

void RyExecDate::InitNameTable(NameTable &r_table)
{
    // Each row owns a reference of its own to the shared empty string, so readers need no null
    // check and SetRow and FreeNameTable can release every row alike.
    for (RyStringRef &row : r_table.rows)
        row = RyValueRetain(kRyEmptyString);
}

void RyExecDate::FreeNameTable(NameTable &x_table)
{
    for (RyStringRef &row : x_table.rows)
    {
        RyValueRelease(row);
        row = nullptr;
    }
}

void RyExecDate::BuildSystemNameTable(NameTable &x_table)
{
    // The new string passes straight to the row, which owns it from then on.
    auto set_item = [&x_table](uint32_t row, uint32_t item)
    {
        RyStringRef string;
        if (GetLocaleString(item, string)) SetRow(x_table, row, string);
    };
    for (uint32_t day = 0; day < 7; day++)
    {
        set_item(kWeekdayNames + day, DayItem(kHostLocaleDayName1, day));
        set_item(kAbbrevWeekdayNames + day, DayItem(kHostLocaleAbbrevDayName1, day));
    }
    for (uint32_t month = 0; month < 12; month++)
    {
        set_item(kMonthNames + month, kHostLocaleMonthName1 + month);
        set_item(kAbbrevMonthNames + month, kHostLocaleAbbrevMonthName1 + month);
    }
    // With "^", a date typed without its last field can still match. The long date has no mark, so
    // the caller's flag decides how strictly it is read.
    SetPictureRow(x_table, kShortDatePicture, kHostLocaleShortDate, false, u"^");
    SetPictureRow(x_table, kLongDatePicture, kHostLocaleLongDate, false, u"");
    // The abbreviated date is the long one with abbreviated names.
    std::u16string abbreviated = ry_date::CharsOf(x_table.rows[kLongDatePicture]);
    // Works on the finished long date row, so it must come after that row is set: "%A, %B %#d"
    // becomes "%a, %b %#d".
    for (char16_t &c : abbreviated)
        c = c == u'A' ? u'a' : c == u'B' ? u'b' : c;
    RyStringRef abbreviated_string;
    if (ry_date::MakeString(abbreviated, abbreviated_string))
        SetRow(x_table, kAbbrevDatePicture, abbreviated_string);
    // The "!" keeps time pictures strict even though MatchAnyTimePicture asks for lenient
    // matching.
    SetPictureRow(x_table, kShortTime12Picture, kHostLocaleShortTime, true, u"!");
    SetPictureRow(x_table, kLongTime12Picture, kHostLocaleTimeFormat, true, u"!");
    SetPictureRow(x_table, kShortTime24Picture, kHostLocaleTimeFormat, true, u"!");
    SetPictureRow(x_table, kLongTime24Picture, kHostLocaleTimeFormat, true, u"!");
    set_item(kAMDesignator, kHostLocaleAMDesignator);
    set_item(kPMDesignator, kHostLocalePMDesignator);
}

bool RyExecDate::GetLocaleString(uint32_t item, RyStringRef &r_string)
{
    // The first call, without a buffer, asks for the size and the second fills the buffer. Both
    // counts include the closing zero, so a text of five characters needs 6 and is cut back to 5.
    // An item the host cannot give ends up as an empty string, not as a failure.
    uint32_t needed = HostCalendarGetLocaleInfo(item, nullptr, 0);
    std::u16string buffer(needed, u'\0');
    uint32_t read = needed == 0 ? 0 : HostCalendarGetLocaleInfo(item, buffer.data(), needed);
    buffer.resize(read == 0 ? 0 : read - 1);
    return ry_date::MakeString(buffer, r_string);
}

bool RyExecDate::CreateUserLocale(RyLocaleRef &r_locale)
{
    return RyLocaleCreateForUser(r_locale);
}

RyStringRef RyExecDate::GetInternetPicture()
{
    return RySTR("!%a, %#d %b %Y %H:%M:%S %z");
}

RyStringRef RyExecDate::GetDateItemsPicture()
{
    // Every field is a plain number, so no name table affects the text: Tuesday 5 March 2024 at
    // 09:07:03 is written 2024,3,5,9,7,3,3, with the weekday last.
    return RySTR("!%#Y,%#m,%#d,%#H,%#M,%#S,%#w");
}

// Returns true for the forms that pick a time picture by the 12 or 24 hour setting, false for the
// others. A picture taken from a table is borrowed from its row, so the caller must retain it to
// keep it longer than the table's contents.
bool RyExecDate::GetPictureForForm(RyExecContext &context, int32_t form, const NameTable *&r_table,
                                   RyStringRef &r_picture)
{
    // Strips the table choice from the form and leaves the kind of date or time. This needs
    // kSystemForm to be a multiple of kEnglishForm, or system forms would land on the wrong case.
    int32_t base = form % kEnglishForm;
    // The internet and item forms use English names whatever the form or the context asks for, so
    // their text does not change with the user's locale.
    const NameTable &table =
        base == kFormInternet || base == kFormInternetDate || base == kFormDateItems
            ? GetEnglishNameTable()
            : ry_date::TableForForm(context, form);
    bool twelve = ry_date::TwelveHourTime();
    r_table = &table;
    switch (base)
    {
    case kFormInternet:
    case kFormInternetDate:
        r_picture = GetInternetPicture();
        return false;
    case kFormDateItems:
        r_picture = GetDateItemsPicture();
        return false;
    // The plain, short and abbreviated times share one picture; only the long time adds seconds in
    // the English table.
    case kFormTime:
    case kFormShortTime:
    case kFormAbbrevTime:
        r_picture = table.rows[twelve ? kShortTime12Picture : kShortTime24Picture];
        return true;
    case kFormLongTime:
        r_picture = table.rows[twelve ? kLongTime12Picture : kLongTime24Picture];
        return true;
    case kFormInternetTime:
    case kFormDate:
        r_picture = table.rows[kShortDatePicture];
        return false;
    case kFormAbbrevDate:
        r_picture = table.rows[kAbbrevDatePicture];
        return false;
    case kFormLongDate:
        r_picture = table.rows[kLongDatePicture];
        return false;
    // The table is still set for an unknown form, but the null picture makes MatchPicture return
    // false.
    default:
        r_picture = nullptr;
        return false;
    }
}
