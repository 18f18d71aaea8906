// Parsing and running "choose", "convert", "do", "debugdo", "domenu" and "edit".
#include "statements/language/core_commands.h"

#include "exec/date/date.h"
#include "exec/engine/debugging.h"
#include "exec/engine/engine.h"
#include "exec/engine/legacy.h"
#include "exec/interface/interface.h"
#include "exec/security/security.h"
#include "script/diagnostic_list.h"
#include "stack/control/control.h"
#include "statements/language/statement_words.h"

namespace
{

enum : uint16_t
{
    kParseErrorChooseExpression = 32,
    kParseErrorChooseNothing = 33,
    kParseErrorConvertAnd = 58,
    kParseErrorConvertValue = 59,
    kParseErrorConvertNoFormat = 60,
    kParseErrorConvertFormat = 61,
    kParseErrorConvertTo = 62,
    kParseErrorDoScript = 83,
    kParseErrorDoLanguage = 84,
    kParseErrorDomenu = 85,
    kParseErrorEditOf = 93,
    kParseErrorEditProperty = 94,
    kParseErrorEditObject = 95,
    kParseErrorDoTarget = 481,
    kParseErrorEditPosition = 536,
    kExecErrorChooseTool = 60,
    kExecErrorConvertValue = 122,
    kExecErrorConvertStore = 123,
    kExecErrorDoScript = 163,
    kExecErrorDoLanguage = 164,
    kExecErrorDomenu = 169,
    kExecErrorEditObject = 179,
    kExecErrorEditPosition = 799,
    kExecErrorDoNotWidget = 881,
};

// The date-form words: offsets, adjectives, the two single words and the two bases.
enum : uint32_t
{
    kFormAdjectiveLast = 4,
    kFormSeconds = 5,
    kFormDateItems = 6,
    kFormTime = 7,
    kFormDate = 11,
    kFormEnglish = 1000,
    kFormSystem = 2000,
};

// One group of date words: an optional "english" or "system", an optional adjective, then
// "date" or "time"; or "seconds" or "dateitems" alone.
RyParseStatus ParseFormatGroup(RyTokenScanner &scanner, int32_t &r_code)
{
    uint32_t offset = 0, adjective = 0;
    for (bool first = true;; first = false)
    {
        if (RyStatementAtEnd(scanner))
            return RyStatementFail(scanner,
                                   first ? kParseErrorConvertNoFormat : kParseErrorConvertFormat);
        bool found = false;
        uint32_t id = RyStatementSkipTableWord(scanner, kRyKeywordTableDateForms, &found);
        if (!found) return RyStatementFail(scanner, kParseErrorConvertFormat);
        if ((id == kFormEnglish || id == kFormSystem) && offset == 0 && adjective == 0)
            offset = id;
        else if (id >= 1 && id <= kFormAdjectiveLast && adjective == 0)
            adjective = id;
        else if ((id == kFormSeconds || id == kFormDateItems) && adjective == 0)
        {
            r_code = int32_t(id + offset);
            return kRyParseStatusNormal;
        }
        else if (id == kFormTime || id == kFormDate)
        {
            r_code = int32_t(id + (adjective != 0 ? adjective : 1) + offset);
            return kRyParseStatusNormal;
        }
        else
            return RyStatementFail(scanner, kParseErrorConvertFormat);
    }
}

// One or two groups joined by "and"; a third is a misplaced "and".
RyParseStatus ParseFormat(RyTokenScanner &scanner, int32_t (&r_pair)[2])
{
    if (ParseFormatGroup(scanner, r_pair[0]) != kRyParseStatusNormal) return kRyParseStatusError;
    if (!RyStatementSkipWord(scanner, {"and"})) return kRyParseStatusNormal;
    if (ParseFormatGroup(scanner, r_pair[1]) != kRyParseStatusNormal) return kRyParseStatusError;
    if (RyStatementSkipWord(scanner, {"and"}))
        return RyStatementFail(scanner, kParseErrorConvertAnd);
    return kRyParseStatusNormal;
}

RyParseStatus ParseExpressionOr(RyTokenScanner &scanner, RyExpressionSlot &r_slot, uint16_t code)
{
    RyExpression *expression = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, true, expression);
    r_slot.reset(expression);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, code);
    return kRyParseStatusNormal;
}

RyParseStatus ParseChunkOr(RyTokenScanner &scanner, RyChunkSlot &r_slot, bool destination,
                           uint16_t code)
{
    r_slot.reset(new (std::nothrow) RyChunk(destination));
    if (r_slot == nullptr || r_slot->Parse(scanner, false) != kRyParseStatusNormal)
        return RyStatementFail(scanner, code);
    return kRyParseStatusNormal;
}

} // namespace

RyParseStatus RyChooseStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    (void)RyStatementSkipWord(scanner, {"the"});
    if (RyStatementAtEnd(scanner)) return RyStatementFail(scanner, kParseErrorChooseNothing);
    RyTokenClass token_class;
    const RyKeywordRow *row = nullptr;
    if (scanner.Next(token_class) == kRyParseStatusNormal &&
        token_class == kRyCharClassIdentifier &&
        scanner.LookupKeyword(kRyKeywordTableTools, row) == kRyParseStatusNormal &&
        row->type == kRyKeywordTypeTool)
    {
        m_tool_id = row->id;
        // "spray can", "round rect": the words after the first name the same tool.
        for (;;)
        {
            RyTokenScanner::Mark before = scanner.GetMark();
            if (scanner.Next(token_class) != kRyParseStatusNormal ||
                token_class != kRyCharClassIdentifier ||
                scanner.LookupKeyword(kRyKeywordTableTools, row) != kRyParseStatusNormal ||
                row->type != kRyKeywordTypeTool)
            {
                scanner.ReturnTo(before);
                break;
            }
        }
    }
    else
    {
        (void)scanner.Backup();
        if (ParseExpressionOr(scanner, m_tool, kParseErrorChooseExpression) != kRyParseStatusNormal)
            return kRyParseStatusError;
    }
    (void)RyStatementSkipWord(scanner, {"tool"});
    return kRyParseStatusNormal;
}

void RyChooseStatement::Exec(RyExecContext &context)
{
    RyOwned<RyString> tool;
    if (m_tool != nullptr &&
        !context.EvalExprAsString(m_tool.get(), kExecErrorChooseTool, tool.out()))
        return;
    RyExecInterface::ExecChoose(context, tool, m_tool_id);
}

RyParseStatus RyConvertStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    // A container first, quietly; otherwise any expression.
    RyTokenScanner::Mark start = scanner.GetMark();
    RyErrorLock++;
    m_container.reset(new (std::nothrow) RyChunk(true));
    bool container =
        m_container != nullptr && m_container->Parse(scanner, false) == kRyParseStatusNormal;
    RyErrorLock--;
    // A container is followed by the forms; "x & y to …" is an expression.
    if (container)
    {
        RyTokenScanner::Mark after = scanner.GetMark();
        container = RyStatementSkipWord(scanner, {"from", "to"});
        scanner.ReturnTo(after);
    }
    if (!container)
    {
        m_container.reset();
        scanner.ReturnTo(start);
        if (ParseExpressionOr(scanner, m_value, kParseErrorConvertValue) != kRyParseStatusNormal)
            return kRyParseStatusError;
    }
    if (RyStatementSkipWord(scanner, {"from"}) &&
        ParseFormat(scanner, m_from) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (!RyStatementSkipWord(scanner, {"to"}))
        return RyStatementFail(scanner, kParseErrorConvertTo);
    return ParseFormat(scanner, m_to);
}

void RyConvertStatement::Exec(RyExecContext &context)
{
    RyExpression *source = m_container != nullptr ? m_container.get() : m_value.get();
    RyOwned<RyString> value;
    if (!context.EvalExprAsString(source, kExecErrorConvertValue, value.out())) return;
    if (m_container == nullptr)
    {
        RyExecDate::ExecConvert(context, RyValueOf(value.get()), m_from[0], m_from[1], m_to[0],
                                m_to[1]);
        return;
    }
    RyOwned<RyString> output;
    RyExecDate::ExecConvertContainer(context, RyValueOf(value.get()), m_from[0], m_from[1], m_to[0],
                                     m_to[1], output.out());
    if (context.HasError()) return;
    if (!m_container->SetText(context, kRyPutInto, output, false))
    {
        context.SetStatus(kRyExecStatusNormal);
        context.Throw(kExecErrorConvertStore, RyValueOf(output.get()));
    }
}

RyParseStatus RyDoStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (ParseExpressionOr(scanner, m_script, kParseErrorDoScript) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (RyStatementSkipWord(scanner, {"as"}))
        return ParseExpressionOr(scanner, m_language, kParseErrorDoLanguage);
    if (!RyStatementSkipWord(scanner, {"in"})) return kRyParseStatusNormal;
    if (RyStatementSkipWord(scanner, {"browser"}))
        m_in_browser = true;
    else if (RyStatementSkipWord(scanner, {"caller"}))
        m_in_caller = true;
    else
        return ParseChunkOr(scanner, m_widget, false, kParseErrorDoTarget);
    return kRyParseStatusNormal;
}

void RyDoStatement::Exec(RyExecContext &context)
{
    RyOwned<RyString> script;
    if (!context.EvalExprAsString(m_script.get(), kExecErrorDoScript, script.out())) return;
    if (m_widget != nullptr)
    {
        RyObjectPart found;
        if (!RyStatementResolveObject(context, m_widget.get(), kExecErrorDoNotWidget, found))
            return;
        if (found.object->GetType() != kRyTypeWidget)
        {
            context.Throw(kExecErrorDoNotWidget);
            return;
        }
        RyExecInterface::ExecDoInWidget(context, script, found.object);
        return;
    }
    if (m_in_browser)
    {
        RyExecLegacy::ExecDoInBrowser(context, script);
        return;
    }
    if (m_language != nullptr)
    {
        RyOwned<RyString> language;
        if (!context.EvalExprAsString(m_language.get(), kExecErrorDoLanguage, language.out()))
            return;
        RyExecSecurity::ExecDoAsAlternateLanguage(context, script, language);
        return;
    }
    if (debug)
        RyExecDebugging::ExecDebugDo(context, script, GetLine(), GetColumn());
    else if (m_in_caller)
        RyExecEngine::ExecDoInCaller(context, script, GetLine(), GetColumn());
    else
        RyExecEngine::ExecDo(context, script, GetLine(), GetColumn());
}

RyParseStatus RyDomenuStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    return ParseExpressionOr(scanner, m_item, kParseErrorDomenu);
}

void RyDomenuStatement::Exec(RyExecContext &context)
{
    RyOwned<RyString> item;
    if (!context.EvalExprAsString(m_item.get(), kExecErrorDomenu, item.out())) return;
    RyExecInterface::ExecDoMenu(context, item);
}

RyParseStatus RyEditStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    (void)RyStatementSkipWord(scanner, {"the"});
    RyTokenClass token_class;
    const RyKeywordRow *row = nullptr;
    if (scanner.Next(token_class) != kRyParseStatusNormal ||
        scanner.LookupKeyword(kRyKeywordTableFactors, row) != kRyParseStatusNormal ||
        row->type != kRyKeywordTypeProperty)
        return RyStatementFail(scanner, kParseErrorEditProperty);
    if (!RyStatementSkipWord(scanner, {"of", "on"}))
        return RyStatementFail(scanner, kParseErrorEditOf);
    if (ParseChunkOr(scanner, m_object, false, kParseErrorEditObject) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (!RyStatementSkipWord(scanner, {"at"})) return kRyParseStatusNormal;
    return ParseExpressionOr(scanner, m_position, kParseErrorEditPosition);
}

void RyEditStatement::Exec(RyExecContext &context)
{
    RyObjectPart found;
    if (!RyStatementResolveObject(context, m_object.get(), kExecErrorEditObject, found)) return;
    RyOwned<RyString> position;
    if (m_position != nullptr &&
        !context.EvalExprAsString(m_position.get(), kExecErrorEditPosition, position.out()))
        return;
    RyExecInterface::ExecEditScript(context, found.object, position);
}
