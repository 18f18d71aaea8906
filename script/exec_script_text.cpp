// Script text run as code: "do" runs a text as statements in a copy of the context, "value"
// evaluates a text as one expression. Both parse in the running context's scope, so the text
// sees the variables around it; every problem becomes an execution error at the position of
// the statement that asked.
#include "foundation/values/error.h"
#include "platform/interface/screen_context.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"
#include "script/explicit_variables.h"
#include "script/node_parts.h"
#include "script/run_state.h"
#include "script/syntax_node_factories.h"
#include "script/token_scanner.h"

namespace
{

// Holds the explicitVariables setting clear for a parse and puts it back however it ends.
class ExplicitVariablesCleared
{
  public:
    ExplicitVariablesCleared() : m_saved(RyExplicitVariables) { RyExplicitVariables = false; }
    ~ExplicitVariablesCleared() { RyExplicitVariables = m_saved; }

  private:
    bool m_saved;
};

// The statements of the text, chained; false when the text does not parse.
bool ParseStatements(RyExecContext &context, RyTokenScanner &scanner, RyStringRef text,
                     RyStatementChain &r_chain)
{
    ExplicitVariablesCleared cleared;
    for (;;)
    {
        RyTokenClass token_class;
        RyParseStatus status = scanner.Next(token_class);
        if (status == kRyParseStatusEndOfScript) return true;
        if (status == kRyParseStatusError) return false;
        if (status == kRyParseStatusEndOfLine)
        {
            RyParseStatus passed = scanner.SkipEndOfLine();
            if (passed == kRyParseStatusEndOfScript) return true;
            if (passed != kRyParseStatusNormal)
            {
                context.Throw(kRyExecErrorDoLineEnd, RyValueOf(text));
                return false;
            }
            continue;
        }
        if (token_class != kRyCharClassIdentifier)
        {
            context.Throw(kRyExecErrorDoNotIdentifier, RyValueOf(scanner.GetTokenString()));
            return false;
        }
        RyStatement *statement;
        const RyKeywordRow *row;
        if (scanner.LookupKeyword(kRyKeywordTableCommands, row) == kRyParseStatusNormal)
        {
            if (row->type != kRyKeywordTypeCommand)
            {
                context.Throw(kRyExecErrorDoNotCommand, RyValueOf(scanner.GetTokenString()));
                return false;
            }
            statement = RyNewStatement(row->id);
        }
        else
            statement = RyNewHandlerCallStatement(scanner.GetTokenName());
        if (statement == nullptr) return false;
        r_chain.Append(statement);
        if (statement->Parse(scanner) != kRyParseStatusNormal)
        {
            context.Throw(kRyExecErrorDoParse, RyValueOf(text));
            return false;
        }
    }
}

} // namespace

void RyExecContext::DoScript(RyStringRef text, uint16_t line, uint16_t column)
{
    uint16_t saved_line = m_line, saved_column = m_column;
    m_line = line;
    m_column = column;
    RyTokenScanner scanner;
    RyStatementChain chain;
    bool parsed = scanner.InitWithContext(m_object, m_handler_list, m_handler, text);
    if (!parsed) RyErrorReset();
    // The text's lines continue from the caller's; at line 0 they start at 0 rather than wrap.
    if (parsed) scanner.SetLine(line > 0 ? uint16_t(line - 1) : 0);
    if (parsed) parsed = ParseStatements(*this, scanner, text, chain);
    if (!parsed)
    {
        m_status = kRyExecStatusError;
        return;
    }
    RyExecContext copy(*this);
    for (RyStatement *statement = chain.GetFirst(); statement != nullptr;
         statement = statement->GetNext())
    {
        copy.SetPosition(statement->GetLine(), statement->GetColumn());
        statement->Exec(copy);
        if (copy.GetStatus() == kRyExecStatusError)
        {
            Throw(kRyExecErrorDoRun, RyValueOf(text));
            return;
        }
        // An exit, pass or return inside the text ends the text, not the caller.
        if (RyExitToTop || copy.GetStatus() != kRyExecStatusNormal)
        {
            m_line = saved_line;
            m_column = saved_column;
            return;
        }
    }
    if (RyScreenContext::AbortKeyPressed())
    {
        Throw(kRyExecErrorDoAborted);
        return;
    }
    m_line = saved_line;
    m_column = saved_column;
}

namespace
{

// The text's one expression; null, with status 0, when it is not exactly one.
RyExpression *ParseOneExpression(RyExecContext &context, RyStringRef text)
{
    RyTokenScanner scanner;
    if (!scanner.InitWithContext(context.GetObject(), context.GetHandlerList(),
                                 context.GetHandler(), text))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return nullptr;
    }
    RyExpression *expression = nullptr;
    RyTokenClass token_class;
    if (scanner.ParseExpression(false, true, expression) != kRyParseStatusNormal ||
        scanner.Next(token_class) != kRyParseStatusEndOfScript)
    {
        delete expression;
        context.SetStatus(kRyExecStatusError);
        return nullptr;
    }
    return expression;
}

} // namespace

bool RyExecContext::EvalExpressionText(RyStringRef text, RyValueRef &r_value)
{
    std::unique_ptr<RyExpression> expression(ParseOneExpression(*this, text));
    return expression != nullptr &&
           EvalExprAsValue(expression.get(), kRyExecErrorExpressionText, r_value);
}

bool RyExecContext::EvalExpressionTextToExecValue(RyStringRef text, RyExecValue &r_value)
{
    std::unique_ptr<RyExpression> expression(ParseOneExpression(*this, text));
    return expression != nullptr &&
           EvalExprToExecValue(expression.get(), kRyExecErrorExpressionText, r_value);
}
