#include "statements/commands/lock_statements.h"

#include <new>

#include "exec/clipboard/pasteboard.h"
#include "exec/engine/engine.h"
#include "exec/interface/interface.h"
#include "script/error_numbers.h"
#include "statements/commands/visual_statement.h"
#include "statements/language/statement_words.h"

namespace
{

// The rows of the lock words table.
enum : uint16_t
{
    kLockColormap = 1,
    kLockCursor = 2,
    kLockErrorDialogs = 3,
    kLockMenus = 4,
    kLockMessages = 5,
    kLockMoves = 6,
    kLockRecent = 7,
    kLockScreen = 8,
    // "screen" followed by "for visual effect".
    kLockScreenForEffect = 9,
    kLockClipboard = 10,
};

// The lock word after an optional "the"; "error" may take a second word ("error dialogs").
RyParseStatus ParseLockWord(RyTokenScanner &scanner, uint16_t no_word, uint16_t not_a_word,
                            uint16_t &r_kind)
{
    (void)RyStatementSkipWord(scanner, {"the"});
    if (RyStatementAtEnd(scanner)) return RyStatementFail(scanner, no_word);
    int32_t word = RyStatementSkipTableWord(scanner, kRyKeywordTableLockTargets);
    if (word == kRyStatementNoTableWord) return RyStatementFail(scanner, not_a_word);
    r_kind = uint16_t(word);
    if (r_kind == kLockErrorDialogs)
        (void)RyStatementSkipTableWord(scanner, kRyKeywordTableLockTargets);
    return kRyParseStatusNormal;
}

// "with" or another word of the repeat conditions, then an optional "visual": an effect follows.
bool SkipEffectIntroduction(RyTokenScanner &scanner)
{
    if (RyStatementSkipTableWord(scanner, kRyKeywordTableRepeatForms) == kRyStatementNoTableWord)
        return false;
    (void)RyStatementSkipWord(scanner, {"visual"});
    return true;
}

} // namespace

RyParseStatus RyLockStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (ParseLockWord(scanner, kRyParseErrorLockNoWord, kRyParseErrorLockNotAWord, m_kind) !=
        kRyParseStatusNormal)
        return kRyParseStatusError;
    if (m_kind != kLockScreen || !RyStatementSkipWord(scanner, {"for"}))
        return kRyParseStatusNormal;
    if (!RyStatementSkipWord(scanner, {"visual"}) || !RyStatementSkipWord(scanner, {"effect"}))
        return RyStatementFail(scanner, kRyParseErrorLockNotAWord);
    m_kind = kLockScreenForEffect;
    if (!RyStatementSkipWord(scanner, {"in"})) return kRyParseStatusNormal;
    if (!RyStatementSkipWord(scanner, {"rect"}))
        return RyStatementFail(scanner, kRyParseErrorLockRect);
    return RyStatementParseExpression(scanner, m_rectangle, kRyParseErrorLockRectangle);
}

void RyLockStatement::Exec(RyExecContext &context)
{
    switch (m_kind)
    {
    case kLockCursor:
        RyExecInterface::ExecLockCursor(context);
        break;
    case kLockErrorDialogs:
        RyExecEngine::ExecLockErrorDialogs(context);
        break;
    case kLockMenus:
        RyExecInterface::ExecLockMenus(context);
        break;
    case kLockMessages:
        RyExecEngine::ExecLockMessages(context);
        break;
    case kLockMoves:
        RyExecInterface::ExecLockMoves(context);
        break;
    case kLockRecent:
        RyExecInterface::ExecLockRecent(context);
        break;
    case kLockScreen:
        RyExecInterface::ExecLockScreen(context);
        break;
    case kLockScreenForEffect:
    {
        RyRectangle area;
        if (m_rectangle == nullptr)
        {
            RyExecInterface::ExecLockScreenForEffect(context, nullptr);
            break;
        }
        if (!context.EvalExprAsRectangle(m_rectangle.get(), kRyExecErrorLockRectangle, area)) break;
        RyExecInterface::ExecLockScreenForEffect(context, &area);
        break;
    }
    case kLockClipboard:
        RyExecPasteboard::ExecLockClipboard(context);
        break;
    case kLockColormap:
        RyExecInterface::ExecLockColormap(context);
        break;
    default:
        break;
    }
}

RyParseStatus RyUnlockStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (ParseLockWord(scanner, kRyParseErrorUnlockNoWord, kRyParseErrorUnlockNotAWord, m_kind) !=
        kRyParseStatusNormal)
        return kRyParseStatusError;
    if (m_kind != kLockScreen || !SkipEffectIntroduction(scanner)) return kRyParseStatusNormal;
    auto *effect = new (std::nothrow) RyVisualStatement;
    m_effect.reset(effect);
    if (effect == nullptr || effect->Parse(scanner) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorUnlockEffect);
    return kRyParseStatusNormal;
}

void RyUnlockStatement::Exec(RyExecContext &context)
{
    switch (m_kind)
    {
    case kLockCursor:
        RyExecInterface::ExecUnlockCursor(context);
        break;
    case kLockErrorDialogs:
        RyExecEngine::ExecUnlockErrorDialogs(context);
        break;
    case kLockMenus:
        RyExecInterface::ExecUnlockMenus(context);
        break;
    case kLockMessages:
        RyExecEngine::ExecUnlockMessages(context);
        break;
    case kLockMoves:
        RyExecInterface::ExecUnlockMoves(context);
        break;
    case kLockRecent:
        RyExecInterface::ExecUnlockRecent(context);
        break;
    case kLockScreen:
        if (m_effect != nullptr)
            RyExecInterface::ExecUnlockScreenWithEffect(context, m_effect.get());
        else
            RyExecInterface::ExecUnlockScreen(context);
        break;
    case kLockClipboard:
        RyExecPasteboard::ExecUnlockClipboard(context);
        break;
    case kLockColormap:
        RyExecInterface::ExecUnlockColormap(context);
        break;
    default:
        break;
    }
}
