// Importing classic stacks from a script. The import reads the file through the system
// services, like any file a script opens, so that the disk-access setting and the path rules
// apply; the stack it gives joins the main stacks and opens. The hcImportStat is the
// importer's own log, which a script may also set.
#include "exec/interface/interface.h"
#include "foundation/values/error.h"
#include "objects/dispatch/dispatch.h"
#include "objects/io/hypercard_import.h"
#include "objects/system/facade.h"
#include "platform/interface/system_services.h"
#include "script/error_numbers.h"
#include "stack/core/stack.h"

void RyExecInterface::GetHcImportStat(RyExecContext &, RyStringRef &r_value)
{
    const std::string &status = RyHyperCardGetStatus();
    if (!RyStringCreateWithNativeChars(status.data(), uint32_t(status.size()), r_value))
    {
        RyErrorReset();
        r_value = RyValueRetain(kRyEmptyString);
    }
}

void RyExecInterface::SetHcImportStat(RyExecContext &, RyStringRef value)
{
    std::string text(RyStringGetLength(value), '\0');
    (void)RyStringGetNativeChars(value, {0, RyStringGetLength(value)}, text.data());
    RyHyperCardSetStatus(text);
}

void RyExecInterface::ExecImportHyperCardStack(RyExecContext &context, RyStringRef path)
{
    if (!context.EnsureDiskAccessIsAllowed()) return;
    RyIOHandle *handle = RySystemOpenFile(path, kRySystemOpenRead, false, false, 0);
    if (handle == nullptr)
    {
        RyErrorReset();
        return context.Throw(kRyExecErrorImportOpen);
    }
    RyStack *stack = nullptr;
    RyIOStatus status = RyHyperCardImport(path, handle, stack);
    RyIOHandleClose(handle);
    if (status != kRyIOStatusNormal)
    {
        RyErrorReset();
        return context.Throw(kRyExecErrorImportRead);
    }
    RyObject *stacks = RyDispatcher->GetStacks();
    stack->SetOwner(stacks != nullptr ? stacks : RyDispatcher);
    RyDispatcher->AppendStack(stack);
    stack->OpenWindow(kRyStackModeTopLevel);
}
