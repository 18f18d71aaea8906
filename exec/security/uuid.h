// Universally unique identifiers in RFC 4122's layout: random ones, name-based ones over MD5 and
// SHA-1, and their 36-character text form. The fields are numbers in the machine's byte order;
// hashing and the text use network order.
#pragma once

#include "foundation/api.h"
#include "foundation/strings/strings.h"

struct RyUuid
{
    uint32_t time_low;
    uint16_t time_mid;
    // The top four bits hold the version.
    uint16_t time_high_and_version;
    // The top two bits hold the variant.
    uint8_t clock_sequence_high_and_variant;
    uint8_t clock_sequence_low;
    uint8_t node[6];
};

// False, with the error pending, when no random bytes can be had.
RY_API [[nodiscard]] bool RyUuidGenerateRandom(RyUuid &r_uuid);
// Versions 3 and 5: the namespace in network order, then the name's native characters ("?" for
// those without one). False, with the error pending, only when memory runs out.
RY_API [[nodiscard]] bool RyUuidGenerateMD5(const RyUuid &name_space, RyStringRef name,
                                            RyUuid &r_uuid);
RY_API [[nodiscard]] bool RyUuidGenerateSHA1(const RyUuid &name_space, RyStringRef name,
                                             RyUuid &r_uuid);
// Lower-case hexadecimal, zero-terminated: 37 bytes.
RY_API void RyUuidFormat(const RyUuid &uuid, char r_text[37]);
// False, without an error, when the text is not exactly the text form. Version and variant are
// not examined, so the nil identifier parses.
RY_API [[nodiscard]] bool RyUuidParse(const char *text, RyUuid &r_uuid);
