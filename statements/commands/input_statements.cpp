#include "statements/commands/input_statements.h"

#include "exec/interface/interface.h"
#include "foundation/values/memory.h"
#include "objects/utilities/numbers.h"
#include "script/error_numbers.h"
#include "script/token_scanner.h"
#include "statements/language/statement_words.h"

namespace
{

// An optional "button" and its expression, the form click and drag share.
RyParseStatus ParseButton(RyTokenScanner &scanner, RyExpressionSlot &r_button, uint16_t code)
{
    (void)RyStatementSkipWord(scanner, {"with"});
    if (!RyStatementSkipWord(scanner, {"button"})) return kRyParseStatusNormal;
    RyExpression *button = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, false, button);
    r_button.reset(button);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, code);
    return kRyParseStatusNormal;
}

// A point of click or drag: commas join, so "10,20" is one operand.
RyParseStatus ParsePoint(RyTokenScanner &scanner, RyExpressionSlot &r_point, uint16_t code)
{
    return RyStatementParseExpression(scanner, r_point, code);
}

// An optional "with" and the modifier keys after it.
RyParseStatus ParseModifiers(RyTokenScanner &scanner, uint32_t &x_mask)
{
    if (!RyStatementSkipWord(scanner, {"with"})) return kRyParseStatusNormal;
    uint16_t mask = uint16_t(x_mask);
    RyParseStatus status = RyStatement::ParseModifierKeys(scanner, mask);
    x_mask = mask;
    return status;
}

// The button of this run: the one given, which stays the statement's, else the statement's.
[[nodiscard]] bool EvalButton(RyExecContext &context, RyExpression *button, uint16_t code,
                              uint32_t &x_stored)
{
    uint32_t value;
    if (!context.EvalOptionalExprAsUInt(button, x_stored, code, value)) return false;
    x_stored = value;
    return true;
}

} // namespace

RyParseStatus RyClickStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (ParseButton(scanner, m_button, kRyParseErrorClickButton) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (!RyStatementSkipWord(scanner, {"at"}))
        return RyStatementFail(scanner, kRyParseErrorClickAt);
    if (ParsePoint(scanner, m_point, kRyParseErrorClickPoint) != kRyParseStatusNormal)
        return kRyParseStatusError;
    return ParseModifiers(scanner, modifier_keys);
}

void RyClickStatement::Exec(RyExecContext &context)
{
    RyPoint point;
    if (!EvalButton(context, m_button.get(), kRyExecErrorClickButton, mouse_button) ||
        !context.EvalExprAsPoint(m_point.get(), kRyExecErrorClickPoint, point))
        return;
    RyExecInterface::ExecClick(context, mouse_button, point, uint16_t(modifier_keys));
}

RyParseStatus RyDragStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (ParseButton(scanner, m_button, kRyParseErrorDragButton) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (!RyStatementSkipWord(scanner, {"from"}))
        return RyStatementFail(scanner, kRyParseErrorDragNoFrom);
    if (ParsePoint(scanner, m_from, kRyParseErrorDragFrom) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (!RyStatementSkipWord(scanner, {"to"}))
        return RyStatementFail(scanner, kRyParseErrorDragNoTo);
    if (ParsePoint(scanner, m_to, kRyParseErrorDragTo) != kRyParseStatusNormal)
        return kRyParseStatusError;
    return ParseModifiers(scanner, modifier_keys);
}

void RyDragStatement::Exec(RyExecContext &context)
{
    RyPoint from, to;
    if (!EvalButton(context, m_button.get(), kRyExecErrorDragButton, mouse_button) ||
        !context.EvalExprAsPoint(m_from.get(), kRyExecErrorDragFrom, from) ||
        !context.EvalExprAsPoint(m_to.get(), kRyExecErrorDragTo, to))
        return;
    RyExecInterface::ExecDrag(context, mouse_button, from, to, uint16_t(modifier_keys));
}

RyParseStatus RyTypeStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    RyExpression *text = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, false, text);
    m_text.reset(text);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kRyParseErrorType);
    uint32_t mask = 0;
    status = ParseModifiers(scanner, mask);
    m_modifiers = uint16_t(mask);
    return status;
}

void RyTypeStatement::Exec(RyExecContext &context)
{
    RyOwned<RyString> text;
    if (!context.EvalExprAsString(m_text.get(), kRyExecErrorType, text.out())) return;
    RyExecInterface::ExecType(context, text, m_modifiers);
}

RyParseStatus RyMoveStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementParseChunk(scanner, m_object, false, kRyParseErrorMoveObject) !=
        kRyParseStatusNormal)
        return kRyParseStatusError;
    if (RyStatementSkipWord(scanner, {"from"}) &&
        RyStatementParseExpression(scanner, m_from, kRyParseErrorMoveFrom) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (RyStatementSkipWord(scanner, {"rel", "relative"}))
        m_relative = true;
    else if (!RyStatementSkipWord(scanner, {"to"}))
        return RyStatementFail(scanner, kRyParseErrorMoveTo);
    if (RyStatementParseExpression(scanner, m_to, kRyParseErrorMoveDestination) !=
        kRyParseStatusNormal)
        return kRyParseStatusError;
    RyExpression *duration = nullptr;
    RyParseStatus status = ParseTimeClause(scanner, duration, m_unit);
    m_duration.reset(duration);
    if (status != kRyParseStatusNormal) return status;
    if (!RyStatementSkipWord(scanner, {"without"})) return kRyParseStatusNormal;
    if (RyStatementSkipWord(scanner, {"messages"}))
        send_messages = false;
    else if (RyStatementSkipWord(scanner, {"waiting"}))
        wait_until_done = false;
    else
        return RyStatementFail(scanner, kRyParseErrorMoveWithout);
    return kRyParseStatusNormal;
}

void RyMoveStatement::Exec(RyExecContext &context)
{
    RyObjectPart found;
    if (!RyStatementResolveObject(context, m_object.get(), kRyExecErrorMoveObject, found)) return;
    double duration;
    if (!context.EvalOptionalExprAsDouble(m_duration.get(), 0, kRyExecErrorMoveDuration, duration))
        return;
    if (m_from != nullptr)
    {
        RyPoint from, to;
        if (!context.EvalExprAsPoint(m_to.get(), kRyExecErrorMoveDestination, to) ||
            !context.EvalExprAsPoint(m_from.get(), kRyExecErrorMoveFrom, from))
            return;
        RyExecInterface::ExecMoveObjectBetween(context, found.object, from, to, duration, m_unit,
                                               wait_until_done, send_messages);
        return;
    }
    RyOwned<RyString> text;
    if (!context.EvalExprAsString(m_to.get(), kRyExecErrorMoveDestination, text.out())) return;
    RyPoint *points = nullptr;
    uint32_t count = 0;
    bool parsed = RyParsePointList(points, count, RyStringGetCString(text));
    if (!parsed || count == 0 || count > UINT16_MAX)
    {
        RyMemoryDeallocate(points);
        context.Throw(kRyExecErrorMovePoints);
        return;
    }
    RyExecInterface::ExecMoveObjectAlong(context, found.object, points, uint16_t(count), m_relative,
                                         duration, m_unit, wait_until_done, send_messages);
    RyMemoryDeallocate(points);
}

void RyBreakpointStatement::Exec(RyExecContext &context)
{
    RyExecInterface::ExecBreakpoint(context, GetLine(), GetColumn());
}
