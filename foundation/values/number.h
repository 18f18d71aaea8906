// Numbers: a signed 32-bit integer or a double, remembering which.
#pragma once

#include "foundation/values/value.h"

RY_API RyNumberRef kRyZero;
RY_API RyNumberRef kRyOne;
RY_API RyNumberRef kRyMinusOne;

RY_API [[nodiscard]] bool RyNumberCreateWithInteger(int32_t value, RyNumberRef &r_number);
RY_API [[nodiscard]] bool RyNumberCreateWithUnsignedInteger(uint32_t value, RyNumberRef &r_number);
RY_API [[nodiscard]] bool RyNumberCreateWithReal(double value, RyNumberRef &r_number);
// A new value given in place to a number nothing else can see (its one reference is the
// caller's, and it is not uniqued); false, changing nothing, when it is shared. A holder that
// stores number after number over its own then makes no new number for each.
RY_API [[nodiscard]] bool RyNumberReplaceRealIfUnshared(RyNumberRef number, double value);
RY_API [[nodiscard]] bool RyNumberReplaceIntegerIfUnshared(RyNumberRef number, int32_t value);
// Numbers made one after another for the elements of one new collection (the results of an
// arithmetic over a whole array). They are cut from blocks of many, one allocation a block
// rather than one a number, and lie in the order they were made, so making, reading and freeing
// them all runs through memory in order whatever the collection's size. Each is released like
// any other number; a block goes once its run has ended and every number cut from it has gone.
// A run's state is its own: start it empty.
struct RyNumberRunBlock;
struct RyNumberRun
{
    RyNumberRunBlock *block;
    uint32_t used;
};
RY_API [[nodiscard]] bool RyNumberRunCreateWithReal(RyNumberRun &x_run, double value,
                                                    RyNumberRef &r_number);
// The run's end: its numbers stay, and their blocks go with them.
RY_API void RyNumberRunEnd(RyNumberRun &x_run);
RY_API [[nodiscard]] bool RyNumberIsInteger(RyNumberRef number);
RY_API [[nodiscard]] bool RyNumberIsReal(RyNumberRef number);
RY_API int32_t RyNumberFetchAsInteger(RyNumberRef number);
RY_API uint32_t RyNumberFetchAsUnsignedInteger(RyNumberRef number);
RY_API double RyNumberFetchAsReal(RyNumberRef number);
RY_API [[nodiscard]] bool RyNumberStrictFetchAsIndex(RyNumberRef number, int32_t &r_index);
RY_API int32_t RyNumberCompareTo(RyNumberRef left, RyNumberRef right);

// Reading a number from text with the C library's conversions: a decimal or "0x" hexadecimal
// integer that fits in 32 bits becomes an integer number, other decimal text a real. Text that
// is not a number answers false with no error pending.
RY_API [[nodiscard]] bool RyNumberParse(RyStringRef string, RyNumberRef &r_number);
RY_API [[nodiscard]] bool RyNumberParseInteger(RyStringRef string, RyNumberRef &r_number);
RY_API [[nodiscard]] bool RyNumberParseOffset(RyStringRef string, uint32_t start, uint32_t length,
                                              RyNumberRef &r_number);
RY_API [[nodiscard]] bool RyNumberParseOffsetPartial(RyStringRef string, uint32_t start,
                                                     uint32_t &r_consumed, RyNumberRef &r_number);
RY_API [[nodiscard]] bool RyNumberParseUnicodeChars(const char16_t *units, uint32_t count,
                                                    RyNumberRef &r_number);
// The parser behind the others: the whole characters, or (whole clear) the longest number at
// their start, of which the consumed count tells the length.
RY_API [[nodiscard]] bool RyNumberParseNativeChars(const char *chars, uint32_t count, bool whole,
                                                   bool integer_only, uint32_t &r_consumed,
                                                   RyNumberRef &r_number);
