// What the installer's payload commands do: one payload, open from the executable's ".payload"
// section or a file until the scripts close it, listed, described, extracted into "it" or a
// file with "payloadProgress" sent to the message target after each piece, and patched. Every
// outcome is told through "the result" (and "it"), never as an execution error.
#pragma once

#include "foundation/strings/strings.h"

class RyExecContext;

// With no path, the executable's section. Does nothing while a payload is open.
void RyInstallerPayloadOpen(RyExecContext &context, RyStringRef path);
// Closes the payload. Inside a "payloadProgress" handler the archive is in use: the close takes
// effect once the extraction has ended, unless the payload is opened again before that.
void RyInstallerPayloadClose();
bool RyInstallerPayloadIsOpen();
// "it": the item names in the archive's order, joined by U+0004.
void RyInstallerPayloadList(RyExecContext &context);
// "it": ",crc,size,,compressed size,".
void RyInstallerPayloadDescribe(RyExecContext &context, RyStringRef item);
// Into "it" when the path is null or empty, else to the file.
void RyInstallerPayloadExtract(RyExecContext &context, RyStringRef item, RyStringRef path);
// Writes the file that the patch item makes of the base item.
void RyInstallerPayloadPatch(RyExecContext &context, RyStringRef item, RyStringRef base,
                             RyStringRef path);
