// Styled-text arrays: a field's text as scripts see it styled, a sequence of paragraph arrays
// ("style", "metadata", "runs"), each run an array of "text", "metadata" and "style". The
// export walks the text once; the import builds a new paragraph list, skipping what it does
// not understand, and never fails on ill-formed arrays.
#pragma once

#include <cstdint>

#include "foundation/collections/array.h"
#include "objects/object/dlist_node.h"

class RyField;
class RyParagraph;

// The array of [start, end) of the list whose head is first; formatted adds a vertical tab at
// every soft line end, effective writes what a paragraph or run inherits. False, r_array
// untouched, when memory ran out.
[[nodiscard]] bool RyFieldExportStyledText(const RyField &field, RyParagraph *first, uint32_t start,
                                           uint32_t end, bool formatted, bool effective,
                                           RyArrayRef &r_array);

// Nested sequences deeper than this are skipped, so that a hostile array cannot exhaust the
// stack.
constexpr uint32_t kRyStyledTextMaximumDepth = 64;

// A paragraph list of the field's own read from the array; null when the array is not a
// sequence, when no paragraph came of it or when memory ran out.
RyDListNode *RyImportStyledTextArray(RyField &field, RyArrayRef array);
