// "QDCT" blobs: a 12-byte header (the label, the total length, the Adler-32 of what follows)
// and entries of key, length, bytes and padding to four. Entry ends are computed in 64 bits so
// that a length near 2^32 cannot wrap back inside the blob and pass the check.
#include "objects/io/tagged_dictionary.h"

#include <zlib.h>

#include <cstring>

#include "foundation/values/error.h"
#include "foundation/values/memory.h"

// Keeps byte strings under 32-bit keys in a singly linked list and converts the list to and from
// one checksummed big-endian blob. Unpickle checks the header, then passes each entry to Store,
// which copies the bytes, so the blob need not outlive the call. It does not empty the list first:
// entries already there stay unless the blob carries their key. Since Store puts new keys at the
// head and Pickle writes from the head, distinct keys read into an empty dictionary are written
// back in reverse order.
struct RyTaggedDictionaryEntry
{
    RyTaggedDictionaryEntry *next;
    uint32_t key;
    uint8_t *bytes;
    uint32_t length;
};

namespace
{

constexpr uint32_t kHeaderSize = 12;

uint32_t ReadBigEndian(const uint8_t *bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

void WriteBigEndian(uint8_t *bytes, uint32_t value)
{
    bytes[0] = uint8_t(value >> 24);
    bytes[1] = uint8_t(value >> 16);
    bytes[2] = uint8_t(value >> 8);
    bytes[3] = uint8_t(value);
}

uint64_t Padded(uint64_t length)
{
    // Rounds up to a multiple of four: 5 gives 8, while 8 stays 8.
    return (length + 3) & ~uint64_t(3);
}

uint32_t Checksum(const uint8_t *bytes, uint32_t size)
{
    // The inner call yields Adler-32's starting value, 1, which is also the checksum of a blob
    // with no entries.
    return uint32_t(adler32(adler32(0, nullptr, 0), bytes, size));
}

} // namespace

void RyTaggedDictionary::Clear()
{
    while (entries != nullptr)
    {
        RyTaggedDictionaryEntry *entry = entries;
        entries = entry->next;
        RyMemoryDeallocate(entry->bytes);
        RyMemoryDelete(entry);
    }
}

bool RyTaggedDictionary::Store(uint32_t key, RyLegacyString bytes)
{
    void *copy;
    // Copying comes before the old bytes are freed, so bytes obtained from Fetch can be stored
    // again under the same key, and a failed copy leaves the entry as it was.
    if (!RyMemoryAllocateCopy(bytes.chars, bytes.length, copy)) return false;
    for (RyTaggedDictionaryEntry *entry = entries; entry != nullptr; entry = entry->next)
        if (entry->key == key)
        {
            RyMemoryDeallocate(entry->bytes);
            entry->bytes = static_cast<uint8_t *>(copy);
            entry->length = bytes.length;
            return true;
        }
    void *block;
    if (!RyMemoryNew(sizeof(RyTaggedDictionaryEntry), block))
    {
        RyMemoryDeallocate(copy);
        return false;
    }
    auto *entry = static_cast<RyTaggedDictionaryEntry *>(block);
    *entry = {entries, key, static_cast<uint8_t *>(copy), bytes.length};
    entries = entry;
    return true;
}

bool RyTaggedDictionary::Fetch(uint32_t key, RyLegacyString &r_bytes) const
{
    for (const RyTaggedDictionaryEntry *entry = entries; entry != nullptr; entry = entry->next)
        if (entry->key == key)
        {
            // The pointer holds until Store replaces this key or Clear runs.
            r_bytes = {reinterpret_cast<const char *>(entry->bytes), entry->length};
            return true;
        }
    return false;
}

bool RyTaggedDictionary::Unpickle(const uint8_t *bytes, uint32_t size)
{
    if (size < kHeaderSize || memcmp(bytes, "QDCT", 4) != 0) return false;
    if (ReadBigEndian(bytes + 4) != size) return false;
    if (Checksum(bytes + kHeaderSize, size - kHeaderSize) != ReadBigEndian(bytes + 8)) return false;
    uint64_t offset = kHeaderSize;
    while (offset < size)
    {
        // The loop condition keeps this subtraction from wrapping, and passing the check keeps
        // data at or below size for the next one.
        if (size - offset < 8) return false;
        uint32_t key = ReadBigEndian(bytes + offset);
        uint64_t length = ReadBigEndian(bytes + offset + 4);
        uint64_t data = offset + 8;
        if (length > size - data) return false;
        uint64_t end = data + Padded(length);
        // The padding must be present too, even after the last entry.
        if (end > size) return false;
        RyLegacyString value = {reinterpret_cast<const char *>(bytes + data), uint32_t(length)};
        if (!Store(key, value)) return false;
        offset = end;
    }
    return true;
}

bool RyTaggedDictionary::Pickle(uint8_t *&r_bytes, uint32_t &r_size) const
{
    uint64_t total = kHeaderSize;
    for (const RyTaggedDictionaryEntry *entry = entries; entry != nullptr; entry = entry->next)
        total += 8 + Padded(entry->length);
    // The total must fit the header's 32-bit field; past this check the 32-bit offset below cannot
    // overflow.
    if (total > UINT32_MAX) return RyErrorThrowOutOfMemory();
    void *block;
    if (!RyMemoryAllocate(size_t(total), block)) return false;
    auto *out = static_cast<uint8_t *>(block);
    // Zeroing gives the padding, which the checksum covers, a fixed value.
    memset(out, 0, size_t(total));
    memcpy(out, "QDCT", 4);
    WriteBigEndian(out + 4, uint32_t(total));
    uint32_t offset = kHeaderSize;
    for (const RyTaggedDictionaryEntry *entry = entries; entry != nullptr; entry = entry->next)
    {
        WriteBigEndian(out + offset, entry->key);
        WriteBigEndian(out + offset + 4, entry->length);
        if (entry->length != 0) memcpy(out + offset + 8, entry->bytes, entry->length);
        offset += 8 + uint32_t(Padded(entry->length));
    }
    // Written last, because it covers all the entries.
    WriteBigEndian(out + 8, Checksum(out + kHeaderSize, uint32_t(total) - kHeaderSize));
    r_bytes = out;
    r_size = uint32_t(total);
    return true;
}
