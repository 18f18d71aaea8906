// The date module: the host's calendar read at the wall clock's current second.
#include "modules/system/date_module.h"

#include <cmath>

#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "platform/host/host_calendar.h"
#include "platform/host/host_time.h"

namespace
{

bool DateList(const HostCalendarTime &time, int32_t offset_west, RyProperListRef &r_output)
{
    const int32_t fields[] = {time.year,   time.month,  time.day,   time.hour,
                              time.minute, time.second, offset_west};
    RyOwned<RyValue> numbers[7];
    RyValueRef elements[7];
    for (int i = 0; i < 7; i++)
    {
        RyNumberRef number;
        if (!RyNumberCreateWithInteger(fields[i], number)) return false;
        numbers[i].reset(RyValueOf(number));
        elements[i] = numbers[i].get();
    }
    return RyProperListCreate(elements, 7, r_output);
}

// The current second, broken down; a clock outside the calendar's range is an error rather
// than a made-up date.
bool Now(bool local, HostCalendarTime &r_time)
{
    int64_t seconds = int64_t(std::floor(HostTimeGetWallClock()));
    bool known = local ? HostCalendarBreakDownLocal(seconds, r_time)
                       : HostCalendarBreakDownUniversal(seconds, r_time);
    return known || RyErrorThrowGeneric(RySTR("the current date cannot be read"));
}

} // namespace

bool RyDateExecGetLocalDate(RyProperListRef &r_output)
{
    HostCalendarTime time;
    return Now(true, time) && DateList(time, -time.offset_seconds, r_output);
}

bool RyDateExecGetUniversalDate(RyProperListRef &r_output)
{
    HostCalendarTime time;
    return Now(false, time) && DateList(time, 0, r_output);
}

bool RyDateExecGetUniversalTime(double &r_output)
{
    r_output = HostTimeGetWallClock();
    return true;
}
