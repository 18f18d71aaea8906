// The commands that change a container's value in place: the four arithmetic commands
// (numbers and arrays), "split" and "combine" between arrays and delimited text, and the
// set operations on array keys.
#pragma once

#include <cstdint>

#include "script/node_parts.h"

class RyVariableRef;

// What tells the four arithmetic commands apart: their words, their codes and their routines.
struct RyArithmeticForm;

// "add", "subtract", "multiply" and "divide": a number or an array combined with the value of
// a variable (optionally with keys), the result stored back into it.
class RyArithmeticStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  protected:
    explicit RyArithmeticStatement(const RyArithmeticForm &form) : m_form(form) {}

  private:
    RyParseStatus ParseDestination(RyTokenScanner &scanner);
    RyParseStatus ParseValue(RyTokenScanner &scanner);
    RyParseStatus SkipConnectingWord(RyTokenScanner &scanner);
    bool ExecOnWholeNumber(RyExecContext &context, RyVariableRef *destination, double value);
    // The operation with a number operand, on whatever the destination holds.
    void ExecWithNumber(RyExecContext &context, double value);
    // The operation through the destination's container: an array operand (held by the
    // caller), or null and a number.
    [[gnu::noinline]] void ExecOnContainer(RyExecContext &context, RyArrayRef value_array,
                                           double value_number);

    const RyArithmeticForm &m_form;
    RyExpressionSlot m_value;
    // The value when it is a variable reference, seen once while parsing: an element it reads
    // by an integer is read where it lies.
    RyVariableRef *m_value_reference = nullptr;
    // Always a plain variable reference, with or without keys.
    RyExpressionSlot m_destination;
};

class RyAddStatement : public RyArithmeticStatement
{
  public:
    RyAddStatement();
};

class RySubtractStatement : public RyArithmeticStatement
{
  public:
    RySubtractStatement();
};

class RyMultiplyStatement : public RyArithmeticStatement
{
  public:
    RyMultiplyStatement();
};

class RyDivideStatement : public RyArithmeticStatement
{
  public:
    RyDivideStatement();
};

// "combine" and "split": a variable between an array and text joined by delimiters, by the
// row or column delimiter, or as a set of keys.
class RyCombineStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
    bool combine = false;

  private:
    enum : uint8_t
    {
        kModeDelimiters = 0,
        kModeRow = 1,
        kModeColumn = 2,
        kModeAsSet = 0x10,
    };
    void ExecCombine(RyExecContext &context, RyValueRef value, RyStringRef delimiter,
                     RyStringRef second, RyValueRef &r_result) const;
    void ExecSplit(RyExecContext &context, RyValueRef value, RyStringRef delimiter,
                   RyStringRef second, RyValueRef &r_result) const;

    RyExpressionSlot m_variable;
    RyExpressionSlot m_delimiter;
    RyExpressionSlot m_second_delimiter;
    uint8_t m_mode = kModeDelimiters;
};

// "union", "intersect", "difference" and "symmetric difference" of array keys, into the left
// variable or, with "into", into another.
class RyUnionStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
    // 1 union, 2 recursive union, 3 intersect, 4 recursive intersect, 5 difference,
    // 6 symmetric difference.
    uint32_t operation = 0;

  private:
    RyExpressionSlot m_left;
    RyExpressionSlot m_right;
    // The "into" variable, or none to store into the left one.
    RyExpressionSlot m_into;
};
