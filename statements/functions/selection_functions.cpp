/*
 * Evaluates the selection queries of scripts. Three of them only name an evaluator in their
 * constructor and leave parsing and evaluation to RyQueryFunction. The selected button has its own
 * grammar: Parse records the layer, the family expression and an optional object, and Eval reads
 * these fields to pick one of two routines, so Parse must have succeeded first.
 */
#include "statements/functions/selection_functions.h"

#include <new>

#include "exec/interface/interface.h"
#include "script/error_numbers.h"
#include "script/token_scanner.h"
#include "statements/language/statement_words.h"

RySelectedFieldFunction::RySelectedFieldFunction()
    : RyQueryFunction(RyExecInterface::EvalSelectedField)
{
}
RySelectedObjectFunction::RySelectedObjectFunction()
    : RyQueryFunction(RyExecInterface::EvalSelectedObjects)
{
}
RyMovingControlsFunction::RyMovingControlsFunction()
    : RyQueryFunction(RyExecInterface::EvalMovingControls)
{
}

namespace
{

// The ids of the layer words among the show words.
constexpr int32_t kBackgroundWord = 3;
constexpr int32_t kCardWord = 5;

} // namespace

RyParseStatus RySelectedButtonFunction::Parse(RyTokenScanner &scanner, bool)
{
    InitPosition(scanner);
    if (!RyStatementSkipWord(scanner, {"of"})) return RyStatementFail(scanner, kRyParseErrorNoOf);
    // The layer word is optional and card is the default, so m_background changes only for the
    // background word. Another word of the same table is put back and then has to pass as
    // "family".
    int32_t layer = RyStatementSkipTableWord(scanner, kRyKeywordTableShowTargets);
    if (layer == kBackgroundWord)
        m_background = true;
    else if (layer != kCardWord && layer != kRyStatementNoTableWord)
        (void)scanner.Backup();
    if (!RyStatementSkipWord(scanner, {"family"}))
        return RyStatementFail(scanner, kRyParseErrorSelectedButtonFamily);
    RyExpression *family = nullptr;
    RyParseStatus status = scanner.ParseExpression(true, false, family);
    m_family.reset(family);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kRyParseErrorBadParameter);
    // Without a second "of" m_object stays null, which makes Eval call the routine that takes no
    // object.
    if (!RyStatementSkipWord(scanner, {"of"})) return kRyParseStatusNormal;
    m_object.reset(new (std::nothrow) RyChunk(false));
    if (m_object == nullptr || m_object->Parse(scanner, false) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorSelectedButtonObject);
    return kRyParseStatusNormal;
}

void RySelectedButtonFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    int32_t family = 0;
    if (!context.EvalExprAsInt(m_family.get(), kRyExecErrorSelectedButtonFamily, family)) return;
    RyStringRef button = nullptr;
    if (m_object != nullptr)
    {
        RyObjectPart object;
        if (!RyStatementResolveObject(context, m_object.get(), kRyExecErrorSelectedButtonObject,
                                      object))
            return;
        RyExecInterface::EvalSelectedButtonOf(context, m_background, family, object.object, button);
    }
    else
        RyExecInterface::EvalSelectedButton(context, m_background, family, button);
    if (context.HasError() || button == nullptr)
    {
        // A string handed back along with an error is released here, as r_value does not take it
        // over.
        if (button != nullptr) RyValueRelease(button);
        return;
    }
    r_value.value = RyValueOf(button);
    r_value.type = kRyExecValueTypeStringRef;
}
