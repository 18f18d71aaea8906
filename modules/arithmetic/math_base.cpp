// Base conversion of the math module. The text is read here rather than by the system layer's
// parser, which lets a magnitude wrap round in 32 bits: a text of any length must either fit or
// be refused, never turn into some other number.
#include "foundation/strings/strings.h"
#include "foundation/system/system.h"
#include "foundation/values/error.h"
#include "modules/arithmetic/math.h"

namespace
{

bool BaseIsValid(int32_t base)
{
    return base >= 2 && base <= 32;
}

uint32_t DigitValue(char16_t unit)
{
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (unit >= u'a' && unit <= u'z') return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'Z') return unit - u'A' + 10;
    return UINT32_MAX;
}

// An optional sign, then at least one digit worth less than the base; the magnitude must fit
// in 32 bits unsigned.
bool Parse(RyStringRef text, uint32_t base, bool &r_negative, uint32_t &r_magnitude)
{
    uint32_t count = RyStringGetLength(text);
    uint32_t i = 0;
    bool negative = false;
    if (count > 0 &&
        (RyStringGetCharAtIndex(text, 0) == u'-' || RyStringGetCharAtIndex(text, 0) == u'+'))
    {
        negative = RyStringGetCharAtIndex(text, 0) == u'-';
        i = 1;
    }
    uint64_t magnitude = 0;
    bool valid = i < count;
    for (; valid && i < count; i++)
    {
        uint32_t digit = DigitValue(RyStringGetCharAtIndex(text, i));
        magnitude = magnitude * base + digit;
        valid = digit < base && magnitude <= UINT32_MAX;
    }
    if (!valid)
        return RyErrorThrowGeneric(RySTR("integer overflow, or invalid character in source"));
    r_negative = negative;
    r_magnitude = uint32_t(magnitude);
    return true;
}

bool SourceBase(int32_t base)
{
    return BaseIsValid(base) || RyErrorThrowGeneric(RySTR("source base must be between 2 and 32"));
}

bool DestinationBase(int32_t base)
{
    return BaseIsValid(base) ||
           RyErrorThrowGeneric(RySTR("destination base must be between 2 and 32"));
}

} // namespace

bool RyMathEvalConvertBase(RyStringRef operand, int32_t source_base, int32_t destination_base,
                           RyStringRef &r_output)
{
    bool negative;
    uint32_t magnitude;
    return SourceBase(source_base) && DestinationBase(destination_base) &&
           Parse(operand, uint32_t(source_base), negative, magnitude) &&
           RyIntegerFormatInBase(magnitude, negative && magnitude != 0, uint32_t(destination_base),
                                 r_output);
}

bool RyMathEvalConvertToBase10(RyStringRef operand, int32_t source_base, int32_t &r_output)
{
    bool negative;
    uint32_t magnitude;
    if (!SourceBase(source_base) || !Parse(operand, uint32_t(source_base), negative, magnitude))
        return false;
    int64_t value = negative ? -int64_t(magnitude) : int64_t(magnitude);
    if (value < INT32_MIN || value > INT32_MAX)
        return RyErrorThrowGeneric(RySTR("integer overflow"));
    r_output = int32_t(value);
    return true;
}

bool RyMathEvalConvertFromBase10(int32_t operand, int32_t destination_base, RyStringRef &r_output)
{
    uint32_t magnitude = operand < 0 ? 0u - uint32_t(operand) : uint32_t(operand);
    return DestinationBase(destination_base) &&
           RyIntegerFormatInBase(magnitude, operand < 0, uint32_t(destination_base), r_output);
}
