#include "statements/commands/window_mode_statement.h"

#include <cstdio>

#include "exec/interface/interface.h"
#include "objects/object/object.h"
#include "objects/object/type_codes.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "stack/core/stack.h"
#include "statements/language/statement_words.h"

namespace
{

enum : uint32_t
{
    kModeTopLevel = 1,
    kModeModeless = 3,
    kModePalette = 4,
    kModeModal = 5,
    kModeSheet = 6,
    kModePulldown = 7,
    kModePopup = 8,
    kModeOption = 9,
    kModeDrawer = 13,
};

RyParseStatus Fail(RyTokenScanner &scanner)
{
    return RyStatementFail(scanner, kRyParseErrorWindowMode);
}

RyParseStatus ParseOr407(RyTokenScanner &scanner, RyExpressionSlot &r_slot)
{
    RyExpression *expression = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, true, expression);
    r_slot.reset(expression);
    return status == kRyParseStatusNormal ? status : Fail(scanner);
}

} // namespace

RyParseStatus RyTopLevelStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementSkipWord(scanner, {"widget"}))
    {
        if (ParseOr407(scanner, m_widget_kind) != kRyParseStatusNormal) return kRyParseStatusError;
    }
    else
    {
        m_target.reset(new (std::nothrow) RyChunk(false));
        if (m_target == nullptr || m_target->Parse(scanner, false) != kRyParseStatusNormal)
            return Fail(scanner);
    }
    if (RyStatementSkipWord(scanner, {"at"}) && ParseOr407(scanner, m_at) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (RyStatementSkipWord(scanner, {"in"}))
    {
        bool done = false;
        if (ParseIn(scanner, done) != kRyParseStatusNormal) return kRyParseStatusError;
        if (done) return kRyParseStatusNormal;
    }
    if (RyStatementSkipWord(scanner, {"aligned"}))
    {
        (void)RyStatementSkipWord(scanner, {"to"});
        if (ParseOr407(scanner, m_aligned) != kRyParseStatusNormal) return kRyParseStatusError;
    }
    if (RyStatementSkipWord(scanner, {"with"}))
    {
        (void)RyStatementSkipWord(scanner, {"properties"});
        if (ParseOr407(scanner, m_properties) != kRyParseStatusNormal) return kRyParseStatusError;
    }
    return kRyParseStatusNormal;
}

RyParseStatus RyTopLevelStatement::ParseIn(RyTokenScanner &scanner, bool &r_done)
{
    if (RyStatementSkipWord(scanner, {"this", "current"}))
    {
        m_this_stack = true;
        (void)RyStatementSkipWord(scanner, {"stack", "window", "wd"});
        r_done = true;
        return kRyParseStatusNormal;
    }
    if (!RyStatementSkipWord(scanner, {"stack", "window", "wd"})) return Fail(scanner);
    (void)RyStatementSkipWord(scanner, {"of", "on"});
    (void)RyStatementSkipWord(scanner, {"stack", "window", "wd"});
    return ParseOr407(scanner, m_parent);
}

bool RyTopLevelStatement::EvalAt(RyExecContext &context, RyPoint &r_point, const RyPoint *&r_at)
{
    r_at = nullptr;
    if (m_at == nullptr) return true;
    if (!context.EvalExprAsPoint(m_at.get(), kRyExecErrorWindowModeParent, r_point)) return false;
    r_at = &r_point;
    return true;
}

void RyTopLevelStatement::ExecWidget(RyExecContext &context)
{
    RyOwned<RyName> kind;
    RyOwned<RyArray> properties;
    RyPoint point;
    const RyPoint *at;
    if (!context.EvalExprAsName(m_widget_kind.get(), kRyExecErrorWindowModeParent, kind.out()) ||
        !EvalAt(context, point, at) ||
        !context.EvalOptionalExprAsArray(m_properties.get(), kRyEmptyArray,
                                         kRyExecErrorWindowModeParent, properties.out()))
        return;
    RyExecInterface::ExecPopupWidget(context, kind, at, RyValueOf(properties.get()));
}

void RyTopLevelStatement::Exec(RyExecContext &context)
{
    if (m_target == nullptr)
    {
        ExecWidget(context);
        return;
    }
    context.SetTheResultToEmpty();
    RyObjectPart found;
    RyErrorLock++;
    bool resolved = m_target->GetObjectPtr(context, found);
    RyErrorLock--;
    context.SetStatus(kRyExecStatusNormal);
    RyObject *object = resolved ? found.object : nullptr;
    if (object != nullptr && object->GetType() != kRyTypeButton &&
        object->GetType() != kRyTypeStack)
        object = nullptr;
    RyOwned<RyName> name;
    if (object == nullptr &&
        !context.EvalExprAsName(m_target.get(), kRyExecErrorWindowModeParent, name.out()))
        return;
    RyPoint point;
    const RyPoint *at = nullptr;
    if (object != nullptr && object->GetType() == kRyTypeButton)
    {
        if (window_mode != kModePopup)
        {
            context.Throw(kRyExecErrorPopupNoStack);
            return;
        }
        if (!EvalAt(context, point, at)) return;
        RyExecInterface::ExecPopupButton(context, object, at);
        return;
    }
    auto *stack = static_cast<RyStack *>(object);
    switch (window_mode)
    {
    case kModeTopLevel:
    case kModeModeless:
    case kModePalette:
    case kModeModal:
        if (stack != nullptr)
            RyExecInterface::ExecOpenStackInMode(context, stack, window_mode);
        else
            RyExecInterface::ExecOpenStackByNameInMode(context, name, window_mode);
        return;
    case kModeSheet:
    case kModeDrawer:
    {
        RyOwned<RyName> parent;
        if (!context.EvalOptionalExprAsNullableName(m_parent.get(), kRyExecErrorWindowModeParent,
                                                    parent.out()))
            return;
        if (window_mode == kModeSheet)
        {
            if (stack != nullptr)
                RyExecInterface::ExecSheetStack(context, stack, parent, m_this_stack);
            else
                RyExecInterface::ExecSheetStackByName(context, name, parent, m_this_stack);
            return;
        }
        RyOwned<RyString> edge, alignment;
        if (!context.EvalOptionalExprAsNullableString(m_at.get(), kRyExecErrorWindowModeParent,
                                                      edge.out()) ||
            !context.EvalOptionalExprAsNullableString(m_aligned.get(), kRyExecErrorWindowModeParent,
                                                      alignment.out()))
            return;
        uint32_t edge_code, alignment_code;
        RyInterfaceDrawerPlacement(edge, alignment, edge_code, alignment_code);
        if (stack != nullptr)
            RyExecInterface::ExecDrawerStack(context, stack, parent, m_this_stack, edge_code,
                                             alignment_code);
        else
            RyExecInterface::ExecDrawerStackByName(context, name, parent, m_this_stack, edge_code,
                                                   alignment_code);
        return;
    }
    case kModePulldown:
    case kModePopup:
    case kModeOption:
        if (!EvalAt(context, point, at)) return;
        if (stack != nullptr)
            RyExecInterface::ExecMenuStack(context, stack, at, window_mode);
        else
            RyExecInterface::ExecMenuStackByName(context, name, at, window_mode);
        return;
    default:
        std::fprintf(stderr, "Subwindow: ERROR bad mode\n");
        return;
    }
}
