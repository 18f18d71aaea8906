// Parsing and running "find", "mark", "unmark", "reset", "include", "require" and "resolve".
#include "exec/interface/interface.h"
#include "exec/interface/printing.h"
#include "exec/network/server.h"
#include "script/diagnostic_list.h"
#include "stack/control/control.h"
#include "statements/language/core_commands.h"
#include "statements/language/statement_words.h"

namespace
{

// The kParseError codes go to RyStatementFail while a statement is parsed. The kExecError codes go
// to the context's Eval calls, to Throw or to RyStatementResolveObject while it runs.
enum : uint16_t
{
    kParseErrorResetNothing = 33,
    kParseErrorFindField = 130,
    kParseErrorFindText = 131,
    kParseErrorFindNothing = 132,
    kParseErrorMarkField = 228,
    kParseErrorMarkText = 229,
    kParseErrorMarkWhere = 230,
    kParseErrorMarkCards = 231,
    kParseErrorMarkWord = 232,
    kParseErrorMarkFinding = 233,
    kParseErrorMarkAfterFinding = 234,
    kParseErrorMarkByOrWhere = 235,
    kParseErrorMarkCard = 236,
    kParseErrorResetWord = 349,
    kParseErrorInclude = 514,
    kParseErrorResolveImage = 534,
    kParseErrorResolveRelative = 535,
    kExecErrorFindText = 209,
    kExecErrorMarkNotCard = 297,
    kExecErrorMarkText = 298,
    kExecErrorIncludePath = 733,
    kExecErrorResolveImage = 813,
};

// The words of the mark selectors.
enum : uint16_t
{
    // The ids start at 1 because RyMarkStatement::Parse takes 0 from the table lookup to mean that
    // no selector word was there.
    kMarkAll = 1,
    kMarkBy = 2,
    kMarkCards = 3,
    kMarkFinding = 4,
    kMarkWhere = 5,
};

// What "reset" resets, by the words of its table.
enum : uint32_t
{
    kResetCursors = 1,
    kResetPaint = 2,
    kResetPrinting = 3,
};

// The slot takes the expression before the status is looked at, so whatever the scanner handed
// back has an owner on the failure path too.
RyParseStatus ParseExpressionOr(RyTokenScanner &scanner, RyExpressionSlot &r_slot, uint16_t code)
{
    RyExpression *expression = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, true, expression);
    r_slot.reset(expression);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, code);
    return kRyParseStatusNormal;
}

RyParseStatus ParseChunkOr(RyTokenScanner &scanner, RyChunkSlot &r_slot, uint16_t code)
{
    // The allocation does not throw, so null is tested before Parse is called; running out of
    // memory and a bad chunk both end in the caller's code.
    r_slot.reset(new (std::nothrow) RyChunk(false));
    if (r_slot == nullptr || r_slot->Parse(scanner, false) != kRyParseStatusNormal)
        return RyStatementFail(scanner, code);
    return kRyParseStatusNormal;
}

// An optional find-mode word, then the text and an optional field.
RyParseStatus ParseFindOperands(RyTokenScanner &scanner, uint32_t &x_mode, RyExpressionSlot &r_text,
                                RyChunkSlot &r_field, uint16_t text_code, uint16_t field_code)
{
    bool found = false;
    uint16_t mode = RyStatementSkipTableWord(scanner, kRyKeywordTableFindModes, &found);
    // The mode is written only when a word was found, so a statement without one keeps the default
    // of 1 from its field initializer.
    if (found) x_mode = mode;
    // The failure has already been reported with text_code, so only the error status is passed up.
    if (ParseExpressionOr(scanner, r_text, text_code) != kRyParseStatusNormal)
        return kRyParseStatusError;
    // Without "in" the field slot stays null, which FieldOf later turns into a null object.
    if (!RyStatementSkipWord(scanner, {"in"})) return kRyParseStatusNormal;
    return ParseChunkOr(scanner, r_field, field_code);
}

// The object a field chunk names, or null when there is none or it names nothing.
RyObject *FieldOf(RyExecContext &context, RyChunk *field)
{
    if (field == nullptr) return nullptr;
    RyObjectPart found;
    // The lock is a counter, so every raise needs its matching decrement; keep early returns out
    // from between the two.
    RyErrorLock++;
    bool resolved = field->GetObjectPtr(context, found);
    RyErrorLock--;
    // A field that can't be resolved doesn't stop the statement: the status is put back to normal
    // and the caller gets the same null as when no field was written.
    context.SetStatus(kRyExecStatusNormal);
    return resolved ? found.object : nullptr;
}

} // namespace

RyParseStatus RyFindStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementAtEnd(scanner)) return RyStatementFail(scanner, kParseErrorFindNothing);
    return ParseFindOperands(scanner, find_mode, m_text, m_field, kParseErrorFindText,
                             kParseErrorFindField);
}

void RyFindStatement::Exec(RyExecContext &context)
{
    RyOwned<RyString> text;
    // The text is evaluated before the field is looked up, and when that fails no search is
    // started.
    if (!context.EvalExprAsString(m_text.get(), kExecErrorFindText, text.out())) return;
    RyExecInterface::ExecFind(context, find_mode, text, FieldOf(context, m_field.get()));
    // Whatever the search found, the statement has done its work.
    context.SetStatus(kRyExecStatusNormal);
}

// Runs once "cards by" has been consumed. For "mark cards by finding normal "x" in field 1", Parse
// takes "cards" (3), ParseCards takes "by" (2), this takes "finding" (4), and ParseFindOperands
// sets the mode to 1 and fills the text and field slots.
RyParseStatus RyMarkStatement::ParseFinding(RyTokenScanner &scanner)
{
    if (RyStatementSkipTableWord(scanner, kRyKeywordTableMarkSelectors) != kMarkFinding)
        return RyStatementFail(scanner, kParseErrorMarkFinding);
    // Checked apart from the operands so that a bare "finding" gets its own code rather than the
    // one for a bad text.
    if (RyStatementAtEnd(scanner)) return RyStatementFail(scanner, kParseErrorMarkAfterFinding);
    return ParseFindOperands(scanner, find_mode, m_text, m_field, kParseErrorMarkText,
                             kParseErrorMarkField);
}

RyParseStatus RyMarkStatement::ParseCards(RyTokenScanner &scanner)
{
    if (RyStatementAtEnd(scanner)) return RyStatementFail(scanner, kParseErrorMarkCards);
    switch (RyStatementSkipTableWord(scanner, kRyKeywordTableMarkSelectors))
    {
    case kMarkWhere:
        // The condition is only parsed and stored; Exec hands it on as an expression.
        return ParseExpressionOr(scanner, m_where, kParseErrorMarkWhere);
    case kMarkBy:
        return ParseFinding(scanner);
    default:
        return RyStatementFail(scanner, kParseErrorMarkByOrWhere);
    }
}

RyParseStatus RyMarkStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementAtEnd(scanner)) return RyStatementFail(scanner, kParseErrorMarkWord);
    // Taken before the selector lookup so that the card form can be parsed again from its first
    // token.
    RyTokenScanner::Mark start = scanner.GetMark();
    switch (RyStatementSkipTableWord(scanner, kRyKeywordTableMarkSelectors))
    {
    case 0:
        scanner.ReturnTo(start);
        return ParseChunkOr(scanner, m_card, kParseErrorMarkCard);
    case kMarkAll:
        if (RyStatementSkipTableWord(scanner, kRyKeywordTableMarkSelectors) != kMarkCards)
            return RyStatementFail(scanner, kParseErrorMarkWord);
        m_all = true;
        return kRyParseStatusNormal;
    case kMarkCards:
        return ParseCards(scanner);
    // "by", "finding" and "where" are selector words too but can't come first, so "mark where ..."
    // is an error and is not tried as a card.
    default:
        return RyStatementFail(scanner, kParseErrorMarkWord);
    }
}

void RyMarkStatement::Exec(RyExecContext &context)
{
    // A successful Parse fills at most one of m_card, m_text and m_where, and these tests tell the
    // forms apart by which slot is set. All three null means "all cards".
    if (m_card != nullptr)
    {
        RyObjectPart found;
        if (!RyStatementResolveObject(context, m_card.get(), kExecErrorMarkNotCard, found)) return;
        // The chunk may name any kind of object, so the type is checked here, with the same code
        // as for a chunk that doesn't resolve.
        if (found.object->GetType() != kRyTypeCard)
        {
            context.Throw(kExecErrorMarkNotCard);
            return;
        }
        if (mark)
            RyExecInterface::ExecMarkCard(context, found.object);
        else
            RyExecInterface::ExecUnmarkCard(context, found.object);
        // The card form leaves with the status its routine set; the other forms go on to the reset
        // at the end.
        return;
    }
    if (m_text != nullptr)
    {
        RyOwned<RyString> text;
        if (!context.EvalExprAsString(m_text.get(), kExecErrorMarkText, text.out())) return;
        RyObject *field = FieldOf(context, m_field.get());
        if (mark)
            RyExecInterface::ExecMarkCardsByFinding(context, find_mode, text, field);
        else
            RyExecInterface::ExecUnmarkCardsByFinding(context, find_mode, text, field);
    }
    else if (m_where != nullptr)
    {
        // The expression itself is passed, not its value, unlike the text above, which is
        // evaluated once before the call.
        if (mark)
            RyExecInterface::ExecMarkCardsConditional(context, m_where.get());
        else
            RyExecInterface::ExecUnmarkCardsConditional(context, m_where.get());
    }
    else if (mark)
        RyExecInterface::ExecMarkAllCards(context);
    else
        RyExecInterface::ExecUnmarkAllCards(context);
    // Reached by the finding, "where" and "all" forms once their routine has run; an earlier
    // failure to evaluate the text has already returned and keeps its error.
    context.SetStatus(kRyExecStatusNormal);
}

RyParseStatus RyResetStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    (void)RyStatementSkipWord(scanner, {"the"});
    if (RyStatementAtEnd(scanner)) return RyStatementFail(scanner, kParseErrorResetNothing);
    m_what = RyStatementSkipTableWord(scanner, kRyKeywordTableResetTargets);
    // After a successful parse m_what is therefore never 0, which Exec relies on, since its
    // default case would pass a 0 on as a template object.
    if (m_what == 0) return RyStatementFail(scanner, kParseErrorResetWord);
    return kRyParseStatusNormal;
}

void RyResetStatement::Exec(RyExecContext &context)
{
    switch (m_what)
    {
    case kResetCursors:
        RyExecInterface::ExecResetCursors(context);
        return;
    case kResetPaint:
        RyExecInterface::ExecResetPaint(context);
        return;
    case kResetPrinting:
        RyExecPrinting::ExecResetPrinting(context);
        return;
    // Every id other than 1 to 3 lands here and is passed on unchanged, 4 for example. A new table
    // word that is not a template object needs its own case above.
    default:
        RyResetTemplateObject(context, m_what);
        return;
    }
}

RyParseStatus RyIncludeStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    return ParseExpressionOr(scanner, m_path, kParseErrorInclude);
}

void RyIncludeStatement::Exec(RyExecContext &context)
{
    RyOwned<RyString> path;
    if (!context.EvalExprAsString(m_path.get(), kExecErrorIncludePath, path.out())) return;
    // Both commands share this routine; the flag alone tells "require" from "include".
    RyExecServer::ExecInclude(context, path, require);
}

RyParseStatus RyResolveStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (!RyStatementSkipWord(scanner, {"image", "img"}))
        return RyStatementFail(scanner, kParseErrorResolveImage);
    // Decides how Exec evaluates the reference: as an unsigned integer with "id", as a string
    // without it.
    m_by_id = RyStatementSkipWord(scanner, {"id"});
    if (ParseExpressionOr(scanner, m_image, kParseErrorResolveImage) != kRyParseStatusNormal)
        return kRyParseStatusError;
    // Both words are required, and the second is looked for only if the first matched.
    if (!RyStatementSkipWord(scanner, {"relative", "rel"}) || !RyStatementSkipWord(scanner, {"to"}))
        return RyStatementFail(scanner, kParseErrorResolveRelative);
    m_object.reset(new (std::nothrow) RyChunk(false));
    // Unlike ParseChunkOr, this returns the error without reporting a code of this statement.
    if (m_object == nullptr || m_object->Parse(scanner, false) != kRyParseStatusNormal)
        return kRyParseStatusError;
    return kRyParseStatusNormal;
}

void RyResolveStatement::Exec(RyExecContext &context)
{
    RyObjectPart found;
    RyErrorLock++;
    // The object is required here, so a lookup that succeeds but yields no object counts as a
    // failure too. It is resolved before the image reference is evaluated.
    bool resolved = m_object->GetObjectPtr(context, found) && found.object != nullptr;
    RyErrorLock--;
    if (!resolved)
    {
        // Only the error status is set; no code is thrown for an object that can't be resolved.
        context.SetStatus(kRyExecStatusError);
        return;
    }
    if (m_by_id)
    {
        uint32_t id = 0;
        if (!context.EvalExprAsUInt(m_image.get(), kExecErrorResolveImage, id)) return;
        RyExecInterface::ExecResolveImageById(context, found.object, id);
        return;
    }
    RyOwned<RyString> name;
    if (!context.EvalExprAsString(m_image.get(), kExecErrorResolveImage, name.out())) return;
    RyExecInterface::ExecResolveImageByName(context, found.object, name);
}
