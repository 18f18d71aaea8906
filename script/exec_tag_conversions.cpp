// Conversions between exec value tags, the boxing of unboxed payloads and the context's text
// forms of numbers and colours. The common cases, number to number and text to number, take
// fast paths that make no intermediate value.
#include <cstdio>

#include "foundation/collections/array.h"
#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "script/exec_context.h"
#include "script/exec_rounding.h"
#include "script/number_text.h"

namespace
{

// Text under either tag can be read through a borrowed string, which is what lets ConvertExecValue
// turn it into a number without boxing one.
bool IsTextTag(RyExecValueType type)
{
    return type == kRyExecValueTypeStringRef || type == kRyExecValueTypeNameRef;
}

// The tag passed in, not slot.type, picks the union member that is read. Whatever is not one of
// the three narrower tags is read as a double, so the tag has to be numeric. 32-bit integers and
// floats fit a double exactly, so nothing is lost on the way.
double RealOf(RyExecValueType type, const RyExecValue &slot)
{
    switch (type)
    {
    case kRyExecValueTypeUInt:
        return slot.uint_value;
    case kRyExecValueTypeInt:
        return slot.int_value;
    case kRyExecValueTypeFloat:
        return slot.single;
    default:
        return slot.number;
    }
}

// A real into a numeric tag; false for NaN into an integer tag.
bool StoreReal(double real, RyExecValueType to, RyExecValue &r_to)
{
    RyExecValue result;
    // The whole 64-bit word is cleared first because the integer and float cases fill just 32 bits
    // of it.
    result.bits = 0;
    result.type = to;
    switch (to)
    {
    case kRyExecValueTypeInt:
        // 2.5 becomes 3, -2.5 becomes -3 and 3e9 stops at 2147483647. NaN leaves here with r_to
        // still untouched.
        if (!RyRoundToInt32(real, result.int_value)) return false;
        break;
    case kRyExecValueTypeUInt:
        // A negative real gives 0, so -3.7 does not wrap to a large unsigned number.
        if (!RyRoundToUInt32(real, result.uint_value)) return false;
        break;
    case kRyExecValueTypeFloat:
        result.single = float(real);
        break;
    default:
        result.number = real;
        break;
    }
    r_to = result;
    return true;
}

} // namespace

// Consumes x_from: whichever route is taken, the slot ends up empty and its reference is moved on
// or released. A failure shows as the error status of the context, and r_to is then left
// unwritten. The cheap routes are tried first; the last one boxes the payload as a value and
// converts that.
void RyExecContext::ConvertExecValue(RyExecValueType from, RyExecValue &x_from, RyExecValueType to,
                                     RyExecValue &r_to)
{
    if (from == to)
    {
        // The two slots must be distinct here, since x_from is emptied after r_to has been
        // written.
        r_to = x_from;
        r_to.type = to;
        // Emptied without a release, because the reference now belongs to r_to.
        x_from = RyExecValueEmpty();
        return;
    }
    // An immutable string held as a value is already the text it converts to: a quoted literal
    // asked for as text is handed over as it is.
    if (from == kRyExecValueTypeValueRef && to == kRyExecValueTypeStringRef &&
        x_from.value != nullptr && RyValueGetTypeCode(x_from.value) == kRyValueTypeCodeString &&
        !RyStringIsMutable(RyValueAs<RyString>(x_from.value)))
    {
        r_to = x_from;
        r_to.type = to;
        x_from = RyExecValueEmpty();
        return;
    }
    // Numeric tags own no reference, so there is nothing to release on this route.
    if (RyExecValueIsNumber(from) && RyExecValueIsNumber(to))
    {
        ConvertNumberBetweenTags(from, x_from, to, r_to);
        return;
    }
    if (IsTextTag(from) && RyExecValueIsNumber(to))
    {
        // The reference is held until the number has been read, because the text of a name is
        // borrowed from the name and would not be ours to read after the release.
        RyValueRef held = x_from.value;
        x_from = RyExecValueEmpty();
        RyStringRef text = from == kRyExecValueTypeNameRef
                               ? RyNameGetString(RyValueAs<RyName>(held))
                               : RyValueAs<RyString>(held);
        ConvertStringToNumberTag(text, to, r_to);
        RyValueRelease(held);
        return;
    }
    RyValueRef value;
    ConvertExecValueToValue(from, x_from, value);
    // On failure no value was produced, so there is nothing to pass on. On success
    // ConvertValueToTag takes over the reference. A point 3,4 asked for as text, for example, is
    // boxed as the string "3,4" and then converted to the string tag.
    if (HasError()) return;
    ConvertValueToTag(value, to, r_to);
}

void RyExecContext::ConvertNumberBetweenTags(RyExecValueType from, RyExecValue &x_from,
                                             RyExecValueType to, RyExecValue &r_to)
{
    // Working from a copy lets x_from and r_to be the same slot, since the source is emptied
    // before the result is stored.
    RyExecValue source = x_from;
    x_from = RyExecValueEmpty();
    // Signed and unsigned integers exchange their 32 bits unchanged.
    if (from == kRyExecValueTypeInt && to == kRyExecValueTypeUInt)
    {
        r_to.bits = 0;
        // Int -1 becomes UInt 4294967295. Sent through StoreReal it would become 0, which is what
        // happens to a Double of -1.
        r_to.uint_value = uint32_t(source.int_value);
        r_to.type = to;
        return;
    }
    if (from == kRyExecValueTypeUInt && to == kRyExecValueTypeInt)
    {
        r_to.bits = 0;
        // The reverse exchange: 4294967295 becomes -1 here, where StoreReal would stop at
        // 2147483647.
        r_to.int_value = int32_t(source.uint_value);
        r_to.type = to;
        return;
    }
    // The remaining pairs go through a double. NaN into an integer tag is the one case that fails.
    if (!StoreReal(RealOf(from, source), to, r_to)) m_status = kRyExecStatusError;
}

// Borrows the string and leaves its release to the caller. An empty text without a stored number
// counts as 0, and "2.5" asked for as Int gives 3.
void RyExecContext::ConvertStringToNumberTag(RyStringRef string, RyExecValueType to,
                                             RyExecValue &r_to)
{
    double real;
    // A number already stored with the string saves the parse. Otherwise ConvertToNumber reads the
    // text, and ConvertTextToReal may store its reading for the next time.
    if (!RyStringGetNumericValue(string, real))
    {
        RyOwned<RyNumber> number;
        if (!ConvertToNumber(RyValueOf(string), number.out()))
        {
            m_status = kRyExecStatusError;
            return;
        }
        real = RyNumberFetchAsReal(number);
    }
    if (!StoreReal(real, to, r_to)) m_status = kRyExecStatusError;
}

// Empties the slot and gives the caller one reference in r_value. If the boxing fails, r_value
// stays unset and the error status is recorded, so callers have to test the status before using
// it.
void RyExecContext::ConvertExecValueToValue(RyExecValueType type, RyExecValue &x_slot,
                                            RyValueRef &r_value)
{
    RyExecValue slot = x_slot;
    x_slot = RyExecValueEmpty();
    if (type == kRyExecValueTypeNone)
    {
        // A slot tagged none can still hold a reference to the null value, so it is released
        // before a fresh null is given out.
        RyExecValueRelease(slot);
        r_value = RyValueRetain(kRyNull);
        return;
    }
    if (RyExecValueIsValueRef(type))
    {
        // The slot's own reference moves to r_value; a retain here would leak one.
        r_value = slot.value;
        return;
    }
    bool made = true;
    RyNumberRef number = nullptr;
    RyStringRef string = nullptr;
    switch (type)
    {
    case kRyExecValueTypeUInt:
        made = RyNumberCreateWithUnsignedInteger(slot.uint_value, number);
        break;
    case kRyExecValueTypeInt:
        made = RyNumberCreateWithInteger(slot.int_value, number);
        break;
    case kRyExecValueTypeDouble:
        made = RyNumberCreateWithReal(slot.number, number);
        break;
    case kRyExecValueTypeFloat:
        made = RyNumberCreateWithReal(double(slot.single), number);
        break;
    case kRyExecValueTypeBool:
        // The two booleans are shared constants, hence the retain: the caller will release what it
        // gets.
        r_value = RyValueRetain(RyValueOf(slot.flag ? kRyTrue : kRyFalse));
        return;
    case kRyExecValueTypeChar:
        made = RyStringCreateWithNativeChars(&slot.character, 1, string);
        break;
    case kRyExecValueTypePoint:
        made = RyStringFormat(string, "%d,%d", slot.point.x, slot.point.y);
        break;
    case kRyExecValueTypeColor:
        made = FormatColor(slot.color, string);
        break;
    case kRyExecValueTypeRectangle:
    {
        const RyRectangle &rectangle = slot.rectangle;
        // The text carries the right and bottom edges rather than the size: x 10, y 20, width 30
        // and height 40 give "10,20,40,60". ConvertToRectangle subtracts them again.
        made = RyStringFormat(string, "%d,%d,%d,%d", rectangle.x, rectangle.y,
                              rectangle.x + rectangle.width, rectangle.y + rectangle.height);
        break;
    }
    default:
        made = false;
        break;
    }
    if (!made)
    {
        // The failure is reported through the status alone, so the pending foundation error is
        // dropped.
        RyErrorReset();
        m_status = kRyExecStatusError;
        return;
    }
    // The numeric cases set number and the text cases leave it null, which tells the two apart.
    r_value = number != nullptr ? RyValueOf(number) : RyValueOf(string);
}

// Takes over the caller's reference to value, whether the conversion works or not. The result is
// built in a local slot, so r_slot keeps its old content on failure. That old content is not
// released on success, so r_slot must not own a reference.
void RyExecContext::ConvertValueToTag(RyValueRef value, RyExecValueType to, RyExecValue &r_slot)
{
    RyOwned<RyValue> held(value);
    RyExecValue result;
    result.bits = 0;
    result.type = to;
    bool converted = false;
    switch (to)
    {
    case kRyExecValueTypeNone:
        // The value is dropped and the slot becomes empty, with no reference to the null value in
        // it.
        converted = true;
        break;
    case kRyExecValueTypeValueRef:
        // Taking the value out of held keeps its destructor from releasing the reference that the
        // slot now owns.
        result.value = held.take();
        converted = true;
        break;
    case kRyExecValueTypeBooleanRef:
    {
        RyBooleanRef boolean;
        converted = ConvertToBoolean(held, boolean);
        if (converted) result.value = RyValueOf(boolean);
        break;
    }
    case kRyExecValueTypeStringRef:
    {
        RyStringRef string;
        converted = ConvertToString(held, string);
        if (converted) result.value = RyValueOf(string);
        break;
    }
    case kRyExecValueTypeNameRef:
    {
        RyNameRef name;
        converted = ConvertToName(held, name);
        if (converted) result.value = RyValueOf(name);
        break;
    }
    case kRyExecValueTypeDataRef:
    {
        RyDataRef data;
        converted = ConvertToData(held, data);
        if (converted) result.value = RyValueOf(data);
        break;
    }
    case kRyExecValueTypeArrayRef:
    {
        RyArrayRef array;
        // The lenient form: a text such as "abc" gives the empty array instead of an error.
        converted = ConvertToArray(held, array, false);
        if (converted) result.value = RyValueOf(array);
        break;
    }
    case kRyExecValueTypeNumberRef:
    {
        RyNumberRef number;
        converted = ConvertToNumber(held, number);
        if (converted) result.value = RyValueOf(number);
        break;
    }
    case kRyExecValueTypeUInt:
        // From here on the converters write straight into the union, whose bits were cleared
        // above.
        converted = ConvertToUnsignedInteger(held, result.uint_value);
        break;
    case kRyExecValueTypeInt:
        converted = ConvertToInteger(held, result.int_value);
        break;
    case kRyExecValueTypeBool:
        converted = ConvertToBool(held, result.flag);
        break;
    case kRyExecValueTypeDouble:
        converted = ConvertToReal(held, result.number);
        break;
    case kRyExecValueTypeFloat:
    {
        // ConvertToReal delivers a double, so a float needs a local to narrow from.
        double real;
        converted = ConvertToReal(held, real);
        result.single = float(real);
        break;
    }
    case kRyExecValueTypeChar:
        converted = ConvertToChar(held, result.character);
        break;
    case kRyExecValueTypePoint:
        converted = ConvertToPoint(held, result.point);
        break;
    case kRyExecValueTypeColor:
        converted = ConvertToColor(held, result.color);
        break;
    case kRyExecValueTypeRectangle:
        converted = ConvertToRectangle(held, result.rectangle);
        break;
    }
    if (!converted)
    {
        m_status = kRyExecStatusError;
        return;
    }
    r_slot = result;
}

// Prepares an operand of arithmetic in place: after true the slot is tagged either Double or
// ArrayRef. After false it is unchanged and still owns what it held, and no status is set, so the
// caller decides on the error.
bool RyExecContext::ForceToNumberOrArray(RyExecValue &x_slot)
{
    switch (x_slot.type)
    {
    case kRyExecValueTypeNone:
        // An empty operand counts as 0. The release comes first because the slot may hold the null
        // value.
        RyExecValueRelease(x_slot);
        x_slot.number = 0;
        x_slot.type = kRyExecValueTypeDouble;
        return true;
    case kRyExecValueTypeArrayRef:
    case kRyExecValueTypeDouble:
        return true;
    case kRyExecValueTypeUInt:
    case kRyExecValueTypeInt:
    case kRyExecValueTypeFloat:
        // The old tag still describes the payload while RealOf reads it, so the tag changes
        // afterwards.
        x_slot.number = RealOf(x_slot.type, x_slot);
        x_slot.type = kRyExecValueTypeDouble;
        return true;
    case kRyExecValueTypeValueRef:
    case kRyExecValueTypeBooleanRef:
    case kRyExecValueTypeStringRef:
    case kRyExecValueTypeNameRef:
    case kRyExecValueTypeDataRef:
    case kRyExecValueTypeNumberRef:
    {
        double real;
        RyArrayRef array;
        // Numbers, the most common operands, need no conversion.
        bool is_number = RyValueGetTypeCode(x_slot.value) == kRyValueTypeCodeNumber;
        if (is_number) real = RyNumberFetchAsReal(RyValueAs<RyNumber>(x_slot.value));
        if (is_number || ConvertToReal(x_slot.value, real))
        {
            // The number has been read by now; releasing earlier would drop the value it comes
            // from.
            RyExecValueRelease(x_slot);
            x_slot.number = real;
            x_slot.type = kRyExecValueTypeDouble;
            return true;
        }
        // The strict form takes an array or an empty value, so "abc" is refused. The empty text
        // does not get this far, since ConvertToReal reads it as 0.
        if (!ConvertToArray(x_slot.value, array, true)) return false;
        RyExecValueRelease(x_slot);
        // ConvertToArray gave out its own reference, so the array outlives the release of the
        // slot.
        x_slot.value = RyValueOf(array);
        x_slot.type = kRyExecValueTypeArrayRef;
        return true;
    }
    // Flags, characters, points, colours and rectangles are no operands of arithmetic.
    default:
        return false;
    }
}

bool RyExecContext::FormatReal(double real, RyStringRef &r_string)
{
    // The comma expression runs when formatting fails: it clears the pending error and yields
    // false.
    return RyFormatReal(real, m_number_width, m_number_trailing, m_number_forced, r_string) ||
           (RyErrorReset(), false);
}

bool RyExecContext::FormatInteger(int32_t integer, RyStringRef &r_string)
{
    // The context's number format is not applied to integers, so 5 prints as "5" whatever the
    // width.
    return RyStringFormat(r_string, "%d", integer) || (RyErrorReset(), false);
}

bool RyExecContext::FormatUnsignedInteger(uint32_t integer, RyStringRef &r_string)
{
    // The unsigned format matters above 2147483647: 4294967295 would print as -1 with %d.
    return RyStringFormat(r_string, "%u", integer) || (RyErrorReset(), false);
}

bool RyExecContext::FormatColor(const RyColor &color, RyStringRef &r_string)
{
    // The shift drops the low eight bits of each component, so 65535 prints as 255.
    return RyStringFormat(r_string, "%d,%d,%d", color.red >> 8, color.green >> 8,
                          color.blue >> 8) ||
           (RyErrorReset(), false);
}
