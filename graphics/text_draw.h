// Drawing one line of text and learning its advance from the same layout. A caller that moves
// a pen after each piece it draws would otherwise measure the piece as well, shaping it a second
// time whenever the width cache does not already hold it.
#pragma once

#include "graphics/text.h"

// Draws as RyGContextDrawPlatformText does and puts in r_width the advance of the whole text,
// trailing white space included, which is what RyGMeasurePlatformText answers for it. False,
// with nothing drawn and r_width untouched, when the context is not valid or the text could
// not be laid out.
RY_API bool RyGContextDrawPlatformTextMeasured(RyGContextRef context, const char16_t *text,
                                               uint32_t byte_length, RyGPoint location,
                                               const RyGFont &font, bool right_to_left,
                                               float &r_width);
