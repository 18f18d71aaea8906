// Payload sources over the host's mappings. On this platform the executable is an ELF file
// whose sections objcopy added, found by their exact names.
#include "installer/payload_source.h"

#include <cstring>
#include <new>

#include "foundation/values/error.h"
#include "installer/payload_archive_internal.h"
#include "platform/host/host_errors.h"
#include "platform/host/host_mapping.h"

struct RyPayloadMapping
{
    HostMapping *mapping;
};

namespace
{

constexpr uint64_t kShortHeader = 4;
constexpr uint64_t kLongHeader = 16;
constexpr uint64_t kShortestArchive = 13;
constexpr uint8_t kLongMark[8] = {0, 0, 0, 0, 'R', 'Y', '6', '4'};

bool Adopt(HostMapping *mapping, RyPayloadMapping *&r_mapping)
{
    auto *wrapper = new (std::nothrow) RyPayloadMapping{mapping};
    if (wrapper == nullptr)
    {
        HostMappingClose(mapping);
        return RyErrorThrowOutOfMemory();
    }
    r_mapping = wrapper;
    return true;
}

} // namespace

bool RyPayloadFindSection(const char *name, RyPayloadMapping *&r_mapping, const uint8_t *&r_bytes,
                          uint64_t &r_size)
{
    HostMapping *mapping;
    const uint8_t *bytes;
    uint64_t size;
    if (!HostMappingOpenSection(kHostExecutableSelf, name, mapping, bytes, size))
    {
        if (HostErrorGetLastKind() == kHostErrorNotFound) return false;
        return RyErrorThrowGeneric(RySTR("could not read the executable's sections"));
    }
    if (!Adopt(mapping, r_mapping)) return false;
    r_bytes = bytes;
    r_size = size;
    return true;
}

bool RyPayloadMapFile(const char *path, RyPayloadMapping *&r_mapping, const uint8_t *&r_bytes,
                      uint64_t &r_size)
{
    HostMapping *mapping;
    const uint8_t *bytes;
    uint64_t size;
    if (!HostMappingOpenFile(path, mapping, bytes, size))
        return RyErrorThrowGeneric(RySTR("could not map payload file"));
    if (!Adopt(mapping, r_mapping)) return false;
    r_bytes = bytes;
    r_size = size;
    return true;
}

void RyPayloadMappingRelease(RyPayloadMapping *mapping)
{
    if (mapping == nullptr) return;
    HostMappingClose(mapping->mapping);
    delete mapping;
}

bool RyPayloadSectionGetArchive(const uint8_t *section, uint64_t section_size,
                                const uint8_t *&r_bytes, uint64_t &r_size)
{
    if (section_size < kShortHeader) return RyErrorThrowGeneric(RySTR("payload section damaged"));
    uint64_t header = kShortHeader;
    uint64_t length = RyPayloadRead32(section);
    if (length == 0 && section_size >= kLongHeader &&
        std::memcmp(section, kLongMark, sizeof kLongMark) == 0)
    {
        header = kLongHeader;
        length = RyPayloadRead64(section + sizeof kLongMark);
    }
    if (length < header + kShortestArchive || length > section_size)
        return RyErrorThrowGeneric(RySTR("payload section damaged"));
    r_bytes = section + header;
    r_size = length - header;
    return true;
}
