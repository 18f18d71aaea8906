// The extension module answers the object model's start-up, shut-down and message path through
// hooks, since it is linked above the object model.
#include "modules/extension/engine_hooks.h"

#include "modules/extension/extension_registry.h"
#include "objects/engine/library_hooks.h"

void RyExtensionInstallEngineHooks()
{
    RyEngineExtensions = {RyExtensionInitialize, RyExtensionFinalize, RyExtensionHandleMessage};
    RyExtensionInstallCanvasFonts();
    RyExtensionInstallCanvasImages();
}
