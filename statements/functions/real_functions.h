// The numeric functions of one or two doubles: trigonometry, roots, exponentials and logarithms,
// rounding towards an integer, financial formulas, statistical rounding and random numbers.
#pragma once

#include "statements/functions/math_functions.h"

// The unary base holds the argument and does the parsing and evaluating. This class and those like
// it add only their two codes and a routine, so a change to the base reaches all of them.
class RyAcosFunction : public RyUnaryRealFunction
{
  public:
    RyAcosFunction();
};

class RyAsinFunction : public RyUnaryRealFunction
{
  public:
    RyAsinFunction();
};

class RyAtanFunction : public RyUnaryRealFunction
{
  public:
    RyAtanFunction();
};

class RyCosFunction : public RyUnaryRealFunction
{
  public:
    RyCosFunction();
};

class RySinFunction : public RyUnaryRealFunction
{
  public:
    RySinFunction();
};

class RyTanFunction : public RyUnaryRealFunction
{
  public:
    RyTanFunction();
};

class RySqrtFunction : public RyUnaryRealFunction
{
  public:
    RySqrtFunction();
};

class RyExpFunction : public RyUnaryRealFunction
{
  public:
    RyExpFunction();
};

class RyExp1Function : public RyUnaryRealFunction
{
  public:
    RyExp1Function();
};

class RyExp2Function : public RyUnaryRealFunction
{
  public:
    RyExp2Function();
};

class RyExp10Function : public RyUnaryRealFunction
{
  public:
    RyExp10Function();
};

class RyLnFunction : public RyUnaryRealFunction
{
  public:
    RyLnFunction();
};

class RyLn1Function : public RyUnaryRealFunction
{
  public:
    RyLn1Function();
};

class RyLog2Function : public RyUnaryRealFunction
{
  public:
    RyLog2Function();
};

class RyLog10Function : public RyUnaryRealFunction
{
  public:
    RyLog10Function();
};

class RyCeilingFunction : public RyUnaryRealFunction
{
  public:
    RyCeilingFunction();
};

class RyFloorFunction : public RyUnaryRealFunction
{
  public:
    RyFloorFunction();
};

class RyTruncFunction : public RyUnaryRealFunction
{
  public:
    RyTruncFunction();
};

// Goes through the same template as the others, so its argument is evaluated as a double and the
// answer is a double too, not an integer.
class RyRandomFunction : public RyUnaryRealFunction
{
  public:
    RyRandomFunction();
};

// A function of exactly two doubles; its parse error is recorded at the node's position.
class RyBinaryRealFunction : public RyFunction
{
  public:
    using Routine = void (*)(RyExecContext &, double, double, double &);
    // The codes come in the order parse, first argument, second argument. All three are plain
    // uint16_t, so the compiler does not notice when two are swapped.
    RyBinaryRealFunction(uint16_t parse_code, uint16_t first_code, uint16_t second_code,
                         Routine routine)
        : m_parse_code(parse_code), m_first_code(first_code), m_second_code(second_code),
          m_routine(routine)
    {
    }
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    // Both operands are owned here and set by Parse, also when it fails; Eval relies on a parse
    // that succeeded.
    RyExpressionSlot m_first;
    RyExpressionSlot m_second;
    uint16_t m_parse_code;
    uint16_t m_first_code;
    uint16_t m_second_code;
    // Gets both operands by value, writes its answer through the last parameter and reports
    // failure through the context, which Eval checks before using the answer.
    Routine m_routine;
};

// The operands reach the routine in the order they were written in the script, which matters here
// because swapping them changes the angle.
class RyAtan2Function : public RyBinaryRealFunction
{
  public:
    RyAtan2Function();
};

class RyAnnuityFunction : public RyBinaryRealFunction
{
  public:
    RyAnnuityFunction();
};

// Its constructor gives one code for both operands.
class RyCompoundFunction : public RyBinaryRealFunction
{
  public:
    RyCompoundFunction();
};

// A value rounded to the even neighbour at a half, to an optional number of decimal places.
class RyStatRoundFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_value;
    // Null when the script gave no precision; Eval then rounds with the routine that takes no
    // places.
    RyExpressionSlot m_precision;
};
