// A text shaped once, kept as the advance of each cluster, for measuring many pieces of it: a
// field fitting words into lines asks the width of every word, and shaping each word on its own
// costs several times shaping the run. A piece is answered from the kept advances only where
// they give exactly what RyGMeasureText gives the piece alone (the same shaping pieces, faces,
// scripts and directions, cuts the shaper calls safe, and sums that float arithmetic adds
// exactly); any other piece is left to be measured alone.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/text.h"

enum : uint8_t
{
    // A piece may begin or end before the unit (or at the end, one past the last unit).
    kRyGTextAdvanceCut = 1,
    // The unit begins a shaping piece of the whole.
    kRyGTextAdvancePieceStart = 4,
    // The unit's shaping piece holds no character of a script of its own.
    kRyGTextAdvanceNeutralPiece = 8,
    // The unit cannot be answered for: shaped in another face than the font's own, or in a
    // cluster with a glyph moving back.
    kRyGTextAdvanceUnknown = 16,
};

struct RyGTextAdvances
{
    // Per code unit and one past the end: the advances in font units of the clusters that
    // begin before the unit, summed; a cluster's advance is its glyphs', counted at its first
    // unit.
    std::vector<int64_t> sums;
    // Per code unit, and one past the end: the bits above.
    std::vector<uint8_t> flags;
    // Per code unit and one past the end: how many of the units before it no piece may hold
    // past its first unit (unknown ones, starts of shaping pieces, and in a right-to-left text
    // spaces).
    std::vector<uint32_t> barriers;
    // The text is one right-to-left run of letters and spaces; a piece alone then shapes its
    // leading space apart, left to right.
    bool right_to_left = false;
    // A lone space's advance in font units, shaped alone as such a piece is; -1 when the font
    // has none.
    int32_t space = -1;
    // Pixels per font unit, as shaping scales each advance, and the odd whole number it is a
    // power of two times: sums stay exact while their units times it stay below 2^24.
    float scale = 0;
    int64_t scale_odd = 0;
};

// Shapes the units once in the font. False, with nothing to answer from, for an empty text, a
// text holding a hard line break or runs of both directions, a scale no sum of advances stays
// exact under, or a failure of the font machinery.
RY_API bool RyGTextAdvancesCreate(const char16_t *text, uint32_t units, const RyGFont &font,
                                  RyGTextAdvances &r_advances);

// The width RyGMeasureText gives text[start, end) alone, when the kept advances stand for it;
// false when the piece must be measured alone. text is the one the advances were made from.
// Costs the same whatever the piece's length, but for looking for a letter of a script of its
// own, which a word holds at its start.
RY_API bool RyGTextAdvancesMeasure(const RyGTextAdvances &advances, const char16_t *text,
                                   uint32_t start, uint32_t end, float &r_width);
