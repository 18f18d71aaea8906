// The engine's side of the browser library: its waits go through the engine's wait, and its
// run-loop callback runs on every pass of that wait while a browser module is set up. Set-ups
// are counted, so that only the first installs the action and only the last tear-down removes
// it. Main thread only.
#pragma once

#include "foundation/api.h"

RY_API [[nodiscard]] bool RyEngineBrowserLibrarySetupRunloop(void);
RY_API void RyEngineBrowserLibraryTeardownRunloop(void);
