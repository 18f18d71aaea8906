// The parameter lists of function nodes: the parenthesised list of up to seven expressions
// with its counted forms, the "of" form written after "the", and the chain of parameters of
// any length. A counted form that gets the wrong count deletes what it parsed and fails
// without a code of its own: the function that asked records its own.
#include <new>

#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/parameter.h"
#include "script/syntax_node.h"

namespace
{

// Reads "(" or ")" when it comes next; 1, 4 when another token comes, 0, 2 or 3 from the
// scanner.
RyParseStatus SkipParenthesis(RyTokenScanner &scanner, RyKeywordType type)
{
    return scanner.SkipKeyword(kRyKeywordTableFactors, type, 0);
}

// An expression of a parameter list; what was parsed of a bad one is deleted.
RyParseStatus ParseOne(RyTokenScanner &scanner, bool single_factor, RyExpression *&r_expression)
{
    // Left unset because ParseExpression sets it to null before it can fail. On failure it may
    // hold the root of a half-built tree, which is why the error path deletes it; deleting null
    // does nothing.
    RyExpression *expression;
    if (scanner.ParseExpression(single_factor, false, expression) == kRyParseStatusNormal)
    {
        // Written on success only, so after a failure the caller's slot keeps whatever it held
        // before.
        r_expression = expression;
        return kRyParseStatusNormal;
    }
    delete expression;
    RyParseErrors->AddFromScanner(kRyParseErrorBadParameter, scanner);
    return kRyParseStatusError;
}

// Records a code for a token that is not what the list needs; the scanner's own failures
// are recorded already.
RyParseStatus FailAt(RyTokenScanner &scanner, RyParseStatus status, uint16_t code)
{
    if (status != kRyParseStatusError) RyParseErrors->AddFromScanner(code, scanner);
    return kRyParseStatusError;
}

} // namespace

// On return, exactly the first r_count slots hold expressions, and the caller owns them even when
// the parse failed. The slots after them are never written and must not be read.
RyParseStatus RyExpression::ParseParameters(RyTokenScanner &scanner,
                                            RyExpression *(&r_array)[kMaxParameters],
                                            uint32_t &r_count)
{
    InitPosition(scanner);
    // Set before the first return, because ParseParamsInRange deletes r_count expressions on every
    // failure, including a missing "(".
    r_count = 0;
    RyParseStatus status = SkipParenthesis(scanner, kRyKeywordTypeOpenParenthesis);
    if (status != kRyParseStatusNormal)
        return FailAt(scanner, status, kRyParseErrorNoOpenParenthesis);
    status = SkipParenthesis(scanner, kRyKeywordTypeCloseParenthesis);
    // "()" succeeds here with a count of zero. With another token next, the loop tries to read an
    // expression.
    if (status == kRyParseStatusNormal || status == kRyParseStatusError) return status;
    for (;;)
    {
        // Commas don't join here, so each expression stops in front of its "," and leaves it for
        // the Next below. For "(a, b)" the loop reads a, then ",", then b, then ")". In "(a,)" the
        // second round finds ")" where an operand is needed and fails, unlike in
        // ParseParameterList.
        if (ParseOne(scanner, false, r_array[r_count]) != kRyParseStatusNormal)
            return kRyParseStatusError;
        // Counted only after a successful parse, so a failed expression, already deleted by
        // ParseOne, is not deleted again by the caller.
        r_count++;
        RyTokenClass token_class;
        status = scanner.Next(token_class);
        if (status != kRyParseStatusNormal)
            return FailAt(scanner, status, kRyParseErrorNoCloseParenthesis);
        if (token_class == kRyCharClassCloseParenthesis) return kRyParseStatusNormal;
        // Tested after ")" and before the next round. A full array followed by ")" is accepted,
        // while a full array followed by "," fails here, before the loop could write past the end
        // of r_array.
        if (r_count == kMaxParameters)
            return FailAt(scanner, status, kRyParseErrorNoCloseParenthesis);
        if (token_class != kRyCharClassComma)
            return FailAt(scanner, status, kRyParseErrorNoSeparator);
    }
}

void RyExpression::DeleteParameters(RyExpression **array, uint32_t count)
{
    while (count > 0)
    {
        count--;
        delete array[count];
        array[count] = nullptr;
    }
}

// On success r_outputs receives ownership of the expressions, and all max slots are written, so it
// needs room for max pointers. On failure it is not touched; callers therefore preset their
// results to null or check the status before reading them.
RyParseStatus RyExpression::ParseParamsInRange(RyTokenScanner &scanner, uint32_t min, uint32_t max,
                                               RyExpression **r_outputs)
{
    RyExpression *parameters[kMaxParameters];
    uint32_t count;
    RyParseStatus status = ParseParameters(scanner, parameters, count);
    if (status != kRyParseStatusNormal || count < min || count > max)
    {
        DeleteParameters(parameters, count);
        return kRyParseStatusError;
    }
    // Optional parameters that were left out become null. With min 1, max 2 and "(a)", slot 0 gets
    // a and slot 1 gets null.
    for (uint32_t i = 0; i < max; i++)
        r_outputs[i] = i < count ? parameters[i] : nullptr;
    return kRyParseStatusNormal;
}

RyParseStatus RyExpression::ParseNoParams(RyTokenScanner &scanner)
{
    // With max 0 the copying loop never runs, so the null output array is never dereferenced. The
    // parentheses themselves are still required.
    return ParseParamsInRange(scanner, 0, 0, nullptr);
}

RyParseStatus RyExpression::ParseOptionalParam(RyTokenScanner &scanner, bool the_form,
                                               RyExpression *&r_first)
{
    r_first = nullptr;
    if (!the_form) return ParseParamsInRange(scanner, 0, 1, &r_first);
    // After "the": an optional "of" and a whole expression.
    InitPosition(scanner);
    RyParseStatus status = scanner.SkipKeyword(kRyKeywordTableFactors, kRyKeywordTypeOf, 0);
    if (status == kRyParseStatusError) return status;
    // No "of" is a success with r_first left null; only an error from the scanner fails.
    if (status != kRyParseStatusNormal) return kRyParseStatusNormal;
    // Asks for a whole expression, so "of a + b" takes the sum. ParseOneParam goes through
    // ParseOfForm with required set and would take only a.
    return ParseOne(scanner, false, r_first);
}

RyParseStatus RyExpression::ParseOneParam(RyTokenScanner &scanner, bool the_form,
                                          RyExpression *&r_first)
{
    r_first = nullptr;
    if (the_form) return ParseOfForm(scanner, true, r_first);
    return ParseParamsInRange(scanner, 1, 1, &r_first);
}

RyParseStatus RyExpression::ParseOptionalOneOrTwoParams(RyTokenScanner &scanner, bool the_form,
                                                        RyExpression *&r_first,
                                                        RyExpression *&r_second)
{
    // The form after "the" can supply one expression at most, so the second result stays null
    // there.
    r_second = nullptr;
    if (the_form) return ParseOptionalParam(scanner, true, r_first);
    RyExpression *outputs[2];
    RyParseStatus status = ParseParamsInRange(scanner, 0, 2, outputs);
    // outputs is uninitialised and stays so when the parse fails, hence the status check before
    // each read.
    r_first = status == kRyParseStatusNormal ? outputs[0] : nullptr;
    r_second = status == kRyParseStatusNormal ? outputs[1] : nullptr;
    return status;
}

RyParseStatus RyExpression::ParseOneOrTwoParams(RyTokenScanner &scanner, bool the_form,
                                                RyExpression *&r_first, RyExpression *&r_second)
{
    r_second = nullptr;
    if (the_form) return ParseOfForm(scanner, true, r_first);
    RyExpression *outputs[2];
    RyParseStatus status = ParseParamsInRange(scanner, 1, 2, outputs);
    r_first = status == kRyParseStatusNormal ? outputs[0] : nullptr;
    r_second = status == kRyParseStatusNormal ? outputs[1] : nullptr;
    return status;
}

RyParseStatus RyExpression::ParseTwoParams(RyTokenScanner &scanner, RyExpression *&r_first,
                                           RyExpression *&r_second)
{
    // Starting from nulls lets the results be copied without looking at the status: after a
    // failure both are null.
    RyExpression *outputs[2] = {nullptr, nullptr};
    RyParseStatus status = ParseParamsInRange(scanner, 2, 2, outputs);
    r_first = outputs[0];
    r_second = outputs[1];
    return status;
}

RyParseStatus RyExpression::ParseTwoOrThreeParams(RyTokenScanner &scanner, RyExpression *&r_first,
                                                  RyExpression *&r_second, RyExpression *&r_third)
{
    RyExpression *outputs[3] = {nullptr, nullptr, nullptr};
    RyParseStatus status = ParseParamsInRange(scanner, 2, 3, outputs);
    r_first = outputs[0];
    r_second = outputs[1];
    r_third = outputs[2];
    return status;
}

RyParseStatus RyExpression::ParseThreeParams(RyTokenScanner &scanner, RyExpression *&r_first,
                                             RyExpression *&r_second, RyExpression *&r_third)
{
    RyExpression *outputs[3] = {nullptr, nullptr, nullptr};
    RyParseStatus status = ParseParamsInRange(scanner, 3, 3, outputs);
    r_first = outputs[0];
    r_second = outputs[1];
    r_third = outputs[2];
    return status;
}

RyParseStatus RyExpression::ParseFourOrFiveParams(RyTokenScanner &scanner,
                                                  RyExpression *(&r_params)[5])
{
    // The caller's array is filled directly, so it is cleared first to hold nulls after a failure.
    // With four parameters the fifth slot is null on success too.
    for (RyExpression *&param : r_params)
        param = nullptr;
    return ParseParamsInRange(scanner, 4, 5, r_params);
}

RyParseStatus RyExpression::ParseSixParams(RyTokenScanner &scanner, RyExpression *(&r_params)[6])
{
    for (RyExpression *&param : r_params)
        param = nullptr;
    return ParseParamsInRange(scanner, 6, 6, r_params);
}

// The required flag decides two things: whether a missing "of" is an error, and whether the
// operand is a single factor or a whole expression.
RyParseStatus RyExpression::ParseOfForm(RyTokenScanner &scanner, bool required,
                                        RyExpression *&r_expression)
{
    InitPosition(scanner);
    r_expression = nullptr;
    RyParseStatus status = scanner.SkipKeyword(kRyKeywordTableFactors, kRyKeywordTypeOf, 0);
    if (status == kRyParseStatusError) return status;
    if (status != kRyParseStatusNormal)
    {
        if (!required) return kRyParseStatusNormal;
        RyParseErrors->AddFromScanner(kRyParseErrorNoOf, scanner);
        return kRyParseStatusError;
    }
    return ParseOne(scanner, required, r_expression);
}

// Adds to the chain that x_first already holds. On failure the records added so far stay linked,
// including the one that did not parse, and remain with the chain's holder.
RyParseStatus RyExpression::ParseParameterList(RyTokenScanner &scanner, RyParameter *&x_first)
{
    InitPosition(scanner);
    RyParseStatus status = SkipParenthesis(scanner, kRyKeywordTypeOpenParenthesis);
    if (status != kRyParseStatusNormal)
        return FailAt(scanner, status, kRyParseErrorNoOpenParenthesis);
    status = SkipParenthesis(scanner, kRyKeywordTypeCloseParenthesis);
    // "()" adds no record at all, whereas "(a,)" adds two, the second one empty.
    if (status == kRyParseStatusNormal || status == kRyParseStatusError) return status;
    // Finds the tail once; append then keeps it up to date, so the chain is not walked again for
    // each parameter.
    RyParameter *last = x_first;
    while (last != nullptr && last->GetNext() != nullptr)
        last = last->GetNext();
    // Each new record joins the chain before it parses, so the chain's holder frees it
    // whatever happens.
    auto append = [&x_first, &last](RyParameter *parameter)
    {
        if (last == nullptr)
            x_first = parameter;
        else
            last->SetNext(parameter);
        last = parameter;
    };
    // The first round skips the test for ")" because it was already made right after "(".
    for (bool after_comma = false;; after_comma = true)
    {
        RyParameter *parameter = new (std::nothrow) RyParameter;
        if (parameter == nullptr)
        {
            RyParseErrors->AddFromScanner(kRyParseErrorBadParameter, scanner);
            return kRyParseStatusError;
        }
        append(parameter);
        if (after_comma)
        {
            // A ")" right after a "," ends the list with one empty parameter.
            status = SkipParenthesis(scanner, kRyKeywordTypeCloseParenthesis);
            if (status == kRyParseStatusNormal || status == kRyParseStatusError) return status;
        }
        if (parameter->Parse(scanner) != kRyParseStatusNormal)
        {
            RyParseErrors->AddFromScanner(kRyParseErrorBadParameter, scanner);
            return kRyParseStatusError;
        }
        RyTokenClass token_class;
        status = scanner.Next(token_class);
        if (status != kRyParseStatusNormal)
            return FailAt(scanner, status, kRyParseErrorNoCloseParenthesis);
        if (token_class == kRyCharClassCloseParenthesis) return kRyParseStatusNormal;
        // There is no limit on the count here, so only a token other than "," or ")" ends the list
        // with an error.
        if (token_class != kRyCharClassComma)
            return FailAt(scanner, status, kRyParseErrorNoSeparator);
    }
}
