// The installer's answers where the floors beneath it ask through hooks. The application this
// build carries is loaded as the dispatch root's first main stack, and it lives inside the
// installer's own executable, so it is never saved over.
#include "installer/mode_hooks.h"

#include "objects/dispatch/dispatch.h"
#include "objects/io/stack_file_format.h"
#include "objects/modes/mode_hooks.h"

namespace
{

RyIOStatus CheckStackSave(RyStack *stack, RyStringRef)
{
    if (RyDispatcher == nullptr || stack == nullptr || RyDispatcher->GetStacks() != stack)
        return kRyIOStatusNormal;
    RyStackFileSetResult("can't save into installer");
    return kRyIOStatusError;
}

} // namespace

void RyInstallerInstallModeHooks()
{
    RyModeStackSaveCheck = CheckStackSave;
}
