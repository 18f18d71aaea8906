#include "statements/commands/lock_statements.h"

#include "exec/clipboard/pasteboard.h"
#include "statements/language/statement_words.h"

namespace
{

enum : uint16_t
{
    kParseErrorLockNoWord = 222,
    kParseErrorLockNotAWord = 223,
    kParseErrorUnlockNoWord = 435,
    kParseErrorUnlockNotAWord = 436,
};

// The row of the lock words table that names the clipboard.
constexpr uint16_t kLockClipboard = 10;

// The lock word after an optional "the"; only the clipboard compiles.
RyParseStatus ParseLockWord(RyTokenScanner &scanner, uint16_t no_word, uint16_t not_a_word)
{
    (void)RyStatementSkipWord(scanner, {"the"});
    if (RyStatementAtEnd(scanner)) return RyStatementFail(scanner, no_word);
    bool found = false;
    uint16_t word = RyStatementSkipTableWord(scanner, kRyKeywordTableLockTargets, &found);
    if (!found) return RyStatementFail(scanner, not_a_word);
    return word == kLockClipboard ? kRyParseStatusNormal : kRyParseStatusError;
}

} // namespace

RyParseStatus RyLockStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    return ParseLockWord(scanner, kParseErrorLockNoWord, kParseErrorLockNotAWord);
}

void RyLockStatement::Exec(RyExecContext &context)
{
    RyExecPasteboard::ExecLockClipboard(context);
}

RyParseStatus RyUnlockStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    return ParseLockWord(scanner, kParseErrorUnlockNoWord, kParseErrorUnlockNotAWord);
}

void RyUnlockStatement::Exec(RyExecContext &context)
{
    RyExecPasteboard::ExecUnlockClipboard(context);
}
