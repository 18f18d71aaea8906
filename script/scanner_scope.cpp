// What the parsers ask the scope being parsed: declared constants and variables. The built-in
// constants are always known; handlers and handler lists answer for their own declarations
// once they exist, and until then no word names a variable, so every undeclared word reads as
// its own text.
#include <new>

#include "foundation/values/error.h"
#include "script/nodes/syntax_node.h"
#include "script/token_scanner.h"

RyParseStatus RyTokenScanner::LookupConstant(RyExpression *&r_literal) const
{
    RyValueRef value;
    RyParseStatus status = LookupBuiltinConstant(value);
    if (status != kRyParseStatusNormal) return status;
    RyLiteral *literal = new (std::nothrow) RyLiteral(value);
    if (literal == nullptr)
    {
        RyValueRelease(value);
        (void)RyErrorThrowOutOfMemory();
        return kRyParseStatusError;
    }
    r_literal = literal;
    return kRyParseStatusNormal;
}

bool RyTokenScanner::FindVariable(RyNameRef, RyVariableRef *&) const
{
    return false;
}

bool RyTokenScanner::FindOrCreateVariable(RyNameRef name, RyValueRef,
                                          RyVariableRef *&r_reference) const
{
    return FindVariable(name, r_reference);
}

bool RyTokenScanner::FindOrCreateLiteralVariable(RyNameRef name, RyVariableRef *&r_reference) const
{
    return FindVariable(name, r_reference);
}
