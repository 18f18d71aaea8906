// The arithmetic, power and bit operators and the grouping parenthesis. Each operator is its
// evaluation template applied to its two operands: + * / div mod wrap take numbers or arrays,
// ^ two doubles, the bit operators two unsigned integers. An operand that fails records the
// operator's code for that side, and a left operand that fails keeps the right one from being
// evaluated at all.
#pragma once

#include "script/node_parts.h"
#include "statements/language/constant_operands.h"

// The operands and routines of one arithmetic operator.
struct RyArithmeticForms
{
    uint16_t left_code, right_code;
    // 0 for + and *, whose number-with-array form swaps the operands.
    uint16_t number_with_array_code;
    void (*numbers)(RyExecContext &, double, double, double &);
    void (*array_number)(RyExecContext &, RyArrayRef, double, RyArrayRef &);
    void (*arrays)(RyExecContext &, RyArrayRef, RyArrayRef, RyArrayRef &);
    // The operation done in place on two doubles whose result is finite (anything else goes
    // through the routine, which reports it): '+', '-', '*', or 0 for none.
    char plain;
};

class RyArithmeticOperator : public RyExpression
{
  public:
    RyArithmeticOperator(uint32_t precedence, const RyArithmeticForms &forms) : m_forms(forms)
    {
        SetPrecedence(precedence);
    }
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    const RyArithmeticForms &m_forms;
    RyConstantOperands m_constants;
};

class RyPlusOperator : public RyArithmeticOperator
{
  public:
    RyPlusOperator();
};

// "-": as a prefix its missing left operand is 0, so it negates a number; 0 minus an array is
// its third error.
class RyMinusOperator : public RyArithmeticOperator
{
  public:
    RyMinusOperator();
};

class RyTimesOperator : public RyArithmeticOperator
{
  public:
    RyTimesOperator();
};

class RyOverOperator : public RyArithmeticOperator
{
  public:
    RyOverOperator();
};

class RyDivOperator : public RyArithmeticOperator
{
  public:
    RyDivOperator();
};

class RyModOperator : public RyArithmeticOperator
{
  public:
    RyModOperator();
};

class RyWrapOperator : public RyArithmeticOperator
{
  public:
    RyWrapOperator();
};

// "^": two doubles (400, 401), the double result of the guarded power.
class RyPowerOperator : public RyExpression
{
  public:
    RyPowerOperator() { SetPrecedence(kRyPrecedencePower); }
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
};

// The bit operators: two unsigned integers, an unsigned result.
class RyBitOperator : public RyExpression
{
  public:
    using Routine = void (*)(RyExecContext &, uint32_t, uint32_t, uint32_t &);
    RyBitOperator(uint32_t precedence, uint16_t left_code, uint16_t right_code, Routine routine)
        : m_left_code(left_code), m_right_code(right_code), m_routine(routine)
    {
        SetPrecedence(precedence);
    }
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    uint16_t m_left_code, m_right_code;
    Routine m_routine;
};

class RyBitAndOperator : public RyBitOperator
{
  public:
    RyBitAndOperator();
};

class RyBitOrOperator : public RyBitOperator
{
  public:
    RyBitOrOperator();
};

class RyBitXorOperator : public RyBitOperator
{
  public:
    RyBitXorOperator();
};

// "bitnot": one unsigned integer (340), its complement.
class RyBitNotOperator : public RyExpression
{
  public:
    RyBitNotOperator() { SetPrecedence(kRyPrecedencePrefix); }
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
};

// "(" ... ")": its value is the value of what it encloses (239 when that fails).
class RyGroupingOperator : public RyExpression
{
  public:
    RyGroupingOperator() { SetPrecedence(kRyPrecedenceOpenGroup); }
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
};
