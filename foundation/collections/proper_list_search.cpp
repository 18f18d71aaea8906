// Searching and comparing proper lists: elements compare with the generic value equality, and
// ranges are clamped against the length.
#include "foundation/collections/proper_list_internal.h"

#include "foundation/strings/strings.h"

namespace
{

// Compares needle with as many entries starting at elements. The caller must have checked that so
// many entries exist there, and must pass the list that RyProperListStorage gives, because
// needle->elements is read directly and would be the wrong union member in a shared list.
bool ElementsMatch(const RyValueRef *elements, const RyProperList *needle)
{
    // From the needle's last element backwards.
    for (uint32_t k = needle->length; k > 0; k--)
        if (!RyValueIsEqualTo(elements[k - 1], needle->elements[k - 1])) return false;
    // An empty needle gets here without a comparison, which is why every list begins and ends with
    // the empty list.
    return true;
}

} // namespace

bool RyProperListFirstIndexOfElementInRange(RyProperListRef list, RyValueRef value, RyRange range,
                                            uint32_t &r_index)
{
    // Length and elements both have to come from the storage list: in a shared list the elements
    // slot holds a pointer to another list.
    const RyProperList *storage = RyProperListStorage(list);
    RyRange clamped = RyRangeClamp(range, storage->length);
    for (uint32_t i = 0; i < clamped.length; i++)
    {
        if (RyValueIsEqualTo(storage->elements[clamped.offset + i], value))
        {
            // Relative to the clamped offset. With elements [7, 8, 9, 8], range {2, 2} and value
            // 8, the match at position 3 is found at i = 1, and 1 is returned.
            r_index = i;
            return true;
        }
    }
    return false;
}

bool RyProperListLastIndexOfElementInRange(RyProperListRef list, RyValueRef value, RyRange range,
                                           uint32_t &r_index)
{
    const RyProperList *storage = RyProperListStorage(list);
    RyRange clamped = RyRangeClamp(range, storage->length);
    // i runs one above the index it tests, so the unsigned counter stops at 0 instead of wrapping
    // below it. An empty range skips the loop.
    for (uint32_t i = clamped.length; i > 0; i--)
    {
        if (RyValueIsEqualTo(storage->elements[clamped.offset + i - 1], value))
        {
            r_index = i - 1;
            return true;
        }
    }
    return false;
}

bool RyProperListFirstIndexOfElement(RyProperListRef list, RyValueRef value, uint32_t start,
                                     uint32_t &r_index)
{
    // The largest length stands for the rest of the list, and the clamp cuts it to what is there.
    return RyProperListFirstIndexOfElementInRange(list, value, {start, UINT32_MAX}, r_index);
}

bool RyProperListFirstOffsetOfListInRange(RyProperListRef list, RyProperListRef needle,
                                          RyRange range, uint32_t &r_offset)
{
    const RyProperList *storage = RyProperListStorage(list);
    const RyProperList *pattern = RyProperListStorage(needle);
    RyRange clamped = RyRangeClamp(range, storage->length);
    // Turns away an empty needle, which would otherwise match at once at offset 0, and one too
    // long for the range.
    if (pattern->length == 0 || clamped.length < pattern->length) return false;
    // With 5 elements in range and a needle of 2, p takes the values 0 to 3, so the last
    // comparison covers elements 3 and 4.
    for (uint32_t p = 0; p + pattern->length <= clamped.length; p++)
    {
        if (ElementsMatch(storage->elements + clamped.offset + p, pattern))
        {
            r_offset = p;
            return true;
        }
    }
    return false;
}

bool RyProperListLastOffsetOfListInRange(RyProperListRef list, RyProperListRef needle,
                                         RyRange range, uint32_t &r_offset)
{
    const RyProperList *storage = RyProperListStorage(list);
    const RyProperList *pattern = RyProperListStorage(needle);
    RyRange clamped = RyRangeClamp(range, storage->length);
    // The length test must come before the loop, whose first value subtracts the needle's length
    // and would wrap if the needle were longer than the range.
    if (pattern->length == 0 || clamped.length < pattern->length) return false;
    // With 5 elements in range and a needle of 2, p runs from 4 down to 1 and so tests offsets 3
    // to 0.
    for (uint32_t p = clamped.length - pattern->length + 1; p > 0; p--)
    {
        if (ElementsMatch(storage->elements + clamped.offset + p - 1, pattern))
        {
            r_offset = p - 1;
            return true;
        }
    }
    return false;
}

bool RyProperListFirstOffsetOfList(RyProperListRef list, RyProperListRef needle, uint32_t start,
                                   uint32_t &r_offset)
{
    return RyProperListFirstOffsetOfListInRange(list, needle, {start, UINT32_MAX}, r_offset);
}

bool RyProperListIsEqualTo(RyProperListRef left, RyProperListRef right)
{
    const RyProperList *a = RyProperListStorage(left);
    const RyProperList *b = RyProperListStorage(right);
    // Two lists that read the same storage are equal without looking at an element. The length
    // test comes first because ElementsMatch checks only as many entries as b has.
    return a->length == b->length && (a == b || ElementsMatch(a->elements, b));
}

bool RyProperListBeginsWithList(RyProperListRef list, RyProperListRef prefix)
{
    const RyProperList *storage = RyProperListStorage(list);
    const RyProperList *pattern = RyProperListStorage(prefix);
    return pattern->length <= storage->length && ElementsMatch(storage->elements, pattern);
}

bool RyProperListEndsWithList(RyProperListRef list, RyProperListRef suffix)
{
    const RyProperList *storage = RyProperListStorage(list);
    const RyProperList *pattern = RyProperListStorage(suffix);
    // The length test keeps the subtraction below from wrapping. For a list of 5 and a suffix of
    // 2, the comparison starts at element 3.
    return pattern->length <= storage->length &&
           ElementsMatch(storage->elements + storage->length - pattern->length, pattern);
}

bool RyProperListIsListOfType(RyProperListRef list, RyValueTypeCode code)
{
    const RyProperList *storage = RyProperListStorage(list);
    for (uint32_t i = 0; i < storage->length; i++)
        if (RyValueGetTypeCode(storage->elements[i]) != code) return false;
    return true;
}

bool RyProperListIsHomogeneous(RyProperListRef list, RyValueTypeCode &r_code)
{
    const RyProperList *storage = RyProperListStorage(list);
    // The length is tested first because an empty list has no element 0 to read.
    RyValueTypeCode code =
        storage->length == 0 ? kRyValueTypeCodeNull : RyValueGetTypeCode(storage->elements[0]);
    if (!RyProperListIsListOfType(list, code)) return false;
    r_code = code;
    return true;
}
