#include "platform/host/host_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

int CreationFlags(HostFileCreation creation)
{
    switch (creation)
    {
    case kHostFileOpenExisting:
        return 0;
    case kHostFileCreateNew:
        return O_CREAT | O_EXCL;
    case kHostFileOpenAlways:
        return O_CREAT;
    case kHostFileCreateAlways:
        return O_CREAT | O_TRUNC;
    }
    return 0;
}

int AccessFlags(HostFileAccess access)
{
    switch (access)
    {
    case kHostFileAccessRead:
        return O_RDONLY;
    case kHostFileAccessWrite:
        return O_WRONLY;
    case kHostFileAccessReadWrite:
        return O_RDWR;
    }
    return O_RDONLY;
}

} // namespace

int HostFileOpen(const char *path, HostFileAccess access, HostFileCreation creation, bool append)
{
    int flags = AccessFlags(access) | CreationFlags(creation) | O_CLOEXEC;
    if (append) flags |= O_APPEND;
    int descriptor;
    do
        descriptor = open(path, flags, 0666);
    while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

bool HostFileClose(int descriptor)
{
    // The descriptor is gone even when close reports an interruption; retrying could close
    // another file that took its number.
    return close(descriptor) == 0 || errno == EINTR;
}

bool HostFileGetSize(int descriptor, uint64_t &r_size)
{
    struct stat status;
    if (fstat(descriptor, &status) != 0) return false;
    r_size = uint64_t(status.st_size);
    return true;
}

bool HostFileRead(int descriptor, void *r_buffer, size_t count, size_t &r_read)
{
    ssize_t got;
    do
        got = read(descriptor, r_buffer, count);
    while (got < 0 && errno == EINTR);
    if (got < 0) return false;
    r_read = size_t(got);
    return true;
}

bool HostFileCreateTemporary(const char *path, char *&r_temporary_path, int &r_descriptor)
{
    const char *slash = std::strrchr(path, '/');
    size_t folder_length = slash == nullptr ? 0 : size_t(slash - path) + 1;
    const char *base = path + folder_length;
    // The folder, a dot, the start of the file's own name, a dot and sixteen random hexadecimal
    // digits; the name is cut so that a long one still leaves room for the rest.
    constexpr size_t kLongestBase = 64;
    size_t base_length = std::min(std::strlen(base), kLongestBase);
    size_t size = folder_length + 1 + base_length + 1 + 16 + 1;
    auto *temporary = static_cast<char *>(std::malloc(size));
    if (temporary == nullptr)
    {
        errno = ENOMEM;
        return false;
    }
    for (int attempt = 0; attempt < 100; attempt++)
    {
        uint64_t unique;
        if (getrandom(&unique, sizeof unique, 0) != ssize_t(sizeof unique)) break;
        std::memcpy(temporary, path, folder_length);
        std::snprintf(temporary + folder_length, size - folder_length, ".%.*s.%016llx",
                      int(base_length), base, static_cast<unsigned long long>(unique));
        int descriptor = HostFileOpen(temporary, kHostFileAccessWrite, kHostFileCreateNew, false);
        if (descriptor >= 0)
        {
            r_temporary_path = temporary;
            r_descriptor = descriptor;
            return true;
        }
        if (errno != EEXIST) break;
    }
    int code = errno;
    std::free(temporary);
    errno = code;
    return false;
}

bool HostFileRename(const char *from, const char *to)
{
    return rename(from, to) == 0;
}

bool HostFileDelete(const char *path)
{
    return unlink(path) == 0;
}

FILE *HostFileStreamOpen(int descriptor, const char *mode)
{
    return fdopen(descriptor, mode);
}

bool HostFileStreamSync(FILE *file)
{
    if (std::fflush(file) != 0) return false;
    int result;
    do
        result = fsync(fileno(file));
    while (result != 0 && errno == EINTR);
    return result == 0;
}

bool HostFileStreamTell(FILE *file, uint64_t &r_position)
{
    off_t position = ftello(file);
    if (position < 0) return false;
    r_position = uint64_t(position);
    return true;
}

bool HostFileStreamSeek(FILE *file, uint64_t position)
{
    if (position > uint64_t(INT64_MAX))
    {
        errno = EINVAL;
        return false;
    }
    return fseeko(file, off_t(position), SEEK_SET) == 0;
}

bool HostDirectoryCreate(const char *path)
{
    return mkdir(path, 0777) == 0;
}

bool HostDirectoryDelete(const char *path)
{
    return rmdir(path) == 0;
}

bool HostDirectoryList(const char *path, bool (*visit)(void *context, const char *name),
                       void *context)
{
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
