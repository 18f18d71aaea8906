// A file that the installer writes in one piece: its bytes go to a new file beside the target
// (created exclusively, so no link is followed and nothing existing is touched), which is
// renamed over the target only once all of them are there and handed to the disk, so that the
// rename never reaches the disk before them. Until then the previous target stays whole; on
// failure the new file is removed. Making the new name durable is the caller's: a sync of the
// folder, or of a later file's folder, commits it.
#pragma once

#include <cstddef>
#include <cstdint>

struct HostFile;
struct RyPayloadEntry;

struct RyPayloadTarget
{
    const char *path;
    char *temporary;
    HostFile *file;
};

bool RyPayloadTargetBegin(const char *path, RyPayloadTarget &r_target);
bool RyPayloadTargetWrite(RyPayloadTarget &x_target, const void *bytes, size_t count);
// Gives the new file its permission bits and puts it in the target's place. `unix_mode` holds
// the bits an archive made on Unix gives, or null for none; then the replaced file's bits
// serve, or 0666. The file-creation mask always applies, and the owner's read and write are
// always given.
bool RyPayloadTargetCommit(RyPayloadTarget &x_target, const uint32_t *unix_mode);
// Removes the new file; the target is left as it was.
void RyPayloadTargetAbandon(RyPayloadTarget &x_target);

// The same steps with no error thrown, for worker threads: each answers false on failure, the
// new file then already removed.
bool RyPayloadTargetOpen(const char *path, RyPayloadTarget &r_target);
bool RyPayloadTargetPut(RyPayloadTarget &x_target, const void *bytes, size_t count);
// `mask` is the file-creation mask, read once by the caller.
bool RyPayloadTargetFinish(RyPayloadTarget &x_target, const uint32_t *unix_mode, uint32_t mask);
// The bits an extraction gives the entry's file, as RyPayloadTargetFinish does where no file is
// replaced: the archive's, or 0666, less the mask, always with the owner's read and write.
uint32_t RyPayloadFileModeOf(const RyPayloadEntry &entry, uint32_t mask);
// The bits of a folder the entry names, or of a folder only the items' paths name (null): the
// archive's, or 0777, less the mask, always with the owner's read, write and search.
uint32_t RyPayloadFolderModeOf(const RyPayloadEntry *entry, uint32_t mask);
// The permission bits of an entry made on Unix; false when it carries none.
bool RyPayloadEntryGetUnixMode(const RyPayloadEntry &entry, uint32_t &r_mode);
