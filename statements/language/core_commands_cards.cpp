// Parsing and running "find", "mark", "unmark", "reset", "include", "require" and "resolve".
#include "exec/interface/interface.h"
#include "exec/interface/printing.h"
#include "exec/network/server.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "stack/control/control.h"
#include "statements/language/core_commands.h"
#include "statements/language/statement_words.h"

namespace
{

// The words of the mark selectors.
enum : uint16_t
{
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
    r_slot.reset(new (std::nothrow) RyChunk(false));
    if (r_slot == nullptr || r_slot->Parse(scanner, false) != kRyParseStatusNormal)
        return RyStatementFail(scanner, code);
    return kRyParseStatusNormal;
}

// An optional find-mode word, then the text and an optional field.
RyParseStatus ParseFindOperands(RyTokenScanner &scanner, uint32_t &x_mode, RyExpressionSlot &r_text,
                                RyChunkSlot &r_field, uint16_t text_code, uint16_t field_code)
{
    int32_t mode = RyStatementSkipTableWord(scanner, kRyKeywordTableFindModes);
    if (mode != kRyStatementNoTableWord) x_mode = uint16_t(mode);
    if (ParseExpressionOr(scanner, r_text, text_code) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (!RyStatementSkipWord(scanner, {"in"})) return kRyParseStatusNormal;
    return ParseChunkOr(scanner, r_field, field_code);
}

// The object a field chunk names, or null when there is none or it names nothing.
RyObject *FieldOf(RyExecContext &context, RyChunk *field)
{
    if (field == nullptr) return nullptr;
    RyObjectPart found;
    RyErrorLock++;
    bool resolved = field->GetObjectPtr(context, found);
    RyErrorLock--;
    context.SetStatus(kRyExecStatusNormal);
    return resolved ? found.object : nullptr;
}

} // namespace

RyParseStatus RyFindStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementAtEnd(scanner)) return RyStatementFail(scanner, kRyParseErrorFindNothing);
    return ParseFindOperands(scanner, find_mode, m_text, m_field, kRyParseErrorFindText,
                             kRyParseErrorFindField);
}

void RyFindStatement::Exec(RyExecContext &context)
{
    RyOwned<RyString> text;
    if (!context.EvalExprAsString(m_text.get(), kRyExecErrorFindText, text.out())) return;
    RyExecInterface::ExecFind(context, find_mode, text, FieldOf(context, m_field.get()));
    // Whatever the search found, the statement has done its work.
    context.SetStatus(kRyExecStatusNormal);
}

RyParseStatus RyMarkStatement::ParseFinding(RyTokenScanner &scanner)
{
    if (RyStatementSkipTableWord(scanner, kRyKeywordTableMarkSelectors) != kMarkFinding)
        return RyStatementFail(scanner, kRyParseErrorMarkFinding);
    if (RyStatementAtEnd(scanner)) return RyStatementFail(scanner, kRyParseErrorMarkAfterFinding);
    return ParseFindOperands(scanner, find_mode, m_text, m_field, kRyParseErrorMarkText,
                             kRyParseErrorMarkField);
}

RyParseStatus RyMarkStatement::ParseCards(RyTokenScanner &scanner)
{
    if (RyStatementAtEnd(scanner)) return RyStatementFail(scanner, kRyParseErrorMarkCards);
    switch (RyStatementSkipTableWord(scanner, kRyKeywordTableMarkSelectors))
    {
    case kMarkWhere:
        return ParseExpressionOr(scanner, m_where, kRyParseErrorMarkWhere);
    case kMarkBy:
        return ParseFinding(scanner);
    default:
        return RyStatementFail(scanner, kRyParseErrorMarkByOrWhere);
    }
}

RyParseStatus RyMarkStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementAtEnd(scanner)) return RyStatementFail(scanner, kRyParseErrorMarkWord);
    RyTokenScanner::Mark start = scanner.GetMark();
    switch (RyStatementSkipTableWord(scanner, kRyKeywordTableMarkSelectors))
    {
    case kRyStatementNoTableWord:
        scanner.ReturnTo(start);
        return ParseChunkOr(scanner, m_card, kRyParseErrorMarkCard);
    case kMarkAll:
        if (RyStatementSkipTableWord(scanner, kRyKeywordTableMarkSelectors) != kMarkCards)
            return RyStatementFail(scanner, kRyParseErrorMarkWord);
        m_all = true;
        return kRyParseStatusNormal;
    case kMarkCards:
        return ParseCards(scanner);
    default:
        return RyStatementFail(scanner, kRyParseErrorMarkWord);
    }
}

void RyMarkStatement::Exec(RyExecContext &context)
{
    if (m_card != nullptr)
    {
        RyObjectPart found;
        if (!RyStatementResolveObject(context, m_card.get(), kRyExecErrorMarkNotCard, found))
            return;
        if (found.object->GetType() != kRyTypeCard)
        {
            context.Throw(kRyExecErrorMarkNotCard);
            return;
        }
        if (mark)
            RyExecInterface::ExecMarkCard(context, found.object);
        else
            RyExecInterface::ExecUnmarkCard(context, found.object);
        return;
    }
    if (m_text != nullptr)
    {
        RyOwned<RyString> text;
        if (!context.EvalExprAsString(m_text.get(), kRyExecErrorMark, text.out())) return;
        RyObject *field = FieldOf(context, m_field.get());
        if (mark)
            RyExecInterface::ExecMarkCardsByFinding(context, find_mode, text, field);
        else
            RyExecInterface::ExecUnmarkCardsByFinding(context, find_mode, text, field);
    }
    else if (m_where != nullptr)
    {
        if (mark)
            RyExecInterface::ExecMarkCardsConditional(context, m_where.get());
        else
            RyExecInterface::ExecUnmarkCardsConditional(context, m_where.get());
    }
    else if (mark)
        RyExecInterface::ExecMarkAllCards(context);
    else
        RyExecInterface::ExecUnmarkAllCards(context);
    context.SetStatus(kRyExecStatusNormal);
}

RyParseStatus RyResetStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    (void)RyStatementSkipWord(scanner, {"the"});
    if (RyStatementAtEnd(scanner)) return RyStatementFail(scanner, kRyParseErrorChooseNothing);
    int32_t target = RyStatementSkipTableWord(scanner, kRyKeywordTableResetTargets);
    if (target == kRyStatementNoTableWord) return RyStatementFail(scanner, kRyParseErrorResetWord);
    m_what = uint32_t(target);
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
    default:
        RyResetTemplateObject(context, m_what);
        return;
    }
}

RyParseStatus RyIncludeStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    return ParseExpressionOr(scanner, m_path, kRyParseErrorInclude);
}

void RyIncludeStatement::Exec(RyExecContext &context)
{
    RyOwned<RyString> path;
    if (!context.EvalExprAsString(m_path.get(), kRyExecErrorIncludePath, path.out())) return;
    RyExecServer::ExecInclude(context, path, require);
}

RyParseStatus RyResolveStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (!RyStatementSkipWord(scanner, {"image", "img"}))
        return RyStatementFail(scanner, kRyParseErrorResolveImage);
    m_by_id = RyStatementSkipWord(scanner, {"id"});
    if (ParseExpressionOr(scanner, m_image, kRyParseErrorResolveImage) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (!RyStatementSkipWord(scanner, {"relative", "rel"}) || !RyStatementSkipWord(scanner, {"to"}))
        return RyStatementFail(scanner, kRyParseErrorResolveRelative);
    m_object.reset(new (std::nothrow) RyChunk(false));
    if (m_object == nullptr || m_object->Parse(scanner, false) != kRyParseStatusNormal)
        return kRyParseStatusError;
    return kRyParseStatusNormal;
}

void RyResolveStatement::Exec(RyExecContext &context)
{
    RyObjectPart found;
    RyErrorLock++;
    bool resolved = m_object->GetObjectPtr(context, found) && found.object != nullptr;
    RyErrorLock--;
    if (!resolved)
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    if (m_by_id)
    {
        uint32_t id = 0;
        if (!context.EvalExprAsUInt(m_image.get(), kRyExecErrorResolveImage, id)) return;
        RyExecInterface::ExecResolveImageById(context, found.object, id);
        return;
    }
    RyOwned<RyString> name;
    if (!context.EvalExprAsString(m_image.get(), kRyExecErrorResolveImage, name.out())) return;
    RyExecInterface::ExecResolveImageByName(context, found.object, name);
}
