// The engine's restricted mode as a plain value: one permission word with a bit per category of
// guarded operation (disk, network, processes ...), and the tests that read it. A plain value,
// so it lies beneath every floor that sets or reads it: the object model's command line and
// start-up, the stacks' externals, the runtime library. The checks that also record an
// execution error are the runtime library's (exec/security/secure_mode.h).
#pragma once

#include <cstdint>

enum RySecureModeCategory : uint32_t
{
    kRySecureModeDisk = 0,
    kRySecureModeNetwork = 1,
    kRySecureModeProcess = 2,
    kRySecureModeRegistryRead = 3,
    kRySecureModeRegistryWrite = 4,
    kRySecureModePrinting = 5,
    kRySecureModePrivacy = 6,
    kRySecureModeAppleScript = 7,
    kRySecureModeDoAlternate = 8,
    kRySecureModeExternal = 9,
    kRySecureModeExtension = 10,
};

// Every category forbidden.
constexpr uint32_t kRySecureModeAll = 2047;

// A set bit forbids its category; 0 at start-up.
extern uint32_t RySecureModeMask;

// True when the category is permitted.
inline bool RySecureModePermits(RySecureModeCategory category)
{
    return (RySecureModeMask & (1u << category)) == 0;
}

// The plain tests: true when permitted, nothing recorded.
bool RySecureModeCanAccessDisk();
bool RySecureModeCanAccessNetwork();
bool RySecureModeCanPrint();
bool RySecureModeCanUseAppleScript();
bool RySecureModeCanDoAlternate();
bool RySecureModeCanUseExternals();
bool RySecureModeCanUseExtensions();

// Start-up: an environment value for the no-files switch that does not begin with "0"
// forbids everything; a null value changes nothing.
void RySecureModeApplyNoFilesSetting(const char *value);
