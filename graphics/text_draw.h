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

// Between opening and closing a batch on a context, text drawn into it by the calls above is
// gathered instead of drawn, each piece placed and measured as it would have been, and closing
// draws all of it at once: a line drawn as many pieces (a pen moved along it by each piece's
// advance) then costs the back end one draw, with one call for each stretch of one face. Nothing
// else may be drawn into the context while the batch is open. A target that keeps text (a
// document page) draws each piece at once as before. Batches nest: only the outermost gathers
// and draws, and text drawn meanwhile into another context is drawn at once.
RY_API void RyGContextBeginTextBatch(RyGContextRef context);
RY_API void RyGContextEndTextBatch(RyGContextRef context);
