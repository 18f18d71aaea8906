// The script language's number syntax. One integer scanner (RyParseIntegerChars, in
// script/number_text.h) reads every integer (with a stop character, optional rounding of a
// fraction and optional octal), and reals fall back to the C library's conversion in the "C"
// locale, so a user locale with a decimal comma never changes what "1.5" means. Parsers answer
// false and produce no message.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"
#include "platform/interface/screen_types.h"

// The integer core without rounding; where it fails, the C library's decimal conversion of at
// most 383 characters. The cursor form skips white space and one stop character after it.
double RyParseRealChars(const char *&x_cursor, uint32_t &x_length, char stop, bool &r_ok,
                        bool octal);

// A number at the start of the text, whatever follows the white space after it.
[[nodiscard]] bool RyParseLeadingInteger(RyStringRef string, int32_t &r_value);
// The whole text; false when anything but trailing white space remains.
[[nodiscard]] bool RyParseInt32(RyStringRef string, int32_t &r_value);
[[nodiscard]] bool RyParseUInt32(RyStringRef string, uint32_t &r_value);
[[nodiscard]] bool RyParseRoundedInt32(RyStringRef string, int32_t &r_value);
[[nodiscard]] bool RyParseRoundedInt16(RyStringRef string, int16_t &r_value);
[[nodiscard]] bool RyParsePoint16(RyStringRef string, int16_t &r_x, int16_t &r_y);
[[nodiscard]] bool RyParsePoint32(RyStringRef string, int32_t &r_x, int32_t &r_y);
[[nodiscard]] bool RyParseBoolean(RyStringRef string, bool &r_value);
// The C library's decimal conversion of the whole native text.
[[nodiscard]] bool RyRealFromString(RyStringRef string, double &r_value);
// An integer of the whole text, else a real of the whole text.
[[nodiscard]] bool RyParseRealString(RyStringRef string, double &r_value, bool octal);

// The x = −32768 point that separates polylines, and stands for a point that did not parse.
constexpr int16_t kRyPointSeparator = -32768;
// One "x,y" point a line; a blank line between groups adds a separator point. False when a
// point failed or a separator was added; every point is stored either way, in a block of the
// foundation allocator.
[[nodiscard]] bool RyParsePointList(RyPoint *&r_points, uint32_t &r_count, const char *text);

// The number-format picture ("0.00##") and its three numbers.
[[nodiscard]] bool RyFormatNumberPicture(uint16_t width, uint16_t maximum_decimals,
                                         uint16_t forced_decimals, RyStringRef &r_string);
void RyParseNumberPicture(RyStringRef picture, uint16_t &r_width, uint16_t &r_forced_decimals,
                          uint16_t &r_maximum_decimals);
// "r,g,b" of the high byte of each component.
[[nodiscard]] bool RyColorToString(RyColor color, RyStringRef &r_string);

// Scalar conversions.
double RyColorComponentToReal(uint16_t component);
uint16_t RyRealToColorComponent(double value);
// An 80-bit big-endian IEEE extended real (the sample rates of AIFF files).
double RyExtendedToDouble(const uint8_t (&bytes)[10]);
// Wraps a into 1..|b| (or −1..−|b| for negative a).
double RyWrapNumber(double a, double b);
