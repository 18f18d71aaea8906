// printf for foundation strings: the C library's directives plus "%@", which inserts any value
// as text, and "%*@", which inserts a range of it.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "foundation/strings/strings.h"

RY_API [[nodiscard]] bool RyStringFormat(RyStringRef &r_string, const char *format, ...);
RY_API [[nodiscard]] bool RyStringFormatV(RyStringRef &r_string, const char *format,
                                          va_list arguments);
RY_API [[nodiscard]] bool RyStringAppendFormat(RyStringRef string, const char *format, ...);
RY_API [[nodiscard]] bool RyStringAppendFormatV(RyStringRef string, const char *format,
                                                va_list arguments);
RY_API [[nodiscard]] bool RyNativeCharsFormatV(char *&r_buffer, uint32_t &r_length,
                                               const char *format, va_list arguments);

// Writes the decimal digits of a magnitude, two at a time, so that they end just before `end`,
// and answers where they start. The room before `end` must hold every digit: 20 for the largest.
RY_API char *RyWriteDecimalDigitsBackwards(uint64_t magnitude, char *end);
