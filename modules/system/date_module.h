// The date module's C handlers: the current date broken down in local and universal time, and
// the universal time in seconds since 1970.
#pragma once

#include "foundation/api.h"

// Seven integers: year, month 1-12, day 1-31, hour, minute, second and the offset from
// universal time in seconds west. The local offset is the one in effect at that moment,
// daylight saving included, so that the hour plus the offset is always the universal time; the
// universal date's offset is 0.
RY_API [[nodiscard]] bool RyDateExecGetLocalDate(RyProperListRef &r_output);
RY_API [[nodiscard]] bool RyDateExecGetUniversalDate(RyProperListRef &r_output);
// Seconds since 1970-01-01 00:00:00 UTC, to the system clock's resolution.
RY_API [[nodiscard]] bool RyDateExecGetUniversalTime(double &r_output);
