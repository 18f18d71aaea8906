// The hooks of the libraries above the object model, empty until each installs its part.
#include "objects/engine/library_hooks.h"

RyEngineRuntimeHooks RyEngineRuntime = {};
RyEngineWidgetHooks RyEngineWidgets = {};
RyEngineExtensionHooks RyEngineExtensions = {};
