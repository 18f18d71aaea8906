// The runtime library answers the object model's reset and shut-down through hooks, since it
// is linked above the object model.
#include "exec/engine_hooks.h"

#include "exec/exec_date.h"
#include "exec/exec_files.h"
#include "exec/exec_interface.h"
#include "exec/font_files.h"
#include "objects/engine_library_hooks.h"

namespace
{

// The date settings first, then the files', as the engine's reset has always taken them.
void ResetDefaults()
{
    RyExecDate::ResetDefaults();
    RyExecFiles::ResetDefaults();
}

} // namespace

void RyExecInstallEngineHooks()
{
    RyEngineRuntime = {ResetDefaults, RyFontFinalize, RyExecInterface::Finalize,
                       RyExecDate::FinalizeFormats};
}
