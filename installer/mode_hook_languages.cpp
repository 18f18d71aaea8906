// The installer runs no script in another language.
#include "installer/mode_hooks.h"

#include "script/exec_context.h"

bool RyModeDoAlternateLanguage(RyExecContext &context, RyStringRef, RyStringRef)
{
    context.Throw(kRyExecErrorBrowserNotSupported);
    return false;
}
