// Chunks of strings for the character and code-unit modules. Stores work on a mutable copy
// and replace the target only when the whole change worked. Searches are exact and run in
// code units; a character answer counts the clusters before the match.
#include "modules/text/text_chunks.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_index.h"
#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "modules/common/library_chunks.h"
#include "modules/common/library_targets.h"

namespace
{

RyLibraryChunkUnit Unit(bool characters)
{
    return characters ? RyLibraryChunkUnit::Character : RyLibraryChunkUnit::Codeunit;
}

// Unit positions [start, start + count) as code units.
bool ToCodeunits(bool characters, RyStringRef target, uint32_t start, uint32_t count,
                 RyRange &r_range)
{
    if (!characters)
    {
        r_range = {start, count};
        return true;
    }
    return RyStringMapGraphemeIndices(target, {start, count}, r_range);
}

bool Resolve(bool characters, RyStringRef target, int32_t first, int32_t last, RyRange &r_range)
{
    uint32_t start, count;
    return RyLibraryResolveRange(Unit(characters), RyValueOf(target), first, last, start, count) &&
           ToCodeunits(characters, target, start, count, r_range);
}

// The unit boundary as a code-unit offset.
bool Boundary(bool characters, RyStringRef target, uint32_t boundary, uint32_t &r_offset)
{
    RyRange range;
    if (!ToCodeunits(characters, target, 0, boundary, range)) return false;
    r_offset = range.offset + range.length;
    return true;
}

} // namespace

bool RyTextFetch(bool characters, int32_t first, int32_t last, RyStringRef target,
                 RyStringRef &r_output)
{
    RyRange range;
    return Resolve(characters, target, first, last, range) &&
           RyStringCopySubstring(target, range, r_output);
}

bool RyTextStore(bool characters, RyStringRef value, int32_t first, int32_t last,
                 RyStringRef &x_target)
{
    RyRange range;
    return Resolve(characters, x_target, first, last, range) &&
           RyLibraryChangeTarget(x_target, [&](RyStringRef string)
                                 { return RyStringReplace(string, range, value); });
}

bool RyTextCount(bool characters, RyStringRef target, uint32_t &r_output)
{
    r_output = RyLibraryChunkCount(Unit(characters), RyValueOf(target));
    return true;
}

bool RyTextOffset(bool characters, RyTextSearch search, bool is_last, RyStringRef needle,
                  int32_t position, RyStringRef target, uint32_t &r_output)
{
    uint32_t from = 0, to = RyStringGetLength(target);
    uint32_t boundary;
    bool last = is_last;
    switch (search)
    {
    case RyTextSearch::Whole:
        break;
    case RyTextSearch::After:
        if (!RyLibraryResolveAfter(Unit(characters), RyValueOf(target), position, boundary) ||
            !Boundary(characters, target, boundary, from))
            return false;
        break;
    case RyTextSearch::Before:
        // Backwards from the position: the nearest occurrence unless the first is asked for.
        if (!RyLibraryResolveBefore(Unit(characters), RyValueOf(target), position, boundary) ||
            !Boundary(characters, target, boundary, to))
            return false;
        last = !is_last;
        break;
    }
    r_output = 0;
    uint32_t index;
    if (!characters && !last && search != RyTextSearch::Before)
    {
        // Forwards to the end in code units, as compiled code mostly asks.
        if (RyStringGetLength(needle) != 0 &&
            RyStringFirstIndexOfUnitsFrom(target, needle, from, index))
            r_output = index + 1;
        return true;
    }
    if (RyStringGetLength(needle) == 0 || to <= from ||
        !(last ? RyStringLastIndexOfStringInRange(target, needle, {from, to - from},
                                                  kRyStringOptionExact, index)
               : RyStringFirstIndexOfStringInRange(target, needle, {from, to - from},
                                                   kRyStringOptionExact, index)))
        return true;
    if (!characters)
    {
        r_output = index + 1;
        return true;
    }
    RyRange before;
    if (!RyStringUnmapGraphemeIndices(target, {0, index}, before)) return false;
    r_output = before.length + 1;
    return true;
}

// The iterator is the code-unit offset of the next unit; a character runs to the next cluster
// boundary, found in what is left of the string.
bool RyTextStep(bool characters, uint32_t &x_iterator, RyStringRef &r_iterand, RyStringRef target)
{
    uint32_t length = RyStringGetLength(target);
    if (x_iterator >= length) return false;
    RyRange range = {x_iterator, 1};
    if (characters)
    {
        RyRange cluster;
        RyOwned<RyString> tail;
        if (!RyStringCopySubstring(target, {x_iterator, length - x_iterator}, tail.out()) ||
            !RyStringMapGraphemeIndices(tail, {0, 1}, cluster))
            return false;
        range.length = cluster.length > 0 ? cluster.length : 1;
    }
    RyStringRef unit;
    if (!RyStringCopySubstring(target, range, unit)) return false;
    r_iterand = unit;
    x_iterator += range.length;
    return true;
}
