// The system services of the test programs below the desktop, which the engine cannot run
// without: every message sent arms the services' alarm, and scripts read and set the environment
// and ask the time. This double answers those over the host layer and records the alarm it is
// asked for; every other operation answers as a platform without it would (no file, no folder,
// no process, no interface). Tests that need files, processes or the desktop's other answers
// belong with the desktop (platform/linux/tests/), which installs the real services.
#pragma once

#include <cstdint>

#include "platform/interface/system_services.h"

class RyTestServices final : public RySystemServices
{
  public:
    RyTestServices() = default;

    // The period of the alarm running now; 0 when none runs.
    double GetAlarmPeriod() const { return m_alarm_period; }

    void *GetInterface(uint32_t kind) override;
    bool Initialize() override;
    void Finalize() override;
    double GetCurrentTime() override;
    uint32_t GetProcessId() override;
    void Alarm(double seconds) override;
    void Sleep(double seconds) override;
    bool SetEnv(RyStringRef name, RyStringRef value) override;
    bool GetEnv(RyStringRef name, RyStringRef &r_value) override;

    // Absent, as on a platform without them.
    void Debug(RyStringRef) override {}
    bool GetVersion(RyStringRef &) override { return false; }
    bool GetMachine(RyStringRef &) override { return false; }
    bool GetAddress(RyStringRef &) override { return false; }
    bool CreateFolder(RyStringRef) override { return false; }
    bool DeleteFolder(RyStringRef) override { return false; }
    bool DeleteFile(RyStringRef) override { return false; }
    bool RenameFile(RyStringRef, RyStringRef) override { return false; }
    bool BackupFile(RyStringRef, RyStringRef) override { return false; }
    bool UnbackupFile(RyStringRef, RyStringRef) override { return false; }
    bool CreateAlias(RyStringRef, RyStringRef) override { return false; }
    bool ResolveAlias(RyStringRef, RyStringRef &) override { return false; }
    bool GetCurrentFolder(RyStringRef &) override { return false; }
    bool SetCurrentFolder(RyStringRef) override { return false; }
    bool GetStandardFolder(RyStringRef, RyStringRef &) override { return false; }
    double GetFreeDiskSpace() override { return 0; }
    bool GetDriverNames(RyStringRef &) override { return false; }
    bool GetDrives(RyStringRef &) override { return false; }
    bool FileExists(RyStringRef) override { return false; }
    bool FolderExists(RyStringRef) override { return false; }
    bool FileIsReadOnly(RyStringRef) override { return false; }
    bool ChangePermissions(RyStringRef, uint16_t) override { return false; }
    uint16_t Umask(uint16_t) override { return 0; }
    RyIOHandle *OpenFile(RyStringRef, uint32_t) override { return nullptr; }
    RyIOHandle *OpenFileMapped(RyStringRef, uint32_t, bool) override { return nullptr; }
    RyIOHandle *OpenStandardStream(int32_t) override { return nullptr; }
    RyIOHandle *OpenDevice(RyStringRef, uint32_t) override { return nullptr; }
    bool GetTemporaryFileName(RyStringRef &) override { return false; }
    bool ListFolderEntries(RyStringRef, RySystemListCallback, void *) override { return false; }
    bool PathToNative(RyStringRef, RyStringRef &) override { return false; }
    bool PathFromNative(RyStringRef, RyStringRef &) override { return false; }
    bool ResolvePath(RyStringRef, RyStringRef &) override { return false; }
    bool LongFilePath(RyStringRef, RyStringRef &) override { return false; }
    bool ShortFilePath(RyStringRef, RyStringRef &) override { return false; }
    bool Shell(RyStringRef, RyDataRef &, int32_t &) override { return false; }
    uint32_t TextConvert(const void *, uint32_t, void *, uint32_t, uint32_t, uint32_t) override
    {
        return 0;
    }
    bool TextToUnicode(uint32_t, const void *, uint32_t, void *, uint32_t, uint32_t &) override
    {
        return false;
    }
    void CheckProcesses() override {}
    uint32_t GetSystemError() override { return 0; }
    bool StartProcess(RyStringRef, RyStringRef, uint32_t, bool) override { return false; }
    void CloseProcess(uint32_t) override {}
    void KillProcess(uint32_t, int32_t) override {}
    void KillAllProcesses() override {}
    bool Poll(double, int32_t) override { return false; }
    bool IsConsole(int32_t) override { return false; }
    int32_t GetErrno() override { return 0; }
    void SetErrno(int32_t) override {}
    void LaunchDocument(RyStringRef) override {}
    void LaunchUrl(RyStringRef) override {}
    void DoAlternateLanguage(RyStringRef, RyStringRef) override {}
    bool GetAlternateLanguages(RyValueRef &) override { return false; }
    bool GetDnsServers(RyValueRef &) override { return false; }
    void ShowMessageDialog(RyStringRef, RyStringRef) override {}
    bool ResolveNativePath(RyStringRef, RyStringRef &) override { return false; }
    RyIOHandle *CreateFileBeside(RyStringRef, RyStringRef &) override { return nullptr; }
    bool ReplaceFile(RyStringRef, RyStringRef) override { return false; }
    bool GetPermissions(RyStringRef, uint16_t &) override { return false; }

  private:
    double m_alarm_period = 0;
};

// Installs one double as the instance (RySystemServicesInstance) unless one is installed
// already, as the desktop is by the programs that link it; false when it cannot be made.
[[nodiscard]] bool RyTestServicesInstall();
