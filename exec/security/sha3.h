// SHA-3 as FIPS 202 gives it (Keccak-f[1600] with the 0x06 domain byte). A finished context
// keeps its state, so that later finishes answer the same digest and later appends do nothing.
#pragma once

#include "foundation/api.h"

struct RySHA3Context
{
    uint64_t lanes[25];
    uint8_t buffer[192];
    // Bytes waiting in the buffer; negative once the context is finished.
    int32_t fill;
    // Bytes per block: 144, 136, 104 or 72.
    uint32_t rate;
};

RY_API void RySHA3Init224(RySHA3Context &r_context);
RY_API void RySHA3Init256(RySHA3Context &r_context);
RY_API void RySHA3Init384(RySHA3Context &r_context);
RY_API void RySHA3Init512(RySHA3Context &r_context);
RY_API void RySHA3Append(RySHA3Context &x_context, const void *bytes, uint64_t length);
// Writes exactly the digest length: 100 - rate / 2 bytes.
RY_API void RySHA3Finish(RySHA3Context &x_context, uint8_t *r_digest);
