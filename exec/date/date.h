// The date and time engine of the script language and the script elements over it. Two tables
// of names and pictures (the fixed English one and one read from the user's locale), a small
// picture language that both writes and reads dates ("%A, %B %#d, %#Y"), the numbered forms
// scripts name (short date, long time, internet date, seconds, dateItems …), detection of the
// form of a given text, and conversions between local time, universal time and seconds since
// 1970. Dates run from 1970 to 3000; every failure is an answer of false, which the script
// elements turn into "invalid date" or a false test.
#pragma once

#include <cstdint>

#include "script/exec_context.h"

struct RyExecDate
{
    // Seven signed fields: full year, month 1-12, day 1-31, hour 0-23, minute and second 0-59,
    // zone offset in minutes east of UTC. A parsed record is universal with offset 0; records
    // given to pictures are local with the local offset.
    struct DateTimeRecord
    {
        int32_t year = 0;
        int32_t month = 0;
        int32_t day = 0;
        int32_t hour = 0;
        int32_t minute = 0;
        int32_t second = 0;
        int32_t zone = 0;
    };

    // The rows of a name table.
    enum NameRow : uint32_t
    {
        kWeekdayNames = 0,
        kAbbrevWeekdayNames = 7,
        kMonthNames = 14,
        kAbbrevMonthNames = 26,
        kShortDatePicture = 38,
        kAbbrevDatePicture = 39,
        kLongDatePicture = 40,
        kShortTime12Picture = 41,
        kLongTime12Picture = 42,
        kShortTime24Picture = 43,
        kLongTime24Picture = 44,
        kAMDesignator = 45,
        kPMDesignator = 46,
        kNameRowCount = 47,
    };

    // Weekdays Sunday first, months January first, then the pictures and designators; every
    // row a retained string once the table is built.
    struct NameTable
    {
        RyStringRef rows[kNameRowCount] = {};
    };

    // The numbers by which callers name a form. Adding kEnglishForm asks for the English table,
    // kSystemForm for the system table.
    enum FormatCode : int32_t
    {
        kFormNone = 0,
        kFormShort = 1,
        kFormAbbreviated = 2,
        kFormLong = 3,
        kFormInternet = 4,
        kFormSeconds = 5,
        kFormDateItems = 6,
        kFormTime = 7,
        kFormShortTime = 8,
        kFormAbbrevTime = 9,
        kFormLongTime = 10,
        kFormInternetTime = 11,
        kFormDate = 12,
        kFormAbbrevDate = 13,
        kFormLongDate = 14,
        kFormInternetDate = 15,
        kEnglishForm = 1000,
        kSystemForm = 2000,
    };

    // Found-field flags of a parse.
    enum FoundField : uint32_t
    {
        kFoundYear = 1,
        kFoundMonth = 2,
        kFoundDay = 4,
        kFoundHour = 8,
        kFoundMinute = 0x10,
        kFoundSecond = 0x20,
    };

    // The position in the text and the fields found so far; both carry across the pictures
    // matched in one parse.
    struct ParseState
    {
        uint32_t position = 0;
        uint32_t found = 0;
    };

    // Engine start-up builds the English table, shut-down releases it.
    static void InitializeFormats();
    // The engine's reset: twelvehourtime back to true and the English table built.
    static void ResetDefaults();
    static void FinalizeFormats();
    static const NameTable &GetEnglishNameTable();
    // The table of the user's locale, built on first use and kept for the process.
    static const NameTable &GetSystemNameTable();
    // Fills every row with the empty string, then the rows of the user's locale; a row the
    // locale cannot give stays empty. FreeNameTable releases every row.
    static void InitNameTable(NameTable &r_table);
    static void BuildSystemNameTable(NameTable &x_table);
    static void FreeNameTable(NameTable &x_table);
    // One item of the user's locale; the empty string when it cannot be read.
    [[nodiscard]] static bool GetLocaleString(uint32_t item, RyStringRef &r_string);
    // Windows date and time pictures ("dddd, MMMM d, yyyy", "h:mm tt") in the engine's picture
    // syntax ("%A, %B %#d, %Y", "%#I:%M %p").
    [[nodiscard]] static bool ConvertLocaleDatePicture(RyStringRef picture, RyStringRef &r_string);
    [[nodiscard]] static bool ConvertLocaleTimePicture(RyStringRef picture, RyStringRef &r_string);
    // The user's locale as a locale value of the foundation.
    [[nodiscard]] static bool CreateUserLocale(RyLocaleRef &r_locale);

    // The two constant pictures of the English table.
    static RyStringRef GetInternetPicture();
    static RyStringRef GetDateItemsPicture();

    // The table and picture of a form (a borrowed string, null for a form without one); true
    // for the time forms.
    static bool GetPictureForForm(RyExecContext &context, int32_t form, const NameTable *&r_table,
                                  RyStringRef &r_picture);

    // A value in the two forms (0: detect) as a universal record; the record is written only
    // on success.
    [[nodiscard]] static bool ParseDateTime(RyExecContext &context, RyValueRef value, int32_t form,
                                            int32_t second_form, DateTimeRecord &r_record);
    // A universal record in one or two forms; the value carries one reference.
    [[nodiscard]] static bool FormatDateTime(RyExecContext &context, const DateTimeRecord &record,
                                             int32_t form, int32_t second_form,
                                             RyValueRef &r_value);
    // Parse, format, then the context's text form of the answer.
    [[nodiscard]] static bool ConvertDateTime(RyExecContext &context, RyValueRef value,
                                              int32_t from_form, int32_t from_second_form,
                                              int32_t to_form, int32_t to_second_form,
                                              RyStringRef &r_string);

    // A local record through a picture of the table.
    [[nodiscard]] static bool FormatPicture(const NameTable &table, RyStringRef picture,
                                            const DateTimeRecord &record, RyStringRef &r_string);
    // Matches the picture in the text from the state's position; on success advances the
    // position, adds the found fields to the state and stores them (with the scanned zone, 0
    // when none) into the record; on failure changes neither.
    static bool MatchPicture(const NameTable &table, int32_t century_cutoff, bool lenient,
                             RyStringRef picture, RyStringRef text, ParseState &x_state,
                             DateTimeRecord &x_record);
    // The four time pictures leniently, long 12-hour, short 12-hour, long 24-hour, short
    // 24-hour: the English table's first when the table is another.
    static bool MatchAnyTimePicture(RyExecContext &context, const NameTable &table,
                                    RyStringRef text, ParseState &x_state,
                                    DateTimeRecord &x_record);

    // Conversions between local and universal records and seconds; false outside 1970-3000.
    [[nodiscard]] static bool GetLocalNow(DateTimeRecord &r_record);
    [[nodiscard]] static bool LocalToUniversal(const DateTimeRecord &local,
                                               DateTimeRecord &r_universal);
    [[nodiscard]] static bool UniversalToLocal(const DateTimeRecord &universal,
                                               DateTimeRecord &r_local);
    [[nodiscard]] static bool UniversalToSeconds(const DateTimeRecord &universal,
                                                 double &r_seconds);
    [[nodiscard]] static bool SecondsToUniversal(double seconds, DateTimeRecord &r_universal);

    // Carries out-of-range fields into the next larger ones; the zone is left alone.
    static void NormalizeDateTime(DateTimeRecord &x_record);
    static bool IsValidDateTime(const DateTimeRecord &record);
    // 1 for Sunday to 7 for Saturday.
    static int32_t ComputeWeekday(int32_t year, int32_t month, int32_t day);
    static bool IsLeapYear(int32_t year);
    static int32_t DaysInMonth(int32_t year, int32_t month);
    // An optional sign and at least one ASCII digit from the position, which it advances;
    // false, with the position unchanged, when there is no digit. Numbers beyond 32 bits stay
    // at the last value that fits.
    static bool ScanNumber(const char16_t *text, uint32_t length, uint32_t &x_position,
                           int32_t &r_number);

    // The clock: whole milliseconds, seconds and ticks (sixtieths) since 1970, and the same
    // with the fraction.
    static void EvalMilliseconds(RyExecContext &context, double &r_value);
    static void EvalSeconds(RyExecContext &context, double &r_value);
    static void EvalTicks(RyExecContext &context, double &r_value);
    static void GetMilliseconds(RyExecContext &context, double &r_value);
    static void GetSeconds(RyExecContext &context, double &r_value);
    static void GetTicks(RyExecContext &context, double &r_value);
    static void GetLongMilliseconds(RyExecContext &context, double &r_value);
    static void GetLongSeconds(RyExecContext &context, double &r_value);
    static void GetLongTicks(RyExecContext &context, double &r_value);

    // Today, now, the date picture and the names in a form word (0 none, 1 short,
    // 2 abbreviated, 3 long, 4 internet, plus 1000 english or 2000 system).
    static void EvalDate(RyExecContext &context, RyStringRef &r_string);
    static void EvalDateInForm(RyExecContext &context, int32_t form, RyStringRef &r_string);
    static void GetDateText(RyExecContext &context, int32_t form, RyStringRef &r_string);
    static void EvalTime(RyExecContext &context, RyStringRef &r_string);
    static void EvalTimeInForm(RyExecContext &context, int32_t form, RyStringRef &r_string);
    static void GetTimeText(RyExecContext &context, int32_t form, RyStringRef &r_string);
    static void EvalDateFormat(RyExecContext &context, RyStringRef &r_string);
    static void EvalDateFormatInForm(RyExecContext &context, int32_t form, RyStringRef &r_string);
    static void GetDateFormat(RyExecContext &context, int32_t form, RyStringRef &r_string);
    static void EvalMonthNames(RyExecContext &context, RyStringRef &r_string);
    static void EvalMonthNamesInForm(RyExecContext &context, int32_t form, RyStringRef &r_string);
    static void GetMonthNames(RyExecContext &context, int32_t form, RyStringRef &r_string);
    static void EvalWeekdayNames(RyExecContext &context, RyStringRef &r_string);
    static void EvalWeekdayNamesInForm(RyExecContext &context, int32_t form, RyStringRef &r_string);
    static void GetWeekdayNames(RyExecContext &context, int32_t form, RyStringRef &r_string);

    // Whether the value's text is a date between 1970 and 3000 in any form.
    static void EvalIsADate(RyExecContext &context, RyValueRef value, bool &r_result);
    static void EvalIsNotADate(RyExecContext &context, RyValueRef value, bool &r_result);

    // convert: on success the result is cleared and the answer is the converted text; on
    // failure the answer is the value's text and the result is "invalid date". The container
    // form hands the answer back for the node to store; the other puts it into "it".
    static void ExecConvertContainer(RyExecContext &context, RyValueRef value, int32_t from_form,
                                     int32_t from_second_form, int32_t to_form,
                                     int32_t to_second_form, RyStringRef &r_output);
    static void ExecConvert(RyExecContext &context, RyValueRef value, int32_t from_form,
                            int32_t from_second_form, int32_t to_form, int32_t to_second_form);

    // The engine-wide choice of the 12-hour time pictures; true at start-up.
    static void GetTwelveHourTime(RyExecContext &context, bool &r_value);
    static void SetTwelveHourTime(RyExecContext &context, bool value);
};
