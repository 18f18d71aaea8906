// Finding an item by name in constant time. The installer's scripts describe and extract items
// one by one, and a search through every entry each time would make a payload's install grow
// with the square of its count. Two open-addressed tables of entry numbers, one keyed by the
// exact name and one by the caseless name, are made on the first search; the archive's entries
// never change, so they stay valid for its life. Only the calling thread searches by name.
#include <new>
#include <vector>

#include "foundation/strings/string_compare.h"
#include "installer/payload_archive_internal.h"

struct RyPayloadLookup
{
    // Slots hold an entry's number plus one; 0 is an empty slot. A power of two, at least
    // twice the count, so that probes stay short.
    std::vector<uint32_t> exact;
    std::vector<uint32_t> caseless;
};

namespace
{

void Insert(std::vector<uint32_t> &x_table, const RyPayloadArchive &archive, uint32_t index,
            RyStringOptions options)
{
    size_t mask = x_table.size() - 1;
    RyStringRef name = archive.entries[index].name;
    for (size_t slot = RyStringHash(name, options) & mask;; slot = (slot + 1) & mask)
    {
        uint32_t held = x_table[slot];
        if (held == 0)
        {
            x_table[slot] = index + 1;
            return;
        }
        // The first entry in the archive's order keeps the name.
        if (RyStringIsEqualTo(archive.entries[held - 1].name, name, options)) return;
    }
}

const RyPayloadEntry *Find(const std::vector<uint32_t> &table, const RyPayloadArchive &archive,
                           RyStringRef name, RyStringOptions options)
{
    size_t mask = table.size() - 1;
    for (size_t slot = RyStringHash(name, options) & mask; table[slot] != 0;
         slot = (slot + 1) & mask)
        if (RyStringIsEqualTo(archive.entries[table[slot] - 1].name, name, options))
            return &archive.entries[table[slot] - 1];
    return nullptr;
}

RyPayloadLookup *Make(const RyPayloadArchive &archive)
{
    size_t size = 16;
    while (size < size_t(archive.count) * 2)
        size *= 2;
    try
    {
        auto *lookup =
            new RyPayloadLookup{std::vector<uint32_t>(size), std::vector<uint32_t>(size)};
        for (uint32_t k = 0; k < archive.count; k++)
        {
            if (archive.entries[k].refusal != kRyPayloadNameFine) continue;
            Insert(lookup->exact, archive, k, kRyStringOptionExact);
            Insert(lookup->caseless, archive, k, kRyStringOptionCaseless);
        }
        return lookup;
    }
    catch (const std::bad_alloc &)
    {
        return nullptr;
    }
}

} // namespace

// Names are found whatever their case, as on the system the payloads are made for; but this
// file system tells "Read.txt" from "read.txt", and an archive may hold both, so the item of
// exactly the name asked for comes first.
const RyPayloadEntry *RyPayloadFindEntry(RyPayloadArchive *archive, RyStringRef name)
{
    if (archive->lookup == nullptr) archive->lookup = Make(*archive);
    if (archive->lookup == nullptr) return nullptr;
    const RyPayloadEntry *entry =
        Find(archive->lookup->exact, *archive, name, kRyStringOptionExact);
    return entry != nullptr
               ? entry
               : Find(archive->lookup->caseless, *archive, name, kRyStringOptionCaseless);
}

void RyPayloadLookupRelease(RyPayloadLookup *lookup)
{
    delete lookup;
}
