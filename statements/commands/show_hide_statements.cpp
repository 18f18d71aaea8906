/*
 * Parses and runs "hide" and "show". ReadFirstWord looks the first word up in a table shared by
 * both statements, sets target_kind from it and tells Parse whether to stop, read more table words
 * or read an object chunk. Chunk forms end with an optional visual effect, read by
 * RyParseEffectClause. Exec then switches on target_kind, the state that links the two steps, and
 * kinds without a case there do nothing.
 */
#include "statements/commands/show_hide_statements.h"

#include <new>

#include "exec/interface/interface.h"
#include "objects/object/object.h"
#include "script/error_numbers.h"
#include "statements/commands/visual_statement.h"
#include "statements/language/statement_words.h"

namespace
{

// The rows of the hide/show words table.
enum : uint16_t
{
    // These numbers must match the ids in the table, because ReadFirstWord stores a looked-up id
    // directly as the kind. A row without a name here passes through the same way and ends in the
    // default branch of Exec.
    kAll = 1,
    kObject = 2,
    kBackground = 3,
    kCards = 5,
    kGroups = 6,
    kMarked = 7,
    kMenubar = 8,
    kMessageBox = 9,
    kPicture = 11,
    kTaskbar = 12,
    kWindow = 14,
};

// What the word after the first tells of the kind, for the words that begin an object chunk:
// "card picture" and "background picture" are the picture kind, "card window" the window
// kind, and anything else gives the word back to the chunk.
bool ReadPictureOrWindow(RyTokenScanner &scanner, uint16_t &x_kind)
{
    // On a match both words stay consumed. Otherwise the scanner must end up before the first
    // word, since the chunk parser needs to read "card" or "background" itself.
    int32_t next = RyStatementSkipTableWord(scanner, kRyKeywordTableShowTargets);
    if (next == kPicture || next == kWindow)
    {
        x_kind = uint16_t(next);
        return true;
    }
    // A table word of another kind was consumed too, so it takes two steps back; when the lookup
    // found none, one step is enough.
    if (next != kRyStatementNoTableWord) (void)scanner.Backup();
    (void)scanner.Backup();
    return false;
}

// Any number of further hide/show words, as in "message box".
void SkipFurtherWords(RyTokenScanner &scanner)
{
    // The first word outside the table stops the loop and is left for the caller, which is how
    // RyShowStatement::Parse can still find "at".
    while (RyStatementSkipTableWord(scanner, kRyKeywordTableShowTargets) != kRyStatementNoTableWord)
    {
    }
}

// The first word and what it makes of the statement: true when the statement needs nothing
// more than that word, false with r_chunk when an object chunk follows (the word given back
// unless it was "picture").
struct FirstWord
{
    // Both flags false means that a fixed word such as the menu bar's set the kind and more table
    // words may follow. The two are never true together.
    bool done = false;
    bool chunk = false;
};

FirstWord ReadFirstWord(RyTokenScanner &scanner, uint16_t &x_kind)
{
    int32_t word = RyStatementSkipTableWord(scanner, kRyKeywordTableShowTargets);
    // x_kind is left alone here, so the statement keeps its default kind, an object.
    if (word == kRyStatementNoTableWord) return {false, true};
    switch (word)
    {
    case kGroups:
        x_kind = kGroups;
        return {true, false};
    // The word belongs to the chunk, so it is given back, and the kind stays an object for Exec to
    // resolve.
    case kWindow:
        (void)scanner.Backup();
        return {false, true};
    case kPicture:
        x_kind = kPicture;
        (void)RyStatementSkipWord(scanner, {"of", "on"});
        return {false, true};
    // kCards is not stored as the kind here: "show card 2" is about an object.
    // RyShowStatement::Parse sets kCards later, when the word comes after a number.
    case kBackground:
    case kCards:
        if (ReadPictureOrWindow(scanner, x_kind)) return {true, false};
        return {false, true};
    default:
        x_kind = uint16_t(word);
        return {false, false};
    }
}

} // namespace

RyParseStatus RyParseEffectClause(RyTokenScanner &scanner, RyStatementSlot &r_effect, uint16_t code)
{
    // Without an introducing word the slot stays empty, and Exec tests for that to choose the call
    // without an effect.
    if (RyStatementSkipTableWord(scanner, kRyKeywordTableRepeatForms) == kRyStatementNoTableWord)
        return kRyParseStatusNormal;
    (void)RyStatementSkipWord(scanner, {"visual"});
    auto *effect = new (std::nothrow) RyVisualStatement;
    // The slot takes the effect before it is parsed, so one that fails to parse still has an
    // owner.
    r_effect.reset(effect);
    if (effect == nullptr || effect->Parse(scanner) != kRyParseStatusNormal)
        return RyStatementFail(scanner, code);
    return kRyParseStatusNormal;
}

RyParseStatus RyHideStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementAtEnd(scanner)) return RyStatementFail(scanner, kRyParseErrorHideTarget);
    FirstWord first = ReadFirstWord(scanner, target_kind);
    if (first.done) return kRyParseStatusNormal;
    if (!first.chunk)
    {
        SkipFurtherWords(scanner);
        return kRyParseStatusNormal;
    }
    if (RyStatementParseChunk(scanner, m_target, false, kRyParseErrorHideTarget) !=
        kRyParseStatusNormal)
        return kRyParseStatusError;
    return RyParseEffectClause(scanner, m_visual, kRyParseErrorHideEffect);
}

// kAll, kMarked, kPicture and kWindow parse but have no case here, so hiding them does nothing.
void RyHideStatement::Exec(RyExecContext &context)
{
    switch (target_kind)
    {
    case kObject:
    {
        RyObjectPart found;
        if (!RyStatementResolveObject(context, m_target.get(), kRyExecErrorHideObject, found))
            return;
        if (m_visual != nullptr)
            RyExecInterface::ExecHideObjectWithEffect(context, found.object, m_visual.get());
        else
            RyExecInterface::ExecHideObject(context, found.object);
        break;
    }
    case kGroups:
        RyExecInterface::ExecHideGroups(context);
        break;
    case kMenubar:
        RyExecInterface::ExecHideMenuBar(context);
        break;
    case kMessageBox:
        RyExecInterface::ExecHideMessageBox(context);
        break;
    case kTaskbar:
        RyExecInterface::ExecHideTaskBar(context);
        break;
    default:
        break;
    }
}

RyParseStatus RyShowStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementAtEnd(scanner)) return RyStatementFail(scanner, kRyParseErrorShowTarget);
    FirstWord first = ReadFirstWord(scanner, target_kind);
    if (first.done) return kRyParseStatusNormal;
    if (!first.chunk)
    {
        // These two need the kCards word next: "show marked cards" is accepted, while "show all"
        // by itself fails.
        if (target_kind == kAll || target_kind == kMarked)
            return RyStatementSkipTableWord(scanner, kRyKeywordTableShowTargets) == kCards
                       ? kRyParseStatusNormal
                       : RyStatementFail(scanner, kRyParseErrorShowTarget);
        SkipFurtherWords(scanner);
        if (!RyStatementSkipWord(scanner, {"at"})) return kRyParseStatusNormal;
        return RyStatementParseExpression(scanner, m_at, kRyParseErrorShowAt);
    }
    if (RyStatementParseChunk(scanner, m_target, false, kRyParseErrorShowTarget) !=
        kRyParseStatusNormal)
        return kRyParseStatusError;
    // "show 5 cards" arrives here with 5 already in m_target as a chunk. The word "cards" then
    // changes the kind from 2 to 5, and Exec evaluates m_target as a number instead of resolving
    // an object.
    if (RyStatementSkipWord(scanner, {"at"}))
    {
        if (RyStatementParseExpression(scanner, m_at, kRyParseErrorShowAt) != kRyParseStatusNormal)
            return kRyParseStatusError;
    }
    else if (RyStatementSkipWord(scanner, {"card", "cards"}))
        target_kind = kCards;
    return RyParseEffectClause(scanner, m_visual, kRyParseErrorShowEffect);
}

void RyShowStatement::Exec(RyExecContext &context)
{
    switch (target_kind)
    {
    case kAll:
        RyExecInterface::ExecShowAllCards(context);
        break;
    case kMarked:
        RyExecInterface::ExecShowMarkedCards(context);
        break;
    case kObject:
    {
        RyObjectPart found;
        if (!RyStatementResolveObject(context, m_target.get(), kRyExecErrorShowObject, found))
            return;
        RyPoint at;
        if (m_at != nullptr && !context.EvalExprAsPoint(m_at.get(), kRyExecErrorShowAt, at)) return;
        // A null location tells the call that no place was given. The point is declared outside
        // the branches so that the pointer stays valid for either call.
        const RyPoint *location = m_at != nullptr ? &at : nullptr;
        if (m_visual != nullptr)
            RyExecInterface::ExecShowObjectWithEffect(context, found.object, location,
                                                      m_visual.get());
        else
            RyExecInterface::ExecShowObject(context, found.object, location);
        break;
    }
    case kCards:
    {
        uint32_t count;
        // The null test keeps the evaluation from being given an empty slot. Only that case throws
        // here, since the evaluation is handed the same error code itself.
        if (m_target == nullptr ||
            !context.EvalExprAsUInt(m_target.get(), kRyExecErrorShowCount, count))
        {
            if (m_target == nullptr) context.Throw(kRyExecErrorShowCount);
            return;
        }
        RyExecInterface::ExecShowCards(context, count);
        break;
    }
    case kGroups:
        RyExecInterface::ExecShowGroups(context);
        break;
    case kMenubar:
        RyExecInterface::ExecShowMenuBar(context);
        break;
    case kMessageBox:
        RyExecInterface::ExecShowMessageBox(context);
        break;
    case kTaskbar:
        RyExecInterface::ExecShowTaskBar(context);
        break;
    default:
        break;
    }
}
