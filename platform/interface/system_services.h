// The platform's services as one abstract object. Engine code never talks to the operating
// system itself: every file, folder, environment, process, time and console operation goes
// through the one process-wide instance, reached through the facade functions of
// objects/system/facade.h. The platform's desktop makes the instance, which the application
// installs before start-up; engine paths use "/" everywhere and become native paths only here.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"
#include "foundation/values/value.h"

class RyIOHandle;

// One entry of a folder listing. Times are seconds since 1970; the name is borrowed for the
// call.
struct RySystemFolderEntry
{
    RyStringRef name;
    uint64_t data_size;
    uint64_t resource_size;
    uint32_t creation_time;
    uint32_t modification_time;
    uint32_t access_time;
    uint32_t backup_time;
    uint32_t owner;
    uint32_t group;
    uint32_t permissions;
    bool is_folder;
};

// Answers false to stop the listing.
using RySystemListCallback = bool (*)(void *context, const RySystemFolderEntry &entry);

// The optional interfaces GetInterface hands out.
enum RySystemInterfaceKind : uint32_t
{
    // Resource forks, inter-application events and the process type; never present here.
    kRySystemInterfaceResources = 0,
    // The registry and the media-control interface (RySystemPlatformExtension).
    kRySystemInterfacePlatform = 1,
};

// The standard streams by their numbers.
enum RySystemStandardStream : int32_t
{
    kRySystemStandardInput = -10,
    kRySystemStandardOutput = -11,
    kRySystemStandardError = -12,
};

// File open modes.
enum RySystemOpenMode : uint32_t
{
    // An existing file, for reading.
    kRySystemOpenRead = 0,
    // Created or emptied, for writing.
    kRySystemOpenWrite = 1,
    // Read and write, created when missing.
    kRySystemOpenUpdate = 2,
    // Write at the end, created when missing.
    kRySystemOpenAppend = 3,
    // Read and write, created or emptied.
    kRySystemOpenReadWriteNew = 4,
};

class RySystemPlatformExtension
{
  public:
    virtual ~RySystemPlatformExtension() = default;
    virtual bool MciSendString(RyStringRef command, RyStringRef &r_result, bool &r_error) = 0;
    virtual bool QueryRegistry(RyStringRef key, RyValueRef &r_value, RyStringRef &r_type,
                               RyStringRef &r_error) = 0;
    virtual bool SetRegistry(RyStringRef key, RyValueRef value, RyStringRef type,
                             RyStringRef &r_error) = 0;
    virtual bool DeleteRegistry(RyStringRef key, RyStringRef &r_error) = 0;
    virtual bool ListRegistry(RyStringRef key, RyStringRef &r_list, RyStringRef &r_error) = 0;
    virtual void ResetTime() = 0;
};

// Every string out-parameter carries a reference for the caller; "native" paths are the
// platform's own form.
class RySystemServices
{
  public:
    RySystemServices() = default;
    RySystemServices(const RySystemServices &) = delete;
    RySystemServices &operator=(const RySystemServices &) = delete;
    virtual ~RySystemServices() = default;

    // Of a RySystemInterfaceKind; null when absent.
    virtual void *GetInterface(uint32_t kind) = 0;
    [[nodiscard]] virtual bool Initialize() = 0;
    virtual void Finalize() = 0;
    virtual void Debug(RyStringRef text) = 0;
    virtual double GetCurrentTime() = 0;
    [[nodiscard]] virtual bool GetVersion(RyStringRef &r_text) = 0;
    [[nodiscard]] virtual bool GetMachine(RyStringRef &r_text) = 0;
    // The host name and the executable's path, joined by a colon.
    [[nodiscard]] virtual bool GetAddress(RyStringRef &r_text) = 0;
    virtual uint32_t GetProcessId() = 0;
    virtual void Alarm(double seconds) = 0;
    virtual void Sleep(double seconds) = 0;
    // A null value removes the variable.
    [[nodiscard]] virtual bool SetEnv(RyStringRef name, RyStringRef value) = 0;
    [[nodiscard]] virtual bool GetEnv(RyStringRef name, RyStringRef &r_value) = 0;

    [[nodiscard]] virtual bool CreateFolder(RyStringRef native) = 0;
    [[nodiscard]] virtual bool DeleteFolder(RyStringRef native) = 0;
    [[nodiscard]] virtual bool DeleteFile(RyStringRef native) = 0;
    [[nodiscard]] virtual bool RenameFile(RyStringRef from, RyStringRef to) = 0;
    [[nodiscard]] virtual bool BackupFile(RyStringRef from, RyStringRef to) = 0;
    // Takes engine paths.
    [[nodiscard]] virtual bool UnbackupFile(RyStringRef from, RyStringRef to) = 0;
    [[nodiscard]] virtual bool CreateAlias(RyStringRef target, RyStringRef alias) = 0;
    [[nodiscard]] virtual bool ResolveAlias(RyStringRef alias, RyStringRef &r_target) = 0;
    [[nodiscard]] virtual bool GetCurrentFolder(RyStringRef &r_native) = 0;
    [[nodiscard]] virtual bool SetCurrentFolder(RyStringRef native) = 0;
    [[nodiscard]] virtual bool GetStandardFolder(RyStringRef name, RyStringRef &r_native) = 0;
    virtual double GetFreeDiskSpace() = 0;
    [[nodiscard]] virtual bool GetDriverNames(RyStringRef &r_text) = 0;
    [[nodiscard]] virtual bool GetDrives(RyStringRef &r_text) = 0;
    // Only an existing file that is not a folder.
    virtual bool FileExists(RyStringRef native) = 0;
    virtual bool FolderExists(RyStringRef native) = 0;
    // True for a folder or a read-only file.
    virtual bool FileIsReadOnly(RyStringRef native) = 0;
    [[nodiscard]] virtual bool ChangePermissions(RyStringRef native, uint16_t mode) = 0;
    // Sets the mask, answers the previous one.
    virtual uint16_t Umask(uint16_t mask) = 0;
    virtual RyIOHandle *OpenFile(RyStringRef native, uint32_t mode) = 0;
    virtual RyIOHandle *OpenFileMapped(RyStringRef native, uint32_t mode, bool map) = 0;
    // Of a RySystemStandardStream.
    virtual RyIOHandle *OpenStandardStream(int32_t which) = 0;
    virtual RyIOHandle *OpenDevice(RyStringRef native, uint32_t mode) = 0;
    [[nodiscard]] virtual bool GetTemporaryFileName(RyStringRef &r_path) = 0;
    // A null folder lists the current one.
    [[nodiscard]] virtual bool ListFolderEntries(RyStringRef native, RySystemListCallback callback,
                                                 void *context) = 0;
    [[nodiscard]] virtual bool PathToNative(RyStringRef path, RyStringRef &r_native) = 0;
    [[nodiscard]] virtual bool PathFromNative(RyStringRef native, RyStringRef &r_path) = 0;
    // An absolute native path.
    [[nodiscard]] virtual bool ResolvePath(RyStringRef native, RyStringRef &r_native) = 0;
    [[nodiscard]] virtual bool LongFilePath(RyStringRef native, RyStringRef &r_native) = 0;
    [[nodiscard]] virtual bool ShortFilePath(RyStringRef native, RyStringRef &r_native) = 0;
    [[nodiscard]] virtual bool Shell(RyStringRef command, RyDataRef &r_output,
                                     int32_t &r_exit_status) = 0;
    // Bytes produced, or needed when there is no output; charsets as the utilities number
    // them (17 stands for UTF-16).
    virtual uint32_t TextConvert(const void *input, uint32_t size, void *r_output,
                                 uint32_t capacity, uint32_t from_charset, uint32_t to_charset) = 0;
    [[nodiscard]] virtual bool TextToUnicode(uint32_t code_page, const void *input, uint32_t size,
                                             void *r_output, uint32_t capacity,
                                             uint32_t &r_written) = 0;
    // Reaps finished children: their rows of the open-processes table get process id 0.
    virtual void CheckProcesses() = 0;
    virtual uint32_t GetSystemError() = 0;
    [[nodiscard]] virtual bool StartProcess(RyStringRef name, RyStringRef document, uint32_t mode,
                                            bool elevated) = 0;
    virtual void CloseProcess(uint32_t index) = 0;
    virtual void KillProcess(uint32_t process_id, int32_t signal) = 0;
    virtual void KillAllProcesses() = 0;
    [[nodiscard]] virtual bool Poll(double seconds, int32_t descriptor) = 0;
    virtual bool IsConsole(int32_t descriptor) = 0;
    virtual int32_t GetErrno() = 0;
    virtual void SetErrno(int32_t value) = 0;
    virtual void LaunchDocument(RyStringRef path) = 0;
    virtual void LaunchUrl(RyStringRef url) = 0;
    virtual void DoAlternateLanguage(RyStringRef script, RyStringRef language) = 0;
    [[nodiscard]] virtual bool GetAlternateLanguages(RyValueRef &r_list) = 0;
    [[nodiscard]] virtual bool GetDnsServers(RyValueRef &r_list) = 0;
    virtual void ShowMessageDialog(RyStringRef title, RyStringRef message) = 0;
    [[nodiscard]] virtual bool ResolveNativePath(RyStringRef native, RyStringRef &r_native) = 0;
    // A new empty file in the folder of the native path, made so that no file or link already
    // there is taken over, open for writing; its native name goes to r_native. Null when it
    // cannot be made.
    virtual RyIOHandle *CreateFileBeside(RyStringRef native, RyStringRef &r_native) = 0;
    // Moves from over to in one step: to holds either its old bytes or from's, never neither.
    [[nodiscard]] virtual bool ReplaceFile(RyStringRef from, RyStringRef to) = 0;
    // The permission bits of an existing file or folder.
    [[nodiscard]] virtual bool GetPermissions(RyStringRef native, uint16_t &r_mode) = 0;
};

// The one instance: set by the application before start-up to the desktop's
// (RySystemServicesCreate, through RyDesktopInstall); null until then.
extern RySystemServices *RySystemServicesInstance;
