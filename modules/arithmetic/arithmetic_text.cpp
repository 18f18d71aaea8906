// Numbers as text. Formatting keeps the number beside a real's text, so that parsing the text
// again gives back exactly the number rather than what "%g" rounded it to; parsing fails
// softly, answering nothing, because compiled code tests for nothing rather than catching.
#include "foundation/collections/proper_list.h"
#include "foundation/strings/format.h"
#include "foundation/strings/strings.h"
#include "foundation/text/text_number.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "modules/arithmetic/arithmetic_internal.h"

namespace
{

// False means only that the number could not be created. Text that is no number is a success whose
// answer is the null value, so callers must look at the answer as well as the result.
bool Parse(RyStringRef string, RyValueRef &r_output)
{
    double value;
    // The remembered number is asked for first, and the characters are read only when there is
    // none. A third formats as "0.333333", and reading those characters first would lose the rest
    // of its digits.
    if (!RyStringGetNumericValue(string, value) && !RyTypeConvertStringToReal(string, false, value))
    {
        // The null value is retained like a new number would be owned, so the caller releases
        // either answer the same way.
        r_output = RyValueRetain(kRyNull);
        return true;
    }
    RyNumberRef number;
    if (!RyNumberCreateWithReal(value, number)) return false;
    r_output = RyValueOf(number);
    return true;
}

} // namespace

bool RyArithmeticEvalNumberFormattedAsString(RyNumberRef number, RyStringRef &r_output)
{
    // "%g" keeps six significant digits and would turn 1234567 into "1.23457e+06"; "%i" writes
    // every digit, so an integer's text needs no number beside it.
    if (RyNumberIsInteger(number))
        return RyStringFormat(r_output, "%i", RyNumberFetchAsInteger(number));
    double value = RyNumberFetchAsReal(number);
    RyOwned<RyString> text;
    // The text stays with its owner until the number is attached, so a failure in either step
    // drops it and leaves r_output unwritten.
    if (!RyStringFormat(text.out(), "%g", value) || !RyStringSetNumericValue(text, value))
        return false;
    r_output = text.take();
    return true;
}

bool RyArithmeticEvalStringParsedAsNumber(RyStringRef string, RyValueRef &r_output)
{
    return Parse(string, r_output);
}

RyStringRef RyArithmeticExecFormatNumberAsString(RyNumberRef number)
{
    RyStringRef text = nullptr;
    return RyArithmeticEvalNumberFormattedAsString(number, text) ? text : nullptr;
}

RyValueRef RyArithmeticExecParseStringAsNumber(RyStringRef string)
{
    RyValueRef value = nullptr;
    // A null pointer stands for an error only; text that is no number comes back as the null
    // value.
    return Parse(string, value) ? value : nullptr;
}

bool RyArithmeticEvalListOfStringParsedAsListOfNumber(RyProperListRef list, RyValueRef &r_output)
{
    uint32_t length = RyProperListGetLength(list);
    // The whole list is checked before anything is built, which also makes the cast to a string in
    // the second loop valid.
    for (uint32_t i = 0; i < length; i++)
        if (RyValueGetTypeCode(RyProperListFetchElementAtIndex(list, i)) != kRyValueTypeCodeString)
            return RyErrorThrowGeneric(RySTR("not a list of string"));
    RyOwned<RyProperList> numbers;
    if (!RyProperListCreateMutable(numbers.out())) return false;
    for (uint32_t i = 0; i < length; i++)
    {
        RyOwned<RyValue> number;
        // An element that is no number is pushed as the null value, so positions are kept: "1",
        // "x", "3" gives 1, nothing, 3.
        if (!Parse(RyValueAs<RyString>(RyProperListFetchElementAtIndex(list, i)), number.out()) ||
            !RyProperListPushElementOntoBack(numbers, number))
            return false;
    }
    RyProperListRef frozen;
    if (!RyProperListCopyAndRelease(numbers, frozen)) return false;
    // A successful copy has already released the mutable list, so the owner must forget it or it
    // would be released twice. After a failed copy the owner still releases it.
    numbers.forget();
    r_output = RyValueOf(frozen);
    return true;
}

RyValueRef RyArithmeticExecParseListOfStringAsListOfNumber(RyProperListRef list)
{
    RyValueRef value = nullptr;
    return RyArithmeticEvalListOfStringParsedAsListOfNumber(list, value) ? value : nullptr;
}
