// The checks of the restricted mode that record what they refuse.
#include "exec/security/secure_mode.h"
#include "script/error_numbers.h"

#include "script/diagnostic_list.h"

namespace
{

bool Check(RySecureModeCategory category, uint16_t code)
{
    if (RySecureModePermits(category)) return true;
    if (RyExecErrors != nullptr) RyExecErrors->Add(code, 0, 0);
    return false;
}

} // namespace

bool RySecureModeCheckDisk()
{
    return Check(kRySecureModeDisk, kRyExecErrorDiskForbidden);
}

bool RySecureModeCheckNetwork()
{
    return Check(kRySecureModeNetwork, kRyExecErrorNetworkForbidden);
}

bool RySecureModeCheckProcess()
{
    return Check(kRySecureModeProcess, kRyExecErrorProcessForbidden);
}

bool RySecureModeCheckPrinting()
{
    return Check(kRySecureModePrinting, kRyExecErrorPrintingForbidden);
}

bool RySecureModeCheckPrivacy()
{
    return Check(kRySecureModePrivacy, kRyExecErrorPrivacyForbidden);
}

bool RySecureModeCheckAppleScript()
{
    return Check(kRySecureModeAppleScript, kRyExecErrorAppleScriptForbidden);
}

bool RySecureModeCheckDoAlternate()
{
    return Check(kRySecureModeDoAlternate, kRyExecErrorDoAlternateForbidden);
}
