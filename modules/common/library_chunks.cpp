// Chunk positions of the builtin library modules, over the foundation's extent resolvers. The
// resolvers answer a start past the end for a reversed range there ("byte 9 to 1" of three
// bytes); it is brought back to the end so that no store inserts beyond the value.
#include "modules/common/library_chunks.h"
#include "foundation/strings/strings.h"
#include "foundation/text/text_chunk.h"
#include "foundation/values/error.h"

namespace
{

RyExtentsCountCallback Counter(RyLibraryChunkUnit unit)
{
    switch (unit)
    {
    case RyLibraryChunkUnit::Byte:
        return RyExtentsCountBytes;
    case RyLibraryChunkUnit::Codeunit:
        return RyExtentsCountCodeunits;
    case RyLibraryChunkUnit::Character:
        return RyExtentsCountGraphemes;
    case RyLibraryChunkUnit::Element:
        break;
    }
    return RyExtentsCountElements;
}

bool OutOfRange()
{
    return RyErrorThrowGeneric(RySTR("chunk index out of range"));
}

// The units of the value, counted once: every strict check asks for them, and a range is held
// to them afterwards.
struct KnownTotal
{
    int64_t total;
    int64_t operator()() const { return total; }
};

} // namespace

uint32_t RyLibraryChunkCount(RyLibraryChunkUnit unit, RyValueRef value)
{
    return Counter(unit)(value, nullptr);
}

bool RyLibraryResolveRange(RyLibraryChunkUnit unit, RyValueRef value, int32_t first, int32_t last,
                           uint32_t &r_start, uint32_t &r_count)
{
    uint32_t total = RyLibraryChunkCount(unit, value);
    uint32_t start, count;
    if (!RyExtentsResolveRangeOver(true, false, false, first, last,
                                   KnownTotal{RyExtentsClampTotal(total)}, start, count))
        return OutOfRange();
    r_start = start < total ? start : total;
    r_count = count;
    return true;
}

bool RyLibraryResolveIndex(RyLibraryChunkUnit unit, RyValueRef value, int32_t index,
                           uint32_t &r_start, uint32_t &r_count)
{
    return RyLibraryResolveRange(unit, value, index, index, r_start, r_count);
}

bool RyLibraryResolveAfter(RyLibraryChunkUnit unit, RyValueRef value, int32_t index,
                           uint32_t &r_boundary)
{
    uint32_t start, count;
    if (!RyExtentsResolveIndexOver(
            true, true, false, index,
            KnownTotal{RyExtentsClampTotal(RyLibraryChunkCount(unit, value))}, start, count))
        return OutOfRange();
    r_boundary = start + count;
    return true;
}

bool RyLibraryResolveBefore(RyLibraryChunkUnit unit, RyValueRef value, int32_t index,
                            uint32_t &r_boundary)
{
    uint32_t start, count;
    if (!RyExtentsResolveIndexOver(
            true, false, true, index,
            KnownTotal{RyExtentsClampTotal(RyLibraryChunkCount(unit, value))}, start, count))
        return OutOfRange();
    r_boundary = start;
    return true;
}
