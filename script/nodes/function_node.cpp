// The parse forms the function nodes share.
#include "script/nodes/function_node.h"

#include "script/diagnostic_list.h"

namespace
{

enum : uint16_t
{
    kParseErrorNoArgument = 123,
    kParseErrorNoArgumentsForm = 141,
};

} // namespace

RyParseStatus RyFunction::ParseNoArguments(RyTokenScanner &scanner, bool the_form)
{
    InitPosition(scanner);
    if (the_form || ParseNoParams(scanner) == kRyParseStatusNormal) return kRyParseStatusNormal;
    RyParseErrors->AddFromScanner(kParseErrorNoArgumentsForm, scanner);
    return kRyParseStatusError;
}

RyParseStatus RyFunction::ParseOneArgument(RyTokenScanner &scanner, bool the_form, uint16_t code,
                                           RyExpression *&r_argument)
{
    InitPosition(scanner);
    r_argument = nullptr;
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
    RyParseErrors->Add(code, GetLine(), GetColumn());
    return kRyParseStatusError;
}
