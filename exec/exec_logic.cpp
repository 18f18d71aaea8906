// Script equality and ordering, and the logical operators.
#include "exec/exec_logic.h"

#include <cmath>

#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"

namespace
{

// Ten times the double epsilon: relative below it for ordinary numbers, absolute near zero.
constexpr double kCloseness = 2.220446049250313e-15;

bool NumbersAreClose(double x, double y)
{
    if (x == y) return true;
    double m = std::fmin(std::fabs(x), std::fabs(y));
    double d = std::fabs(x - y);
    return (m < kCloseness ? d : d / m) < kCloseness;
}

bool IsNonEmptyArray(RyValueRef value)
{
    return value != nullptr && RyValueGetTypeCode(value) == kRyValueTypeCodeArray &&
           !RyArrayIsEmpty(RyValueAs<RyArray>(value));
}

bool IsEmptyValue(RyValueRef value)
{
    if (value == nullptr) return false;
    switch (RyValueGetTypeCode(value))
    {
    case kRyValueTypeCodeNull:
        return false;
    case kRyValueTypeCodeString:
        return RyStringIsEmpty(RyValueAs<RyString>(value));
    case kRyValueTypeCodeName:
        return RyNameIsEmpty(RyValueAs<RyName>(value));
    case kRyValueTypeCodeData:
        return RyDataGetLength(RyValueAs<RyData>(value)) == 0;
    case kRyValueTypeCodeArray:
        return RyArrayIsEmpty(RyValueAs<RyArray>(value));
    default:
        return false;
    }
}

// Null is the number 0; an empty value is no number; anything else that converts is one.
bool CountsAsNumber(RyExecContext &context, RyValueRef value, double &r_number)
{
    if (value == nullptr || RyValueGetTypeCode(value) == kRyValueTypeCodeNull)
    {
        r_number = 0;
        return true;
    }
    if (IsEmptyValue(value)) return false;
    bool converted = false;
    context.TryToConvertToReal(value, converted, r_number);
    return converted;
}

bool CompareArrays(RyExecContext &context, RyArrayRef a, RyArrayRef b, bool &r_equal)
{
    r_equal = false;
    if (RyArrayGetCount(a) != RyArrayGetCount(b)) return true;
    uint64_t cursor = 0;
    RyNameRef key;
    RyValueRef element;
    while (RyArrayIterate(a, cursor, key, element))
    {
        RyValueRef other;
        if (!RyArrayFetchValue(b, context.IsCaseSensitive(), key, other)) return true;
        bool equal;
        if (!RyExecLogic::CompareValues(context, element, other, equal)) return false;
        if (!equal) return true;
    }
    r_equal = true;
    return true;
}

RyValueTypeCode KindOf(RyValueRef value)
{
    return value == nullptr ? kRyValueTypeCodeNull : RyValueGetTypeCode(value);
}

bool IsStrictly(RyValueRef value, int kind)
{
    RyValueTypeCode code = KindOf(value);
    switch (kind)
    {
    case 0:
        return code == kRyValueTypeCodeNull;
    case 1:
        return code == kRyValueTypeCodeBoolean;
    case 2:
        return code == kRyValueTypeCodeNumber && RyNumberIsInteger(RyValueAs<RyNumber>(value));
    case 3:
        return code == kRyValueTypeCodeNumber && RyNumberIsReal(RyValueAs<RyNumber>(value));
    case 4:
        return code == kRyValueTypeCodeString || code == kRyValueTypeCodeName;
    case 5:
        return code == kRyValueTypeCodeData;
    default:
        return code == kRyValueTypeCodeArray;
    }
}

} // namespace

bool RyExecLogic::CompareValues(RyExecContext &c, RyValueRef a, RyValueRef b, bool &r_equal)
{
    if (a == b)
    {
        r_equal = true;
        return true;
    }
    bool a_array = IsNonEmptyArray(a), b_array = IsNonEmptyArray(b);
    if (a_array || b_array)
    {
        if (!(a_array && b_array))
        {
            r_equal = false;
            return true;
        }
        return CompareArrays(c, RyValueAs<RyArray>(a), RyValueAs<RyArray>(b), r_equal);
    }
    double x, y;
    if (CountsAsNumber(c, a, x) && CountsAsNumber(c, b, y))
    {
        r_equal = NumbersAreClose(x, y);
        return true;
    }
    bool a_empty = IsEmptyValue(a), b_empty = IsEmptyValue(b);
    if (a_empty != b_empty)
    {
        r_equal = false;
        return true;
    }
    if (a != nullptr && b != nullptr && RyValueGetTypeCode(a) == kRyValueTypeCodeData &&
        RyValueGetTypeCode(b) == kRyValueTypeCodeData)
    {
        r_equal = RyDataIsEqualTo(RyValueAs<RyData>(a), RyValueAs<RyData>(b));
        return true;
    }
    RyOwned<RyString> left, right;
    if (!c.ConvertToString(a, left.out()) || !c.ConvertToString(b, right.out())) return false;
    r_equal = RyStringIsEqualTo(left, right, c.GetCompareOptions());
    return true;
}

bool RyExecLogic::CompareForOrder(RyExecContext &c, RyValueRef a, RyValueRef b, int32_t &r_order)
{
    double x = 0, y = 0;
    bool x_number = false, y_number = false;
    if (IsEmptyValue(a))
        x_number = true;
    else
        c.TryToConvertToReal(a, x_number, x);
    if (IsEmptyValue(b))
        y_number = true;
    else
        c.TryToConvertToReal(b, y_number, y);
    if (x_number && y_number)
    {
        r_order = NumbersAreClose(x, y) ? 0 : x < y ? -1 : 1;
        return true;
    }
    RyOwned<RyString> left, right;
    if (!c.ConvertToString(a, left.out()) || !c.ConvertToString(b, right.out())) return false;
    int32_t order = RyStringCompareTo(left, right, c.GetCompareOptions());
    r_order = order < 0 ? -1 : order > 0 ? 1 : 0;
    return true;
}

void RyExecLogic::EvalIsEqualTo(RyExecContext &c, RyValueRef a, RyValueRef b, bool &r)
{
    if (!CompareValues(c, a, b, r)) c.SetStatus(kRyExecStatusError);
}

void RyExecLogic::EvalIsNotEqualTo(RyExecContext &c, RyValueRef a, RyValueRef b, bool &r)
{
    bool equal;
    if (!CompareValues(c, a, b, equal))
    {
        c.SetStatus(kRyExecStatusError);
        return;
    }
    r = !equal;
}

#define RY_ORDER_FORM(NAME, TEST)                                                                  \
    void RyExecLogic::NAME(RyExecContext &c, RyValueRef a, RyValueRef b, bool &r)                  \
    {                                                                                              \
        int32_t order;                                                                             \
        if (!CompareForOrder(c, a, b, order))                                                      \
        {                                                                                          \
            c.SetStatus(kRyExecStatusError);                                                       \
            return;                                                                                \
        }                                                                                          \
        r = TEST;                                                                                  \
    }

RY_ORDER_FORM(EvalIsLessThan, order < 0)
RY_ORDER_FORM(EvalIsLessThanOrEqualTo, order <= 0)
RY_ORDER_FORM(EvalIsGreaterThan, order > 0)
RY_ORDER_FORM(EvalIsGreaterThanOrEqualTo, order >= 0)

#undef RY_ORDER_FORM

void RyExecLogic::EvalAnd(RyExecContext &, bool a, bool b, bool &r)
{
    r = a && b;
}

void RyExecLogic::EvalOr(RyExecContext &, bool a, bool b, bool &r)
{
    r = a || b;
}

void RyExecLogic::EvalNot(RyExecContext &, bool a, bool &r)
{
    r = !a;
}

void RyExecLogic::EvalIsABoolean(RyExecContext &c, RyValueRef a, bool &r)
{
    RyOwned<RyValue> boolean;
    r = c.ConvertToBoolean(a, boolean.out());
    if (!r) RyErrorReset();
}

void RyExecLogic::EvalIsAColor(RyExecContext &c, RyValueRef a, bool &r)
{
    RyColor color;
    (void)c.TryToConvertToColor(a, r, color);
}

void RyExecLogic::EvalIsAPoint(RyExecContext &c, RyValueRef a, bool &r)
{
    RyPoint point;
    (void)c.TryToConvertToPoint(a, r, point);
}

void RyExecLogic::EvalIsARectangle(RyExecContext &c, RyValueRef a, bool &r)
{
    RyRectangle rectangle;
    (void)c.TryToConvertToRectangle(a, r, rectangle);
}

void RyExecLogic::EvalIsWithin(RyExecContext &, RyPoint point, RyRectangle rectangle, bool &r)
{
    int32_t x = point.x, y = point.y;
    r = x >= rectangle.x && x < int32_t(rectangle.x) + int32_t(rectangle.width) &&
        y >= rectangle.y && y < int32_t(rectangle.y) + int32_t(rectangle.height);
}

void RyExecLogic::EvalIsNotWithin(RyExecContext &c, RyPoint point, RyRectangle rectangle, bool &r)
{
    EvalIsWithin(c, point, rectangle, r);
    r = !r;
}

#define RY_NEGATED_FORM(NAME, POSITIVE)                                                            \
    void RyExecLogic::NAME(RyExecContext &c, RyValueRef a, bool &r)                                \
    {                                                                                              \
        POSITIVE(c, a, r);                                                                         \
        r = !r;                                                                                    \
    }
#define RY_STRICT_FORMS(POSITIVE, NEGATIVE, KIND)                                                  \
    void RyExecLogic::POSITIVE(RyExecContext &, RyValueRef a, bool &r)                             \
    {                                                                                              \
        r = IsStrictly(a, KIND);                                                                   \
    }                                                                                              \
    RY_NEGATED_FORM(NEGATIVE, POSITIVE)

RY_NEGATED_FORM(EvalIsNotABoolean, EvalIsABoolean)
RY_NEGATED_FORM(EvalIsNotAColor, EvalIsAColor)
RY_NEGATED_FORM(EvalIsNotAPoint, EvalIsAPoint)
RY_NEGATED_FORM(EvalIsNotARectangle, EvalIsARectangle)
RY_STRICT_FORMS(EvalIsStrictlyNothing, EvalIsNotStrictlyNothing, 0)
RY_STRICT_FORMS(EvalIsStrictlyABoolean, EvalIsNotStrictlyABoolean, 1)
RY_STRICT_FORMS(EvalIsStrictlyAnInteger, EvalIsNotStrictlyAnInteger, 2)
RY_STRICT_FORMS(EvalIsStrictlyAReal, EvalIsNotStrictlyAReal, 3)
RY_STRICT_FORMS(EvalIsStrictlyAString, EvalIsNotStrictlyAString, 4)
RY_STRICT_FORMS(EvalIsStrictlyABinaryString, EvalIsNotStrictlyABinaryString, 5)
RY_STRICT_FORMS(EvalIsStrictlyAnArray, EvalIsNotStrictlyAnArray, 6)

#undef RY_STRICT_FORMS
#undef RY_NEGATED_FORM
