// Files and folders by name: renaming and deleting files, making, removing and listing folders,
// the kind of a file and the current folder.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/host_faults.h"
#include "platform/host/host_files.h"

bool HostFileRename(const char *from, const char *to)
{
    return !HostFaultHit(kHostFaultRename) && std::rename(from, to) == 0;
}

bool HostFileDelete(const char *path)
{
    return !HostFaultHit(kHostFaultDelete) && unlink(path) == 0;
}

bool HostDirectoryCreate(const char *path)
{
    return !HostFaultHit(kHostFaultOpen) && mkdir(path, 0777) == 0;
}

bool HostDirectoryDelete(const char *path)
{
    return !HostFaultHit(kHostFaultDelete) && rmdir(path) == 0;
}

bool HostDirectoryList(const char *path, bool (*visit)(void *context, const char *name),
                       void *context)
{
    if (HostFaultHit(kHostFaultOpen)) return false;
    DIR *directory = opendir(path);
    if (directory == nullptr) return false;
    bool ok = true;
    for (;;)
    {
        errno = 0;
        dirent *entry = readdir(directory);
        if (entry == nullptr)
        {
            ok = errno == 0;
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        if (!visit(context, entry->d_name))
        {
            ok = false;
            break;
        }
    }
    int code = errno;
    closedir(directory);
    errno = code;
    return ok;
}

bool HostFileGetKind(const char *path, bool follow_links, HostFileKind &r_kind)
{
    struct stat status;
    if ((follow_links ? stat(path, &status) : lstat(path, &status)) != 0) return false;
    if (S_ISLNK(status.st_mode))
        r_kind = kHostFileKindLink;
    else if (S_ISDIR(status.st_mode))
        r_kind = kHostFileKindDirectory;
    else
        r_kind = kHostFileKindFile;
    return true;
}

char *HostGetCurrentDirectory(void)
{
    for (size_t capacity = 256;; capacity *= 2)
    {
        auto *path = static_cast<char *>(std::malloc(capacity));
        if (path == nullptr)
        {
            errno = ENOMEM;
            return nullptr;
        }
        if (getcwd(path, capacity) != nullptr) return path;
        int code = errno;
        std::free(path);
        errno = code;
        if (code != ERANGE) return nullptr;
    }
}
