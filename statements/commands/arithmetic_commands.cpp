// Parsing and running "add", "subtract", "multiply" and "divide".
#include "exec/math/math.h"
#include "foundation/collections/array.h"
#include "foundation/values/number.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/value_helpers.h"
#include "script/variable_ref.h"
#include "statements/commands/container_commands.h"
#include "statements/language/statement_words.h"

struct RyArithmeticForm
{
    // The connecting words the command takes, and whether the destination comes first.
    const char *const *words;
    bool destination_first;
    uint16_t parse_value, parse_word, parse_destination;
    uint16_t exec_value, exec_destination, exec_mismatch;
    void (*number_with_number)(RyExecContext &, double, double, double &);
    void (*array_with_number)(RyExecContext &, RyArrayRef, double, RyArrayRef &);
    void (*array_with_array)(RyExecContext &, RyArrayRef, RyArrayRef, RyArrayRef &);
};

namespace
{

const char *const kAddWords[] = {"to", "rel", "relative", nullptr};
const char *const kSubtractWords[] = {"from", nullptr};
const char *const kPrepositions[] = {"by",     "after", "aligned", "as",     "at",
                                     "before", "into",  "onto",    "newest", nullptr};

// Adding and subtracting take the destination's value first, the command's value second.
const RyArithmeticForm kAdd = {kAddWords,
                               false,
                               kRyParseErrorAddValue,
                               kRyParseErrorAddWord,
                               kRyParseErrorAddDestination,
                               kRyExecErrorAddValue,
                               kRyExecErrorAddDestination,
                               kRyExecErrorAddMismatch,
                               &RyExecMath::AddNumberToNumber,
                               &RyExecMath::AddNumberToArray,
                               &RyExecMath::AddArrayToArray};
const RyArithmeticForm kSubtract = {kSubtractWords,
                                    false,
                                    kRyParseErrorSubtractValue,
                                    kRyParseErrorSubtractWord,
                                    kRyParseErrorSubtractDestination,
                                    kRyExecErrorSubtractValue,
                                    kRyExecErrorSubtractDestination,
                                    kRyExecErrorSubtractMismatch,
                                    &RyExecMath::SubtractNumberFromNumber,
                                    &RyExecMath::SubtractNumberFromArray,
                                    &RyExecMath::SubtractArrayFromArray};
const RyArithmeticForm kMultiply = {kPrepositions,
                                    true,
                                    kRyParseErrorMultiplyValue,
                                    kRyParseErrorMultiplyWord,
                                    kRyParseErrorMultiplyDestination,
                                    kRyExecErrorMultiplyValue,
                                    kRyExecErrorMultiplyDestination,
                                    kRyExecErrorMultiplyMismatch,
                                    &RyExecMath::MultiplyNumberByNumber,
                                    &RyExecMath::MultiplyArrayByNumber,
                                    &RyExecMath::MultiplyArrayByArray};
const RyArithmeticForm kDivide = {kPrepositions,
                                  true,
                                  kRyParseErrorDivideValue,
                                  kRyParseErrorDivideWord,
                                  kRyParseErrorDivideDestination,
                                  kRyExecErrorDivideValue,
                                  kRyExecErrorDivideDestination,
                                  kRyExecErrorDivideMismatch,
                                  &RyExecMath::DivideNumberByNumber,
                                  &RyExecMath::DivideArrayByNumber,
                                  &RyExecMath::DivideArrayByArray};

// A number, or an array kept as it is; false when the value is neither. An empty
// destination counts as 0, so a fresh variable can be added to.
bool ReadOperand(RyExecContext &context, RyValueRef value, RyOwned<RyArray> &r_array,
                 double &r_number, bool empty_is_zero)
{
    if (empty_is_zero && RyValueIsEmpty(value))
    {
        r_number = 0;
        return true;
    }
    if (RyValueGetTypeCode(value) == kRyValueTypeCodeArray)
    {
        r_array.reset(RyValueRetain(RyValueAs<RyArray>(value)));
        return true;
    }
    return context.ConvertToReal(value, r_number);
}

// A number read unboxed: a plain number as it is, a number value by what it holds, which the
// slot then lets go of. False, leaving the slot as it is, for any other value.
bool TakeNumber(RyExecValue &x_value, double &r_number)
{
    if (x_value.type == kRyExecValueTypeDouble)
    {
        r_number = x_value.number;
        return true;
    }
    if (x_value.type != kRyExecValueTypeNumberRef) return false;
    r_number = RyNumberFetchAsReal(RyValueAs<RyNumber>(x_value.value));
    RyExecValueRelease(x_value);
    return true;
}

} // namespace

RyAddStatement::RyAddStatement() : RyArithmeticStatement(kAdd) {}
RySubtractStatement::RySubtractStatement() : RyArithmeticStatement(kSubtract) {}
RyMultiplyStatement::RyMultiplyStatement() : RyArithmeticStatement(kMultiply) {}
RyDivideStatement::RyDivideStatement() : RyArithmeticStatement(kDivide) {}

RyParseStatus RyArithmeticStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (m_form.destination_first)
    {
        if (ParseDestination(scanner) != kRyParseStatusNormal) return kRyParseStatusError;
        if (SkipConnectingWord(scanner) != kRyParseStatusNormal) return kRyParseStatusError;
        return ParseValue(scanner);
    }
    if (ParseValue(scanner) != kRyParseStatusNormal) return kRyParseStatusError;
    if (SkipConnectingWord(scanner) != kRyParseStatusNormal) return kRyParseStatusError;
    return ParseDestination(scanner);
}

RyParseStatus RyArithmeticStatement::ParseValue(RyTokenScanner &scanner)
{
    RyExpression *value = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, true, value);
    m_value.reset(value);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, m_form.parse_value);
    RyVariableRef *reference = value->GetRootVariable();
    m_value_reference = reference == value ? reference : nullptr;
    return kRyParseStatusNormal;
}

// The word is optional: only a failing scanner is an error.
RyParseStatus RyArithmeticStatement::SkipConnectingWord(RyTokenScanner &scanner)
{
    RyTokenClass token_class;
    RyParseStatus status = scanner.Next(token_class);
    if (status == kRyParseStatusError) return RyStatementFail(scanner, m_form.parse_word);
    if (status != kRyParseStatusNormal) return kRyParseStatusNormal;
    if (token_class == kRyCharClassIdentifier)
        for (const char *const *word = m_form.words; *word != nullptr; word++)
            if (scanner.IsToken(*word)) return kRyParseStatusNormal;
    (void)scanner.Backup();
    return kRyParseStatusNormal;
}

RyParseStatus RyArithmeticStatement::ParseDestination(RyTokenScanner &scanner)
{
    RyExpression *destination = nullptr;
    RyParseStatus status = scanner.ParseExpression(true, false, destination);
    m_destination.reset(destination);
    if (status != kRyParseStatusNormal || destination->GetRootVariable() != destination)
        return RyStatementFail(scanner, m_form.parse_destination);
    return kRyParseStatusNormal;
}

// A whole variable that holds a plain number, every counter's and sum's case, is read,
// changed and written back unboxed, without a container; false, changing nothing, for any
// other destination.
bool RyArithmeticStatement::ExecOnWholeNumber(RyExecContext &context, RyVariableRef *destination,
                                              double value)
{
    RyVariable *whole = destination->GetWholeVariable(context);
    double held;
    if (whole == nullptr || !whole->GetUnboxedReal(held)) return false;
    RyExecValue out = RyExecValueEmpty();
    m_form.number_with_number(context, held, value, out.number);
    if (context.GetStatus() == kRyExecStatusError) return true;
    out.type = kRyExecValueTypeDouble;
    whole->StoreExecValue(context, out, RyKeyPath{nullptr, 0}, kRyStoreReplace);
    return true;
}

void RyArithmeticStatement::Exec(RyExecContext &context)
{
    // A literal number needs no evaluation.
    double value_number = 0;
    if (m_value != nullptr && m_value->GetConstantNumber(value_number))
        return ExecWithNumber(context, value_number);
    // An element that is a number, read by an integer key (a walk's key, a loop's counter), is
    // read where it lies, without a copy made and let go of.
    if (m_value_reference != nullptr)
    {
        RyValueRef element = m_value_reference->FetchByLoneIndex(context);
        if (element != nullptr && RyValueGetTypeCode(element) == kRyValueTypeCodeNumber)
            return ExecWithNumber(context, RyNumberFetchAsReal(RyValueAs<RyNumber>(element)));
    }
    // Evaluated here rather than through the context's typed evaluation: every pass of a loop
    // that sums goes this way.
    RyExecValue operand = RyExecValueEmpty();
    m_value->Eval(context, operand);
    if (context.HasError())
    {
        RyExecValueRelease(operand);
        context.Throw(m_form.exec_value);
        return;
    }
    // A value that comes out as a number (a loop counter, a sum, an element) is used unboxed.
    if (TakeNumber(operand, value_number)) return ExecWithNumber(context, value_number);
    RyValueRef boxed = nullptr;
    context.ConvertExecValueToValue(operand.type, operand, boxed);
    RyOwned<RyValue> value(boxed);
    RyOwned<RyArray> value_array;
    if (context.HasError() || !ReadOperand(context, value, value_array, value_number, false))
    {
        context.Throw(m_form.exec_value);
        return;
    }
    if (value_array == nullptr) return ExecWithNumber(context, value_number);
    ExecOnContainer(context, value_array, 0);
}

void RyArithmeticStatement::ExecWithNumber(RyExecContext &context, double value)
{
    if (!ExecOnWholeNumber(context, m_destination->GetRootVariable(), value))
        ExecOnContainer(context, nullptr, value);
}

// Apart from the command's commonest forms, which take no container: the general path for
// every destination and operand, kept out of line so that those forms pay nothing for it.
void RyArithmeticStatement::ExecOnContainer(RyExecContext &context, RyArrayRef value_array,
                                            double value_number)
{
    RyVariableRef *destination = m_destination->GetRootVariable();
    RyContainer container;
    RyOwned<RyValue> current;
    // A variable never stored into is empty here, not its own name. The whole of a plain
    // variable is its container as it stands, with no key path to build.
    if (RyVariable *whole = destination->GetWholeVariable(context))
    {
        // A number over an array the variable alone holds changes its numbers in place: a
        // new array each time would touch twice the memory, and grow worse than linearly
        // once the array no longer fits the processor's caches.
        if (value_array == nullptr &&
            whole->ApplyToNumbersInPlace(context, m_form.number_with_number, value_number))
            return;
        whole->ClearUnquotedLiteral();
        container.variable = whole;
    }
    else
    {
        destination->ClearUnquotedLiteral(context);
        if (!destination->EvalContainer(context, container))
        {
            context.Throw(m_form.exec_destination);
            return;
        }
    }
    // A destination that holds a plain number is read and written back unboxed.
    RyExecValue held = RyExecValueEmpty();
    container.variable->EvalExecOnPath(context, container.GetPath(), held);
    RyOwned<RyArray> target_array;
    double target_number = 0;
    bool read = context.GetStatus() != kRyExecStatusError;
    if (read && !TakeNumber(held, target_number))
    {
        RyValueRef boxed = nullptr;
        context.ConvertExecValueToValue(held.type, held, boxed);
        current.reset(boxed);
        read = context.GetStatus() != kRyExecStatusError &&
               ReadOperand(context, current, target_array, target_number, true);
    }
    RyExecValueRelease(held);
    if (!read)
    {
        context.Throw(m_form.exec_destination);
        return;
    }
    RyOwned<RyValue> result;
    if (value_array != nullptr)
    {
        if (target_array == nullptr)
        {
            context.Throw(m_form.exec_mismatch);
            return;
        }
        RyOwned<RyArray> out;
        m_form.array_with_array(context, target_array, value_array, out.out());
        result.reset(RyValueOf(out.take()));
    }
    else if (target_array != nullptr)
    {
        RyOwned<RyArray> out;
        m_form.array_with_number(context, target_array, value_number, out.out());
        result.reset(RyValueOf(out.take()));
    }
    else
    {
        RyExecValue out = RyExecValueEmpty();
        m_form.number_with_number(context, target_number, value_number, out.number);
        if (context.GetStatus() == kRyExecStatusError) return;
        out.type = kRyExecValueTypeDouble;
        container.variable->StoreExecValue(context, out, container.GetPath(), kRyStoreReplace);
        return;
    }
    if (context.GetStatus() == kRyExecStatusError) return;
    container.Set(context, result, kRyStoreReplace);
}
