// The system-services facade: what every platform needs done the same way around the services
// object. Paths here are engine paths ("/" separators) unless a name says native; every
// function that resolves or converts a path answers false (or null, or status 2) when a step
// fails, releasing what it made. Main thread only.
#pragma once

#include <cstdint>

#include "foundation/collections/data.h"
#include "foundation/strings/strings.h"
#include "objects/io/handle.h"
#include "objects/system/environment.h"
#include "platform/interface/system_services.h"

class RyExecContext;

// Paths.
bool RySystemPathIsUrl(RyStringRef path);
bool RySystemPathBeginsWithSlash(RyStringRef path);
bool RySystemPathHasDriveColon(RyStringRef path);
bool RySystemPathIsAbsolute(RyStringRef path);
bool RySystemPathIsFolderTerminated(RyStringRef path);
// Joins with exactly one "/"; an empty part answers the other unchanged.
[[nodiscard]] bool RySystemPathAppend(RyStringRef folder, RyStringRef leaf, RyStringRef &r_path);
[[nodiscard]] bool RySystemPathToNative(RyStringRef path, RyStringRef &r_native);
[[nodiscard]] bool RySystemPathFromNative(RyStringRef native, RyStringRef &r_path);
// Absolute, with "/./", "seg/../" and repeated "/" folded away.
[[nodiscard]] bool RySystemResolvePath(RyStringRef path, RyStringRef &r_resolved);
// The empty string when it cannot be had.
[[nodiscard]] bool RySystemGetCurrentFolder(RyStringRef &r_path);
[[nodiscard]] bool RySystemSetCurrentFolder(RyStringRef path);
[[nodiscard]] bool RySystemGetStandardFolder(RyStringRef name, RyStringRef &r_path);
// With the flag, the standard "resources" folder; otherwise the folder of the default stack's
// file (or its owner's, for a substack never saved alone). The empty string when a step fails.
[[nodiscard]] bool RySystemGetResourcesFolder(bool use_standard, RyStringRef &r_path);
[[nodiscard]] bool RySystemGetLongFilePath(RyStringRef path, RyStringRef &r_path);
[[nodiscard]] bool RySystemGetShortFilePath(RyStringRef path, RyStringRef &r_path);
[[nodiscard]] bool RySystemGetTempFileName(RyStringRef &r_path);

// Files and folders.
bool RySystemFileExists(RyStringRef path, bool want_file);
bool RySystemFileIsReadOnly(RyStringRef path);
bool RySystemDeleteFile(RyStringRef path);
bool RySystemDeleteFileCString(const char *path);
bool RySystemRenameFile(RyStringRef from, RyStringRef to);
bool RySystemBackupFile(RyStringRef from, RyStringRef to);
bool RySystemRestoreBackup(RyStringRef from, RyStringRef to);
bool RySystemCreateFolder(RyStringRef path);
bool RySystemDeleteFolder(RyStringRef path);
bool RySystemChangePermissions(RyStringRef path, uint16_t mode);
bool RySystemCreateAlias(RyStringRef target, RyStringRef alias);
[[nodiscard]] bool RySystemResolveAlias(RyStringRef alias, RyStringRef &r_target);
// Moves from over to in one step, replacing what to held.
bool RySystemReplaceFile(RyStringRef from, RyStringRef to);
// The permission bits of an existing file; false when it cannot be read.
bool RySystemGetPermissions(RyStringRef path, uint16_t &r_mode);
// A new empty file beside the path, open for writing, that takes over no file or link already
// there; its engine path goes to r_path. Null when it cannot be made.
RyIOHandle *RySystemCreateFileBeside(RyStringRef path, RyStringRef &r_path);
uint16_t RySystemGetUmask();
uint16_t RySystemSetUmask(uint16_t mask);
// Names one a line; folders start with "..". The detailed form gives the comma-separated
// line of each entry (name, size, resource size, times, permissions in octal).
[[nodiscard]] bool RySystemListFolder(RyStringRef folder, bool want_files, bool detailed,
                                      bool utf8_names, RyStringRef &r_text);
double RySystemGetFreeDiskSpace();
[[nodiscard]] bool RySystemGetDriverNames(RyStringRef &r_text);
[[nodiscard]] bool RySystemGetDrives(RyStringRef &r_text);

// Opening. Mode 3 starts at the end; otherwise a non-zero offset is sought from the start.
RyIOHandle *RySystemOpenFile(RyStringRef path, uint32_t mode, bool map, bool device,
                             int64_t offset);
RyIOHandle *RySystemOpenFileUnmapped(RyStringRef native, uint32_t mode);
// Whether files may be mapped into memory; on unless a start-up switch turned it off.
extern bool RySystemMemoryMapping;

// The instance the application installed (RySystemServicesInstance); null without one.
RySystemServices *RySystemServicesGet();
// Environment, processes and time. Start-up fails without an instance installed.
[[nodiscard]] bool RySystemServicesInitialize();
void RySystemServicesFinalize();
double RySystemGetCurrentTime();
void RySystemSleep(double seconds);
void RySystemAlarm(double seconds);
void RySystemResetTimeBase();
[[nodiscard]] bool RySystemGetVersion(RyStringRef &r_text);
[[nodiscard]] bool RySystemGetMachine(RyStringRef &r_text);
[[nodiscard]] bool RySystemGetAddress(RyStringRef &r_text);
uint32_t RySystemGetProcessId();
[[nodiscard]] bool RySystemGetArchitecture(RyStringRef &r_text);
int32_t RySystemGetErrno();
void RySystemSetErrno(int32_t value);
uint32_t RySystemGetLastSystemError();
// Runs the command; a non-zero exit status goes into the result as a number, zero clears it,
// and the output becomes text with its line endings made line feeds. Status 2, storing
// nothing, when the command could not be run.
RyIOStatus RySystemShell(RyExecContext &context, RyStringRef command, RyStringRef &r_text);
bool RySystemStartProcess(RyStringRef name, RyStringRef document, uint32_t mode, bool elevated);
void RySystemCheckProcesses();
void RySystemCloseProcess(uint32_t index);
void RySystemKillProcess(uint32_t process_id, int32_t signal);
void RySystemKillAllProcesses();
void RySystemLaunchDocument(RyStringRef path);
void RySystemLaunchUrl(RyStringRef url);
bool RySystemPoll(double seconds, int32_t descriptor);
bool RySystemIsConsole(int32_t descriptor);
void RySystemDoAlternateLanguage(RyStringRef script, RyStringRef language);
[[nodiscard]] bool RySystemGetAlternateLanguages(RyValueRef &r_list);
[[nodiscard]] bool RySystemGetDnsServers(RyValueRef &r_list);
[[nodiscard]] bool RySystemTextToUnicode(uint32_t code_page, const void *input, uint32_t size,
                                         void *r_output, uint32_t capacity, uint32_t &r_written);

// The platform interface (registry, media control). Without it each stores "not supported"
// in its last string out-parameter and answers whether that string could be made.
bool RySystemMciSendString(RyStringRef command, RyStringRef &r_result, bool &r_error);
bool RySystemQueryRegistry(RyStringRef key, RyValueRef &r_value, RyStringRef &r_type,
                           RyStringRef &r_error);
bool RySystemSetRegistry(RyStringRef key, RyValueRef value, RyStringRef type, RyStringRef &r_error);
bool RySystemDeleteRegistry(RyStringRef key, RyStringRef &r_error);
bool RySystemListRegistry(RyStringRef key, RyStringRef &r_list, RyStringRef &r_error);

// The resource interface, which this platform never has: each takes its "not supported"
// branch, into its error text or into the result.
bool RySystemSetResource(RyStringRef path, RyStringRef type, RyStringRef id, RyStringRef name,
                         RyStringRef flags, RyDataRef data, RyStringRef &r_error);
bool RySystemGetResource(RyStringRef path, RyStringRef type, RyStringRef id, RyDataRef &r_data,
                         RyStringRef &r_error);
bool RySystemGetResources(RyStringRef path, RyStringRef type, RyStringRef &r_list,
                          RyStringRef &r_error);
bool RySystemCopyResource(RyStringRef from, RyStringRef to, RyStringRef type, RyStringRef id,
                          RyStringRef &r_error);
bool RySystemDeleteResource(RyStringRef path, RyStringRef type, RyStringRef id,
                            RyStringRef &r_error);
void RySystemCopyResourceFork(RyStringRef from, RyStringRef to);
void RyUrlGetResourceFork(RyExecContext &context, RyStringRef path, RyDataRef &r_data);
void RyUrlPutResourceFork(RyExecContext &context, RyStringRef path, RyDataRef data);
void RySystemSendProgramMessage(RyExecContext &context, RyStringRef program, RyStringRef message,
                                RyStringRef event_class, RyStringRef event_id, bool wait_for_reply);
void RySystemReply(RyExecContext &context, RyStringRef text, RyStringRef keyword, bool is_error);
void RySystemRequestEventParameter(RyExecContext &context, RyStringRef keyword, uint32_t kind,
                                   RyStringRef &r_value);
bool RySystemRequestFromProgram(RyExecContext &context, RyStringRef program, RyStringRef expression,
                                RyStringRef &r_value);
bool RySystemGetProcessType(RyExecContext &context, RyStringRef &r_type);
bool RySystemSetProcessType(RyExecContext &context, RyStringRef type);

// "file:" and "binfile:" URLs. Refused disk access, a file that cannot be opened and a failed
// read or write put "can't open file", "error reading file" or "error writing file" into the
// result; success clears it.
bool RyUrlGetTextFile(RyExecContext &context, RyStringRef path, RyStringRef &r_text);
bool RyUrlGetBinaryFile(RyExecContext &context, RyStringRef path, RyDataRef &r_data);
bool RyUrlPutTextFile(RyExecContext &context, RyStringRef path, RyStringRef text);
bool RyUrlPutBinaryFile(RyExecContext &context, RyStringRef path, RyDataRef data);

// Numeric tests of the math routines.
bool RyDoubleIsNan(double x);
bool RyDoubleIsFinite(double x);
// +infinity, stored at start-up.
extern double RyInfinity;

// Text converters kept for older callers: native, UTF-16 and UTF-8 bytes into new blocks
// (foundation allocator).
[[nodiscard]] bool RyConvertNativeToUTF16(const void *bytes, uint32_t size, void *&r_bytes,
                                          uint32_t &r_size);
[[nodiscard]] bool RyConvertUTF16ToNative(const void *bytes, uint32_t size, void *&r_bytes,
                                          uint32_t &r_size);
[[nodiscard]] bool RyConvertNativeToUTF8(const void *bytes, uint32_t size, void *&r_bytes,
                                         uint32_t &r_size);
[[nodiscard]] bool RyConvertUTF8ToNative(const void *bytes, uint32_t size, void *&r_bytes,
                                         uint32_t &r_size);
