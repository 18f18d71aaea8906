// Records that start with their own length as a compact unsigned: the body is written to
// memory first, so the length always agrees with the bytes that follow it.
#pragma once

#include <cstdlib>

#include "objects/io/handle.h"
#include "objects/io/primitives.h"

template <typename Body> RyIOStatus RyWriteSizedRecord(RyIOHandle *handle, Body body)
{
    RyIOHandle *memory = nullptr;
    if (!RyIOHandleCreateMemory(memory)) return kRyIOStatusError;
    RyIOStatus status = body(memory);
    void *bytes = nullptr;
    size_t size = 0;
    RyIOStatus taken = RyIOHandleCloseTakingBuffer(memory, bytes, size);
    if (status == kRyIOStatusNormal) status = taken;
    // The compact form holds 31 bits.
    if (status == kRyIOStatusNormal && size > 0x7FFFFFFF) status = kRyIOStatusError;
    if (status == kRyIOStatusNormal) status = RyIOWriteCompactLength(uint32_t(size), handle);
    if (status == kRyIOStatusNormal && size != 0) status = RyIOHandleWrite(bytes, 1, size, handle);
    std::free(bytes);
    return status;
}
