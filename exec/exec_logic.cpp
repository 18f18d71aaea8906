// Script equality and ordering, and the logical operators.
#include "exec/exec_logic.h"

#include <cmath>

#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/name.h"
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
