// The 16-bit text style word in words: weight and width names by index, the slant, the style
// indices of the array form of textStyle, and the text forms of the font properties that
// objects, runs and styled-text arrays share (textAlign, textFont, textHeight, textSize and
// textStyle). The weight sits in bits 0-3, the width in bits 4-7; 0x55 is plain.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"

class RyExecContext;

enum : uint16_t
{
    kRyTextStylePlain = 0x55,
    kRyTextStyleItalic = 0x100,
    kRyTextStyleOblique = 0x200,
    kRyTextStyleBox = 0x400,
    kRyTextStyleThreeDBox = 0x800,
    kRyTextStyleUnderline = 0x1000,
    kRyTextStyleStrikeout = 0x2000,
    kRyTextStyleLink = 0x4000,
};

// The alignment bits of a field's or paragraph's flags that textAlign reads and writes.
enum : uint32_t
{
    kRyTextAlignCenter = 0x200,
    kRyTextAlignRight = 0x400,
    kRyTextAlignJustify = 0x600,
    kRyTextAlignMask = 0x600,
};

// The style indices of the array form: 1 bold, 2 condensed, 3 expanded, 4 italic, 5 oblique,
// 6 box, 7 threedbox, 8 underline, 9 strikeout, 10 link.
enum : uint32_t
{
    kRyTextStyleIndexBold = 1,
    kRyTextStyleIndexCondensed = 2,
    kRyTextStyleIndexExpanded = 3,
    kRyTextStyleIndexItalic = 4,
    kRyTextStyleIndexLink = 10,
};

uint16_t RyTextStyleGetWeight(uint16_t style);
uint16_t RyTextStyleGetWidth(uint16_t style);
// "undefined" for an index past the ten names.
const char *RyTextStyleGetWeightName(uint16_t style);
const char *RyTextStyleGetWidthName(uint16_t style);
// "italic", else "oblique", else the empty text.
const char *RyTextStyleGetSlantName(uint16_t style);

// Each sets only its own part of the style from a name compared ignoring case; an unknown name
// gives false and changes nothing.
[[nodiscard]] bool RyTextStyleSetWeightByName(uint16_t &x_style, RyStringRef name);
[[nodiscard]] bool RyTextStyleSetWidthByName(uint16_t &x_style, RyStringRef name);
[[nodiscard]] bool RyTextStyleSetSlantByName(uint16_t &x_style, RyStringRef name);

// The style index of a name ("group" is "link"); any other name records error 346 with the name.
[[nodiscard]] bool RyTextStyleParseStyleName(RyExecContext &context, RyStringRef name,
                                             uint32_t &r_index);
// Sets or clears what an index stands for: bold clears to medium, the widths to normal. Other
// indices change nothing.
void RyTextStyleSetStyleIndex(uint16_t &x_style, uint32_t index, bool set);
bool RyTextStyleTestStyleIndex(uint16_t style, uint32_t index);

// The text style from its comma list: the empty text is 0; otherwise items apply in turn to
// plain, leading spaces skipped. An unknown item records 346 with the whole text as hint and
// leaves r_style as it was.
[[nodiscard]] bool RyTextStyleParse(RyExecContext &context, RyStringRef text, uint16_t &r_style);
// "plain" for 0x55, else the set parts in a fixed order.
[[nodiscard]] bool RyTextStyleFormat(uint16_t style, RyStringRef &r_text);

// The values the font properties' text forms read and write. The font name is the caller's to
// release once parsing has set it.
struct RyFontPropertyValues
{
    uint32_t align_flags;
    RyStringRef font_name;
    uint16_t text_height;
    uint16_t text_size;
    uint16_t style;
};

// Parses the text of one of the five font properties into its value; other property ids are
// accepted and change nothing. A bad value records 342 (textAlign), 346 (textStyle), 362
// (textHeight) or 363 (textSize) and gives false.
[[nodiscard]] bool RyFontPropertyParse(RyExecContext &context, uint32_t property, RyStringRef text,
                                       RyFontPropertyValues &x_values);
// The text of one of the five; for any other id true, r_text untouched.
[[nodiscard]] bool RyFontPropertyFormat(uint32_t property, const RyFontPropertyValues &values,
                                        RyStringRef &r_text);
