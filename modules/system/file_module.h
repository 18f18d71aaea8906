// The file module's C handlers: thin bindings of the system layer's files, each answering
// false with the system layer's error (path, code and description) pending on failure.
#pragma once

#include "foundation/api.h"

RY_API [[nodiscard]] bool RyFileExecGetContents(RyStringRef path, RyDataRef &r_output);
// Written to a temporary file and moved over the target, so a failed write keeps the old file.
RY_API [[nodiscard]] bool RyFileExecSetContents(RyDataRef data, RyStringRef path);
RY_API [[nodiscard]] bool RyFileExecDeleteFile(RyStringRef path);
RY_API [[nodiscard]] bool RyFileExecCreateDirectory(RyStringRef path);
// Only an empty directory can be deleted.
RY_API [[nodiscard]] bool RyFileExecDeleteDirectory(RyStringRef path);
RY_API [[nodiscard]] bool RyFileExecGetDirectoryEntries(RyStringRef path,
                                                        RyProperListRef &r_output);
