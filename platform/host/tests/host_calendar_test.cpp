/*
 * Checks the host calendar's conversions between seconds since 1970 and broken-down fields, in
 * local and in universal time. The local results are fixed numbers for named zones, so those tests
 * set TZ themselves and need the system's zone data. The universal results are compared with the C
 * library across the supported range. The last test covers locale text and its buffer sizes. TZ
 * belongs to the whole process, so the fixture saves it before each test and restores it after.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <time.h>

#include "platform/host/host_calendar.h"

namespace
{

// TZ for one test, put back afterwards.
class HostCalendar : public testing::Test
{
  protected:
    void SetUp() override
    {
        // Copied into a string, because a later setenv may change or release what getenv pointed
        // to.
        if (const char *old = std::getenv("TZ")) m_old = old;
    }
    void TearDown() override
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
    }
    // Holds nothing when TZ was not set at all. That differs from a TZ set to an empty value, so
    // teardown then unsets the variable instead of writing one back.
    std::optional<std::string> m_old;
};

TEST_F(HostCalendar, BreakingDownKeepsTheRangeAndReportsTheOffset)
{
    setenv("TZ", "Asia/Kolkata", 1);
    HostCalendarTime time;
    // The instant is 2004-01-01 00:00 UTC, a Thursday. India's offset of five and a half hours
    // makes it 05:30, and weekdays count from 1 for Sunday, so Thursday is 5.
    ASSERT_TRUE(HostCalendarBreakDownLocal(1072915200, time));
    EXPECT_EQ(time.hour, 5);
    EXPECT_EQ(time.minute, 30);
    EXPECT_EQ(time.weekday, 5);
    EXPECT_EQ(time.offset_seconds, 19800);
    // The range is judged on the instant, not on the local date: one second before the epoch is
    // already 05:29:59 on 1 January 1970 in Kolkata, and it is still refused.
    EXPECT_FALSE(HostCalendarBreakDownLocal(-1, time));
    EXPECT_TRUE(HostCalendarBreakDownUniversal(kHostCalendarLastBrokenDownSecond, time));
    EXPECT_EQ(time.year, 3001);
    EXPECT_FALSE(HostCalendarBreakDownUniversal(kHostCalendarLastBrokenDownSecond + 1, time));

    // A changed TZ is seen by the next call.
    setenv("TZ", "America/New_York", 1);
    ASSERT_TRUE(HostCalendarBreakDownLocal(1072915200, time));
    EXPECT_EQ(time.offset_seconds, -18000);
    // This instant falls in July 2004, when New York keeps summer time and is four hours behind
    // instead of January's five.
    ASSERT_TRUE(HostCalendarBreakDownLocal(1090000000, time));
    EXPECT_EQ(time.offset_seconds, -14400);
}

TEST_F(HostCalendar, MakingSecondsRefusesWhatLiesOutside1970To3000)
{
    setenv("TZ", "Europe/Berlin", 1);
    int64_t seconds = 0;
    HostCalendarTime epoch{1970, 1, 1, 0, 0, 0, 0, 0};
    EXPECT_TRUE(HostCalendarMakeUniversal(epoch, seconds));
    EXPECT_EQ(seconds, 0);
    // Midnight in Berlin is an hour before the epoch.
    EXPECT_FALSE(HostCalendarMakeLocal(epoch, seconds));
    HostCalendarTime last{3000, 12, 31, 23, 59, 59, 0, 0};
    EXPECT_TRUE(HostCalendarMakeUniversal(last, seconds));
    EXPECT_EQ(seconds, kHostCalendarLastSecond);
    HostCalendarTime after{3001, 1, 1, 0, 0, 0, 0, 0};
    EXPECT_FALSE(HostCalendarMakeUniversal(after, seconds));
    // This year lies about 63 million million seconds away, which fits in 64 bits but not in 32,
    // so narrowed arithmetic could wrap to a wrong answer.
    HostCalendarTime wild{2000000, 1, 1, 0, 0, 0, 0, 0};
    EXPECT_FALSE(HostCalendarMakeUniversal(wild, seconds));
    HostCalendarTime summer{2004, 7, 1, 12, 0, 0, 0, 0};
    // Berlin is two hours ahead in July, so noon there is 10:00 UTC.
    ASSERT_TRUE(HostCalendarMakeLocal(summer, seconds));
    EXPECT_EQ(seconds, 1088676000);
}

// Universal time is the calendar's own arithmetic; the C library's gmtime_r and timegm are the
// independent answer, every 997,001 seconds (a step that walks through every hour and weekday)
// from 1970 to past the end of 3000 and at the edges.
TEST_F(HostCalendar, UniversalArithmeticAgreesWithTheCLibrary)
{
    // Besides the edges of a minute, a day and the range, these straddle two century years: 29
    // February 2000 exists (951782400), while in 2100 the day after 28 February (4107456000) is 1
    // March (4107542400).
    std::vector<int64_t> instants = {0,
                                     59,
                                     86399,
                                     86400,
                                     951782399,
                                     951782400,
                                     951868800,
                                     4107456000,
                                     4107542400,
                                     kHostCalendarLastSecond,
                                     kHostCalendarLastBrokenDownSecond};
    for (int64_t seconds = 0; seconds <= kHostCalendarLastBrokenDownSecond; seconds += 997001)
        instants.push_back(seconds);
    for (int64_t seconds : instants)
    {
        time_t value = time_t(seconds);
        tm broken;
        ASSERT_NE(gmtime_r(&value, &broken), nullptr);
        HostCalendarTime time;
        ASSERT_TRUE(HostCalendarBreakDownUniversal(seconds, time));
        // The assertions end the test at the first mismatch, so one arithmetic error does not
        // report itself for tens of thousands of instants.
        ASSERT_EQ(time.year, broken.tm_year + 1900) << seconds;
        ASSERT_EQ(time.month, broken.tm_mon + 1) << seconds;
        ASSERT_EQ(time.day, broken.tm_mday) << seconds;
        ASSERT_EQ(time.hour, broken.tm_hour) << seconds;
        ASSERT_EQ(time.minute, broken.tm_min) << seconds;
        ASSERT_EQ(time.second, broken.tm_sec) << seconds;
        ASSERT_EQ(time.weekday, broken.tm_wday + 1) << seconds;
        ASSERT_EQ(time.offset_seconds, 0);
        // Breaking down reaches eight hours further than making seconds.
        int64_t again = -1;
        ASSERT_EQ(HostCalendarMakeUniversal(time, again), seconds <= kHostCalendarLastSecond);
        if (seconds <= kHostCalendarLastSecond)
        {
            ASSERT_EQ(again, seconds);
        }
    }
}

// Fields out of their ranges carry as timegm carries them, negative ones included.
TEST_F(HostCalendar, UniversalFieldsCarryAsTimegmCarriesThem)
{
    // Month 13 of 2004 is January 2005 and month 0 is December 2003. 30 February 2004 at 25:61:61
    // becomes 2 March 02:02:01. Month 121 of 1960 lands exactly on the epoch, as does 1971 less
    // 31536000 seconds. The row at second -1 and the one starting in 3001 end outside the range
    // and must be refused.
    const HostCalendarTime rows[] = {
        {2004, 13, 1, 0, 0, 0, 0, 0},           {2004, 0, 1, 0, 0, 0, 0, 0},
        {2004, -25, 31, 0, 0, 0, 0, 0},         {2004, 2, 30, 25, 61, 61, 0, 0},
        {2004, 1, -400, -30, -90, -5000, 0, 0}, {1971, 1, 1, 0, 0, -31536000, 0, 0},
        {1960, 121, 1, 0, 0, 0, 0, 0},          {3001, -1, 400, 0, 0, 0, 0, 0},
        {1970, 1, 1, 0, 0, -1, 0, 0},           {2000, 1, 1, 0, 0, 2000000000, 0, 0},
    };
    for (const HostCalendarTime &row : rows)
    {
        tm broken{};
        broken.tm_year = row.year - 1900;
        broken.tm_mon = row.month - 1;
        broken.tm_mday = row.day;
        broken.tm_hour = row.hour;
        broken.tm_min = row.minute;
        broken.tm_sec = row.second;
        int64_t expected = int64_t(timegm(&broken));
        // The range applies to the carried result, not to the fields as given, so a row dated 1960
        // can still be accepted.
        bool in_range = expected >= kHostCalendarFirstSecond && expected <= kHostCalendarLastSecond;
        int64_t seconds = -1;
        ASSERT_EQ(HostCalendarMakeUniversal(row, seconds), in_range)
            << row.year << "-" << row.month;
        if (in_range)
        {
            EXPECT_EQ(seconds, expected) << row.year << "-" << row.month;
        }
    }
}

TEST_F(HostCalendar, LocaleItemsFollowTheWindowsSizeProtocol)
{
    // A null buffer of size 0 asks for the length, which counts the terminating zero. One unit too
    // few answers 0, as an unknown item does.
    uint32_t needed = HostCalendarGetLocaleInfo(kHostLocaleDayName1, nullptr, 0);
    ASSERT_GT(needed, 1u);
    std::u16string small(needed - 1, u'\0'), whole(needed, u'\0');
    EXPECT_EQ(HostCalendarGetLocaleInfo(kHostLocaleDayName1, small.data(), needed - 1), 0u);
    EXPECT_EQ(HostCalendarGetLocaleInfo(kHostLocaleDayName1, whole.data(), needed), needed);
    EXPECT_EQ(whole[needed - 1], u'\0');
    EXPECT_EQ(HostCalendarGetLocaleInfo(0x9999, nullptr, 0), 0u);
}

} // namespace
