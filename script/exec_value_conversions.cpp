// Conversions of a foundation value into the forms the language's operands need: text, data,
// names, booleans, numbers, arrays, characters and geometry. A value that is no such form
// answers false with nothing pending; the caller chooses the execution error it records.
#include <cmath>
#include <limits>

#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/collections/list.h"
#include "foundation/strings/format.h"
#include "foundation/strings/string_compare.h"
#include "foundation/text/text_number.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "platform/interface/screen_context.h"
#include "script/exec_context.h"
#include "script/exec_rounding.h"
#include "script/number_text.h"
#include "script/value_helpers.h"

namespace
{

// A foundation failure here is a failed conversion; its pending error is not the caller's.
bool Failed()
{
    // The constant false lets a conversion end in "call || Failed()", which gets here when the
    // call has failed.
    RyErrorReset();
    return false;
}

// The string is borrowed and lasts as long as the value does. Null stands for a value of another
// kind, which ConvertToBoolean tests for; the numeric conversions check the kind before they call.
RyStringRef TextOfNameOrString(RyValueRef value)
{
    RyValueTypeCode code = RyValueGetTypeCode(value);
    if (code == kRyValueTypeCodeName) return RyNameGetString(RyValueAs<RyName>(value));
    if (code == kRyValueTypeCodeString) return RyValueAs<RyString>(value);
    return nullptr;
}

} // namespace

bool RyExecContext::ConvertNumberValueToString(RyNumberRef number, RyStringRef &r_string)
{
    // The number format of the context applies to reals alone; an integer prints its plain digits.
    if (!RyNumberIsInteger(number)) return FormatReal(RyNumberFetchAsReal(number), r_string);
    int32_t integer = RyNumberFetchAsInteger(number);
    RyOwned<RyString> text;
    // The number is stored with its text, so that reading the text back as a number needs no
    // parse.
    if (!RyStringFormat(text.out(), "%d", integer) ||
        !RyStringSetNumericValue(text, double(integer)))
        return Failed();
    r_string = text.take();
    return true;
}

// On true the caller owns one reference in r_string, including when it is one of the shared
// constant strings. Most other conversions in the class go through this one when a value has no
// direct form.
bool RyExecContext::ConvertToString(RyValueRef value, RyStringRef &r_string)
{
    switch (RyValueGetTypeCode(value))
    {
    // Null and arrays have the empty text rather than none, so conversions built on this one
    // accept them as empty.
    case kRyValueTypeCodeNull:
    case kRyValueTypeCodeArray:
        r_string = RyValueRetain(kRyEmptyString);
        return true;
    case kRyValueTypeCodeBoolean:
        // Booleans are compared by identity, as there is one shared value for true.
        r_string = RyValueRetain(value == RyValueOf(kRyTrue) ? kRyTrueString : kRyFalseString);
        return true;
    case kRyValueTypeCodeNumber:
        return ConvertNumberValueToString(RyValueAs<RyNumber>(value), r_string);
    case kRyValueTypeCodeName:
        r_string = RyValueRetain(RyNameGetString(RyValueAs<RyName>(value)));
        return true;
    case kRyValueTypeCodeString:
        return RyStringCopy(RyValueAs<RyString>(value), r_string) || Failed();
    case kRyValueTypeCodeData:
    {
        RyDataRef data = RyValueAs<RyData>(value);
        return RyStringCreateWithNativeChars(reinterpret_cast<const char *>(RyDataGetBytePtr(data)),
                                             RyDataGetLength(data), r_string) ||
               Failed();
    }
    case kRyValueTypeCodeList:
        return RyListCopyAsString(RyValueAs<RyList>(value), r_string) || Failed();
    default:
        return false;
    }
}

bool RyExecContext::ConvertToMutableString(RyValueRef value, RyStringRef &r_string)
{
    // The intermediate text is released on return; the caller gets a separate string it may
    // change.
    RyOwned<RyString> text;
    if (!ConvertToString(value, text.out())) return false;
    return RyStringMutableCopy(text, r_string) || Failed();
}

// Data is shared as it is, and other kinds are converted from their text. Null therefore gives the
// data of the empty text.
bool RyExecContext::ConvertToData(RyValueRef value, RyDataRef &r_data)
{
    if (RyValueGetTypeCode(value) == kRyValueTypeCodeData)
    {
        r_data = RyValueRetain(RyValueAs<RyData>(value));
        return true;
    }
    RyOwned<RyString> text;
    if (!ConvertToString(value, text.out())) return false;
    return RyDataConvertStringToData(text, r_data) || Failed();
}

bool RyExecContext::ConvertToName(RyValueRef value, RyNameRef &r_name)
{
    switch (RyValueGetTypeCode(value))
    {
    case kRyValueTypeCodeName:
        r_name = RyValueRetain(RyValueAs<RyName>(value));
        return true;
    case kRyValueTypeCodeString:
        return RyNameCreate(RyValueAs<RyString>(value), r_name) || Failed();
    case kRyValueTypeCodeNumber:
    {
        RyNumberRef number = RyValueAs<RyNumber>(value);
        // Integers are named by index, without the number format. Reals follow the format, so the
        // same quantity can get another name when it is held as a real.
        if (RyNumberIsInteger(number))
            return RyNameCreateWithIndex(RyNumberFetchAsInteger(number), r_name) || Failed();
        return ConvertRealToName(RyNumberFetchAsReal(number), r_name);
    }
    default:
        break;
    }
    // Null, booleans, arrays, data and lists are named by their text, which makes null and arrays
    // the empty name.
    RyOwned<RyString> text;
    if (!ConvertToString(value, text.out())) return false;
    return RyNameCreate(text, r_name) || Failed();
}

bool RyExecContext::ConvertRealToName(double real, RyNameRef &r_name)
{
    // Whole reals, the counters that index arrays, print on the stack and find their name
    // without a string made for each key.
    char chars[kRyWholeRealTextSize];
    uint32_t length;
    // Both routes are given the same three format settings, because the name must not depend on
    // which of them made it. False means the real does not print this way, and FormatReal takes
    // over.
    if (RyFormatWholeReal(real, m_number_width, m_number_trailing, m_number_forced, chars, length))
        return RyNameCreateWithNativeChars(chars, length, r_name) || Failed();
    RyOwned<RyString> text;
    if (!FormatReal(real, text.out())) return false;
    return RyNameCreate(text, r_name) || Failed();
}

// Tells whether a real used as a key would be spelled as the plain digits of an integer, so that
// the integer can stand for it. r_index is written on true alone.
bool RyExecContext::RealIsIndexKey(double real, int32_t &r_index) const
{
    // As RyFormatWholeReal would print it: a whole number within 32 bits shows its digits,
    // a "-" when negative and no sign for a negative zero, and leading zeros only where the
    // format's width asks for more digits than it has.
    if (m_number_forced != 0 || !(real >= -2147483648.0 && real <= 2147483647.0) ||
        std::trunc(real) != real)
        return false;
    // The range test above makes this cast defined. It is phrased as a negated "within", so that
    // NaN, which fails both comparisons, is refused as well.
    int32_t value = int32_t(real);
    // What is left of the width for the digits, after one place for a sign and the places for the
    // point and the trailing digits. With width 6 and 2 trailing digits, 42 has 6 - 0 - 3 = 3
    // places. The 64-bit type lets the result go below zero.
    int64_t padded = int64_t(m_number_width) - (std::signbit(real) ? 1 : 0) -
                     (m_number_trailing != 0 ? m_number_trailing + 1 : 0);
    if (padded > 1)
    {
        // Negated as unsigned, because -2147483648 has no positive counterpart in 32 signed bits.
        uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
        // Starts at 1 so that 0 counts as one digit; 142 goes to 14 and then 1, giving 3.
        int64_t digits = 1;
        while (magnitude >= 10)
        {
            magnitude /= 10;
            digits++;
        }
        // 42 in 3 places would print as "042", which is a different key from "42", while 142 fills
        // its places and passes.
        if (padded > digits) return false;
    }
    r_index = value;
    return true;
}

// Accepts a boolean, or a name, string or data that reads as one. Numbers, null, arrays and lists
// have no text here and are refused, so 1 is not true.
bool RyExecContext::ConvertToBoolean(RyValueRef value, RyBooleanRef &r_boolean)
{
    RyValueTypeCode code = RyValueGetTypeCode(value);
    if (code == kRyValueTypeCodeBoolean)
    {
        r_boolean = RyValueRetain(value);
        return true;
    }
    // Declared out here because text borrows from it until the end of the method.
    RyOwned<RyString> decoded;
    RyStringRef text = TextOfNameOrString(value);
    if (code == kRyValueTypeCodeData)
    {
        if (!ConvertToString(value, decoded.out())) return false;
        text = decoded;
    }
    bool flag;
    if (text == nullptr || !RyTypeConvertStringToBool(text, flag)) return false;
    r_boolean = RyValueRetain(flag ? kRyTrue : kRyFalse);
    return true;
}

bool RyExecContext::ConvertToBool(RyValueRef value, bool &r_bool)
{
    // True is recognised by identity, which saves a retain and a release.
    if (value == RyValueOf(kRyTrue))
    {
        r_bool = true;
        return true;
    }
    RyOwned<RyValue> boolean;
    if (!ConvertToBoolean(value, boolean.out())) return false;
    r_bool = boolean.get() == kRyTrue;
    return true;
}

bool RyExecContext::ConvertTextToReal(RyStringRef string, double &r_real)
{
    // The empty text is 0 in both readings, so it is answered before the octal flag matters.
    if (RyStringIsEmpty(string))
    {
        r_real = 0;
        return true;
    }
    // Octal reading depends on the context, so only the context-free reading is kept, and only
    // that reading may use it.
    bool octals = HasFlag(kRyExecFlagConvertOctals);
    if (!octals && RyStringGetNumericValue(string, r_real)) return true;
    if (!RyTypeConvertStringToReal(string, octals, r_real)) return false;
    // The real has been read already; failing to store it costs a later parse and is no failure of
    // the conversion.
    if (!octals && !RyStringSetNumericValue(string, r_real)) RyErrorReset();
    return true;
}

bool RyExecContext::ConvertTextToNumber(RyStringRef string, RyNumberRef &r_number)
{
    // The empty text becomes an integer 0, so it prints as plain "0" whatever the number format,
    // while other texts are boxed as reals.
    if (RyStringIsEmpty(string)) return RyNumberCreateWithInteger(0, r_number) || Failed();
    double real;
    return ConvertTextToReal(string, real) && (RyNumberCreateWithReal(real, r_number) || Failed());
}

// Booleans, arrays and lists are no numbers, not even true or the empty array. Null counts as 0.
bool RyExecContext::ConvertToNumber(RyValueRef value, RyNumberRef &r_number)
{
    switch (RyValueGetTypeCode(value))
    {
    case kRyValueTypeCodeNull:
        return RyNumberCreateWithInteger(0, r_number) || Failed();
    case kRyValueTypeCodeNumber:
        r_number = RyValueRetain(RyValueAs<RyNumber>(value));
        return true;
    case kRyValueTypeCodeName:
    case kRyValueTypeCodeString:
        return ConvertTextToNumber(TextOfNameOrString(value), r_number);
    case kRyValueTypeCodeData:
    {
        double real;
        if (!RyTypeConvertDataToReal(RyValueAs<RyData>(value), HasFlag(kRyExecFlagConvertOctals),
                                     real))
            return false;
        return RyNumberCreateWithReal(real, r_number) || Failed();
    }
    default:
        return false;
    }
}

namespace
{

// A whole number as it is, any other rounded.
bool NumberToInt32(RyNumberRef number, int32_t &r_integer)
{
    // 7.5 gives 8. Reals beyond 32 bits saturate, and NaN is refused.
    if (!RyNumberIsInteger(number)) return RyRoundToInt32(RyNumberFetchAsReal(number), r_integer);
    r_integer = RyNumberFetchAsInteger(number);
    return true;
}

} // namespace

bool RyExecContext::ConvertToInteger(RyValueRef value, int32_t &r_integer)
{
    // A text (a literal such as the 3 of "item 3", a chunk) is read as ConvertToNumber reads
    // it, a real, and rounded as that number would be, without boxing one.
    switch (RyValueGetTypeCode(value))
    {
    case kRyValueTypeCodeName:
    case kRyValueTypeCodeString:
    {
        double real;
        return ConvertTextToReal(TextOfNameOrString(value), real) &&
               RyRoundToInt32(real, r_integer);
    }
    case kRyValueTypeCodeNumber:
        return NumberToInt32(RyValueAs<RyNumber>(value), r_integer);
    default:
        break;
    }
    // Null and data reach a number here; the other kinds are refused by ConvertToNumber.
    RyOwned<RyNumber> number;
    return ConvertToNumber(value, number.out()) && NumberToInt32(number, r_integer);
}

bool RyExecContext::ConvertToUnsignedInteger(RyValueRef value, uint32_t &r_integer)
{
    RyValueTypeCode code = RyValueGetTypeCode(value);
    if (code == kRyValueTypeCodeName || code == kRyValueTypeCodeString)
    {
        double real;
        return ConvertTextToReal(TextOfNameOrString(value), real) &&
               RyRoundToUInt32(real, r_integer);
    }
    RyOwned<RyNumber> number;
    if (!ConvertToNumber(value, number.out())) return false;
    // Whole numbers take the way through a double too, so a negative one gives 0: -5 becomes 0.
    // ConvertNumberBetweenTags differs, keeping the bits of an Int slot.
    return RyRoundToUInt32(RyNumberFetchAsReal(number), r_integer);
}

bool RyExecContext::ConvertToReal(RyValueRef value, double &r_real)
{
    // Numbers and texts, the operands of every arithmetic, are read without boxing a number.
    switch (RyValueGetTypeCode(value))
    {
    case kRyValueTypeCodeNull:
        r_real = 0;
        return true;
    case kRyValueTypeCodeNumber:
        r_real = RyNumberFetchAsReal(RyValueAs<RyNumber>(value));
        return true;
    case kRyValueTypeCodeName:
    case kRyValueTypeCodeString:
        return ConvertTextToReal(TextOfNameOrString(value), r_real);
    default:
        break;
    }
    // Data is the one kind left that can succeed; ConvertToNumber refuses the rest.
    RyOwned<RyNumber> number;
    if (!ConvertToNumber(value, number.out())) return false;
    r_real = RyNumberFetchAsReal(number);
    return true;
}

bool RyExecContext::ConvertToArray(RyValueRef value, RyArrayRef &r_array, bool strict)
{
    if (RyValueGetTypeCode(value) == kRyValueTypeCodeArray)
    {
        r_array = RyValueRetain(RyValueAs<RyArray>(value));
        return true;
    }
    // An empty value is the empty array in both forms; strict decides about the non-empty ones.
    if (!RyValueIsEmpty(value))
    {
        if (strict) return false;
        RyOwned<RyString> text;
        // The text itself is discarded. It serves as a test: a value with a text form, such as
        // "abc", gives the empty array, and one without is refused.
        if (!ConvertToString(value, text.out())) return false;
    }
    r_array = RyValueRetain(kRyEmptyArray);
    return true;
}

bool RyExecContext::ConvertToChar(RyValueRef value, char &r_char)
{
    RyOwned<RyString> text;
    if (!ConvertToString(value, text.out())) return false;
    uint32_t length = RyStringGetLength(text);
    // The number 7 passes as its digit, while 12 has two characters and is refused.
    if (length > 1) return false;
    // The empty text gives the NUL character.
    r_char = length == 0 ? '\0' : RyStringGetNativeCharAtIndex(text, 0);
    return true;
}

bool RyExecContext::ConvertToPoint(RyValueRef value, RyPoint &r_point)
{
    RyOwned<RyString> text;
    if (!ConvertToString(value, text.out())) return false;
    // Points are read from text, the form "3,4" that ConvertExecValueToValue gives a boxed point.
    return RyParsePoint(text, r_point.x, r_point.y);
}

namespace
{

// An inverted pair is raised to least: from 50 to 20 is -30, which becomes 0 or 1.
uint16_t Extent(int32_t from, int32_t to, int32_t least)
{
    int32_t extent = to - from;
    if (extent < least) extent = least;
    // Keeps the cast from wrapping. Sides of 16 bits stay within it, the widest being 32767 -
    // (-32768) = 65535.
    if (extent > std::numeric_limits<uint16_t>::max())
        extent = std::numeric_limits<uint16_t>::max();
    return uint16_t(extent);
}

// Turns the four edges into a corner and a size: "10,20,40,60" gives x 10, y 20, width 30 and
// height 40. The rectangle is written after the parse has succeeded.
bool ParseRectangleText(RyExecContext &context, RyValueRef value, int32_t least,
                        RyRectangle &r_rectangle)
{
    RyOwned<RyString> text;
    if (!context.ConvertToString(value, text.out())) return false;
    int16_t sides[4];
    if (!RyParseRectangle(text, sides)) return false;
    r_rectangle = {sides[0], sides[1], Extent(sides[0], sides[2], least),
                   Extent(sides[1], sides[3], least)};
    return true;
}

} // namespace

bool RyExecContext::ConvertToRectangle(RyValueRef value, RyRectangle &r_rectangle)
{
    // With a least extent of 1, "10,10,10,10" becomes a rectangle of 1 by 1.
    return ParseRectangleText(*this, value, 1, r_rectangle);
}

bool RyExecContext::ConvertToColor(RyValueRef value, RyColor &r_color)
{
    RyOwned<RyString> text;
    if (!ConvertToString(value, text.out())) return false;
    // The text is read by the screen context, so what counts as a colour is decided there.
    return RyScreenContextGet().ParseColor(text, r_color);
}

// The try forms return true in either case and report the outcome in r_converted, so a value of
// the wrong kind is an answer and not an error. Callers must look at r_converted before using the
// result.
bool RyExecContext::TryToConvertToUnsignedInteger(RyValueRef value, bool &r_converted,
                                                  uint32_t &r_integer)
{
    r_converted = ConvertToUnsignedInteger(value, r_integer);
    return true;
}

bool RyExecContext::TryToConvertToReal(RyValueRef value, bool &r_converted, double &r_real)
{
    // Null and the empty text count as converted here, with the real 0.
    r_converted = ConvertToReal(value, r_real);
    return true;
}

bool RyExecContext::TryToConvertToPoint(RyValueRef value, bool &r_converted, RyPoint &r_point)
{
    r_converted = ConvertToPoint(value, r_point);
    return true;
}

bool RyExecContext::TryToConvertToRectangle(RyValueRef value, bool &r_converted,
                                            RyRectangle &r_rectangle)
{
    // The try form keeps an inverted rectangle's extents at 0 instead of raising them to 1.
    r_converted = ParseRectangleText(*this, value, 0, r_rectangle);
    return true;
}

bool RyExecContext::TryToConvertToColor(RyValueRef value, bool &r_converted, RyColor &r_color)
{
    // The false of a failed parse goes into the flag, and the return value stays true.
    r_converted = ConvertToColor(value, r_color);
    return true;
}
