// The statistics and array functions.
#include "statements/functions/list_functions.h"

#include <algorithm>
#include <memory>
#include <new>

#include "exec/math/math.h"
#include "exec/text/arrays.h"
#include "foundation/collections/array.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"

namespace
{

// The median sorts its numbers, which the statistics base hands out as its own; it works on
// a copy.
void Median(RyExecContext &context, const double *numbers, uint32_t count, double &r_result)
{
    std::unique_ptr<double[]> copy(new (std::nothrow) double[count + 1]);
    if (copy == nullptr)
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    std::copy(numbers, numbers + count, copy.get());
    RyExecMath::EvalMedian(context, copy.get(), count, r_result);
}

RyParseStatus ParseTwo(RyFunction &function, RyTokenScanner &scanner, uint16_t code,
                       RyExpressionSlot &r_left, RyExpressionSlot &r_right)
{
    function.InitPosition(scanner);
    RyExpression *left = nullptr, *right = nullptr;
    RyParseStatus status = function.ParseTwoParams(scanner, left, right);
    r_left.reset(left);
    r_right.reset(right);
    if (status == kRyParseStatusNormal) return status;
    RyParseErrors->AddFromScanner(code, scanner);
    return kRyParseStatusError;
}

void SetArray(RyArrayRef array, RyExecValue &r_value)
{
    RyExecValueSetWithValueRef(r_value, RyValueOf(array));
}

} // namespace

RyAverageFunction::RyAverageFunction()
    : RyStatisticsFunction(kRyParseErrorAverage, kRyExecErrorAverage,
                           RyExecMath::EvalArithmeticMean)
{
}

RyAverageDeviationFunction::RyAverageDeviationFunction()
    : RyStatisticsFunction(kRyParseErrorAverage, kRyExecErrorAverage,
                           RyExecMath::EvalAverageDeviation)
{
}

RyGeometricMeanFunction::RyGeometricMeanFunction()
    : RyStatisticsFunction(kRyParseErrorGeometricMean, kRyExecErrorGeometricMean,
                           RyExecMath::EvalGeometricMean)
{
}

RyHarmonicMeanFunction::RyHarmonicMeanFunction()
    : RyStatisticsFunction(kRyParseErrorHarmonicMean, kRyExecErrorHarmonicMean,
                           RyExecMath::EvalHarmonicMean)
{
}

RyMedianFunction::RyMedianFunction()
    : RyStatisticsFunction(kRyParseErrorMedian, kRyExecErrorMedian, Median)
{
}

RyPopulationStandardDeviationFunction::RyPopulationStandardDeviationFunction()
    : RyStatisticsFunction(kRyParseErrorPopulationStandardDeviation,
                           kRyExecErrorPopulationStandardDeviation,
                           RyExecMath::EvalPopulationStdDev)
{
}

RyPopulationVarianceFunction::RyPopulationVarianceFunction()
    : RyStatisticsFunction(kRyParseErrorPopulationVariance, kRyExecErrorPopulationVariance,
                           RyExecMath::EvalPopulationVariance)
{
}

RyStandardDeviationFunction::RyStandardDeviationFunction()
    : RyStatisticsFunction(kRyParseErrorStandardDeviation, kRyExecErrorStandardDeviation,
                           RyExecMath::EvalSampleStdDev)
{
}

RyVarianceFunction::RyVarianceFunction()
    : RyStatisticsFunction(kRyParseErrorVariance, kRyExecErrorVariance,
                           RyExecMath::EvalSampleVariance)
{
}

RyParseStatus RyExtentsFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *parsed = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, kRyParseErrorExtents, parsed);
    m_argument.reset(parsed);
    return status;
}

void RyExtentsFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyArray> array;
    if (!context.EvalExprAsArray(m_argument.get(), kRyExecErrorExtents, array.out())) return;
    RyOwned<RyString> result;
    RyExecArrays::EvalExtents(context, array, result.out());
    if (context.HasError() || result == nullptr) return;
    RyExecValueSetWithValueRef(r_value, RyValueOf(result.take()));
}

RyParseStatus RyTransposeFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *parsed = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, kRyParseErrorTranspose, parsed);
    m_argument.reset(parsed);
    return status;
}

void RyTransposeFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyArray> array, result;
    if (!context.EvalExprAsArray(m_argument.get(), kRyExecErrorTranspose, array.out())) return;
    RyExecArrays::EvalTranspose(context, array, result.out());
    if (context.HasError() || result == nullptr) return;
    SetArray(result.take(), r_value);
}

RyParseStatus RyMatrixMultiplyFunction::Parse(RyTokenScanner &scanner, bool)
{
    return ParseTwo(*this, scanner, kRyParseErrorMatrixMultiply, m_left, m_right);
}

void RyMatrixMultiplyFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyArray> left, right, result;
    if (!context.EvalExprAsArray(m_left.get(), kRyExecErrorMatrixMultiply, left.out()) ||
        !context.EvalExprAsArray(m_right.get(), kRyExecErrorMatrixMultiply, right.out()))
        return;
    RyExecArrays::EvalMatrixMultiply(context, left, right, result.out());
    if (context.HasError() || result == nullptr) return;
    SetArray(result.take(), r_value);
}

RyParseStatus RyVectorDotProductFunction::Parse(RyTokenScanner &scanner, bool)
{
    return ParseTwo(*this, scanner, kRyParseErrorVectorDotProduct, m_left, m_right);
}

void RyVectorDotProductFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyArray> left, right;
    if (!context.EvalExprAsArray(m_left.get(), kRyExecErrorVectorDotProductLeft, left.out()) ||
        !context.EvalExprAsArray(m_right.get(), kRyExecErrorVectorDotProductRight, right.out()))
        return;
    double result = 0;
    RyExecArrays::EvalVectorDotProduct(context, left, right, result);
    if (context.HasError()) return;
    r_value.number = result;
    r_value.type = kRyExecValueTypeDouble;
}
