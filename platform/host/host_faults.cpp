// The counters behind the fault switch. The active flag is the only state a host call reads when
// no test uses the switch. Host calls may come from several threads at once (an extraction's
// workers), so every piece of state is atomic: each call gets its own number, and exactly one
// call is the nth.
#include "platform/host/host_faults.h"

#include <atomic>

namespace
{

std::atomic<bool> s_active{false};
std::atomic<uint32_t> s_calls[kHostFaultFamilyCount] = {};
std::atomic<HostFaultFamily> s_family{kHostFaultOpen};
// 0 while only counting.
std::atomic<uint32_t> s_nth{0};
std::atomic<HostErrorKind> s_kind{kHostErrorNone};
std::atomic<bool> s_fired{false};

void Start(bool active, HostFaultFamily family, uint32_t nth, HostErrorKind kind)
{
    for (std::atomic<uint32_t> &calls : s_calls)
        calls.store(0, std::memory_order_relaxed);
    s_family.store(family, std::memory_order_relaxed);
    s_nth.store(nth, std::memory_order_relaxed);
    s_kind.store(kind, std::memory_order_relaxed);
    s_fired.store(false, std::memory_order_relaxed);
    s_active.store(active, std::memory_order_release);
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
    return family < kHostFaultFamilyCount ? s_calls[family].load(std::memory_order_relaxed) : 0;
}

bool HostFaultHasFired(void)
{
    return s_fired.load(std::memory_order_relaxed);
}

const char *HostFaultFamilyName(HostFaultFamily family)
{
    static const char *const kNames[kHostFaultFamilyCount] = {
        "open", "read", "write", "sync", "rename", "delete", "allocate", "spawn"};
    return family < kHostFaultFamilyCount ? kNames[family] : "unknown";
}

bool HostFaultHit(HostFaultFamily family)
{
    if (!s_active.load(std::memory_order_acquire)) return false;
    uint32_t call = s_calls[family].fetch_add(1, std::memory_order_relaxed) + 1;
    uint32_t nth = s_nth.load(std::memory_order_relaxed);
    if (nth == 0 || family != s_family.load(std::memory_order_relaxed) || call != nth) return false;
    s_fired.store(true, std::memory_order_relaxed);
    HostErrorSetLast(HostErrorCodeOfKind(s_kind.load(std::memory_order_relaxed)));
    return true;
}
