// The folder table. Base folders come from the XDG variables when they hold absolute paths
// (relative ones are to be ignored) and from their usual places under the home folder otherwise;
// the desktop and documents folders from the user-dirs file that desktop sessions keep, whose
// values may begin with "$HOME/".
#include "platform/host/host_folders.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits.h>
#include <new>
#include <pwd.h>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

#include "platform/host/host_lines_internal.h"
#include "platform/host/host_random.h"

namespace
{

struct FolderName
{
    const char *name;
    HostFolder folder;
};

// "engine" and "resources" lead to the same folder. HostFolderFind takes the first row that
// matches without regard to case.
const FolderName kNames[] = {
    {"desktop", kHostFolderDesktop}, {"documents", kHostFolderDocuments},
    {"start", kHostFolderStart},     {"fonts", kHostFolderFonts},
    {"support", kHostFolderSupport}, {"home", kHostFolderHome},
    {"system", kHostFolderSystem},   {"temporary", kHostFolderTemporary},
    {"engine", kHostFolderEngine},   {"resources", kHostFolderEngine},
};

struct FolderNumber
{
    uint32_t number;
    HostFolder folder;
};

// 26 and 28 both give the support folder. The temporary and engine folders have no number here, so
// they are found by name only.
const FolderNumber kNumbers[] = {
    {0, kHostFolderDesktop}, {5, kHostFolderDocuments}, {11, kHostFolderStart},
    {20, kHostFolderFonts},  {26, kHostFolderSupport},  {28, kHostFolderSupport},
    {36, kHostFolderSystem}, {40, kHostFolderHome},
};

// Null counts as not absolute, so an unset variable can be passed straight in.
bool Absolute(const char *path)
{
    return path != nullptr && path[0] == '/';
}

// "/srv/data//" becomes "/srv/data", while "/" stays whole because the loop stops at one
// character.
std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// An unset, empty or relative HOME is passed over for the user's entry in the password database.
// When that gives no absolute path either, the call fails with ENOENT and r_home is untouched.
bool Home(std::string &r_home)
{
    const char *home = std::getenv("HOME");
    if (!Absolute(home))
    {
        passwd *entry = getpwuid(getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    if (!Absolute(home))
    {
        errno = ENOENT;
        return false;
    }
    r_home = WithoutTrailingSlash(home);
    return true;
}

// An XDG base folder: the variable when absolute, else the fallback under the home folder.
bool Base(const char *variable, const char *fallback, std::string &r_path)
{
    const char *value = std::getenv(variable);
    if (Absolute(value))
    {
        r_path = WithoutTrailingSlash(value);
        return true;
    }
    // The home folder is looked up only here, so an absolute variable works even for a user
    // without one.
    std::string home;
    if (!Home(home)) return false;
    r_path = home + "/" + fallback;
    return true;
}

// A folder of the user-dirs file, such as XDG_DESKTOP_DIR; the fallback under the home folder
// when the file does not name it. Lines are KEY="value", with "$HOME/" allowed at the start.
bool UserFolder(const char *key, const char *fallback, std::string &r_path)
{
    std::string home;
    std::string config;
    if (!Home(home) || !Base("XDG_CONFIG_HOME", ".config", config)) return false;
    // The fallback is stored before the file is read, so a missing file or one without a usable
    // line still succeeds. An empty fallback, as for documents, means the home folder itself.
    r_path = fallback[0] == '\0' ? home : home + "/" + fallback;
    std::vector<std::string> lines;
    if (!HostReadLines((config + "/user-dirs.dirs").c_str(), lines)) return true;
    std::string prefix = std::string(key) + "=\"";
    for (const std::string &line : lines)
    {
        // The key must start the line, so commented or indented lines don't match. The loop runs
        // on after a match, so the last usable line wins.
        if (line.compare(0, prefix.size(), prefix) != 0) continue;
        size_t close = line.find('"', prefix.size());
        if (close == std::string::npos) continue;
        std::string value = line.substr(prefix.size(), close - prefix.size());
        // substr(5) keeps the slash after "$HOME": with home "/home/u", "$HOME/Desk/" becomes
        // "/home/u/Desk". A value of another form, such as a relative path, changes nothing.
        if (value.compare(0, 6, "$HOME/") == 0)
            r_path = WithoutTrailingSlash(home + value.substr(5));
        else if (value == "$HOME")
            r_path = home;
        else if (value[0] == '/')
            r_path = WithoutTrailingSlash(value);
    }
    return true;
}

bool ExecutableFolder(std::string &r_path)
{
    char link[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", link, sizeof link);
    if (length < 0) return false;
    // readlink cuts a long target silently, so a completely filled buffer may hold only part of
    // the path and is refused.
    if (size_t(length) == sizeof link)
    {
        errno = ENAMETOOLONG;
        return false;
    }
    // readlink writes no terminating 0, so the length has to be given.
    std::string path(link, size_t(length));
    size_t slash = path.rfind('/');
    // For "/app" the only slash is the root itself, which must be kept; "/opt/app/run" gives
    // "/opt/app".
    r_path = slash == 0 ? "/" : path.substr(0, slash);
    return true;
}

bool Path(HostFolder folder, std::string &r_path)
{
    switch (folder)
    {
    case kHostFolderDesktop:
        return UserFolder("XDG_DESKTOP_DIR", "Desktop", r_path);
    case kHostFolderDocuments:
        return UserFolder("XDG_DOCUMENTS_DIR", "", r_path);
    case kHostFolderStart:
        if (!Base("XDG_DATA_HOME", ".local/share", r_path)) return false;
        r_path += "/applications";
        return true;
    case kHostFolderFonts:
        if (!Base("XDG_DATA_HOME", ".local/share", r_path)) return false;
        r_path += "/fonts";
        return true;
    case kHostFolderSupport:
        return Base("XDG_DATA_HOME", ".local/share", r_path);
    case kHostFolderHome:
        return Home(r_path);
    case kHostFolderSystem:
        r_path = "/usr";
        return true;
    case kHostFolderTemporary:
    {
        const char *folder_of_temporaries = std::getenv("TMPDIR");
        r_path =
            WithoutTrailingSlash(Absolute(folder_of_temporaries) ? folder_of_temporaries : "/tmp");
        return true;
    }
    case kHostFolderEngine:
        return ExecutableFolder(r_path);
    }
    // Reached only by a value that is none of the enumerators, since each case returns.
    errno = EINVAL;
    return false;
}

// The copy comes from strdup, so the caller can release it with std::free. r_path is written only
// on success.
bool Hand(const std::string &path, char *&r_path)
{
    char *copy = strdup(path.c_str());
    if (copy == nullptr)
    {
        errno = ENOMEM;
        return false;
    }
    r_path = copy;
    return true;
}

} // namespace

bool HostFolderFind(const char *name, HostFolder &r_folder)
{
    for (const FolderName &row : kNames)
        if (strcasecmp(name, row.name) == 0)
        {
            r_folder = row.folder;
            return true;
        }
    char *end = nullptr;
    // strtoul reports overflow through errno but leaves it alone on success, so an older error
    // must be cleared first.
    errno = 0;
    unsigned long number = std::strtoul(name, &end, 10);
    // strtoul itself would accept leading spaces, a sign or no digits at all; the test of the
    // first character rejects these, and the test of end rejects a tail as in "5x". "05" still
    // finds 5.
    if (name[0] >= '0' && name[0] <= '9' && *end == '\0' && errno == 0)
        for (const FolderNumber &row : kNumbers)
            if (row.number == number)
            {
                r_folder = row.folder;
                return true;
            }
    errno = ENOENT;
    return false;
}

bool HostFolderGetPath(HostFolder folder, char *&r_path)
{
    std::string path;
    // Building the strings can throw; callers get false and ENOMEM instead of an exception.
    try
    {
        return Path(folder, path) && Hand(path, r_path);
    }
    catch (const std::bad_alloc &)
    {
        errno = ENOMEM;
        return false;
    }
}

bool HostFolderMakeTemporaryName(char *&r_path)
{
    uint64_t unique;
    if (!HostRandomFill(&unique, sizeof unique)) return false;
    char name[24];
    // The slash, "tmp", 16 digits and the terminating 0 take 21 of the 24 bytes. Zero padding
    // keeps the length the same for small numbers.
    std::snprintf(name, sizeof name, "/tmp%016llx", static_cast<unsigned long long>(unique));
    try
    {
        std::string folder;
        if (!Path(kHostFolderTemporary, folder)) return false;
        // The name brings its own slash, so a root folder is emptied to avoid a path beginning
        // with "//".
        if (folder == "/") folder.clear();
        return Hand(folder + name, r_path);
    }
    catch (const std::bad_alloc &)
    {
        errno = ENOMEM;
        return false;
    }
}
