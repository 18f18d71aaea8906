// Payload sources over the host's mappings. On this platform the executable is an ELF file
// whose sections objcopy added, found by their exact names.
#include "installer/payload_source.h"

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

constexpr uint32_t kShortestSection = 17;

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
                          uint32_t &r_size)
{
    HostMapping *mapping;
    const uint8_t *bytes;
    uint32_t size;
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
                      uint32_t &r_size)
{
    HostMapping *mapping;
    const uint8_t *bytes;
    uint32_t size;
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

bool RyPayloadSectionGetArchive(const uint8_t *section, uint32_t section_size,
                                const uint8_t *&r_bytes, uint32_t &r_size)
{
    if (section_size < 4) return RyErrorThrowGeneric(RySTR("payload section damaged"));
    uint32_t length = RyPayloadRead32(section);
    if (length < kShortestSection || length > section_size)
        return RyErrorThrowGeneric(RySTR("payload section damaged"));
    r_bytes = section + 4;
    r_size = length - 4;
    return true;
}
