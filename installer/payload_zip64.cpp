// ZIP64 records: the end record that a locator before the classic end record points to, which
// gives the directory's count, size and offset in 64 bits once they outgrow the classic fields,
// and each entry's extended information field, which does the same for its sizes and offset.
// Both are outside bytes. A record that is there but cannot be used refuses the archive with
// its reason rather than falling back to the classic fields, which for an archive that needed
// ZIP64 would list only the items they can count.
#include "foundation/values/error.h"
#include "installer/payload_archive_internal.h"

namespace
{

constexpr uint32_t kLocatorSignature = 0x07064b50;
constexpr uint32_t kEndSignature = 0x06064b50;
constexpr uint64_t kLocatorSize = 20;
// The fixed part of the ZIP64 end record, and the part its own size field counts.
constexpr uint64_t kEndSize = 56;
constexpr uint64_t kEndCounted = kEndSize - 12;
constexpr uint16_t kExtraId = 0x0001;
constexpr uint16_t kFull16 = 0xffff;
constexpr uint32_t kFull32 = 0xffffffff;

bool Refuse(RyStringRef reason)
{
    return RyErrorThrowGeneric(reason);
}

// A classic field agrees with its 64-bit value when it is full or holds the same number.
bool Agrees(uint64_t classic, uint64_t full, uint64_t value)
{
    return classic == full || classic == value;
}

} // namespace

bool RyPayloadHasZip64Locator(const uint8_t *bytes, uint64_t end)
{
    return end >= kLocatorSize && RyPayloadRead32(bytes + end - kLocatorSize) == kLocatorSignature;
}

bool RyPayloadReadZip64End(const uint8_t *bytes, uint64_t end, RyPayloadDirectory &r_directory)
{
    const uint8_t *locator = bytes + end - kLocatorSize;
    const uint8_t *classic = bytes + end;
    uint64_t at = RyPayloadRead64(locator + 8);
    if (RyPayloadRead32(locator + 4) != 0 || RyPayloadRead32(locator + 16) > 1)
        return Refuse(RySTR("payload ZIP64 locator names another disk"));
    uint64_t below = end - kLocatorSize;
    if (at > below || below - at < kEndSize)
        return Refuse(RySTR("payload ZIP64 locator points outside the archive"));
    const uint8_t *record = bytes + at;
    if (RyPayloadRead32(record) != kEndSignature)
        return Refuse(RySTR("payload ZIP64 locator points at no ZIP64 end record"));
    uint64_t counted = RyPayloadRead64(record + 4);
    if (counted < kEndCounted || counted > below - at - 12)
        return Refuse(RySTR("payload ZIP64 end record truncated"));
    uint64_t on_disk = RyPayloadRead64(record + 24);
    uint64_t total = RyPayloadRead64(record + 32);
    uint64_t size = RyPayloadRead64(record + 40);
    uint64_t offset = RyPayloadRead64(record + 48);
    if (RyPayloadRead32(record + 16) != 0 || RyPayloadRead32(record + 20) != 0 || on_disk != total)
        return Refuse(RySTR("payload ZIP64 end record spans several disks"));
    if (!Agrees(RyPayloadRead16(classic + 4), kFull16, 0) ||
        !Agrees(RyPayloadRead16(classic + 6), kFull16, 0) ||
        !Agrees(RyPayloadRead16(classic + 8), kFull16, on_disk) ||
        !Agrees(RyPayloadRead16(classic + 10), kFull16, total) ||
        !Agrees(RyPayloadRead32(classic + 12), kFull32, size) ||
        !Agrees(RyPayloadRead32(classic + 16), kFull32, offset))
        return Refuse(RySTR("payload ZIP64 end record disagrees with the end record"));
    if (offset > at || size > at - offset)
        return Refuse(RySTR("payload ZIP64 directory lies outside the archive"));
    r_directory = {at, total, size, offset, true};
    return true;
}

bool RyPayloadReadZip64Extra(const uint8_t *extra, uint32_t extra_length, bool disk_full,
                             RyPayloadEntry &x_entry)
{
    uint64_t *fields[] = {
        x_entry.uncompressed_size == kFull32 ? &x_entry.uncompressed_size : nullptr,
        x_entry.compressed_size == kFull32 ? &x_entry.compressed_size : nullptr,
        x_entry.local_header_offset == kFull32 ? &x_entry.local_header_offset : nullptr};
    uint32_t needed = disk_full ? 4 : 0;
    for (uint64_t *field : fields)
        if (field != nullptr) needed += 8;
    if (needed == 0) return true;
    uint32_t at = 0;
    while (extra_length - at >= 4)
    {
        uint16_t id = RyPayloadRead16(extra + at);
        uint32_t size = RyPayloadRead16(extra + at + 2);
        if (size > extra_length - at - 4) break;
        const uint8_t *field = extra + at + 4;
        if (id == kExtraId)
        {
            if (size < needed) return Refuse(RySTR("payload ZIP64 extra field truncated"));
            for (uint64_t *value : fields)
                if (value != nullptr)
                {
                    *value = RyPayloadRead64(field);
                    field += 8;
                }
            if (disk_full && RyPayloadRead32(field) != 0)
                return Refuse(RySTR("payload item lies on another disk"));
            return true;
        }
        at += 4 + size;
    }
    return Refuse(RySTR("payload item needs a ZIP64 extra field it lacks"));
}
