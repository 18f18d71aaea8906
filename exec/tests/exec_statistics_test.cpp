/*
 * Runs statistical aggregates over short lists of doubles and checks either the number or the
 * error each one leaves. The rows share one function pointer type, so a single loop drives them,
 * and a small adapter brings the median to that shape. Each row gets a fresh context, while the
 * recorded errors are shared and have to be cleared between rows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "exec/math/math.h"
#include "exec/tests/runtime_values.h"

namespace
{

class ExecStatistics : public ExecTest
{
};

using Aggregate = void (*)(RyExecContext &, const double *, uint32_t, double &);

// EvalMedian is handed a writable buffer, so the row's const numbers are copied first.
void Median(RyExecContext &context, const double *numbers, uint32_t count, double &r)
{
    std::vector<double> copy(numbers, numbers + count);
    RyExecMath::EvalMedian(context, copy.data(), count, r);
}

// The expected values are what Python's statistics module answers (pvariance, variance,
// geometric_mean, harmonic_mean, median) where it defines them.
TEST_F(ExecStatistics, Aggregates)
{
    struct Row
    {
        const char *name;
        Aggregate aggregate;
        std::vector<double> numbers;
        // Zero means success. Otherwise it is the code expected at the head of the error text, as
        // 152 in "152,0,0", and the result field is not read.
        uint16_t error;
        double result;
    };
    // For {2, 4} the mean is 3 and the squared deviations add up to 2: divided by 2 that is the
    // population variance 1, divided by 1 the sample variance 2. Two finite numbers whose sum
    // exceeds a double's range give error 152, but with an infinity among the inputs the sum is
    // infinity.
    const Row rows[] = {
        {"sum of nothing", RyExecMath::EvalSum, {}, 0, 0},
        {"mean of nothing", RyExecMath::EvalArithmeticMean, {}, 0, 0},
        {"median of nothing", Median, {}, 0, 0},
        {"variance of nothing", RyExecMath::EvalSampleVariance, {}, 0, 0},
        {"geometric mean of nothing", RyExecMath::EvalGeometricMean, {}, 0, 0},
        {"median of three", Median, {3, 1, 2}, 0, 2},
        {"median of four", Median, {4, 1, 3, 2}, 0, 2.5},
        {"population variance", RyExecMath::EvalPopulationVariance, {2, 4}, 0, 1},
        {"population deviation", RyExecMath::EvalPopulationStdDev, {2, 4}, 0, 1},
        {"sample variance", RyExecMath::EvalSampleVariance, {2, 4}, 0, 2},
        {"sample deviation", RyExecMath::EvalSampleStdDev, {2, 4}, 0, std::sqrt(2.0)},
        {"sample variance of one", RyExecMath::EvalSampleVariance, {5}, 0, 0},
        {"sample deviation of one", RyExecMath::EvalSampleStdDev, {5}, 0, 0},
        {"average deviation", RyExecMath::EvalAverageDeviation, {1, 2, 6}, 0, 2},
        {"geometric mean", RyExecMath::EvalGeometricMean, {2, 8}, 0, 4},
        {"geometric mean of a negative", RyExecMath::EvalGeometricMean, {-2, 8}, 7, 0},
        {"geometric mean of one negative", RyExecMath::EvalGeometricMean, {-8}, 0, -8},
        {"harmonic mean with a zero", RyExecMath::EvalHarmonicMean, {1, 0}, 0, 0},
        {"harmonic mean cancelling", RyExecMath::EvalHarmonicMean, {1, -1}, 152, 0},
        {"harmonic mean", RyExecMath::EvalHarmonicMean, {1, 4, 4}, 0, 2},
        {"sum overflows", RyExecMath::EvalSum, {1e308, 1e308}, 152, 0},
        {"sum of infinity", RyExecMath::EvalSum, {INFINITY, 1}, 0, INFINITY},
        {"overflow beside infinity", RyExecMath::EvalSum, {1e308, 1e308, INFINITY}, 0, INFINITY},
        {"mean with an empty item", RyExecMath::EvalArithmeticMean, {1, 0, 3}, 0, 4.0 / 3},
        {"min skips a later NaN", RyExecMath::EvalMin, {2, NAN, 1}, 0, 1},
        {"max", RyExecMath::EvalMax, {2, 7, 1}, 0, 7},
        {"min keeps a first NaN", RyExecMath::EvalMin, {NAN, 1}, 0, NAN},
    };
    for (const Row &row : rows)
    {
        RyExecErrors->Clear();
        RyExecContext context;
        // No row expects 42, so a success has to write the result and a failure has to leave it
        // alone.
        double result = 42;
        row.aggregate(context, row.numbers.data(), uint32_t(row.numbers.size()), result);
        if (row.error != 0)
        {
            EXPECT_EQ(result, 42) << row.name;
            EXPECT_EQ(ExecErrorText(), std::to_string(row.error) + ",0,0") << row.name;
            continue;
        }
        EXPECT_TRUE(context.Succeeded()) << row.name;
        // NaN is unequal even to itself, so an equality check could not pass here.
        if (std::isnan(row.result))
            EXPECT_TRUE(std::isnan(result)) << row.name;
        else
            EXPECT_DOUBLE_EQ(result, row.result) << row.name;
    }
}

} // namespace
