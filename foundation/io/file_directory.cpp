// Folders and file kinds: deleting files, making and removing folders, listing a folder, the
// kind of a file and the current folder.
#include "foundation/io/file_internal.h"
#include "foundation/values/owned.h"

#include <cstdlib>

#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/memory.h"
#include "platform/host/host_errors.h"
#include "platform/host/host_files.h"

namespace
{

// Runs a host operation on the path made native; a failure throws the message.
bool RunOnPath(RyStringRef path, bool (*operation)(const char *host_path), const char *message)
{
    // A failed conversion has already thrown its own error and left nothing to free, so the early
    // return adds none.
    char *host_path;
    if (!RySFileConvertToHostPath(path, host_path)) return false;
    bool ok = operation(host_path);
    // The throw comes before the buffer is freed because it reads the host's last error, which
    // later calls could replace. The message shows the path in the engine's form, as the caller
    // gave it.
    if (!ok) RySFileThrowLastError(message, path);
    RyMemoryDeallocate(host_path);
    return ok;
}

// Context handed through HostDirectoryList to AppendEntry. The flag separates a callback failure,
// whose error is already pending, from a failure of the host's own listing.
struct Listing
{
    RyProperListRef list;
    bool failed;
};

// Appends each entry's name to the list; a failure stays pending for the lister.
bool AppendEntry(void *context, const char *name)
{
    auto *listing = static_cast<Listing *>(context);
    RyOwned<RyString> entry;
    // The short circuit keeps a string that could not be made from reaching the list. The
    // function's own reference to the name ends with the scope, on success and on failure.
    listing->failed = !RySStringCreateWithHostText(name, entry.out()) ||
                      !RyProperListPushElementOntoBack(listing->list, RyValueOf(entry.get()));
    return !listing->failed;
}

} // namespace

bool RySFileDelete(RyStringRef path)
{
    return RunOnPath(path, HostFileDelete, "Failed to delete file %{path}: %{description}");
}

bool RySFileCreateDirectory(RyStringRef path)
{
    return RunOnPath(path, HostDirectoryCreate,
                     "Failed to create directory %{path}: %{description}");
}

bool RySFileDeleteDirectory(RyStringRef path)
{
    return RunOnPath(path, HostDirectoryDelete,
                     "Failed to delete directory %{path}: %{description}");
}

bool RySFileGetDirectoryEntries(RyStringRef path, RyProperListRef &r_entries)
{
    char *host_path;
    if (!RySFileConvertToHostPath(path, host_path)) return false;
    // The flag starts false so that a listing that fails before its first entry counts as the
    // host's failure and gets an error thrown for it.
    Listing listing{nullptr, false};
    if (!RyProperListCreateMutable(listing.list))
    {
        RyMemoryDeallocate(host_path);
        return false;
    }
    bool ok = HostDirectoryList(host_path, AppendEntry, &listing);
    // Throwing only when the callback did not fail keeps its pending error, such as a failed
    // allocation, from being covered by an unrelated host error.
    if (!ok && !listing.failed)
    {
        if (HostErrorGetLastKind() == kHostErrorNotDirectory)
            RySFileThrowLastError(
                "Failed to get entries of directory %{path}: %{path} is not a directory", path);
        else
            RySFileThrowLastError("Failed to get entries of directory %{path}: %{description}",
                                  path);
    }
    RyMemoryDeallocate(host_path);
    // An empty folder answers with the shared empty list, retained, so the caller owns one
    // reference to release here just as it does with a fresh list.
    if (ok && RyProperListIsEmpty(listing.list))
    {
        RyValueRelease(listing.list);
        r_entries = RyValueRetain(kRyEmptyProperList);
        return true;
    }
    // A successful copy consumes the mutable list. If the listing failed, the copy is skipped, and
    // if the copy itself failed, the list is still held here; both cases release it below.
    if (!ok || !RyProperListCopyAndRelease(listing.list, r_entries))
    {
        RyValueRelease(listing.list);
        return false;
    }
    return true;
}

bool RySFileGetType(RyStringRef path, bool follow_links, RySFileType &r_type)
{
    char *host_path;
    if (!RySFileConvertToHostPath(path, host_path)) return false;
    HostFileKind kind;
    bool ok = HostFileGetKind(host_path, follow_links, kind);
    if (!ok)
        RySFileThrowLastError("Failed to get attributes from file '%{path}': %{description}", path);
    RyMemoryDeallocate(host_path);
    if (!ok) return false;
    // Translates the host's kinds into the engine's own values, so a link gives 32 and a directory
    // 2. With no default case, a kind added to the host's enumeration needs a case here to set
    // r_type.
    switch (kind)
    {
    case kHostFileKindLink:
        r_type = kRySFileTypeLink;
        break;
    case kHostFileKindDirectory:
        r_type = kRySFileTypeDirectory;
        break;
    case kHostFileKindFile:
        r_type = kRySFileTypeFile;
        break;
    }
    return true;
}

bool RySFileGetCurrentDirectory(RyStringRef &r_path)
{
    char *host_path = HostGetCurrentDirectory();
    if (host_path == nullptr)
        return RySThrowSystemError(kRySFileIOErrorTypeInfo,
                                   "Failed to get current working directory: %{description}",
                                   kRyEmptyString, nullptr, HostErrorGetLast());
    RyOwned<RyString> native;
    bool ok = RySStringCreateWithHostText(host_path, native.out());
    // The host's buffer goes back through std::free, unlike the converted paths above, which
    // belong to RyMemoryDeallocate.
    std::free(host_path);
    // The conversion can still refuse the folder: "/work/AUX.d" has the last component "AUX" up to
    // its dot, a device name, and throws the invalid path error.
    return ok && RySFilePathFromNative(native, r_path);
}
