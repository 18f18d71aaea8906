// Whole files: reading one into data, and replacing one atomically. The new contents go to a
// temporary file beside the target, reach the disk, and only then take the target's place in
// one rename, so that a replace that fails or is cut short leaves the old file whole.
#include "foundation/io/file_internal.h"

#include <cstdlib>

#include "foundation/collections/data.h"
#include "foundation/values/memory.h"
#include "platform/host/host_errors.h"
#include "platform/host/host_files.h"

namespace
{

// Reads are asked for in pieces no larger than this.
constexpr uint64_t kLargestRead = uint64_t(1) << 30;

bool ReadWhole(int descriptor, RyStringRef path, RyDataRef &r_data)
{
    uint64_t size;
    if (!HostFileGetSize(descriptor, size))
        return RySFileThrowLastError(
            "Failed to read from '%{path}'; GetFileSizeEx() failed: %{description}", path);
    if (size > UINT32_MAX)
        return RySThrowSystemError(kRySFileIOErrorTypeInfo, "File '%{path}' is too large", path,
                                   nullptr, 0);
    uint8_t *bytes;
    if (!RyMemoryAllocateUnits(size, bytes)) return false;
    uint64_t received = 0;
    while (received < size)
    {
        uint64_t piece = size - received < kLargestRead ? size - received : kLargestRead;
        size_t got;
        if (!HostFileRead(descriptor, bytes + received, piece, got))
        {
            RySFileThrowLastError("Failed to read from file '%{path}': %{description}", path);
            RyMemoryDeallocate(bytes);
            return false;
        }
        // A file that shrank since its size was taken ends early.
        if (got == 0) break;
        received += got;
    }
    if (!RyDataCreateWithBytesAndRelease(bytes, uint32_t(received), r_data))
    {
        RyMemoryDeallocate(bytes);
        return false;
    }
    return true;
}

// Writes the data through a stream over the temporary file and waits until it is on the disk.
bool WriteTemporary(int descriptor, RyStringRef temp_path, RyDataRef data)
{
    FILE *file = HostFileStreamOpen(descriptor, "wb");
    if (file == nullptr)
    {
        RySFileThrowLastError("Failed to open file '%{path}': %{description}", temp_path);
        // The open failure is the error to report; the descriptor is gone whatever this answers.
        (void)HostFileClose(descriptor);
        return false;
    }
    RyStreamRef stream;
    if (!RySFileStreamCreate(file, stream)) return false;
    bool ok = RyStreamWrite(stream, RyDataGetBytePtr(data), RyDataGetLength(data));
    if (ok && !HostFileStreamSync(file))
        ok = RySStreamThrowLastError("Failed to write to stream: %{description}");
    RyValueRelease(stream);
    return ok;
}

} // namespace

bool RySFileGetContents(RyStringRef path, RyDataRef &r_data)
{
    char *host_path;
    if (!RySFileConvertToHostPath(path, host_path)) return false;
    int descriptor = HostFileOpen(host_path, kHostFileAccessRead, kHostFileOpenExisting, false);
    if (descriptor < 0)
        RySFileThrowLastError("Failed to open file '%{path}': %{description}", path);
    RyMemoryDeallocate(host_path);
    if (descriptor < 0) return false;
    bool ok = ReadWhole(descriptor, path, r_data);
    // Everything was read before the close, so a failing close loses nothing.
    (void)HostFileClose(descriptor);
    return ok;
}

bool RySFileSetContents(RyStringRef path, RyDataRef data)
{
    char *host_path;
    if (!RySFileConvertToHostPath(path, host_path)) return false;
    char *temp_host_path;
    int descriptor;
    if (!HostFileCreateTemporary(host_path, temp_host_path, descriptor))
    {
        RySThrowSystemError(kRySFileIOErrorTypeInfo,
                            "Failed to create temporary file; GetTempFileNameW() failed: "
                            "%{description}",
                            kRyEmptyString, nullptr, HostErrorGetLast());
        RyMemoryDeallocate(host_path);
        return false;
    }
    RyStringRef temp_path = nullptr;
    bool ok = RySStringCreateWithHostText(temp_host_path, temp_path);
    // Writing closes the descriptor, whatever its outcome.
    if (!ok)
        (void)HostFileClose(descriptor); // the pending error is the one to report
    else
        ok = WriteTemporary(descriptor, temp_path, data);
    if (ok && !HostFileRename(temp_host_path, host_path))
        ok =
            RySThrowSystemError(kRySFileIOErrorTypeInfo,
                                "Failed to rename file '%{temp_path}' to '%{path}': %{description}",
                                path, temp_path, HostErrorGetLast());
    // Removing the temporary is a courtesy after a failure whose error is already pending.
    if (!ok) (void)HostFileDelete(temp_host_path);
    RyValueRelease(temp_path);
    std::free(temp_host_path);
    RyMemoryDeallocate(host_path);
    return ok;
}
