/*
 * Reads an optional count as a trial parse that may fail without failing the statement, and at run
 * time passes that count, or 1 for an empty slot, to the interface's beep routine.
 */
#include "statements/commands/beep_statement.h"

#include "exec/interface/interface.h"
#include "script/diagnostic_list.h"
#include "statements/language/statement_words.h"

namespace
{

enum : uint16_t
{
    kExecErrorBeepCount = 44,
};

} // namespace

RyParseStatus RyBeepStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementAtEnd(scanner)) return kRyParseStatusNormal;
    // What follows is a count when it reads as one; anything else is left to the line's end.
    RyTokenScanner::Mark start = scanner.GetMark();
    RyExpression *count = nullptr;
    RyErrorLock++;
    RyParseStatus status = scanner.ParseExpression(false, false, count);
    RyErrorLock--;
    m_count.reset(count);
    if (status != kRyParseStatusNormal)
    {
        // The slot is emptied as well as the scanner rewound, because Exec takes a filled slot to
        // be a count.
        m_count.reset();
        scanner.ReturnTo(start);
    }
    return kRyParseStatusNormal;
}

void RyBeepStatement::Exec(RyExecContext &context)
{
    uint32_t count;
    if (!context.EvalOptionalExprAsUInt(m_count.get(), 1, kExecErrorBeepCount, count)) return;
    RyExecInterface::ExecBeep(context, count);
}
