// The C library's text-to-number conversions, always read in the "C" locale: the decimal point
// is "." and nothing else, whatever locale the process has been switched to.
#pragma once

#include <cstdint>

// The integer at the start of a zero-terminated text, in a base from 2 to 36, as strtoll reads
// it (leading white space and a sign are allowed; base 16 also takes a "0x" prefix). Gives
// where the conversion stopped, the text itself when it read nothing, and whether the value
// lies outside the 64-bit range.
int64_t HostStringToInteger(const char *text, int base, const char *&r_end, bool &r_out_of_range);

// The floating-point number at the start of a zero-terminated text, as strtod reads it. Gives
// where the conversion stopped, the text itself when it read nothing, and whether the C library
// reported a range error (an overflow, or an underflow to a tiny value).
double HostStringToReal(const char *text, const char *&r_end, bool &r_out_of_range);
