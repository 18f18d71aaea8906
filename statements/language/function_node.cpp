// The parse forms the function nodes share.
#include "statements/language/function_node.h"

#include <new>

#include "foundation/strings/strings.h"
#include "foundation/values/name.h"
#include "script/diagnostic_list.h"
#include "script/keyword_tables.h"
#include "script/token_scanner.h"
#include "statements/chunks/chunk.h"

namespace
{

// Gives built-in function nodes their shared argument parsing and a way to read an operand as
// text. The parse methods note the node's position first, then read the form after "the" or the
// parenthesised one, and add an error to RyParseErrors when it does not fit. Both object variants
// lead to ParseObject, which differs for them in what it lets the script leave out. EvalText works
// at run time and ties the text it returns to the caller's RyTextOperand.
enum : uint16_t
{
    kParseErrorNoArgument = 123,
    kParseErrorNoOpenParenthesis = 124,
    kParseErrorNoCloseParenthesis = 125,
    kParseErrorNoArgumentsForm = 141,
    kParseErrorObjectArgument = 142,
};

} // namespace

RyParseStatus RyFunction::ParseNoArguments(RyTokenScanner &scanner, bool the_form)
{
    InitPosition(scanner);
    // With "the" the test stops at once, so ParseNoParams never runs and cannot consume a "(" that
    // belongs to the surrounding expression.
    if (the_form || ParseNoParams(scanner) == kRyParseStatusNormal) return kRyParseStatusNormal;
    RyParseErrors->AddFromScanner(kParseErrorNoArgumentsForm, scanner);
    return kRyParseStatusError;
}

RyParseStatus RyFunction::ParseOneArgument(RyTokenScanner &scanner, bool the_form, uint16_t code,
                                           RyExpression *&r_argument)
{
    InitPosition(scanner);
    r_argument = nullptr;
    // One token is read ahead to tell a missing argument from a malformed one, then put back so
    // that ParseOneParam starts at the argument itself.
    RyTokenClass token_class;
    RyParseStatus status = scanner.Next(token_class);
    if (status == kRyParseStatusEndOfLine || status == kRyParseStatusEndOfScript)
    {
        RyParseErrors->AddFromScanner(kParseErrorNoArgument, scanner);
        return kRyParseStatusError;
    }
    if (status == kRyParseStatusNormal) (void)scanner.Backup();
    status = ParseOneParam(scanner, the_form, r_argument);
    if (status == kRyParseStatusNormal) return status;
    RyParseErrors->AddFromScanner(code, scanner);
    return kRyParseStatusError;
}

RyParseStatus RyFunction::ParseFreeList(RyTokenScanner &scanner, uint16_t code,
                                        RyParameter *&x_first)
{
    InitPosition(scanner);
    if (ParseParameterList(scanner, x_first) == kRyParseStatusNormal) return kRyParseStatusNormal;
    // The position is the one stored by InitPosition, not the place the scanner had reached when
    // the list failed.
    RyParseErrors->Add(code, GetLine(), GetColumn());
    return kRyParseStatusError;
}

bool RyFunction::EvalText(RyExecContext &context, RyExpression *expression, uint16_t code,
                          RyTextOperand &r_text)
{
    // This is a reference into the holder, so the evaluated value outlives the call and the
    // holder's destructor releases it. That is what keeps a borrowed text valid for the caller.
    RyExecValue &value = r_text.m_value;
    expression->Eval(context, value);
    if (context.HasError())
    {
        RyExecValueRelease(value);
        context.Throw(code);
        return false;
    }
    // Most operands are literals (names) or variables holding a frozen text, whose conversion
    // would only retain the same text again. A mutable text is still copied, since a later
    // operand could change it before the routine reads it.
    if (RyExecValueIsValueRef(value.type) && value.value != nullptr)
    {
        RyValueTypeCode kind = RyValueGetTypeCode(value.value);
        if (kind == kRyValueTypeCodeName)
        {
            // The name's own string is borrowed without a retain; the name held in the operand
            // keeps it alive. The caller must not release it.
            r_text.m_text = RyNameGetString(RyValueAs<RyName>(value.value));
            return true;
        }
        if (kind == kRyValueTypeCodeString && !RyStringIsMutable(RyValueAs<RyString>(value.value)))
        {
            r_text.m_text = RyValueAs<RyString>(value.value);
            return true;
        }
    }
    RyExecValue text;
    context.ConvertExecValue(value.type, value, kRyExecValueTypeStringRef, text);
    if (context.HasError())
    {
        RyExecValueRelease(value);
        context.Throw(code);
        return false;
    }
    // The converted text takes the operand's place in the holder, leaving one value for the
    // destructor to release, and `m_text` points into that value.
    value = text;
    r_text.m_text = RyValueAs<RyString>(text.value);
    return true;
}

RyParseStatus RyFunction::ParseObjectArgument(RyTokenScanner &scanner, RyChunkSlot &r_object)
{
    return ParseObject(scanner, false, false, r_object);
}

RyParseStatus RyFunction::ParseOptionalObjectArgument(RyTokenScanner &scanner, bool the_form,
                                                      RyChunkSlot &r_object)
{
    return ParseObject(scanner, true, the_form, r_object);
}

RyParseStatus RyFunction::ParseObject(RyTokenScanner &scanner, bool optional, bool the_form,
                                      RyChunkSlot &r_object)
{
    InitPosition(scanner);
    auto fail = [&scanner](uint16_t code)
    {
        RyParseErrors->AddFromScanner(code, scanner);
        return kRyParseStatusError;
    };
    auto skip = [&scanner](RyKeywordType type)
    { return scanner.SkipKeyword(kRyKeywordTableFactors, type, 0) == kRyParseStatusNormal; };
    // "of" is tried first in either form. Without it the parenthesis is required, except that an
    // optional object after "the" may end here with nothing read.
    bool of_form = skip(kRyKeywordTypeOf);
    if (!of_form)
    {
        if (optional && the_form) return kRyParseStatusNormal;
        if (!skip(kRyKeywordTypeOpenParenthesis)) return fail(kParseErrorNoOpenParenthesis);
        // An empty pair such as "f()" returns before the slot is filled, so the caller finds it as
        // it was and can take that for no object.
        if (optional && skip(kRyKeywordTypeCloseParenthesis)) return kRyParseStatusNormal;
    }
    // The slot owns the chunk before it parses, so a failed parse does not leak it. A failed
    // allocation gives the same 142 as a bad reference.
    r_object.reset(new (std::nothrow) RyChunk(false));
    if (r_object == nullptr || r_object->Parse(scanner, false) != kRyParseStatusNormal)
        return fail(kParseErrorObjectArgument);
    // After "of" no ")" is looked for, since one found there closes an outer parenthesis: in "(the
    // f of x)" it stays for the enclosing expression.
    if (of_form || skip(kRyKeywordTypeCloseParenthesis)) return kRyParseStatusNormal;
    return fail(kParseErrorNoCloseParenthesis);
}
