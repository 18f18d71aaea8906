// Readers of the tagged value format on streams. Counts come from the input, so no count is
// trusted with an allocation before the stream shows that it can hold that many bytes.
#include "foundation/io/stream.h"

#include "foundation/collections/array.h"
#include "foundation/collections/set_internal.h"
#include "foundation/strings/string_internal.h"
#include "foundation/strings/strings.h"
#include "foundation/values/memory.h"
#include "foundation/values/name_internal.h"
#include "foundation/values/number_internal.h"
#include "foundation/values/owned.h"

namespace
{

enum ValueTag : uint8_t
{
    kValueTagNull = 0,
    kValueTagTrue = 1,
    kValueTagFalse = 2,
    kValueTagInteger = 3,
    kValueTagString = 4,
    kValueTagName = 5,
    kValueTagSet = 6,
};

// Reading a stream that cannot tell how much it holds, the buffer grows by at most this much
// beyond what has arrived.
constexpr uint64_t kUnknownLengthStep = 65536;

// Reads count bytes into a new block (null for none), freed with RyMemoryDeallocate.
bool ReadCountedBytes(RyStreamRef stream, uint64_t count, uint8_t *&r_bytes)
{
    r_bytes = nullptr;
    if (count == 0) return true;
    uint64_t available;
    if (RyStreamGetAvailableForRead(stream, available))
    {
        // Fewer bytes than the count: the read would fail, so nothing is allocated for it.
        if (available < count) return false;
        uint8_t *bytes;
        if (!RyMemoryAllocateUnits(count, bytes)) return false;
        if (!RyStreamRead(stream, bytes, count))
        {
            RyMemoryDeallocate(bytes);
            return false;
        }
        r_bytes = bytes;
        return true;
    }
    uint8_t *bytes = nullptr;
    uint64_t received = 0;
    while (received < count)
    {
        uint64_t piece =
            count - received < kUnknownLengthStep ? count - received : kUnknownLengthStep;
        uint8_t *grown;
        if (!RyMemoryReallocateUnits(bytes, received + piece, grown))
        {
            RyMemoryDeallocate(bytes);
            return false;
        }
        bytes = grown;
        if (!RyStreamRead(stream, bytes + received, piece))
        {
            RyMemoryDeallocate(bytes);
            return false;
        }
        received += piece;
    }
    r_bytes = bytes;
    return true;
}

} // namespace

bool RyStreamReadBoolean(RyStreamRef stream, RyBooleanRef &r_boolean)
{
    uint8_t byte;
    if (!RyStreamReadUInt8(stream, byte)) return false;
    return RyBooleanCreateWithBool(byte != 0, r_boolean);
}

bool RyStreamReadNumber(RyStreamRef stream, RyNumberRef &r_number)
{
    uint8_t flag;
    if (!RyStreamReadUInt8(stream, flag)) return false;
    if (flag == 0)
    {
        int32_t integer;
        return RyStreamReadInt32(stream, integer) && RyNumberCreateWithInteger(integer, r_number);
    }
    double real;
    return RyStreamReadDouble(stream, real) && RyNumberCreateWithReal(real, r_number);
}

bool RyStreamReadString(RyStreamRef stream, RyStringRef &r_string)
{
    uint32_t count;
    if (!RyStreamReadUInt32(stream, count)) return false;
    if (count == 0)
    {
        r_string = RyValueRetain(kRyEmptyString);
        return true;
    }
    uint8_t *bytes;
    if (!ReadCountedBytes(stream, count, bytes)) return false;
    if (!RyStringCreateWithNativeCharsAndRelease(reinterpret_cast<char *>(bytes), count, r_string))
    {
        RyMemoryDeallocate(bytes);
        return false;
    }
    return true;
}

bool RyStreamReadName(RyStreamRef stream, RyNameRef &r_name)
{
    RyOwned<RyString> string;
    if (!RyStreamReadString(stream, string.out()) || !RyNameCreateAndRelease(string, r_name))
        return false;
    string.forget();
    return true;
}

bool RyStreamReadArray(RyStreamRef stream, RyArrayRef &r_array)
{
    uint32_t count;
    if (!RyStreamReadUInt32(stream, count)) return false;
    if (count == 0)
    {
        r_array = RyValueRetain(kRyEmptyArray);
        return true;
    }
    RyOwned<RyArray> array;
    if (!RyArrayCreateMutable(array.out())) return false;
    // The array grows entry by entry, so a count larger than the stream holds costs nothing
    // before the reads run out.
    for (uint32_t i = 0; i < count; i++)
    {
        RyOwned<RyName> key;
        RyOwned<RyValue> value;
        if (!RyStreamReadName(stream, key.out()) || !RyStreamReadValue(stream, value.out()) ||
            !RyArrayStoreValue(array, true, key, value))
            return false;
    }
    if (!RyArrayCopyAndRelease(array, r_array)) return false;
    array.forget();
    return true;
}

bool RyStreamReadSet(RyStreamRef stream, RySetRef &r_set)
{
    uint32_t limb_count;
    if (!RyStreamReadUInt32(stream, limb_count)) return false;
    if (limb_count == 0)
    {
        r_set = RyValueRetain(kRyEmptySet);
        return true;
    }
    // The limbs are stored in the host's byte order, as the set keeps them.
    uint8_t *bytes;
    if (!ReadCountedBytes(stream, uint64_t(limb_count) * sizeof(uint32_t), bytes)) return false;
    auto *limbs = reinterpret_cast<uint32_t *>(bytes);
    if (!RySetCreateWithLimbsAndRelease(limbs, limb_count, r_set))
    {
        RyMemoryDeallocate(bytes);
        return false;
    }
    return true;
}

bool RyStreamReadValue(RyStreamRef stream, RyValueRef &r_value)
{
    uint8_t tag;
    if (!RyStreamReadUInt8(stream, tag)) return false;
    switch (tag)
    {
    case kValueTagNull:
        r_value = RyValueRetain(kRyNull);
        return true;
    case kValueTagTrue:
        r_value = RyValueRetain(kRyTrue);
        return true;
    case kValueTagFalse:
        r_value = RyValueRetain(kRyFalse);
        return true;
    case kValueTagInteger:
    {
        int32_t integer;
        RyNumberRef number;
        if (!RyStreamReadInt32(stream, integer) || !RyNumberCreateWithInteger(integer, number))
            return false;
        r_value = number;
        return true;
    }
    case kValueTagString:
    {
        RyStringRef string;
        if (!RyStreamReadString(stream, string)) return false;
        r_value = string;
        return true;
    }
    case kValueTagName:
    {
        RyNameRef name;
        if (!RyStreamReadName(stream, name)) return false;
        r_value = name;
        return true;
    }
    case kValueTagSet:
    {
        RySetRef set;
        if (!RyStreamReadSet(stream, set)) return false;
        r_value = set;
        return true;
    }
    default:
        return false;
    }
}
