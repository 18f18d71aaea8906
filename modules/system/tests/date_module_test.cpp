// The date module called directly, in zones set through TZ: the local date's offset is the one
// in effect (daylight saving included) in seconds west, so that the local fields plus the
// offset are always the universal date; the universal date's offset is 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "foundation/collections/proper_list.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "modules/system/date_module.h"

namespace
{

// The foundation starts once for this program, in the system module test's environment.

struct Fields
{
    int64_t values[7];
};

Fields Read(bool local)
{
    RyOwned<RyProperList> list;
    Fields fields = {};
    EXPECT_TRUE(local ? RyDateExecGetLocalDate(list.out())
                      : RyDateExecGetUniversalDate(list.out()));
    EXPECT_EQ(RyProperListGetLength(list), 7u);
    for (uint32_t i = 0; i < 7 && i < RyProperListGetLength(list); i++)
        fields.values[i] =
            RyNumberFetchAsInteger(RyValueAs<RyNumber>(RyProperListFetchElementAtIndex(list, i)));
    return fields;
}

// The fields read as a universal date, in seconds since 1970 (days from the civil calendar).
int64_t SecondsOf(const Fields &fields)
{
    int64_t year = fields.values[0], month = fields.values[1], day = fields.values[2];
    year -= month <= 2;
    int64_t era = (year >= 0 ? year : year - 399) / 400;
    int64_t of_era = year - era * 400;
    int64_t of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t of_cycle = of_era * 365 + of_era / 4 - of_era / 100 + of_year;
    int64_t days = era * 146097 + of_cycle - 719468;
    return days * 86400 + fields.values[3] * 3600 + fields.values[4] * 60 + fields.values[5];
}

class ZoneSetting
{
  public:
    explicit ZoneSetting(const char *zone)
    {
        const char *old = std::getenv("TZ");
        m_had = old != nullptr;
        if (m_had) m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneSetting()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    bool m_had = false;
    std::string m_old;
};

TEST(DateModuleTest, TheLocalOffsetIsTheOneInEffectInSecondsWest)
{
    const struct
    {
        const char *zone;
        int64_t offset;
    } rows[] = {
        {"UTC0", 0},
        {"XST5", 18000},
        {"XST-9", -32400},
        // Daylight time all year: one hour east, two in daylight time.
        {"XST-1XDT,J1/0,J365/26", -7200},
        {"XST+3XDT,J1/0,J365/26", 7200},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.zone);
        ZoneSetting zone(row.zone);
        Fields universal = Read(false);
        Fields local = Read(true);
        EXPECT_EQ(universal.values[6], 0);
        EXPECT_EQ(local.values[6], row.offset);
        // The local fields plus the offset are the universal date, up to the second that may
        // have passed between the two reads.
        int64_t gap = SecondsOf(local) + local.values[6] - SecondsOf(universal);
        EXPECT_TRUE(gap >= 0 && gap <= 1) << gap;
    }
}

TEST(DateModuleTest, TheUniversalTimeIsTheUniversalDateInSeconds)
{
    ZoneSetting zone("XST-1XDT,J1/0,J365/26");
    Fields universal = Read(false);
    double time = 0;
    ASSERT_TRUE(RyDateExecGetUniversalTime(time));
    double gap = time - double(SecondsOf(universal));
    EXPECT_TRUE(gap >= 0 && gap < 2) << gap;
    // East of universal time the local wall clock, read as seconds since 1970, is ahead.
    EXPECT_LT(time, double(SecondsOf(Read(true))));
}

} // namespace
