// The script language's arithmetic: the operators, their element-by-element forms over arrays,
// the bit operators, the number tests, the single-number math functions with rounding, random
// numbers and base conversion, and the statistics of number lists. Every scalar operation goes
// through one guard that turns an overflow, an undefined result or a division by zero of finite
// operands into an execution error, while values that are already infinite or NaN pass through.
#pragma once

#include <cstdint>

#include "script/exec_context.h"

struct RyExecMath
{
    // The guarded scalar operations; false, with 7, 152 or 153 recorded, on failure.
    [[nodiscard]] static bool Add(RyExecContext &context, double a, double b, double &r_result);
    [[nodiscard]] static bool Subtract(RyExecContext &context, double a, double b,
                                       double &r_result);
    [[nodiscard]] static bool Multiply(RyExecContext &context, double a, double b,
                                       double &r_result);
    [[nodiscard]] static bool Divide(RyExecContext &context, double a, double b, double &r_result);
    [[nodiscard]] static bool Div(RyExecContext &context, double a, double b, double &r_result);
    [[nodiscard]] static bool Mod(RyExecContext &context, double a, double b, double &r_result);
    [[nodiscard]] static bool Wrap(RyExecContext &context, double a, double b, double &r_result);
    [[nodiscard]] static bool Power(RyExecContext &context, double a, double b, double &r_result);
    [[nodiscard]] static bool Raise(RyExecContext &context, double a, double b, double &r_result);

    using Scalar = bool (*)(RyExecContext &, double, double, double &);

    // Number with number, array with number (the array first), array with array (keys of the
    // right array must be in the left one). Failures set the status to error.
    static void AddNumberToNumber(RyExecContext &c, double a, double b, double &r);
    static void AddNumberToArray(RyExecContext &c, RyArrayRef a, double b, RyArrayRef &r);
    static void AddArrayToArray(RyExecContext &c, RyArrayRef a, RyArrayRef b, RyArrayRef &r);
    static void SubtractNumberFromNumber(RyExecContext &c, double a, double b, double &r);
    static void SubtractNumberFromArray(RyExecContext &c, RyArrayRef a, double b, RyArrayRef &r);
    static void SubtractArrayFromArray(RyExecContext &c, RyArrayRef a, RyArrayRef b, RyArrayRef &r);
    static void MultiplyNumberByNumber(RyExecContext &c, double a, double b, double &r);
    static void MultiplyArrayByNumber(RyExecContext &c, RyArrayRef a, double b, RyArrayRef &r);
    static void MultiplyArrayByArray(RyExecContext &c, RyArrayRef a, RyArrayRef b, RyArrayRef &r);
    static void DivideNumberByNumber(RyExecContext &c, double a, double b, double &r);
    static void DivideArrayByNumber(RyExecContext &c, RyArrayRef a, double b, RyArrayRef &r);
    static void DivideArrayByArray(RyExecContext &c, RyArrayRef a, RyArrayRef b, RyArrayRef &r);
    static void DivNumberByNumber(RyExecContext &c, double a, double b, double &r);
    static void DivArrayByNumber(RyExecContext &c, RyArrayRef a, double b, RyArrayRef &r);
    static void DivArrayByArray(RyExecContext &c, RyArrayRef a, RyArrayRef b, RyArrayRef &r);
    static void ModNumberByNumber(RyExecContext &c, double a, double b, double &r);
    static void ModArrayByNumber(RyExecContext &c, RyArrayRef a, double b, RyArrayRef &r);
    static void ModArrayByArray(RyExecContext &c, RyArrayRef a, RyArrayRef b, RyArrayRef &r);
    static void WrapNumberByNumber(RyExecContext &c, double a, double b, double &r);
    static void WrapArrayByNumber(RyExecContext &c, RyArrayRef a, double b, RyArrayRef &r);
    static void WrapArrayByArray(RyExecContext &c, RyArrayRef a, RyArrayRef b, RyArrayRef &r);
    static void EvalPower(RyExecContext &c, double a, double b, double &r);

    static void EvalBitAnd(RyExecContext &c, uint32_t a, uint32_t b, uint32_t &r);
    static void EvalBitOr(RyExecContext &c, uint32_t a, uint32_t b, uint32_t &r);
    static void EvalBitXor(RyExecContext &c, uint32_t a, uint32_t b, uint32_t &r);
    static void EvalBitNot(RyExecContext &c, uint32_t a, uint32_t &r);

    // Number tests: an empty value is neither; an integer is a number equal to its floor.
    static void EvalIsANumber(RyExecContext &c, RyValueRef value, bool &r);
    static void EvalIsNotANumber(RyExecContext &c, RyValueRef value, bool &r);
    static void EvalIsAnInteger(RyExecContext &c, RyValueRef value, bool &r);
    static void EvalIsNotAnInteger(RyExecContext &c, RyValueRef value, bool &r);

    // Single-number functions. Rounding never fails; a positive precision scales by a constant
    // one unit above ten per digit, a negative one divides by the exact power of ten.
    static void EvalAbs(RyExecContext &c, double a, double &r);
    static void EvalRound(RyExecContext &c, double x, double &r);
    static void EvalRoundToPrecision(RyExecContext &c, double x, double precision, double &r);
    static void EvalStatRound(RyExecContext &c, double x, double &r);
    static void EvalStatRoundToPrecision(RyExecContext &c, double x, double precision, double &r);
    static void EvalTrunc(RyExecContext &c, double x, double &r);
    static void EvalFloor(RyExecContext &c, double x, double &r);
    static void EvalCeil(RyExecContext &c, double x, double &r);

    // The guarded functions: false, with 7, 152 or 153 recorded, when a finite argument gives a
    // result that is not finite.
    [[nodiscard]] static bool Acos(RyExecContext &c, double x, double &r);
    [[nodiscard]] static bool Asin(RyExecContext &c, double x, double &r);
    [[nodiscard]] static bool Atan(RyExecContext &c, double x, double &r);
    [[nodiscard]] static bool Atan2(RyExecContext &c, double y, double x, double &r);
    [[nodiscard]] static bool Cos(RyExecContext &c, double x, double &r);
    [[nodiscard]] static bool Sin(RyExecContext &c, double x, double &r);
    [[nodiscard]] static bool Tan(RyExecContext &c, double x, double &r);
    [[nodiscard]] static bool Exp(RyExecContext &c, double x, double &r);
    [[nodiscard]] static bool Exp1(RyExecContext &c, double x, double &r);
    [[nodiscard]] static bool Exp2(RyExecContext &c, double x, double &r);
    [[nodiscard]] static bool Sqrt(RyExecContext &c, double x, double &r);
    [[nodiscard]] static bool Ln(RyExecContext &c, double x, double &r);
    [[nodiscard]] static bool Ln1(RyExecContext &c, double x, double &r);
    [[nodiscard]] static bool Log2(RyExecContext &c, double x, double &r);
    [[nodiscard]] static bool Log10(RyExecContext &c, double x, double &r);
    [[nodiscard]] static bool Annuity(RyExecContext &c, double rate, double periods, double &r);
    [[nodiscard]] static bool Compound(RyExecContext &c, double rate, double periods, double &r);

    static void EvalAcos(RyExecContext &c, double x, double &r);
    static void EvalAsin(RyExecContext &c, double x, double &r);
    static void EvalAtan(RyExecContext &c, double x, double &r);
    static void EvalAtan2(RyExecContext &c, double y, double x, double &r);
    static void EvalCos(RyExecContext &c, double x, double &r);
    static void EvalSin(RyExecContext &c, double x, double &r);
    static void EvalTan(RyExecContext &c, double x, double &r);
    static void EvalExp(RyExecContext &c, double x, double &r);
    static void EvalExp1(RyExecContext &c, double x, double &r);
    static void EvalExp2(RyExecContext &c, double x, double &r);
    static void EvalExp10(RyExecContext &c, double x, double &r);
    static void EvalSqrt(RyExecContext &c, double x, double &r);
    static void EvalLn(RyExecContext &c, double x, double &r);
    static void EvalLn1(RyExecContext &c, double x, double &r);
    static void EvalLog2(RyExecContext &c, double x, double &r);
    static void EvalLog10(RyExecContext &c, double x, double &r);
    static void EvalAnnuity(RyExecContext &c, double rate, double periods, double &r);
    static void EvalCompound(RyExecContext &c, double rate, double periods, double &r);

    // An integer from 1 to the limit rounded, from the engine's 48-bit generator; 469 when the
    // rounded limit is below 1 or above 2^53.
    static void EvalRandom(RyExecContext &c, double limit, double &r);
    // The engine-wide seed; setting it reseeds the generator, so a seed replays its sequence.
    static void GetRandomSeed(RyExecContext &c, int32_t &r);
    static void SetRandomSeed(RyExecContext &c, int32_t seed);
    // The seed becomes new random bits while the generator goes on with its sequence, as when
    // the security library is first loaded.
    static void ReplaceRandomSeed(int32_t seed);

    // Digits 0-9 and A-Z, bases 2 to 36 (41 and 39 otherwise); the magnitude must fit 32 bits
    // and a sign needs digits after it (42 with the text as hint otherwise).
    static void EvalBaseConvert(RyExecContext &c, RyStringRef value, int32_t source_base,
                                int32_t destination_base, RyStringRef &r);

    // Aggregates of a list of numbers, each 0 for an empty list. Median sorts the list in
    // place. A result that is not finite fails with 7 or 152 unless some input is not finite.
    static void EvalSum(RyExecContext &c, const double *numbers, uint32_t count, double &r);
    static void EvalArithmeticMean(RyExecContext &c, const double *numbers, uint32_t count,
                                   double &r);
    static void EvalGeometricMean(RyExecContext &c, const double *numbers, uint32_t count,
                                  double &r);
    static void EvalHarmonicMean(RyExecContext &c, const double *numbers, uint32_t count,
                                 double &r);
    static void EvalMedian(RyExecContext &c, double *numbers, uint32_t count, double &r);
    static void EvalMin(RyExecContext &c, const double *numbers, uint32_t count, double &r);
    static void EvalMax(RyExecContext &c, const double *numbers, uint32_t count, double &r);
    static void EvalAverageDeviation(RyExecContext &c, const double *numbers, uint32_t count,
                                     double &r);
    static void EvalPopulationVariance(RyExecContext &c, const double *numbers, uint32_t count,
                                       double &r);
    static void EvalPopulationStdDev(RyExecContext &c, const double *numbers, uint32_t count,
                                     double &r);
    static void EvalSampleVariance(RyExecContext &c, const double *numbers, uint32_t count,
                                   double &r);
    static void EvalSampleStdDev(RyExecContext &c, const double *numbers, uint32_t count,
                                 double &r);

    [[nodiscard]] static bool Sum(RyExecContext &c, const double *numbers, uint32_t count,
                                  double &r);
    [[nodiscard]] static bool ArithmeticMean(RyExecContext &c, const double *numbers,
                                             uint32_t count, double &r);
    [[nodiscard]] static bool GeometricMean(RyExecContext &c, const double *numbers, uint32_t count,
                                            double &r);
    [[nodiscard]] static bool HarmonicMean(RyExecContext &c, const double *numbers, uint32_t count,
                                           double &r);
    [[nodiscard]] static bool Median(RyExecContext &c, double *numbers, uint32_t count, double &r);
    [[nodiscard]] static bool Min(RyExecContext &c, const double *numbers, uint32_t count,
                                  double &r);
    [[nodiscard]] static bool Max(RyExecContext &c, const double *numbers, uint32_t count,
                                  double &r);
    [[nodiscard]] static bool AverageDeviation(RyExecContext &c, const double *numbers,
                                               uint32_t count, double &r);
    [[nodiscard]] static bool PopulationVariance(RyExecContext &c, const double *numbers,
                                                 uint32_t count, double &r);
    [[nodiscard]] static bool PopulationStdDev(RyExecContext &c, const double *numbers,
                                               uint32_t count, double &r);
    [[nodiscard]] static bool SampleVariance(RyExecContext &c, const double *numbers,
                                             uint32_t count, double &r);
    [[nodiscard]] static bool SampleStdDev(RyExecContext &c, const double *numbers, uint32_t count,
                                           double &r);
    [[nodiscard]] static bool CheckAggregateResult(RyExecContext &c, const double *numbers,
                                                   uint32_t count, double result, double &r);

  private:
    static void ArrayByNumber(RyExecContext &c, Scalar op, RyArrayRef a, double b, RyArrayRef &r);
    static void ArrayByArray(RyExecContext &c, Scalar op, uint16_t code, RyArrayRef a, RyArrayRef b,
                             RyArrayRef &r);
};
