#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/host/host_calendar.h"

namespace
{

// TZ for one test, put back afterwards.
class HostCalendar : public testing::Test
{
  protected:
    void SetUp() override
    {
        if (const char *old = std::getenv("TZ")) m_old = old;
    }
    void TearDown() override
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
    }
    std::optional<std::string> m_old;
};

TEST_F(HostCalendar, BreakingDownKeepsTheRangeAndReportsTheOffset)
{
    setenv("TZ", "Asia/Kolkata", 1);
    HostCalendarTime time;
    ASSERT_TRUE(HostCalendarBreakDownLocal(1072915200, time));
    EXPECT_EQ(time.hour, 5);
    EXPECT_EQ(time.minute, 30);
    EXPECT_EQ(time.weekday, 5);
    EXPECT_EQ(time.offset_seconds, 19800);
    EXPECT_FALSE(HostCalendarBreakDownLocal(-1, time));
    EXPECT_TRUE(HostCalendarBreakDownUniversal(kHostCalendarLastBrokenDownSecond, time));
    EXPECT_EQ(time.year, 3001);
    EXPECT_FALSE(HostCalendarBreakDownUniversal(kHostCalendarLastBrokenDownSecond + 1, time));

    // A changed TZ is seen by the next call.
    setenv("TZ", "America/New_York", 1);
    ASSERT_TRUE(HostCalendarBreakDownLocal(1072915200, time));
    EXPECT_EQ(time.offset_seconds, -18000);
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
    HostCalendarTime wild{2000000, 1, 1, 0, 0, 0, 0, 0};
    EXPECT_FALSE(HostCalendarMakeUniversal(wild, seconds));
    HostCalendarTime summer{2004, 7, 1, 12, 0, 0, 0, 0};
    ASSERT_TRUE(HostCalendarMakeLocal(summer, seconds));
    EXPECT_EQ(seconds, 1088676000);
}

TEST_F(HostCalendar, LocaleItemsFollowTheWindowsSizeProtocol)
{
    uint32_t needed = HostCalendarGetLocaleInfo(kHostLocaleDayName1, nullptr, 0);
    ASSERT_GT(needed, 1u);
    std::u16string small(needed - 1, u'\0'), whole(needed, u'\0');
    EXPECT_EQ(HostCalendarGetLocaleInfo(kHostLocaleDayName1, small.data(), needed - 1), 0u);
    EXPECT_EQ(HostCalendarGetLocaleInfo(kHostLocaleDayName1, whole.data(), needed), needed);
    EXPECT_EQ(whole[needed - 1], u'\0');
    EXPECT_EQ(HostCalendarGetLocaleInfo(0x9999, nullptr, 0), 0u);
}

} // namespace
