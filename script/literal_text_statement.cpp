// Literal text output: kept as the scanner delivered it, put into the message box.
#include "script/literal_text_statement.h"

#include "foundation/values/error.h"
#include "script/run_state.h"
#include "script/token_scanner.h"
#include "script/variable.h"

RyParseStatus RyHtmlLiteralStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    RyStringRef string = scanner.GetTokenString();
    if (string == nullptr)
    {
        RyErrorReset();
        return kRyParseStatusError;
    }
    text.reset(RyValueRetain(RyValueOf(string)));
    return kRyParseStatusNormal;
}

void RyHtmlLiteralStatement::Exec(RyExecContext &context)
{
    RyVariable *message_box = RyVariableFindGlobalWithCString("msg");
    if (message_box != nullptr) message_box->Set(context, text, kRyStoreReplace);
    if (message_box == nullptr || context.HasError())
    {
        RyExitToTop = true;
        context.SetStatus(kRyExecStatusNormal);
    }
}
