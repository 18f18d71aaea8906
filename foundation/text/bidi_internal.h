// The bidirectional algorithm over a run of classes, for the tests of the algorithm itself.
#pragma once

#include <cstdint>

// Resolves the levels of a paragraph given as one bidirectional class per unit (rewritten as the
// rules go) at a paragraph level of 0 or 1. The levels need not be cleared first.
bool RyBidiResolveClasses(uint8_t *classes, uint32_t count, uint8_t paragraph, uint8_t *levels);

// Rules P2 and P3 over classes: 1 when the first strong class outside isolates is R or AL.
uint8_t RyBidiParagraphLevelOfClasses(const uint8_t *classes, uint32_t count);
