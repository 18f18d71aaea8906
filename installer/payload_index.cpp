// Indexing the central directory. The end record is searched from the top down, and a
// candidate counts only when the directory it describes fits below it; every header is checked
// to lie within the directory before its fields are read, all in 64-bit arithmetic so that no
// sum of 32-bit fields can wrap.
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

struct EndRecord
{
    uint64_t offset;
    uint32_t entries;
    uint64_t directory_size;
    uint64_t directory_offset;
};

bool FindEnd(const uint8_t *bytes, uint64_t size, EndRecord &r_end)
{
    if (size < kEndSize) return false;
    for (uint64_t d = size - kEndSize + 1; d-- > 0;)
    {
        const uint8_t *record = bytes + d;
        if (RyPayloadRead32(record) != kEndSignature) continue;
        uint64_t on_disk = RyPayloadRead16(record + 8);
        uint64_t total = RyPayloadRead16(record + 10);
        uint64_t directory_size = RyPayloadRead32(record + 12);
        uint64_t directory_offset = RyPayloadRead32(record + 16);
        uint64_t comment = RyPayloadRead16(record + 20);
        if (d + kEndSize + comment > size || directory_offset >= d ||
            directory_offset + directory_size > d || on_disk > total ||
            kHeaderSize * on_disk > directory_size)
            continue;
        r_end = {d, uint32_t(on_disk), directory_size, directory_offset};
        return true;
    }
    return false;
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

bool Index(RyPayloadArchive *archive)
{
    EndRecord end;
    if (!FindEnd(archive->bytes, archive->size, end))
        return RyErrorThrowGeneric(RySTR("payload has no central directory"));
    void *entries;
    if (!RyMemoryNewArray(end.entries, sizeof(RyPayloadEntry), entries)) return false;
    archive->entries = static_cast<RyPayloadEntry *>(entries);
    uint64_t o = end.directory_offset;
    for (uint32_t i = 0; i < end.entries; i++)
    {
        const uint8_t *header = archive->bytes + o;
        if (o + kHeaderSize > end.offset || RyPayloadRead32(header) != kHeaderSignature)
            return RyErrorThrowGeneric(RySTR("payload directory damaged"));
        uint64_t name_length = RyPayloadRead16(header + 28);
        uint64_t extra_length = RyPayloadRead16(header + 30);
        uint64_t comment_length = RyPayloadRead16(header + 32);
        RyPayloadEntry entry = {};
        entry.made_by = uint8_t(RyPayloadRead16(header + 4) >> 8);
        entry.method = RyPayloadRead16(header + 10);
        entry.crc = RyPayloadRead32(header + 16);
        entry.compressed_size = RyPayloadRead32(header + 20);
        entry.uncompressed_size = RyPayloadRead32(header + 24);
        entry.external_attributes = RyPayloadRead32(header + 38);
        entry.local_header_offset = RyPayloadRead32(header + 42);
        if (o + kHeaderSize + name_length + extra_length + comment_length > end.offset ||
            entry.local_header_offset > end.directory_offset ||
            entry.compressed_size > end.directory_offset)
            return RyErrorThrowGeneric(RySTR("payload directory damaged"));
        if (!RyPayloadMakeName(header + kHeaderSize, uint32_t(name_length),
                               header + kHeaderSize + name_length, uint32_t(extra_length),
                               RyPayloadRead16(header + 8), entry))
            return false;
        archive->entries[archive->count++] = entry;
        o += kHeaderSize + name_length + extra_length + comment_length;
    }
    return true;
}

} // namespace

bool RyPayloadArchiveOpen(const void *bytes, uint32_t size, RyPayloadArchive *&r_archive)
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
    r_description = {entry->crc, entry->compressed_size, entry->uncompressed_size, 0};
    return true;
}
