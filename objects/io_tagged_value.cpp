// Tagged values on a handle: the form in which custom properties are stored from format 7000
// on. Nesting is bounded by kRyIOValueDepthLimit in both directions, so a file we write always
// reads back and a file made to nest deeply ends in an error rather than in the stack's end.
#include "foundation/collections/array.h"
#include "foundation/collections/proper_list.h"
#include "foundation/values/memory.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "objects/array_streams.h"
#include "objects/io_primitives.h"

namespace
{

// Stores a value as one tag byte followed by whatever that kind needs, and rebuilds it from the
// same bytes. WriteValue and ReadValue each switch on the kind and hand containers to helpers,
// which call them back for the elements with depth raised by one. Empty names, strings, data,
// arrays and lists have tags of their own and carry no payload. The tag numbers are part of the
// stored form, so changing one breaks values already written. A list of true and the integer 5
// becomes 15, the count 2, then 2, then 3 and 5.
enum : uint8_t
{
    kTagNull = 0,
    kTagFalse = 1,
    kTagTrue = 2,
    kTagInteger = 3,
    kTagReal = 4,
    kTagEmptyName = 5,
    kTagName = 6,
    kTagEmptyString = 7,
    kTagString = 8,
    kTagEmptyData = 9,
    kTagData = 10,
    kTagEmptyArray = 11,
    kTagSequence = 12,
    kTagArray = 13,
    kTagEmptyList = 14,
    kTagList = 15,
};

RyIOStatus WriteValue(RyValueRef value, RyIOHandle *handle, uint32_t depth);
RyIOStatus ReadValue(RyValueRef &r_value, RyIOHandle *handle, uint32_t depth);

RyIOStatus WriteTagged(uint8_t tag, RyIOHandle *handle)
{
    return RyIOWriteUInt8(tag, handle);
}

// A compact length and the UTF-8 bytes of the text.
RyIOStatus WriteText(uint8_t tag, RyStringRef string, RyIOHandle *handle)
{
    RyIOStatus status = WriteTagged(tag, handle);
    if (status == kRyIOStatusNormal) status = RyIOWriteStringRef(string, handle, true, 0);
    return status;
}

RyIOStatus WriteArray(RyArrayRef array, RyIOHandle *handle, uint32_t depth)
{
    if (RyArrayIsEmpty(array)) return WriteTagged(kTagEmptyArray, handle);
    uint32_t count = RyArrayGetCount(array);
    bool sequence = RyUtilArrayIsSequence(array);
    RyIOStatus status = WriteTagged(sequence ? kTagSequence : kTagArray, handle);
    if (status == kRyIOStatusNormal) status = RyIOWriteUInt32(count, handle);
    if (sequence)
    {
        // The keys are left out here and made again by ReadArray as 1 to count, so the elements
        // must go out in index order starting at 1.
        for (uint32_t index = 1; index <= count && status == kRyIOStatusNormal; index++)
        {
            RyValueRef element;
            if (!RyArrayFetchValueAtIndex(array, int32_t(index), element)) return kRyIOStatusError;
            status = WriteValue(element, handle, depth + 1);
        }
        return status;
    }
    RyArrayEntry *entries = nullptr;
    uint32_t entry_count = 0;
    if (!RyUtilArrayCopyEntries(array, entries, entry_count)) return kRyIOStatusError;
    // A failed write ends the loop rather than returning, so the copied entries are still
    // deallocated below.
    for (uint32_t i = 0; i < entry_count && status == kRyIOStatusNormal; i++)
    {
        status = RyIOWriteNameRef(entries[i].key, handle, true, 0);
        if (status == kRyIOStatusNormal) status = WriteValue(entries[i].value, handle, depth + 1);
    }
    RyMemoryDeallocate(entries);
    return status;
}

RyIOStatus WriteList(RyProperListRef list, RyIOHandle *handle, uint32_t depth)
{
    uint32_t length = RyProperListGetLength(list);
    if (length == 0) return WriteTagged(kTagEmptyList, handle);
    RyIOStatus status = WriteTagged(kTagList, handle);
    if (status == kRyIOStatusNormal) status = RyIOWriteUInt32(length, handle);
    // List positions start at 0, unlike array indexes. Only the elements are stored, so their
    // order alone rebuilds the list.
    for (uint32_t i = 0; i < length && status == kRyIOStatusNormal; i++)
        status = WriteValue(RyProperListFetchElementAtIndex(list, i), handle, depth + 1);
    return status;
}

RyIOStatus WriteValue(RyValueRef value, RyIOHandle *handle, uint32_t depth)
{
    // A value at the limit itself still passes; one level deeper fails, even if it is a plain null
    // or boolean.
    if (depth > kRyIOValueDepthLimit) return kRyIOStatusError;
    switch (RyValueGetTypeCode(value))
    {
    case kRyValueTypeCodeNull:
        return WriteTagged(kTagNull, handle);
    case kRyValueTypeCodeBoolean:
        // Booleans are compared by identity with kRyTrue; whatever else has this type code is
        // written as false.
        return WriteTagged(value == RyValueOf(kRyTrue) ? kTagTrue : kTagFalse, handle);
    case kRyValueTypeCodeNumber:
    {
        RyNumberRef number = RyValueAs<RyNumber>(value);
        // The tag is all the reader has to tell the number's form, so this test and the one below
        // must agree: an integer gets the int32 payload, a real the float64 one.
        RyIOStatus status = WriteTagged(RyNumberIsInteger(number) ? kTagInteger : kTagReal, handle);
        if (status != kRyIOStatusNormal) return status;
        if (RyNumberIsInteger(number))
            return RyIOWriteInt32(RyNumberFetchAsInteger(number), handle);
        return RyIOWriteFloat64(RyNumberFetchAsReal(number), handle);
    }
    case kRyValueTypeCodeName:
    {
        RyNameRef name = RyValueAs<RyName>(value);
        if (RyNameIsEmpty(name)) return WriteTagged(kTagEmptyName, handle);
        return WriteText(kTagName, RyNameGetString(name), handle);
    }
    case kRyValueTypeCodeString:
    {
        RyStringRef string = RyValueAs<RyString>(value);
        if (RyStringIsEmpty(string)) return WriteTagged(kTagEmptyString, handle);
        return WriteText(kTagString, string, handle);
    }
    case kRyValueTypeCodeData:
    {
        RyDataRef data = RyValueAs<RyData>(value);
        if (RyDataIsEmpty(data)) return WriteTagged(kTagEmptyData, handle);
        RyIOStatus status = WriteTagged(kTagData, handle);
        if (status == kRyIOStatusNormal) status = RyIOWriteUInt32(RyDataGetLength(data), handle);
        if (status == kRyIOStatusNormal)
            status = RyIOWriteBytes(RyDataGetBytePtr(data), RyDataGetLength(data), 1, handle);
        return status;
    }
    case kRyValueTypeCodeArray:
        return WriteArray(RyValueAs<RyArray>(value), handle, depth);
    case kRyValueTypeCodeProperList:
        return WriteList(RyValueAs<RyProperList>(value), handle, depth);
    default:
        return kRyIOStatusError;
    }
}

// Builds a mutable array and hands back a frozen one through r_value, which is set only on
// success. A sequence takes its keys from the loop counter, any other array from the stream, where
// each key stands before its value.
RyIOStatus ReadArray(bool sequence, RyValueRef &r_value, RyIOHandle *handle, uint32_t depth)
{
    uint32_t count;
    RyIOStatus status = RyIOReadUInt32(count, handle);
    if (status != kRyIOStatusNormal) return status;
    // Every element takes at least one byte.
    if (!RyIOHandleHasBytes(handle, count)) return kRyIOStatusError;
    // The owner releases the half-built array on every early return below.
    RyOwned<RyArray> array;
    if (!RyArrayCreateMutable(array.out())) return kRyIOStatusError;
    for (uint32_t i = 0; i < count; i++)
    {
        RyOwned<RyName> key;
        if (sequence)
        {
            // i counts from 0 and keys from 1, so three elements get the keys 1, 2 and 3.
            if (!RyNameCreateWithIndex(int32_t(i + 1), key.out())) return kRyIOStatusError;
        }
        else
        {
            status = RyIOReadNameRef(key.out(), handle, true, 0);
            if (status != kRyIOStatusNormal) return status;
        }
        RyOwned<RyValue> element;
        status = ReadValue(element.out(), handle, depth + 1);
        if (status != kRyIOStatusNormal) return status;
        if (!RyArrayStoreValue(array, true, key, element)) return kRyIOStatusError;
    }
    RyArrayRef frozen;
    // On failure the array still belongs to its owner, so take comes only after success, when its
    // reference has already been given up.
    if (!RyArrayCopyAndRelease(array.get(), frozen)) return kRyIOStatusError;
    (void)array.take();
    r_value = RyValueOf(frozen);
    return kRyIOStatusNormal;
}

RyIOStatus ReadList(RyValueRef &r_value, RyIOHandle *handle, uint32_t depth)
{
    uint32_t length;
    RyIOStatus status = RyIOReadUInt32(length, handle);
    if (status != kRyIOStatusNormal) return status;
    // As for arrays, each element has at least its tag byte, so a length beyond the bytes left is
    // turned away before anything is built.
    if (!RyIOHandleHasBytes(handle, length)) return kRyIOStatusError;
    RyOwned<RyProperList> list;
    if (!RyProperListCreateMutable(list.out())) return kRyIOStatusError;
    for (uint32_t i = 0; i < length; i++)
    {
        RyOwned<RyValue> element;
        status = ReadValue(element.out(), handle, depth + 1);
        if (status != kRyIOStatusNormal) return status;
        if (!RyProperListPushElementOntoBack(list, element)) return kRyIOStatusError;
    }
    RyProperListRef frozen;
    if (!RyProperListCopyAndRelease(list.get(), frozen)) return kRyIOStatusError;
    (void)list.take();
    r_value = RyValueOf(frozen);
    return kRyIOStatusNormal;
}

// Answers with a reference the caller must release, and leaves r_value untouched on failure.
RyIOStatus ReadValue(RyValueRef &r_value, RyIOHandle *handle, uint32_t depth)
{
    if (depth > kRyIOValueDepthLimit) return kRyIOStatusError;
    uint8_t tag;
    RyIOStatus status = RyIOReadUInt8(tag, handle);
    if (status != kRyIOStatusNormal) return status;
    switch (tag)
    {
    case kTagNull:
        // The shared constants are retained so that the caller can release any result in the same
        // way, whether it was newly made or not.
        r_value = RyValueRetain(kRyNull);
        return status;
    case kTagFalse:
    case kTagTrue:
        r_value = RyValueRetain(RyValueOf(tag == kTagTrue ? kRyTrue : kRyFalse));
        return status;
    case kTagInteger:
    {
        int32_t integer;
        status = RyIOReadInt32(integer, handle);
        if (status != kRyIOStatusNormal) return status;
        RyNumberRef number;
        if (!RyNumberCreateWithInteger(integer, number)) return kRyIOStatusError;
        // The new number's own reference passes to the caller, so no retain is needed.
        r_value = RyValueOf(number);
        return status;
    }
    case kTagReal:
    {
        double real;
        status = RyIOReadFloat64(real, handle);
        if (status != kRyIOStatusNormal) return status;
        RyNumberRef number;
        if (!RyNumberCreateWithReal(real, number)) return kRyIOStatusError;
        r_value = RyValueOf(number);
        return status;
    }
    case kTagEmptyName:
        r_value = RyValueRetain(RyValueOf(kRyEmptyName));
        return status;
    case kTagName:
    {
        RyNameRef name;
        status = RyIOReadNameRef(name, handle, true, 0);
        if (status == kRyIOStatusNormal) r_value = RyValueOf(name);
        return status;
    }
    case kTagEmptyString:
        r_value = RyValueRetain(RyValueOf(kRyEmptyString));
        return status;
    case kTagString:
    {
        RyStringRef string;
        status = RyIOReadStringRef(string, handle, true, 0);
        if (status == kRyIOStatusNormal) r_value = RyValueOf(string);
        return status;
    }
    case kTagEmptyData:
        r_value = RyValueRetain(RyValueOf(kRyEmptyData));
        return status;
    case kTagData:
    {
        uint32_t count;
        status = RyIOReadUInt32(count, handle);
        if (status != kRyIOStatusNormal) return status;
        // Tested before the allocation, so a huge count in a short stream fails without asking for
        // that much memory.
        if (!RyIOHandleHasBytes(handle, count)) return kRyIOStatusError;
        void *bytes = nullptr;
        // A count of 0 still gets a buffer, because RyIOHandleRead answers an error for a null one
        // whatever the size.
        if (!RyMemoryAllocate(count != 0 ? count : 1, bytes)) return kRyIOStatusError;
        status = RyIOReadBytes(bytes, count, handle);
        RyDataRef data;
        // The data takes over bytes only when its creation succeeds. If the read or the creation
        // fails, the buffer still belongs to this function and is deallocated here.
        if (status != kRyIOStatusNormal || !RyDataCreateWithBytesAndRelease(bytes, count, data))
        {
            RyMemoryDeallocate(bytes);
            return kRyIOStatusError;
        }
        r_value = RyValueOf(data);
        return status;
    }
    case kTagEmptyArray:
        r_value = RyValueRetain(RyValueOf(kRyEmptyArray));
        return status;
    case kTagSequence:
    case kTagArray:
        return ReadArray(tag == kTagSequence, r_value, handle, depth);
    case kTagEmptyList:
        r_value = RyValueRetain(RyValueOf(kRyEmptyProperList));
        return status;
    case kTagList:
        return ReadList(r_value, handle, depth);
    default:
        // An unknown tag gives no length to skip by, so nothing after it could be read reliably.
        return kRyIOStatusError;
    }
}

} // namespace

RyIOStatus RyIOReadValue(RyValueRef &r_value, RyIOHandle *handle)
{
    // The outermost value is at depth 0, so kRyIOValueDepthLimit further levels may lie below it.
    return ReadValue(r_value, handle, 0);
}

RyIOStatus RyIOWriteValue(RyValueRef value, RyIOHandle *handle)
{
    // Nothing moves the handle back after an error, so the part of the value already written stays
    // on the stream.
    return WriteValue(value, handle, 0);
}
