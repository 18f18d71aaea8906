// The statistics functions over a list of numbers of any length, and the array functions:
// extents, transposition, matrix and vector products. Each parses its written form with its
// own parse code and evaluates its operands with their own codes before it calls its routine.
#pragma once

#include "statements/functions/math_functions.h"

class RyAverageFunction : public RyStatisticsFunction
{
  public:
    RyAverageFunction();
};

class RyAverageDeviationFunction : public RyStatisticsFunction
{
  public:
    RyAverageDeviationFunction();
};

class RyGeometricMeanFunction : public RyStatisticsFunction
{
  public:
    RyGeometricMeanFunction();
};

class RyHarmonicMeanFunction : public RyStatisticsFunction
{
  public:
    RyHarmonicMeanFunction();
};

class RyMedianFunction : public RyStatisticsFunction
{
  public:
    RyMedianFunction();
};

class RyPopulationStandardDeviationFunction : public RyStatisticsFunction
{
  public:
    RyPopulationStandardDeviationFunction();
};

class RyPopulationVarianceFunction : public RyStatisticsFunction
{
  public:
    RyPopulationVarianceFunction();
};

class RyStandardDeviationFunction : public RyStatisticsFunction
{
  public:
    RyStandardDeviationFunction();
};

class RyVarianceFunction : public RyStatisticsFunction
{
  public:
    RyVarianceFunction();
};

// One line "minimum,maximum" per dimension of an array's numeric keys.
class RyExtentsFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_argument;
};

// A two-dimensional array with its keys swapped.
class RyTransposeFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_argument;
};

// The product of two matrices.
class RyMatrixMultiplyFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_left;
    RyExpressionSlot m_right;
};

// The sum of the products of the elements two arrays hold under the same keys.
class RyVectorDotProductFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_left;
    RyExpressionSlot m_right;
};
