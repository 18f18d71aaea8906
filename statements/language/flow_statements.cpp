// Parsing and running the statements that steer a handler.
#include "statements/language/flow_statements.h"

#include "exec/engine/engine.h"
#include "foundation/values/name.h"
#include "script/diagnostic_list.h"
#include "script/handler_list.h"
#include "statements/language/statement_words.h"

namespace
{

// Parses the statements that leave or redirect a handler and, when they run, records the outcome
// for the code around them. Parse settles the target from the words, so Exec has no words left to
// examine. "exit" and "throw" go through RyExecEngine, while "next" and "pass" set the context's
// status themselves. The helpers at the top share the scanner's current token: NextWord advances
// it, and ExitTarget and IsHandlerName then test it in place.
enum : uint16_t
{
    kParseErrorExit = 97,
    kParseErrorExitTo = 98,
    kParseErrorNextWithoutWord = 255,
    kParseErrorNextOther = 256,
    kParseErrorPass = 269,
    kParseErrorThrow = 419,
    kParseErrorPassInPrivate = 472,
    kExecErrorBadThrow = 592,
};

// Ids of the exit-target words.
enum : uint16_t
{
    // These ids must match the rows of the exit-target keyword table. None may be 0, because
    // ExitTarget returns 0 for a word that is not in the table.
    kExitTop = 1,
    kExitRepeat = 2,
    kExitSwitch = 3,
    kExitTo = 4,
};

// The next token, which must be a word; false otherwise.
bool NextWord(RyTokenScanner &scanner)
{
    // The token is consumed even when the answer is false, so a caller cannot try another reading
    // of it without backing up.
    RyTokenClass token_class;
    return scanner.Next(token_class) == kRyParseStatusNormal &&
           token_class == kRyCharClassIdentifier;
}

uint16_t ExitTarget(RyTokenScanner &scanner)
{
    const RyKeywordRow *row = nullptr;
    if (scanner.LookupKeyword(kRyKeywordTableExitTargets, row) != kRyParseStatusNormal) return 0;
    return row->id;
}

// The comparison ignores case, and at script level, where there is no handler, no name matches.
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
    if (!NextWord(scanner)) return RyStatementFail(scanner, kParseErrorExit);
    switch (ExitTarget(scanner))
    {
    case kExitRepeat:
        m_status = kRyExecStatusExitRepeat;
        return kRyParseStatusNormal;
    case kExitSwitch:
        m_status = kRyExecStatusExitSwitch;
        return kRyParseStatusNormal;
    case kExitTop:
        m_status = kRyExecStatusExitToTop;
        return kRyParseStatusNormal;
    // "top" is the one word allowed after "to". With no word there the error is 98; with another
    // word, as in "exit to menu", it is 97.
    case kExitTo:
        if (!NextWord(scanner)) return RyStatementFail(scanner, kParseErrorExitTo);
        if (ExitTarget(scanner) != kExitTop) return RyStatementFail(scanner, kParseErrorExit);
        m_status = kRyExecStatusExitToTop;
        return kRyParseStatusNormal;
    default:
        // Reached when the word is no exit target, with the token still in place for the name
        // test. The table wins over the handler's name: in a handler called "repeat", "exit
        // repeat" leaves the loop.
        if (!IsHandlerName(scanner)) return RyStatementFail(scanner, kParseErrorExit);
        m_status = kRyExecStatusExitHandler;
        return kRyParseStatusNormal;
    }
}

void RyExitStatement::Exec(RyExecContext &context)
{
    RyExecEngine::ExecExit(context, m_status);
}

RyParseStatus RyNextStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    RyTokenClass token_class;
    // A missing word gives 255, while a wrong one, such as "next switch", gives 256.
    if (scanner.Next(token_class) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kParseErrorNextWithoutWord);
    if (token_class != kRyCharClassIdentifier || ExitTarget(scanner) != kExitRepeat)
        return RyStatementFail(scanner, kParseErrorNextOther);
    return kRyParseStatusNormal;
}

void RyNextStatement::Exec(RyExecContext &context)
{
    context.SetStatus(kRyExecStatusNextRepeat);
}

RyParseStatus RyPassStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    RyObjectHandler *handler = scanner.GetHandler();
    // The private check comes first, so a private handler gets 472 whatever follows "pass". At
    // script level it is skipped, and the name test then fails with 269.
    if (handler != nullptr && handler->IsPrivate())
        return RyStatementFail(scanner, kParseErrorPassInPrivate);
    if (!NextWord(scanner) || !IsHandlerName(scanner))
        return RyStatementFail(scanner, kParseErrorPass);
    RyTokenClass token_class;
    RyParseStatus status = scanner.Next(token_class);
    // Nothing after the name means a plain pass, and `to_top` keeps its default.
    if (status != kRyParseStatusNormal) return kRyParseStatusNormal;
    // "to" and any one word passes to the top.
    if (!scanner.IsToken("to") || !NextWord(scanner))
        return RyStatementFail(scanner, kParseErrorPass);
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
    // The slot takes the expression before the status is checked, so whatever a failed parse
    // handed back is freed with the node.
    m_error.reset(error);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorThrow);
    return kRyParseStatusNormal;
}

void RyThrowStatement::Exec(RyExecContext &context)
{
    RyStringRef text;
    // On failure there is no text to release and nothing is thrown from here; the call was given
    // 592 to report. On success the text belongs to this method, which releases it once ExecThrow
    // is done.
    if (!context.EvalExprAsString(m_error.get(), kExecErrorBadThrow, text)) return;
    RyExecEngine::ExecThrow(context, text);
    RyValueRelease(text);
}
