// What the parsers ask the scope being parsed: declared constants and variables. The built-in
// constants are always known; the handler being parsed answers first, then its script. Outside
// any scope no word names a variable, so every undeclared word reads as its own text.
#include <new>

#include "foundation/values/error.h"
#include "script/handler_list.h"
#include "script/syntax_node.h"
#include "script/token_scanner.h"
#include "script/variable_ref.h"

RyParseStatus RyTokenScanner::LookupConstant(RyExpression *&r_literal) const
{
    RyNameRef name = const_cast<RyTokenScanner *>(this)->GetTokenName();
    if (m_last_class == kRyCharClassIdentifier && name != nullptr)
    {
        RyParseStatus found = kRyParseStatusNoMatch;
        if (m_handler != nullptr)
            found = m_handler->FindConstant(name, r_literal);
        else if (m_handler_list != nullptr)
            found = m_handler_list->FindConstant(name, r_literal);
        if (found != kRyParseStatusNoMatch) return found;
    }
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

bool RyTokenScanner::FindVariable(RyNameRef name, RyVariableRef *&r_reference) const
{
    if (m_handler != nullptr)
        return m_handler->FindVariable(name, r_reference) == kRyParseStatusNormal;
    if (m_handler_list != nullptr)
        return m_handler_list->FindVariable(name, false, r_reference) == kRyParseStatusNormal;
    return false;
}

bool RyTokenScanner::FindOrCreateVariable(RyNameRef name, RyValueRef initial,
                                          RyVariableRef *&r_reference) const
{
    if (FindVariable(name, r_reference)) return true;
    if (m_handler != nullptr)
        return m_handler->NewLocal(name, initial, r_reference) == kRyParseStatusNormal;
    if (m_handler_list != nullptr)
        return m_handler_list->NewScriptLocal(name, initial, r_reference, true) ==
               kRyParseStatusNormal;
    return false;
}

bool RyTokenScanner::FindOrCreateLiteralVariable(RyNameRef name, RyVariableRef *&r_reference) const
{
    return FindOrCreateVariable(name, nullptr, r_reference);
}
