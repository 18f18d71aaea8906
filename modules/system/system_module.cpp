// The system module: thin bindings of the system layer, which alone reads the host.
#include "modules/system/system_module.h"
#include "foundation/strings/strings.h"
#include "foundation/system/system.h"
#include "foundation/values/value.h"

// Answers questions about the host by passing them on to the system layer; only the platform name
// is a constant here, and the last error number is cast to a signed 32-bit value.
bool RySystemExecGetOperatingSystem(RyStringRef &r_output)
{
    // Retained because the caller gets a reference of its own to release.
    r_output = RyValueRetain(RySTR("linux"));
    return true;
}

bool RySystemExecGetArchitecture(RyStringRef &r_output)
{
    return RySInfoGetArchitecture(r_output);
}

bool RySystemExecGetCommandName(RyStringRef &r_output)
{
    return RySCommandLineGetName(r_output);
}

bool RySystemExecGetCommandArguments(RyProperListRef &r_output)
{
    return RySCommandLineGetArguments(r_output);
}

bool RySystemEvalErrorCode(int32_t &r_output)
{
    r_output = int32_t(RySErrorGetCode());
    return true;
}

bool RySystemEvalErrorDescription(RyStringRef &r_output)
{
    return RySErrorGetDescription(r_output);
}
