// The list and number reading that every canvas value family shares. A list argument is read
// whole before anything is made from it, so a malformed list raises its family's format error
// and never a conversion error from part way through.
#include <cmath>

#include "foundation/collections/proper_list.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "modules/canvas/canvas_values_internal.h"

// A foreign value passes only when its descriptor can import it and bridges to a type that
// conforms to number. r_number is written on success alone.
bool RyCanvasReadNumber(RyValueRef value, double &r_number)
{
    RyValueTypeCode code = RyValueGetTypeCode(value);
    if (code == kRyValueTypeCodeNumber)
    {
        r_number = RyNumberFetchAsReal(RyValueAs<RyNumber>(value));
        return true;
    }
    if (code != kRyValueTypeCodeForeignValue) return false;
    RyTypeInfoRef type = RyTypeInfoFollowNamed(RyValueGetTypeInfo(value));
    if (!RyTypeInfoIsForeign(type)) return false;
    const RyForeignTypeDescriptor *descriptor = RyForeignTypeInfoGetDescriptor(type);
    if (descriptor->import_value == nullptr || descriptor->bridge == nullptr ||
        !RyTypeInfoConforms(descriptor->bridge, kRyNumberTypeInfo))
        return false;
    RyOwned<RyValue> imported;
    if (!descriptor->import_value(descriptor,
                                  RyForeignValueGetContentsPtr(RyValueAs<RyForeignValue>(value)),
                                  false, imported.out()))
    {
        // A failed import may leave its error behind. Dropping it keeps false free of a pending
        // error, so the caller can raise its own format error.
        RyErrorReset();
        return false;
    }
    if (RyValueGetTypeCode(imported) != kRyValueTypeCodeNumber) return false;
    r_number = RyNumberFetchAsReal(RyValueAs<RyNumber>(imported.get()));
    return true;
}

// r_values needs room for `most` floats. The length is checked before the first write, but an
// element that is no number stops the loop with the earlier slots already filled and r_count
// untouched.
bool RyCanvasReadFloats(RyProperListRef list, uint32_t least, uint32_t most, float *r_values,
                        uint32_t &r_count)
{
    uint32_t length = RyProperListGetLength(list);
    if (length < least || length > most) return false;
    for (uint32_t i = 0; i < length; i++)
    {
        double number{};
        if (!RyCanvasReadNumber(RyProperListFetchElementAtIndex(list, i), number)) return false;
        r_values[i] = float(number);
    }
    r_count = length;
    return true;
}

bool RyCanvasReadFloatList(RyProperListRef list, uint32_t count, RyCanvasError error,
                           float *r_values)
{
    uint32_t read{};
    // The same bound twice asks for an exact length, and the error is thrown only once the reading
    // has failed.
    return RyCanvasReadFloats(list, count, count, r_values, read) || RyCanvasThrow(error);
}

bool RyCanvasReadScaleList(RyProperListRef list, float &r_x, float &r_y)
{
    float values[2]{};
    uint32_t count{};
    if (!RyCanvasReadFloats(list, 1, 2, values, count))
        return RyCanvasThrow(kRyCanvasErrorScaleListFormat);
    r_x = values[0];
    // {2} gives 2 and 2, {2, 3} gives 2 and 3.
    r_y = count == 2 ? values[1] : values[0];
    return true;
}

bool RyCanvasFloatListCreate(const float *values, uint32_t count, RyProperListRef &r_list)
{
    // `count` may be at most 6, the size of both arrays. `numbers` owns each number until the
    // return, also when a later one cannot be made, and `elements` only borrows them.
    RyOwned<RyValue> numbers[6];
    RyValueRef elements[6];
    for (uint32_t i = 0; i < count; i++)
    {
        RyNumberRef number;
        if (!RyNumberCreateWithReal(values[i], number)) return false;
        numbers[i].reset(RyValueOf(number));
        elements[i] = numbers[i];
    }
    return RyProperListCreate(elements, count, r_list);
}
