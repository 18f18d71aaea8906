// Writing payload files through a temporary beside the target, and the extraction that feeds
// one. The new file's bytes are on the device before the rename, so that not even a crash of
// the system can leave a name pointing at a file whose bytes never got there: each target is
// either the old file or the whole new one.
#include <cstdlib>

#include "foundation/values/error.h"
#include "installer/payload_archive_internal.h"
#include "installer/payload_target_internal.h"
#include "platform/host/host_files.h"
#include "platform/host/host_modes.h"

namespace
{

constexpr uint32_t kDefaultMode = 0666;
constexpr uint32_t kDefaultFolderMode = 0777;
constexpr uint32_t kPermissionBits = 0777;
// A file the owner can neither read nor write, or a folder the owner cannot enter, would be of
// no use to the user it was installed for.
constexpr uint32_t kOwnerFile = 0600;
constexpr uint32_t kOwnerFolder = 0700;

bool Fail(void)
{
    return RyErrorThrowGeneric(RySTR("could not write payload file"));
}

uint32_t ModeFor(const char *path, const uint32_t *unix_mode, uint32_t mask)
{
    uint32_t mode = kDefaultMode;
    HostFileKind kind;
    uint32_t existing;
    if (unix_mode != nullptr)
        mode = *unix_mode;
    else if (HostFileGetKind(path, false, kind) && kind == kHostFileKindFile &&
             HostFileGetMode(path, existing))
        mode = existing;
    return (mode & kPermissionBits & ~mask) | kOwnerFile;
}

struct ObservedTarget
{
    RyPayloadTarget target;
    RyPayloadExtractCallback observer;
    void *context;
};

// Writes the piece, then tells the observer, if any, that it is written.
bool WritePiece(void *x_observed, const void *bytes, uint32_t count, uint64_t offset,
                uint64_t total)
{
    auto &observed = *static_cast<ObservedTarget *>(x_observed);
    return RyPayloadTargetWrite(observed.target, bytes, count) &&
           (observed.observer == nullptr ||
            observed.observer(observed.context, bytes, count, offset, total));
}

} // namespace

bool RyPayloadEntryGetUnixMode(const RyPayloadEntry &entry, uint32_t &r_mode)
{
    // Tools that write entries from memory may leave a Unix entry's bits all clear, which
    // would make the file unreadable; such an entry carries no mode.
    r_mode = (entry.external_attributes >> 16) & kPermissionBits;
    return entry.made_by == kRyPayloadMadeOnUnix && r_mode != 0;
}

uint32_t RyPayloadFileModeOf(const RyPayloadEntry &entry, uint32_t mask)
{
    uint32_t mode = kDefaultMode;
    if (!RyPayloadEntryGetUnixMode(entry, mode)) mode = kDefaultMode;
    return (mode & kPermissionBits & ~mask) | kOwnerFile;
}

uint32_t RyPayloadFolderModeOf(const RyPayloadEntry *entry, uint32_t mask)
{
    uint32_t mode = kDefaultFolderMode;
    if (entry == nullptr || !RyPayloadEntryGetUnixMode(*entry, mode)) mode = kDefaultFolderMode;
    return (mode & kPermissionBits & ~mask) | kOwnerFolder;
}

bool RyPayloadTargetOpen(const char *path, RyPayloadTarget &r_target)
{
    char *temporary;
    HostFile *file;
    if (!HostFileCreateTemporary(path, temporary, file)) return false;
    r_target = {path, temporary, file};
    return true;
}

bool RyPayloadTargetPut(RyPayloadTarget &x_target, const void *bytes, size_t count)
{
    if (count == 0 || HostFileWrite(x_target.file, bytes, count)) return true;
    RyPayloadTargetAbandon(x_target);
    return false;
}

bool RyPayloadTargetFinish(RyPayloadTarget &x_target, const uint32_t *unix_mode, uint32_t mask)
{
    HostFile *file = x_target.file;
    x_target.file = nullptr;
    // Waiting for the writeback orders the bytes before the name; it does not make either
    // durable. Once the device holds the bytes and their blocks are allocated, a journalling
    // file system that orders data before metadata (ext4's default) cannot commit the rename
    // below without them, so after a crash the target is the old file or the whole new one,
    // never a name over missing bytes. That costs no journal commit and no flush of the disk's
    // cache per file, which a full sync would. What makes an install durable is the caller's
    // last step: the installer writes its manifest last and syncs it and its folder, and that
    // commit carries every earlier rename with it; a script that writes one file alone syncs it
    // itself if it must outlast a crash.
    bool handed = HostFileSetMode(x_target.temporary, ModeFor(x_target.path, unix_mode, mask)) &&
                  HostFileWaitWriteback(file);
    if (!HostFileClose(file) || !handed || !HostFileRename(x_target.temporary, x_target.path))
    {
        RyPayloadTargetAbandon(x_target);
        return false;
    }
    std::free(x_target.temporary);
    x_target.temporary = nullptr;
    return true;
}

bool RyPayloadTargetBegin(const char *path, RyPayloadTarget &r_target)
{
    if (RyPayloadTargetOpen(path, r_target)) return true;
    return RyErrorThrowGeneric(RySTR("could not create payload file"));
}

bool RyPayloadTargetWrite(RyPayloadTarget &x_target, const void *bytes, size_t count)
{
    return RyPayloadTargetPut(x_target, bytes, count) || Fail();
}

bool RyPayloadTargetCommit(RyPayloadTarget &x_target, const uint32_t *unix_mode)
{
    return RyPayloadTargetFinish(x_target, unix_mode, HostGetUmask()) || Fail();
}

void RyPayloadTargetAbandon(RyPayloadTarget &x_target)
{
    // The new file is the only thing to undo; a failure to close or remove it changes nothing
    // for the target, so it is not reported over the failure that led here.
    if (x_target.file != nullptr) static_cast<void>(HostFileClose(x_target.file));
    x_target.file = nullptr;
    if (x_target.temporary != nullptr) static_cast<void>(HostFileDelete(x_target.temporary));
    std::free(x_target.temporary);
    x_target.temporary = nullptr;
}

bool RyPayloadArchiveExtractToFile(RyPayloadArchive *archive, RyStringRef name, const char *path)
{
    bool opened;
    return RyPayloadArchiveExtractToObservedFile(archive, name, path, nullptr, nullptr, opened);
}

bool RyPayloadArchiveExtractToObservedFile(RyPayloadArchive *archive, RyStringRef name,
                                           const char *path, RyPayloadExtractCallback observer,
                                           void *context, bool &r_opened)
{
    ObservedTarget observed{{}, observer, context};
    r_opened = RyPayloadTargetBegin(path, observed.target);
    if (!r_opened) return false;
    RyPayloadItemData item;
    if (!RyPayloadLocateItem(archive, name, item) ||
        !RyPayloadExtractItem(item, WritePiece, &observed))
    {
        RyPayloadTargetAbandon(observed.target);
        return false;
    }
    uint32_t unix_mode;
    bool has_mode = RyPayloadEntryGetUnixMode(*item.entry, unix_mode);
    return RyPayloadTargetCommit(observed.target, has_mode ? &unix_mode : nullptr);
}
