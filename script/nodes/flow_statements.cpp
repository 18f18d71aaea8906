// Parsing and running the statements that steer a handler.
#include "script/nodes/flow_statements.h"

#include "foundation/values/name.h"
#include "objects/engine_state.h"
#include "script/handler_list.h"

namespace
{

constexpr uint16_t kExecErrorBadThrow = 592;

// The next token, which must be a word; false otherwise.
bool NextWord(RyTokenScanner &scanner)
{
    RyTokenClass token_class;
    return scanner.Next(token_class) == kRyParseStatusNormal &&
           token_class == kRyCharClassIdentifier;
}

bool IsHandlerName(RyTokenScanner &scanner)
{
    RyObjectHandler *handler = scanner.GetHandler();
    return handler != nullptr &&
           RyNameIsEqualToCaseless(scanner.GetTokenName(), handler->GetName());
}

} // namespace

RyParseStatus RyExitStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (!NextWord(scanner)) return kRyParseStatusError;
    if (scanner.IsToken("repeat"))
        m_status = kRyExecStatusExitRepeat;
    else if (scanner.IsToken("switch"))
        m_status = kRyExecStatusExitSwitch;
    else if (scanner.IsToken("to"))
    {
        if (!NextWord(scanner) || !scanner.IsToken("top")) return kRyParseStatusError;
        m_status = kRyExecStatusExitToTop;
    }
    else if (IsHandlerName(scanner))
        m_status = kRyExecStatusExitHandler;
    else
        return kRyParseStatusError;
    return kRyParseStatusNormal;
}

void RyExitStatement::Exec(RyExecContext &context)
{
    if (m_status == kRyExecStatusExitToTop)
    {
        RyExitToTop = true;
        context.SetStatus(kRyExecStatusNormal);
        return;
    }
    context.SetStatus(m_status);
}

RyParseStatus RyNextStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    return NextWord(scanner) && scanner.IsToken("repeat") ? kRyParseStatusNormal
                                                          : kRyParseStatusError;
}

void RyNextStatement::Exec(RyExecContext &context)
{
    context.SetStatus(kRyExecStatusNextRepeat);
}

RyParseStatus RyPassStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (!NextWord(scanner) || !IsHandlerName(scanner)) return kRyParseStatusError;
    RyTokenClass token_class;
    RyParseStatus status = scanner.Next(token_class);
    if (status != kRyParseStatusNormal) return kRyParseStatusNormal;
    if (!scanner.IsToken("to") || !NextWord(scanner) || !scanner.IsToken("top"))
        return kRyParseStatusError;
    to_top = true;
    return kRyParseStatusNormal;
}

void RyPassStatement::Exec(RyExecContext &context)
{
    context.SetStatus(to_top ? kRyExecStatusPassToTop : kRyExecStatusPass);
}

RyParseStatus RyThrowStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    RyExpression *error = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, true, error);
    m_error.reset(error);
    return status;
}

void RyThrowStatement::Exec(RyExecContext &context)
{
    RyStringRef text;
    if (!context.EvalExprAsString(m_error.get(), kExecErrorBadThrow, text)) return;
    context.ThrowText(text);
    RyValueRelease(text);
}
