// Parsing and running "combine" and "split", and the set operations on array keys.
#include "exec/text/arrays.h"
#include "foundation/collections/array.h"
#include "script/diagnostic_list.h"
#include "script/variable_ref.h"
#include "statements/commands/container_commands.h"
#include "statements/language/statement_words.h"

namespace
{

enum : uint16_t
{
    kParseErrorVariable = 14,
    kParseErrorConnectingWord = 15,
    kParseErrorDelimiter = 16,
    kParseErrorAsSet = 523,
    kParseErrorDifferenceWord = 579,
    kParseErrorRecursively = 580,
    kParseErrorExpressionWithoutInto = 581,
    kExecErrorOperand = 23,
};

// The values double as indexes into kOperations in RyUnionStatement::Exec, so the two lists must
// keep the same order; 0 names no operation and meets the null entry there.
enum : uint32_t
{
    kOperationUnion = 1,
    kOperationUnionRecursively = 2,
    kOperationIntersect = 3,
    kOperationIntersectRecursively = 4,
    kOperationDifference = 5,
    kOperationSymmetricDifference = 6,
};

// Reads the next token; true when it is a word equal to one of the words, false (with the
// token given back) otherwise. A failing scanner is reported through r_status.
bool SkipWord(RyTokenScanner &scanner, std::initializer_list<const char *> words,
              RyParseStatus &r_status)
{
    RyTokenClass token_class;
    r_status = scanner.Next(token_class);
    if (r_status == kRyParseStatusError) return false;
    if (r_status != kRyParseStatusNormal)
    {
        // The end of the line stays where it is for the statement list.
        r_status = kRyParseStatusNormal;
        // False comes with a normal status both at the line's end and on another token, so a
        // caller that needs the word must test the return value, and one that merely allows it
        // must test the status.
        return false;
    }
    if (token_class == kRyCharClassIdentifier)
        for (const char *word : words)
            if (scanner.IsToken(word)) return true;
    (void)scanner.Backup();
    return false;
}

// A plain variable with optional keys; false, leaving nothing behind, when the next factor is
// something else.
bool ParseVariable(RyTokenScanner &scanner, RyExpressionSlot &r_slot)
{
    RyExpression *expression = nullptr;
    RyParseStatus status = scanner.ParseExpression(true, false, expression);
    r_slot.reset(expression);
    // A variable with its keys is its own root; an expression whose root is another node, or none,
    // is refused although it parsed well.
    if (status == kRyParseStatusNormal && expression->GetRootVariable() == expression) return true;
    r_slot.reset();
    return false;
}

// The slot must be filled: Exec calls this on slots that ParseVariable accepted, and there is no
// test for an empty one.
RyVariableRef *VariableOf(const RyExpressionSlot &slot)
{
    return slot->GetRootVariable();
}

} // namespace

// One parser serves both commands, which differ only in the branch Exec takes on the combine
// member. "split x by a and b" fills both delimiters and leaves the mode alone, while "split x by
// row" sets kModeRow and fills neither.
RyParseStatus RyCombineStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (!ParseVariable(scanner, m_variable)) return RyStatementFail(scanner, kParseErrorVariable);
    RyParseStatus status;
    if (!SkipWord(scanner, {"with", "by", "using", "library"}, status))
        return RyStatementFail(scanner, kParseErrorConnectingWord);
    // "column" and "row" are tried first, so neither can be read as the name of a variable holding
    // the delimiter.
    if (SkipWord(scanner, {"column"}, status))
        m_mode = kModeColumn;
    else if (SkipWord(scanner, {"row"}, status))
        m_mode = kModeRow;
    else
    {
        RyExpression *delimiter = nullptr;
        // Only one factor is read, so the "and" of "by a and b" is left for SkipWord instead of
        // joining the two into one logical expression.
        status = scanner.ParseExpression(true, false, delimiter);
        m_delimiter.reset(delimiter);
        if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorDelimiter);
        if (SkipWord(scanner, {"and"}, status))
        {
            RyExpression *second = nullptr;
            status = scanner.ParseExpression(true, false, second);
            m_second_delimiter.reset(second);
            if (status != kRyParseStatusNormal)
                return RyStatementFail(scanner, kParseErrorDelimiter);
        }
    }
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorDelimiter);
    if (SkipWord(scanner, {"as"}, status))
    {
        // A set takes one delimiter and no row or column form: "split x by a as set" passes,
        // "split x by a and b as set" and "split x by row as set" fail.
        if (!SkipWord(scanner, {"set"}, status) || m_second_delimiter != nullptr ||
            m_mode != kModeDelimiters)
            return RyStatementFail(scanner, kParseErrorAsSet);
        m_mode |= kModeAsSet;
    }
    return kRyParseStatusNormal;
}

void RyCombineStatement::Exec(RyExecContext &context)
{
    RyOwned<RyString> delimiter, second;
    if (m_mode == kModeRow)
        delimiter.reset(RyValueRetain(context.GetRowDelimiter()));
    else if (m_mode == kModeColumn)
        delimiter.reset(RyValueRetain(context.GetColumnDelimiter()));
    else
    {
        if (!context.EvalExprAsString(m_delimiter.get(), kExecErrorOperand, delimiter.out()))
            return;
        if (m_second_delimiter != nullptr &&
            !context.EvalExprAsString(m_second_delimiter.get(), kExecErrorOperand, second.out()))
            return;
    }
    RyContainer container;
    if (!VariableOf(m_variable)->EvalContainer(context, container))
    {
        context.Throw(kExecErrorOperand);
        return;
    }
    RyOwned<RyValue> value, result;
    container.Eval(context, value.out());
    if (context.GetStatus() == kRyExecStatusError) return;
    if (combine)
        ExecCombine(context, value, delimiter, second, result.out());
    else
        ExecSplit(context, value, delimiter, second, result.out());
    if (context.GetStatus() == kRyExecStatusError || result == nullptr) return;
    container.Set(context, result, kRyStoreReplace);
}

// Leaves r_result null when the value is no array: the variable then stays as it was.
void RyCombineStatement::ExecCombine(RyExecContext &context, RyValueRef value,
                                     RyStringRef delimiter, RyStringRef second,
                                     RyValueRef &r_result) const
{
    if (RyValueGetTypeCode(value) != kRyValueTypeCodeArray) return;
    RyArrayRef array = RyValueAs<RyArray>(value);
    RyOwned<RyString> text;
    if ((m_mode & kModeAsSet) != 0)
        RyExecArrays::ExecCombineAsSet(context, array, delimiter, text.out());
    else if (m_mode == kModeRow)
        RyExecArrays::ExecCombineByRow(context, array, text.out());
    else if (m_mode == kModeColumn)
        RyExecArrays::ExecCombineByColumn(context, array, text.out());
    else
        RyExecArrays::ExecCombine(context, array, delimiter, second, text.out());
    if (text != nullptr) r_result = RyValueOf(text.take());
}

// Unlike combining, which lets a value that is no array be, splitting takes whatever converts to
// text and turns a failed conversion into an error status, on which Exec stops before storing.
void RyCombineStatement::ExecSplit(RyExecContext &context, RyValueRef value, RyStringRef delimiter,
                                   RyStringRef second, RyValueRef &r_result) const
{
    RyOwned<RyString> text;
    if (!context.ConvertToString(value, text.out()))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    RyOwned<RyArray> array;
    // Row mode falls to the last branch: Exec put the context's row delimiter into delimiter and
    // left second null, so splitting by row is an ordinary split.
    if ((m_mode & kModeAsSet) != 0)
        RyExecArrays::ExecSplitAsSet(context, text, delimiter, array.out());
    else if (m_mode == kModeColumn)
        RyExecArrays::ExecSplitByColumn(context, text, array.out());
    else
        RyExecArrays::ExecSplit(context, text, delimiter, second, array.out());
    if (array != nullptr) r_result = RyValueOf(array.take());
}

// The operation is already set when parsing starts, and parsing may change it: "recursively" turns
// 1 into 2 and 3 into 4.
RyParseStatus RyUnionStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    RyParseStatus status;
    if (operation == kOperationSymmetricDifference)
    {
        (void)SkipWord(scanner, {"difference"}, status);
        if (status != kRyParseStatusNormal)
            return RyStatementFail(scanner, kParseErrorDifferenceWord);
    }
    // The left side is a variable when it can be one, else any expression.
    RyTokenScanner::Mark start = scanner.GetMark();
    // The first try may fail harmlessly, so errors are locked out for it alone; the count must be
    // back down before the second try, whose failure has to be reported.
    RyErrorLock++;
    bool variable = ParseVariable(scanner, m_left);
    RyErrorLock--;
    if (!variable)
    {
        // The failed try may have used up tokens, so the expression is read again from where the
        // left side began.
        scanner.ReturnTo(start);
        RyExpression *left = nullptr;
        status = scanner.ParseExpression(false, true, left);
        m_left.reset(left);
        if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorVariable);
    }
    (void)SkipWord(scanner, {"with", "by"}, status);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorConnectingWord);
    RyExpression *right = nullptr;
    status = scanner.ParseExpression(true, false, right);
    m_right.reset(right);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorDelimiter);
    // "recursively" must come before "into", and only union and intersection know it; with either
    // difference it is an error.
    if (SkipWord(scanner, {"recursively"}, status))
    {
        if (operation == kOperationUnion)
            operation = kOperationUnionRecursively;
        else if (operation == kOperationIntersect)
            operation = kOperationIntersectRecursively;
        else
            return RyStatementFail(scanner, kParseErrorRecursively);
    }
    // Without "into" the result is stored back into the left side, so Exec depends on that side
    // being a variable; an expression is accepted only when a destination follows.
    if (SkipWord(scanner, {"into", "onto"}, status))
    {
        if (!ParseVariable(scanner, m_into)) return RyStatementFail(scanner, kParseErrorVariable);
    }
    else if (!variable)
        return RyStatementFail(scanner, kParseErrorExpressionWithoutInto);
    return kRyParseStatusNormal;
}

void RyUnionStatement::Exec(RyExecContext &context)
{
    RyOwned<RyValue> right, left, result;
    if (!context.EvalExprAsValue(m_right.get(), kExecErrorOperand, right.out())) return;
    RyContainer container;
    if (m_into != nullptr)
    {
        // With "into" the left side is only read, as a value, and the container is the separate
        // destination: "union a with b into c" stores into c alone.
        if (!context.EvalExprAsValue(m_left.get(), kExecErrorOperand, left.out())) return;
        if (!VariableOf(m_into)->EvalContainer(context, container))
        {
            context.Throw(kExecErrorOperand);
            return;
        }
    }
    else
    {
        if (!VariableOf(m_left)->EvalContainer(context, container))
        {
            context.Throw(kExecErrorOperand);
            return;
        }
        container.Eval(context, left.out());
        if (context.GetStatus() == kRyExecStatusError) return;
    }
    using Operation = void (*)(RyExecContext &, RyValueRef, RyValueRef, RyValueRef &);
    static constexpr Operation kOperations[] = {
        nullptr,
        &RyExecArrays::ExecUnion,
        &RyExecArrays::ExecUnionRecursively,
        &RyExecArrays::ExecIntersect,
        &RyExecArrays::ExecIntersectRecursively,
        &RyExecArrays::ExecDifference,
        &RyExecArrays::ExecSymmetricDifference,
    };
    // Index 0 would call through a null pointer and anything above 6 would read past the table, so
    // both end the command without storing.
    if (operation == 0 || operation > kOperationSymmetricDifference) return;
    kOperations[operation](context, left, right, result.out());
    if (context.GetStatus() == kRyExecStatusError || result == nullptr) return;
    container.Set(context, result, kRyStoreReplace);
}
