// A hashed index over the keyword tables, for the parsers' hot path: every word of a script is
// looked up at least once, most of them in the factor table of over a thousand rows. It finds
// exactly the row the binary search over the sorted table finds.
#pragma once

#include <cstdint>

#include "script/keyword_tables.h"

// The row of a native word in a table, caselessly; null when the word is not in it.
const RyKeywordRow *RyKeywordIndexLookup(RyKeywordTableIndex table, const char *word,
                                         uint32_t length);
