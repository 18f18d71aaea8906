// The file, process and standard-stream routines of the script language: opening and closing
// files, drivers and processes by name in the engine's open tables, reading units of text or
// bytes from them without ever blocking the engine, writing text, bytes and binary numbers,
// seeking, and the file-system, shell and registry queries. Every outside failure is a text in
// the result ("eof", "timed out", "can't open that file"); only refused permissions, an aborted
// wait, a numeric unit given text and a bad seek are execution errors.
#pragma once

#include <cstdint>

#include "foundation/collections/data.h"
#include "foundation/values/name.h"
#include "script/exec_context.h"

class RyIOHandle;

struct RyExecFiles
{
    enum OpenMode : uint32_t
    {
        kOpenAppend = 0,
        kOpenNeither = 1,
        kOpenRead = 3,
        kOpenWrite = 4,
        kOpenUpdate = 5,
    };

    enum OpenEncoding : uint32_t
    {
        kEncodingDetect = 0,
        kEncodingNative = 1,
        kEncodingUTF8 = 2,
        kEncodingUTF16 = 3,
        kEncodingUTF16LE = 4,
        kEncodingUTF16BE = 5,
        kEncodingUTF32 = 6,
        kEncodingUTF32LE = 7,
        kEncodingUTF32BE = 8,
        kEncodingBinary = 9,
    };

    // The unit words of read and write.
    enum Unit : uint32_t
    {
        kUnitByte = 1,
        kUnitChar = 2,
        kUnitCodepoint = 3,
        kUnitCodeunit = 4,
        kUnitInt1 = 5,
        kUnitInt2 = 6,
        kUnitInt4 = 7,
        kUnitInt8 = 8,
        kUnitItem = 9,
        kUnitLine = 10,
        kUnitParagraph = 11,
        kUnitReal4 = 12,
        kUnitReal8 = 13,
        kUnitToken = 14,
        kUnitSentence = 15,
        kUnitWord = 16,
        kUnitTrueWord = 17,
        kUnitUInt1 = 18,
        kUnitUInt2 = 19,
        kUnitUInt4 = 20,
        kUnitUInt8 = 21,
        kUnitElement = 22,
        kUnitKey = 23,
    };

    // The I/O status of a read, with the time-out added.
    enum ReadStatus : uint32_t
    {
        kReadNormal = 0,
        kReadError = 2,
        kReadEnd = 3,
        kReadTimedOut = 4,
    };

    // How a statement gives its time-out number.
    enum TimeUnit : uint32_t
    {
        kTimeMilliseconds = 0,
        kTimeTicks = 1,
        kTimeSeconds = 2,
    };

    // Where a read or write of a file starts.
    enum PositionKind : uint32_t
    {
        kPositionCurrent = 0,
        kPositionOffset = 1,
        kPositionEnd = 2,
    };

    // Seconds when no time-out is given: in effect none.
    static constexpr double kNoTimeout = 4294967295.0;

    // The foundation encoding of an open encoding.
    static uint32_t StringEncodingOf(uint32_t encoding);
    // The open encoding a "for ... text" clause names: 842 for a name no table knows, 843 for
    // one files cannot use.
    static void ParseEncodingName(RyExecContext &ctxt, RyStringRef name, uint32_t &r_encoding);

    // Opening and closing.
    static void ExecOpenFile(RyExecContext &ctxt, RyNameRef name, uint32_t mode, uint32_t encoding);
    static void ExecOpenDriver(RyExecContext &ctxt, RyNameRef name, uint32_t mode,
                               uint32_t encoding);
    static void OpenFileOrDriver(RyExecContext &ctxt, RyNameRef name, uint32_t mode,
                                 uint32_t encoding, bool is_driver);
    static void ExecOpenProcess(RyExecContext &ctxt, RyNameRef name, uint32_t mode,
                                uint32_t encoding);
    static void ExecOpenElevatedProcess(RyExecContext &ctxt, RyNameRef name, uint32_t mode,
                                        uint32_t encoding);
    static void OpenProcess(RyExecContext &ctxt, RyNameRef name, uint32_t mode, uint32_t encoding,
                            bool elevated);
    static void ExecCloseFile(RyExecContext &ctxt, RyNameRef name);
    static void ExecCloseDriver(RyExecContext &ctxt, RyNameRef name);
    static void ExecCloseProcess(RyExecContext &ctxt, RyNameRef name);
    static void ExecLaunchApp(RyExecContext &ctxt, RyNameRef application, RyStringRef document);
    // A null signal is the default, 15.
    static void ExecKill(RyExecContext &ctxt, RyStringRef signal, RyStringRef process);
    static void EvalOpenFiles(RyExecContext &ctxt, RyStringRef &r_string);
    static void EvalOpenProcesses(RyExecContext &ctxt, RyStringRef &r_string);
    static void EvalOpenProcessIds(RyExecContext &ctxt, RyStringRef &r_string);
    static void EvalProcessId(RyExecContext &ctxt, uint32_t &r_id);
    static void EvalThereIsAProcess(RyExecContext &ctxt, RyStringRef name, bool &r_result);
    static void EvalThereIsNoProcess(RyExecContext &ctxt, RyStringRef name, bool &r_result);

    // Reading: it gets the text or bytes, the result the status word.
    static void ExecReadFromStdinFor(RyExecContext &ctxt, uint32_t count, uint32_t unit,
                                     double max_wait, uint32_t time_units);
    static void ExecReadFromStdinUntil(RyExecContext &ctxt, RyStringRef sentinel, double max_wait,
                                       uint32_t time_units);
    static void ExecReadFromFileFor(RyExecContext &ctxt, bool is_driver, RyNameRef file,
                                    uint32_t count, uint32_t unit, double max_wait,
                                    uint32_t time_units);
    // A negative position counts from the end.
    static void ExecReadFromFileAtFor(RyExecContext &ctxt, bool is_driver, RyNameRef file,
                                      int64_t position, uint32_t count, uint32_t unit,
                                      double max_wait, uint32_t time_units);
    static void ExecReadFromFileAtEndFor(RyExecContext &ctxt, bool is_driver, RyNameRef file,
                                         int64_t offset, uint32_t count, uint32_t unit,
                                         double max_wait, uint32_t time_units);
    static void ExecReadFromFileUntil(RyExecContext &ctxt, bool is_driver, RyNameRef file,
                                      RyStringRef sentinel, double max_wait, uint32_t time_units);
    static void ExecReadFromFileAtUntil(RyExecContext &ctxt, bool is_driver, RyNameRef file,
                                        int64_t position, RyStringRef sentinel, double max_wait,
                                        uint32_t time_units);
    static void ExecReadFromFileAtEndUntil(RyExecContext &ctxt, bool is_driver, RyNameRef file,
                                           int64_t offset, RyStringRef sentinel, double max_wait,
                                           uint32_t time_units);
    static void ExecReadFromProcessFor(RyExecContext &ctxt, RyNameRef process, uint32_t count,
                                       uint32_t unit, double max_wait, uint32_t time_units);
    static void ExecReadFromProcessUntil(RyExecContext &ctxt, RyNameRef process,
                                         RyStringRef sentinel, double max_wait,
                                         uint32_t time_units);

    // The unit reader over any handle: count units (or until the sentinel, one occurrence,
    // when the sentinel is not null) in the open encoding. The process is the open-process row
    // the handle belongs to, or null. x_timeout is in seconds and lowered by every wait. r_value
    // is text, or data for the binary encoding; null when the read was aborted.
    static void ReadUnits(RyExecContext &ctxt, RyIOHandle *handle, bool from_process,
                          uint32_t encoding, uint32_t unit, uint32_t count, double &x_timeout,
                          uint32_t &r_status, RyValueRef &r_value);
    static void ReadUntilText(RyExecContext &ctxt, RyIOHandle *handle, bool from_process,
                              uint32_t encoding, RyStringRef sentinel, double &x_timeout,
                              uint32_t &r_status, RyValueRef &r_value);
    // it and the result from a read's answer; line endings become line feeds when converting.
    static void FinishRead(RyExecContext &ctxt, RyValueRef value, uint32_t status,
                           bool convert_line_endings);

    // Writing.
    static void ExecWriteToStdout(RyExecContext &ctxt, RyStringRef text, uint32_t unit);
    static void ExecWriteToStderr(RyExecContext &ctxt, RyStringRef text, uint32_t unit);
    static void ExecWriteToFile(RyExecContext &ctxt, bool is_driver, RyNameRef file,
                                RyStringRef text, uint32_t unit);
    static void ExecWriteToFileAt(RyExecContext &ctxt, bool is_driver, RyNameRef file,
                                  RyStringRef text, uint32_t unit, int64_t offset);
    static void ExecWriteToFileAtEnd(RyExecContext &ctxt, bool is_driver, RyNameRef file,
                                     RyStringRef text, uint32_t unit);
    static void WriteToFile(RyExecContext &ctxt, RyNameRef file, RyStringRef text, uint32_t unit,
                            uint32_t position_kind, int64_t offset);
    static void ExecWriteToProcess(RyExecContext &ctxt, RyNameRef process, RyStringRef text,
                                   uint32_t unit);
    // Answers the status: 0, or 2 when the text could not be encoded or written.
    static uint32_t WriteUnits(RyExecContext &ctxt, RyIOHandle *handle, RyStringRef text,
                               uint32_t unit, uint32_t encoding);
    static void ExecSeekTo(RyExecContext &ctxt, RyNameRef file, int64_t offset);
    static void ExecSeekRelative(RyExecContext &ctxt, RyNameRef file, int64_t offset);
    static void ExecSeekToEnd(RyExecContext &ctxt, RyNameRef file);

    // Files, folders and the shell.
    static void EvalFolderListing(RyExecContext &ctxt, RyStringRef folder, bool want_files,
                                  bool detailed, bool utf8, RyStringRef &r_text);
    static void GetFiles(RyExecContext &ctxt, RyStringRef &r_text);
    static void GetLongFiles(RyExecContext &ctxt, RyStringRef &r_text);
    static void GetFolders(RyExecContext &ctxt, RyStringRef &r_text);
    static void GetLongFolders(RyExecContext &ctxt, RyStringRef &r_text);
    static void EvalDiskSpace(RyExecContext &ctxt, double &r_bytes);
    static void EvalDriverNames(RyExecContext &ctxt, RyStringRef &r_text);
    static void EvalDrives(RyExecContext &ctxt, RyStringRef &r_text);
    static void EvalTempName(RyExecContext &ctxt, RyStringRef &r_text);
    static void EvalSpecialFolderPath(RyExecContext &ctxt, RyStringRef name, RyStringRef &r_path);
    static void EvalLongFilePath(RyExecContext &ctxt, RyStringRef path, RyStringRef &r_path);
    static void EvalShortFilePath(RyExecContext &ctxt, RyStringRef path, RyStringRef &r_path);
    static void EvalAliasReference(RyExecContext &ctxt, RyStringRef path, RyStringRef &r_path);
    static void EvalThereIsAFile(RyExecContext &ctxt, RyStringRef path, bool &r_result);
    static void EvalThereIsNoFile(RyExecContext &ctxt, RyStringRef path, bool &r_result);
    static void EvalThereIsAFolder(RyExecContext &ctxt, RyStringRef path, bool &r_result);
    static void EvalThereIsNoFolder(RyExecContext &ctxt, RyStringRef path, bool &r_result);
    static void ExecDeleteFile(RyExecContext &ctxt, RyStringRef path);
    static void ExecRename(RyExecContext &ctxt, RyStringRef from, RyStringRef to);
    static void ExecCreateFolder(RyExecContext &ctxt, RyStringRef path);
    static void ExecCreateAlias(RyExecContext &ctxt, RyStringRef target, RyStringRef alias);
    static void EvalShell(RyExecContext &ctxt, RyStringRef command, RyStringRef &r_output);
    static void ExecLaunchUrl(RyExecContext &ctxt, RyStringRef url);
    static void ExecLaunchDocument(RyExecContext &ctxt, RyStringRef path);
    static void GetDefaultFolder(RyExecContext &ctxt, RyStringRef &r_path);
    static void SetDefaultFolder(RyExecContext &ctxt, RyStringRef path);
    static void GetEngineFolder(RyExecContext &ctxt, RyStringRef &r_path);
    static void GetHomeFolder(RyExecContext &ctxt, RyStringRef &r_path);
    static void GetDocumentsFolder(RyExecContext &ctxt, RyStringRef &r_path);
    static void GetDesktopFolder(RyExecContext &ctxt, RyStringRef &r_path);
    static void GetTemporaryFolder(RyExecContext &ctxt, RyStringRef &r_path);
    static void GetUmask(RyExecContext &ctxt, uint32_t &r_mask);
    static void SetUmask(RyExecContext &ctxt, uint32_t mask);
    static void GetFileType(RyExecContext &ctxt, RyStringRef &r_value);
    static void SetFileType(RyExecContext &ctxt, RyStringRef value);
    static void GetSerialControlString(RyExecContext &ctxt, RyStringRef &r_value);
    static void SetSerialControlString(RyExecContext &ctxt, RyStringRef value);
    static void GetShellCommand(RyExecContext &ctxt, RyStringRef &r_value);
    static void SetShellCommand(RyExecContext &ctxt, RyStringRef value);
    // The engine's reset of the settings above that start-up gives a fixed value.
    static void ResetDefaults();
    static void GetHideConsoleWindows(RyExecContext &ctxt, bool &r_value);
    static void SetHideConsoleWindows(RyExecContext &ctxt, bool value);

    // The registry and the resource functions.
    static void EvalQueryRegistry(RyExecContext &ctxt, RyStringRef key, RyValueRef &r_value);
    static void EvalQueryRegistryWithType(RyExecContext &ctxt, RyStringRef key, RyStringRef &r_type,
                                          RyValueRef &r_value);
    static void EvalSetRegistry(RyExecContext &ctxt, RyStringRef key, RyValueRef value,
                                bool &r_result);
    static void EvalSetRegistryWithType(RyExecContext &ctxt, RyStringRef key, RyValueRef value,
                                        RyStringRef type, bool &r_result);
    static void EvalDeleteRegistry(RyExecContext &ctxt, RyStringRef key, bool &r_result);
    static void EvalListRegistry(RyExecContext &ctxt, RyStringRef key, RyStringRef &r_list);
    static void EvalCopyResource(RyExecContext &ctxt, RyStringRef source, RyStringRef dest,
                                 RyStringRef type, RyStringRef id, RyStringRef new_id,
                                 RyStringRef &r_value);
    static void EvalCopyResourceKeepingName(RyExecContext &ctxt, RyStringRef source,
                                            RyStringRef dest, RyStringRef type, RyStringRef id,
                                            RyStringRef &r_value);
    static void EvalDeleteResource(RyExecContext &ctxt, RyStringRef source, RyStringRef type,
                                   RyStringRef id, RyStringRef &r_value);
    static void EvalGetResource(RyExecContext &ctxt, RyStringRef source, RyStringRef type,
                                RyStringRef id, RyStringRef &r_value);
    static void EvalGetResources(RyExecContext &ctxt, RyStringRef source, RyStringRef type,
                                 RyStringRef &r_value);
    static void EvalGetAllResources(RyExecContext &ctxt, RyStringRef source, RyStringRef &r_value);
    static void EvalSetResource(RyExecContext &ctxt, RyStringRef source, RyStringRef type,
                                RyStringRef id, RyStringRef name, RyStringRef flags,
                                RyStringRef value, RyStringRef &r_value);
};

// The networkinterfaces property: the machine's IPv4 addresses one a line; empty when they
// cannot be listed.
void RyNetworkListInterfaceAddresses(RyExecContext &ctxt, RyStringRef &r_text);

// The registry type code of a type name: "string" (1) for none or an unknown name.
uint32_t RyRegistryTypeFromName(RyStringRef name);
