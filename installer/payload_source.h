// Where the payload's bytes come from: the executable's own section, or a ZIP file on disk,
// mapped read-only in both cases so that the archive can be indexed where it lies. A section
// starts with a 4-byte length that counts itself, and the archive follows it. An archive too
// large for that field is carried behind a long header instead: a 4-byte 0, which no section of
// the first form can start with, the bytes "RY64" and an 8-byte length that counts the header;
// an installer of an earlier build refuses such a section as holding no payload.
#pragma once

#include "foundation/api.h"

struct RyPayloadMapping;

// Maps the running executable's section with exactly this name; finds nothing (false, no
// error) when there is no such section.
RY_API [[nodiscard]] bool RyPayloadFindSection(const char *name, RyPayloadMapping *&r_mapping,
                                               const uint8_t *&r_bytes, uint64_t &r_size);
// Maps the whole file at the UTF-8 path.
RY_API [[nodiscard]] bool RyPayloadMapFile(const char *path, RyPayloadMapping *&r_mapping,
                                           const uint8_t *&r_bytes, uint64_t &r_size);
// A null mapping is ignored.
RY_API void RyPayloadMappingRelease(RyPayloadMapping *mapping);
// The archive a payload section holds after its header, whose length must fit the section and
// leave at least 13 bytes for the archive.
RY_API [[nodiscard]] bool RyPayloadSectionGetArchive(const uint8_t *section, uint64_t section_size,
                                                     const uint8_t *&r_bytes, uint64_t &r_size);
