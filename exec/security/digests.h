// The message digests the script reaches by name. Names are matched exactly after lower-casing, so
// "SHA-256" finds sha-256 while "sha_256" or "sha256" find nothing: a near name is an error rather
// than a guess.
#pragma once

#include "foundation/collections/data.h"
#include "foundation/strings/strings.h"

struct RyDigestAlgorithm
{
    const char *name;
    uint32_t digest_length;
    // A new data value holding the digest of the data; false, with the error pending, on failure.
    bool (*compute)(RyDataRef data, RyDataRef &r_digest);
};

// md5, sha-1, sha-224 … sha-512, sha3-224 … sha3-512, in the order they are searched.
RY_API const RyDigestAlgorithm kRyDigestAlgorithms[10];

// False without an error when no algorithm has the name; false with the error pending when the
// digest cannot be made.
RY_API [[nodiscard]] bool RyDigestComputeByName(RyStringRef name, RyDataRef data,
                                                RyDataRef &r_digest);
