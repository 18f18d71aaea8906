// Streams over C-library FILEs: files opened by path, and the process's standard input, output
// and error. A stream reads and writes at the FILE's current position; switching between
// reading and writing goes through the repositioning the C library requires in between.
#include "foundation/io/file_internal.h"

#include <cerrno>

#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "platform/host/host_errors.h"
#include "platform/host/host_files.h"

namespace
{

enum LastOperation : uint8_t
{
    kLastOperationNone,
    kLastOperationRead,
    kLastOperationWrite,
};

struct FileState
{
    FILE *file;
    // The standard streams belong to the process: their streams never close them.
    bool owns_file;
    LastOperation last;
};

FileState *StateOf(RyStreamRef stream)
{
    return static_cast<FileState *>(RyStreamGetExtraBytesPtr(stream));
}

void FileDestroy(RyStreamRef stream)
{
    FileState *state = StateOf(stream);
    if (state->owns_file) std::fclose(state->file);
    state->file = nullptr;
}

bool FileIsFinished(RyStreamRef stream, bool &r_finished)
{
    r_finished = std::feof(StateOf(stream)->file) != 0;
    return true;
}

// Reading after writing needs the written bytes flushed; writing after reading needs a seek.
bool PrepareFor(FileState *state, LastOperation operation, const char *message)
{
    bool ok = true;
    if (state->last == kLastOperationWrite && operation == kLastOperationRead)
        ok = std::fflush(state->file) == 0;
    else if (state->last == kLastOperationRead && operation == kLastOperationWrite)
        ok = std::fseek(state->file, 0, SEEK_CUR) == 0;
    if (!ok) return RySStreamThrowLastError(message);
    state->last = operation;
    return true;
}

bool FileRead(RyStreamRef stream, void *r_buffer, uint64_t count)
{
    const char *message = "Failed to read from stream: %{description}";
    FileState *state = StateOf(stream);
    if (!PrepareFor(state, kLastOperationRead, message)) return false;
    auto *bytes = static_cast<uint8_t *>(r_buffer);
    uint64_t received = 0;
    while (received < count)
    {
        received += std::fread(bytes + received, 1, count - received, state->file);
        if (received == count) break;
        if (std::feof(state->file))
            return RyErrorCreateAndThrow(kRySStreamEndOfFileErrorTypeInfo, nullptr);
        uint32_t code = HostErrorGetLast();
        std::clearerr(state->file);
        if (code != EINTR)
            return RySThrowSystemError(kRySStreamIOErrorTypeInfo, message, nullptr, nullptr, code);
    }
    return true;
}

bool FileWrite(RyStreamRef stream, const void *buffer, uint64_t count)
{
    const char *message = "Failed to write to stream: %{description}";
    FileState *state = StateOf(stream);
    if (!PrepareFor(state, kLastOperationWrite, message)) return false;
    auto *bytes = static_cast<const uint8_t *>(buffer);
    uint64_t written = 0;
    while (written < count)
    {
        written += std::fwrite(bytes + written, 1, count - written, state->file);
        if (written == count) break;
        uint32_t code = HostErrorGetLast();
        std::clearerr(state->file);
        if (code != EINTR)
            return RySThrowSystemError(kRySStreamIOErrorTypeInfo, message, nullptr, nullptr, code);
    }
    return true;
}

bool FileTell(RyStreamRef stream, uint64_t &r_position)
{
    if (!HostFileStreamTell(StateOf(stream)->file, r_position))
        return RySStreamThrowLastError("Failed to get position in stream: %{description}");
    return true;
}

bool FileSeek(RyStreamRef stream, uint64_t position)
{
    FileState *state = StateOf(stream);
    if (!HostFileStreamSeek(state->file, position))
        return RySStreamThrowLastError("Failed to seek in stream: %{description}");
    // After a seek the C library allows either direction.
    state->last = kLastOperationNone;
    return true;
}

const RyStreamCallbacks kFileCallbacks = {
    .destroy = FileDestroy,
    .is_finished = FileIsFinished,
    .read = FileRead,
    .write = FileWrite,
    .tell = FileTell,
    .seek = FileSeek,
};

bool CreateOverFile(FILE *file, bool owns_file, RyStreamRef &r_stream)
{
    RyStreamRef stream;
    if (!RyStreamCreate(&kFileCallbacks, sizeof(FileState), stream)) return false;
    StateOf(stream)->file = file;
    StateOf(stream)->owns_file = owns_file;
    r_stream = stream;
    return true;
}

// One stream value per standard stream, made again when the C library's FILE for it changes.
struct StandardSlot
{
    RyStreamRef stream;
    FILE *file;
};

StandardSlot s_standard_input = {};
StandardSlot s_standard_output = {};
StandardSlot s_standard_error = {};

bool GetStandard(StandardSlot &x_slot, FILE *file, RyStreamRef &r_stream)
{
    if (x_slot.stream == nullptr || x_slot.file != file)
    {
        std::setvbuf(file, nullptr, _IONBF, 0);
        RyStreamRef stream;
        if (!CreateOverFile(file, false, stream)) return false;
        RyValueRelease(x_slot.stream);
        x_slot.stream = stream;
        x_slot.file = file;
    }
    r_stream = RyValueRetain(x_slot.stream);
    return true;
}

void ReleaseStandard(StandardSlot &x_slot)
{
    RyValueRelease(x_slot.stream);
    x_slot = {};
}

} // namespace

bool RySFileStreamCreate(FILE *file, RyStreamRef &r_stream)
{
    if (!CreateOverFile(file, true, r_stream))
    {
        std::fclose(file);
        return false;
    }
    return true;
}

bool RySFileCreateStream(RyStringRef path, uint32_t mode, RyStreamRef &r_stream)
{
    bool read = (mode & kRySFileStreamModeRead) != 0;
    bool write = (mode & kRySFileStreamModeWrite) != 0;
    bool append = (mode & kRySFileStreamModeAppend) != 0;
    bool create_only = (mode & kRySFileStreamModeCreateOnly) != 0;
    if (!read && !write) return false;
    HostFileAccess access = !write  ? kHostFileAccessRead
                            : !read ? kHostFileAccessWrite
                                    : kHostFileAccessReadWrite;
    HostFileCreation creation = !write           ? kHostFileOpenExisting
                                : create_only    ? kHostFileCreateNew
                                : append || read ? kHostFileOpenAlways
                                                 : kHostFileCreateAlways;
    const char *c_mode = !write ? "r" : !read ? (append ? "ab" : "wb") : (append ? "ab+" : "rb+");
    char *host_path;
    if (!RySFileConvertToHostPath(path, host_path)) return false;
    int descriptor = HostFileOpen(host_path, access, creation, write && append);
    FILE *file = descriptor < 0 ? nullptr : HostFileStreamOpen(descriptor, c_mode);
    if (file == nullptr)
    {
        RySFileThrowLastError("Failed to open file '%{path}': %{description}", path);
        // The open failure is the error to report; the descriptor is gone whatever this answers.
        if (descriptor >= 0) (void)HostFileClose(descriptor);
    }
    RyMemoryDeallocate(host_path);
    return file != nullptr && RySFileStreamCreate(file, r_stream);
}

bool RySStreamGetStandardInput(RyStreamRef &r_stream)
{
    return GetStandard(s_standard_input, stdin, r_stream);
}

bool RySStreamGetStandardOutput(RyStreamRef &r_stream)
{
    return GetStandard(s_standard_output, stdout, r_stream);
}

bool RySStreamGetStandardError(RyStreamRef &r_stream)
{
    return GetStandard(s_standard_error, stderr, r_stream);
}

bool RySStreamInitialize(void)
{
    s_standard_input = {};
    s_standard_output = {};
    s_standard_error = {};
    return RySStreamErrorTypesInitialize();
}

void RySStreamFinalize(void)
{
    ReleaseStandard(s_standard_input);
    ReleaseStandard(s_standard_output);
    ReleaseStandard(s_standard_error);
    RySStreamErrorTypesFinalize();
}
