// CLOCK_MONOTONIC with a test offset. The offset is atomic so that threads posting timed messages
// read the same clock as the main thread a test is stepping.
#include <atomic>
#include <time.h>

#include "platform/host/host_time.h"

namespace
{

std::atomic<int64_t> s_offset_ms{0};

// Nanoseconds of the monotonic clock plus the offset.
int64_t NowNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec +
           s_offset_ms.load(std::memory_order_relaxed) * 1000000;
}

} // namespace

uint32_t HostTimeGetTickCount(void)
{
    return uint32_t(uint64_t(NowNanoseconds() / 1000000));
}

double HostTimeGetMonotonicSeconds(void)
{
    return double(NowNanoseconds()) / 1e9;
}

void HostTimeSetTestOffset(int64_t offset_ms)
{
    s_offset_ms.store(offset_ms, std::memory_order_relaxed);
}

int64_t HostTimeGetTestOffset(void)
{
    return s_offset_ms.load(std::memory_order_relaxed);
}
