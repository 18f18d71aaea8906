// The versions of stack files: an 8-byte tag ("VURA" and four digits of base 62) in front of
// every body written since format 2700, or the 255-byte legacy header of older files, which
// makes a stack file runnable as a shell script. Readers accept every version up to the
// current one and refuse newer files.
#pragma once

#include <cstdint>

#include "objects/io/handle.h"

enum : uint32_t
{
    kRyStackFileLegacy = 2400,
    kRyStackFile2700 = 2700,
    kRyStackFile5500 = 5500,
    kRyStackFile7000 = 7000,
    kRyStackFile8000 = 8000,
    kRyStackFileCurrent = 8100,
    kRyStackFileLegacyHeaderSize = 255,
    kRyStackFileTagSize = 8,
};

// Whether the 8 bytes are a version tag, and its version.
[[nodiscard]] bool RyParseVersionTag(const char *bytes, uint32_t &r_version);
// The format a version is written in: 8100, 8000, 7000, 5500, 2700 or, below 2700, itself.
uint32_t RyRoundFileVersion(uint32_t version);
// The tag or the legacy header for a version (static bytes).
void RyVersionHeader(uint32_t version, const char *&r_bytes, uint32_t &r_length);
// Reads the tag or the legacy header: status 2 when the file has none, with "stack was
// corrupted by a non-binary file transfer" in the result when the header's line ends were
// changed on the way.
RyIOStatus RyReadStackFileHeader(RyIOHandle *handle, uint32_t &r_version);
// The same, telling a header damaged on the way (r_damaged) from no header at all.
RyIOStatus RyReadStackFileHeaderChecked(RyIOHandle *handle, uint32_t &r_version, bool &r_damaged);

// Puts a message of the stack-file operations into the result; null empties it.
void RyStackFileSetResult(const char *message);
// Whether the result holds a message.
bool RyStackFileHasResult();
