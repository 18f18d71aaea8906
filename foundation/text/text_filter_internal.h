// What the text filters and the comparison fast paths need to know about single code points:
// their simple case folding, and whether normalisation may treat the text before them apart
// from the text from them on. Caseless normalised text is decomposed, folded and composed
// again, so that a mark that folds to a letter (U+0345 to U+03B9) no longer stops a base
// character from matching its decomposed form; a segment boundary must survive all three.
//
// The classes of UTF-16 units are looked up in a table that fills 256 units at a time on first
// use, so a text in one script costs a few hundred classifications at most.
#pragma once

#include <cstdint>

enum RyTextUnitClass : uint32_t
{
    // The low 16 bits hold the unit's simple case folding when it is one unit.
    kRyTextUnitFoldMask = 0xFFFF,
    kRyTextUnitFoldsToOneUnit = 1u << 16,
    // A starter that is its own normal form and never combines with what precedes it: NFC may
    // treat the text before it apart from the text from it on.
    kRyTextUnitStartsSegment = 1u << 17,
    // The same for text that is decomposed, folded and composed again.
    kRyTextUnitStartsCaselessSegment = 1u << 18,
    // Decomposed, folded and composed again on its own, the unit gives its folding alone.
    kRyTextUnitPlainWhenFolded = 1u << 19,
    kRyTextUnitClassified = 1u << 20,
};

// Zero for the units whose block is not classified yet.
extern uint32_t g_ry_text_unit_classes[0x10000];

uint32_t RyTextUnitClassifyBlock(char16_t unit);

inline uint32_t RyTextUnitGetClass(char16_t unit)
{
    uint32_t found = g_ry_text_unit_classes[unit];
    return found != 0 ? found : RyTextUnitClassifyBlock(unit);
}

// The same classes for any code point, the folding left out.
bool RyTextCodepointStartsSegment(uint32_t codepoint);
bool RyTextCodepointStartsCaselessSegment(uint32_t codepoint);

// Decomposes the units, folds each code point and composes the result again (NFD, simple case
// folding, NFC), into the output; false when the output, or the room the steps take on the
// way, is too small.
bool RyTextFoldAndNormalise(const char16_t *units, uint32_t count, char16_t *r_output,
                            uint32_t capacity, uint32_t &r_length);
