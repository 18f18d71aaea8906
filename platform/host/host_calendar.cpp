// The calendar over the C library: localtime_r and gmtime_r break seconds down, mktime and
// timegm build them up, and the local offset is the one the breaking down reports (tm_gmtoff),
// so daylight saving comes with it. glibc accepts years far beyond 3000; the engine's range is
// enforced here on both sides of every conversion.
#include "platform/host/host_calendar.h"

#include <time.h>

#include <cstdlib>
#include <string>

namespace
{

// glibc's tzset parses the zone's rules afresh on every call; this calls it only when TZ has
// changed since the last call, which is what callers need to see a new zone.
void RefreshZone()
{
    static std::string s_zone;
    static bool s_known = false;
    const char *zone = std::getenv("TZ");
    std::string now = zone == nullptr ? std::string("\x01unset") : std::string(zone);
    if (s_known && now == s_zone) return;
    tzset();
    s_zone = now;
    s_known = true;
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
    if (time.year < -1000000 || time.year > 1000000) return false;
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
    time_t value = time_t(seconds);
    tm broken;
    if (gmtime_r(&value, &broken) == nullptr) return false;
    FromTm(broken, r_time);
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
    tm broken;
    if (!ToTm(time, broken)) return false;
    time_t value = timegm(&broken);
    if (value == time_t(-1) || !InRange(int64_t(value))) return false;
    r_seconds = int64_t(value);
    return true;
}

bool HostCalendarGetLocalNow(HostCalendarTime &r_time)
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return HostCalendarBreakDownLocal(int64_t(now.tv_sec), r_time);
}
