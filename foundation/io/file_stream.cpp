// Streams over the host's open files: files opened by path, and the process's standard input,
// output and error. A stream reads and writes at its file's position.
#include "foundation/io/file_internal.h"

#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "platform/host/host_files.h"

namespace
{

// Kept in the stream's extra bytes, so it needs no allocation of its own and lasts as long as the
// stream. The stream owns the file.
struct FileState
{
    HostFile *file;
};

HostFile *FileOf(RyStreamRef stream)
{
    return static_cast<FileState *>(RyStreamGetExtraBytesPtr(stream))->file;
}

void FileDestroy(RyStreamRef stream)
{
    auto *state = static_cast<FileState *>(RyStreamGetExtraBytesPtr(stream));
    // A destroy callback has no way to report: a stream whose last writes matter is synced first.
    (void)HostFileClose(state->file);
    state->file = nullptr;
}

bool FileIsFinished(RyStreamRef stream, bool &r_finished)
{
    r_finished = HostFileIsAtEnd(FileOf(stream));
    return true;
}

bool FileRead(RyStreamRef stream, void *r_buffer, uint64_t count)
{
    size_t received;
    if (!HostFileRead(FileOf(stream), r_buffer, count, received))
        return RySStreamThrowLastError("Failed to read from stream: %{description}");
    // A short read is an error, not a partial result: asking for 100 bytes with 60 left gives
    // received = 60 and throws end of file. A count of 0 passes, as 0 is not below 0.
    if (received < count) return RyErrorCreateAndThrow(kRySStreamEndOfFileErrorTypeInfo, nullptr);
    return true;
}

bool FileWrite(RyStreamRef stream, const void *buffer, uint64_t count)
{
    if (!HostFileWrite(FileOf(stream), buffer, count))
        return RySStreamThrowLastError("Failed to write to stream: %{description}");
    return true;
}

bool FileTell(RyStreamRef stream, uint64_t &r_position)
{
    if (!HostFileTell(FileOf(stream), r_position))
        return RySStreamThrowLastError("Failed to get position in stream: %{description}");
    return true;
}

bool FileSeek(RyStreamRef stream, uint64_t position)
{
    if (!HostFileSeek(FileOf(stream), position))
        return RySStreamThrowLastError("Failed to seek in stream: %{description}");
    return true;
}

// One table serves files opened by path, the standard streams and the temporary file behind
// RySFileSetContents, so a change to a callback reaches all three.
const RyStreamCallbacks kFileCallbacks = {
    .destroy = FileDestroy,
    .is_finished = FileIsFinished,
    .read = FileRead,
    .write = FileWrite,
    .tell = FileTell,
    .seek = FileSeek,
};

// One stream value per standard stream, made on first use over the host's file for it, which
// closing leaves open.
RyStreamRef s_standard[3] = {};

bool GetStandard(HostStandardStream which, RyStreamRef &r_stream)
{
    HostFile *file = HostFileGetStandard(which);
    // A failed creation leaves the slot null, because RySFileStreamCreate writes its result only
    // on success, and the next call tries again.
    if (s_standard[which] == nullptr && !RySFileStreamCreate(file, s_standard[which])) return false;
    // The slot keeps its own reference and the caller gets another, so a caller's release does not
    // end the shared stream.
    r_stream = RyValueRetain(s_standard[which]);
    return true;
}

} // namespace

// Takes over the file in either outcome: the stream closes it when destroyed, or it is closed here
// when creation fails. Callers must not close it after a false answer.
bool RySFileStreamCreate(HostFile *file, RyStreamRef &r_stream)
{
    RyStreamRef stream;
    if (!RyStreamCreate(&kFileCallbacks, sizeof(FileState), stream))
    {
        (void)HostFileClose(file); // the out-of-memory error is the one to report
        return false;
    }
    static_cast<FileState *>(RyStreamGetExtraBytesPtr(stream))->file = file;
    r_stream = stream;
    return true;
}

bool RySFileCreateStream(RyStringRef path, uint32_t mode, RyStreamRef &r_stream)
{
    bool read = (mode & kRySFileStreamModeRead) != 0;
    bool write = (mode & kRySFileStreamModeWrite) != 0;
    bool append = (mode & kRySFileStreamModeAppend) != 0;
    bool create_only = (mode & kRySFileStreamModeCreateOnly) != 0;
    if (!read && !write) return false;
    // Append and create-only matter only together with write; a read-only stream ignores both.
    HostFileAccess access = !write  ? kHostFileAccessRead
                            : !read ? kHostFileAccessWrite
                                    : kHostFileAccessReadWrite;
    // The first match decides. Mode 1 needs an existing file, 2 starts the file anew, 3 and 6 open
    // it or create it if absent, and 10 insists on a new one. Create-only is tested before append,
    // so 14 also insists on a new file, opened for appending.
    HostFileCreation creation = !write           ? kHostFileOpenExisting
                                : create_only    ? kHostFileCreateNew
                                : append || read ? kHostFileOpenAlways
                                                 : kHostFileCreateAlways;
    char *host_path;
    if (!RySFileConvertToHostPath(path, host_path)) return false;
    HostFile *file = HostFileOpen(host_path, access, creation, write && append);
    if (file == nullptr)
        RySFileThrowLastError("Failed to open file '%{path}': %{description}", path);
    // Freed only after the throw above has read the host's last error; the open file no longer
    // needs the path text.
    RyMemoryDeallocate(host_path);
    return file != nullptr && RySFileStreamCreate(file, r_stream);
}

bool RySStreamGetStandardInput(RyStreamRef &r_stream)
{
    return GetStandard(kHostStandardInput, r_stream);
}

bool RySStreamGetStandardOutput(RyStreamRef &r_stream)
{
    return GetStandard(kHostStandardOutput, r_stream);
}

bool RySStreamGetStandardError(RyStreamRef &r_stream)
{
    return GetStandard(kHostStandardError, r_stream);
}

bool RySStreamInitialize(void)
{
    // Empty slots make GetStandard create each stream on first request, so start-up itself makes
    // none of them.
    for (RyStreamRef &stream : s_standard)
        stream = nullptr;
    return RySStreamErrorTypesInitialize();
}

void RySStreamFinalize(void)
{
    for (RyStreamRef &stream : s_standard)
    {
        // Drops only the slot's reference; a stream that someone else still retains lives on. The
        // slot is then cleared so that it cannot hand out a released stream.
        RyValueRelease(stream);
        stream = nullptr;
    }
    // Released last, in the reverse of start-up, because the stream callbacks throw with these
    // types.
    RySStreamErrorTypesFinalize();
}
