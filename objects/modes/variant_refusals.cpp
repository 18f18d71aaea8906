// This build reaches no host past the restricted mode and runs scripts in no browser and in no
// other language.
#include "objects/modes/variant_refusals.h"

#include "script/exec_context.h"

bool RyModeCanAccessHost(RyStringRef)
{
    return false;
}

uint32_t RyModeRunScriptInBrowser(RyExecContext &context)
{
    context.Throw(kRyExecErrorBrowserNotSupported);
    return kRyExecStatusError;
}

bool RyModeDoAlternateLanguage(RyExecContext &context, RyStringRef, RyStringRef)
{
    context.Throw(kRyExecErrorBrowserNotSupported);
    return false;
}
