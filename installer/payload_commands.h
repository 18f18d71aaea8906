// What the installer's payload commands do: one payload, open from the executable's ".payload"
// section or a file until the scripts close it, listed, described, extracted into "it" or a
// file with "payloadProgress" sent to the message target after each piece, and patched. Every
// outcome is told through "the result" (and "it"), never as an execution error.
#pragma once

#include "foundation/strings/strings.h"
#include "objects/object/handle.h"

class RyExecContext;
struct RyPayloadArchive;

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
// Extracts many items to files at once: the list holds one line per item, its name, a tab and
// its file. "it" answers one line for each, in the list's order: the MD5 of the file written as
// 32 hexadecimal digits, a tab and, when the item could not be installed, why ("extract
// failed" or "could not open file"), the digest then empty. "payloadProgress" goes to the
// target once per item, when its file is in place, with the item's whole size as done and as
// total. The result is empty when every item was installed, else "extract failed".
void RyInstallerPayloadInstall(RyExecContext &context, RyStringRef list);
// The open payload for a command that works on it whole, kept open until
// RyInstallerPayloadEndUse even when a progress handler closes it meanwhile; null, with the
// result set, when no payload is open.
RyPayloadArchive *RyInstallerPayloadBeginUse(RyExecContext &context);
void RyInstallerPayloadEndUse();
// Sends "payloadProgress" with the item, how much of it is done and its size to the target,
// when it still exists; false when the message could not be made.
bool RyInstallerPayloadSendProgress(RyObjectPartHandle &x_target, RyStringRef item, uint64_t done,
                                    uint64_t total);
// Writes the file that the patch item makes of the base item.
void RyInstallerPayloadPatch(RyExecContext &context, RyStringRef item, RyStringRef base,
                             RyStringRef path);
