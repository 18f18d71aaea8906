// The 32-bit hashes that equal values share.
#pragma once

#include "foundation/api.h"

// Integers hash by magnitude, folded to 32 bits and multiplied by one constant, so a number hashes
// alike in whichever integer width holds it and -7 collides with 7. Bytes and text are mixed in
// order, one element at a time.
RY_API uint32_t RyHashBool(uint8_t value);
RY_API uint32_t RyHashInteger(int32_t value);
RY_API uint32_t RyHashUInteger(uint32_t value);
RY_API uint32_t RyHashSize(int64_t value);
RY_API uint32_t RyHashInt64(int64_t value);
RY_API uint32_t RyHashUSize(uint64_t value);
RY_API uint32_t RyHashUInt64(uint64_t value);
RY_API uint32_t RyHashPointer(const void *pointer);
RY_API uint32_t RyHashDouble(double value);
RY_API uint32_t RyHashBytes(const void *bytes, size_t count);
// The result can be passed back as previous: starting from 0, hashing "ab" and then "cd" equals
// RyHashBytes over "abcd".
RY_API uint32_t RyHashBytesStream(uint32_t previous, const void *bytes, size_t count);
RY_API uint32_t RyHashNativeChars(const char *chars, size_t count);
RY_API uint32_t RyHashChars(const char16_t *units, size_t count);
RY_API uint32_t RyHashBytesSpan(RySpan span);
RY_API uint32_t RyHashBytesStreamSpan(uint32_t previous, RySpan span);
RY_API uint32_t RyHashNativeCharsSpan(RySpan span);
RY_API uint32_t RyHashCharsSpan(RySpan span);
