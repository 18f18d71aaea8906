// The shared parsing and resolving steps of command statements.
#include "statements/language/statement_words.h"

#include "script/diagnostic_list.h"
#include "script/exec_context.h"
#include "script/token_scanner.h"

RyParseStatus RyStatementFail(RyTokenScanner &scanner, uint16_t code)
{
    RyParseErrors->AddFromScanner(code, scanner);
    return kRyParseStatusError;
}

bool RyStatementSkipWord(RyTokenScanner &scanner, std::initializer_list<const char *> words)
{
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal) return false;
    if (token_class == kRyCharClassIdentifier)
        for (const char *word : words)
            if (scanner.IsToken(word)) return true;
    (void)scanner.Backup();
    return false;
}

uint16_t RyStatementSkipTableWord(RyTokenScanner &scanner, RyKeywordTableIndex table, bool *r_found)
{
    if (r_found != nullptr) *r_found = false;
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal) return 0;
    const RyKeywordRow *row = nullptr;
    if (token_class == kRyCharClassIdentifier &&
        scanner.LookupKeyword(table, row) == kRyParseStatusNormal)
    {
        if (r_found != nullptr) *r_found = true;
        return uint16_t(row->id);
    }
    (void)scanner.Backup();
    return 0;
}

bool RyStatementAtEnd(RyTokenScanner &scanner)
{
    return scanner.PeekClass() == kRyCharClassUnclassified;
}

bool RyStatementResolveObject(RyExecContext &context, RyChunk *chunk, uint16_t code,
                              RyObjectPart &r_object)
{
    r_object = {};
    RyErrorLock++;
    bool found = chunk != nullptr && chunk->GetObjectPtr(context, r_object);
    RyErrorLock--;
    if (found && r_object.object != nullptr) return true;
    context.Throw(code);
    return false;
}
