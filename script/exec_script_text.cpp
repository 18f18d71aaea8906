// Script text run as code: "do" runs a text as statements in a copy of the context, "value"
// evaluates a text as one expression. Both parse in the running context's scope, so the text
// sees the variables around it; every problem becomes an execution error at the position of
// the statement that asked.
#include <memory>
#include <new>

#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "platform/interface/screen_context.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"
#include "script/explicit_variables.h"
#include "script/node_parts.h"
#include "script/object_model_hooks.h"
#include "script/run_state.h"
#include "script/scope_changes.h"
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

namespace
{

// The statements of the text "do" ran last, and the expression of the text evaluated last,
// each kept with where it was parsed: a loop that runs one text again and again parses it
// once. Kept while no declaration has changed and no handler or script has ended since the
// parse, and never while the debugger looks at a context, whose variables a parse may reach.
// A run takes the parse out, so that a text run inside it parses its own.
template <typename Parsed> struct KeptParse
{
    RyStringRef text = nullptr;
    RyObject *object = nullptr;
    RyObjectHandlerList *handler_list = nullptr;
    RyObjectHandler *handler = nullptr;
    uint16_t line = 0;
    uint64_t scope_changes = 0;
    Parsed *parsed = nullptr;
    // The parse is out with the run that took it, the text and place above still its own:
    // its return puts it back without copying the text again. Any other take or keep lowers it.
    bool taken = false;
};

// Left for the process to reclaim at its end, when the values the parses hold are gone.
KeptParse<RyStatementChain> s_statements;
KeptParse<RyExpression> s_expression;

// Emptied before the parse goes, so that nothing its ending reaches finds it kept.
template <typename Parsed> void Forget(KeptParse<Parsed> &x_kept)
{
    KeptParse<Parsed> gone = x_kept;
    x_kept = KeptParse<Parsed>{};
    RyValueRelease(gone.text);
    delete gone.parsed;
}

bool MayKeepParses()
{
    return RyScriptObjectLayer.inspected_context == nullptr ||
           RyScriptObjectLayer.inspected_context() == nullptr;
}

// The kept parse of the text at that place, handed over; null when there is none.
template <typename Parsed>
Parsed *TakeKept(KeptParse<Parsed> &x_kept, RyExecContext &context, RyStringRef text, uint16_t line)
{
    x_kept.taken = false;
    if (x_kept.parsed == nullptr || x_kept.scope_changes != RyScopeChanges ||
        x_kept.object != context.GetObject() || x_kept.handler_list != context.GetHandlerList() ||
        x_kept.handler != context.GetHandler() || x_kept.line != line || !MayKeepParses() ||
        !RyStringIsEqualTo(x_kept.text, text, kRyStringOptionExact))
        return nullptr;
    Parsed *parsed = x_kept.parsed;
    x_kept.parsed = nullptr;
    x_kept.taken = true;
    return parsed;
}

// Keeps the parse after a run that changed no scope since it was made; otherwise it goes.
template <typename Parsed>
void Keep(KeptParse<Parsed> &x_kept, RyExecContext &context, RyStringRef text, uint16_t line,
          uint64_t scope_changes, Parsed *parsed)
{
    bool taken = x_kept.taken;
    x_kept.taken = false;
    bool keeps =
        scope_changes == RyScopeChanges && context.GetHandler() != nullptr && MayKeepParses();
    // The text the parse was taken for, brought back to the place it was taken at.
    if (keeps && taken && x_kept.parsed == nullptr && x_kept.object == context.GetObject() &&
        x_kept.handler_list == context.GetHandlerList() && x_kept.handler == context.GetHandler() &&
        x_kept.line == line)
    {
        x_kept.scope_changes = scope_changes;
        x_kept.parsed = parsed;
        return;
    }
    RyStringRef copy;
    if (!keeps || !RyStringCopy(text, copy))
    {
        RyErrorReset();
        delete parsed;
        return;
    }
    Forget(x_kept);
    x_kept = KeptParse<Parsed>{copy,
                               context.GetObject(),
                               context.GetHandlerList(),
                               context.GetHandler(),
                               line,
                               scope_changes,
                               parsed};
}

} // namespace

uint64_t RyScopeChanges = 0;

void RyScopesChanged()
{
    RyScopeChanges += 1;
    if (s_statements.parsed != nullptr) Forget(s_statements);
    if (s_expression.parsed != nullptr) Forget(s_expression);
}

void RyExecContext::DoScript(RyStringRef text, uint16_t line, uint16_t column)
{
    uint16_t saved_line = m_line, saved_column = m_column;
    m_line = line;
    m_column = column;
    std::unique_ptr<RyStatementChain> chain(TakeKept(s_statements, *this, text, line));
    if (chain == nullptr)
    {
        chain.reset(new (std::nothrow) RyStatementChain);
        RyTokenScanner scanner;
        bool parsed =
            chain != nullptr && scanner.InitWithContext(m_object, m_handler_list, m_handler, text);
        if (!parsed) RyErrorReset();
        // The text's lines continue from the caller's; at line 0 they start at 0 rather than
        // wrap.
        if (parsed) scanner.SetLine(line > 0 ? uint16_t(line - 1) : 0);
        if (parsed) parsed = ParseStatements(*this, scanner, text, *chain);
        if (!parsed)
        {
            m_status = kRyExecStatusError;
            return;
        }
    }
    // What the parse declared is counted already; a run that declares more or ends a scope
    // leaves nothing kept.
    uint64_t scope_changes = RyScopeChanges;
    RyExecContext copy(*this);
    RyStatement *statement = chain->GetFirst();
    for (; statement != nullptr; statement = statement->GetNext())
    {
        copy.SetPosition(statement->GetLine(), statement->GetColumn());
        statement->Exec(copy);
        if (copy.GetStatus() == kRyExecStatusError)
        {
            Keep(s_statements, *this, text, line, scope_changes, chain.release());
            Throw(kRyExecErrorDoRun, RyValueOf(text));
            return;
        }
        // An exit, pass or return inside the text ends the text, not the caller.
        if (RyExitToTop || copy.GetStatus() != kRyExecStatusNormal) break;
    }
    Keep(s_statements, *this, text, line, scope_changes, chain.release());
    if (statement == nullptr && RyScreenContext::AbortKeyPressed())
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

namespace
{

// The text's one expression, kept from the text evaluated last at this place or parsed now;
// null, with status 0, when it is not exactly one.
RyExpression *TakeExpression(RyExecContext &context, RyStringRef text)
{
    RyExpression *expression = TakeKept(s_expression, context, text, 0);
    return expression != nullptr ? expression : ParseOneExpression(context, text);
}

} // namespace

bool RyExecContext::EvalExpressionText(RyStringRef text, RyValueRef &r_value)
{
    std::unique_ptr<RyExpression> expression(TakeExpression(*this, text));
    if (expression == nullptr) return false;
    uint64_t scope_changes = RyScopeChanges;
    bool evaluated = EvalExprAsValue(expression.get(), kRyExecErrorExpressionText, r_value);
    Keep(s_expression, *this, text, 0, scope_changes, expression.release());
    return evaluated;
}

bool RyExecContext::EvalExpressionTextToExecValue(RyStringRef text, RyExecValue &r_value)
{
    std::unique_ptr<RyExpression> expression(TakeExpression(*this, text));
    if (expression == nullptr) return false;
    uint64_t scope_changes = RyScopeChanges;
    // Evaluated here rather than through EvalExprToExecValue: a message's parameters, sent as
    // text, are each evaluated this way.
    RyExecValue value = RyExecValueEmpty();
    expression->Eval(*this, value);
    bool evaluated = !HasError();
    if (evaluated)
        r_value = value;
    else
    {
        RyExecValueRelease(value);
        Throw(kRyExecErrorExpressionText);
    }
    Keep(s_expression, *this, text, 0, scope_changes, expression.release());
    return evaluated;
}
