// The platform's system services: every operation of RySystemServices over the host layer.
// Paths are already native here ("/" is the native separator), and every operating-system call
// is a host function.
#pragma once

#include <string>

#include "platform/interface/system_services.h"

// The platform interface: the registry (one store per user) and the media-control interface,
// which this platform lacks.
class RyWindowsSystemExtension final : public RySystemPlatformExtension
{
  public:
    bool MciSendString(RyStringRef command, RyStringRef &r_result, bool &r_error) override;
    bool QueryRegistry(RyStringRef key, RyValueRef &r_value, RyStringRef &r_type,
                       RyStringRef &r_error) override;
    bool SetRegistry(RyStringRef key, RyValueRef value, RyStringRef type,
                     RyStringRef &r_error) override;
    bool DeleteRegistry(RyStringRef key, RyStringRef &r_error) override;
    bool ListRegistry(RyStringRef key, RyStringRef &r_list, RyStringRef &r_error) override;
    void ResetTime() override;
};

// The first name of the type number; "" for a number not in the table.
const char *RyRegistryTypeName(uint32_t type);
// Moves the registry store to the file (null: back to the user's default one); the store open
// now is closed.
void RyWindowsSetRegistryPath(const char *path);
// Whether the registry store is there (or open); asking never makes one.
bool RyWindowsRegistryStoreExists();

// Makes the platform's own implementation and installs it as the instance
// (RySystemServicesInstance); true when one is installed already. False when it cannot be made.
[[nodiscard]] bool RySystemServicesCreate();

class RyWindowsSystemServices final : public RySystemServices
{
  public:
    RyWindowsSystemServices() = default;

    void *GetInterface(uint32_t kind) override;
    bool Initialize() override;
    void Finalize() override;
    void Debug(RyStringRef text) override;
    double GetCurrentTime() override;
    bool GetVersion(RyStringRef &r_text) override;
    bool GetMachine(RyStringRef &r_text) override;
    bool GetAddress(RyStringRef &r_text) override;
    uint32_t GetProcessId() override;
    void Alarm(double seconds) override;
    void Sleep(double seconds) override;
    bool SetEnv(RyStringRef name, RyStringRef value) override;
    bool GetEnv(RyStringRef name, RyStringRef &r_value) override;

    bool CreateFolder(RyStringRef native) override;
    bool DeleteFolder(RyStringRef native) override;
    bool DeleteFile(RyStringRef native) override;
    bool RenameFile(RyStringRef from, RyStringRef to) override;
    bool BackupFile(RyStringRef from, RyStringRef to) override;
    bool UnbackupFile(RyStringRef from, RyStringRef to) override;
    bool CreateAlias(RyStringRef target, RyStringRef alias) override;
    bool ResolveAlias(RyStringRef alias, RyStringRef &r_target) override;
    bool GetCurrentFolder(RyStringRef &r_native) override;
    bool SetCurrentFolder(RyStringRef native) override;
    bool GetStandardFolder(RyStringRef name, RyStringRef &r_native) override;
    double GetFreeDiskSpace() override;
    bool GetDriverNames(RyStringRef &r_text) override;
    bool GetDrives(RyStringRef &r_text) override;
    bool FileExists(RyStringRef native) override;
    bool FolderExists(RyStringRef native) override;
    bool FileIsReadOnly(RyStringRef native) override;
    bool ChangePermissions(RyStringRef native, uint16_t mode) override;
    uint16_t Umask(uint16_t mask) override;
    RyIOHandle *OpenFile(RyStringRef native, uint32_t mode) override;
    RyIOHandle *OpenFileMapped(RyStringRef native, uint32_t mode, bool map) override;
    RyIOHandle *OpenStandardStream(int32_t which) override;
    RyIOHandle *OpenDevice(RyStringRef native, uint32_t mode) override;
    bool GetTemporaryFileName(RyStringRef &r_path) override;
    bool ListFolderEntries(RyStringRef native, RySystemListCallback callback,
                           void *context) override;
    bool PathToNative(RyStringRef path, RyStringRef &r_native) override;
    bool PathFromNative(RyStringRef native, RyStringRef &r_path) override;
    bool ResolvePath(RyStringRef native, RyStringRef &r_native) override;
    bool LongFilePath(RyStringRef native, RyStringRef &r_native) override;
    bool ShortFilePath(RyStringRef native, RyStringRef &r_native) override;
    bool Shell(RyStringRef command, RyDataRef &r_output, int32_t &r_exit_status) override;
    uint32_t TextConvert(const void *input, uint32_t size, void *r_output, uint32_t capacity,
                         uint32_t from_charset, uint32_t to_charset) override;
    bool TextToUnicode(uint32_t code_page, const void *input, uint32_t size, void *r_output,
                       uint32_t capacity, uint32_t &r_written) override;
    void CheckProcesses() override;
    uint32_t GetSystemError() override;
    bool StartProcess(RyStringRef name, RyStringRef document, uint32_t mode,
                      bool elevated) override;
    void CloseProcess(uint32_t index) override;
    void KillProcess(uint32_t process_id, int32_t signal) override;
    void KillAllProcesses() override;
    bool Poll(double seconds, int32_t descriptor) override;
    bool IsConsole(int32_t descriptor) override;
    int32_t GetErrno() override { return m_errno; }
    void SetErrno(int32_t value) override { m_errno = value; }
    void LaunchDocument(RyStringRef path) override;
    void LaunchUrl(RyStringRef url) override;
    void DoAlternateLanguage(RyStringRef script, RyStringRef language) override;
    bool GetAlternateLanguages(RyValueRef &r_list) override;
    bool GetDnsServers(RyValueRef &r_list) override;
    void ShowMessageDialog(RyStringRef title, RyStringRef message) override;
    bool ResolveNativePath(RyStringRef native, RyStringRef &r_native) override;
    RyIOHandle *CreateFileBeside(RyStringRef native, RyStringRef &r_native) override;
    bool ReplaceFile(RyStringRef from, RyStringRef to) override;
    bool GetPermissions(RyStringRef native, uint16_t &r_mode) override;

    // The time base: from now on the time advances with the monotonic clock from the wall
    // clock's present reading.
    static void ResetTime();
    // The time last computed from the time base.
    static double GetLastTime();
    // Whether the alarm's period has passed since it last fired; the abort check asks it.
    static bool TakeAlarm();

  private:
    static double ComputeTime();

    int32_t m_errno = 0;
    RyWindowsSystemExtension m_extension;
};

// A string's UTF-8 form for the host calls; false, with nothing pending, for text that cannot
// cross (a NUL inside) or a failed conversion.
struct RyHostText
{
    char *text = nullptr;
    RyHostText() = default;
    RyHostText(const RyHostText &) = delete;
    RyHostText &operator=(const RyHostText &) = delete;
    ~RyHostText();
    [[nodiscard]] bool Read(RyStringRef string);
};

// The text a launch leaves in the result for the shell's answer to an "open": null for success
// (above 31) and for answers that name no failure.
const char *RyWindowsLaunchResultText(uint32_t answer);

// The addresses of the "nameserver" lines of a resolver file, one a line.
[[nodiscard]] bool RyWindowsParseDnsServers(const char *text, size_t size, std::string &r_list);
// The same of the file; no file gives no servers.
[[nodiscard]] bool RyWindowsReadDnsServers(const char *path, std::string &r_list);

struct HostChild;

// The serial control string that devices which are serial ports are set from (null: the default
// "baud=9600 parity=N data=8 stop=1").
void RyWindowsSetSerialControlString(const char *control);

// The elevated launch's launcher (null: this executable) and the wrapper command that runs it
// as another user, its words separated by spaces (null or empty: none, the default).
void RyWindowsSetElevationCommands(const char *launcher, const char *wrapper);
// The launch stream: the command line and the environment block with their lengths.
[[nodiscard]] bool RyWindowsMakeLaunchStream(const std::u16string &command_line,
                                             std::string &r_stream);
// Starts the command line through the launcher; r_access_denied tells a refusal from other
// failures.
[[nodiscard]] bool RyElevatedLaunch(const std::u16string &command_line, HostChild *&r_child,
                                    bool &r_access_denied);

// Puts the text into the result; null clears it.
void RyWindowsSetResult(const char *text);

// An engine string of UTF-8 bytes.
[[nodiscard]] bool RyHostTextToString(const char *text, size_t length, RyStringRef &r_string);
