// The aggregates of number lists. Each is computed plainly in double precision and checked
// once at the end: a result that is not finite is an error only when every input was finite.
#include <algorithm>
#include <cmath>

#include "exec/math/math.h"

namespace
{

// CheckAggregateResult picks between these two by the kind of non-finite result it is given.
enum : uint16_t
{
    kExecErrorNotANumber = 7,
    kExecErrorInfinite = 152,
};

double Total(const double *numbers, uint32_t count)
{
    double sum = 0;
    for (uint32_t i = 0; i < count; i++)
        sum += numbers[i];
    return sum;
}

// Needs a count above 0, since 0 / 0 would give NaN; the callers deal with an empty list first.
double Mean(const double *numbers, uint32_t count)
{
    return Total(numbers, count) / count;
}

// Takes two passes, one for the mean and one for the squares. For 2, 4, 9 the mean is 5 and the
// sum is 9 + 1 + 16 = 26, which the variances divide by 3 (population) or 2 (sample).
double SquaredDeviations(const double *numbers, uint32_t count)
{
    double mean = Mean(numbers, count), sum = 0;
    for (uint32_t i = 0; i < count; i++)
        sum += (numbers[i] - mean) * (numbers[i] - mean);
    return sum;
}

} // namespace

// The common last step of the aggregates. Adding 1e308 and 1e308 overflows to infinity from finite
// inputs, so it throws kExecErrorInfinite; a list that already holds an infinity or NaN passes its
// result through. On false the error has been thrown and r is not written.
bool RyExecMath::CheckAggregateResult(RyExecContext &c, const double *numbers, uint32_t count,
                                      double result, double &r)
{
    // The list is scanned only when the result is not finite, so ordinary results cost no second
    // pass.
    if (!std::isfinite(result) &&
        std::all_of(numbers, numbers + count, [](double x) { return std::isfinite(x); }))
    {
        c.Throw(std::isnan(result) ? kExecErrorNotANumber : kExecErrorInfinite);
        return false;
    }
    r = result;
    return true;
}

bool RyExecMath::Sum(RyExecContext &c, const double *numbers, uint32_t count, double &r)
{
    return CheckAggregateResult(c, numbers, count, Total(numbers, count), r);
}

bool RyExecMath::ArithmeticMean(RyExecContext &c, const double *numbers, uint32_t count, double &r)
{
    return CheckAggregateResult(c, numbers, count, count == 0 ? 0 : Mean(numbers, count), r);
}

// For 2 and 8 the power is 0.5 and the product of the two roots is 4. In a list of two or more, a
// negative finite number makes pow return NaN, which is thrown as kExecErrorNotANumber if all
// inputs are finite.
bool RyExecMath::GeometricMean(RyExecContext &c, const double *numbers, uint32_t count, double &r)
{
    if (count == 0) return CheckAggregateResult(c, numbers, count, 0, r);
    // Each factor is raised on its own, so that many large values do not overflow.
    double product = 1, power = 1.0 / count;
    for (uint32_t i = 0; i < count; i++)
        product *= std::pow(numbers[i], power);
    return CheckAggregateResult(c, numbers, count, product, r);
}

// For 1, 4, 4 the reciprocals add up to 1.5 and the result is 3 / 1.5 = 2. Reciprocals that
// cancel, as for 1 and -1, divide by zero and end as kExecErrorInfinite.
bool RyExecMath::HarmonicMean(RyExecContext &c, const double *numbers, uint32_t count, double &r)
{
    if (count == 0) return CheckAggregateResult(c, numbers, count, 0, r);
    double sum = 0;
    for (uint32_t i = 0; i < count; i++)
        sum += 1 / numbers[i];
    return CheckAggregateResult(c, numbers, count, count / sum, r);
}

// Sorts the caller's list in place, which is why numbers is not const here; the original order is
// lost.
bool RyExecMath::Median(RyExecContext &c, double *numbers, uint32_t count, double &r)
{
    if (count == 0) return CheckAggregateResult(c, numbers, count, 0, r);
    // A merge sort stays within the list whatever NaN does to the order.
    std::stable_sort(numbers, numbers + count, [](double a, double b) { return a < b; });
    // An odd count has one middle element; an even one averages the two around the centre, so 1,
    // 3, 5, 9 takes indexes 1 and 2 and gives 4.
    double middle =
        count % 2 == 1 ? numbers[count / 2] : (numbers[count / 2 - 1] + numbers[count / 2]) * 0.5;
    return CheckAggregateResult(c, numbers, count, middle, r);
}

bool RyExecMath::Min(RyExecContext &c, const double *numbers, uint32_t count, double &r)
{
    double least = count == 0 ? 0 : numbers[0];
    for (uint32_t i = 1; i < count; i++)
        if (numbers[i] < least) least = numbers[i];
    return CheckAggregateResult(c, numbers, count, least, r);
}

bool RyExecMath::Max(RyExecContext &c, const double *numbers, uint32_t count, double &r)
{
    // Starting from the first element rather than 0 keeps lists of negative numbers right: -5 and
    // -2 give -2.
    double most = count == 0 ? 0 : numbers[0];
    for (uint32_t i = 1; i < count; i++)
        if (numbers[i] > most) most = numbers[i];
    return CheckAggregateResult(c, numbers, count, most, r);
}

// Averages the distances from the mean without squaring: 2, 4, 9 gives (3 + 1 + 4) / 3, about
// 2.67.
bool RyExecMath::AverageDeviation(RyExecContext &c, const double *numbers, uint32_t count,
                                  double &r)
{
    if (count == 0) return CheckAggregateResult(c, numbers, count, 0, r);
    double mean = Mean(numbers, count), sum = 0;
    for (uint32_t i = 0; i < count; i++)
        sum += std::fabs(numbers[i] - mean);
    return CheckAggregateResult(c, numbers, count, sum / count, r);
}

bool RyExecMath::PopulationVariance(RyExecContext &c, const double *numbers, uint32_t count,
                                    double &r)
{
    double variance = count == 0 ? 0 : SquaredDeviations(numbers, count) / count;
    return CheckAggregateResult(c, numbers, count, variance, r);
}

bool RyExecMath::PopulationStdDev(RyExecContext &c, const double *numbers, uint32_t count,
                                  double &r)
{
    double variance = count == 0 ? 0 : SquaredDeviations(numbers, count) / count;
    // The root is taken before the check, and an overflowed variance stays infinite through it, so
    // the overflow is still caught.
    return CheckAggregateResult(c, numbers, count, std::sqrt(variance), r);
}

bool RyExecMath::SampleVariance(RyExecContext &c, const double *numbers, uint32_t count, double &r)
{
    // Fewer than two numbers give 0; otherwise one number would divide by zero, and for none the
    // unsigned count - 1 would wrap.
    double variance = count < 2 ? 0 : SquaredDeviations(numbers, count) / (count - 1);
    return CheckAggregateResult(c, numbers, count, variance, r);
}

bool RyExecMath::SampleStdDev(RyExecContext &c, const double *numbers, uint32_t count, double &r)
{
    double variance = count < 2 ? 0 : SquaredDeviations(numbers, count) / (count - 1);
    return CheckAggregateResult(c, numbers, count, std::sqrt(variance), r);
}

// Defines an Eval function around each guarded one. The value goes through a local, so r keeps
// what it held when the guarded function has thrown.
#define RY_AGGREGATE(Name, Guarded)                                                                \
    void RyExecMath::Name(RyExecContext &c, const double *numbers, uint32_t count, double &r)      \
    {                                                                                              \
        double result;                                                                             \
        if (Guarded(c, numbers, count, result)) r = result;                                        \
    }

RY_AGGREGATE(EvalSum, Sum)
RY_AGGREGATE(EvalArithmeticMean, ArithmeticMean)
RY_AGGREGATE(EvalGeometricMean, GeometricMean)
RY_AGGREGATE(EvalHarmonicMean, HarmonicMean)
RY_AGGREGATE(EvalMin, Min)
RY_AGGREGATE(EvalMax, Max)
RY_AGGREGATE(EvalAverageDeviation, AverageDeviation)
RY_AGGREGATE(EvalPopulationVariance, PopulationVariance)
RY_AGGREGATE(EvalPopulationStdDev, PopulationStdDev)
RY_AGGREGATE(EvalSampleVariance, SampleVariance)
RY_AGGREGATE(EvalSampleStdDev, SampleStdDev)

#undef RY_AGGREGATE

void RyExecMath::EvalMedian(RyExecContext &c, double *numbers, uint32_t count, double &r)
{
    // Written out by hand because the macro's signature takes a const list, while Median has to
    // reorder it.
    double result;
    if (Median(c, numbers, count, result)) r = result;
}
