// The execution context's permission wrappers over the restricted mode: a routine of the
// runtime library asks one before a guarded operation. The restricted mode is the runtime's,
// so its wrappers are defined here; the language core itself asks none of them.
#include "exec/security/secure_mode.h"
#include "script/exec_context.h"

namespace
{

bool Ensure(RyExecContext &context, bool permitted)
{
    if (!permitted) context.SetStatus(kRyExecStatusError);
    return permitted;
}

} // namespace

bool RyExecContext::EnsureDiskAccessIsAllowed()
{
    return Ensure(*this, RySecureModeCheckDisk());
}

bool RyExecContext::EnsureNetworkAccessIsAllowed()
{
    return Ensure(*this, RySecureModeCheckNetwork());
}

bool RyExecContext::EnsureProcessIsAllowed()
{
    return Ensure(*this, RySecureModeCheckProcess());
}

bool RyExecContext::EnsurePrintingIsAllowed()
{
    return Ensure(*this, RySecureModeCheckPrinting());
}

bool RyExecContext::EnsurePrivacyIsAllowed()
{
    return Ensure(*this, RySecureModeCheckPrivacy());
}
