// The engine's restricted mode: one permission word with a bit per category of guarded
// operation (disk, network, processes ...). A routine about to do a guarded operation asks a
// check first; a refused check records its execution error at line 0, column 0 and the routine
// stops before touching anything.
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

// Each answers true when its category is permitted; otherwise it records its code at line 0,
// column 0 (nothing while recording is locked) and answers false.
[[nodiscard]] bool RySecureModeCheckDisk();
[[nodiscard]] bool RySecureModeCheckNetwork();
[[nodiscard]] bool RySecureModeCheckProcess();
[[nodiscard]] bool RySecureModeCheckPrinting();
[[nodiscard]] bool RySecureModeCheckPrivacy();
[[nodiscard]] bool RySecureModeCheckAppleScript();
[[nodiscard]] bool RySecureModeCheckDoAlternate();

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
