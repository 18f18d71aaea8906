// The type and type conversion modules. Nothing reaches these handlers as the null value (or,
// from a direct caller, as no reference at all), and both mean the same.
#include "modules/collections/type_module.h"
#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_split.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"

namespace
{

// The handlers answer questions about a value through r_output, and their return value just says
// that the call succeeded, which for these tests it always does. Emptiness and kind tests rule out
// nothing before they read a type code, so a null reference gets an answer like any other value.
// The two conversion handlers work differently: they return a new reference, or null when a step
// fails.
bool IsNothing(RyValueRef value)
{
    return value == nullptr || value == kRyNull;
}

// Nothing counts as not empty, and so do kinds without a length such as numbers and booleans.
// RyTypeEvalIsNotEmpty negates this, so it answers true for nothing.
bool IsEmpty(RyValueRef value)
{
    // This has to come first, as the type code is read from the value and there may be no value
    // behind the reference.
    if (IsNothing(value)) return false;
    switch (RyValueGetTypeCode(value))
    {
    case kRyValueTypeCodeString:
        return RyStringGetLength(RyValueAs<RyString>(value)) == 0;
    case kRyValueTypeCodeName:
        return RyNameIsEmpty(RyValueAs<RyName>(value));
    case kRyValueTypeCodeData:
        return RyDataIsEmpty(RyValueAs<RyData>(value));
    case kRyValueTypeCodeArray:
        return RyArrayIsEmpty(RyValueAs<RyArray>(value));
    case kRyValueTypeCodeProperList:
        return RyProperListIsEmpty(RyValueAs<RyProperList>(value));
    default:
        return false;
    }
}

// The type code must match exactly, so a name is not taken for a string although both can be
// empty. Nothing is of no kind, and the order of the two tests keeps a null reference from having
// its code read.
bool IsKind(RyValueRef value, RyValueTypeCode code)
{
    return !IsNothing(value) && RyValueGetTypeCode(value) == code;
}

// The true returned means that the call worked; the answer itself, which may be false, goes to
// r_output.
bool Answer(bool value, bool &r_output)
{
    r_output = value;
    return true;
}

} // namespace

bool RyTypeEvalIsEmpty(RyValueRef value, bool &r_output)
{
    return Answer(IsEmpty(value), r_output);
}

// True for nothing as well, so a caller that needs a real value has to ask RyTypeEvalIsDefined
// too.
bool RyTypeEvalIsNotEmpty(RyValueRef value, bool &r_output)
{
    return Answer(!IsEmpty(value), r_output);
}

bool RyTypeEvalIsDefined(RyValueRef value, bool &r_output)
{
    return Answer(!IsNothing(value), r_output);
}

bool RyTypeEvalIsNotDefined(RyValueRef value, bool &r_output)
{
    return Answer(IsNothing(value), r_output);
}

bool RyTypeEvalIsABoolean(RyValueRef value, bool &r_output)
{
    return Answer(IsKind(value, kRyValueTypeCodeBoolean), r_output);
}

bool RyTypeEvalIsANumber(RyValueRef value, bool &r_output)
{
    return Answer(IsKind(value, kRyValueTypeCodeNumber), r_output);
}

bool RyTypeEvalIsAString(RyValueRef value, bool &r_output)
{
    return Answer(IsKind(value, kRyValueTypeCodeString), r_output);
}

bool RyTypeEvalIsAData(RyValueRef value, bool &r_output)
{
    return Answer(IsKind(value, kRyValueTypeCodeData), r_output);
}

bool RyTypeEvalIsAnArray(RyValueRef value, bool &r_output)
{
    return Answer(IsKind(value, kRyValueTypeCodeArray), r_output);
}

bool RyTypeEvalIsAList(RyValueRef value, bool &r_output)
{
    return Answer(IsKind(value, kRyValueTypeCodeProperList), r_output);
}

// The unnamed parameter stands for the literal nothing and is never looked at: whatever is passed
// there, the answer depends on value alone.
bool RyNothingEvalIsEqualToNothing(RyValueRef value, RyValueRef, bool &r_output)
{
    return Answer(IsNothing(value), r_output);
}

// Here the operands are the other way round, so the value to test is the second one.
bool RyNothingEvalIsNothingEqualTo(RyValueRef, RyValueRef value, bool &r_output)
{
    return Answer(IsNothing(value), r_output);
}

bool RyNothingEvalIsNotEqualToNothing(RyValueRef value, RyValueRef, bool &r_output)
{
    return Answer(!IsNothing(value), r_output);
}

bool RyNothingEvalIsNothingNotEqualTo(RyValueRef, RyValueRef value, bool &r_output)
{
    return Answer(!IsNothing(value), r_output);
}

// With nothing on both sides the answer is fixed, and neither argument is read.
bool RyNothingEvalIsNothingEqualToNothing(RyValueRef, RyValueRef, bool &r_output)
{
    return Answer(true, r_output);
}

bool RyNothingEvalIsNothingNotEqualToNothing(RyValueRef, RyValueRef, bool &r_output)
{
    return Answer(false, r_output);
}

RyProperListRef RyTypeConvertExecSplitStringByDelimiter(RyStringRef string, RyStringRef delimiter)
{
    RyProperListRef list = nullptr;
    // An empty delimiter can't part anything, so the whole string becomes the one element: "abc"
    // gives a list of one. The check on the string's length keeps an empty string out of this
    // branch, where it would give a list holding one empty string instead of the empty list.
    if (RyStringGetLength(delimiter) == 0 && RyStringGetLength(string) > 0)
    {
        RyValueRef whole = RyValueOf(string);
        return RyProperListCreate(&whole, 1, list) ? list : nullptr;
    }
    return RyStringSplitByDelimiter(string, delimiter, kRyStringOptionExact, list) ? list : nullptr;
}

RyStringRef RyTypeConvertExecCombineListWithDelimiter(RyProperListRef list, RyStringRef delimiter)
{
    uint32_t length = RyProperListGetLength(list);
    // All elements are checked before any text is built, so a wrong kind throws early and the
    // casts in the second loop can rely on having strings.
    for (uint32_t i = 0; i < length; i++)
        if (RyValueGetTypeCode(RyProperListFetchElementAtIndex(list, i)) != kRyValueTypeCodeString)
        {
            RyErrorThrowGeneric(RySTR("cannot combine list with non-string elements"));
            return nullptr;
        }
    RyOwned<RyString> combined;
    if (!RyStringCreateMutable(0, combined.out())) return nullptr;
    // The delimiter goes in front of each element but the first: a, b, an empty string and c with
    // "," give "a,b,,c". One element gets no delimiter, and an empty list gives the empty string.
    for (uint32_t i = 0; i < length; i++)
        if ((i > 0 && !RyStringAppend(combined, delimiter)) ||
            !RyStringAppend(combined,
                            RyValueAs<RyString>(RyProperListFetchElementAtIndex(list, i))))
            return nullptr;
    RyStringRef frozen;
    if (!RyStringCopyAndRelease(combined, frozen)) return nullptr;
    // On success RyStringCopyAndRelease has used up the reference, so the owner must forget it or
    // it would be released twice. On the failure path above, the owner keeps it and releases it on
    // return.
    combined.forget();
    return frozen;
}
