// Whole files: reading one into data, and replacing one atomically. The new contents go to a
// temporary file beside the target, reach the disk, and only then take the target's place in
// one rename, so that a replace that fails or is cut short leaves the old file whole.
#include "foundation/io/file_internal.h"
#include "foundation/values/owned.h"

#include <cstdlib>

#include "foundation/collections/data.h"
#include "foundation/values/memory.h"
#include "platform/host/host_errors.h"
#include "platform/host/host_files.h"

namespace
{

bool ReadWhole(HostFile *file, RyStringRef path, RyDataRef &r_data)
{
    uint64_t size;
    if (!HostFileGetSize(file, size))
        return RySFileThrowLastError(
            "Failed to read from '%{path}'; GetFileSizeEx() failed: %{description}", path);
    if (size > UINT32_MAX)
        return RySThrowSystemError(kRySFileIOErrorTypeInfo, "File '%{path}' is too large", path,
                                   nullptr, 0);
    uint8_t *bytes;
    if (!RyMemoryAllocateUnits(size, bytes)) return false;
    // A file that shrank since its size was taken ends early.
    size_t received;
    if (!HostFileRead(file, bytes, size, received))
    {
        RySFileThrowLastError("Failed to read from file '%{path}': %{description}", path);
        RyMemoryDeallocate(bytes);
        return false;
    }
    if (!RyDataCreateWithBytesAndRelease(bytes, uint32_t(received), r_data))
    {
        RyMemoryDeallocate(bytes);
        return false;
    }
    return true;
}

// Writes the data through a stream over the temporary file and waits until it is on the disk.
// The stream closes the file, whatever the outcome.
bool WriteTemporary(HostFile *file, RyDataRef data)
{
    RyOwned<RyCustomValue> stream;
    if (!RySFileStreamCreate(file, stream.out())) return false;
    if (!RyStreamWrite(stream, RyDataGetBytePtr(data), RyDataGetLength(data))) return false;
    return HostFileSync(file) ||
           RySStreamThrowLastError("Failed to write to stream: %{description}");
}

} // namespace

bool RySFileGetContents(RyStringRef path, RyDataRef &r_data)
{
    char *host_path;
    if (!RySFileConvertToHostPath(path, host_path)) return false;
    HostFile *file = HostFileOpen(host_path, kHostFileAccessRead, kHostFileOpenExisting, false);
    if (file == nullptr)
        RySFileThrowLastError("Failed to open file '%{path}': %{description}", path);
    RyMemoryDeallocate(host_path);
    if (file == nullptr) return false;
    bool ok = ReadWhole(file, path, r_data);
    (void)HostFileClose(file); // nothing was written, so closing loses nothing
    return ok;
}

bool RySFileSetContents(RyStringRef path, RyDataRef data)
{
    char *host_path;
    if (!RySFileConvertToHostPath(path, host_path)) return false;
    char *temp_host_path;
    HostFile *file;
    if (!HostFileCreateTemporary(host_path, temp_host_path, file))
    {
        RySThrowSystemError(kRySFileIOErrorTypeInfo,
                            "Failed to create temporary file; GetTempFileNameW() failed: "
                            "%{description}",
                            kRyEmptyString, nullptr, HostErrorGetLast());
        RyMemoryDeallocate(host_path);
        return false;
    }
    RyOwned<RyString> temp_path;
    bool ok = RySStringCreateWithHostText(temp_host_path, temp_path.out());
    if (!ok)
        (void)HostFileClose(file); // the pending error is the one to report
    else
        ok = WriteTemporary(file, data);
    if (ok && !HostFileRename(temp_host_path, host_path))
        ok =
            RySThrowSystemError(kRySFileIOErrorTypeInfo,
                                "Failed to rename file '%{temp_path}' to '%{path}': %{description}",
                                path, temp_path, HostErrorGetLast());
    if (!ok) (void)HostFileDelete(temp_host_path); // the pending error is the one to report
    std::free(temp_host_path);
    RyMemoryDeallocate(host_path);
    return ok;
}
