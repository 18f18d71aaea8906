// Data values as byte buffers. A mutable buffer grows in 64-byte steps; an immutable one holds
// exactly its bytes and is shared by the mutable values copied from it until they are written.
#include "foundation/collections/data_internal.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "foundation/strings/format.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/hash.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"

// Stores byte strings as reference-counted values and copies their bytes as late as it can.
// Readers reach the bytes through Storage, which follows at most one link from a sharing value to
// the immutable value that owns the buffer. Copying a mutable value moves its buffer into such an
// owner, so later copies add references instead of bytes. Writers first call MakeDirect to get a
// buffer of their own, and most edits then pass through ReplaceWithBytes. RyDataInitialize has to
// run before the rest, because the empty value and the one-byte values are handed out as shared
// objects.
RyDataRef kRyEmptyData = nullptr;

namespace
{

// Has to stay a power of two, because RoundedCapacity rounds by masking off the low bits.
constexpr uint32_t kGrowthStep = 64;

// The one-byte values that byte-wise access hands out without allocating.
RyDataRef s_single_bytes[256] = {};

bool IsShared(const RyData *data)
{
    return (data->flags & kRyDataFlagShared) != 0;
}

bool IsMutable(const RyData *data)
{
    return (data->flags & kRyDataFlagMutable) != 0;
}

// The value that holds the bytes: the one a shared value reads, else the value itself.
const RyData *Storage(const RyData *data)
{
    // One step is enough: a value is only made to share an immutable owner, and an immutable value
    // here holds its bytes directly.
    return IsShared(data) ? data->shared : data;
}

void CopyBytes(uint8_t *destination, const uint8_t *source, uint32_t count)
{
    // An empty value may have a null buffer, and memcpy must not be given a null pointer even for
    // zero bytes.
    if (count != 0) std::memcpy(destination, source, count);
}

// The count rounded up to the growth step, or the count itself where that would overflow.
uint32_t RoundedCapacity(uint32_t count)
{
    // The sum is taken in 64 bits so that it cannot wrap. A count of 0 gives 0, 1 gives 64, 64
    // stays 64 and 65 gives 128; 4294967290 would round to 4294967296, so that count is used
    // unrounded.
    uint64_t rounded = (uint64_t(count) + kGrowthStep - 1) & ~uint64_t(kGrowthStep - 1);
    return rounded > UINT32_MAX ? count : uint32_t(rounded);
}

// A new immutable value around a buffer that it then owns.
bool CreateDirect(uint8_t *buffer, uint32_t count, RyDataRef &r_data)
{
    // On failure the buffer still belongs to the caller, who must free it or keep it.
    RyDataRef data;
    if (!RyValueAllocate(kRyValueTypeCodeData, data)) return false;
    data->direct.count = count;
    data->buffer = buffer;
    r_data = data;
    return true;
}

// Gives a shared value bytes of its own before it is written.
bool MakeDirect(RyDataRef data)
{
    // Also the reason writers call this before they touch direct.count or buffer: until then those
    // fields do not describe the bytes of a sharing value.
    if (!IsShared(data)) return true;
    RyDataRef source = data->shared;
    uint32_t count = source->direct.count;
    uint32_t capacity = count;
    uint8_t *buffer = nullptr;
    // A uniqued source keeps its bytes: the uniquing table finds it again by their hash.
    if (source->references == 1 && (source->flags & kRyValueFlagUniqued) == 0)
    {
        // With no other holder, the source's buffer is taken over without a copy. The source is
        // emptied so that the release below does not free the bytes. An immutable source has
        // capacity 0, which passes to the target and makes OpenGap reallocate at the next growth.
        buffer = source->buffer;
        capacity = source->direct.capacity;
        source->buffer = nullptr;
        source->direct.count = 0;
        source->direct.capacity = 0;
    }
    else if (count != 0)
    {
        void *copy;
        // Nothing in the target has changed yet, so if this fails it goes on sharing the source.
        if (!RyMemoryAllocateCopy(source->buffer, count, copy)) return false;
        buffer = static_cast<uint8_t *>(copy);
    }
    // The reference is dropped only after the bytes have been taken or copied, since this may
    // destroy the source.
    RyValueRelease(source);
    data->direct.count = count;
    data->direct.capacity = capacity;
    data->buffer = buffer;
    data->flags &= ~kRyDataFlagShared;
    return true;
}

// Opens a gap of extra bytes at a position of a direct value; the caller writes them.
bool OpenGap(RyDataRef data, uint32_t position, uint32_t extra)
{
    uint32_t count = data->direct.count;
    // Compared by subtraction, because count + extra could wrap and pass as a small size.
    if (extra > UINT32_MAX - count) return RyErrorThrowOutOfMemory();
    uint32_t needed = count + extra;
    // Capacity 0 marks a buffer of exactly count bytes with no spare room, not necessarily an
    // empty one. For example, 100 bytes at capacity 0 plus 5 more reallocate to 128.
    if (data->direct.capacity == 0 || data->direct.capacity < needed)
    {
        uint32_t capacity = RoundedCapacity(needed);
        void *block;
        if (!RyMemoryReallocate(data->buffer, capacity, block)) return false;
        data->buffer = static_cast<uint8_t *>(block);
        data->direct.capacity = capacity;
    }
    // The tail moves up by extra bytes and may overlap its old place, hence memmove. With 10
    // bytes, position 3 and extra 2, bytes 3 to 9 go to 5 to 11, and bytes 3 and 4 are left for
    // the caller to fill.
    std::memmove(data->buffer + position + extra, data->buffer + position, count - position);
    data->direct.count = needed;
    return true;
}

// Trims a mutable direct value's buffer to exactly its bytes, as an immutable value holds them.
bool ShrinkToFit(RyDataRef data)
{
    uint32_t count = data->direct.count;
    if (count == 0)
    {
        RyMemoryDeallocate(data->buffer);
        data->buffer = nullptr;
    }
    else if (data->direct.capacity > count)
    {
        void *block;
        if (!RyMemoryReallocate(data->buffer, count, block)) return false;
        data->buffer = static_cast<uint8_t *>(block);
    }
    // Capacity 0 is how an exactly fitting buffer is recorded, so the value can become immutable,
    // or be written again, without another adjustment.
    data->direct.capacity = 0;
    return true;
}

// Moves a mutable direct value's bytes into a new immutable value that it then shares, and
// answers that value (borrowed).
bool MoveIntoShared(RyDataRef data, RyDataRef &r_owner)
{
    // If a later step fails, the value is still a valid mutable one with its bytes in place,
    // merely without spare capacity.
    if (!ShrinkToFit(data)) return false;
    RyDataRef owner;
    if (data->direct.count == 0)
        owner = RyValueRetain(kRyEmptyData);
    else if (!CreateDirect(data->buffer, data->direct.count, owner))
        return false;
    // The reference just made belongs to the value from here on. A caller that wants to keep the
    // owner has to retain it, as RyDataCopy does.
    data->shared = owner;
    data->buffer = nullptr;
    data->flags |= kRyDataFlagShared;
    r_owner = owner;
    return true;
}

bool CreateMutableShared(RyDataRef source, RyDataRef &r_data)
{
    RyDataRef data;
    if (!RyValueAllocate(kRyValueTypeCodeData, data)) return false;
    data->flags |= kRyDataFlagMutable | kRyDataFlagShared;
    // No bytes are copied here; the first write does that in MakeDirect. The source must be an
    // immutable value that holds its bytes itself, or Storage would stop one link short.
    data->shared = RyValueRetain(source);
    r_data = data;
    return true;
}

bool ReplaceWithBytes(RyDataRef data, RyRange range, const uint8_t *bytes, uint32_t count)
{
    // Comes before the overlap test because it may take over the very buffer that bytes points
    // into, as when a value is appended to itself. If it copies instead because others hold the
    // source, their references keep the old bytes alive.
    if (!MakeDirect(data)) return false;
    // Bytes that the target itself holds would move under the change: they are read from a
    // copy instead.
    uint32_t extent = std::max(data->direct.capacity, data->direct.count);
    // std::less orders pointers into unrelated buffers consistently, which the built-in comparison
    // does not promise. The extent above uses the larger of capacity and count because an exactly
    // fitting buffer records capacity 0.
    std::less<const uint8_t *> before;
    if (count != 0 && data->buffer != nullptr && !before(bytes, data->buffer) &&
        before(bytes, data->buffer + extent))
    {
        void *copy;
        if (!RyMemoryAllocateCopy(bytes, count, copy)) return false;
        // The recursion goes one level deep: the copy lies outside the target's buffer, so the
        // overlap test fails the second time.
        bool replaced = ReplaceWithBytes(data, range, static_cast<uint8_t *>(copy), count);
        RyMemoryDeallocate(copy);
        return replaced;
    }
    RyRange clamped = RyRangeClamp(range, data->direct.count);
    uint32_t start = clamped.offset;
    uint32_t end = start + clamped.length;
    // Only the difference in size moves the tail. Replacing range {2, 1} with 3 bytes opens a gap
    // of 2 at position 3, and the copy below then fills positions 2 to 4.
    if (count > clamped.length)
    {
        if (!OpenGap(data, end, count - clamped.length)) return false;
    }
    else if (count < clamped.length)
    {
        uint32_t total = data->direct.count;
        // With 10 bytes, range {2, 5} and 3 new bytes, the tail at 7 to 9 moves down to 5 to 7 and
        // the count becomes 8. The capacity is kept for later growth.
        std::memmove(data->buffer + start + count, data->buffer + end, total - end);
        data->direct.count = total - (clamped.length - count);
    }
    CopyBytes(data->buffer + start, bytes, count);
    return true;
}

bool ReplaceWithData(RyDataRef data, RyRange range, RyDataRef other)
{
    // The pointer and length are read before the target changes, so the target may also be given
    // as other.
    return ReplaceWithBytes(data, range, RyDataGetBytePtr(other), RyDataGetLength(other));
}

// Where the needle's bytes begin within [start, end), searching forwards or backwards.
bool Find(const uint8_t *bytes, uint32_t start, uint32_t end, const uint8_t *needle,
          uint32_t needle_count, bool backwards, uint32_t &r_position)
{
    // An empty needle is not found, which lets the loop read needle[0]. Callers that count an
    // empty needle as a match test for it themselves.
    if (needle_count == 0 || end - start < needle_count) return false;
    uint32_t last = end - needle_count;
    // Both directions try the same start positions. For [0, 5) and a 2-byte needle, last is 3, so
    // forwards tries 0, 1, 2, 3 and backwards 3, 2, 1, 0.
    for (uint32_t i = 0; i <= last - start; i++)
    {
        uint32_t p = backwards ? last - i : start + i;
        if (bytes[p] == needle[0] && std::memcmp(bytes + p + 1, needle + 1, needle_count - 1) == 0)
        {
            r_position = p;
            return true;
        }
    }
    return false;
}

} // namespace

bool RyDataCreateWithBytes(const void *bytes, uint32_t count, RyDataRef &r_data)
{
    // A null pointer gives the empty value whatever the count says.
    if (bytes == nullptr || count == 0)
    {
        r_data = RyValueRetain(kRyEmptyData);
        return true;
    }
    void *buffer;
    if (!RyMemoryAllocateCopy(bytes, count, buffer)) return false;
    if (!CreateDirect(static_cast<uint8_t *>(buffer), count, r_data))
    {
        RyMemoryDeallocate(buffer);
        return false;
    }
    return true;
}

// Takes over the buffer on success, freeing it at once when count is 0, since the shared empty
// value stands in. On failure the buffer stays with the caller. It has to come from the allocator
// that RyMemoryDeallocate serves.
bool RyDataCreateWithBytesAndRelease(void *buffer, uint32_t count, RyDataRef &r_data)
{
    if (count == 0)
    {
        RyMemoryDeallocate(buffer);
        r_data = RyValueRetain(kRyEmptyData);
        return true;
    }
    return CreateDirect(static_cast<uint8_t *>(buffer), count, r_data);
}

bool RyDataCreateWithData(RyDataRef first, RyDataRef second, RyDataRef &r_data)
{
    uint32_t first_count = RyDataGetLength(first);
    uint32_t second_count = RyDataGetLength(second);
    if (second_count > UINT32_MAX - first_count) return RyErrorThrowOutOfMemory();
    uint32_t count = first_count + second_count;
    if (count == 0)
    {
        r_data = RyValueRetain(kRyEmptyData);
        return true;
    }
    uint8_t *buffer;
    if (!RyMemoryAllocateUnits(count, buffer)) return false;
    CopyBytes(buffer, RyDataGetBytePtr(first), first_count);
    CopyBytes(buffer + first_count, RyDataGetBytePtr(second), second_count);
    if (!CreateDirect(buffer, count, r_data))
    {
        RyMemoryDeallocate(buffer);
        return false;
    }
    return true;
}

bool RyDataConvertStringToData(RyStringRef string, RyDataRef &r_data)
{
    // The owner releases the native copy on every way out, including after its buffer has been
    // given away below.
    RyOwned<RyString> native;
    if (!RyStringNativeCopy(string, native.out())) return false;
    uint32_t length = RyStringGetLength(native);
    // A native copy that nobody else holds gives up its buffer instead of being copied.
    if (length != 0 && !RyStringIsIndirect(native) && !RyStringIsMutable(native) &&
        native->references == 1 && (native->flags & kRyValueFlagUniqued) == 0)
    {
        if (!CreateDirect(reinterpret_cast<uint8_t *>(native->native), length, r_data))
            return false;
        // The data value now owns the buffer. Clearing the string's pointer and length keeps its
        // release from freeing the same memory; this happens only after CreateDirect succeeds, so
        // a failure leaves the string in charge.
        native->buffer = nullptr;
        native->owned.length = 0;
        return true;
    }
    return RyDataCreateWithBytes(RyStringGetNativeCharPtr(native), length, r_data);
}

bool RyDataCreateMutable(uint32_t initial_count, RyDataRef &r_data)
{
    // The value starts with initial_count readable zero bytes, not merely room for them. An
    // initial count of 0 allocates no buffer, and the first write makes one.
    uint32_t capacity = RoundedCapacity(initial_count);
    // Zero-filled, so that bytes not yet written never show what the memory held before.
    void *buffer = nullptr;
    if (capacity != 0 && !RyMemoryNew(capacity, buffer)) return false;
    RyDataRef data;
    if (!RyValueAllocate(kRyValueTypeCodeData, data))
    {
        RyMemoryDeallocate(buffer);
        return false;
    }
    data->flags |= kRyDataFlagMutable;
    data->direct.count = initial_count;
    data->direct.capacity = capacity;
    data->buffer = static_cast<uint8_t *>(buffer);
    r_data = data;
    return true;
}

// The result is immutable and the caller owns a reference to it. Copying a mutable value changes
// its inner form: its bytes move to a shared owner, and its next write takes them back or copies
// them.
bool RyDataCopy(RyDataRef data, RyDataRef &r_copy)
{
    if (!IsMutable(data))
    {
        r_copy = RyValueRetain(data);
        return true;
    }
    if (IsShared(data))
    {
        r_copy = RyValueRetain(data->shared);
        return true;
    }
    RyDataRef owner;
    if (!MoveIntoShared(data, owner)) return false;
    r_copy = RyValueRetain(owner);
    return true;
}

// The caller's reference is used up only on success; when this returns false, the caller still has
// to release data.
bool RyDataCopyAndRelease(RyDataRef data, RyDataRef &r_copy)
{
    if (!IsMutable(data))
    {
        r_copy = data;
        return true;
    }
    if (IsShared(data))
    {
        r_copy = RyValueRetain(data->shared);
        RyValueRelease(data);
        return true;
    }
    if (data->references == 1)
    {
        // A sole holder needs no second value: the mutable one is trimmed and turned immutable in
        // place.
        if (!ShrinkToFit(data)) return false;
        data->flags &= ~kRyDataFlagMutable;
        r_copy = data;
        return true;
    }
    RyDataRef owner;
    if (!MoveIntoShared(data, owner)) return false;
    r_copy = RyValueRetain(owner);
    RyValueRelease(data);
    return true;
}

bool RyDataMutableCopy(RyDataRef data, RyDataRef &r_copy)
{
    RyDataRef source = data;
    if (IsMutable(data))
    {
        // The new value must share an immutable owner, never the mutable value itself, or writes
        // to one would show in the other.
        if (IsShared(data))
            source = data->shared;
        else if (!MoveIntoShared(data, source))
            return false;
    }
    return CreateMutableShared(source, r_copy);
}

bool RyDataMutableCopyAndRelease(RyDataRef data, RyDataRef &r_copy)
{
    // A uniqued value must stay as it is even when nobody else holds it.
    if (data->references == 1 && (data->flags & kRyValueFlagUniqued) == 0)
    {
        // An immutable value turned mutable this way keeps capacity 0, so its first growth
        // reallocates. A value that is already mutable, sharing or not, passes through unchanged.
        data->flags |= kRyDataFlagMutable;
        r_copy = data;
        return true;
    }
    if (!RyDataMutableCopy(data, r_copy)) return false;
    RyValueRelease(data);
    return true;
}

bool RyDataCopyRange(RyDataRef data, RyRange range, RyDataRef &r_copy)
{
    RyRange clamped = RyRangeClamp(range, RyDataGetLength(data));
    const uint8_t *bytes = RyDataGetBytePtr(data);
    if (clamped.length == 0)
    {
        r_copy = RyValueRetain(kRyEmptyData);
        return true;
    }
    if (clamped.length == 1)
    {
        // The table holds a value for each possible byte, so this path allocates nothing and
        // cannot fail.
        r_copy = RyValueRetain(s_single_bytes[bytes[clamped.offset]]);
        return true;
    }
    return RyDataCreateWithBytes(bytes + clamped.offset, clamped.length, r_copy);
}

bool RyDataCopyRangeAndRelease(RyDataRef data, RyRange range, RyDataRef &r_copy)
{
    if (!RyDataCopyRange(data, range, r_copy)) return false;
    RyValueRelease(data);
    return true;
}

bool RyDataIsEmpty(RyDataRef data)
{
    return RyDataGetLength(data) == 0;
}

uint32_t RyDataGetLength(RyDataRef data)
{
    return Storage(data)->direct.count;
}

// The pointer is borrowed and may be null for an empty value. A write can move or free the buffer,
// and so can RyDataCopy on a mutable value, because it trims the buffer.
const uint8_t *RyDataGetBytePtr(RyDataRef data)
{
    return Storage(data)->buffer;
}

// Returns 0 past the end, which looks the same as a stored zero byte; callers that care must check
// the length.
uint8_t RyDataGetByteAtIndex(RyDataRef data, uint32_t index)
{
    // An index past the end reads nothing outside the value.
    return index < RyDataGetLength(data) ? RyDataGetBytePtr(data)[index] : 0;
}

bool RyDataIsMutable(RyDataRef data)
{
    return IsMutable(data);
}

bool RyDataIsEqualTo(RyDataRef left, RyDataRef right)
{
    uint32_t count = RyDataGetLength(left);
    return count == RyDataGetLength(right) &&
           (count == 0 || std::memcmp(RyDataGetBytePtr(left), RyDataGetBytePtr(right), count) == 0);
}

int32_t RyDataCompareTo(RyDataRef left, RyDataRef right)
{
    uint32_t left_count = RyDataGetLength(left);
    uint32_t right_count = RyDataGetLength(right);
    uint32_t shorter = std::min(left_count, right_count);
    int order =
        shorter == 0 ? 0 : std::memcmp(RyDataGetBytePtr(left), RyDataGetBytePtr(right), shorter);
    if (order != 0) return order;
    // The difference of two counts need not fit 32 signed bits; its sign must survive.
    int64_t difference = int64_t(left_count) - int64_t(right_count);
    // Only the sign carries meaning. Lengths 0 and 3000000000 differ by -3000000000, which clamps
    // to INT32_MIN; a plain cast would give the positive 1294967296 and reverse the order.
    return int32_t(std::clamp<int64_t>(difference, INT32_MIN, INT32_MAX));
}

bool RyDataContains(RyDataRef data, RyDataRef needle)
{
    uint32_t position;
    // An empty needle is contained in any value, even an empty one, though the index searches
    // below report it as not found.
    return RyDataIsEmpty(needle) ||
           Find(RyDataGetBytePtr(data), 0, RyDataGetLength(data), RyDataGetBytePtr(needle),
                RyDataGetLength(needle), false, position);
}

bool RyDataBeginsWith(RyDataRef data, RyDataRef needle)
{
    uint32_t count = RyDataGetLength(needle);
    return count == 0 ||
           (count <= RyDataGetLength(data) &&
            std::memcmp(RyDataGetBytePtr(data), RyDataGetBytePtr(needle), count) == 0);
}

bool RyDataEndsWith(RyDataRef data, RyDataRef needle)
{
    uint32_t count = RyDataGetLength(needle);
    uint32_t length = RyDataGetLength(data);
    return count == 0 || (count <= length && std::memcmp(RyDataGetBytePtr(data) + length - count,
                                                         RyDataGetBytePtr(needle), count) == 0);
}

bool RyDataFirstIndexOf(RyDataRef data, RyDataRef needle, RyRange range, uint32_t &r_offset)
{
    RyRange clamped = RyRangeClamp(range, RyDataGetLength(data));
    uint32_t position;
    r_offset = 0;
    if (!Find(RyDataGetBytePtr(data), clamped.offset, clamped.offset + clamped.length,
              RyDataGetBytePtr(needle), RyDataGetLength(needle), false, position))
        return false;
    // The offset counts from the start of the clamped range, not of the value: with range {4, 10},
    // a match at byte 6 gives 2.
    r_offset = position - clamped.offset;
    return true;
}

bool RyDataLastIndexOf(RyDataRef data, RyDataRef needle, RyRange range, uint32_t &r_offset)
{
    RyRange clamped = RyRangeClamp(range, RyDataGetLength(data));
    uint32_t position;
    // The match must lie wholly within the range. It is the one that starts last, yet its offset
    // is still counted forwards from the range's start.
    if (!Find(RyDataGetBytePtr(data), clamped.offset, clamped.offset + clamped.length,
              RyDataGetBytePtr(needle), RyDataGetLength(needle), true, position))
        return false;
    r_offset = position - clamped.offset;
    return true;
}

bool RyDataAppend(RyDataRef data, RyDataRef other)
{
    // The offset UINT32_MAX is clamped to the current length, so the empty range falls at the end
    // and nothing is replaced.
    return ReplaceWithData(data, {UINT32_MAX, 0}, other);
}

bool RyDataAppendBytes(RyDataRef data, const void *bytes, uint32_t count)
{
    return ReplaceWithBytes(data, {UINT32_MAX, 0}, static_cast<const uint8_t *>(bytes), count);
}

bool RyDataAppendByte(RyDataRef data, uint8_t byte)
{
    return ReplaceWithBytes(data, {UINT32_MAX, 0}, &byte, 1);
}

bool RyDataPrepend(RyDataRef data, RyDataRef other)
{
    return ReplaceWithData(data, {0, 0}, other);
}

bool RyDataPrependBytes(RyDataRef data, const void *bytes, uint32_t count)
{
    return ReplaceWithBytes(data, {0, 0}, static_cast<const uint8_t *>(bytes), count);
}

bool RyDataPrependByte(RyDataRef data, uint8_t byte)
{
    return ReplaceWithBytes(data, {0, 0}, &byte, 1);
}

// An index past the end inserts at the end rather than outside the value.
bool RyDataInsert(RyDataRef data, uint32_t index, RyDataRef other)
{
    return ReplaceWithData(data, {index, 0}, other);
}

bool RyDataInsertBytes(RyDataRef data, uint32_t index, const void *bytes, uint32_t count)
{
    return ReplaceWithBytes(data, {index, 0}, static_cast<const uint8_t *>(bytes), count);
}

bool RyDataRemove(RyDataRef data, RyRange range)
{
    // With no replacement bytes, the tail closes over the range. The null pointer is not read,
    // since its count is 0.
    return ReplaceWithBytes(data, range, nullptr, 0);
}

bool RyDataReplace(RyDataRef data, RyRange range, RyDataRef other)
{
    return ReplaceWithData(data, range, other);
}

bool RyDataReplaceBytes(RyDataRef data, RyRange range, const void *bytes, uint32_t count)
{
    return ReplaceWithBytes(data, range, static_cast<const uint8_t *>(bytes), count);
}

bool RyDataReverse(RyDataRef data)
{
    if (!MakeDirect(data)) return false;
    std::reverse(data->buffer, data->buffer + data->direct.count);
    return true;
}

bool RyDataPad(RyDataRef data, uint8_t byte, uint32_t count)
{
    if (!MakeDirect(data)) return false;
    // Tested after MakeDirect, so even a pad of nothing leaves the value with its own bytes. It
    // also keeps an empty value from asking OpenGap for a buffer of no size.
    if (count == 0) return true;
    uint32_t end = data->direct.count;
    if (!OpenGap(data, end, count)) return false;
    std::memset(data->buffer + end, byte, count);
    return true;
}

void RyDataDestroy(RyDataRef data)
{
    // A sharing value gives back its reference to the owner, which frees the bytes when its last
    // reference goes; a direct value frees its own buffer.
    if (IsShared(data))
        RyValueRelease(data->shared);
    else
        RyMemoryDeallocate(data->buffer);
}

uint32_t RyDataHashValue(RyDataRef data)
{
    // Hashes the bytes alone, so values that RyDataIsEqualTo finds equal hash alike whether they
    // are mutable, sharing or direct.
    return RyHashBytes(RyDataGetBytePtr(data), RyDataGetLength(data));
}

bool RyDataDescribe(RyDataRef data, RyStringRef &r_description)
{
    return RyStringFormat(r_description, "<data: %u B>", RyDataGetLength(data));
}

bool RyDataInitialize(void)
{
    // The empty value has no buffer at all, which is why code that handles bytes must allow a null
    // pointer when the count is 0.
    if (!CreateDirect(nullptr, 0, kRyEmptyData)) return false;
    for (uint32_t byte = 0; byte < 256; byte++)
    {
        uint8_t value = uint8_t(byte);
        void *buffer;
        if (!RyMemoryAllocateCopy(&value, 1, buffer)) return false;
        // The table entry takes over the buffer; until that succeeds it has to be freed here.
        if (!CreateDirect(static_cast<uint8_t *>(buffer), 1, s_single_bytes[byte]))
        {
            RyMemoryDeallocate(buffer);
            return false;
        }
    }
    return true;
}

void RyDataFinalize(void)
{
    for (RyDataRef &single : s_single_bytes)
    {
        RyValueRelease(single);
        single = nullptr;
    }
    RyValueRelease(kRyEmptyData);
    kRyEmptyData = nullptr;
}
