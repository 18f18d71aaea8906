// The file-system elements that open nothing: listings, existence tests, deleting, renaming,
// creating folders and aliases, path forms and special folders, the shell function, launching
// URLs and documents, and the engine-wide settings these read. Paths stay in engine form; the
// services facade resolves and converts them.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "exec/files/internal.h"
#include "exec/security/secure_mode.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/system/facade.h"
#include "platform/host/host_network.h"
#include "platform/interface/screen_context.h"
#include "script/error_numbers.h"

namespace
{

// The settings, reset at engine start-up.
struct FileSettings
{
    RyStringRef shell_command = nullptr;
    RyStringRef serial_control = nullptr;
    RyStringRef file_type = nullptr;
    bool hide_console_windows = false;
};
FileSettings s_settings;

// A setting's value, made from its default on first use.
RyStringRef Setting(RyStringRef &x_slot, const char *fallback)
{
    if (x_slot == nullptr && !RyStringCreateWithCString(fallback, x_slot))
    {
        RyErrorReset();
        return kRyEmptyString;
    }
    return x_slot;
}

RyStringRef ShellCommand()
{
    // The command interpreter of the environment, the POSIX shell when there is none.
    const char *comspec = std::getenv("COMSPEC");
    return Setting(s_settings.shell_command,
                   comspec != nullptr && comspec[0] != '\0' ? comspec : "/bin/sh");
}

void Store(RyStringRef &x_slot, RyStringRef value)
{
    RyStringRef old = x_slot;
    x_slot = RyValueRetain(value);
    if (old != nullptr) RyValueRelease(old);
}

bool DiskBitSet(RyExecContext &ctxt)
{
    if ((RySecureModeMask & (1u << kRySecureModeDisk)) == 0) return false;
    ctxt.Throw(kRyExecErrorDiskForbidden);
    return true;
}

void Hand(RyOwned<RyString> &x_value, RyStringRef &r_out)
{
    r_out = x_value != nullptr ? x_value.take() : RyValueRetain(kRyEmptyString);
}

void Empty(RyStringRef &r_out)
{
    r_out = RyValueRetain(kRyEmptyString);
}

// The path without a trailing slash, except a root ("/", "C:/").
bool WithoutTrailingSlash(RyStringRef path, RyOwned<RyString> &r_path)
{
    std::u16string units = RyExecFilesUnits(path);
    bool root = units.size() == 1 || (units.size() == 3 && units[1] == ':');
    if (!units.empty() && (units.back() == '/' || units.back() == '\\') && !root) units.pop_back();
    return RyStringCreateWithChars(units.data(), uint32_t(units.size()), r_path.out());
}

void Exists(RyExecContext &ctxt, RyStringRef path, bool want_file, bool &r_result)
{
    if (DiskBitSet(ctxt)) return;
    RyOwned<RyString> trimmed;
    if (!WithoutTrailingSlash(path, trimmed))
    {
        ctxt.SetStatus(kRyExecStatusError);
        return;
    }
    r_result = !RyStringIsEmpty(trimmed) && RySystemFileExists(trimmed, want_file);
}

void StandardFolder(RyExecContext &ctxt, const char *name, RyStringRef &r_path)
{
    RyOwned<RyString> folder;
    if (!RySystemGetStandardFolder(RySTR(name), folder.out())) RyErrorReset();
    ctxt.SetTheResultToEmpty();
    Hand(folder, r_path);
}

void CurrentListing(RyExecContext &ctxt, bool files, bool detailed, RyStringRef &r_text)
{
    if (!ctxt.EnsureDiskAccessIsAllowed()) return;
    RyOwned<RyString> text;
    if (!RySystemListFolder(nullptr, files, detailed, false, text.out()))
    {
        RyErrorReset();
        ctxt.SetStatus(kRyExecStatusError);
        return;
    }
    r_text = text.take();
}

bool UrlCharacterPasses(unsigned char byte)
{
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= '0' && byte <= '9'))
        return true;
    return byte != 0 && byte < 0x80 && std::strchr("$-_.+!*'%(),;/?:@&=#", byte) != nullptr;
}

} // namespace

void RyExecFiles::EvalFolderListing(RyExecContext &ctxt, RyStringRef folder, bool want_files,
                                    bool detailed, bool utf8, RyStringRef &r_text)
{
    if (DiskBitSet(ctxt)) return;
    RyOwned<RyString> text;
    if (!RySystemListFolder(folder, want_files, detailed, utf8, text.out())) RyErrorReset();
    Hand(text, r_text);
}

void RyExecFiles::GetFiles(RyExecContext &ctxt, RyStringRef &r_text)
{
    CurrentListing(ctxt, true, false, r_text);
}

void RyExecFiles::GetLongFiles(RyExecContext &ctxt, RyStringRef &r_text)
{
    CurrentListing(ctxt, true, true, r_text);
}

void RyExecFiles::GetFolders(RyExecContext &ctxt, RyStringRef &r_text)
{
    CurrentListing(ctxt, false, false, r_text);
}

void RyExecFiles::GetLongFolders(RyExecContext &ctxt, RyStringRef &r_text)
{
    CurrentListing(ctxt, false, true, r_text);
}

void RyExecFiles::EvalDiskSpace(RyExecContext &, double &r_bytes)
{
    r_bytes = RySystemGetFreeDiskSpace();
}

void RyExecFiles::EvalDriverNames(RyExecContext &ctxt, RyStringRef &r_text)
{
    if (DiskBitSet(ctxt)) return;
    Empty(r_text);
}

void RyExecFiles::EvalDrives(RyExecContext &ctxt, RyStringRef &r_text)
{
    if (DiskBitSet(ctxt)) return;
    RyOwned<RyString> text;
    if (!RySystemGetDrives(text.out())) RyErrorReset();
    Hand(text, r_text);
}

void RyExecFiles::EvalTempName(RyExecContext &, RyStringRef &r_text)
{
    RyOwned<RyString> path;
    if (!RySystemGetTempFileName(path.out())) RyErrorReset();
    Hand(path, r_text);
}

void RyExecFiles::EvalSpecialFolderPath(RyExecContext &ctxt, RyStringRef name, RyStringRef &r_path)
{
    if (DiskBitSet(ctxt)) return;
    RyOwned<RyString> folder;
    if (!RySystemGetStandardFolder(name, folder.out())) RyErrorReset();
    if (folder == nullptr || RyStringIsEmpty(folder))
        ctxt.SetTheResultToStaticCString("folder not found");
    else
        ctxt.SetTheResultToEmpty();
    Hand(folder, r_path);
}

void RyExecFiles::EvalLongFilePath(RyExecContext &ctxt, RyStringRef path, RyStringRef &r_path)
{
    if (DiskBitSet(ctxt)) return;
    RyOwned<RyString> result;
    if (RySystemGetLongFilePath(path, result.out()) && !RyStringIsEmpty(result))
        ctxt.SetTheResultToEmpty();
    else
        RyErrorReset(), ctxt.SetTheResultToStaticCString("can't get");
    Hand(result, r_path);
}

void RyExecFiles::EvalShortFilePath(RyExecContext &ctxt, RyStringRef path, RyStringRef &r_path)
{
    if (DiskBitSet(ctxt)) return;
    RyOwned<RyString> result;
    if (RySystemGetShortFilePath(path, result.out()) && !RyStringIsEmpty(result))
        ctxt.SetTheResultToEmpty();
    else
        RyErrorReset(), ctxt.SetTheResultToStaticCString("can't get");
    Hand(result, r_path);
}

void RyExecFiles::EvalAliasReference(RyExecContext &ctxt, RyStringRef path, RyStringRef &r_path)
{
    if (DiskBitSet(ctxt)) return;
    RyOwned<RyString> target;
    if (RySystemResolveAlias(path, target.out()))
        ctxt.SetTheResultToEmpty();
    else
        RyErrorReset();
    Hand(target, r_path);
}

void RyExecFiles::EvalThereIsAFile(RyExecContext &ctxt, RyStringRef path, bool &r_result)
{
    Exists(ctxt, path, true, r_result);
}

void RyExecFiles::EvalThereIsNoFile(RyExecContext &ctxt, RyStringRef path, bool &r_result)
{
    bool there = false;
    Exists(ctxt, path, true, there);
    r_result = !there;
}

void RyExecFiles::EvalThereIsAFolder(RyExecContext &ctxt, RyStringRef path, bool &r_result)
{
    Exists(ctxt, path, false, r_result);
}

void RyExecFiles::EvalThereIsNoFolder(RyExecContext &ctxt, RyStringRef path, bool &r_result)
{
    bool there = false;
    Exists(ctxt, path, false, there);
    r_result = !there;
}

void RyExecFiles::ExecDeleteFile(RyExecContext &ctxt, RyStringRef path)
{
    if (!ctxt.EnsureDiskAccessIsAllowed()) return;
    bool deleted = false;
    if (RySystemFileExists(path, true))
    {
        RyOwned<RyName> name;
        if (RyNameCreate(path, name.out()))
            (void)RyCloseOpenFile(name);
        else
            RyErrorReset();
        deleted = RySystemDeleteFile(path);
    }
    else if (RySystemFileExists(path, false))
        deleted = RySystemDeleteFolder(path);
    RyErrorReset();
    if (deleted)
        ctxt.SetTheResultToEmpty();
    else
        ctxt.SetTheResultToStaticCString("can't delete that file");
}

void RyExecFiles::ExecRename(RyExecContext &ctxt, RyStringRef from, RyStringRef to)
{
    if (!ctxt.EnsureDiskAccessIsAllowed()) return;
    // A rename never replaces what is already there.
    bool renamed = !RySystemFileExists(to, true) && !RySystemFileExists(to, false) &&
                   RySystemRenameFile(from, to);
    RyErrorReset();
    if (renamed)
        ctxt.SetTheResultToEmpty();
    else
        ctxt.SetTheResultToStaticCString("can't rename file");
}

void RyExecFiles::ExecCreateFolder(RyExecContext &ctxt, RyStringRef path)
{
    if (!ctxt.EnsureDiskAccessIsAllowed()) return;
    bool made = RySystemCreateFolder(path);
    RyErrorReset();
    if (made)
        ctxt.SetTheResultToEmpty();
    else
        ctxt.SetTheResultToStaticCString("can't create that directory");
}

void RyExecFiles::ExecCreateAlias(RyExecContext &ctxt, RyStringRef target, RyStringRef alias)
{
    if (!ctxt.EnsureDiskAccessIsAllowed()) return;
    bool made = RySystemCreateAlias(target, alias);
    RyErrorReset();
    if (made)
        ctxt.SetTheResultToEmpty();
    else
        ctxt.SetTheResultToStaticCString("can't create that alias");
}

void RyExecFiles::EvalShell(RyExecContext &ctxt, RyStringRef command, RyStringRef &r_output)
{
    if ((RySecureModeMask & (1u << kRySecureModeProcess)) != 0)
    {
        ctxt.Throw(kRyExecErrorShellForbidden, RyValueOf(command));
        return;
    }
    if (RyStringIsEmpty(ShellCommand()))
    {
        ctxt.Throw(kRyExecErrorNoShell, RyValueOf(RySTR("no shell")));
        return;
    }
    RyOwned<RyString> output;
    if (RySystemShell(ctxt, command, output.out()) != kRyIOStatusNormal)
    {
        RyErrorReset();
        // The services leave the abort key pending when it called the command off.
        ctxt.Throw(RyScreenContext::AbortKeyPressed() ? kRyExecErrorShellInterrupted
                                                      : kRyExecErrorNoShell,
                   RyValueOf(command));
        return;
    }
    Hand(output, r_output);
}

void RyExecFiles::ExecLaunchUrl(RyExecContext &ctxt, RyStringRef url)
{
    std::u16string units = RyExecFilesUnits(url);
    RyOwned<RyString> escaped;
    if (RyStringBeginsWithCString(url, "file:", kRyStringOptionCaseless))
        escaped.reset(RyValueRetain(url));
    else
    {
        std::string text;
        for (char16_t unit : units)
        {
            auto byte = static_cast<unsigned char>(RyUnicodeCharToNativeOrQuestion(unit));
            if (UrlCharacterPasses(byte))
                text += char(byte);
            else
            {
                char hex[4];
                snprintf(hex, sizeof hex, "%%%02X", byte);
                text += hex;
            }
        }
        if (!RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), escaped.out()))
        {
            ctxt.SetStatus(kRyExecStatusError);
            return;
        }
    }
    if (!ctxt.EnsureProcessIsAllowed())
    {
        ctxt.Throw(kRyExecErrorProcessForbidden);
        return;
    }
    ctxt.SetTheResultToEmpty();
    RySystemLaunchUrl(escaped);
}

void RyExecFiles::ExecLaunchDocument(RyExecContext &ctxt, RyStringRef path)
{
    if (!ctxt.EnsureProcessIsAllowed())
    {
        ctxt.Throw(kRyExecErrorProcessForbidden);
        return;
    }
    ctxt.SetTheResultToEmpty();
    RySystemLaunchDocument(path);
}

void RyExecFiles::GetDefaultFolder(RyExecContext &ctxt, RyStringRef &r_path)
{
    if (!ctxt.EnsureDiskAccessIsAllowed()) return;
    RyOwned<RyString> folder;
    if (!RySystemGetCurrentFolder(folder.out()) || RyStringIsEmpty(folder))
    {
        RyErrorReset();
        ctxt.SetStatus(kRyExecStatusError);
        return;
    }
    r_path = folder.take();
}

void RyExecFiles::SetDefaultFolder(RyExecContext &ctxt, RyStringRef path)
{
    if (!ctxt.EnsureDiskAccessIsAllowed()) return;
    if (!RySystemSetCurrentFolder(path))
    {
        RyErrorReset();
        ctxt.SetTheResultToStaticCString("can't open directory");
        return;
    }
    // Scripts test the result after setting, so an earlier failure must not linger in it.
    ctxt.SetTheResultToEmpty();
}

void RyExecFiles::GetEngineFolder(RyExecContext &ctxt, RyStringRef &r_path)
{
    StandardFolder(ctxt, "engine", r_path);
}

void RyExecFiles::GetHomeFolder(RyExecContext &ctxt, RyStringRef &r_path)
{
    StandardFolder(ctxt, "home", r_path);
}

void RyExecFiles::GetDocumentsFolder(RyExecContext &ctxt, RyStringRef &r_path)
{
    StandardFolder(ctxt, "documents", r_path);
}

void RyExecFiles::GetDesktopFolder(RyExecContext &ctxt, RyStringRef &r_path)
{
    StandardFolder(ctxt, "desktop", r_path);
}

void RyExecFiles::GetTemporaryFolder(RyExecContext &ctxt, RyStringRef &r_path)
{
    StandardFolder(ctxt, "temporary", r_path);
}

void RyExecFiles::GetUmask(RyExecContext &, uint32_t &r_mask)
{
    r_mask = RySystemGetUmask();
}

void RyExecFiles::SetUmask(RyExecContext &, uint32_t mask)
{
    (void)RySystemSetUmask(uint16_t(mask));
}

void RyExecFiles::GetFileType(RyExecContext &, RyStringRef &r_value)
{
    r_value = RyValueRetain(Setting(s_settings.file_type, "ttxtTEXT"));
}

void RyExecFiles::SetFileType(RyExecContext &, RyStringRef value)
{
    Store(s_settings.file_type, value);
}

void RyExecFiles::GetSerialControlString(RyExecContext &, RyStringRef &r_value)
{
    r_value = RyValueRetain(Setting(s_settings.serial_control, "baud=9600 parity=N data=8 stop=1"));
}

void RyExecFiles::SetSerialControlString(RyExecContext &, RyStringRef value)
{
    Store(s_settings.serial_control, value);
}

void RyExecFiles::GetShellCommand(RyExecContext &, RyStringRef &r_value)
{
    r_value = RyValueRetain(ShellCommand());
}

void RyExecFiles::SetShellCommand(RyExecContext &, RyStringRef value)
{
    Store(s_settings.shell_command, value);
}

void RyExecFiles::ResetDefaults()
{
    s_settings.hide_console_windows = false;
}

void RyExecFiles::GetHideConsoleWindows(RyExecContext &, bool &r_value)
{
    r_value = s_settings.hide_console_windows;
}

void RyExecFiles::SetHideConsoleWindows(RyExecContext &, bool value)
{
    // Kept and answered: no console window is ever shown here.
    s_settings.hide_console_windows = value;
}

void RyNetworkListInterfaceAddresses(RyExecContext &ctxt, RyStringRef &r_text)
{
    std::string lines;
    if (!HostNetworkListAddresses(lines)) lines.clear();
    if (!RyStringCreateWithNativeChars(lines.data(), uint32_t(lines.size()), r_text))
        ctxt.SetStatus(kRyExecStatusError);
}
