// The extensions the engine has loaded: at start-up, the modules compiled into the program,
// taken from the VM's registry of builtin modules; compiled modules loaded later join them.
#pragma once

#include <cstdint>

struct RyScriptModule;

// Takes every builtin module of the VM as a loaded extension. False, with nothing kept, when
// the VM was not started or the list cannot be made: the engine does not start without its
// extensions.
[[nodiscard]] bool RyExtensionInitialize();
// Lets go of every loaded extension at shut-down.
void RyExtensionFinalize();
uint32_t RyExtensionLoadedCount();
// The loaded extension at the position, null past the end.
RyScriptModule *RyExtensionLoadedAt(uint32_t index);
