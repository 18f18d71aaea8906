// The wall clock and plain sleeping.
#include <cerrno>
#include <cmath>
#include <ctime>

#include "platform/host/host_time.h"

double HostTimeGetWallClock(void)
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void HostTimeSleep(double seconds)
{
    // The negated test also turns away NaN, for which the comparison is false.
    if (!(seconds > 0)) return;
    if (seconds > 1e9) seconds = 1e9;
    timespec left;
    left.tv_sec = time_t(seconds);
    left.tv_nsec = long((seconds - std::floor(seconds)) * 1e9);
    // An interrupted nanosleep writes the time still to go into left, so the loop resumes with
    // that.
    while (nanosleep(&left, &left) != 0 && errno == EINTR)
    {
    }
}
