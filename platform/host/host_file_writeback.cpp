// Putting many written files on the disk in steps: writeback started while the bytes are still
// being written, so that the final wait or sync has little left to wait for, the wait until the
// device has the bytes, the same wait by path for a file already closed, and the sync of a
// folder, whose entries are then durable.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/host_faults.h"
#include "platform/host/host_files.h"

bool HostFileStartWriteback(HostFile *file)
{
    if (!HostFileFlush(file)) return false;
    // Only a hint: a file system that cannot start writeback early still writes everything at
    // the sync, so its refusal is no failure.
    int result;
    do
        result = sync_file_range(HostFileGetDescriptor(file), 0, 0, SYNC_FILE_RANGE_WRITE);
    while (result != 0 && errno == EINTR);
    return true;
}

namespace
{

// The writeback wait of a descriptor, or the full sync where it is refused.
bool WaitWriteback(int descriptor)
{
    if (HostFaultSyncIsOff()) return true;
    int result;
    do
        result = sync_file_range(descriptor, 0, 0,
                                 SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                     SYNC_FILE_RANGE_WAIT_AFTER);
    while (result != 0 && errno == EINTR);
    if (result == 0) return true;
    // A file system or a kind of file that cannot wait for its writeback alone gets the full
    // sync, which waits for at least as much.
    if (errno != EINVAL && errno != ESPIPE && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    do
        result = fsync(descriptor);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace

bool HostFileWaitWriteback(HostFile *file)
{
    if (!HostFileFlush(file) || HostFaultHit(kHostFaultSync)) return false;
    return WaitWriteback(HostFileGetDescriptor(file));
}

bool HostFileSyncPath(const char *path)
{
    if (HostFaultHit(kHostFaultSync)) return false;
    if (HostFaultSyncIsOff()) return true;
    int descriptor;
    do
        descriptor = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) return false;
    struct stat status;
    bool done;
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
        done = WaitWriteback(descriptor);
    else
    {
        int result;
        do
            result = fsync(descriptor);
        while (result != 0 && errno == EINTR);
        done = result == 0;
    }
    int code = errno;
    close(descriptor);
    errno = code;
    return done;
}

bool HostFileSystemSync(const char *path)
{
    if (HostFaultHit(kHostFaultSync)) return false;
    if (HostFaultSyncIsOff()) return true;
    int descriptor;
    do
        descriptor = open(path, O_RDONLY | O_CLOEXEC);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) return false;
    bool done = syncfs(descriptor) == 0;
    int code = errno;
    close(descriptor);
    errno = code;
    return done;
}
