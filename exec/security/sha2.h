// The SHA-2 family as FIPS 180-4 gives it: SHA-224 and SHA-256 share one context and transform,
// SHA-384 and SHA-512 another; the shorter forms differ only in their starting words and in how
// much of the final state they write.
#pragma once

#include "foundation/api.h"

struct RySHA256Context
{
    uint8_t buffer[64];
    uint64_t byte_count;
    uint32_t state[8];
    // 28 or 32.
    uint32_t digest_length;
};

struct RySHA512Context
{
    uint8_t buffer[128];
    uint64_t byte_count;
    uint64_t state[8];
    // 48 or 64.
    uint32_t digest_length;
};

RY_API void RySHA224Init(RySHA256Context &r_context);
RY_API void RySHA256Init(RySHA256Context &r_context);
RY_API void RySHA256Append(RySHA256Context &x_context, const void *bytes, uint64_t length);
// Writes the context's digest length; the context is spent until initialised again.
RY_API void RySHA256Finish(RySHA256Context &x_context, uint8_t *r_digest);

RY_API void RySHA384Init(RySHA512Context &r_context);
RY_API void RySHA512Init(RySHA512Context &r_context);
RY_API void RySHA512Append(RySHA512Context &x_context, const void *bytes, uint64_t length);
RY_API void RySHA512Finish(RySHA512Context &x_context, uint8_t *r_digest);
