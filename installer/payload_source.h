// Where the payload's bytes come from: the executable's own section, or a ZIP file on disk,
// mapped read-only in both cases so that the archive can be indexed where it lies. A section
// starts with a length that counts itself; what follows it is the archive.
#pragma once

#include "foundation/api.h"

struct RyPayloadMapping;

// Maps the running executable's section with exactly this name; finds nothing (false, no
// error) when there is no such section.
RY_API [[nodiscard]] bool RyPayloadFindSection(const char *name, RyPayloadMapping *&r_mapping,
                                               const uint8_t *&r_bytes, uint32_t &r_size);
// Maps the whole file at the UTF-8 path; files of 4 GiB or more are refused.
RY_API [[nodiscard]] bool RyPayloadMapFile(const char *path, RyPayloadMapping *&r_mapping,
                                           const uint8_t *&r_bytes, uint32_t &r_size);
// A null mapping is ignored.
RY_API void RyPayloadMappingRelease(RyPayloadMapping *mapping);
// The archive a payload section holds after its length field, which must be at least 17 and
// fit the section.
RY_API [[nodiscard]] bool RyPayloadSectionGetArchive(const uint8_t *section, uint32_t section_size,
                                                     const uint8_t *&r_bytes, uint32_t &r_size);
