// The bidirectional algorithm: the paragraph direction by the first strong
// character, and the resolved embedding level of every UTF-16 unit of a paragraph (UAX #9 rules
// P2, P3, X1 to X10, W1 to W7, N1, N2, I1 and I2; no bracket pairs, no reordering).
#pragma once

#include "foundation/api.h"

// Bidirectional classes, ICU's numbers (the Bidi_Class property).
enum RyBidiClass : uint8_t
{
    kRyBidiL = 0,
    kRyBidiR = 1,
    kRyBidiEN = 2,
    kRyBidiES = 3,
    kRyBidiET = 4,
    kRyBidiAN = 5,
    kRyBidiCS = 6,
    kRyBidiB = 7,
    kRyBidiS = 8,
    kRyBidiWS = 9,
    kRyBidiON = 10,
    kRyBidiLRE = 11,
    kRyBidiLRO = 12,
    kRyBidiAL = 13,
    kRyBidiRLE = 14,
    kRyBidiRLO = 15,
    kRyBidiPDF = 16,
    kRyBidiNSM = 17,
    kRyBidiBN = 18,
    kRyBidiFSI = 19,
    kRyBidiLRI = 20,
    kRyBidiRLI = 21,
    kRyBidiPDI = 22,
};

// Whether the first strong character from the index on, outside isolates, is R or AL.
RY_API [[nodiscard]] bool RyBidiFirstStrongIsRightToLeft(RyStringRef string, uint32_t start_index);

// One resolved level per UTF-16 unit, in a new array the caller frees with RyMemoryDeallocate.
// The paragraph level is 0, 1, or -1 for the first strong character's direction.
RY_API [[nodiscard]] bool RyBidiComputeLevels(RyStringRef string, int32_t paragraph_level,
                                              uint8_t *&r_levels, uint32_t &r_count);
