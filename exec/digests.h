// The message digests the script reaches by name, and the routines behind md5Digest, sha1Digest
// and messageDigest. Names are matched exactly after lower-casing, so "SHA-256" finds sha-256
// while "sha_256" or "sha256" find nothing: a near name is an error rather than a guess.
#pragma once

#include "foundation/collections/data.h"
#include "foundation/strings/strings.h"
#include "script/exec_context.h"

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

struct RyExecFilters
{
    // Each leaves the digest in r_digest, or sets the status to error and leaves it untouched.
    static void EvalMD5Digest(RyExecContext &context, RyDataRef data, RyDataRef &r_digest);
    static void EvalSHA1Digest(RyExecContext &context, RyDataRef data, RyDataRef &r_digest);
    // An unknown algorithm fails the evaluation without an error code of its own.
    static void EvalMessageDigest(RyExecContext &context, RyDataRef data, RyNameRef algorithm,
                                  RyDataRef &r_digest);
};
