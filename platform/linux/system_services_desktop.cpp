// What the services hand to the desktop: aliases as desktop entries, documents and URLs opened
// by the desktop's opener, and the name servers the resolver is configured with.
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "platform/host/host_desktop_entry.h"
#include "platform/host/host_errors.h"
#include "platform/host/host_files.h"
#include "platform/host/host_process.h"
#include "platform/host/host_time.h"
#include "platform/linux/system_services_windows.h"

namespace
{

// The opener's exit codes, as its manual gives them.
enum OpenerExit : int
{
    kOpenerDone = 0,
    kOpenerMissingFile = 2,
    kOpenerMissingTool = 3,
};

// The shell's answers to an "open" that the opener's outcomes stand for.
enum LaunchAnswer : uint32_t
{
    kLaunchOutOfMemory = 8,
    kLaunchFileNotFound = 2,
    kLaunchRequestFailed = 29,
    kLaunchNoAssociation = 31,
    kLaunchDone = 42,
};

// How long a launch waits to hear how the opener fared; an opener still running by then has
// handed the document on and is reaped later.
constexpr double kOpenerWaitSeconds = 5;

uint32_t Launch(RyStringRef target)
{
    RyHostText text;
    if (!text.Read(target)) return kLaunchFileNotFound;
    const char *const arguments[] = {"xdg-open", text.text, nullptr};
    HostChild *child = HostChildStart(arguments, kHostChildPipesNone);
    if (child == nullptr)
        return HostErrorGetLastKind() == kHostErrorOutOfMemory ? kLaunchOutOfMemory
                                                               : kLaunchNoAssociation;
    double deadline = HostTimeGetMonotonicSeconds() + kOpenerWaitSeconds;
    bool ended = false;
    int status = 0;
    while (HostChildCheck(child, ended, status) && !ended &&
           HostTimeGetMonotonicSeconds() < deadline)
        HostTimeSleep(0.01);
    HostChildRelease(child);
    if (!ended || status == kOpenerDone) return kLaunchDone;
    if (status == kOpenerMissingFile) return kLaunchFileNotFound;
    if (status == kOpenerMissingTool) return kLaunchNoAssociation;
    return kLaunchRequestFailed;
}

bool IsProgram(const char *path)
{
    HostFileStatus status;
    return HostFileGetStatus(path, status) && status.kind != kHostFileKindDirectory &&
           (status.permissions & 0111) != 0;
}

} // namespace

bool RyWindowsParseDnsServers(const char *text, size_t size, std::string &r_list)
{
    std::string list;
    size_t at = 0;
    while (at < size)
    {
        size_t end = at;
        while (end < size && text[end] != '\n')
            end++;
        std::string line(text + at, end - at);
        at = end + 1;
        // "nameserver", white space, the address; comments start with "#" or ";".
        const char *keyword = "nameserver";
        size_t length = strlen(keyword);
        if (line.compare(0, length, keyword) != 0 || line.size() <= length ||
            (line[length] != ' ' && line[length] != '\t'))
            continue;
        size_t first = line.find_first_not_of(" \t", length);
        if (first == std::string::npos) continue;
        size_t last = line.find_first_of(" \t\r#;", first);
        std::string address = line.substr(first, last == std::string::npos ? last : last - first);
        if (address.empty() || address.find('\0') != std::string::npos) continue;
        if (!list.empty()) list += '\n';
        list += address;
    }
    r_list = list;
    return true;
}

bool RyWindowsReadDnsServers(const char *path, std::string &r_list)
{
    HostFile *file = HostFileOpen(path, kHostFileAccessRead, kHostFileOpenExisting, false);
    if (file == nullptr)
    {
        // No resolver configuration: no servers.
        r_list.clear();
        return true;
    }
    // A resolver file is a few lines; more than this is not one.
    constexpr size_t kLimit = 1 << 20;
    std::string text(kLimit, '\0');
    size_t read = 0;
    bool ok = HostFileRead(file, text.data(), kLimit, read);
    (void)HostFileClose(file);
    return ok && RyWindowsParseDnsServers(text.data(), read, r_list);
}

bool RyWindowsSystemServices::CreateAlias(RyStringRef target, RyStringRef alias)
{
    RyHostText to, at;
    if (!to.Read(target) || !at.Read(alias)) return false;
    HostDesktopEntryKind kind =
        IsProgram(to.text) ? kHostDesktopEntryApplication : kHostDesktopEntryLink;
    return HostDesktopEntryWrite(at.text, kind, to.text, nullptr);
}

bool RyWindowsSystemServices::ResolveAlias(RyStringRef alias, RyStringRef &r_target)
{
    RyHostText at;
    HostDesktopEntryKind kind;
    char *target = nullptr;
    if (!at.Read(alias) || !HostDesktopEntryRead(at.text, kind, target))
    {
        SetErrno(int32_t(HostErrorGetLast()));
        RyWindowsSetResult("can't get");
        return false;
    }
    bool made = RyHostTextToString(target, strlen(target), r_target);
    std::free(target);
    return made;
}

const char *RyWindowsLaunchResultText(uint32_t answer)
{
    switch (answer)
    {
    case 0:
    case 8:
        return "no memory";
    case 2:
    case 3:
    case 5:
    case 11:
    case 26:
        return "can't open file";
    case 27:
    case 31:
        return "no association";
    case 28:
    case 29:
    case 30:
        return "request failed";
    default:
        return nullptr;
    }
}

void RyWindowsSystemServices::LaunchDocument(RyStringRef path)
{
    RyWindowsSetResult(RyWindowsLaunchResultText(Launch(path)));
}

void RyWindowsSystemServices::LaunchUrl(RyStringRef url)
{
    RyWindowsSetResult(RyWindowsLaunchResultText(Launch(url)));
}

bool RyWindowsSystemServices::GetDnsServers(RyValueRef &r_list)
{
    std::string list;
    RyStringRef text;
    if (!RyWindowsReadDnsServers("/etc/resolv.conf", list) ||
        !RyHostTextToString(list.data(), list.size(), text))
        return false;
    r_list = RyValueOf(text);
    return true;
}
