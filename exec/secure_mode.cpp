// The permission word and its checks.
#include "exec/secure_mode.h"

#include "script/diagnostic_list.h"

// Bit n stands for the category numbered n: printing is 5, so a mask of 32 forbids printing and
// nothing else.
uint32_t RySecureModeMask = 0;

namespace
{

// The registry, external and extension categories have no code here, and so no recording check
// below.
enum : uint16_t
{
    kExecErrorDiskForbidden = 679,
    kExecErrorNetworkForbidden = 680,
    kExecErrorProcessForbidden = 681,
    kExecErrorPrintingForbidden = 684,
    kExecErrorPrivacyForbidden = 685,
    kExecErrorAppleScriptForbidden = 696,
    kExecErrorDoAlternateForbidden = 697,
};

bool IsPermitted(RySecureModeCategory category)
{
    return (RySecureModeMask & (1u << category)) == 0;
}

// The refusal does not depend on the recording: with no error list the answer is still false, only
// unrecorded.
bool Check(RySecureModeCategory category, uint16_t code)
{
    if (IsPermitted(category)) return true;
    if (RyExecErrors != nullptr) RyExecErrors->Add(code, 0, 0);
    return false;
}

} // namespace

bool RySecureModeCheckDisk()
{
    return Check(kRySecureModeDisk, kExecErrorDiskForbidden);
}

bool RySecureModeCheckNetwork()
{
    return Check(kRySecureModeNetwork, kExecErrorNetworkForbidden);
}

bool RySecureModeCheckProcess()
{
    return Check(kRySecureModeProcess, kExecErrorProcessForbidden);
}

bool RySecureModeCheckPrinting()
{
    return Check(kRySecureModePrinting, kExecErrorPrintingForbidden);
}

bool RySecureModeCheckPrivacy()
{
    return Check(kRySecureModePrivacy, kExecErrorPrivacyForbidden);
}

bool RySecureModeCheckAppleScript()
{
    return Check(kRySecureModeAppleScript, kExecErrorAppleScriptForbidden);
}

bool RySecureModeCheckDoAlternate()
{
    return Check(kRySecureModeDoAlternate, kExecErrorDoAlternateForbidden);
}

// This and the tests below read the same bit as the checks but leave the error list alone, so a
// caller can ask without raising an execution error.
bool RySecureModeCanAccessDisk()
{
    return IsPermitted(kRySecureModeDisk);
}

bool RySecureModeCanAccessNetwork()
{
    return IsPermitted(kRySecureModeNetwork);
}

bool RySecureModeCanPrint()
{
    return IsPermitted(kRySecureModePrinting);
}

bool RySecureModeCanUseAppleScript()
{
    return IsPermitted(kRySecureModeAppleScript);
}

bool RySecureModeCanDoAlternate()
{
    return IsPermitted(kRySecureModeDoAlternate);
}

bool RySecureModeCanUseExternals()
{
    return IsPermitted(kRySecureModeExternal);
}

bool RySecureModeCanUseExtensions()
{
    return IsPermitted(kRySecureModeExtension);
}

// Only the first character counts: "0" and "01" change nothing, while "1", "no" and an empty value
// set every bit. Nothing here clears the mask again.
void RySecureModeApplyNoFilesSetting(const char *value)
{
    if (value != nullptr && value[0] != '0') RySecureModeMask = kRySecureModeAll;
}
