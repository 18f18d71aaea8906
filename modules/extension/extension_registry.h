// The engine's side of compiled extension modules: loading them from files or data, the list
// of loaded extensions (newest first) with the shared instance of every library, the table
// through which unhandled script messages reach a library's public handlers, and unloading.
// Everything runs on the main thread. Load and unload report through the script's result,
// never as execution errors.
#pragma once

#include "foundation/values/value.h"
#include "script/exec_context.h"
#include "vm/script.h"

class RyParameter;

// Empties the registry, installs the foreign-library resolver and registers the builtin
// library and widget modules; false makes engine initialisation fail.
[[nodiscard]] bool RyExtensionInitialize();
// Releases every loaded extension and the handler table.
void RyExtensionFinalize();

void RyExtensionLoadFromFile(RyExecContext &context, RyStringRef file_name,
                             RyStringRef resource_path);
void RyExtensionLoadFromData(RyExecContext &context, RyDataRef data, RyStringRef resource_path);
void RyExtensionUnload(RyExecContext &context, RyStringRef name);
// The names of the loaded extensions, newest first.
void RyExtensionListLoaded(RyExecContext &context, RyProperListRef &r_list);

// The path that loads a library a binding of the module names: with the library mapping
// (vurlibrarymapping) holding "module/library", that key beside the engine ("./module/library");
// else with it holding the bare library name, that name beside the engine; else the name as it
// stands. The mapped paths only tell that an entry is there.
[[nodiscard]] bool RyExtensionMapForeignLibrary(RyStringRef module_name, RyStringRef library,
                                                RyStringRef &r_path);

// Makes the module usable, instantiates a library and records it; on failure the context's
// result says why.
[[nodiscard]] bool RyExtensionRegister(RyExecContext &context, RyScriptModuleRef module);
[[nodiscard]] bool RyExtensionSetResourcePath(RyScriptModuleRef module, RyStringRef path);
[[nodiscard]] bool RyExtensionGetResourcePath(RyScriptModuleRef module, RyStringRef &r_path);

// The last step of the message path: runs the public handler of that name of the most recently
// loaded library that has one. 10 when none does, 1 when it ran, 0 on error.
RyExecStatus RyExtensionHandleMessage(RyExecContext &context, RyNameRef name,
                                      RyParameter *parameters);

// The context of the innermost script message an extension handler is answering; null when no
// handler runs (extension code called from a timer or the wait loop).
RyExecContext *RyExtensionRunningContext();

// Conversions between the script engine's values and the extension language's, in place.
// The trying form answers false only with an error pending; r_convertible says whether the
// value could be converted.
[[nodiscard]] bool RyExtensionTryConvertFromScriptType(RyExecContext &context, RyTypeInfoRef type,
                                                       RyValueRef &x_value, bool &r_convertible);
[[nodiscard]] bool RyExtensionConvertToScriptType(RyExecContext &context, RyValueRef &x_value);
// Records the pending error as execution errors (domain, message, then each backtrace
// level's target, row and column); answers the error status.
RyExecStatus RyExtensionCatchError(RyExecContext &context);
