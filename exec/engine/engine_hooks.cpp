// The runtime library answers the object model's reset and shut-down through hooks, since it
// is linked above the object model.
#include "exec/engine/engine_hooks.h"

#include "exec/date/date.h"
#include "exec/files/files.h"
#include "exec/files/font_files.h"
#include "exec/interface/interface.h"
#include "exec/security/secure_mode.h"
#include "exec/sort/library_dates.h"
#include "modules/collections/sort_module.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/library_hooks.h"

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
    // The extension library sorts by date as the sort command does.
    RySortSetDateTimeReader(RyExecSortReadLibraryDateTime);
    // Stacks named by scripts are looked for on disk only where scripts may read it.
    RyDispatchDiskCheck = RySecureModeCheckDisk;
}
