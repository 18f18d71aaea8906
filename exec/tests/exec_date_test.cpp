/*
 * Checks date arithmetic, parsing, formatting and conversion against tables of fixed cases. The
 * calendar tests call the static routines directly, with no context or time zone. The tests on
 * ExecDate run in New York time: a text is parsed to a universal record, and the expected local
 * fields go through LocalToUniversal before the two are compared as text. Expected values in
 * seconds and in internet form therefore depend on that zone's offset, which is five hours behind
 * universal time in January.
 */
#include <cmath>

#include "exec/tests/exec_date_support.h"

namespace
{

using Date = RyExecDate;

TEST(ExecDateCalendar, LeapYearsAndMonthLengths)
{
    EXPECT_TRUE(Date::IsLeapYear(2004));
    EXPECT_TRUE(Date::IsLeapYear(2000));
    EXPECT_FALSE(Date::IsLeapYear(1900));
    EXPECT_FALSE(Date::IsLeapYear(2003));
    EXPECT_EQ(Date::DaysInMonth(2004, 2), 29);
    EXPECT_EQ(Date::DaysInMonth(2100, 2), 28);
    EXPECT_EQ(Date::DaysInMonth(2003, 4), 30);
    // Weekdays count from 1 for Sunday, so Thursday 1 January 2004 is 5 and Tuesday 29 February
    // 2000 is 3.
    EXPECT_EQ(Date::ComputeWeekday(2004, 1, 1), 5);
    EXPECT_EQ(Date::ComputeWeekday(1970, 1, 1), 5);
    EXPECT_EQ(Date::ComputeWeekday(2000, 2, 29), 3);
}

// Each bad row breaks one field, so a failure points at the check for that field. The bounds are
// strict: hour 24 and second 60 are refused, not carried over.
TEST(ExecDateCalendar, Validity)
{
    struct Row
    {
        const char *name;
        DateRecord record;
        bool valid;
    };
    const Row rows[] = {
        {"ordinary", Fields(2004, 1, 1, 23, 59, 59), true},
        {"leap day", Fields(2004, 2, 29), true},
        {"no leap day", Fields(2003, 2, 29), false},
        {"month 13", Fields(2004, 13, 1), false},
        {"day 0", Fields(2004, 1, 0), false},
        {"hour 24", Fields(2004, 1, 1, 24), false},
        {"second 60", Fields(2004, 1, 1, 0, 0, 60), false},
        {"negative minute", Fields(2004, 1, 1, 0, -1), false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Date::IsValidDateTime(row.record), row.valid) << row.name;
}

TEST(ExecDateCalendar, NormalisationCarriesEachFieldIntoTheNext)
{
    struct Row
    {
        const char *name;
        DateRecord in, out;
    };
    // Carries run from seconds up to years and round downwards. Second -61 is two minutes back
    // plus 59 seconds, which gives 23:58:59 on the day before. 30 February 2004 at 25:00 first
    // becomes 1 March at 25:00, then 2 March at 01:00. Month 0 is December of the year before, so
    // month -12 is December two years back. In the saturating row the extra day moves 31 December
    // to 1 January, but the year stays at INT32_MAX instead of overflowing.
    const Row rows[] = {
        {"day 32 of January", Fields(2004, 1, 32), Fields(2004, 2, 1)},
        {"30 February at 25:00", Fields(2004, 2, 30, 25), Fields(2004, 3, 2, 1)},
        {"second -1", Fields(2004, 1, 1, 0, 0, -1), Fields(2003, 12, 31, 23, 59, 59)},
        {"second -61", Fields(2004, 1, 1, 0, 0, -61), Fields(2003, 12, 31, 23, 58, 59)},
        {"month 0", Fields(2004, 0, 15), Fields(2003, 12, 15)},
        {"month -12", Fields(2004, -12, 1), Fields(2002, 12, 1)},
        {"month 25", Fields(2004, 25, 1), Fields(2006, 1, 1)},
        {"day 0 of March in a leap year", Fields(2004, 3, 0), Fields(2004, 2, 29)},
        {"minute 1500", Fields(2004, 1, 1, 0, 1500), Fields(2004, 1, 2, 1, 0)},
        {"a million days", Fields(2000, 1, 1000000), Fields(4737, 11, 27)},
        {"year saturates", Fields(INT32_MAX, 12, 31, 0, 0, 86400),
         Fields(INT32_MAX, 1, 1, 0, 0, 0)},
        {"zone untouched", Fields(2004, 1, 1, 0, 0, 0, 330), Fields(2004, 1, 1, 0, 0, 0, 330)},
    };
    for (const Row &row : rows)
    {
        // Normalisation works in place, so it is given a copy and the row stays constant.
        DateRecord record = row.in;
        Date::NormalizeDateTime(record);
        EXPECT_EQ(FieldsText(record), FieldsText(row.out)) << row.name;
    }
}

TEST(ExecDateCalendar, ScanNumber)
{
    struct Row
    {
        const char16_t *text;
        bool scanned;
        int32_t number;
        uint32_t end;
    };
    // A number is an optional sign followed by ASCII digits, with no leading space; the
    // Arabic-Indic digit U+0661 is refused. A scan that fails leaves position and number at their
    // starting 0, even after a lone "+". Eleven nines clamp to INT32_MAX, yet the position still
    // moves past all 11 digits.
    const Row rows[] = {
        {u"42x", true, 42, 2},    {u"-0500", true, -500, 5},
        {u"+7", true, 7, 2},      {u"+", false, 0, 0},
        {u"x1", false, 0, 0},     {u" 1", false, 0, 0},
        {u"\u0661", false, 0, 0}, {u"99999999999", true, INT32_MAX, 11},
    };
    for (const Row &row : rows)
    {
        std::u16string text = row.text;
        uint32_t position = 0;
        int32_t number = 0;
        EXPECT_EQ(Date::ScanNumber(text.data(), uint32_t(text.size()), position, number),
                  row.scanned)
            << Utf8(text);
        EXPECT_EQ(number, row.number) << Utf8(text);
        EXPECT_EQ(position, row.end) << Utf8(text);
    }
}

class ExecDate : public DateTest
{
  protected:
    // The zone is a member, so it is set when the test object is built, before SetUp initialises
    // the formats, and is put back after TearDown.
    ZoneScope m_zone{"America/New_York"};
};

TEST_F(ExecDate, PicturesWriteEveryDirective)
{
    DateRecord local = Fields(2004, 1, 1, 0, 5, 9, -300);
    struct Row
    {
        const char *picture, *text;
    };
    // A # after the percent sign drops the leading zero, so %d gives 01 and %#d gives 1. A leading
    // "!" or "^" does not appear in the text, and neither an unknown directive nor a lone final
    // percent sign writes anything.
    const Row rows[] = {
        {"!%#I:%M %p", "12:05 AM"},
        {"%A %a %B %b", "Thursday Thu January Jan"},
        {"%d/%#d %m/%#m %y/%#y %Y", "01/1 01/1 04/4 2004"},
        {"%H %I %J %M %S %w", "00 12 00 05 09 5"},
        {"%z 100%%", "-0500 100%"},
        {"^%q%", ""},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Picture(row.picture, local), row.text) << row.picture;
    EXPECT_EQ(Picture("!%#I:%M %p", Fields(2004, 1, 1, 12, 0)), "12:00 PM");
    EXPECT_EQ(Picture("%J %p", Fields(2004, 1, 1, 23, 0)), "11 PM");
    // The zone's minutes are split into hours and minutes: 330 is 5 * 60 + 30, hence +0530.
    EXPECT_EQ(Picture("%z", Fields(2004, 1, 1, 0, 0, 0, 330)), "+0530");
    EXPECT_EQ(Picture("%y", Fields(2000, 1, 1)), "00");
}

TEST_F(ExecDate, DetectedTextsInTheEnglishTable)
{
    // A text without a year or a date takes the missing parts from the present day, so the
    // expected fields are built from the local time read here.
    DateRecord now;
    ASSERT_TRUE(Date::GetLocalNow(now));
    struct Row
    {
        const char16_t *text;
        std::optional<DateRecord> local;
    };
    // With the cutoff at 35, year 34 is read as 2034, while 35 falls in 1935, before the 1970
    // start of the range, and gives no date. Date and time may come in either order, but a second
    // date or any text left over refuses the whole.
    const Row rows[] = {
        {u"1/5/04", Fields(2004, 1, 5)},
        {u"1/5/34", Fields(2034, 1, 5)},
        {u"1/5/35", std::nullopt},
        {u"1/5/2004", Fields(2004, 1, 5)},
        {u"January 5, 2004", Fields(2004, 1, 5)},
        {u"Monday, January 5, 2004", Fields(2004, 1, 5)},
        {u"mon, jan 5, 2004", Fields(2004, 1, 5)},
        {u"Jan 5, 2004", Fields(2004, 1, 5)},
        {u"5/1", Fields(now.year, 5, 1)},
        {u"10:30 PM", Fields(now.year, now.month, now.day, 22, 30)},
        {u"10:30", Fields(now.year, now.month, now.day, 10, 30)},
        {u"12:15:07 am", Fields(now.year, now.month, now.day, 0, 15, 7)},
        {u"1/5/04 10:30 PM", Fields(2004, 1, 5, 22, 30)},
        {u"10:30 PM 1/5/04", Fields(2004, 1, 5, 22, 30)},
        {u"2/30/04", std::nullopt},
        {u"1/5/04 10:30 PM x", std::nullopt},
        {u"1/5/04 1/6/04", std::nullopt},
        {u"25:00", std::nullopt},
        {u"hello", std::nullopt},
        {u"", std::nullopt},
    };
    for (const Row &row : rows)
    {
        std::optional<DateRecord> parsed = Parse(row.text);
        // The assertion stops the test on a mismatch, so row.local surely holds a record when it
        // is dereferenced below.
        ASSERT_EQ(parsed.has_value(), row.local.has_value()) << Utf8(row.text);
        if (parsed)
        {
            // Parsing answers universal time, so the expected local fields are converted first:
            // midnight on 5 January 2004 in New York is 05:00 universal time.
            EXPECT_EQ(FieldsText(*parsed), FieldsText(Universal(*row.local))) << Utf8(row.text);
        }
    }
}

TEST_F(ExecDate, CenturyCutoffComesFromTheContext)
{
    // With the cutoff raised to 50, year 45 falls below it and is read as 2045.
    m_context.SetCenturyCutoff(50);
    std::optional<DateRecord> parsed = Parse(u"1/5/45");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->year, 2045);
    m_context.SetCenturyCutoff(35);
}

TEST_F(ExecDate, SecondsDateItemsAndInternetDates)
{
    struct Row
    {
        const char *name;
        const char16_t *text;
        int32_t form;
        std::optional<double> seconds;
    };
    // Internet dates are moved by their own offset: 12:00 at -0500 is 17:00 universal time, or
    // 1072976400. The range is checked after that move, so 19:00 on 31 December 1969 at -0500 is
    // second 0 and valid. Dateitems are local and get normalised, so day 32 of January becomes 1
    // February, while an internet date with day 32 is refused. The dateitems' last item, the
    // weekday, does not affect the result: 0 is accepted for a Sunday and other days alike.
    const Row rows[] = {
        {"zero", u"0", 0, 0},
        {"last second of 3000", u"32535215999", 0, 32535215999.0},
        {"broken down but not made again", u"32535244799", 0, std::nullopt},
        {"negative", u"-1", 0, std::nullopt},
        {"fraction rounds", u"1.5", 0, 2},
        {"seconds form", u"86400", Date::kFormSeconds, 86400},
        {"seconds form needs a number", u"1/5/04", Date::kFormSeconds, std::nullopt},
        {"internet with offset", u"Thu, 01 Jan 2004 12:00:00 -0500", 0, 1072976400},
        {"internet half-hour zone", u"Thu, 01 Jan 2004 12:00:00 +0530", 0, 1072938600},
        {"internet in GMT", u"Thu, 01 Jan 2004 12:00:00 GMT", 0, std::nullopt},
        {"internet form", u"Thu, 1 Jan 2004 12:00:00 +0000", Date::kFormInternetDate, 1072958400},
        {"internet day 32", u"Thu, 32 Jan 2004 12:00:00 +0000", 0, std::nullopt},
        {"internet after 3000", u"Mon, 1 Jan 3001 00:00:00 +0000", 0, std::nullopt},
        {"internet before 1970", u"Wed, 31 Dec 1969 23:59:59 +0000", 0, std::nullopt},
        {"internet 1969 in a zone west", u"Wed, 31 Dec 1969 19:00:00 -0500", 0, 0},
        {"dateitems day 32", u"2004,1,32,0,0,0,0", 0, 1075611600},
        {"dateitems 30 February 25:00", u"2004,2,30,25,0,0,0", 0, 1078207200},
        {"dateitems form", u"2004,1,1,0,0,0,5", Date::kFormDateItems, 1072933200},
        {"dateitems with a trailing text", u"2004,1,1,0,0,0,5 x", 0, std::nullopt},
        {"dateitems before 1970", u"1969,12,31,0,0,0,0", 0, std::nullopt},
    };
    for (const Row &row : rows)
    {
        std::optional<double> seconds = Seconds(row.text, row.form);
        EXPECT_EQ(seconds, row.seconds) << row.name;
    }
}

TEST_F(ExecDate, NamedFormsMatchTheirOwnPictures)
{
    DateRecord now;
    ASSERT_TRUE(Date::GetLocalNow(now));
    struct Row
    {
        const char *name;
        const char16_t *text;
        int32_t form, second_form;
        std::optional<DateRecord> local;
    };
    // A named form accepts just its own picture and does not fall back on detection, so a short
    // date fails as a long one. The text must also be used up: a date followed by a time needs the
    // second form. Adding kEnglishForm picks another table's time picture, which reads "21:07".
    const Row rows[] = {
        {"short date", u"1/5/04", Date::kFormDate, 0, Fields(2004, 1, 5)},
        {"long date", u"Monday, January 5, 2004", Date::kFormLongDate, 0, Fields(2004, 1, 5)},
        {"abbreviated date", u"Mon, Jan 5, 2004", Date::kFormAbbrevDate, 0, Fields(2004, 1, 5)},
        {"date and time", u"1/5/04 9:07 AM", Date::kFormDate, Date::kFormTime,
         Fields(2004, 1, 5, 9, 7)},
        {"time alone is today", u"9:07:02 PM", Date::kFormLongTime, 0,
         Fields(now.year, now.month, now.day, 21, 7, 2)},
        {"time of another table form", u"21:07", Date::kFormTime + Date::kEnglishForm, 0,
         Fields(now.year, now.month, now.day, 21, 7)},
        {"long date given a short one", u"1/5/04", Date::kFormLongDate, 0, std::nullopt},
        {"text left over", u"1/5/04 9:07 AM", Date::kFormDate, 0, std::nullopt},
        {"form without a picture", u"1/5/04", Date::kFormShort, 0, std::nullopt},
    };
    for (const Row &row : rows)
    {
        std::optional<DateRecord> parsed = Parse(row.text, row.form, row.second_form);
        ASSERT_EQ(parsed.has_value(), row.local.has_value()) << row.name;
        if (parsed)
        {
            EXPECT_EQ(FieldsText(*parsed), FieldsText(Universal(*row.local))) << row.name;
        }
    }
}

TEST_F(ExecDate, FormattingInTheForms)
{
    // 14:05 in New York is 19:05 universal time, which is second 1072983900; the other rows show
    // the same moment in local time.
    DateRecord universal = Universal(Fields(2004, 1, 1, 14, 5));
    struct Row
    {
        const char *name;
        int32_t form, second_form;
        const char *text;
    };
    // The second form is appended after a space when it is a date or time picture. It is dropped
    // when it is dateitems, and an internet date ignores it. A form without a picture succeeds
    // with an empty text.
    const Row rows[] = {
        {"seconds", Date::kFormSeconds, 0, "1072983900"},
        {"short date", Date::kFormDate, 0, "1/1/04"},
        {"abbreviated date", Date::kFormAbbrevDate, 0, "Thu, Jan 1, 2004"},
        {"long date", Date::kFormLongDate, 0, "Thursday, January 1, 2004"},
        {"time", Date::kFormTime, 0, "2:05 PM"},
        {"long time", Date::kFormLongTime, 0, "2:05:00 PM"},
        {"internet date", Date::kFormInternetDate, Date::kFormTime,
         "Thu, 1 Jan 2004 14:05:00 -0500"},
        {"dateitems", Date::kFormDateItems, 0, "2004,1,1,14,5,0,5"},
        {"date and long time", Date::kFormDate, Date::kFormLongTime, "1/1/04 2:05:00 PM"},
        {"second form dateitems dropped", Date::kFormDate, Date::kFormDateItems, "1/1/04"},
        {"internet time is the short date", Date::kFormInternetTime, 0, "1/1/04"},
        {"no picture", Date::kFormShort, 0, ""},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Format(universal, row.form, row.second_form), row.text) << row.name;
    // The same record and forms now give 14:05, so the clock setting is read when formatting and
    // not fixed when the formats are initialised.
    RyExecDate::SetTwelveHourTime(m_context, false);
    EXPECT_EQ(Format(universal, Date::kFormTime), "14:05");
    EXPECT_EQ(Format(universal, Date::kFormLongTime), "14:05:00");
}

TEST_F(ExecDate, ConversionsAnswerTheContextsTextForm)
{
    RyOwned<RyString> text;
    ASSERT_TRUE(Date::ConvertDateTime(m_context, RyValueOf(Text(u"2004,1,1,0,0,0,5").get()),
                                      Date::kFormDateItems, 0, Date::kFormSeconds, 0, text.out()));
    EXPECT_EQ(Utf8(text), "1072933200");
    // An integer value is detected as seconds. Second 0 is 19:00 on the previous day in New York,
    // so the written date falls in 1969 although the moment is within range.
    ASSERT_TRUE(Date::ConvertDateTime(m_context, RyValueOf(Integer(0).get()), 0, 0,
                                      Date::kFormInternetDate, 0, text.out()));
    EXPECT_EQ(Utf8(text), "Wed, 31 Dec 1969 19:00:00 -0500");
    EXPECT_FALSE(Date::ConvertDateTime(m_context, RyValueOf(Text(u"soon").get()), 0, 0,
                                       Date::kFormSeconds, 0, text.out()));
}

TEST_F(ExecDate, LocalTimesBeforeTheEpochOrInAGapAreNoDates)
{
    DateRecord universal;
    // 1970-01-01 00:00 in New York is 05:00 universal time, inside the range.
    EXPECT_TRUE(Date::LocalToUniversal(Fields(1970, 1, 1), universal));
    // 23:00 on the last day of 3000 in New York is 04:00 universal time on 1 January 3001, past
    // the end of the range, though the local fields still lie within 3000.
    EXPECT_FALSE(Date::LocalToUniversal(Fields(3000, 12, 31, 23, 0), universal));
    EXPECT_FALSE(Date::SecondsToUniversal(-2, universal));
    // Breaking seconds down reaches eight hours further than making them: 32535215999 is the last
    // second of 3000, and 28800 more gives 07:59:59 on the next day. One second beyond that is
    // refused.
    EXPECT_TRUE(Date::SecondsToUniversal(32535244799.0, universal));
    EXPECT_EQ(FieldsText(universal), "3001-01-01 07:59:59 +0");
    EXPECT_FALSE(Date::SecondsToUniversal(32535244800.0, universal));
    EXPECT_TRUE(Parse(u"32535244799"));
    EXPECT_FALSE(Parse(u"32535244800"));
    // Comparisons with a NaN are false, so a plain test against the two ends of the range would
    // not by itself refuse it.
    EXPECT_FALSE(Date::SecondsToUniversal(std::nan(""), universal));
    double seconds;
    EXPECT_FALSE(Date::UniversalToSeconds(Fields(1969, 12, 31, 23, 59, 59), seconds));
}

} // namespace
