// The unary and statistics templates, and reading a statistics function's parameters as
// numbers.
#include "statements/functions/math_functions.h"

#include <memory>
#include <new>

#include "exec/math/math.h"
#include "foundation/collections/array.h"
#include "foundation/values/error.h"

namespace
{

// Thrown for a single value that does not convert; the function's own code is thrown afterwards by
// RyStatisticsFunction::Eval.
constexpr uint16_t kExecErrorNotANumber = 220;

// Numbers gathered into a growable buffer.
class NumberBuffer
{
  public:
    // Returns false only when memory runs out, and the numbers gathered so far are then still
    // held.
    bool Append(double number)
    {
        if (m_count == m_capacity)
        {
            // Capacity runs 8, 16, 32 and so on, so the ninth number causes the first copy, of
            // eight numbers.
            uint32_t capacity = m_capacity == 0 ? 8 : m_capacity * 2;
            double *grown = new (std::nothrow) double[capacity];
            if (grown == nullptr) return false;
            for (uint32_t i = 0; i < m_count; i++)
                grown[i] = m_numbers[i];
            // Frees the old block, so it must follow the copying loop.
            m_numbers.reset(grown);
            m_capacity = capacity;
        }
        m_numbers[m_count++] = number;
        return true;
    }
    // Hands the block to the caller, who must free it with delete[]. An empty buffer yields a
    // one-element block with a count of 0, so null means only that allocation failed. The count
    // and capacity are not reset; append nothing afterwards.
    double *Take(uint32_t &r_count)
    {
        r_count = m_count;
        return m_numbers != nullptr ? m_numbers.release() : new (std::nothrow) double[1];
    }

  private:
    std::unique_ptr<double[]> m_numbers;
    uint32_t m_count = 0, m_capacity = 0;
};

// False comes with an error thrown when the value is not a number, but without one when memory
// runs out.
bool AppendValue(RyExecContext &context, RyValueRef value, NumberBuffer &x_numbers)
{
    double number;
    if (!context.ConvertToReal(value, number))
    {
        context.Throw(kExecErrorNotANumber);
        return false;
    }
    return x_numbers.Append(number);
}

// The text split at ","; an empty piece gives 0.
bool AppendItems(RyExecContext &context, RyStringRef text, NumberBuffer &x_numbers)
{
    uint32_t length = RyStringGetLength(text), start = 0;
    // An empty text holds no numbers; inside a list an empty piece counts as 0.
    if (length == 0) return true;
    // The loop runs one step past the text so that the last piece is closed without a comma.
    // "3,,5" gives 3 at index 1, 0 at index 2 and 5 at index 4; "3," gives 3 and 0.
    for (uint32_t i = 0; i <= length; i++)
    {
        if (i < length && RyStringGetCharAtIndex(text, i) != u',') continue;
        if (i == start)
        {
            if (!x_numbers.Append(0)) return false;
            start = i + 1;
            continue;
        }
        RyOwned<RyString> piece;
        if (!RyStringCopySubstring(text, RyRange{start, i - start}, piece.out()))
        {
            // Clears the library's error and leaves the context without one; EvalNumbers then sets
            // the error status.
            RyErrorReset();
            return false;
        }
        if (!AppendValue(context, RyValueOf(piece.get()), x_numbers)) return false;
        start = i + 1;
    }
    return true;
}

} // namespace

bool RyNumberListFunction::EvalNumbers(RyExecContext &context, double *&r_numbers,
                                       uint32_t &r_count)
{
    NumberBuffer numbers;
    RyParameter *first = parameters.GetFirst();
    // A single parameter may be an array or a comma-separated text and is spread into its numbers.
    // With several, each must itself be one number: a lone "1,2" gives two numbers, but beside
    // another parameter it is converted whole.
    bool one = first != nullptr && first->GetNext() == nullptr;
    for (RyParameter *parameter = first; parameter != nullptr; parameter = parameter->GetNext())
    {
        // A parsed parameter is evaluated here; one built with its value carries it.
        RyExecValue slot = RyExecValueEmpty();
        if (parameter->GetExpression() != nullptr)
            parameter->GetExpression()->Eval(context, slot);
        else
            parameter->EvalExec(context, slot);
        RyValueRef value;
        if (!context.HasError()) context.ConvertExecValueToValue(slot.type, slot, value);
        if (context.HasError()) return false;
        // Takes ownership only after the error check, since value is not set when evaluation
        // fails.
        RyOwned<RyValue> held(value);
        bool added;
        if (one && RyValueGetTypeCode(value) == kRyValueTypeCodeArray)
        {
            added = true;
            uint64_t cursor = 0;
            RyNameRef key;
            RyValueRef element;
            // Keys are ignored, so numbers arrive in the array's iteration order.
            while (added && RyArrayIterate(RyValueAs<RyArray>(value), cursor, key, element))
                added = AppendValue(context, element, numbers);
        }
        else if (one)
        {
            RyOwned<RyString> text;
            added = context.ConvertToString(value, text.out());
            if (!added)
                context.Throw(kExecErrorNotANumber);
            else
                added = AppendItems(context, text, numbers);
        }
        else
            added = AppendValue(context, value, numbers);
        if (!added)
        {
            // Covers the failures that raised no error, such as lack of memory, so that false
            // always comes with an error in the context.
            if (!context.HasError()) context.SetStatus(kRyExecStatusError);
            return false;
        }
    }
    r_numbers = numbers.Take(r_count);
    if (r_numbers == nullptr)
    {
        context.SetStatus(kRyExecStatusError);
        return false;
    }
    return true;
}

RyAbsFunction::RyAbsFunction() : RyUnaryRealFunction(3, RyExecMath::EvalAbs) {}

RyParseStatus RyUnaryRealFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *parsed = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, m_parse_code, parsed);
    argument.reset(parsed);
    return status;
}

void RyUnaryRealFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    double operand, result;
    if (!context.EvalExprAsDouble(argument.get(), m_code, operand)) return;
    m_routine(context, operand, result);
    // result starts uninitialised and is read only after this check.
    if (context.HasError()) return;
    r_value.number = result;
    r_value.type = kRyExecValueTypeDouble;
}

// The parse code comes first, then the run-time code.
RySumFunction::RySumFunction() : RyStatisticsFunction(408, 584, RyExecMath::EvalSum) {}

RyParseStatus RyStatisticsFunction::Parse(RyTokenScanner &scanner, bool)
{
    return ParseFreeList(scanner, m_parse_code, parameters.Slot());
}

void RyStatisticsFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    double *numbers = nullptr;
    uint32_t count = 0;
    if (!EvalNumbers(context, numbers, count))
    {
        // Thrown for every failure, including those that already raised 220.
        context.Throw(m_code);
        return;
    }
    // Owns the block before the routine runs, so it is freed on the error return too.
    std::unique_ptr<double[]> owned(numbers);
    double result;
    m_routine(context, numbers, count, result);
    if (context.HasError()) return;
    r_value.number = result;
    r_value.type = kRyExecValueTypeDouble;
}
