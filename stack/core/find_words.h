// The words a find looks for: the modes that find words (normal, words, characters) look for
// each word of the text wherever it is on the card; the others look for the whole text.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"

// The text cut at white space (runs of it, and at its ends, skipped) for find modes 1, 3 and 4;
// for every other mode, and for a text of no word, the whole text alone. Empty when a string
// could not be made.
std::vector<RyOwned<RyString>> RyFindSplitWords(RyStringRef text, uint32_t mode);
