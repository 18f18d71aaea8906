// The payload archive over any bytes: open, list, describe and extract every item into memory.
// Sizes and offsets may come from ZIP64 records and fields; none may reach past the input.
// Two ways to one answer: extraction in pieces and the whole-item read must agree, and what
// arrives must be exactly the described size with zlib's CRC-32 of it equal to the described
// one; the pieces must follow one another without gaps and never pass the stated size.
#include <string>
#include <vector>
#include <zlib.h>

#include "foundation/fuzz/fuzz_support.h"
#include "foundation/values/memory.h"
#include "installer/payload_archive.h"

namespace
{

constexpr size_t kLargestInput = 1 << 20;
constexpr uint32_t kLargestItem = 1 << 22;
constexpr size_t kMostItems = 64;

struct Collected
{
    std::string bytes;
    uint64_t total = 0;
};

bool Collect(void *context, const void *bytes, uint32_t count, uint64_t offset, uint64_t total)
{
    auto *collected = static_cast<Collected *>(context);
    RY_FUZZ_CHECK(offset == collected->bytes.size());
    RY_FUZZ_CHECK(count <= total && offset <= total - count);
    collected->total = total;
    collected->bytes.append(static_cast<const char *>(bytes), count);
    return true;
}

bool Gather(void *context, RyStringRef name)
{
    auto *names = static_cast<std::vector<RyOwned<RyString>> *>(context);
    if (names->size() >= kMostItems) return false;
    names->emplace_back(RyValueRetain(name));
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartFoundation();
    if (size > kLargestInput) return 0;
    RyPayloadArchive *archive;
    bool opened = RyPayloadArchiveOpen(data, size, archive);
    RyFuzzReport(opened);
    if (!opened)
    {
        RyFuzzDropError();
        return 0;
    }
    std::vector<RyOwned<RyString>> names;
    bool all = RyPayloadArchiveList(archive, Gather, &names);
    RY_FUZZ_CHECK(all == (RyPayloadArchiveGetCount(archive) <= kMostItems));
    for (const RyOwned<RyString> &name : names)
    {
        RyPayloadItemDescription description;
        RY_FUZZ_CHECK(RyPayloadArchiveDescribe(archive, name, description));
        RY_FUZZ_CHECK(description.reserved == 0);
        // Whatever a ZIP64 field says, an item's data lies inside the input and its size is
        // one that data could produce: no size that wrapped or runs past the bytes.
        RY_FUZZ_CHECK(description.compressed_size <= size);
        RY_FUZZ_CHECK(description.uncompressed_size <= (description.compressed_size + 1) * 1032);
        if (description.uncompressed_size > kLargestItem) continue;
        Collected collected;
        bool extracted = RyPayloadArchiveExtract(archive, name, Collect, &collected);
        RyFuzzDropError();
        RY_FUZZ_CHECK(collected.bytes.size() <= description.uncompressed_size);
        void *bytes = nullptr;
        uint32_t item_size = 0;
        bool read = RyPayloadArchiveReadItem(archive, name, bytes, item_size);
        RyFuzzDropError();
        RY_FUZZ_CHECK(read == extracted);
        if (!extracted) continue;
        // The first entry of the name is the one found, so its description is the one to
        // hold the bytes against.
        RY_FUZZ_CHECK(collected.bytes.size() == description.uncompressed_size);
        RY_FUZZ_CHECK(uint32_t(crc32_z(0, reinterpret_cast<const Bytef *>(collected.bytes.data()),
                                       collected.bytes.size())) == description.crc);
        RY_FUZZ_CHECK(item_size == collected.bytes.size());
        RY_FUZZ_CHECK(collected.bytes.compare(0, item_size, static_cast<const char *>(bytes),
                                              item_size) == 0);
        RyMemoryDeallocate(bytes);
    }
    RyPayloadArchiveClose(archive);
    return 0;
}
