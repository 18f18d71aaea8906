// The registry's process-wide state, shared by its loading and its message halves.
#pragma once

#include "foundation/values/value.h"
#include "vm/script.h"

// One loaded extension: its name, resource folder (or none), main module and, for a library,
// the shared instance; each held by one reference.
struct RyLoadedExtension
{
    RyLoadedExtension *next = nullptr;
    RyNameRef name = nullptr;
    RyStringRef resource_path = nullptr;
    RyScriptModuleRef module = nullptr;
    RyScriptInstanceRef instance = nullptr;
};

// Newest first.
extern RyLoadedExtension *RyExtensionList;
// Set by every load and unload: the handler table is stale until rebuilt.
extern bool RyExtensionListChanged;
// Caseless, from handler name to a pointer value holding the providing record's address.
extern RyArrayRef RyExtensionHandlerTable;

[[nodiscard]] bool RyExtensionRebuildHandlerTable();
