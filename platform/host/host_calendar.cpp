// The calendar over the C library: localtime_r breaks seconds down and mktime builds them up,
// and the local offset is the one the breaking down reports (tm_gmtoff), so daylight saving
// comes with it. Universal time needs no zone rules: it is plain arithmetic on the proleptic
// Gregorian calendar, which is what gmtime_r and timegm compute, without their locking and
// field copies. glibc accepts years far beyond 3000; the engine's range is enforced here on
// both sides of every conversion.
#include "platform/host/host_calendar.h"

#include <time.h>

#include <cstdlib>
#include <string>

namespace
{

constexpr int64_t kSecondsPerDay = 86400;
// Days from 0000-03-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr int64_t kEpochDays = 719468;
constexpr int64_t kCycleDays = 146097;
// Years beyond this are refused before any arithmetic: the C library's int could not hold them,
// and every product below stays far inside 64 bits.
constexpr int32_t kLargestYear = 1000000;

// glibc's tzset parses the zone's rules afresh on every call; this calls it only when TZ has
// changed since the last call, which is what callers need to see a new zone.
void RefreshZone()
{
    static std::string s_zone;
    static bool s_known = false, s_set = false;
    const char *zone = std::getenv("TZ");
    if (s_known && (zone != nullptr) == s_set && (zone == nullptr || s_zone == zone)) return;
    tzset();
    s_set = zone != nullptr;
    s_zone = s_set ? zone : "";
    s_known = true;
}

int64_t FloorDivide(int64_t value, int64_t divisor)
{
    return value >= 0 ? value / divisor : -((-value - 1) / divisor) - 1;
}

// Days since 1970-01-01 of a year, a month 1-12 and day 1 of it, counting years from March so
// that the leap day ends the year.
int64_t DaysOfMonthStart(int64_t year, int64_t month)
{
    if (month <= 2) year--;
    int64_t era = FloorDivide(year, 400);
    int64_t year_of_era = year - era * 400;
    int64_t day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5;
    int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * kCycleDays + day_of_era - kEpochDays;
}

// The date of a count of days since 1970-01-01, weekday included.
void BreakDownDays(int64_t days, HostCalendarTime &r_time)
{
    int64_t shifted = days + kEpochDays;
    int64_t era = FloorDivide(shifted, kCycleDays);
    int64_t day_of_era = shifted - era * kCycleDays;
    int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    int64_t march_month = (5 * day_of_year + 2) / 153;
    int64_t month = march_month < 10 ? march_month + 3 : march_month - 9;
    r_time.year = int32_t(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
    r_time.month = int32_t(month);
    r_time.day = int32_t(day_of_year - (153 * march_month + 2) / 5 + 1);
    // 1970-01-01 was a Thursday.
    r_time.weekday = int32_t(((days + 4) % 7 + 7) % 7 + 1);
}

bool InRange(int64_t seconds)
{
    return seconds >= kHostCalendarFirstSecond && seconds <= kHostCalendarLastSecond;
}

bool CanBreakDown(int64_t seconds)
{
    return seconds >= kHostCalendarFirstSecond && seconds <= kHostCalendarLastBrokenDownSecond;
}

void FromTm(const tm &broken, HostCalendarTime &r_time)
{
    r_time.year = broken.tm_year + 1900;
    r_time.month = broken.tm_mon + 1;
    r_time.day = broken.tm_mday;
    r_time.hour = broken.tm_hour;
    r_time.minute = broken.tm_min;
    r_time.second = broken.tm_sec;
    r_time.weekday = broken.tm_wday + 1;
    r_time.offset_seconds = int32_t(broken.tm_gmtoff);
}

// False for fields whose year the C library's int cannot hold.
bool ToTm(const HostCalendarTime &time, tm &r_broken)
{
    if (time.year < -kLargestYear || time.year > kLargestYear) return false;
    r_broken = tm{};
    r_broken.tm_year = time.year - 1900;
    r_broken.tm_mon = time.month - 1;
    r_broken.tm_mday = time.day;
    r_broken.tm_hour = time.hour;
    r_broken.tm_min = time.minute;
    r_broken.tm_sec = time.second;
    r_broken.tm_isdst = -1;
    return true;
}

} // namespace

bool HostCalendarBreakDownLocal(int64_t seconds, HostCalendarTime &r_time)
{
    if (!CanBreakDown(seconds)) return false;
    RefreshZone();
    time_t value = time_t(seconds);
    tm broken;
    if (localtime_r(&value, &broken) == nullptr) return false;
    FromTm(broken, r_time);
    return true;
}

bool HostCalendarBreakDownUniversal(int64_t seconds, HostCalendarTime &r_time)
{
    if (!CanBreakDown(seconds)) return false;
    int64_t days = seconds / kSecondsPerDay, rest = seconds % kSecondsPerDay;
    BreakDownDays(days, r_time);
    r_time.hour = int32_t(rest / 3600);
    r_time.minute = int32_t(rest / 60 % 60);
    r_time.second = int32_t(rest % 60);
    r_time.offset_seconds = 0;
    return true;
}

bool HostCalendarMakeLocal(const HostCalendarTime &time, int64_t &r_seconds)
{
    tm broken;
    if (!ToTm(time, broken)) return false;
    RefreshZone();
    // mktime answers -1 for its failure and for the second before the epoch alike; both are
    // outside the range.
    time_t value = mktime(&broken);
    if (value == time_t(-1) || !InRange(int64_t(value))) return false;
    r_seconds = int64_t(value);
    return true;
}

bool HostCalendarMakeUniversal(const HostCalendarTime &time, int64_t &r_seconds)
{
    // Fields out of their ranges carry as timegm carries them: months into years, the rest
    // linearly.
    if (time.year < -kLargestYear || time.year > kLargestYear) return false;
    int64_t month = int64_t(time.month) - 1;
    int64_t year = int64_t(time.year) + FloorDivide(month, 12);
    month -= FloorDivide(month, 12) * 12;
    int64_t days = DaysOfMonthStart(year, month + 1) + int64_t(time.day) - 1;
    int64_t value = days * kSecondsPerDay + int64_t(time.hour) * 3600 + int64_t(time.minute) * 60 +
                    int64_t(time.second);
    if (!InRange(value)) return false;
    r_seconds = value;
    return true;
}

bool HostCalendarGetLocalNow(HostCalendarTime &r_time)
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return HostCalendarBreakDownLocal(int64_t(now.tv_sec), r_time);
}
