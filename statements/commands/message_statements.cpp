// Parsing and running "send", "call", "dispatch" and "reply".
#include "statements/commands/message_statements.h"

#include "exec/engine/engine.h"
#include "exec/security/security.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/handler_list.h"
#include "statements/language/statement_words.h"

namespace
{

// The object a target chunk names, or null without a chunk; false, with the code recorded,
// when the chunk names none.
bool ResolveTarget(RyExecContext &context, RyChunk *chunk, RyKeptStack &kept, uint16_t code,
                   RyObject *&r_object)
{
    // Cleared before the chunk is tested, so a statement without a target succeeds with null, and
    // Exec passes that null on to the engine.
    r_object = nullptr;
    if (chunk == nullptr) return true;
    RyObjectPart target;
    // The lock covers the lookup alone. It is lowered before either outcome is handled, so the
    // early return below can't leave it raised, and the caller's own code is thrown outside this
    // hold.
    RyErrorLock++;
    bool found = kept.GetObjectPtr(context, *chunk, target);
    RyErrorLock--;
    // A lookup that succeeds but yields no object counts as a failure too, so after a true return
    // with a chunk the object is not null.
    if (!found || target.object == nullptr)
    {
        context.Throw(code);
        return false;
    }
    r_object = target.object;
    return true;
}

} // namespace

// The send flag must be set before this runs, since it decides whether the script form is tried.
// That form reports through done whether it has already read the message; the optional target
// comes last.
RyParseStatus RySendStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    bool done = false;
    if (send && ParseScriptForm(scanner, done) != kRyParseStatusNormal) return kRyParseStatusError;
    if (!done)
    {
        RyExpression *message = nullptr;
        RyParseStatus status = scanner.ParseExpression(false, true, message);
        // The slot takes the pointer before the status is tested, so whatever a failed parse
        // leaves there is owned by the statement.
        m_message.reset(message);
        if (status != kRyParseStatusNormal)
            return RyStatementFail(scanner, kRyParseErrorSendMessage);
    }
    // Without a connecting word the statement ends here with m_target null, which ResolveTarget
    // accepts.
    if (!RyStatementSkipWord(scanner, {"to", "rel", "relative", "of", "on"}))
        return kRyParseStatusNormal;
    return ParseTarget(scanner);
}

// "send script" and an expression: the text is run as script in the target. When no
// expression follows, "script" starts the message instead.
RyParseStatus RySendStatement::ParseScriptForm(RyTokenScanner &scanner, bool &r_done)
{
    // Marked before "script" is read, so that going back restores the word itself. If nothing can
    // be read as an expression at "to" in "send script to x", the scanner returns to "script" and
    // Parse reads it as the message.
    RyTokenScanner::Mark start = scanner.GetMark();
    if (!RyStatementSkipWord(scanner, {"script"})) return kRyParseStatusNormal;
    RyExpression *script = nullptr;
    RyErrorLock++;
    RyParseStatus status = scanner.ParseExpression(false, true, script);
    RyErrorLock--;
    if (status == kRyParseStatusNormal)
    {
        m_message.reset(script);
        m_send_script = true;
        r_done = true;
        return kRyParseStatusNormal;
    }
    // No slot owns this expression yet, so what the failed attempt produced is deleted by hand.
    // The status is normal on this path as well; r_done, left false, tells Parse to read the
    // message itself.
    delete script;
    scanner.ReturnTo(start);
    return kRyParseStatusNormal;
}

RyParseStatus RySendStatement::ParseTarget(RyTokenScanner &scanner)
{
    // The program words are tried before the object chunk, and that branch reads no time clause.
    if (RyStatementSkipWord(scanner, {"program", "process", "application"}))
        return ParseProgram(scanner);
    // A failed allocation gives null instead of an exception and is reported as the same target
    // error as a chunk that can't be parsed.
    m_target.reset(new (std::nothrow) RyChunk(false));
    if (m_target == nullptr || m_target->Parse(scanner, false) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorSendTarget);
    RyExpression *delay = nullptr;
    uint16_t unit = kTimeUnitTicks;
    RyParseStatus status = ParseTimeClause(scanner, delay, unit);
    // Exec takes a non-null m_delay as the sign of a delayed message, so the slot has to stay
    // empty when no delay is meant.
    m_delay.reset(delay);
    time_unit = unit;
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kRyParseErrorTimeClause);
    return kRyParseStatusNormal;
}

// program [with (reply | type)] [without [reply] [waiting]]
RyParseStatus RySendStatement::ParseProgram(RyTokenScanner &scanner)
{
    // This flag keeps Exec from taking the program expression in m_delay for a delay: it branches
    // to ExecToProgram before it looks at that slot.
    m_to_program = true;
    RyExpression *program = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, true, program);
    m_delay.reset(program);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kRyParseErrorSendTarget);
    // "with reply" is swallowed whole and leaves the default, waiting. "with" before anything else
    // starts the event type, so "with x" puts x in m_with.
    if (RyStatementSkipWord(scanner, {"with"}) && !RyStatementSkipWord(scanner, {"reply"}))
    {
        RyExpression *type = nullptr;
        status = scanner.ParseExpression(false, true, type);
        m_with.reset(type);
        if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kRyParseErrorSendWith);
    }
    // Both words after "without" are optional; a bare "without" already turns the waiting off.
    if (RyStatementSkipWord(scanner, {"without"}))
    {
        wait_for_reply = false;
        (void)RyStatementSkipWord(scanner, {"reply"});
        (void)RyStatementSkipWord(scanner, {"waiting"});
    }
    return kRyParseStatusNormal;
}

// The program is evaluated before the event type, and a failure in either returns before anything
// is sent. Without a "with" expression, type is passed on unset.
void RySendStatement::ExecToProgram(RyExecContext &context, RyStringRef message)
{
    RyOwned<RyString> program, type;
    if (!context.EvalExprAsString(m_delay.get(), kRyExecErrorSendProgram, program.out())) return;
    if (m_with != nullptr &&
        !context.EvalExprAsString(m_with.get(), kRyExecErrorSendMessage, type.out()))
        return;
    RyExecSecurity::ExecSendToProgram(context, message, program, type, wait_for_reply);
}

// Operands are evaluated in the order message, target, delay, and the first failure returns with
// nothing sent. A message to a program leaves before the target is resolved, because it has no
// object target.
void RySendStatement::Exec(RyExecContext &context)
{
    RyOwned<RyString> message;
    if (!context.EvalExprAsString(m_message.get(), kRyExecErrorSendMessage, message.out())) return;
    if (m_to_program)
    {
        ExecToProgram(context, message);
        return;
    }
    RyObject *target = nullptr;
    if (!ResolveTarget(context, m_target.get(), m_kept_target, kRyExecErrorSendTarget, target))
        return;
    if (m_delay != nullptr)
    {
        double delay = 0;
        if (!context.EvalExprAsDouble(m_delay.get(), kRyExecErrorSendDelay, delay)) return;
        RyExecEngine::ExecSendInTime(context, message, target, delay, uint16_t(time_unit));
        return;
    }
    // Set after the operands have been evaluated, so that the context holds this statement's
    // position when the message goes out, even if evaluation moved it.
    context.SetPosition(GetLine(), GetColumn());
    if (m_send_script)
        RyExecEngine::ExecSendScript(context, message, target);
    else if (send)
        RyExecEngine::ExecSend(context, message, target);
    else
        RyExecEngine::ExecCall(context, message, target);
}

// "function" is the one leading word that changes the outcome: it makes Exec ask for function
// handlers. "command" and "on" spell out the default and are dropped.
RyParseStatus RyDispatchStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementSkipWord(scanner, {"function"}))
        m_function = true;
    else
        (void)RyStatementSkipWord(scanner, {"command", "on"});
    RyExpression *message = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, false, message);
    m_message.reset(message);
    if (status != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorDispatchMessage);
    if (RyStatementSkipWord(scanner, {"to", "rel", "relative"}))
    {
        m_target.reset(new (std::nothrow) RyChunk(false));
        if (m_target == nullptr || m_target->Parse(scanner, false) != kRyParseStatusNormal)
            return RyStatementFail(scanner, kRyParseErrorDispatchTarget);
    }
    if (!RyStatementSkipWord(scanner, {"with"})) return kRyParseStatusNormal;
    // Once "with" has been read, a parameter list is required. The peek comes first, so an
    // unclassified next character fails without the list being tried.
    if (scanner.PeekClass() == kRyCharClassUnclassified ||
        ParseParameterList(scanner, m_parameters.Slot()) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorDispatchParameters);
    return kRyParseStatusNormal;
}

// The message is evaluated as a name, where "send" and "call" use a string; arguments travel
// separately in the parameter chain.
void RyDispatchStatement::Exec(RyExecContext &context)
{
    RyOwned<RyName> message;
    if (!context.EvalExprAsName(m_message.get(), kRyExecErrorDispatchMessage, message.out()))
        return;
    RyObject *target = nullptr;
    if (!ResolveTarget(context, m_target.get(), m_kept_target, kRyExecErrorDispatchTarget, target))
        return;
    RyParameter *parameters = m_parameters.GetFirst();
    // The lease lasts to the end of the function, so the containers given to EvalParameters stay
    // held while the handler runs and until the parameters are cleared.
    RyArgumentContainers::Lease containers(m_containers, parameters);
    if (RyExecEngine::EvalParameters(context, parameters, m_function, containers.Get()))
    {
        context.SetPosition(GetLine(), GetColumn());
        RyExecEngine::ExecDispatch(context,
                                   m_function ? kRyHandlerKindFunction : kRyHandlerKindCommand,
                                   message, target, parameters);
    }
    // Runs after a failed evaluation too, since parameters ahead of the failing one may already
    // hold values.
    RyExecEngine::ClearParameters(parameters);
}

RyParseStatus RyReplyStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    m_error = RyStatementSkipWord(scanner, {"error", "dialog", "dialogs"});
    RyExpression *message = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, true, message);
    m_message.reset(message);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kRyParseErrorReplyMessage);
    // The keyword part is optional; without it m_keyword stays null and Exec passes an unset
    // keyword.
    if (!RyStatementSkipWord(scanner, {"with"})) return kRyParseStatusNormal;
    (void)RyStatementSkipWord(scanner, {"message", "callback", "keyword", "empty", "new"});
    RyExpression *keyword = nullptr;
    status = scanner.ParseExpression(true, false, keyword);
    m_keyword.reset(keyword);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kRyParseErrorReplyKeyword);
    return kRyParseStatusNormal;
}

void RyReplyStatement::Exec(RyExecContext &context)
{
    RyOwned<RyString> message, keyword;
    if (!context.EvalExprAsString(m_message.get(), kRyExecErrorReplyMessage, message.out())) return;
    // An error reply carries no keyword, so a keyword written after it is never evaluated.
    if (m_error)
    {
        RyExecSecurity::ExecReplyError(context, message);
        return;
    }
    // Reached for an ordinary reply only. A keyword that can't be evaluated stops the reply, so no
    // answer goes out without the keyword that was written.
    if (m_keyword != nullptr &&
        !context.EvalExprAsString(m_keyword.get(), kRyExecErrorReplyKeyword, keyword.out()))
        return;
    RyExecSecurity::ExecReplyWithKeyword(context, message, keyword);
}
