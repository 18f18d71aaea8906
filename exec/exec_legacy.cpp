// Script text for a browser plug-in, which the build variant refuses.
#include "exec/exec_legacy.h"

#include "installer/mode_hooks.h"

void RyExecLegacy::ExecDoInBrowser(RyExecContext &context, RyStringRef)
{
    context.SetStatus(RyExecStatus(RyModeRunScriptInBrowser(context)));
}
