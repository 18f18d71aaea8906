// The payload: the ZIP archive of the files the installer installs, read where it lies (the
// executable's section or a mapped file). The archive is an index of its central directory;
// items are the entries' names, compared caselessly, and extraction hands an item's bytes to a
// callback in pieces of at most 64 KiB (a stored item, which lies in the archive as it is, in
// pieces of up to 1 GiB), so that a large file never has to be held whole.
#pragma once

#include "foundation/api.h"

struct RyPayloadArchive;

struct RyPayloadItemDescription
{
    uint32_t crc;
    // Always 0.
    uint32_t reserved;
    uint64_t compressed_size;
    uint64_t uncompressed_size;
};

// Answers false to stop the listing.
typedef bool (*RyPayloadListCallback)(void *context, RyStringRef name);
// `offset` counts the bytes delivered before this piece, `total` is the item's size; answers
// false to stop the extraction, leaving an error pending.
typedef bool (*RyPayloadExtractCallback)(void *context, const void *bytes, uint32_t count,
                                         uint64_t offset, uint64_t total);

// Indexes the archive in the bytes, which must stay where they are until the archive is
// closed. ZIP64 archives are read, so that counts, sizes and offsets may pass 32 bits. An
// archive naming an item outside the folder it is installed to (an absolute path, a drive, a
// ".." component), holding a link, or whose ZIP64 records cannot be used is refused whole.
RY_API [[nodiscard]] bool RyPayloadArchiveOpen(const void *bytes, uint64_t size,
                                               RyPayloadArchive *&r_archive);
// A null archive is ignored.
RY_API void RyPayloadArchiveClose(RyPayloadArchive *archive);
RY_API uint32_t RyPayloadArchiveGetCount(RyPayloadArchive *archive);
// Calls back with each item's name in the archive's order; false, with no error, when the
// callback stopped it.
RY_API [[nodiscard]] bool RyPayloadArchiveList(RyPayloadArchive *archive,
                                               RyPayloadListCallback callback, void *context);
// Finds nothing (false, no error) when the archive has no such item.
RY_API [[nodiscard]] bool RyPayloadArchiveDescribe(RyPayloadArchive *archive, RyStringRef name,
                                                   RyPayloadItemDescription &r_description);
// Delivers the item's bytes; a damaged item fails after the pieces decoded before the damage,
// and a wrong checksum after all of them.
RY_API [[nodiscard]] bool RyPayloadArchiveExtract(RyPayloadArchive *archive, RyStringRef name,
                                                  RyPayloadExtractCallback callback, void *context);
// The whole item in a new block (freed with RyMemoryDeallocate), allocated only once the
// item's sizes have been checked against the archive; items of 4 GiB or more are refused.
RY_API [[nodiscard]] bool RyPayloadArchiveReadItem(RyPayloadArchive *archive, RyStringRef name,
                                                   void *&r_bytes, uint32_t &r_size);
// Writes the item to the file at the UTF-8 path: into a new file beside it, which replaces the
// target only once the whole item has arrived and its checksum matched, so that a failure
// leaves the previous target whole. The new file has the permission bits the archive gives
// when the item was made on Unix, else those of the file it replaces, else 0666, never set-id
// or sticky bits, and always limited by the file-creation mask.
RY_API [[nodiscard]] bool RyPayloadArchiveExtractToFile(RyPayloadArchive *archive, RyStringRef name,
                                                        const char *path);
// The same, telling the observer (when not null) of each piece once it is written; its false
// stops the extraction. r_opened is false when the new file could not even be made.
RY_API [[nodiscard]] bool RyPayloadArchiveExtractToObservedFile(RyPayloadArchive *archive,
                                                                RyStringRef name, const char *path,
                                                                RyPayloadExtractCallback observer,
                                                                void *context, bool &r_opened);

enum RyPayloadFileOutcome : uint8_t
{
    kRyPayloadFileWritten,
    // The new file beside the path could not be made (a missing folder, no right to write).
    kRyPayloadFileNotCreated,
    // The item is missing or damaged, or writing failed; the path keeps what it had.
    kRyPayloadFileFailed,
    // Not tried: the extraction stopped before it, at an earlier failure or when asked to.
    kRyPayloadFileSkipped,
};

struct RyPayloadFileItem
{
    RyStringRef name;
    // UTF-8; an empty path is a file that cannot be made.
    const char *path;
    // Filled in by the extraction: the item's size once it is found, and what became of it.
    uint64_t size;
    RyPayloadFileOutcome outcome;
    // The MD5 of the bytes written, when written.
    uint8_t md5[16];
};

// Called on the extracting thread once each item is done, in the order they finish.
typedef void (*RyPayloadFileCallback)(void *context, uint32_t index);

// Writes each item to its file as RyPayloadArchiveExtractToFile does, several at once on
// worker threads, taking the MD5 of each file's bytes as they are written. The workers touch
// no engine value; the callback runs on the calling thread, and may run scripts, while they
// go on. Nothing is synced: each file's bytes reach the disk before its name does, and a sync
// of a folder afterwards (such as of the manifest an installer writes last) makes every new
// name durable. False (with an error pending) only when the extraction could not even start;
// which items failed, each outcome says.
RY_API [[nodiscard]] bool RyPayloadArchiveExtractToFiles(RyPayloadArchive *archive,
                                                         RyPayloadFileItem *items, uint32_t count,
                                                         RyPayloadFileCallback finished,
                                                         void *context);
