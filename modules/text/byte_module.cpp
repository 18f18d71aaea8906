// The byte module. Stores and deletes work on a mutable copy of the target and hand it over
// only when the whole change worked, so a refused position or a failed allocation leaves the
// target as it was.
#include "modules/text/byte_module.h"
#include "foundation/collections/data.h"
#include "foundation/strings/strings.h"
#include "foundation/system/system.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "modules/common/library_chunks.h"
#include "modules/common/library_targets.h"

namespace
{

// Reads, changes and searches data by byte position. Callers' signed positions are first resolved,
// with this unit, into a zero-based start and a count; the fetch and store helpers then work on
// those. Fetches, stores and deletes of one byte, a range, the first or the last byte all pass
// through the same two range helpers, so position rules stay in one place. Searches share one
// routine too, which reports a 1-based offset or 0.
constexpr RyLibraryChunkUnit kBytes = RyLibraryChunkUnit::Byte;

bool Fetch(RyDataRef target, uint32_t start, uint32_t count, RyDataRef &r_output)
{
    return RyDataCopyRange(target, {start, count}, r_output);
}

// The value need not be as long as the range it replaces, so the target can grow or shrink; the
// deletes rely on this.
bool Store(RyDataRef value, uint32_t start, uint32_t count, RyDataRef &x_target)
{
    return RyLibraryChangeTarget(x_target,
                                 [&](RyDataRef data) {
                                     // Works on the mutable data passed in, not on the target,
                                     // which still holds its old value at this point.
                                     return RyDataReplace(data, {start, count}, value);
                                 });
}

bool StoreRange(RyDataRef value, int32_t first, int32_t last, RyDataRef &x_target)
{
    uint32_t start, count;
    // The resolver must succeed before start and count hold anything, so the order of the two
    // calls matters. A refused position ends here with the target untouched.
    return RyLibraryResolveRange(kBytes, RyValueOf(x_target), first, last, start, count) &&
           Store(value, start, count, x_target);
}

bool FetchRange(int32_t first, int32_t last, RyDataRef target, RyDataRef &r_output)
{
    uint32_t start, count;
    return RyLibraryResolveRange(kBytes, RyValueOf(target), first, last, start, count) &&
           Fetch(target, start, count, r_output);
}

// Searches [from, to) of the target, answering the 1-based offset from the target's start.
bool Search(RyDataRef target, RyDataRef needle, uint32_t from, uint32_t to, bool last,
            uint32_t &r_output)
{
    // Zero means not found. It is set first so that an empty needle, an empty stretch or a failed
    // search all succeed with that answer.
    r_output = 0;
    if (RyDataIsEmpty(needle) || to <= from) return true;
    uint32_t offset;
    // The early return above guarantees that to is greater than from, so this unsigned subtraction
    // cannot wrap.
    RyRange range = {from, to - from};
    // The offset found counts from the start of the range, so from is added back, and 1 more makes
    // it 1-based. Searching "abcabc" for "a" from 2 finds it at index 3, which is offset 1 in the
    // range, and answers 2 + 1 + 1 = 4.
    if (last ? RyDataLastIndexOf(target, needle, range, offset)
             : RyDataFirstIndexOf(target, needle, range, offset))
        r_output = from + offset + 1;
    return true;
}

} // namespace

bool RyByteEvalNumberOfBytesIn(RyDataRef target, uint32_t &r_output)
{
    r_output = RyDataGetLength(target);
    return true;
}

bool RyByteEvalOffsetOfBytes(bool is_last, RyDataRef needle, RyDataRef target, uint32_t &r_output)
{
    return Search(target, needle, 0, RyDataGetLength(target), is_last, r_output);
}

bool RyByteEvalOffsetOfBytesBefore(bool is_last, RyDataRef needle, int32_t before, RyDataRef target,
                                   uint32_t &r_output)
{
    // A position of 0 skips the resolver and leaves the boundary at the target's length, so the
    // whole target is searched.
    uint32_t boundary = RyDataGetLength(target);
    if (before != 0 && !RyLibraryResolveBefore(kBytes, RyValueOf(target), before, boundary))
        return false;
    return Search(target, needle, 0, boundary, !is_last, r_output);
}

bool RyByteEvalOffsetOfBytesAfter(bool is_last, RyDataRef needle, int32_t after, RyDataRef target,
                                  uint32_t &r_output)
{
    // Left unset because the search that reads it runs only when the resolver has succeeded.
    uint32_t boundary;
    return RyLibraryResolveAfter(kBytes, RyValueOf(target), after, boundary) &&
           Search(target, needle, boundary, RyDataGetLength(target), is_last, r_output);
}

bool RyByteEvalContainsBytes(RyDataRef subject, RyDataRef needle, bool &r_output)
{
    r_output = RyDataContains(subject, needle);
    return true;
}

bool RyByteEvalBeginsWithBytes(RyDataRef subject, RyDataRef needle, bool &r_output)
{
    r_output = RyDataBeginsWith(subject, needle);
    return true;
}

bool RyByteEvalEndsWithBytes(RyDataRef subject, RyDataRef needle, bool &r_output)
{
    r_output = RyDataEndsWith(subject, needle);
    return true;
}

bool RyByteFetchByteOf(int32_t index, RyDataRef target, RyDataRef &r_output)
{
    // A single byte is a range whose two ends are the same position.
    return FetchRange(index, index, target, r_output);
}

bool RyByteStoreByteOf(RyDataRef value, int32_t index, RyDataRef &x_target)
{
    return StoreRange(value, index, index, x_target);
}

bool RyByteFetchByteRangeOf(int32_t first, int32_t last, RyDataRef target, RyDataRef &r_output)
{
    return FetchRange(first, last, target, r_output);
}

bool RyByteStoreByteRangeOf(RyDataRef value, int32_t first, int32_t last, RyDataRef &x_target)
{
    return StoreRange(value, first, last, x_target);
}

bool RyByteFetchFirstByteOf(RyDataRef target, RyDataRef &r_output)
{
    return FetchRange(1, 1, target, r_output);
}

bool RyByteStoreFirstByteOf(RyDataRef value, RyDataRef &x_target)
{
    return StoreRange(value, 1, 1, x_target);
}

bool RyByteFetchLastByteOf(RyDataRef target, RyDataRef &r_output)
{
    // Position -1 stands for the last byte, as 1 stands for the first, so the length is not needed
    // here.
    return FetchRange(-1, -1, target, r_output);
}

bool RyByteStoreLastByteOf(RyDataRef value, RyDataRef &x_target)
{
    return StoreRange(value, -1, -1, x_target);
}

bool RyByteExecDeleteByteOf(int32_t index, RyDataRef &x_target)
{
    // Deleting is storing the empty data over the range, so it follows the same position rules and
    // the same all-or-nothing change as a store.
    return StoreRange(kRyEmptyData, index, index, x_target);
}

bool RyByteExecDeleteByteRangeOf(int32_t first, int32_t last, RyDataRef &x_target)
{
    return StoreRange(kRyEmptyData, first, last, x_target);
}

bool RyByteExecDeleteLastByteOf(RyDataRef &x_target)
{
    return StoreRange(kRyEmptyData, -1, -1, x_target);
}

bool RyByteExecDeleteFirstByteOf(RyDataRef &x_target)
{
    return StoreRange(kRyEmptyData, 1, 1, x_target);
}

// The iterator is the zero-based index of the next byte, so a loop has to start it at 0. For two
// bytes it goes from 0 to 1 to 2, and the third call returns false. A failed fetch returns false
// as well, so false alone does not tell the end of the data from an error.
bool RyByteRepeatForEachByte(uint32_t &x_iterator, RyDataRef &r_iterand, RyDataRef target)
{
    if (x_iterator >= RyDataGetLength(target)) return false;
    RyDataRef byte;
    if (!Fetch(target, x_iterator, 1, byte)) return false;
    r_iterand = byte;
    // Advanced only after the byte was fetched, so a failure leaves both the position and the
    // iterand unchanged.
    x_iterator++;
    return true;
}

// Chunk positions are 32-bit signed, so a data value longer than that could not be addressed.
bool RyDataExecRandomBytes(uint32_t count, RyDataRef &r_output)
{
    // INT32_MAX itself is still accepted; anything above it is refused before random bytes are
    // requested.
    if (count > uint32_t(INT32_MAX)) return RyErrorThrowOutOfMemory();
    return RySRandomData(count, r_output);
}

bool RyByteEvalByteWithCode(uint32_t code, RyDataRef &r_output)
{
    // Codes 0 to 255 pass. Without this check the cast below would wrap, turning 256 into 0.
    if (code > 255) return RyErrorThrowGeneric(RySTR("overflow in byte operation"));
    uint8_t byte = uint8_t(code);
    return RyDataCreateWithBytes(&byte, 1, r_output);
}

bool RyByteEvalCodeOfByte(RyDataRef byte, uint32_t &r_output)
{
    // Refuses empty data as well as longer data, so index 0 below always exists.
    if (RyDataGetLength(byte) != 1) return RyErrorThrowGeneric(RySTR("not a single byte"));
    r_output = RyDataGetByteAtIndex(byte, 0);
    return true;
}

bool RyDataExecReverseBytesOf(RyDataRef &x_target)
{
    // The reversal happens in place on the mutable data it is given, and the target is replaced
    // only if that works.
    return RyLibraryChangeTarget(x_target, [](RyDataRef data) { return RyDataReverse(data); });
}
