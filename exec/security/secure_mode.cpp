// The checks of the restricted mode that record what they refuse.
#include "exec/security/secure_mode.h"

#include "script/diagnostic_list.h"

namespace
{

// Each code is tied to its category only by the function below that passes both to Check, so a new
// category needs its own pair.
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

// A permitted category returns before the error list is touched. A refusal is recorded only if a
// list exists, but false is returned in either case, so callers must go by the answer and not by
// the list.
bool Check(RySecureModeCategory category, uint16_t code)
{
    if (RySecureModePermits(category)) return true;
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

// Like the checks above, this one sets no execution status; stopping is up to the caller.
bool RySecureModeCheckDoAlternate()
{
    return Check(kRySecureModeDoAlternate, kExecErrorDoAlternateForbidden);
}
