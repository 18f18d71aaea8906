// Chunk positions of the builtin library modules, shared by bytes, code units, characters and
// list elements. Positions count from 1 and negative ones from the end (−1 the last); a range
// is resolved strictly, and one that cannot be resolved throws "chunk index out of range". A
// range whose last index lies before its first is empty, at its start. The answers are in the
// unit itself: characters in graphemes, which the character handlers map to code units.
#pragma once

#include "foundation/api.h"

enum class RyLibraryChunkUnit
{
    Byte,
    Codeunit,
    Character,
    Element,
};

// The value is data for bytes, a string for code units and characters, a proper list for
// elements. The start never lies past the end, so an empty range can be stored into.
RY_API [[nodiscard]] bool RyLibraryResolveRange(RyLibraryChunkUnit unit, RyValueRef value,
                                                int32_t first, int32_t last, uint32_t &r_start,
                                                uint32_t &r_count);
RY_API [[nodiscard]] bool RyLibraryResolveIndex(RyLibraryChunkUnit unit, RyValueRef value,
                                                int32_t index, uint32_t &r_start,
                                                uint32_t &r_count);
// The positions that searches and inserts go after or before: after index 0 is the very
// beginning, before index N + 1 the very end. The answer is the boundary between units.
RY_API [[nodiscard]] bool RyLibraryResolveAfter(RyLibraryChunkUnit unit, RyValueRef value,
                                                int32_t index, uint32_t &r_boundary);
RY_API [[nodiscard]] bool RyLibraryResolveBefore(RyLibraryChunkUnit unit, RyValueRef value,
                                                 int32_t index, uint32_t &r_boundary);
RY_API uint32_t RyLibraryChunkCount(RyLibraryChunkUnit unit, RyValueRef value);
