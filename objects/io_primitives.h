// The byte-stream primitives: one value read or written straight on a handle, one handle call
// per value. Integers are big-endian on the stream while the process-wide swap flag is set (the
// hosts are little-endian); readers of other formats that want the other order switch it and
// must switch it back on every exit, since later stack files read through the same flag.
#pragma once

#include "objects/io_handle.h"

RY_API bool RyIOByteOrderGetSwap();
// Sets the swap flag and answers what it was.
RY_API bool RyIOByteOrderSwitch(bool swap);

RY_API RyIOStatus RyIOReadBytes(void *buffer, size_t size, RyIOHandle *handle);
// Writing to no handle succeeds.
RY_API RyIOStatus RyIOWriteBytes(const void *buffer, size_t size, size_t count, RyIOHandle *handle);
RY_API RyIOStatus RyIOReadUInt8(uint8_t &r_value, RyIOHandle *handle);
RY_API RyIOStatus RyIOReadUInt16(uint16_t &r_value, RyIOHandle *handle);
RY_API RyIOStatus RyIOReadUInt32(uint32_t &r_value, RyIOHandle *handle);
RY_API RyIOStatus RyIOWriteUInt8(uint8_t value, RyIOHandle *handle);
RY_API RyIOStatus RyIOWriteUInt16(uint16_t value, RyIOHandle *handle);
RY_API RyIOStatus RyIOWriteUInt32(uint32_t value, RyIOHandle *handle);

// Reads up to size bytes into buffer (size at least 1), ends the text with a zero byte at the
// first line feed that follows some other character, and seeks back so the next read starts
// after that line feed. Reaching the end of data is not an error.
RY_API RyIOStatus RyIOReadLine(char *buffer, size_t size, RyIOHandle *handle);
