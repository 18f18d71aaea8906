// The byte module's C handlers: chunks, searches, iteration, codes and random bytes of data
// values. Positions follow the library modules' chunk rules; a failing store or delete leaves
// the target unchanged. Offsets are 1-based from the start of the target, 0 when the needle
// is empty or not found.
#pragma once

#include "foundation/api.h"

RY_API [[nodiscard]] bool RyByteEvalNumberOfBytesIn(RyDataRef target, uint32_t &r_output);
// Without the is-last flag the first occurrence, with it the last.
RY_API [[nodiscard]] bool RyByteEvalOffsetOfBytes(bool is_last, RyDataRef needle, RyDataRef target,
                                                  uint32_t &r_output);
// Before a position the search runs backwards from it: without the flag it finds the nearest
// occurrence, with it the first. Position 0 searches the whole target.
RY_API [[nodiscard]] bool RyByteEvalOffsetOfBytesBefore(bool is_last, RyDataRef needle,
                                                        int32_t before, RyDataRef target,
                                                        uint32_t &r_output);
RY_API [[nodiscard]] bool RyByteEvalOffsetOfBytesAfter(bool is_last, RyDataRef needle,
                                                       int32_t after, RyDataRef target,
                                                       uint32_t &r_output);
RY_API [[nodiscard]] bool RyByteEvalContainsBytes(RyDataRef subject, RyDataRef needle,
                                                  bool &r_output);
RY_API [[nodiscard]] bool RyByteEvalBeginsWithBytes(RyDataRef subject, RyDataRef needle,
                                                    bool &r_output);
RY_API [[nodiscard]] bool RyByteEvalEndsWithBytes(RyDataRef subject, RyDataRef needle,
                                                  bool &r_output);

RY_API [[nodiscard]] bool RyByteFetchByteOf(int32_t index, RyDataRef target, RyDataRef &r_output);
RY_API [[nodiscard]] bool RyByteStoreByteOf(RyDataRef value, int32_t index, RyDataRef &x_target);
RY_API [[nodiscard]] bool RyByteFetchByteRangeOf(int32_t first, int32_t last, RyDataRef target,
                                                 RyDataRef &r_output);
RY_API [[nodiscard]] bool RyByteStoreByteRangeOf(RyDataRef value, int32_t first, int32_t last,
                                                 RyDataRef &x_target);
RY_API [[nodiscard]] bool RyByteFetchFirstByteOf(RyDataRef target, RyDataRef &r_output);
RY_API [[nodiscard]] bool RyByteStoreFirstByteOf(RyDataRef value, RyDataRef &x_target);
RY_API [[nodiscard]] bool RyByteFetchLastByteOf(RyDataRef target, RyDataRef &r_output);
RY_API [[nodiscard]] bool RyByteStoreLastByteOf(RyDataRef value, RyDataRef &x_target);
RY_API [[nodiscard]] bool RyByteExecDeleteByteOf(int32_t index, RyDataRef &x_target);
RY_API [[nodiscard]] bool RyByteExecDeleteByteRangeOf(int32_t first, int32_t last,
                                                      RyDataRef &x_target);
RY_API [[nodiscard]] bool RyByteExecDeleteLastByteOf(RyDataRef &x_target);
RY_API [[nodiscard]] bool RyByteExecDeleteFirstByteOf(RyDataRef &x_target);

// One step of a repeat over the bytes: true with the next byte, false when none is left.
RY_API bool RyByteRepeatForEachByte(uint32_t &x_iterator, RyDataRef &r_iterand, RyDataRef target);

// Counts that no data value can hold raise the out-of-memory error.
RY_API [[nodiscard]] bool RyDataExecRandomBytes(uint32_t count, RyDataRef &r_output);
RY_API [[nodiscard]] bool RyByteEvalByteWithCode(uint32_t code, RyDataRef &r_output);
RY_API [[nodiscard]] bool RyByteEvalCodeOfByte(RyDataRef byte, uint32_t &r_output);
RY_API [[nodiscard]] bool RyDataExecReverseBytesOf(RyDataRef &x_target);
