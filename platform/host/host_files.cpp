// Open files over C-library streams on descriptors. The C library buffers, and finishes most
// short transfers itself; what it leaves to its caller is done here: an interrupted call stops a
// transfer part-way and is taken up again, and switching between reading and writing goes
// through the flush or the seek the C library requires in between.
#include "platform/host/host_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/host_faults.h"
#include "platform/host/host_random.h"

enum HostFileLastOperation : uint8_t
{
    kHostFileLastNone,
    kHostFileLastRead,
    kHostFileLastWrite,
};

struct HostFile
{
    FILE *stream;
    // The standard streams belong to the process.
    bool standard;
    HostFileLastOperation last;
};

namespace
{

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

const char *StreamMode(HostFileAccess access, bool append)
{
    switch (access)
    {
    case kHostFileAccessRead:
        return "rb";
    case kHostFileAccessWrite:
        return append ? "ab" : "wb";
    case kHostFileAccessReadWrite:
        return append ? "ab+" : "rb+";
    }
    return "rb";
}

void CloseDescriptor(int descriptor)
{
    int code = errno;
    close(descriptor);
    errno = code;
}

// A handle that takes over the descriptor, or null with the descriptor closed.
HostFile *Adopt(int descriptor, HostFileAccess access, bool append)
{
    auto *file = new (std::nothrow) HostFile{nullptr, false, kHostFileLastNone};
    if (file != nullptr) file->stream = fdopen(descriptor, StreamMode(access, append));
    if (file == nullptr || file->stream == nullptr)
    {
        delete file;
        CloseDescriptor(descriptor);
        errno = ENOMEM;
        return nullptr;
    }
    return file;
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

// Reading after writing needs the written bytes flushed; writing after reading needs a seek.
bool PrepareFor(HostFile *file, HostFileLastOperation operation)
{
    bool ok = true;
    if (file->last == kHostFileLastWrite && operation == kHostFileLastRead)
        ok = std::fflush(file->stream) == 0;
    else if (file->last == kHostFileLastRead && operation == kHostFileLastWrite)
        ok = std::fseek(file->stream, 0, SEEK_CUR) == 0;
    if (ok) file->last = operation;
    return ok;
}

// After a transfer stopped short: true when it was interrupted and is to go on.
bool ResumesAfterShortTransfer(FILE *stream)
{
    int code = errno;
    std::clearerr(stream);
    errno = code;
    return code == EINTR;
}

} // namespace

HostFile *HostFileOpen(const char *path, HostFileAccess access, HostFileCreation creation,
                       bool append)
{
    int descriptor = OpenDescriptor(path, access, creation, append);
    if (descriptor < 0) return nullptr;
    return Adopt(descriptor, access, append);
}

bool HostFileClose(HostFile *file)
{
    if (file->standard) return true;
    // The descriptor is gone even when closing reports an interruption; retrying could close
    // another file that took its number.
    bool ok = std::fclose(file->stream) == 0 || errno == EINTR;
    delete file;
    return ok;
}

bool HostFileGetSize(HostFile *file, uint64_t &r_size)
{
    struct stat status;
    if (fstat(fileno(file->stream), &status) != 0) return false;
    r_size = uint64_t(status.st_size);
    return true;
}

bool HostFileRead(HostFile *file, void *r_buffer, size_t count, size_t &r_read)
{
    if (HostFaultHit(kHostFaultRead) || !PrepareFor(file, kHostFileLastRead)) return false;
    auto *bytes = static_cast<uint8_t *>(r_buffer);
    size_t received = 0;
    while (received < count)
    {
        received += std::fread(bytes + received, 1, count - received, file->stream);
        if (received == count || std::feof(file->stream)) break;
        if (!ResumesAfterShortTransfer(file->stream)) return false;
    }
    r_read = received;
    return true;
}

bool HostFileWrite(HostFile *file, const void *buffer, size_t count)
{
    if (HostFaultHit(kHostFaultWrite) || !PrepareFor(file, kHostFileLastWrite)) return false;
    auto *bytes = static_cast<const uint8_t *>(buffer);
    size_t written = 0;
    while (written < count)
    {
        written += std::fwrite(bytes + written, 1, count - written, file->stream);
        if (written < count && !ResumesAfterShortTransfer(file->stream)) return false;
    }
    return true;
}

bool HostFileIsAtEnd(HostFile *file)
{
    return std::feof(file->stream) != 0;
}

bool HostFileSync(HostFile *file)
{
    if (HostFaultHit(kHostFaultSync) || std::fflush(file->stream) != 0) return false;
    int result;
    do
        result = fsync(fileno(file->stream));
    while (result != 0 && errno == EINTR);
    return result == 0;
}

bool HostFileTell(HostFile *file, uint64_t &r_position)
{
    off_t position = ftello(file->stream);
    if (position < 0) return false;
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
    if (fseeko(file->stream, off_t(position), SEEK_SET) != 0) return false;
    // After a seek the C library allows either direction.
    file->last = kHostFileLastNone;
    return true;
}

HostFile *HostFileGetStandard(HostStandardStream stream)
{
    FILE *current = stream == kHostStandardInput    ? stdin
                    : stream == kHostStandardOutput ? stdout
                                                    : stderr;
    HostFile &file = s_standard[stream];
    // The C library's stream may have been replaced since the last call.
    if (file.stream != current)
    {
        std::setvbuf(current, nullptr, _IONBF, 0);
        file = {current, true, kHostFileLastNone};
    }
    return &file;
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
            HostFile *file = Adopt(descriptor, kHostFileAccessWrite, false);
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
