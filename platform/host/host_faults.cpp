// The counters behind the fault switch. The active flag is the only state a host call reads when
// no test uses the switch. Host calls may come from several threads at once (an extraction's
// workers), so every piece of state is atomic: each call gets its own number, and exactly one
// call is the nth.
#include "platform/host/host_faults.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace
{

std::atomic<bool> s_active{false};
std::atomic<uint32_t> s_calls[kHostFaultFamilyCount] = {};
std::atomic<HostFaultFamily> s_family{kHostFaultOpen};
// 0 while only counting.
std::atomic<uint32_t> s_nth{0};
std::atomic<HostErrorKind> s_kind{kHostErrorNone};
std::atomic<bool> s_fired{false};
// Whether the nth call ends the process rather than failing, and whether every family counts
// towards it.
std::atomic<bool> s_kill{false};
// The signal the nth call raises when it ends the process or interrupts it.
std::atomic<int> s_signal{SIGKILL};
std::atomic<bool> s_any{false};
std::atomic<uint32_t> s_any_calls{0};
uint64_t s_free_space_limit = UINT64_MAX;
bool s_sync_off = false;

void Start(bool active, HostFaultFamily family, uint32_t nth, HostErrorKind kind)
{
    for (std::atomic<uint32_t> &calls : s_calls)
        calls.store(0, std::memory_order_relaxed);
    s_family.store(family, std::memory_order_relaxed);
    s_nth.store(nth, std::memory_order_relaxed);
    s_kind.store(kind, std::memory_order_relaxed);
    s_fired.store(false, std::memory_order_relaxed);
    s_kill.store(false, std::memory_order_relaxed);
    s_any.store(false, std::memory_order_relaxed);
    s_any_calls.store(0, std::memory_order_relaxed);
    s_active.store(active, std::memory_order_release);
}

bool FamilyNamed(const char *name, size_t length, HostFaultFamily &r_family)
{
    if (length == 3 && std::strncmp(name, "any", 3) == 0)
    {
        r_family = kHostFaultFamilyCount;
        return true;
    }
    for (uint32_t family = 0; family < kHostFaultFamilyCount; family++)
    {
        const char *known = HostFaultFamilyName(HostFaultFamily(family));
        if (std::strlen(known) == length && std::strncmp(name, known, length) == 0)
        {
            r_family = HostFaultFamily(family);
            return true;
        }
    }
    return false;
}

// "FAMILY:N" at the text, up to the end.
bool ReadFamilyAndCount(const char *text, const char *end, HostFaultFamily &r_family,
                        uint32_t &r_nth)
{
    const char *colon = static_cast<const char *>(std::memchr(text, ':', size_t(end - text)));
    if (colon == nullptr || !FamilyNamed(text, size_t(colon - text), r_family)) return false;
    char *stop = nullptr;
    unsigned long nth = std::strtoul(colon + 1, &stop, 10);
    if (stop != end || nth == 0 || nth > UINT32_MAX) return false;
    r_nth = uint32_t(nth);
    return true;
}

bool ReadSetting(const char *text, const char *end)
{
    auto starts = [&](const char *prefix)
    {
        size_t length = std::strlen(prefix);
        return size_t(end - text) >= length && std::strncmp(text, prefix, length) == 0;
    };
    HostFaultFamily family;
    uint32_t nth;
    if (starts("kill=") && ReadFamilyAndCount(text + 5, end, family, nth))
    {
        HostFaultArmKill(family, nth);
        return true;
    }
    if (starts("interrupt=") && ReadFamilyAndCount(text + 10, end, family, nth))
    {
        HostFaultArmKill(family, nth);
        s_signal.store(SIGINT, std::memory_order_relaxed);
        return true;
    }
    if (starts("fail=") && ReadFamilyAndCount(text + 5, end, family, nth) &&
        family != kHostFaultFamilyCount)
    {
        HostFaultArm(family, nth,
                     family == kHostFaultElevate ? kHostErrorAccessDenied : kHostErrorNoSpace);
        return true;
    }
    if (starts("free="))
    {
        char *stop = nullptr;
        unsigned long long bytes = std::strtoull(text + 5, &stop, 10);
        if (stop != end || text + 5 == end) return false;
        HostFaultLimitFreeSpace(bytes);
        return true;
    }
    if (size_t(end - text) == 8 && starts("sync=off"))
    {
        HostFaultTurnSyncOff();
        return true;
    }
    return false;
}

} // namespace

void HostFaultArmKill(HostFaultFamily family, uint32_t nth)
{
    Start(true, family == kHostFaultFamilyCount ? kHostFaultOpen : family, nth, kHostErrorNone);
    s_any.store(family == kHostFaultFamilyCount, std::memory_order_relaxed);
    s_signal.store(SIGKILL, std::memory_order_relaxed);
    s_kill.store(true, std::memory_order_release);
}

bool HostFaultArmFromEnvironment(void)
{
    const char *value = std::getenv("RY_HOST_FAULTS");
    if (value == nullptr) return true;
    bool known = true;
    for (const char *at = value; *at != '\0';)
    {
        const char *end = std::strchr(at, ',');
        if (end == nullptr) end = at + std::strlen(at);
        if (end > at && !ReadSetting(at, end)) known = false;
        at = *end == ',' ? end + 1 : end;
    }
    return known;
}

void HostFaultLimitFreeSpace(uint64_t bytes)
{
    s_free_space_limit = bytes;
}

uint64_t HostFaultGetFreeSpaceLimit(void)
{
    return s_free_space_limit;
}

void HostFaultTurnSyncOff(void)
{
    s_sync_off = true;
}

bool HostFaultSyncIsOff(void)
{
    return s_sync_off;
}

void HostFaultStartCounting(void)
{
    Start(true, kHostFaultOpen, 0, kHostErrorNone);
}

void HostFaultArm(HostFaultFamily family, uint32_t nth, HostErrorKind kind)
{
    Start(true, family, nth, kind);
}

void HostFaultLiftLimits(void)
{
    s_free_space_limit = UINT64_MAX;
    s_sync_off = false;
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
        "open", "read", "write", "sync", "rename", "delete", "allocate", "spawn", "elevate"};
    return family < kHostFaultFamilyCount ? kNames[family] : "unknown";
}

bool HostFaultHit(HostFaultFamily family)
{
    if (!s_active.load(std::memory_order_acquire)) return false;
    uint32_t call = s_calls[family].fetch_add(1, std::memory_order_relaxed) + 1;
    uint32_t nth = s_nth.load(std::memory_order_relaxed);
    if (s_kill.load(std::memory_order_acquire))
    {
        bool any = s_any.load(std::memory_order_relaxed);
        if (any) call = s_any_calls.fetch_add(1, std::memory_order_relaxed) + 1;
        if (call == nth && (any || family == s_family.load(std::memory_order_relaxed)))
            kill(getpid(), s_signal.load(std::memory_order_relaxed));
        return false;
    }
    if (nth == 0 || family != s_family.load(std::memory_order_relaxed) || call != nth) return false;
    s_fired.store(true, std::memory_order_relaxed);
    HostErrorSetLast(HostErrorCodeOfKind(s_kind.load(std::memory_order_relaxed)));
    return true;
}
