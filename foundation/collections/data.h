// Data values: immutable sequences of bytes, or mutable ones that share the bytes of an
// immutable value until their next write. Ranges count bytes and are clamped by the callee.
#pragma once

#include "foundation/values/value.h"

// Declares the operations on data values: creating and copying them, reading and comparing their
// bytes, and changing them in place. Every function that returns bool is marked nodiscard, so the
// compiler warns a caller that drops the answer. New values and found offsets come back through
// the reference parameter at the end. Counts and indexes are 32-bit, which bounds a value at
// UINT32_MAX bytes.
RY_API RyDataRef kRyEmptyData;

// Creation and copies.
RY_API [[nodiscard]] bool RyDataCreateWithBytes(const void *bytes, uint32_t count,
                                                RyDataRef &r_data);
RY_API [[nodiscard]] bool RyDataCreateWithBytesAndRelease(void *buffer, uint32_t count,
                                                          RyDataRef &r_data);
RY_API [[nodiscard]] bool RyDataCreateWithData(RyDataRef first, RyDataRef second,
                                               RyDataRef &r_data);
RY_API [[nodiscard]] bool RyDataConvertStringToData(RyStringRef string, RyDataRef &r_data);
RY_API [[nodiscard]] bool RyDataCreateMutable(uint32_t initial_count, RyDataRef &r_data);
RY_API [[nodiscard]] bool RyDataCopy(RyDataRef data, RyDataRef &r_copy);
RY_API [[nodiscard]] bool RyDataCopyAndRelease(RyDataRef data, RyDataRef &r_copy);
// The copy can read the same bytes as its source until one of the two is written, so making one
// need not cost a second buffer.
RY_API [[nodiscard]] bool RyDataMutableCopy(RyDataRef data, RyDataRef &r_copy);
RY_API [[nodiscard]] bool RyDataMutableCopyAndRelease(RyDataRef data, RyDataRef &r_copy);
// With clamping, an offset of 2 and a length of 10 on a five-byte value reach just the last three
// bytes.
RY_API [[nodiscard]] bool RyDataCopyRange(RyDataRef data, RyRange range, RyDataRef &r_copy);
RY_API [[nodiscard]] bool RyDataCopyRangeAndRelease(RyDataRef data, RyRange range,
                                                    RyDataRef &r_copy);

// Queries.
RY_API [[nodiscard]] bool RyDataIsEmpty(RyDataRef data);
RY_API uint32_t RyDataGetLength(RyDataRef data);
// The pointer carries no length, so pair it with RyDataGetLength. Fetch it again after a change: a
// mutable value that shares its bytes stops sharing them on its next write.
RY_API const uint8_t *RyDataGetBytePtr(RyDataRef data);
RY_API uint8_t RyDataGetByteAtIndex(RyDataRef data, uint32_t index);
// Proper lists ask this when they store a data value, to know whether it must be frozen before the
// list is copied.
RY_API [[nodiscard]] bool RyDataIsMutable(RyDataRef data);
RY_API [[nodiscard]] bool RyDataIsEqualTo(RyDataRef left, RyDataRef right);
RY_API int32_t RyDataCompareTo(RyDataRef left, RyDataRef right);
RY_API [[nodiscard]] bool RyDataContains(RyDataRef data, RyDataRef needle);
RY_API [[nodiscard]] bool RyDataBeginsWith(RyDataRef data, RyDataRef needle);
RY_API [[nodiscard]] bool RyDataEndsWith(RyDataRef data, RyDataRef needle);
// Test the returned bool rather than the offset, since 0 is also the offset of a match at the very
// start.
RY_API [[nodiscard]] bool RyDataFirstIndexOf(RyDataRef data, RyDataRef needle, RyRange range,
                                             uint32_t &r_offset);
RY_API [[nodiscard]] bool RyDataLastIndexOf(RyDataRef data, RyDataRef needle, RyRange range,
                                            uint32_t &r_offset);

// Changes; the data value must be mutable.
RY_API [[nodiscard]] bool RyDataAppend(RyDataRef data, RyDataRef other);
RY_API [[nodiscard]] bool RyDataAppendBytes(RyDataRef data, const void *bytes, uint32_t count);
RY_API [[nodiscard]] bool RyDataAppendByte(RyDataRef data, uint8_t byte);
RY_API [[nodiscard]] bool RyDataPrepend(RyDataRef data, RyDataRef other);
RY_API [[nodiscard]] bool RyDataPrependBytes(RyDataRef data, const void *bytes, uint32_t count);
RY_API [[nodiscard]] bool RyDataPrependByte(RyDataRef data, uint8_t byte);
RY_API [[nodiscard]] bool RyDataInsert(RyDataRef data, uint32_t index, RyDataRef other);
RY_API [[nodiscard]] bool RyDataInsertBytes(RyDataRef data, uint32_t index, const void *bytes,
                                            uint32_t count);
RY_API [[nodiscard]] bool RyDataRemove(RyDataRef data, RyRange range);
RY_API [[nodiscard]] bool RyDataReplace(RyDataRef data, RyRange range, RyDataRef other);
RY_API [[nodiscard]] bool RyDataReplaceBytes(RyDataRef data, RyRange range, const void *bytes,
                                             uint32_t count);
RY_API [[nodiscard]] bool RyDataReverse(RyDataRef data);
RY_API [[nodiscard]] bool RyDataPad(RyDataRef data, uint8_t byte, uint32_t count);
