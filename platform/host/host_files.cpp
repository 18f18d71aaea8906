// Open files over descriptors, with a buffer of their own. The system may stop a read or a write
// part-way, or interrupt it before it starts; both are taken up again here until the whole
// request is done, the file ends or a real error comes. The C library's streams are not used:
// when a write of theirs is interrupted while emptying their buffer, the rest of the buffer is
// lost.
#include "platform/host/host_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/host_faults.h"
#include "platform/host/host_random.h"

enum HostFileBuffered : uint8_t
{
    kHostFileBufferedNothing,
    // The buffer holds bytes read ahead, from start to end; the descriptor's position is past
    // them.
    kHostFileBufferedReadAhead,
    // The buffer holds bytes not yet written, up to end.
    kHostFileBufferedPending,
};

struct HostFile
{
    int descriptor;
    // The standard streams belong to the process, and are not buffered.
    bool standard;
    bool at_end;
    HostFileBuffered buffered;
    uint8_t *buffer;
    size_t start;
    size_t end;
    // Where the bytes read ahead start in the file, when it can seek: telling and seeking
    // within them then need no system call.
    bool ahead_known;
    uint64_t ahead_base;
};

namespace
{

constexpr size_t kBufferSize = 64 * 1024;

HostFile s_standard[3] = {};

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

int OpenDescriptor(const char *path, HostFileAccess access, HostFileCreation creation, bool append)
{
    if (HostFaultHit(kHostFaultOpen)) return -1;
    int flags = AccessFlags(access) | CreationFlags(creation) | O_CLOEXEC;
    if (append) flags |= O_APPEND;
    int descriptor;
    do
        descriptor = open(path, flags, 0666);
    while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

// A handle that takes over the descriptor, or null with the descriptor closed.
HostFile *Adopt(int descriptor)
{
    auto *file = new (std::nothrow)
        HostFile{descriptor, false, false, kHostFileBufferedNothing, nullptr, 0, 0, false, 0};
    if (file == nullptr)
    {
        close(descriptor);
        errno = ENOMEM;
    }
    return file;
}

// Reads once, retrying only an interruption; 0 bytes at the end of the file.
bool ReadOnce(int descriptor, void *r_bytes, size_t count, size_t &r_read)
{
    if (HostFaultHit(kHostFaultRead)) return false;
    ssize_t got;
    do
        got = read(descriptor, r_bytes, count);
    while (got < 0 && errno == EINTR);
    if (got < 0) return false;
    r_read = size_t(got);
    return true;
}

// Writes every byte, whatever the system takes at a time; answers how many went out.
bool WriteAll(int descriptor, const uint8_t *bytes, size_t count, size_t &r_written)
{
    r_written = 0;
    while (r_written < count)
    {
        if (HostFaultHit(kHostFaultWrite)) return false;
        ssize_t put;
        do
            put = write(descriptor, bytes + r_written, count - r_written);
        while (put < 0 && errno == EINTR);
        if (put < 0) return false;
        if (put == 0)
        {
            errno = EIO;
            return false;
        }
        r_written += size_t(put);
    }
    return true;
}

// Writes out pending bytes; what a failure leaves unwritten stays pending.
bool Flush(HostFile *file)
{
    if (file->buffered != kHostFileBufferedPending) return true;
    size_t written;
    bool ok = WriteAll(file->descriptor, file->buffer, file->end, written);
    std::memmove(file->buffer, file->buffer + written, file->end - written);
    file->end -= written;
    if (file->end == 0) file->buffered = kHostFileBufferedNothing;
    return ok;
}

// Gives back the bytes read ahead, so that the descriptor's position is the file's own.
bool DropReadAhead(HostFile *file)
{
    if (file->buffered != kHostFileBufferedReadAhead) return true;
    off_t ahead = off_t(file->end - file->start);
    if (ahead != 0 && lseek(file->descriptor, -ahead, SEEK_CUR) < 0) return false;
    file->buffered = kHostFileBufferedNothing;
    file->start = file->end = 0;
    return true;
}

// The buffer is made on first use; without one, reads and writes go straight to the system.
bool HasBuffer(HostFile *file)
{
    if (file->standard) return false;
    if (file->buffer == nullptr && !HostFaultHit(kHostFaultAllocate))
        file->buffer = static_cast<uint8_t *>(std::malloc(kBufferSize));
    return file->buffer != nullptr;
}

// Standard input is shared with whoever started the engine, so it is never made non-blocking:
// a read first asks whether anything waits, and takes no more than what does. A terminal or pipe
// that is readable with nothing waiting has ended. What is taken beyond the request stays in the
// file's buffer for the next read.
bool ReadStandardInput(HostFile *file, uint8_t *r_bytes, size_t count, size_t &r_read)
{
    r_read = 0;
    file->at_end = false;
    pollfd watched{file->descriptor, POLLIN, 0};
    int ready;
    do
        ready = poll(&watched, 1, 0);
    while (ready < 0 && errno == EINTR);
    if (ready < 0) return false;
    if (ready == 0) return true;
    int waiting = 0;
    if (ioctl(file->descriptor, FIONREAD, &waiting) != 0) waiting = 0;
    if (file->buffer == nullptr && !HostFaultHit(kHostFaultAllocate))
        file->buffer = static_cast<uint8_t *>(std::malloc(kBufferSize));
    size_t got;
    if (file->buffer == nullptr || waiting <= 0)
    {
        if (!ReadOnce(file->descriptor, r_bytes,
                      waiting > 0 ? std::min(count, size_t(waiting)) : count, got))
            return false;
        r_read = got;
    }
    else
    {
        if (!ReadOnce(file->descriptor, file->buffer, std::min(kBufferSize, size_t(waiting)), got))
            return false;
        r_read = std::min(got, count);
        std::memcpy(r_bytes, file->buffer, r_read);
        if (r_read < got)
        {
            file->buffered = kHostFileBufferedReadAhead;
            file->start = r_read;
            file->end = got;
            file->ahead_known = false;
        }
    }
    file->at_end = got == 0;
    return true;
}

} // namespace

HostFile *HostFileOpen(const char *path, HostFileAccess access, HostFileCreation creation,
                       bool append)
{
    int descriptor = OpenDescriptor(path, access, creation, append);
    if (descriptor < 0) return nullptr;
    return Adopt(descriptor);
}

HostFile *HostDeviceOpen(const char *path, HostFileAccess access)
{
    if (HostFaultHit(kHostFaultOpen)) return nullptr;
    // A terminal opened here never becomes the engine's controlling terminal.
    int flags = AccessFlags(access) | O_CLOEXEC | O_NOCTTY;
    int descriptor;
    do
        descriptor = open(path, flags);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) return nullptr;
    return Adopt(descriptor);
}

HostFile *HostFileOpenRegularToRead(const char *path)
{
    if (HostFaultHit(kHostFaultOpen)) return nullptr;
    int descriptor;
    do
        descriptor = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) return nullptr;
    struct stat status = {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        int code = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        close(descriptor);
        errno = code;
        return nullptr;
    }
    return Adopt(descriptor);
}

bool HostFileLock(const char *path, HostFile *&r_file)
{
    for (;;)
    {
        if (HostFaultHit(kHostFaultOpen)) return false;
        int descriptor;
        do
            descriptor = open(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        while (descriptor < 0 && errno == EINTR);
        if (descriptor < 0) return false;
        int result;
        do
            result = flock(descriptor, LOCK_EX | LOCK_NB);
        while (result != 0 && errno == EINTR);
        if (result != 0)
        {
            int code = errno == EWOULDBLOCK ? EBUSY : errno;
            close(descriptor);
            errno = code;
            return false;
        }
        // The holder before may have removed the file between our open and our lock: a lock on
        // a file no longer under the name would let a third caller take a lock of its own.
        struct stat held, named;
        if (fstat(descriptor, &held) == 0 && lstat(path, &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        {
            HostFile *file = Adopt(descriptor);
            if (file == nullptr) return false;
            r_file = file;
            return true;
        }
        close(descriptor);
    }
}

bool HostFileClose(HostFile *file)
{
    if (file->standard) return true;
    bool ok = Flush(file);
    int code = errno;
    // The descriptor is gone even when closing reports an interruption; retrying could close
    // another file that took its number.
    if (close(file->descriptor) != 0 && errno != EINTR && ok)
    {
        ok = false;
        code = errno;
    }
    std::free(file->buffer);
    delete file;
    errno = code;
    return ok;
}

bool HostFileGetSize(HostFile *file, uint64_t &r_size)
{
    struct stat status;
    if (!Flush(file) || fstat(file->descriptor, &status) != 0) return false;
    r_size = uint64_t(status.st_size);
    return true;
}

bool HostFileRead(HostFile *file, void *r_buffer, size_t count, size_t &r_read)
{
    r_read = 0;
    if (count == 0) return true;
    if (!Flush(file)) return false;
    auto *bytes = static_cast<uint8_t *>(r_buffer);
    size_t received = 0;
    if (file->buffered == kHostFileBufferedReadAhead)
    {
        received = std::min(count, file->end - file->start);
        std::memcpy(bytes, file->buffer + file->start, received);
        file->start += received;
        if (file->start == file->end) file->buffered = kHostFileBufferedNothing;
    }
    if (file->standard && file->descriptor == STDIN_FILENO)
    {
        if (received == 0 && !ReadStandardInput(file, bytes, count, received)) return false;
        r_read = received;
        return true;
    }
    while (received < count)
    {
        size_t got;
        // Large requests go straight to the caller's buffer, small ones through the file's.
        if (count - received >= kBufferSize || !HasBuffer(file))
        {
            if (!ReadOnce(file->descriptor, bytes + received, count - received, got)) return false;
            received += got;
        }
        else
        {
            if (!ReadOnce(file->descriptor, file->buffer, kBufferSize, got)) return false;
            size_t used = std::min(got, count - received);
            std::memcpy(bytes + received, file->buffer, used);
            received += used;
            if (used < got)
            {
                file->buffered = kHostFileBufferedReadAhead;
                file->start = used;
                file->end = got;
                off_t after = lseek(file->descriptor, 0, SEEK_CUR);
                file->ahead_known = after >= off_t(got);
                file->ahead_base = file->ahead_known ? uint64_t(after) - got : 0;
            }
        }
        if (got == 0)
        {
            file->at_end = true;
            break;
        }
    }
    r_read = received;
    return true;
}

bool HostFileWrite(HostFile *file, const void *buffer, size_t count)
{
    if (count == 0) return true;
    if (!DropReadAhead(file)) return false;
    auto *bytes = static_cast<const uint8_t *>(buffer);
    // Small writes gather in the file's buffer, large ones go straight out.
    if (count < kBufferSize && HasBuffer(file))
    {
        if (file->buffered == kHostFileBufferedPending && file->end + count > kBufferSize &&
            !Flush(file))
            return false;
        size_t pending = file->buffered == kHostFileBufferedPending ? file->end : 0;
        std::memcpy(file->buffer + pending, bytes, count);
        file->end = pending + count;
        file->buffered = kHostFileBufferedPending;
        return true;
    }
    size_t written;
    return Flush(file) && WriteAll(file->descriptor, bytes, count, written);
}

bool HostFileIsAtEnd(HostFile *file)
{
    return file->at_end;
}

bool HostFileSync(HostFile *file)
{
    if (!Flush(file) || HostFaultHit(kHostFaultSync)) return false;
    if (HostFaultSyncIsOff()) return true;
    int result;
    do
        result = fsync(file->descriptor);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

bool HostFileFlush(HostFile *file)
{
    return Flush(file);
}

bool HostFileTell(HostFile *file, uint64_t &r_position)
{
    if (file->buffered == kHostFileBufferedReadAhead && file->ahead_known)
    {
        r_position = file->ahead_base + file->start;
        return true;
    }
    if (!Flush(file)) return false;
    off_t position = lseek(file->descriptor, 0, SEEK_CUR);
    if (position < 0) return false;
    if (file->buffered == kHostFileBufferedReadAhead) position -= off_t(file->end - file->start);
    r_position = uint64_t(position);
    return true;
}

bool HostFileSeek(HostFile *file, uint64_t position)
{
    if (position > uint64_t(INT64_MAX))
    {
        errno = EINVAL;
        return false;
    }
    if (file->buffered == kHostFileBufferedReadAhead && file->ahead_known &&
        position >= file->ahead_base && position - file->ahead_base < file->end)
    {
        // Within what was read ahead: the descriptor stays past it.
        file->start = size_t(position - file->ahead_base);
        file->at_end = false;
        return true;
    }
    if (!Flush(file) || lseek(file->descriptor, off_t(position), SEEK_SET) < 0) return false;
    file->buffered = kHostFileBufferedNothing;
    file->start = file->end = 0;
    file->at_end = false;
    return true;
}

HostFile *HostFileGetStandard(HostStandardStream stream)
{
    HostFile &file = s_standard[stream];
    if (!file.standard)
    {
        // What the C library holds for the stream goes out first, and what it is given later
        // goes out at once, so that both kinds of output keep their order.
        FILE *c_stream = stream == kHostStandardInput    ? stdin
                         : stream == kHostStandardOutput ? stdout
                                                         : stderr;
        if (stream != kHostStandardInput) std::fflush(c_stream);
        std::setvbuf(c_stream, nullptr, _IONBF, 0);
        file = {fileno(c_stream), true, false, kHostFileBufferedNothing, nullptr, 0, 0, false, 0};
    }
    return &file;
}

void HostFileFillClosedStandardStreams(void)
{
    // The lowest free descriptor is the one opened, so each closed one is filled in order.
    for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        int opened;
        do
            opened = open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        while (opened < 0 && errno == EINTR);
        if (opened >= 0 && opened != descriptor) close(opened);
    }
}

bool HostFileCreateTemporary(const char *path, char *&r_temporary_path, HostFile *&r_file)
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
        if (!HostRandomFill(&unique, sizeof unique)) break;
        std::memcpy(temporary, path, folder_length);
        std::snprintf(temporary + folder_length, size - folder_length, ".%.*s.%016llx",
                      int(base_length), base, static_cast<unsigned long long>(unique));
        int descriptor = OpenDescriptor(temporary, kHostFileAccessWrite, kHostFileCreateNew, false);
        if (descriptor >= 0)
        {
            HostFile *file = Adopt(descriptor);
            if (file == nullptr)
            {
                int code = errno;
                unlink(temporary);
                errno = code;
                break;
            }
            r_temporary_path = temporary;
            r_file = file;
            return true;
        }
        if (errno != EEXIST) break;
    }
    int code = errno;
    std::free(temporary);
    errno = code;
    return false;
}

int HostFileGetDescriptor(HostFile *file)
{
    return file != nullptr ? file->descriptor : -1;
}
