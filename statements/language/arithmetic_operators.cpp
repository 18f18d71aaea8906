// The operator templates: evaluate each operand in the form the routine wants, call the
// routine, store its result only while the context is good.
#include "statements/language/arithmetic_operators.h"

#include <cmath>
#include <typeinfo>

#include "exec/math/math.h"
#include "script/eval_depth.h"

namespace
{

// Thrown by the grouping operator alone, both for parentheses with nothing inside and for contents
// that fail to evaluate.
constexpr uint16_t kExecErrorBadGroup = 239;

// The entries follow the field order of the struct: left code, right code, number-with-array code,
// the three routines, then the in-place operation. A left operand that fails under + therefore
// throws 394, a right one 395.
const RyArithmeticForms kPlus = {394,
                                 395,
                                 0,
                                 RyExecMath::AddNumberToNumber,
                                 RyExecMath::AddNumberToArray,
                                 RyExecMath::AddArrayToArray,
                                 '+'};
// Subtraction cannot be swapped, since 5 minus an array is not that array minus 5. The third code
// is therefore not zero, and a number on the left with an array on the right throws 314.
const RyArithmeticForms kMinus = {312,
                                  313,
                                  314,
                                  RyExecMath::SubtractNumberFromNumber,
                                  RyExecMath::SubtractNumberFromArray,
                                  RyExecMath::SubtractArrayFromArray,
                                  '-'};
const RyArithmeticForms kTimes = {594,
                                  595,
                                  0,
                                  RyExecMath::MultiplyNumberByNumber,
                                  RyExecMath::MultiplyArrayByNumber,
                                  RyExecMath::MultiplyArrayByArray,
                                  '*'};
// The final 0 switches off the in-place path, so even two plain numbers are divided by the
// routine, and a zero divisor is met there and not in Eval. The same holds for div, mod and wrap.
const RyArithmeticForms kOver = {375,
                                 376,
                                 377,
                                 RyExecMath::DivideNumberByNumber,
                                 RyExecMath::DivideArrayByNumber,
                                 RyExecMath::DivideArrayByArray,
                                 0};
const RyArithmeticForms kDiv = {155,
                                156,
                                157,
                                RyExecMath::DivNumberByNumber,
                                RyExecMath::DivArrayByNumber,
                                RyExecMath::DivArrayByArray,
                                0};
const RyArithmeticForms kMod = {318,
                                319,
                                320,
                                RyExecMath::ModNumberByNumber,
                                RyExecMath::ModArrayByNumber,
                                RyExecMath::ModArrayByArray,
                                0};
const RyArithmeticForms kWrap = {643,
                                 644,
                                 645,
                                 RyExecMath::WrapNumberByNumber,
                                 RyExecMath::WrapArrayByNumber,
                                 RyExecMath::WrapArrayByArray,
                                 0};

// An operand as a double or an array: its constant when it has one, and a missing operand is
// 0. False, with the code recorded. Inlined at both sides, so that each side's call of Eval
// is a site of its own, which sees the same kinds of operand again and again.
[[gnu::always_inline]] inline bool EvalNumberOrArray(RyExecContext &context, RyExpression *operand,
                                                     const double *constant, uint16_t code,
                                                     RyExecValue &r_value)
{
    // A constant operand skips both the evaluation and the conversion, so this branch cannot fail.
    if (constant != nullptr)
    {
        r_value = RyExecValueEmpty();
        r_value.number = *constant;
        r_value.type = kRyExecValueTypeDouble;
        return true;
    }
    // Starts out empty because a missing operand is never evaluated: the empty value itself then
    // goes to the conversion below.
    RyExecValue value = RyExecValueEmpty();
    if (operand != nullptr) operand->Eval(context, value);
    // A double needs no conversion, but its type alone does not prove success, so the error state
    // is checked before the value is accepted.
    if (value.type == kRyExecValueTypeDouble && !context.HasError())
    {
        r_value = value;
        return true;
    }
    // The order matters: when evaluation has already failed, the short circuit keeps the
    // conversion from running on a leftover value.
    if (context.HasError() || !context.ForceToNumberOrArray(value))
    {
        RyExecValueRelease(value);
        context.Throw(code);
        return false;
    }
    // From here the caller owns the value and must release it, which matters when it is an array
    // reference.
    r_value = value;
    return true;
}

} // namespace

// The node keeps a reference to its table and not a copy, so the table must outlive every node.
// The file-level constants above do.
RyPlusOperator::RyPlusOperator() : RyArithmeticOperator(kRyPrecedenceAddition, kPlus) {}
RyMinusOperator::RyMinusOperator() : RyArithmeticOperator(kRyPrecedenceAddition, kMinus) {}
RyTimesOperator::RyTimesOperator() : RyArithmeticOperator(kRyPrecedenceMultiplication, kTimes) {}
RyOverOperator::RyOverOperator() : RyArithmeticOperator(kRyPrecedenceMultiplication, kOver) {}
RyDivOperator::RyDivOperator() : RyArithmeticOperator(kRyPrecedenceMultiplication, kDiv) {}
RyModOperator::RyModOperator() : RyArithmeticOperator(kRyPrecedenceMultiplication, kMod) {}
RyWrapOperator::RyWrapOperator() : RyArithmeticOperator(kRyPrecedenceMultiplication, kWrap) {}

// Works in four steps: learn the constants, bring each operand to a double or an array, pick a
// routine by the pair of types, then store the result if no error was raised. On failure r_value
// is left as the caller passed it.
void RyArithmeticOperator::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyEvalDepth depth;
    // Nesting that goes too deep is reported with the left operand's code, for example 394 for +,
    // before either operand is touched.
    if (depth.Exceeded()) return context.Throw(m_forms.left_code);
    // Must come before Left() and Right() are read below, because until the operands have been
    // asked both return null.
    m_constants.Learn(GetLeft(), GetRight());
    RyExecValue left, right;
    if (!EvalNumberOrArray(context, GetLeft(), m_constants.Left(), m_forms.left_code, left)) return;
    if (!EvalNumberOrArray(context, GetRight(), m_constants.Right(), m_forms.right_code, right))
    {
        // The left value is already owned at this point, so an array held there would leak if the
        // right side's failure simply returned.
        RyExecValueRelease(left);
        return;
    }
    // Two plain numbers with a finite answer, the common case, need no routine.
    if (m_forms.plain != 0 && left.type == kRyExecValueTypeDouble &&
        right.type == kRyExecValueTypeDouble)
    {
        double a = left.number, b = right.number;
        double result = m_forms.plain == '+' ? a + b : m_forms.plain == '-' ? a - b : a * b;
        // An overflow such as 1e308 + 1e308 gives infinity, fails this test and falls through to
        // the routine, which does the sum again and can raise the error.
        if (std::isfinite(result))
        {
            // The operands are not released on this path: both are plain doubles and hold no
            // reference.
            r_value = RyExecValueEmpty();
            r_value.number = result;
            r_value.type = kRyExecValueTypeDouble;
            return;
        }
    }
    bool left_array = left.type == kRyExecValueTypeArrayRef;
    bool right_array = right.type == kRyExecValueTypeArrayRef;
    RyExecValue result = RyExecValueEmpty();
    if (!left_array && !right_array)
    {
        m_forms.numbers(context, left.number, right.number, result.number);
        result.type = kRyExecValueTypeDouble;
    }
    else if (left_array && right_array)
    {
        // Starts as null so that the result has a defined value even if the routine raises an
        // error before it sets the array.
        RyArrayRef array = nullptr;
        m_forms.arrays(context, RyValueAs<RyArray>(left.value), RyValueAs<RyArray>(right.value),
                       array);
        result.value = RyValueOf(array);
        result.type = kRyExecValueTypeArrayRef;
    }
    else if (left_array || m_forms.number_with_array_code == 0)
    {
        // + and * take a number on the left with an array on the right by swapping them.
        RyExecValue &array_side = left_array ? left : right;
        // For 3 * array, left_array is false and the code is 0, so the array side is the right
        // operand and the number side is the left. The routine then computes array * 3, which is
        // equal because + and * commute.
        RyExecValue &number_side = left_array ? right : left;
        RyArrayRef array = nullptr;
        m_forms.array_number(context, RyValueAs<RyArray>(array_side.value), number_side.number,
                             array);
        result.value = RyValueOf(array);
        result.type = kRyExecValueTypeArrayRef;
    }
    else
        context.Throw(m_forms.number_with_array_code);
    // Both operands are released on success and on error alike, and only after the routine has
    // finished reading the arrays they hold.
    RyExecValueRelease(left);
    RyExecValueRelease(right);
    // A routine may have produced an array before the error was raised, so the result is released
    // here and not handed out.
    if (context.HasError())
    {
        RyExecValueRelease(result);
        return;
    }
    r_value = result;
}

void RyPowerOperator::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyEvalDepth depth;
    if (depth.Exceeded()) return context.Throw(400);
    double base, exponent, result;
    // Each operand is converted to a double as it is evaluated, and a failure returns at once, so
    // the exponent is not evaluated after a bad base.
    if (!context.EvalExprAsDouble(GetLeft(), 400, base)) return;
    if (!context.EvalExprAsDouble(GetRight(), 401, exponent)) return;
    RyExecMath::EvalPower(context, base, exponent, result);
    // The result variable has no initial value, so it may be read only once the routine is known
    // to have raised no error.
    if (context.HasError()) return;
    r_value.number = result;
    r_value.type = kRyExecValueTypeDouble;
}

// The two numbers are the codes thrown for the left and the right operand. The base class does all
// the evaluation and differs between the three operators only in these codes and the routine.
RyBitAndOperator::RyBitAndOperator()
    : RyBitOperator(kRyPrecedenceBitAnd, 16, 17, RyExecMath::EvalBitAnd)
{
}
RyBitOrOperator::RyBitOrOperator()
    : RyBitOperator(kRyPrecedenceBitOr, 372, 373, RyExecMath::EvalBitOr)
{
}
RyBitXorOperator::RyBitXorOperator()
    : RyBitOperator(kRyPrecedenceBitXor, 630, 631, RyExecMath::EvalBitXor)
{
}

void RyBitOperator::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyEvalDepth depth;
    if (depth.Exceeded()) return context.Throw(m_left_code);
    uint32_t left, right, result;
    if (!context.EvalExprAsUInt(GetLeft(), m_left_code, left)) return;
    if (!context.EvalExprAsUInt(GetRight(), m_right_code, right)) return;
    // Both operands are unsigned 32-bit integers by now. The result has no initial value, so the
    // error check that follows must stay ahead of its use.
    m_routine(context, left, right, result);
    if (context.HasError()) return;
    r_value = RyExecValueEmpty();
    r_value.uint_value = result;
    r_value.type = kRyExecValueTypeUInt;
}

void RyBitNotOperator::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyEvalDepth depth;
    if (depth.Exceeded()) return context.Throw(340);
    uint32_t operand, result;
    // As a prefix operator it has its operand on the right; the left side is not looked at. Excess
    // depth and a bad operand share code 340.
    if (!context.EvalExprAsUInt(GetRight(), 340, operand)) return;
    RyExecMath::EvalBitNot(context, operand, result);
    if (context.HasError()) return;
    r_value = RyExecValueEmpty();
    r_value.uint_value = result;
    r_value.type = kRyExecValueTypeUInt;
}

void RyGroupingOperator::Eval(RyExecContext &context, RyExecValue &r_value)
{
    // The enclosed expression is normally the right child, with the left as fallback. The loop
    // below picks in the same order at every level, and its null test must come first because
    // typeid on a null pointer's target throws.
    RyExpression *inner = GetRight() != nullptr ? GetRight() : GetLeft();
    // Parentheses directly inside parentheses add nothing: they are passed through here
    // rather than evaluated one level of the stack each, however deep they nest.
    while (inner != nullptr && typeid(*inner) == typeid(RyGroupingOperator))
        inner = inner->GetRight() != nullptr ? inner->GetRight() : inner->GetLeft();
    // Reached for empty parentheses at whatever depth: ((())) unwraps down to null and throws 239
    // just as () does.
    if (inner == nullptr)
    {
        context.Throw(kExecErrorBadGroup);
        return;
    }
    RyExecValue value = RyExecValueEmpty();
    inner->Eval(context, value);
    if (context.HasError())
    {
        // Thrown on top of the error that the contents raised, so the failure is also recorded at
        // the level of the group.
        context.Throw(kExecErrorBadGroup);
        return;
    }
    r_value = value;
}
