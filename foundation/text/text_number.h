// The script engine's conversions of text to numbers and booleans. Unlike the number value
// parsers, the integer scanner takes a fraction of zeros as an integer, can stop at a list's
// separator, can read a leading 0 as octal and can round a fraction to the nearest integer.
// Text that is not a number answers false (or not done) with no error pending.
#pragma once

#include "foundation/values/value.h"

// A run of native characters; the scanners read from its start and report what remains.
struct RyCharSpan
{
    const char *chars;
    uint64_t length;
};

// Scans one integer: white space, a sign, then decimal digits, "0x" and hexadecimal digits, or
// (octals set) a leading 0 and octal digits. A point may follow with zeros only, or with any
// digits when rounding; the number ends at white space or at the stop character (0 for none).
// On success r_done is set and r_rest holds what follows the number and the white space after
// it; a value that does not fit in 32 bits leaves r_done clear.
RY_API int32_t RyTypeConvertStringSpanToInteger(RyCharSpan span, char stop, bool rounding,
                                                bool octals, bool &r_done, RyCharSpan &r_rest);
// Reads the whole span as a number: as the integer scanner does, else as the C library's
// conversion to double, which may not be followed by anything but white space. The span is
// advanced past what was read.
RY_API double RyTypeConvertStringSpanToReal(RyCharSpan &x_span, bool octals, bool &r_success);

RY_API [[nodiscard]] bool RyTypeConvertStringToLongInteger(RyStringRef string, int32_t &r_value);
RY_API [[nodiscard]] bool RyTypeConvertStringToReal(RyStringRef string, bool octals,
                                                    double &r_value);
RY_API [[nodiscard]] bool RyTypeConvertDataToReal(RyDataRef data, bool octals, double &r_value);
// "true" or "false" in any letter case.
RY_API [[nodiscard]] bool RyTypeConvertStringToBool(RyStringRef string, bool &r_value);
