// File status, permissions, truncation and moves. A move that meets another file system
// copies into a new file beside the target and renames it into place, so a failure part-way
// leaves the original whole and no half-written target.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/host/host_faults.h"
#include "platform/host/host_files.h"
#include "platform/host/host_folders.h"

namespace
{

HostFileKind KindOf(mode_t mode)
{
    // The link kind can come only from a mode that lstat filled in. Pipes, sockets and devices all
    // count as plain files here.
    return S_ISDIR(mode)   ? kHostFileKindDirectory
           : S_ISLNK(mode) ? kHostFileKindLink
                           : kHostFileKindFile;
}

bool CopyFile(const char *from, const char *to)
{
    struct stat status;
    if (stat(from, &status) != 0) return false;
    if (S_ISDIR(status.st_mode))
    {
        // stat has succeeded, so errno is set by hand: the caller of a move sees the same code
        // that rename gave for the folder.
        errno = EXDEV;
        return false;
    }
    HostFile *source = HostFileOpen(from, kHostFileAccessRead, kHostFileOpenExisting, false);
    if (source == nullptr) return false;
    HostFile *target = HostFileOpen(to, kHostFileAccessWrite, kHostFileCreateNew, false);
    if (target == nullptr)
    {
        // Closing the source can change errno, so the reason the target could not be opened is
        // kept across it. This path skips the unlink below, as a file already under that name is
        // not ours to delete.
        int code = errno;
        (void)HostFileClose(source);
        errno = code;
        return false;
    }
    constexpr size_t kChunk = 64 * 1024;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kChunk]);
    bool ok = buffer != nullptr;
    if (!ok) errno = ENOMEM;
    while (ok)
    {
        size_t got;
        if (!HostFileRead(source, buffer.get(), kChunk, got))
        {
            ok = false;
            break;
        }
        // HostFileRead fills the whole chunk unless the file ends, so zero bytes means the end. A
        // file of 150000 bytes gives chunks of 65536, 65536 and 18928, then 0.
        if (got == 0) break;
        if (!HostFileWrite(target, buffer.get(), got))
        {
            ok = false;
            break;
        }
    }
    int code = errno;
    // The last short chunk may still sit in the target's buffer, so a write error can first show
    // here or in the close. Both calls stand left of && so that they run even after a failed copy.
    ok = HostFileSync(target) && ok;
    ok = HostFileClose(target) && ok;
    (void)HostFileClose(source);
    // The target was created under the process's creation mask, which chmod does not apply.
    if (ok) ok = chmod(to, status.st_mode & 07777) == 0;
    if (!ok)
    {
        code = errno != 0 ? errno : code;
        unlink(to);
        errno = code;
    }
    return ok;
}

} // namespace

bool HostFileTruncate(HostFile *file)
{
    uint64_t position;
    // Telling writes out pending bytes first: with 10 pending at offset 100, the file is cut at
    // 110, not 100.
    if (!HostFileTell(file, position) || !HostFileSeek(file, position)) return false;
    int descriptor = HostFileGetDescriptor(file);
    int result;
    do
        result = ftruncate(descriptor, off_t(position));
    while (result != 0 && errno == EINTR);
    return result == 0;
}

bool HostFileGetStatus(const char *path, HostFileStatus &r_status)
{
    struct stat status;
    if (stat(path, &status) != 0) return false;
    r_status.size = uint64_t(status.st_size);
    // No creation time is kept here: the status change time stands for it.
    r_status.creation_time = int64_t(status.st_ctime);
    r_status.modification_time = int64_t(status.st_mtime);
    r_status.access_time = int64_t(status.st_atime);
    r_status.owner = uint32_t(status.st_uid);
    r_status.group = uint32_t(status.st_gid);
    r_status.permissions = uint32_t(status.st_mode & 07777);
    // stat follows links, so the kind is never a link here.
    r_status.kind = KindOf(status.st_mode);
    return true;
}

bool HostFileSetPermissions(const char *path, uint32_t permissions)
{
    return chmod(path, mode_t(permissions & 07777)) == 0;
}

uint32_t HostFileSetCreationMask(uint32_t mask)
{
    return uint32_t(umask(mode_t(mask & 0777)));
}

bool HostFileIsWritable(const char *path)
{
    return access(path, W_OK) == 0;
}

bool HostFileMove(const char *from, const char *to)
{
    if (HostFaultHit(kHostFaultRename)) return false;
    struct stat existing;
    // lstat makes a link whose target is missing count as existing too.
    if (lstat(to, &existing) == 0)
    {
        errno = EEXIST;
        return false;
    }
    if (std::rename(from, to) == 0) return true;
    if (errno != EXDEV) return false;
    // A name in the target's folder keeps the second rename within one file system. CopyFile
    // insists on a new file, so a leftover under this name fails the move with EEXIST.
    std::string temporary = std::string(to) + ".partial";
    if (!CopyFile(from, temporary.c_str())) return false;
    if (std::rename(temporary.c_str(), to) != 0 || unlink(from) != 0)
    {
        int code = errno;
        unlink(temporary.c_str());
        errno = code;
        return false;
    }
    return true;
}

bool HostSetCurrentDirectory(const char *path)
{
    return chdir(path) == 0;
}

bool HostGetFreeSpace(const char *path, uint64_t &r_bytes)
{
    struct statvfs status;
    if (statvfs(path, &status) != 0) return false;
    // f_bavail counts blocks open to unprivileged users, in units of f_frsize: 1000 blocks of 4096
    // give 4096000 bytes.
    r_bytes = uint64_t(status.f_bavail) * uint64_t(status.f_frsize);
    if (r_bytes > HostFaultGetFreeSpaceLimit()) r_bytes = HostFaultGetFreeSpaceLimit();
    return true;
}

bool HostFileCreateTemporaryName(char *&r_path)
{
    if (HostFaultHit(kHostFaultOpen)) return false;
    char *folder;
    if (!HostFolderGetPath(kHostFolderTemporary, folder)) return false;
    std::string pattern = std::string(folder) + "/tmpXXXXXX";
    std::free(folder);
    // mkstemp writes the chosen name over the X's, so it needs a block it can modify, which then
    // passes to the caller.
    char *path = strdup(pattern.c_str());
    if (path == nullptr) return false;
    int descriptor = mkstemp(path);
    if (descriptor < 0)
    {
        int code = errno;
        std::free(path);
        errno = code;
        return false;
    }
    // Only the descriptor goes; the empty file stays and keeps the name taken.
    close(descriptor);
    r_path = path;
    return true;
}

bool HostIsTerminal(int descriptor)
{
    return descriptor >= 0 && isatty(descriptor) == 1;
}
