/*
 * Parsing leaves the id slot empty for "printing" and fills it otherwise, and running branches on
 * that slot alone: empty ends the print job, filled cancels the message with that id.
 */
#include "statements/commands/cancel_statement.h"

#include "exec/engine/engine.h"
#include "exec/interface/printing.h"
#include "statements/language/statement_words.h"

namespace
{

enum : uint16_t
{
    kParseErrorCancel = 30,
    kExecErrorCancelId = 58,
};

} // namespace

RyParseStatus RyCancelStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    // The word is tried before the expression, so a variable called "printing" is not read as an
    // id.
    if (RyStatementSkipWord(scanner, {"printing"})) return kRyParseStatusNormal;
    RyExpression *id = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, false, id);
    m_id.reset(id);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorCancel);
    return kRyParseStatusNormal;
}

void RyCancelStatement::Exec(RyExecContext &context)
{
    if (m_id == nullptr)
    {
        RyExecPrinting::ExecCancelPrinting(context);
        return;
    }
    uint32_t id;
    if (!context.EvalExprAsUInt(m_id.get(), kExecErrorCancelId, id)) return;
    RyExecEngine::ExecCancel(context, id);
}
