// MD5 as RFC 1321 gives it, over a context the caller owns, so that nothing is allocated. The
// capsule reader keeps one running over everything it decompresses and takes snapshots of it
// without ending it; other callers want one digest of one block.
#pragma once

#include "foundation/api.h"

struct RyMD5Context
{
    // The message length in bits, 64 bits wide in two words.
    uint32_t count_low;
    uint32_t count_high;
    uint32_t state[4];
    uint8_t buffer[64];
};

RY_API void RyMD5Init(RyMD5Context &r_context);
// A length of zero or less absorbs nothing. The length is 64 bits wide, so a block of 2 GiB or
// more is absorbed whole rather than read as a negative count.
RY_API void RyMD5Append(RyMD5Context &x_context, const void *bytes, int64_t length);
// Pads, absorbs the length and writes the digest; the context is spent until initialised again.
RY_API void RyMD5Finish(RyMD5Context &x_context, uint8_t r_digest[16]);
// The digest of everything appended so far; the context itself goes on taking bytes.
RY_API void RyMD5FinishCopy(const RyMD5Context &context, uint8_t r_digest[16]);
RY_API void RyMD5Digest(const void *bytes, int64_t length, uint8_t r_digest[16]);
