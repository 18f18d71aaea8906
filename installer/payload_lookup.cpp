// Finding an item by name. Names are found whatever their case, as on the system the payloads
// are made for; but this file system tells "Read.txt" from "read.txt", and an archive may hold
// both, so the item of exactly the name asked for comes first, and otherwise the first of the
// caseless ones in the archive's order. Both are among the entries of the name's caseless
// hash, which one walk of the table visits.
#include "foundation/strings/string_compare.h"
#include "foundation/values/memory.h"
#include "installer/payload_archive_internal.h"

bool RyPayloadBuildLookup(RyPayloadArchive *archive)
{
    uint64_t slots = 2;
    while (slots < uint64_t(archive->count) * 2)
        slots *= 2;
    void *table;
    if (!RyMemoryNewArray(uint32_t(slots), sizeof(uint32_t), table)) return false;
    archive->lookup = static_cast<uint32_t *>(table);
    archive->lookup_mask = uint32_t(slots - 1);
    for (uint32_t index = 0; index < archive->count; index++)
    {
        RyPayloadEntry &entry = archive->entries[index];
        entry.name_hash = RyStringHash(entry.name, kRyStringOptionCaseless);
        uint32_t slot = entry.name_hash & archive->lookup_mask;
        while (archive->lookup[slot] != 0)
            slot = (slot + 1) & archive->lookup_mask;
        archive->lookup[slot] = index + 1;
    }
    return true;
}

const RyPayloadEntry *RyPayloadFindEntry(RyPayloadArchive *archive, RyStringRef name)
{
    uint32_t hash = RyStringHash(name, kRyStringOptionCaseless);
    const RyPayloadEntry *exact = nullptr;
    const RyPayloadEntry *caseless = nullptr;
    for (uint32_t slot = hash & archive->lookup_mask; archive->lookup[slot] != 0;
         slot = (slot + 1) & archive->lookup_mask)
    {
        const RyPayloadEntry *entry = &archive->entries[archive->lookup[slot] - 1];
        if (entry->name_hash != hash ||
            !RyStringIsEqualTo(entry->name, name, kRyStringOptionCaseless))
            continue;
        if ((exact == nullptr || entry < exact) &&
            RyStringIsEqualTo(entry->name, name, kRyStringOptionExact))
            exact = entry;
        if (caseless == nullptr || entry < caseless) caseless = entry;
    }
    return exact != nullptr ? exact : caseless;
}
