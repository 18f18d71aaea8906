// The calendar arithmetic of the date engine and its conversions between local time, universal
// time and seconds. Breaking down and building up go through the host's calendar, which keeps
// the range 1970-3000; leap years, weekdays, validity and normalisation are the engine's own,
// so that a record out of range (the 32nd of January) carries into the next month the same way
// on every host.
#include <cmath>
#include <cstdint>

#include "exec/date/date.h"
#include "platform/host/host_calendar.h"

namespace
{

RyExecDate::DateTimeRecord RecordOf(const HostCalendarTime &time, bool local)
{
    RyExecDate::DateTimeRecord record;
    record.year = time.year;
    record.month = time.month;
    record.day = time.day;
    record.hour = time.hour;
    record.minute = time.minute;
    record.second = time.second;
    record.zone = local ? time.offset_seconds / 60 : 0;
    return record;
}

HostCalendarTime HostTimeOf(const RyExecDate::DateTimeRecord &record)
{
    HostCalendarTime time{};
    time.year = record.year;
    time.month = record.month;
    time.day = record.day;
    time.hour = record.hour;
    time.minute = record.minute;
    time.second = record.second;
    return time;
}

// Fields that carry beyond 32 bits stick at the bound, far outside every date the engine
// converts, instead of wrapping round to a plausible one.
int32_t Saturated(int64_t value)
{
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : int32_t(value);
}

// One field carried into the next larger one: a negative value borrows whole units, one at or
// above the unit carries its whole units. The borrow is made in 64 bits, so that the most
// negative field does not overflow.
void Carry(int32_t &x_field, int32_t &x_next, int32_t unit)
{
    if (x_field < 0)
    {
        int64_t borrow = (-int64_t(x_field) - 1) / unit + 1;
        x_field = int32_t(x_field + borrow * unit);
        x_next = Saturated(int64_t(x_next) - borrow);
    }
    else if (x_field >= unit)
    {
        x_next = Saturated(int64_t(x_next) + x_field / unit);
        x_field %= unit;
    }
}

} // namespace

bool RyExecDate::IsLeapYear(int32_t year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int32_t RyExecDate::DaysInMonth(int32_t year, int32_t month)
{
    static const int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int32_t RyExecDate::ComputeWeekday(int32_t year, int32_t month, int32_t day)
{
    int64_t m = month, y = year;
    if (m == 1 || m == 2)
    {
        m += 12;
        y -= 1;
    }
    int64_t sum = day + y + (6 * m + 6) / 10 + y / 400 + 2 * m + y / 4 - y / 100 + 1;
    int64_t weekday = sum % 7;
    if (weekday < 0) weekday += 7;
    return int32_t(weekday) + 1;
}

bool RyExecDate::IsValidDateTime(const DateTimeRecord &record)
{
    return record.month >= 1 && record.month <= 12 && record.day >= 1 &&
           record.day <= DaysInMonth(record.year, record.month) && record.hour >= 0 &&
           record.hour <= 23 && record.minute >= 0 && record.minute <= 59 && record.second >= 0 &&
           record.second <= 59;
}

void RyExecDate::NormalizeDateTime(DateTimeRecord &x_record)
{
    Carry(x_record.second, x_record.minute, 60);
    Carry(x_record.minute, x_record.hour, 60);
    Carry(x_record.hour, x_record.day, 24);
    if (x_record.month < 1)
    {
        int64_t borrow = -int64_t(x_record.month) / 12 + 1;
        x_record.month = int32_t(x_record.month + borrow * 12);
        x_record.year = Saturated(int64_t(x_record.year) - borrow);
    }
    if (x_record.month > 12)
    {
        x_record.year = Saturated(int64_t(x_record.year) + (x_record.month - 1) / 12);
        x_record.month = (x_record.month - 1) % 12 + 1;
    }
    // Whole 400-year cycles (146,097 days) first, so that a day field in the millions does not
    // step month by month; the cycle leaves the weekday and the month lengths as they were.
    constexpr int32_t kCycleDays = 146097;
    if (x_record.day < -kCycleDays || x_record.day > kCycleDays)
    {
        int32_t cycles = x_record.day / kCycleDays;
        x_record.day -= cycles * kCycleDays;
        x_record.year = Saturated(int64_t(x_record.year) + int64_t(cycles) * 400);
    }
    while (x_record.day < 1)
    {
        if (--x_record.month < 1)
        {
            x_record.month = 12;
            x_record.year = Saturated(int64_t(x_record.year) - 1);
        }
        x_record.day += DaysInMonth(x_record.year, x_record.month);
    }
    while (x_record.day > DaysInMonth(x_record.year, x_record.month))
    {
        x_record.day -= DaysInMonth(x_record.year, x_record.month);
        if (++x_record.month > 12)
        {
            x_record.month = 1;
            x_record.year = Saturated(int64_t(x_record.year) + 1);
        }
    }
}

bool RyExecDate::GetLocalNow(DateTimeRecord &r_record)
{
    HostCalendarTime now;
    if (!HostCalendarGetLocalNow(now)) return false;
    r_record = RecordOf(now, true);
    return true;
}

bool RyExecDate::LocalToUniversal(const DateTimeRecord &local, DateTimeRecord &r_universal)
{
    int64_t seconds;
    HostCalendarTime time;
    if (!HostCalendarMakeLocal(HostTimeOf(local), seconds) ||
        !HostCalendarBreakDownUniversal(seconds, time))
        return false;
    r_universal = RecordOf(time, false);
    return true;
}

bool RyExecDate::UniversalToLocal(const DateTimeRecord &universal, DateTimeRecord &r_local)
{
    int64_t seconds;
    HostCalendarTime time;
    if (!HostCalendarMakeUniversal(HostTimeOf(universal), seconds) ||
        !HostCalendarBreakDownLocal(seconds, time))
        return false;
    r_local = RecordOf(time, true);
    return true;
}

bool RyExecDate::UniversalToSeconds(const DateTimeRecord &universal, double &r_seconds)
{
    int64_t seconds;
    if (!HostCalendarMakeUniversal(HostTimeOf(universal), seconds)) return false;
    r_seconds = double(seconds);
    return true;
}

bool RyExecDate::SecondsToUniversal(double seconds, DateTimeRecord &r_universal)
{
    // NaN and values beyond 64 bits never reach the conversion.
    if (!(seconds >= -1.0 && seconds <= double(kHostCalendarLastBrokenDownSecond) + 1.0))
        return false;
    HostCalendarTime time;
    if (!HostCalendarBreakDownUniversal(int64_t(std::trunc(seconds + 0.5)), time)) return false;
    r_universal = RecordOf(time, false);
    return true;
}
