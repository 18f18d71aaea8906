// The calendar of the host: wall-clock seconds broken down in local and universal time, and the
// names and date and time patterns of the user's locale. The engine's dates run from
// 1970-01-01 00:00:00 UTC to 3000-12-31 23:59:59 UTC; the host's own functions accept more,
// so every conversion here refuses seconds outside that range.
#pragma once

#include <cstdint>

// The first and last second the calendar converts: 1970-01-01 00:00:00 UTC and
// 3000-12-31 23:59:59 UTC. Breaking down goes eight hours further, to 3001-01-01 07:59:59 UTC,
// so that the last second of 3000 can be broken down in every zone west of UTC as far as UTC-8,
// as the Windows C library allows; the engine checks seconds it is given against that bound.
constexpr int64_t kHostCalendarFirstSecond = 0;
constexpr int64_t kHostCalendarLastSecond = 32535215999;
constexpr int64_t kHostCalendarLastBrokenDownSecond = 32535244799;

// A broken-down time: the full year, month 1-12, day 1-31, hour 0-23, minute and second 0-59,
// the weekday 1 (Sunday) to 7 (Saturday) and the offset east of UTC in seconds, daylight saving
// included. The weekday is filled by the breaking down only; making seconds ignores it and the
// offset.
struct HostCalendarTime
{
    int32_t year, month, day, hour, minute, second;
    int32_t weekday;
    int32_t offset_seconds;
};

// The seconds broken down in the zone the environment names (TZ, read afresh on every call),
// or in universal time with offset 0. False before the first second or after the last one
// broken down.
[[nodiscard]] bool HostCalendarBreakDownLocal(int64_t seconds, HostCalendarTime &r_time);
[[nodiscard]] bool HostCalendarBreakDownUniversal(int64_t seconds, HostCalendarTime &r_time);
// The seconds of local fields, daylight saving decided by the zone's rules, or of universal
// fields. False when the host cannot convert them or the answer is outside the range.
[[nodiscard]] bool HostCalendarMakeLocal(const HostCalendarTime &time, int64_t &r_seconds);
[[nodiscard]] bool HostCalendarMakeUniversal(const HostCalendarTime &time, int64_t &r_seconds);

// The wall clock's instant broken down in local time.
[[nodiscard]] bool HostCalendarGetLocalNow(HostCalendarTime &r_time);

// The items of the user's locale, numbered as on Windows, so that callers keep the one table of
// rows they were written against.
enum HostCalendarLocaleItem : uint32_t
{
    kHostLocaleShortDate = 0x1F,
    kHostLocaleLongDate = 0x20,
    kHostLocaleAMDesignator = 0x28,
    kHostLocalePMDesignator = 0x29,
    // Monday to Sunday: 0x2A to 0x30.
    kHostLocaleDayName1 = 0x2A,
    kHostLocaleDayName7 = 0x30,
    // Monday to Sunday: 0x31 to 0x37.
    kHostLocaleAbbrevDayName1 = 0x31,
    kHostLocaleAbbrevDayName7 = 0x37,
    // January to December: 0x38 to 0x43, then 0x44 to 0x4F.
    kHostLocaleMonthName1 = 0x38,
    kHostLocaleMonthName12 = 0x43,
    kHostLocaleAbbrevMonthName1 = 0x44,
    kHostLocaleAbbrevMonthName12 = 0x4F,
    kHostLocaleShortTime = 0x79,
    kHostLocaleTimeFormat = 0x1003,
};

// One item of the user's locale (the locale the environment names, through ICU), in UTF-16 and
// with a terminating zero. With a size of 0 it answers the units needed, the zero included;
// otherwise it copies the text when it fits and answers the units copied. 0 when the item is
// unknown, cannot be read or does not fit. Date and time patterns come in the Windows picture
// syntax ("dddd, MMMM d, yyyy", "h:mm:ss tt"), rewritten from ICU's.
uint32_t HostCalendarGetLocaleInfo(uint32_t item, char16_t *r_buffer, uint32_t size);
