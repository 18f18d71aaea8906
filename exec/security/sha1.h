// SHA-1 as FIPS 180-4 gives it, over a context the caller owns. Name-based identifiers of
// version 5 and the sha1Digest function use it.
#pragma once

#include "foundation/api.h"

struct RySHA1Context
{
    uint32_t state[5];
    // The message length in bits, 64 bits wide in two words.
    uint32_t count_low;
    uint32_t count_high;
    uint8_t buffer[64];
};

RY_API void RySHA1Init(RySHA1Context &r_context);
// The length is 64 bits wide, so that blocks of 4 GiB and more are absorbed whole.
RY_API void RySHA1Append(RySHA1Context &x_context, const void *bytes, uint64_t length);
// Pads, absorbs the length and writes the digest; the context is spent until initialised again.
RY_API void RySHA1Finish(RySHA1Context &x_context, uint8_t r_digest[20]);
