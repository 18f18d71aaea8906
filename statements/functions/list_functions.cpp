// The statistics and array functions.
#include "statements/functions/list_functions.h"

#include <algorithm>
#include <memory>
#include <new>

#include "exec/math/math.h"
#include "exec/text/arrays.h"
#include "foundation/collections/array.h"
#include "script/diagnostic_list.h"

namespace
{

// Two separate series: parse codes go to the parse error list, exec codes to the context at run
// time. The same function has a different number in each; the median is 243 when parsing and 309
// when evaluating.
enum : uint16_t
{
    kParseErrorAverage = 24,
    kParseErrorExtents = 121,
    kParseErrorMatrixMultiply = 238,
    kParseErrorMedian = 243,
    kParseErrorStandardDeviation = 400,
    kParseErrorTranspose = 423,
    kParseErrorGeometricMean = 526,
    kParseErrorHarmonicMean = 527,
    kParseErrorPopulationStandardDeviation = 528,
    kParseErrorPopulationVariance = 529,
    kParseErrorVariance = 530,
    kParseErrorVectorDotProduct = 572,

    kExecErrorAverage = 36,
    kExecErrorExtents = 197,
    kExecErrorMatrixMultiply = 304,
    kExecErrorMedian = 309,
    kExecErrorStandardDeviation = 574,
    kExecErrorTranspose = 600,
    kExecErrorGeometricMean = 791,
    kExecErrorHarmonicMean = 792,
    kExecErrorPopulationStandardDeviation = 793,
    kExecErrorPopulationVariance = 794,
    kExecErrorVariance = 795,
    // Each operand has its own run-time code here, whereas the matrix product uses 304 for both.
    kExecErrorVectorDotProductLeft = 889,
    kExecErrorVectorDotProductRight = 890,
};

// The median sorts its numbers, which the statistics base hands out as its own; it works on
// a copy.
void Median(RyExecContext &context, const double *numbers, uint32_t count, double &r_result)
{
    // The buffer has one slot more than count, but only count numbers are copied and passed on:
    // three numbers take four slots, and the last is not used.
    std::unique_ptr<double[]> copy(new (std::nothrow) double[count + 1]);
    if (copy == nullptr)
    {
        // r_result is not written on this path. The status must be set, because the caller reads
        // the result whenever the context reports no error.
        context.SetStatus(kRyExecStatusError);
        return;
    }
    std::copy(numbers, numbers + count, copy.get());
    RyExecMath::EvalMedian(context, copy.get(), count, r_result);
}

// Shared by the two functions of two operands. The node is passed in because the position and the
// parameter parsing belong to it, while the slots to fill are its private members.
RyParseStatus ParseTwo(RyFunction &function, RyTokenScanner &scanner, uint16_t code,
                       RyExpressionSlot &r_left, RyExpressionSlot &r_right)
{
    function.InitPosition(scanner);
    RyExpression *left = nullptr, *right = nullptr;
    RyParseStatus status = function.ParseTwoParams(scanner, left, right);
    // Both slots take their expressions before the status is looked at, so whatever was parsed
    // before a failure is owned by the node.
    r_left.reset(left);
    r_right.reset(right);
    if (status == kRyParseStatusNormal) return status;
    RyParseErrors->AddFromScanner(code, scanner);
    return kRyParseStatusError;
}

// Callers pass an array they have taken out of its owner, so from here the reference belongs to
// r_value.
void SetArray(RyArrayRef array, RyExecValue &r_value)
{
    RyExecValueSetWithValueRef(r_value, RyValueOf(array));
}

} // namespace

RyAverageFunction::RyAverageFunction()
    : RyStatisticsFunction(kParseErrorAverage, kExecErrorAverage, RyExecMath::EvalArithmeticMean)
{
}

// Shares both codes with the average, so a failure in either function is reported as 24 or 36.
RyAverageDeviationFunction::RyAverageDeviationFunction()
    : RyStatisticsFunction(kParseErrorAverage, kExecErrorAverage, RyExecMath::EvalAverageDeviation)
{
}

RyGeometricMeanFunction::RyGeometricMeanFunction()
    : RyStatisticsFunction(kParseErrorGeometricMean, kExecErrorGeometricMean,
                           RyExecMath::EvalGeometricMean)
{
}

RyHarmonicMeanFunction::RyHarmonicMeanFunction()
    : RyStatisticsFunction(kParseErrorHarmonicMean, kExecErrorHarmonicMean,
                           RyExecMath::EvalHarmonicMean)
{
}

// Passes the local Median, not the library routine, so that the sorting is done on a copy.
RyMedianFunction::RyMedianFunction()
    : RyStatisticsFunction(kParseErrorMedian, kExecErrorMedian, Median)
{
}

RyPopulationStandardDeviationFunction::RyPopulationStandardDeviationFunction()
    : RyStatisticsFunction(kParseErrorPopulationStandardDeviation,
                           kExecErrorPopulationStandardDeviation, RyExecMath::EvalPopulationStdDev)
{
}

RyPopulationVarianceFunction::RyPopulationVarianceFunction()
    : RyStatisticsFunction(kParseErrorPopulationVariance, kExecErrorPopulationVariance,
                           RyExecMath::EvalPopulationVariance)
{
}

// The unqualified name uses the sample routine; the population routine has its own class and codes
// above. The variance pair is split in the same way.
RyStandardDeviationFunction::RyStandardDeviationFunction()
    : RyStatisticsFunction(kParseErrorStandardDeviation, kExecErrorStandardDeviation,
                           RyExecMath::EvalSampleStdDev)
{
}

RyVarianceFunction::RyVarianceFunction()
    : RyStatisticsFunction(kParseErrorVariance, kExecErrorVariance, RyExecMath::EvalSampleVariance)
{
}

RyParseStatus RyExtentsFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *parsed = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, kParseErrorExtents, parsed);
    // The slot is reset whatever the status, so a failed parse still leaves any expression owned.
    m_argument.reset(parsed);
    return status;
}

void RyExtentsFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyArray> array;
    if (!context.EvalExprAsArray(m_argument.get(), kExecErrorExtents, array.out())) return;
    RyOwned<RyString> result;
    RyExecArrays::EvalExtents(context, array, result.out());
    // A routine may leave no result without raising an error; r_value is then left untouched.
    if (context.HasError() || result == nullptr) return;
    // take() gives up ownership as the string moves into r_value. Passing it without take() would
    // let the local owner release it when Eval returns.
    RyExecValueSetWithValueRef(r_value, RyValueOf(result.take()));
}

RyParseStatus RyTransposeFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *parsed = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, kParseErrorTranspose, parsed);
    m_argument.reset(parsed);
    return status;
}

// The argument and the result have separate owners, so the source array is released on return
// while the result is taken out and handed on.
void RyTransposeFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyArray> array, result;
    if (!context.EvalExprAsArray(m_argument.get(), kExecErrorTranspose, array.out())) return;
    RyExecArrays::EvalTranspose(context, array, result.out());
    if (context.HasError() || result == nullptr) return;
    SetArray(result.take(), r_value);
}

RyParseStatus RyMatrixMultiplyFunction::Parse(RyTokenScanner &scanner, bool)
{
    return ParseTwo(*this, scanner, kParseErrorMatrixMultiply, m_left, m_right);
}

void RyMatrixMultiplyFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyArray> left, right, result;
    // The left operand is evaluated first, and the right is not evaluated if it fails. Their order
    // matters because a matrix product is not commutative.
    if (!context.EvalExprAsArray(m_left.get(), kExecErrorMatrixMultiply, left.out()) ||
        !context.EvalExprAsArray(m_right.get(), kExecErrorMatrixMultiply, right.out()))
        return;
    RyExecArrays::EvalMatrixMultiply(context, left, right, result.out());
    if (context.HasError() || result == nullptr) return;
    SetArray(result.take(), r_value);
}

RyParseStatus RyVectorDotProductFunction::Parse(RyTokenScanner &scanner, bool)
{
    return ParseTwo(*this, scanner, kParseErrorVectorDotProduct, m_left, m_right);
}

void RyVectorDotProductFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyArray> left, right;
    // The separate codes let the error tell which operand was not an array.
    if (!context.EvalExprAsArray(m_left.get(), kExecErrorVectorDotProductLeft, left.out()) ||
        !context.EvalExprAsArray(m_right.get(), kExecErrorVectorDotProductRight, right.out()))
        return;
    double result = 0;
    RyExecArrays::EvalVectorDotProduct(context, left, right, result);
    if (context.HasError()) return;
    // The result is a plain number, so there is no reference to hand over and no null test; the
    // error check alone decides whether it is stored.
    r_value.number = result;
    r_value.type = kRyExecValueTypeDouble;
}
