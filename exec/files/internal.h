// What the file, read and write routines share: texts as UTF-16 buffers, the open rows by name
// with their mode tests, and the standard streams.
#pragma once

#include <string>

#include "exec/files/files.h"
#include "objects/engine/open_tables.h"

// The string's code units.
std::u16string RyExecFilesUnits(RyStringRef string);
// A new string of the units; false (status at error) when it cannot be made.
[[nodiscard]] bool RyExecFilesMakeString(RyExecContext &ctxt, const std::u16string &units,
                                         RyStringRef &r_string);
// The open-file row of the name, when its mode is one of the two (or three) given.
RyOpenFile *RyExecFilesFindFile(RyNameRef name, bool for_write);
// The open-process row of the name (after reaping), when its mode allows the direction.
RyOpenProcess *RyExecFilesFindProcess(RyNameRef name, bool for_write);
// The standard output and error handles, opened on first use; null when they cannot be had.
RyIOHandle *RyExecFilesStandardStream(int32_t which);
// Drops the code point a character read kept for the handle (after a seek).
void RyExecFilesForgetLookahead(RyIOHandle *handle);
