// Indexing the central directory. The end record is searched from the top down, and a
// candidate counts only when the directory it describes fits below it; every header is checked
// to lie within the directory before its fields are read, all in 64-bit arithmetic so that no
// sum of fields can wrap. An end record with a ZIP64 locator before it is taken at once, its
// directory as the ZIP64 end record gives it; and where all entries are on this disk the walk
// must end exactly where the directory does, so that a count that wrapped in a classic end
// record refuses the archive instead of hiding the entries past it.
#include <libdeflate.h>
#include <new>

#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "installer/payload_archive_internal.h"

namespace
{

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kHeaderSignature = 0x02014b50;
constexpr uint64_t kEndSize = 22;
constexpr uint64_t kHeaderSize = 46;
constexpr uint16_t kFullDisk = 0xffff;

enum Found : uint8_t
{
    kFoundNone,
    kFoundClassic,
    kFoundZip64,
};

Found FindEnd(const uint8_t *bytes, uint64_t size, uint64_t &r_end)
{
    if (size < kEndSize) return kFoundNone;
    for (uint64_t d = size - kEndSize + 1; d-- > 0;)
    {
        const uint8_t *record = bytes + d;
        if (RyPayloadRead32(record) != kEndSignature) continue;
        uint64_t comment = RyPayloadRead16(record + 20);
        if (d + kEndSize + comment > size) continue;
        r_end = d;
        if (RyPayloadHasZip64Locator(bytes, d)) return kFoundZip64;
        uint64_t on_disk = RyPayloadRead16(record + 8);
        uint64_t total = RyPayloadRead16(record + 10);
        uint64_t directory_size = RyPayloadRead32(record + 12);
        uint64_t directory_offset = RyPayloadRead32(record + 16);
        if (directory_offset >= d || directory_offset + directory_size > d || on_disk > total ||
            kHeaderSize * on_disk > directory_size)
            continue;
        return kFoundClassic;
    }
    return kFoundNone;
}

bool FindDirectory(const uint8_t *bytes, uint64_t size, RyPayloadDirectory &r_directory)
{
    uint64_t end;
    switch (FindEnd(bytes, size, end))
    {
    case kFoundNone:
        return RyErrorThrowGeneric(RySTR("payload has no central directory"));
    case kFoundZip64:
        if (!RyPayloadReadZip64End(bytes, end, r_directory)) return false;
        break;
    case kFoundClassic:
    {
        const uint8_t *record = bytes + end;
        uint64_t on_disk = RyPayloadRead16(record + 8);
        r_directory = {end, on_disk, RyPayloadRead32(record + 12), RyPayloadRead32(record + 16),
                       on_disk == RyPayloadRead16(record + 10)};
        break;
    }
    }
    // The count first, so that the product below cannot wrap.
    if (r_directory.count > UINT32_MAX)
        return RyErrorThrowGeneric(RySTR("payload holds too many items"));
    if (kHeaderSize * r_directory.count > r_directory.size)
        return RyErrorThrowGeneric(RySTR("payload directory too small for its entries"));
    return true;
}

void Release(RyPayloadArchive *archive)
{
    for (uint32_t i = 0; i < archive->count; i++)
        RyValueRelease(archive->entries[i].name);
    RyMemoryDeallocate(archive->entries);
    if (archive->small_items != nullptr) libdeflate_free_decompressor(archive->small_items);
    RyPayloadLookupRelease(archive->lookup);
    delete archive;
}

bool Damaged(void)
{
    return RyErrorThrowGeneric(RySTR("payload directory damaged"));
}

// The entry of the header at `header`, whose fixed part and variable part lie in the directory.
bool ReadEntry(const uint8_t *header, const RyPayloadDirectory &directory, RyPayloadEntry &r_entry)
{
    uint64_t name_length = RyPayloadRead16(header + 28);
    uint64_t extra_length = RyPayloadRead16(header + 30);
    const uint8_t *extra = header + kHeaderSize + name_length;
    RyPayloadEntry entry = {};
    entry.made_by = uint8_t(RyPayloadRead16(header + 4) >> 8);
    entry.method = RyPayloadRead16(header + 10);
    entry.crc = RyPayloadRead32(header + 16);
    entry.compressed_size = RyPayloadRead32(header + 20);
    entry.uncompressed_size = RyPayloadRead32(header + 24);
    entry.external_attributes = RyPayloadRead32(header + 38);
    entry.local_header_offset = RyPayloadRead32(header + 42);
    if (!RyPayloadReadZip64Extra(extra, uint32_t(extra_length),
                                 RyPayloadRead16(header + 34) == kFullDisk, entry))
        return false;
    // The item's data lies below the directory, so that no entry can reach outside the archive.
    if (entry.local_header_offset > directory.offset ||
        entry.compressed_size > directory.offset - entry.local_header_offset)
        return Damaged();
    // No size is believed that its data could not produce, so that no sum of sizes can wrap.
    if (entry.uncompressed_size > (entry.compressed_size + 1) * kRyPayloadMostInflation)
        return RyErrorThrowGeneric(RySTR("payload item larger than its data can hold"));
    if (!RyPayloadMakeName(header + kHeaderSize, uint32_t(name_length), extra,
                           uint32_t(extra_length), RyPayloadRead16(header + 8), entry))
        return false;
    r_entry = entry;
    return true;
}

bool Index(RyPayloadArchive *archive)
{
    RyPayloadDirectory directory;
    if (!FindDirectory(archive->bytes, archive->size, directory)) return false;
    void *entries;
    if (!RyMemoryNewArray(uint32_t(directory.count), sizeof(RyPayloadEntry), entries)) return false;
    archive->entries = static_cast<RyPayloadEntry *>(entries);
    uint64_t o = directory.offset;
    for (uint64_t i = 0; i < directory.count; i++)
    {
        const uint8_t *header = archive->bytes + o;
        if (o + kHeaderSize > directory.end || RyPayloadRead32(header) != kHeaderSignature)
            return Damaged();
        uint64_t length = kHeaderSize + RyPayloadRead16(header + 28) +
                          RyPayloadRead16(header + 30) + RyPayloadRead16(header + 32);
        if (o + length > directory.end) return Damaged();
        if (!ReadEntry(header, directory, archive->entries[archive->count])) return false;
        archive->count++;
        o += length;
    }
    if (directory.whole && o != directory.offset + directory.size)
        return RyErrorThrowGeneric(RySTR("payload directory size disagrees with its entries"));
    return true;
}

} // namespace

bool RyPayloadArchiveOpen(const void *bytes, uint64_t size, RyPayloadArchive *&r_archive)
{
    auto *archive = new (std::nothrow)
        RyPayloadArchive{static_cast<const uint8_t *>(bytes), size, 0, nullptr, nullptr, nullptr};
    if (archive == nullptr) return RyErrorThrowOutOfMemory();
    if (!Index(archive))
    {
        Release(archive);
        return false;
    }
    r_archive = archive;
    return true;
}

void RyPayloadArchiveClose(RyPayloadArchive *archive)
{
    if (archive != nullptr) Release(archive);
}

uint32_t RyPayloadArchiveGetCount(RyPayloadArchive *archive)
{
    return archive->count;
}

bool RyPayloadArchiveList(RyPayloadArchive *archive, RyPayloadListCallback callback, void *context)
{
    for (uint32_t i = 0; i < archive->count; i++)
        if (archive->entries[i].refusal == kRyPayloadNameFine &&
            !callback(context, archive->entries[i].name))
            return false;
    return true;
}

bool RyPayloadArchiveDescribe(RyPayloadArchive *archive, RyStringRef name,
                              RyPayloadItemDescription &r_description)
{
    const RyPayloadEntry *entry = RyPayloadFindEntry(archive, name);
    if (entry == nullptr) return false;
    r_description = {entry->crc, 0, entry->compressed_size, entry->uncompressed_size};
    return true;
}
