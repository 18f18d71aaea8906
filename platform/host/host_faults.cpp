// The counters behind the fault switch. The active flag is the only state a host call reads when
// no test uses the switch.
#include "platform/host/host_faults.h"

#include <atomic>

namespace
{

std::atomic<bool> s_active{false};
uint32_t s_calls[kHostFaultFamilyCount] = {};
HostFaultFamily s_family = kHostFaultOpen;
// 0 while only counting.
uint32_t s_nth = 0;
HostErrorKind s_kind = kHostErrorNone;
bool s_fired = false;

void Start(bool active, HostFaultFamily family, uint32_t nth, HostErrorKind kind)
{
    for (uint32_t &calls : s_calls)
        calls = 0;
    s_family = family;
    s_nth = nth;
    s_kind = kind;
    s_fired = false;
    s_active.store(active, std::memory_order_relaxed);
}

} // namespace

void HostFaultStartCounting(void)
{
    Start(true, kHostFaultOpen, 0, kHostErrorNone);
}

void HostFaultArm(HostFaultFamily family, uint32_t nth, HostErrorKind kind)
{
    Start(true, family, nth, kind);
}

void HostFaultReset(void)
{
    Start(false, kHostFaultOpen, 0, kHostErrorNone);
}

uint32_t HostFaultGetCallCount(HostFaultFamily family)
{
    return family < kHostFaultFamilyCount ? s_calls[family] : 0;
}

bool HostFaultHasFired(void)
{
    return s_fired;
}

const char *HostFaultFamilyName(HostFaultFamily family)
{
    static const char *const kNames[kHostFaultFamilyCount] = {
        "open", "read", "write", "sync", "rename", "delete", "allocate", "spawn"};
    return family < kHostFaultFamilyCount ? kNames[family] : "unknown";
}

bool HostFaultHit(HostFaultFamily family)
{
    if (!s_active.load(std::memory_order_relaxed)) return false;
    uint32_t call = ++s_calls[family];
    if (s_nth == 0 || family != s_family || call != s_nth) return false;
    s_fired = true;
    HostErrorSetLast(HostErrorCodeOfKind(s_kind));
    return true;
}
