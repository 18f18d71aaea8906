// Emptiness and the hint text of values.
#include "script/value_helpers.h"

#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/collections/list.h"
#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "script/number_text.h"

// Both functions here branch once on a value's type code and keep no state. The emptiness test
// answers from the value alone; the text form makes or retains a string for the caller. A type
// without a case of its own counts as not empty in the first and raises an error in the second.
bool RyValueIsEmpty(RyValueRef value)
{
    switch (RyValueGetTypeCode(value))
    {
    case kRyValueTypeCodeNull:
        return true;
    case kRyValueTypeCodeName:
        return RyNameIsEmpty(RyValueAs<RyName>(value));
    case kRyValueTypeCodeString:
        return RyStringIsEmpty(RyValueAs<RyString>(value));
    case kRyValueTypeCodeData:
        return RyDataIsEmpty(RyValueAs<RyData>(value));
    case kRyValueTypeCodeArray:
        return RyArrayIsEmpty(RyValueAs<RyArray>(value));
    case kRyValueTypeCodeList:
        return RyListIsEmpty(RyValueAs<RyList>(value));
    default:
        return false;
    }
}

// On success the caller owns one reference in r_text and must release it, whichever case made it:
// the shared constants and a name's string are retained, the other texts are created or copied. An
// array with elements also gives empty text, so empty text does not mean that the value is empty.
bool RyValueCopyAsText(RyValueRef value, RyStringRef &r_text)
{
    switch (RyValueGetTypeCode(value))
    {
    case kRyValueTypeCodeNull:
    case kRyValueTypeCodeArray:
        r_text = RyValueRetain(kRyEmptyString);
        return true;
    case kRyValueTypeCodeBoolean:
        r_text = RyValueRetain(value == RyValueOf(kRyTrue) ? kRyTrueString : kRyFalseString);
        return true;
    case kRyValueTypeCodeNumber:
    {
        RyNumberRef number = RyValueAs<RyNumber>(value);
        // Integers go round the real formatter, so 42 comes out as plain digits.
        if (RyNumberIsInteger(number))
            return RyStringFormat(r_text, "%d", RyNumberFetchAsInteger(number));
        return RyFormatReal(RyNumberFetchAsReal(number), 8, 6, 0, r_text);
    }
    case kRyValueTypeCodeName:
        r_text = RyValueRetain(RyNameGetString(RyValueAs<RyName>(value)));
        return true;
    case kRyValueTypeCodeString:
        return RyStringCopy(RyValueAs<RyString>(value), r_text);
    case kRyValueTypeCodeData:
    {
        RyDataRef data = RyValueAs<RyData>(value);
        return RyStringCreateWithNativeChars(reinterpret_cast<const char *>(RyDataGetBytePtr(data)),
                                             RyDataGetLength(data), r_text);
    }
    default:
        return RyErrorThrowGeneric(RySTR("the value has no text form"));
    }
}
