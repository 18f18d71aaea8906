// "the" and a drag or clipboard data property, as "the keys of" and "is among the keys of"
// read them.
#pragma once

#include <cstdint>

class RyTokenScanner;

// At "the" followed by dragData, clipboardData, rawClipboardData, rawDragData,
// fullClipboardData or fullDragData: both words are read and the answer is the property's id.
// At "the" and any other word: both read, -1. Anywhere else: nothing read, 0.
int32_t RyReadDataPropertyWord(RyTokenScanner &scanner);
