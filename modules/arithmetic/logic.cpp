// The logic module. Parsing fails softly, answering nothing for text that is no boolean, so
// that compiled code can test the answer instead of catching.
#include "modules/arithmetic/logic.h"
#include "foundation/strings/strings.h"
#include "foundation/text/text_number.h"
#include "foundation/values/value.h"

bool RyLogicEvalNot(bool operand, bool &r_output)
{
    r_output = !operand;
    return true;
}

bool RyLogicEvalIsEqualTo(bool left, bool right, bool &r_output)
{
    r_output = left == right;
    return true;
}

bool RyLogicEvalIsNotEqualTo(bool left, bool right, bool &r_output)
{
    r_output = left != right;
    return true;
}

bool RyLogicEvalBoolFormattedAsString(bool value, RyStringRef &r_output)
{
    // The literal is retained so that the caller receives a reference it can release, as with any
    // other string answer.
    r_output = RyValueRetain(value ? RySTR("true") : RySTR("false"));
    return true;
}

bool RyLogicEvalStringParsedAsBool(RyStringRef string, RyValueRef &r_output)
{
    bool value;
    // A failed conversion is not an error here: the null value is the answer and the function
    // still returns true. All three answers are retained, so the caller releases them alike.
    if (!RyTypeConvertStringToBool(string, value))
        r_output = RyValueRetain(kRyNull);
    else
        r_output = RyValueRetain(RyValueOf(value ? kRyTrue : kRyFalse));
    return true;
}

RyStringRef RyLogicExecFormatBoolAsString(bool value)
{
    RyStringRef text = nullptr;
    return RyLogicEvalBoolFormattedAsString(value, text) ? text : nullptr;
}

RyValueRef RyLogicExecParseStringAsBool(RyStringRef string)
{
    RyValueRef value = nullptr;
    // Text that is no boolean comes back as the null value, not as a null pointer, because the
    // evaluation returns true on both of its branches.
    return RyLogicEvalStringParsedAsBool(string, value) ? value : nullptr;
}
