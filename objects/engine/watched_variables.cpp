// The watched-variable table starts empty and no debugger listens; a variable that changes
// while it holds entries is checked against them here.
#include "objects/engine/watched_variables.h"

#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "script/handler_list.h"
#include "script/variable.h"

RyWatchedVariable *RyWatchedVariables = nullptr;
void (*RyDebugWatchVariable)(RyExecContext &, RyValueRef, RyNameRef) = nullptr;

void RyWatchedVariablesCheck(RyExecContext &context, RyVariable &variable)
{
    for (uint16_t i = 0; i < RyWatchedVariableCount; i++)
    {
        const RyWatchedVariable &entry = RyWatchedVariables[i];
        RyObject *object = RyObjectHandle::Get(entry.object);
        if (object != nullptr && object != context.GetObject()) continue;
        RyObjectHandler *handler = context.GetHandler();
        if (entry.handler != nullptr &&
            (handler == nullptr || !RyNameIsEqualToCaseless(handler->GetName(), entry.handler)))
            continue;
        if (!RyNameIsEqualToCaseless(entry.variable, variable.GetName())) continue;
        if (entry.object == nullptr && entry.handler == nullptr && !variable.IsGlobal()) continue;
        // The first entry that applies decides, whatever its condition gives.
        bool tell = true;
        if (entry.condition != nullptr && !RyStringIsEmpty(entry.condition))
        {
            RyOwned<RyValue> result;
            RyExecContext check(context);
            bool flag = false;
            tell = check.EvalExpressionText(entry.condition, result.out()) &&
                   check.ConvertToBool(result, flag) && flag;
        }
        if (tell && RyDebugWatchVariable != nullptr)
        {
            RyValueRef value = variable.GetValueRef();
            if (value != nullptr) RyDebugWatchVariable(context, value, variable.GetName());
        }
        return;
    }
}
