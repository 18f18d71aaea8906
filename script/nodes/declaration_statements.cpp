// Declarations parse their names and values and declare them into the scope being parsed.
// Their own parse errors are left to the handler or script parse that runs them, which records
// its code for the line.
#include "script/nodes/declaration_statements.h"

#include <memory>

#include "script/handler_list.h"
#include "script/nodes/variable_ref.h"

namespace
{

// The next token as a name to declare; false when it is none.
bool ReadName(RyTokenScanner &scanner, RyOwned<RyName> &r_name)
{
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal || token_class != kRyCharClassIdentifier)
        return false;
    r_name.reset(RyValueRetain(scanner.GetTokenName()));
    return true;
}

// After a name: "=" and a literal value, or nothing. False when "=" is not followed by a
// literal.
bool ReadInitialValue(RyTokenScanner &scanner, RyOwned<RyValue> &r_value, bool &r_given)
{
    r_given = false;
    RyTokenClass token_class;
    RyParseStatus status = scanner.Next(token_class);
    if (status != kRyParseStatusNormal) return status != kRyParseStatusError;
    if (!scanner.IsToken("="))
    {
        (void)scanner.Backup();
        return true;
    }
    RyExpression *parsed = nullptr;
    bool read = scanner.ParseExpression(true, false, parsed) == kRyParseStatusNormal;
    std::unique_ptr<RyExpression> expression(parsed);
    RyLiteral *literal = dynamic_cast<RyLiteral *>(expression.get());
    if (!read || literal == nullptr) return false;
    r_value.reset(RyValueRetain(literal->GetValue()));
    r_given = true;
    return true;
}

// A "," continues the list; the end of the line ends it.
bool MoreNames(RyTokenScanner &scanner)
{
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal) return false;
    if (token_class == kRyCharClassComma) return true;
    (void)scanner.Backup();
    return false;
}

} // namespace

RyParseStatus RyLocalStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    RyObjectHandler *handler = scanner.GetHandler();
    RyObjectHandlerList *list = scanner.GetHandlerList();
    do
    {
        RyOwned<RyName> name;
        RyOwned<RyValue> value;
        bool given;
        if (!ReadName(scanner, name) || !ReadInitialValue(scanner, value, given))
            return kRyParseStatusError;
        if (constant && !given) return kRyParseStatusError;
        bool declared;
        if (constant)
            declared = handler != nullptr ? handler->NewConstant(name, value)
                                          : list != nullptr && list->NewConstant(name, value);
        else
        {
            RyVariableRef *reference = nullptr;
            // Without a value a local starts empty, not as its own name.
            RyValueRef initial = given ? value.get() : kRyNull;
            RyParseStatus status =
                handler != nullptr ? handler->NewLocal(name, initial, reference)
                : list != nullptr
                    ? list->NewScriptLocal(name, given ? value.get() : nullptr, reference, given)
                    : kRyParseStatusError;
            declared = status == kRyParseStatusNormal;
            delete reference;
        }
        if (!declared) return kRyParseStatusError;
    } while (MoreNames(scanner));
    return kRyParseStatusNormal;
}

RyParseStatus RyGlobalStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    RyObjectHandler *handler = scanner.GetHandler();
    RyObjectHandlerList *list = scanner.GetHandlerList();
    do
    {
        RyOwned<RyName> name;
        if (!ReadName(scanner, name)) return kRyParseStatusError;
        bool declared = handler != nullptr ? handler->NewGlobal(name)
                                           : list != nullptr && list->NewGlobal(name);
        if (!declared) return kRyParseStatusError;
    } while (MoreNames(scanner));
    return kRyParseStatusNormal;
}
