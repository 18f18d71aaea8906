// Putting many written files on the disk in steps: writeback started while the bytes are still
// being written, so that the final wait or sync has little left to wait for, the wait until the
// device has the bytes, and the sync by path of a file already closed or of a folder, whose
// entries are then durable too.
#include <cerrno>
#include <fcntl.h>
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

bool HostFileWaitWriteback(HostFile *file)
{
    if (!HostFileFlush(file) || HostFaultHit(kHostFaultSync)) return false;
    int descriptor = HostFileGetDescriptor(file);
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

bool HostFileSyncPath(const char *path)
{
    if (HostFaultHit(kHostFaultSync)) return false;
    int descriptor;
    do
        descriptor = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) return false;
    int result;
    do
        result = fsync(descriptor);
    while (result != 0 && errno == EINTR);
    int code = errno;
    close(descriptor);
    errno = code;
    return result == 0;
}
