// The engine's number syntax for scripts: how a real is printed under a number format, and how
// points and rectangles are read from their comma-separated text. Every script conversion of
// numbers and geometry to and from text comes through here.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"

// Prints the real zero-padded to `width`, with `trailing` decimals of which trailing zeros are
// cut down to `forced`; tiny negatives and a negative zero print as 0. The string remembers the
// real as its numeric value, so reading it back gives exactly that double. False, with an
// error pending, when the text cannot be made.
[[nodiscard]] bool RyFormatReal(double real, uint16_t width, uint16_t trailing, uint16_t forced,
                                RyStringRef &r_string);

// The text RyFormatReal gives a whole real of ordinary width, written into the buffer without
// making a string; false when the real takes the general path instead.
constexpr uint32_t kRyWholeRealTextSize = 384;
[[nodiscard]] bool RyFormatWholeReal(double real, uint16_t width, uint16_t trailing,
                                     uint16_t forced, char (&r_text)[kRyWholeRealTextSize],
                                     uint32_t &r_length);

// Two integers separated by one comma, fractions rounded; false when anything else remains.
[[nodiscard]] bool RyParsePoint(RyStringRef string, int16_t &r_x, int16_t &r_y);
// Four comma-separated integers: left, top, right, bottom. The outputs are written only when
// the whole text is read.
[[nodiscard]] bool RyParseRectangle(RyStringRef string, int16_t (&r_values)[4]);
// The same with 32-bit results, written as they are read.
[[nodiscard]] bool RyParseRectangle32(RyStringRef string, int32_t (&r_values)[4]);
