// The script elements over the date engine: the clock, today and now in the form words, the
// name lists, the date test and convert.
#include <cmath>
#include <regex>

#include "exec/tests/exec_date_support.h"
#include "script/result_variable.h"
#include "script/variable.h"

namespace
{

using Date = RyExecDate;

// The fixture for the script elements. The element is called through a context, and the answer
// comes back either in an out parameter or in the script's result. Moving clocks are handled by
// ExpectNow, which compares an element with a picture that NowIn writes from a fresh reading of
// the local time.
class ExecDateElements : public DateTest
{
  protected:
    std::string ResultText() { return ElementTextOf(m_context, RyTheResult->GetValueRef()); }
    // An element's answer taken twice around the expected text, so that a minute turning over
    // between the two readings does not fail the test.
    template <typename Element, typename Expected>
    void ExpectNow(Element element, Expected expected, const char *name)
    {
        // The element's text may match the reading taken before it or the one taken after it. With
        // a minute picture, an element called at 10:30:00 just after a reading at 10:29:59 fails
        // the first comparison and passes the second. The second reading is only taken when the
        // first comparison fails.
        for (int attempt = 0; attempt < 3; attempt++)
        {
            std::string before = expected();
            RyOwned<RyString> text;
            element(text);
            if (Utf8(text) == before || Utf8(text) == expected())
            {
                SUCCEED();
                return;
            }
        }
        // Reached only after three mismatches in a row. The failure is not fatal, so the other
        // forms in the same test are still checked.
        ADD_FAILURE() << name;
    }
    std::string NowIn(const char *picture)
    {
        DateRecord now;
        EXPECT_TRUE(Date::GetLocalNow(now));
        return Picture(picture, now);
    }

    // India keeps one offset, five and a half hours, with no daylight saving. The tests below can
    // therefore expect a literal +0530 whatever day they run on, and fixed seconds for a local
    // midnight.
    ZoneScope m_zone{"Asia/Kolkata"};
};

TEST_F(ExecDateElements, ClockFunctionsAreWholeAndTheLongFormsKeepTheFraction)
{
    // The long reading lies between two whole ones. When the outer two agree, it fell within the
    // same second and its floor must be that number: 1700000000, 1700000000.4, 1700000000. When
    // they differ, a second turned over and the attempt is repeated.
    for (int attempt = 0; attempt < 3; attempt++)
    {
        double seconds, long_seconds, after;
        Date::EvalSeconds(m_context, seconds);
        Date::GetLongSeconds(m_context, long_seconds);
        Date::GetSeconds(m_context, after);
        if (seconds != after) continue;
        EXPECT_EQ(seconds, std::floor(long_seconds));
        // A count above 1.7 billion shows that seconds run from 1970 and not from the start of the
        // machine or the program; that number was reached in November 2023.
        EXPECT_GT(seconds, 1.7e9);
        break;
    }
    double ms, ticks, long_ms, long_ticks;
    Date::EvalMilliseconds(m_context, ms);
    Date::GetTicks(m_context, ticks);
    Date::GetLongMilliseconds(m_context, long_ms);
    Date::GetLongTicks(m_context, long_ticks);
    EXPECT_EQ(ms, std::floor(ms));
    EXPECT_EQ(ticks, std::floor(ticks));
    // The long form is read after the whole one, so it may be larger but not smaller.
    EXPECT_GE(long_ms, ms);
    // Sixty ticks make a second, so both sides are brought to seconds. The two clocks are read one
    // after the other, hence a tolerance of one second instead of equality.
    EXPECT_NEAR(long_ticks / 60, long_ms / 1000, 1.0);
}

TEST_F(ExecDateElements, TodayAndNowInTheFormWords)
{
    // Makes an element for ExpectNow out of a form number. The inner lambda copies the form,
    // because it is called after the outer one has returned.
    auto date = [this](int32_t form)
    {
        return [this, form](RyOwned<RyString> &text)
        { Date::EvalDateInForm(m_context, form, text.out()); };
    };
    auto time = [this](int32_t form)
    {
        return [this, form](RyOwned<RyString> &text)
        { Date::EvalTimeInForm(m_context, form, text.out()); };
    };
    ExpectNow(
        date(0), [this] { return NowIn("^%#m/%#d/%y"); }, "date");
    ExpectNow(
        date(Date::kFormAbbreviated), [this] { return NowIn("%a, %b %#d, %#Y"); },
        "abbreviated date");
    ExpectNow(
        date(Date::kFormLong + Date::kEnglishForm), [this] { return NowIn("%A, %B %#d, %#Y"); },
        "english long date");
    ExpectNow(
        date(1006), [this] { return NowIn("^%#m/%#d/%y"); }, "english date");
    ExpectNow(
        time(0), [this] { return NowIn("!%#I:%M %p"); }, "time");
    ExpectNow(
        time(Date::kFormLong), [this] { return NowIn("!%#I:%M:%S %p"); }, "long time");
    // Both the plain and the long time follow this setting, so the two expectations after it use
    // %H and have no AM or PM.
    Date::SetTwelveHourTime(m_context, false);
    // Starts as the opposite of the expected answer, so a getter that wrote nothing would fail the
    // test.
    bool twelve = true;
    Date::GetTwelveHourTime(m_context, twelve);
    EXPECT_FALSE(twelve);
    ExpectNow(
        time(0), [this] { return NowIn("!%H:%M"); }, "24-hour time");
    ExpectNow(
        time(Date::kFormLong), [this] { return NowIn("!%H:%M:%S"); }, "long 24-hour time");
    // The engine's reset gives twelve-hour times back.
    Date::ResetDefaults();
    // The variable still holds false from the earlier reading, so true here has to come from the
    // getter.
    Date::GetTwelveHourTime(m_context, twelve);
    EXPECT_TRUE(twelve);

    // The internet date uses English names and the local offset whatever usesystemdate says.
    m_context.SetFlag(kRyExecFlagUseSystemDate, true);
    RyOwned<RyString> internet;
    Date::EvalDateInForm(m_context, Date::kFormInternet, internet.out());
    // Only the shape of the text is checked, as the clock moves. The offset can be literal because
    // the fixture's zone never changes it, and the plus sign is escaped because it is an operator
    // in a regular expression.
    EXPECT_TRUE(std::regex_match(Utf8(internet),
                                 std::regex("(Sun|Mon|Tue|Wed|Thu|Fri|Sat), [0-9]{1,2} "
                                            "[A-Z][a-z]{2} [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} "
                                            "\\+0530")))
        << Utf8(internet);
    Date::EvalTimeInForm(m_context, Date::kFormInternet, internet.out());
    EXPECT_TRUE(Utf8(internet).ends_with("+0530")) << Utf8(internet);
    m_context.SetFlag(kRyExecFlagUseSystemDate, false);
}

TEST_F(ExecDateElements, NameListsAndDatePictures)
{
    struct Row
    {
        const char *name;
        // The elements in the table share one signature, which lets a single loop run name lists
        // and date pictures alike.
        void (*element)(RyExecContext &, int32_t, RyStringRef &);
        int32_t form;
        const char *text;
    };
    // In the short form the names give way to their numbers, with weekdays counted from Sunday as
    // 1. Lists are parted by newlines, with none after the last entry.
    const Row rows[] = {
        {"short monthNames", Date::GetMonthNames, Date::kFormShort,
         "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12"},
        {"english abbreviated weekdayNames", Date::GetWeekdayNames,
         Date::kFormAbbreviated + Date::kEnglishForm, "Sun\nMon\nTue\nWed\nThu\nFri\nSat"},
        {"weekdayNames", Date::GetWeekdayNames, 0,
         "Sunday\nMonday\nTuesday\nWednesday\nThursday\nFriday\nSaturday"},
        {"english monthNames", Date::GetMonthNames, 1006,
         "January\nFebruary\nMarch\nApril\nMay\nJune\nJuly\nAugust\nSeptember\nOctober\n"
         "November\nDecember"},
        {"short weekdayNames", Date::GetWeekdayNames, Date::kFormShort + Date::kSystemForm,
         "1\n2\n3\n4\n5\n6\n7"},
        {"english dateFormat", Date::GetDateFormat, 1006, "%#m/%#d/%y"},
        {"english long dateFormat", Date::GetDateFormat, Date::kFormLong + Date::kEnglishForm,
         "%A, %B %#d, %#Y"},
        {"english abbreviated dateFormat", Date::GetDateFormat,
         Date::kFormAbbreviated + Date::kEnglishForm, "%a, %b %#d, %#Y"},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyString> text;
        row.element(m_context, row.form, text.out());
        EXPECT_EQ(Utf8(text), row.text) << row.name;
    }
    // Without a form word the date picture is the system table's.
    RyOwned<RyString> picture;
    Date::EvalDateFormat(m_context, picture.out());
    // The expected picture is taken from the table and not written out, so the test holds under
    // whatever locale it runs in. The row starts with a caret that the element leaves out: a row
    // of ^%#m/%#d/%y is answered as %#m/%#d/%y.
    std::string short_date = Utf8(Date::GetSystemNameTable().rows[Date::kShortDatePicture]);
    EXPECT_EQ("^" + Utf8(picture), short_date);
}

TEST_F(ExecDateElements, IsADateAcceptsEveryFormBetween1970And3000)
{
    struct Row
    {
        const char16_t *text;
        bool is_date;
    };
    // The year 35 is read as 1935 and falls before 1970, while 04 is 2004. A zone must be a
    // numeric offset, so GMT is refused where -0500 passes. 32535215999 is the last second of the
    // year 3000 in universal time, and the larger number lies eight hours past it. In the date
    // items, the closing 5 is Thursday.
    const Row rows[] = {
        {u"1/5/04", true},
        {u"1/5/35", false},
        {u"Thu, 01 Jan 2004 12:00:00 -0500", true},
        {u"Thu, 01 Jan 2004 12:00:00 GMT", false},
        {u"2004,1,1,0,0,0,5", true},
        {u"0", true},
        {u"32535215999", true},
        {u"32535244799", false},
        {u"10:30 PM", true},
        {u"soon", false},
        {u"", false},
    };
    for (const Row &row : rows)
    {
        // Both answers start out wrong, so each element has to write its own to pass.
        bool is_date = !row.is_date, is_not = row.is_date;
        // The string made by Text lives until the end of the whole call, so the pointer from get()
        // stays valid while the element uses it.
        Date::EvalIsADate(m_context, RyValueOf(Text(row.text).get()), is_date);
        Date::EvalIsNotADate(m_context, RyValueOf(Text(row.text).get()), is_not);
        EXPECT_EQ(is_date, row.is_date) << Utf8(row.text);
        EXPECT_EQ(is_not, !row.is_date) << Utf8(row.text);
        // Text that is no date is an ordinary false answer and not a script error, even when it is
        // empty.
        EXPECT_TRUE(m_context.Succeeded()) << Utf8(row.text);
    }
}

TEST_F(ExecDateElements, ConvertClearsTheResultOrLeavesTheTextWithInvalidDate)
{
    RyOwned<RyString> output;
    // Puts a known text in the result, so that finding it empty afterwards proves the conversion
    // cleared it.
    m_context.SetTheResultToStaticCString("before");
    Date::ExecConvertContainer(m_context, RyValueOf(Text(u"2004,1,1,0,0,0,5").get()),
                               Date::kFormDateItems, 0, Date::kFormSeconds, 0, output.out());
    // Local midnight on 1 January 2004 is 1072915200 less the zone's 19800 seconds, which gives
    // 1072895400.
    EXPECT_EQ(Utf8(output), "1072895400");
    EXPECT_EQ(ResultText(), "");
    Date::ExecConvertContainer(m_context, RyValueOf(Text(u"next week").get()), 0, 0,
                               Date::kFormSeconds, 0, output.out());
    // Text that cannot be read is handed through unchanged, and the result says why. The output
    // held the earlier seconds, so it must have been replaced.
    EXPECT_EQ(Utf8(output), "next week");
    EXPECT_EQ(ResultText(), "invalid date");
    Date::ExecConvertContainer(m_context, RyValueOf(Text(u"1072895400").get()), Date::kFormSeconds,
                               0, Date::kFormLongDate, Date::kFormLongTime, output.out());
    // The same instant back again as local time, with the second form's text following the first
    // after a space.
    EXPECT_EQ(Utf8(output), "Thursday, January 1, 2004 12:00:00 AM");
    Date::ExecConvert(m_context, RyValueOf(Text(u"1/1/04").get()), 0, 0, Date::kFormSeconds, 0);
    EXPECT_EQ(ResultText(), "");
    // Checked last, so it also covers the unreadable text above: a bad date is reported through
    // the result and does not stop the script.
    EXPECT_TRUE(m_context.Succeeded());
}

} // namespace
