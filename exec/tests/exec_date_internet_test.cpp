// The internet date's quick writer and reader against the picture language they stand in for,
// and internet texts whose answers a shortcut could get wrong: offsets with minutes, negative
// offsets, two-digit years, leap days, the edges of 1970 and 3000 and century years.
#include "exec/date/internal.h"
#include "exec/tests/exec_date_support.h"

namespace
{

using Date = RyExecDate;

// The fixture sets each shortcut beside the general path. Quick and Slow write one record in the
// two ways, and PictureFields gives the fields against which the quick reader is measured. The
// picture language is the standard here, so a change to the internet picture must be matched in
// the shortcuts.
class ExecDateInternet : public DateTest
{
  protected:
    std::string Quick(const DateRecord &local)
    {
        char chars[ry_date::kInternetDateMaximum];
        // The writer returns how many characters it wrote, and the string is built from that
        // count, so no terminating zero is needed. The buffer has to hold even the outlandish
        // records tested below.
        return std::string(chars, ry_date::WriteInternetDate(local, chars));
    }
    std::string Slow(const DateRecord &local)
    {
        RyOwned<RyString> text;
        EXPECT_TRUE(Date::FormatPicture(Date::GetEnglishNameTable(), Date::GetInternetPicture(),
                                        local, text.out()));
        return Utf8(text);
    }
    // The fields the strict internet picture reads from the whole text, or nullopt.
    std::optional<DateRecord> PictureFields(RyStringRef text)
    {
        Date::ParseState state;
        DateRecord record;
        // A match may end before the text does, so the position must also reach the end. It is
        // looked at only after a successful match.
        if (!Date::MatchPicture(Date::GetEnglishNameTable(), m_context.GetCenturyCutoff(), false,
                                Date::GetInternetPicture(), text, state, record) ||
            state.position != RyStringGetLength(text))
            return std::nullopt;
        return record;
    }

    // Nepal's offset was +0530 until the end of 1985 and has been +0545 since, so the tests here
    // meet offsets with minutes and a change between two of them.
    ZoneScope m_zone{"Asia/Kathmandu"};
};

TEST_F(ExecDateInternet, QuickWriterWritesWhatThePictureWrites)
{
    // The last field is the offset in minutes: 345 is written +0545 and -570 is written -0930.
    // With -30 the hours are zero, and the minus sign must still appear, as in -0030.
    const DateRecord rows[] = {
        Fields(1970, 1, 1, 0, 0, 0, 0),
        Fields(2004, 2, 29, 23, 59, 59, 345),
        Fields(1999, 12, 31, 9, 5, 7, -570),
        Fields(2100, 3, 1, 12, 0, 0, -30),
        Fields(3000, 12, 31, 23, 59, 59, 840),
        Fields(2000, 10, 10, 10, 10, 10, -720),
        // Records no conversion makes, written the same way all the same.
        Fields(5, 13, -3, -1, 61, 99, -1),
        Fields(-44, 0, 0, 0, 0, 0, INT32_MIN / 2),
        Fields(123456, 7, 40, 100, 0, 0, 99999),
    };
    for (const DateRecord &local : rows)
        EXPECT_EQ(Quick(local), Slow(local)) << FieldsText(local);
    // Every hour of four years and a bit, leap day and new years included, in the test's zone.
    for (int64_t seconds = 946684800; seconds < 1104537600 + 86400; seconds += 3599)
    {
        DateRecord universal, local;
        // The range runs from the start of 2000 to the end of 1 January 2005 in universal time. A
        // step one second short of an hour makes the minutes and seconds change as well as the
        // hour. The checks are fatal, so a broken writer reports one failure and not tens of
        // thousands.
        ASSERT_TRUE(Date::SecondsToUniversal(double(seconds), universal));
        ASSERT_TRUE(Date::UniversalToLocal(universal, local));
        ASSERT_EQ(Quick(local), Slow(local)) << seconds;
    }
}

TEST_F(ExecDateInternet, QuickReaderReadsWhatThePictureReadsOrLeavesTheText)
{
    struct Row
    {
        const char16_t *text;
        // Whether the quick reader takes the text itself. False means only that it leaves the text
        // to the picture, not that the text is no date.
        bool quick;
    };
    // The quick reader takes one strict layout with names in either case. It does not judge
    // ranges, so 99:99:99 is read as it stands. The last row begins with the long s, which Unicode
    // folds to an ordinary s, and it must be declined.
    const Row rows[] = {
        {u"Thu, 1 Jan 1970 00:00:00 +0000", true},
        {u"Sun, 29 Feb 2004 23:59:59 +0545", true},
        {u"sat, 01 JAN 2000 00:00:00 -0930", true},
        {u"Mon, 31 Dec 3000 23:59:59 -0000", true},
        {u"Fri, 9 Sep 1999 99:99:99 +9999", true},
        {u"Xyz, 9 Sep 1999 09:09:09 +0000", false},
        {u"Thu,  1 Jan 1970 00:00:00 +0000", false},
        {u" Thu, 1 Jan 1970 00:00:00 +0000", false},
        {u"Thu, 1 Jan 70 00:00:00 +0000", false},
        {u"Thu, 1 Jan 1970 0:00:00 +0000", false},
        {u"Thu, 1 Jan 1970 00:00:00 0000", false},
        {u"Thu, 1 Jan 1970 00:00:00 +000", false},
        {u"Thu, 123 Jan 1970 00:00:00 +0000", false},
        {u"Thu, 1 Jan 1970 00:00:00 GMT", false},
        {u"Thu, 1 Jan 1970\t00:00:00 +0000", false},
        {u"Thu, 1 Jan 1970 00:00:00 +00000", false},
        {u"\u017fun, 4 Jan 1970 00:00:00 +0000", false},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyString> text = Text(row.text);
        DateRecord quick;
        ASSERT_EQ(ry_date::ScanInternetDate(text, quick), row.quick) << Utf8(text);
        std::optional<DateRecord> slow = PictureFields(text);
        // Only accepted texts are compared. A refusal makes no claim about the picture, which
        // forgives things such as extra spaces.
        if (row.quick)
        {
            ASSERT_TRUE(slow) << Utf8(text);
            EXPECT_EQ(FieldsText(quick), FieldsText(*slow)) << Utf8(text);
        }
    }
    // Text stored as UTF-16 reads the same way as native text.
    RyOwned<RyString> wide;
    const char16_t kWide[] = u"Sun, 29 Feb 2004 23:59:59 +0545";
    // 31 is the number of characters in the text without its terminating zero.
    ASSERT_TRUE(RyStringCreateUnicodeWithChars(kWide, 31, wide.out()));
    DateRecord record;
    ASSERT_TRUE(ry_date::ScanInternetDate(wide, record));
    std::optional<DateRecord> slow = PictureFields(wide);
    ASSERT_TRUE(slow);
    EXPECT_EQ(FieldsText(record), FieldsText(*slow));
}

TEST_F(ExecDateInternet, TextsParseToTheirSeconds)
{
    struct Row
    {
        const char *name;
        const char16_t *text;
        // No value means that the text must be refused.
        std::optional<double> seconds;
    };
    // Seconds from python3's calendar.timegm less the offset.
    const Row rows[] = {
        {"offset with minutes east", u"Thu, 1 Jan 2004 12:00:00 +0545", 1072937700},
        {"offset with minutes west", u"Thu, 1 Jan 2004 12:00:00 -0930", 1072992600},
        {"negative half hour", u"Thu, 1 Jan 2004 12:00:00 -0030", 1072960200},
        {"minutes past 59 in the offset", u"Thu, 1 Jan 2004 12:00:00 +0099", 1072952460},
        {"names in any case", u"THU, 1 jan 2004 12:00:00 -0030", 1072960200},
        {"a wrong weekday is not checked", u"Mon, 1 Jan 2004 12:00:00 -0030", 1072960200},
        {"leap day of 2000", u"Tue, 29 Feb 2000 23:59:59 +0000", 951868799},
        {"leap day of 2400", u"Tue, 29 Feb 2400 00:00:00 +0100", 13574559600},
        {"no leap day in 2100", u"Mon, 29 Feb 2100 00:00:00 +0000", std::nullopt},
        {"no leap day in 2003", u"Sat, 29 Feb 2003 00:00:00 +0000", std::nullopt},
        {"first of March 2100", u"Mon, 1 Mar 2100 00:00:00 +0000", 4107542400},
        {"end of 1999", u"Fri, 31 Dec 1999 23:59:59 +0000", 946684799},
        {"the epoch", u"Thu, 1 Jan 1970 00:00:00 +0000", 0},
        {"a second before the epoch", u"Thu, 1 Jan 1970 00:59:59 +0100", std::nullopt},
        {"1969 a minute west", u"Wed, 31 Dec 1969 23:59:59 -0001", 59},
        {"last second of 3000", u"Tue, 31 Dec 3000 23:59:59 +0000", 32535215999},
        {"last second of 3000 east", u"Tue, 31 Dec 3000 23:59:59 +1400", 32535165599},
        {"past 3000 west", u"Tue, 31 Dec 3000 23:59:59 -0100", std::nullopt},
        {"hour 24", u"Thu, 1 Jan 2004 24:00:00 +0000", std::nullopt},
        {"second 60", u"Thu, 1 Jan 2004 23:59:60 +0000", std::nullopt},
        {"two-digit year after the cutoff", u"Sat, 1 Jan 00 00:00:00 +0000", 946684800},
        {"two-digit year before the cutoff", u"Tue, 1 Jun 99 00:00:00 +0000", 928195200},
        {"four-digit year 0099", u"Thu, 1 Jan 0099 00:00:00 +0000", std::nullopt},
        {"spaces the picture forgives", u"  Sat,  1 Jan 2000 00: 00: 00   +0000", 946684800},
        {"text after the offset", u"Sat, 1 Jan 2000 00:00:00 +0000 ", std::nullopt},
    };
    // The offset is taken off before the range is judged. 00:59:59 +0100 on 1 January 1970 is a
    // second before the epoch and fails, while 23:59:59 -0001 on the day before is second 59 and
    // passes. Noon at +0545 is 06:15 universal, or 1072915200 + 22500. A two-digit 99 becomes
    // 1999, but 0099 stays the year 99 and is out of range.
    for (const Row &row : rows)
        EXPECT_EQ(Seconds(row.text, Date::kFormInternetDate), row.seconds) << row.name;
}

TEST_F(ExecDateInternet, FormattedTextsInAZoneWithMinutesReadBack)
{
    // 504901800 is the instant at which Nepal went from +0530 to +0545. The others are the epoch,
    // the last second of 29 February 2000, the first of March 2100 and the last second of 3000.
    // That last one is written locally as 05:44:59 on 1 January 3001 and must still read back,
    // since it is the universal time that counts.
    for (int64_t seconds : {int64_t(0), int64_t(504901800), int64_t(951868799), int64_t(4107542400),
                            int64_t(32535215999)})
    {
        DateRecord universal;
        ASSERT_TRUE(Date::SecondsToUniversal(double(seconds), universal));
        RyOwned<RyValue> text;
        ASSERT_TRUE(
            Date::FormatDateTime(m_context, universal, Date::kFormInternetDate, 0, text.out()));
        DateRecord again;
        ASSERT_TRUE(Date::ParseDateTime(m_context, text, Date::kFormInternetDate, 0, again))
            << ElementTextOf(m_context, text);
        // Comparing the fields, not the texts, shows that parsing has taken the local offset off
        // again and returned a universal record.
        EXPECT_EQ(FieldsText(again), FieldsText(universal)) << ElementTextOf(m_context, text);
    }
    DateRecord universal;
    ASSERT_TRUE(Date::SecondsToUniversal(0, universal));
    // The epoch falls before the zone's change, so the offset is +0530 here and not the present
    // +0545.
    EXPECT_EQ(Format(universal, Date::kFormInternetDate), "Thu, 1 Jan 1970 05:30:00 +0530");
    EXPECT_EQ(Format(universal, Date::kFormInternet, Date::kFormTime),
              "Thu, 1 Jan 1970 05:30:00 +0530 5:30 AM");
}

} // namespace
