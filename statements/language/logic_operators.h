// The comparison, text and logic operators: "=", "<>", "<", "<=", ">", ">=", "is" in all its
// forms, "contains", "begins with", "ends with", "&", "&&", "not", "and" and "or". Each
// evaluates its operands with its own error codes and calls one routine of the engine; "and"
// and "or" evaluate their right operand only when the left does not decide.
#pragma once

#include "script/node_parts.h"
#include "script/number_text.h"
#include "script/owned_exec_value.h"
#include "statements/chunks/chunk.h"
#include "statements/language/constant_operands.h"

// Two values compared by one routine of the logic module. Two numbers, the common case, are
// compared by the same rule without boxing either.
class RyComparisonOperator : public RyExpression
{
  public:
    using Routine = void (*)(RyExecContext &, RyValueRef, RyValueRef, bool &);
    using NumberTest = bool (*)(double, double);
    RyComparisonOperator(uint32_t precedence, Routine routine, NumberTest numbers)
        : m_routine(routine), m_numbers(numbers)
    {
        SetPrecedence(precedence);
    }
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    Routine m_routine;
    NumberTest m_numbers;
    RyConstantOperands m_constants;
};

class RyEqualOperator : public RyComparisonOperator
{
  public:
    RyEqualOperator();
};

class RyNotEqualOperator : public RyComparisonOperator
{
  public:
    RyNotEqualOperator();
};

class RyLessThanOperator : public RyComparisonOperator
{
  public:
    RyLessThanOperator();
};

class RyLessThanOrEqualOperator : public RyComparisonOperator
{
  public:
    RyLessThanOrEqualOperator();
};

class RyGreaterThanOperator : public RyComparisonOperator
{
  public:
    RyGreaterThanOperator();
};

class RyGreaterThanOrEqualOperator : public RyComparisonOperator
{
  public:
    RyGreaterThanOrEqualOperator();
};

// Two texts tested by one routine of the strings module.
class RyTextTestOperator : public RyExpression
{
  public:
    using Routine = void (*)(RyExecContext &, RyStringRef, RyStringRef, bool &);
    RyTextTestOperator(Routine routine, uint16_t left_code, uint16_t right_code)
        : m_routine(routine), m_left_code(left_code), m_right_code(right_code)
    {
        SetPrecedence(kRyPrecedenceComparison);
    }
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    Routine m_routine;
    uint16_t m_left_code, m_right_code;
};

class RyContainsOperator : public RyTextTestOperator
{
  public:
    RyContainsOperator();
};

// "begins" and "ends" must be followed by "with" (473).
class RyBeginsWithOperator : public RyTextTestOperator
{
  public:
    RyBeginsWithOperator();
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
};

class RyEndsWithOperator : public RyTextTestOperator
{
  public:
    RyEndsWithOperator();
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
};

// "&": two data values join as data, anything else as text. Eval is EvalOperands and then Join;
// "put … after" runs the steps itself, so that a counter joined to a separator can go onto the
// end of the variable's text without a value made for the pair.
class RyConcatOperator : public RyExpression
{
  public:
    static constexpr uint32_t kJoinedTextSize = 2 * kRyWholeRealTextSize;

    RyConcatOperator() { SetPrecedence(kRyPrecedenceConcatenation); }
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    // Both operands, left first, a number kept unboxed; false, with the error thrown, when one
    // fails.
    [[nodiscard]] bool EvalOperands(RyExecContext &context, RyOwnedExecValue &r_left,
                                    RyOwnedExecValue &r_right);
    // The joined characters of two operands that are each native text or a number printed
    // whole (as the number format prints it), when they fit; false, writing nothing, for every
    // other pair.
    static bool JoinNativeText(RyExecContext &context, const RyExecValue &left,
                               const RyExecValue &right, char (&r_joined)[kJoinedTextSize],
                               uint32_t &r_length);
    // The text value of characters JoinNativeText joined; the error thrown when it fails.
    static void MakeJoinedText(RyExecContext &context, const char *joined, uint32_t length,
                               RyExecValue &r_value);
    // The value Eval makes of the operands (left empty); the error thrown when it fails.
    static void Join(RyExecContext &context, RyOwnedExecValue &x_left, RyOwnedExecValue &x_right,
                     RyExecValue &r_value);
};

// "&&": two texts joined by one space.
class RyConcatWithSpaceOperator : public RyExpression
{
  public:
    RyConcatWithSpaceOperator() { SetPrecedence(kRyPrecedenceConcatenation); }
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
};

// "not": true only for the text "true" in any case, negated.
class RyNotOperator : public RyExpression
{
  public:
    RyNotOperator() { SetPrecedence(kRyPrecedencePrefix); }
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
};

class RyAndOperator : public RyExpression
{
  public:
    RyAndOperator() { SetPrecedence(kRyPrecedenceAnd); }
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
};

class RyOrOperator : public RyExpression
{
  public:
    RyOrOperator() { SetPrecedence(kRyPrecedenceOr); }
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
};

// "is": equality, "is in", "is within", "is a" type, "is among" chunks and "is strictly" a
// kind, each with its "not" form. The forms that read their own last word keep their one
// operand in the right slot.
class RyIsOperator : public RyExpression
{
  public:
    RyIsOperator() { SetPrecedence(kRyPrecedenceEquality); }
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

    // 3 is, 5 is not, 4 and 6 in, 7 and 8 within, 1 and 2 among, 9 to 20 among the keys of the
    // drag or clipboard data, 21 and 22 strictly.
    uint16_t form = 3;
    // For "is a" the type word's id, for "is strictly" the kind.
    uint16_t type_code = 0;
    // For "is among" the plural chunk word's id, 74 for keys.
    uint16_t chunk_type = 0;

  private:
    RyParseStatus ParseStrictly(RyTokenScanner &scanner);
    RyParseStatus ParseTypeWord(RyTokenScanner &scanner);
    RyParseStatus ParseAmong(RyTokenScanner &scanner);
    void EvalTypeTest(RyExecContext &context, bool &r_result);
    // The test of "is among" and "is not among" the chunks or keys of the right operand.
    bool EvalAmong(RyExecContext &context, bool &r_result);
};

// "there is" ["not"] ["a"] kind operand, or an object reference.
class RyThereIsOperator : public RyExpression
{
  public:
    RyThereIsOperator() { SetPrecedence(kRyPrecedencePrefix); }
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    // Whether the object, file, folder or process exists.
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

    uint16_t form = 3;
    // 1 folder, 2 file, 3 process, 4 url; 0 for an object.
    uint16_t kind = 0;
    RyChunkSlot object;
};
