// The archive's index and the pieces its files share: the entries as the central directory
// gives them, the name rules and the locating of an item's data.
#pragma once

#include <atomic>

#include <cstdint>

#include "foundation/strings/strings.h"
#include "installer/payload_archive.h"

enum RyPayloadMethod : uint16_t
{
    kRyPayloadMethodStored = 0,
    kRyPayloadMethodDeflated = 8,
};

// The high byte of an entry's "version made by" for entries made on Unix, whose external
// attributes then hold the file's mode in their upper half.
constexpr uint8_t kRyPayloadMadeOnUnix = 3;

enum RyPayloadEntryKind : uint8_t
{
    kRyPayloadEntryFile,
    // Its name ends with a slash, or a Unix mode says so; it has no bytes.
    kRyPayloadEntryFolder,
    // Made on Unix from a symbolic link: its bytes are the path the link holds.
    kRyPayloadEntryLink,
};

// Why an entry cannot be installed under its name here; such an entry is indexed, so that the
// installer can name it, but neither listed nor found.
enum RyPayloadNameRefusal : uint8_t
{
    kRyPayloadNameFine,
    kRyPayloadNameEmpty,
    kRyPayloadNameAbsolute,
    kRyPayloadNameLeaves,
    kRyPayloadNameControl,
    // A drive letter or a stream, refused where the host is Windows.
    kRyPayloadNameWindows,
};

// The length of the strict UTF-8 character (no overlong form, no surrogate, nothing past
// U+10FFFF) at the start of the bytes, at least one of them; 0 when they start none.
uint32_t RyPayloadUtf8CharLength(const uint8_t *bytes, uint32_t length);
// The reason in words, for messages ("absolute name").
const char *RyPayloadNameRefusalText(RyPayloadNameRefusal refusal);

struct RyPayloadLookup;

struct RyPayloadEntry
{
    // The name with "\\" read as "/", empty and "." parts dropped, and a folder's ending in "/".
    RyStringRef name;
    uint16_t method;
    // The high byte of "version made by".
    uint8_t made_by;
    RyPayloadEntryKind kind;
    RyPayloadNameRefusal refusal;
    // The name's bytes were no UTF-8: they stand as native characters, one per byte, and are
    // the file's name as they are.
    bool native_name;
    uint32_t crc;
    // 64 bits wide, as ZIP64 entries give them; the directory's 32-bit fields otherwise.
    uint64_t compressed_size;
    uint64_t uncompressed_size;
    uint32_t external_attributes;
    uint64_t local_header_offset;
};

struct libdeflate_decompressor;

struct RyPayloadArchive
{
    const uint8_t *bytes;
    uint64_t size;
    uint32_t count;
    RyPayloadEntry *entries;
    // Made on the first small deflated item and kept for the others.
    libdeflate_decompressor *small_items;
    // The names' hash tables, made on the first search by name.
    RyPayloadLookup *lookup;
};

// Where an item's stored bytes lie, once its local header has been checked.
struct RyPayloadItemData
{
    RyPayloadArchive *archive;
    const RyPayloadEntry *entry;
    const uint8_t *bytes;
};

inline uint16_t RyPayloadRead16(const uint8_t *bytes)
{
    return uint16_t(bytes[0] | bytes[1] << 8);
}

inline uint32_t RyPayloadRead32(const uint8_t *bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

inline uint64_t RyPayloadRead64(const uint8_t *bytes)
{
    return uint64_t(RyPayloadRead32(bytes)) | uint64_t(RyPayloadRead32(bytes + 4)) << 32;
}

// Where the central directory lies, as the end records give it.
struct RyPayloadDirectory
{
    // The first byte of the end records: the directory must end at or below it.
    uint64_t end;
    uint64_t count;
    uint64_t size;
    uint64_t offset;
    // All entries are on this disk, so the directory holds exactly `count` headers.
    bool whole;
};

// The directory as the ZIP64 end record gives it that the locator before the end record at
// `end` points to; the end record's own fields must be full (all bits set) or agree with it.
// False, with the reason pending, when the records are unusable: truncated, outside the
// archive, inconsistent or spread over several disks.
bool RyPayloadReadZip64End(const uint8_t *bytes, uint64_t end, RyPayloadDirectory &r_directory);
// Whether a locator of a ZIP64 end record lies just before the end record at `end`.
bool RyPayloadHasZip64Locator(const uint8_t *bytes, uint64_t end);
// Replaces the entry's sizes and local-header offset that are full in its header by the
// values of its ZIP64 extended information field, in the order the field gives them; false,
// with the reason pending, when a value asked for is missing. `disk_full` says whether the
// header's disk number is full too, whose 4 bytes come last and must be 0.
bool RyPayloadReadZip64Extra(const uint8_t *extra, uint32_t extra_length, bool disk_full,
                             RyPayloadEntry &x_entry);
// The most a deflate stream can produce per byte: a match of 258 bytes coded in 2 bits.
constexpr uint64_t kRyPayloadMostInflation = 1032;

// The entry's name, kind and refusal: the name as a string, UTF-8 where the entry says so (its
// flag or its Unicode path field) or where its bytes are valid UTF-8, which is what tools here
// write; native characters otherwise. The entry's made-by byte and attributes are read first.
bool RyPayloadMakeName(const uint8_t *name, uint32_t name_length, const uint8_t *extra,
                       uint32_t extra_length, uint16_t flags, RyPayloadEntry &x_entry);
// The first entry with the name, exactly, else caselessly; null when none. Refused entries are
// never found. Constant time: the first search makes the tables.
const RyPayloadEntry *RyPayloadFindEntry(RyPayloadArchive *archive, RyStringRef name);
void RyPayloadLookupRelease(RyPayloadLookup *lookup);
// Finds the item and checks its local header and its sizes against the archive.
bool RyPayloadLocateItem(RyPayloadArchive *archive, RyStringRef name, RyPayloadItemData &r_item);
// The same for an entry already found, with no search by name.
bool RyPayloadLocateEntry(RyPayloadArchive *archive, const RyPayloadEntry *entry,
                          RyPayloadItemData &r_item);
// Items up to this size are decoded whole into one block; larger ones stream in 64 KiB pieces.
constexpr uint32_t kRyPayloadWholeItemLimit = 2 << 20;

enum RyPayloadDecodeStatus : uint8_t
{
    kRyPayloadDecoded,
    kRyPayloadDecodeDamaged,
    kRyPayloadDecodeChecksum,
    // The callback answered false.
    kRyPayloadDecodeStopped,
    kRyPayloadDecodeNoMemory,
};

// Delivers a located item's bytes with no error thrown and no engine value touched, so that a
// worker thread may run it; the decompressor for whole items is made on first need and stays
// the caller's.
RyPayloadDecodeStatus RyPayloadDecodeItem(const RyPayloadItemData &item,
                                          libdeflate_decompressor *&x_decompressor,
                                          RyPayloadExtractCallback callback, void *context);
// Delivers a located item's bytes, with the error of a failure pending.
bool RyPayloadExtractItem(const RyPayloadItemData &item, RyPayloadExtractCallback callback,
                          void *context);

// RyPayloadArchiveExtractToFiles with at most `most_threads` threads of its own at each step.
// With none every step runs on the calling thread, as when the system refuses to start threads.
bool RyPayloadArchiveExtractToFilesOnThreads(RyPayloadArchive *archive, RyPayloadFileItem *items,
                                             uint32_t count, RyPayloadFileCallback finished,
                                             void *context, uint32_t most_threads);
// Why an item of an extraction failed, beyond its outcome.
struct RyPayloadFileDetail
{
    // The system's code of the file operation that failed, 0 when none did.
    uint32_t system_error;
    // The item's bytes decoded whole, but their CRC-32 is not the archive's.
    bool checksum_mismatch;
};

// Called on the calling thread, between the items that finish, for an item partly written:
// its index and the bytes of it written so far, fewer than its size.
typedef void (*RyPayloadPieceCallback)(void *context, uint32_t index, uint64_t written);

// The same, stopping at the first item that fails, or as soon as `x_stop` is raised (the
// callbacks may raise it): items being written are cut short at their next write of at most
// 1 MiB and, like the items not begun by then, skipped, and `x_stop` is raised at a failure.
// The items already written stay in their files. `r_details` has one entry per item;
// `entries`, when not null, holds each item's entry, found beforehand, so that no item is
// searched for by name. `pieces`, when not null, is told of the items partly written, each
// at most once every 25 milliseconds.
bool RyPayloadArchiveExtractToFilesUntilFailure(RyPayloadArchive *archive, RyPayloadFileItem *items,
                                                const RyPayloadEntry *const *entries,
                                                RyPayloadFileDetail *r_details, uint32_t count,
                                                RyPayloadFileCallback finished,
                                                RyPayloadPieceCallback pieces, void *context,
                                                std::atomic<bool> &x_stop);
