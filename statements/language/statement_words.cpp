// The shared parsing and resolving steps of command statements.
#include "statements/language/statement_words.h"

#include <new>

#include "script/diagnostic_list.h"
#include "script/exec_context.h"
#include "script/token_scanner.h"

// Answers the error status itself, so a parser can record and leave in one step with "return
// RyStatementFail(...)".
RyParseStatus RyStatementFail(RyTokenScanner &scanner, uint16_t code)
{
    RyParseErrors->AddFromScanner(code, scanner);
    return kRyParseStatusError;
}

bool RyStatementSkipWord(RyTokenScanner &scanner, std::initializer_list<const char *> words)
{
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal) return false;
    // A token of another class is given back even when its characters match one of the words.
    if (token_class == kRyCharClassIdentifier)
        for (const char *word : words)
            if (scanner.IsToken(word)) return true;
    (void)scanner.Backup();
    return false;
}

int32_t RyStatementSkipTableWord(RyTokenScanner &scanner, RyKeywordTableIndex table)
{
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal) return kRyStatementNoTableWord;
    const RyKeywordRow *row = nullptr;
    // The row is read only after a lookup that succeeded, so a failed one leaves the null pointer
    // untouched.
    if (token_class == kRyCharClassIdentifier &&
        scanner.LookupKeyword(table, row) == kRyParseStatusNormal)
        return int32_t(row->id);
    (void)scanner.Backup();
    return kRyStatementNoTableWord;
}

bool RyStatementAtEnd(RyTokenScanner &scanner)
{
    return scanner.PeekClass() == kRyCharClassUnclassified;
}

bool RyStatementResolveObject(RyExecContext &context, RyChunk *chunk, uint16_t code,
                              RyObjectPart &r_object)
{
    r_object = {};
    // The lock must come off before Throw below, or the caller's own code would be held back
    // together with the chunk's errors.
    RyErrorLock++;
    bool found = chunk != nullptr && chunk->GetObjectPtr(context, r_object);
    RyErrorLock--;
    // A chunk that resolves without error but gives no object counts as a failure too.
    if (found && r_object.object != nullptr) return true;
    context.Throw(code);
    return false;
}

RyParseStatus RyStatementParseExpression(RyTokenScanner &scanner, RyExpressionSlot &r_slot,
                                         uint16_t code)
{
    RyExpression *expression = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, true, expression);
    // The slot takes whatever was built before the status is checked, so a failed parse leaves no
    // expression without an owner.
    r_slot.reset(expression);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, code);
    return kRyParseStatusNormal;
}

RyParseStatus RyStatementParseChunk(RyTokenScanner &scanner, RyChunkSlot &r_slot, bool destination,
                                    uint16_t code)
{
    // Running out of memory gives null here, which is tested before Parse is called and reported
    // with the same code as a malformed chunk.
    r_slot.reset(new (std::nothrow) RyChunk(destination));
    if (r_slot == nullptr || r_slot->Parse(scanner, false) != kRyParseStatusNormal)
        return RyStatementFail(scanner, code);
    return kRyParseStatusNormal;
}
