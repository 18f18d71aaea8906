// The permission word and its plain tests.
#include "script/secure_mode_mask.h"

// Keeps one process-wide word of forbidding bits. Each test below reads its single bit at the
// moment of the call, so a change to the word counts from the next test on.
uint32_t RySecureModeMask = 0;

bool RySecureModeCanAccessDisk()
{
    return RySecureModePermits(kRySecureModeDisk);
}

bool RySecureModeCanAccessNetwork()
{
    return RySecureModePermits(kRySecureModeNetwork);
}

bool RySecureModeCanPrint()
{
    return RySecureModePermits(kRySecureModePrinting);
}

bool RySecureModeCanUseAppleScript()
{
    return RySecureModePermits(kRySecureModeAppleScript);
}

bool RySecureModeCanDoAlternate()
{
    return RySecureModePermits(kRySecureModeDoAlternate);
}

bool RySecureModeCanUseExternals()
{
    return RySecureModePermits(kRySecureModeExternal);
}

bool RySecureModeCanUseExtensions()
{
    return RySecureModePermits(kRySecureModeExtension);
}

void RySecureModeApplyNoFilesSetting(const char *value)
{
    // Only the first character is looked at, so "0" and "01" both leave the mask as it was.
    if (value != nullptr && value[0] != '0') RySecureModeMask = kRySecureModeAll;
}
