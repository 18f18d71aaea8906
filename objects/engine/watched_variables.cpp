// The watched-variable table, which starts empty while no debugger listens; a variable that
// changes while it holds entries is checked against them here.
#include "objects/engine/watched_variables.h"

#include "objects/engine/debugger.h"

#include <vector>

#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/object/object.h"
#include "script/handler_list.h"
#include "script/property_ids.h"
#include "script/variable.h"

RyWatchedVariable *RyWatchedVariables = nullptr;
void (*RyDebugWatchVariable)(RyExecContext &, RyValueRef, RyNameRef) = RyDebugUpdateVariable;

namespace
{

constexpr size_t kMaxWatches = 65535;
std::vector<RyWatchedVariable> s_watches;

void Publish()
{
    RyWatchedVariables = s_watches.empty() ? nullptr : s_watches.data();
    RyWatchedVariableCount = uint16_t(s_watches.size());
}

} // namespace

bool RyDebugAddWatchedVariable(RyObject *object, RyNameRef handler, RyNameRef variable,
                               RyStringRef condition)
{
    if (s_watches.size() >= kMaxWatches) return true;
    RyStringRef kept = nullptr;
    if (condition != nullptr && !RyStringIsEmpty(condition) && !RyStringCopy(condition, kept))
        return false;
    bool any_handler = handler == nullptr || RyStringIsEmpty(RyNameGetString(handler));
    s_watches.push_back({object != nullptr ? RyObjectHandle::Retain(object->GetHandle()) : nullptr,
                         any_handler ? nullptr : RyValueRetain(handler), RyValueRetain(variable),
                         kept});
    Publish();
    return true;
}

bool RyDebugGetWatchedVariables(RyStringRef &r_text)
{
    RyOwned<RyString> text;
    if (!RyStringCreateMutable(0, text.out())) return false;
    bool first = true;
    for (const RyWatchedVariable &entry : s_watches)
    {
        RyOwned<RyString> long_id(RyValueRetain(kRyEmptyString));
        RyObject *object = RyObjectHandle::Get(entry.object);
        if (object != nullptr && !object->FormatNameProperty(kRyPropertyLongId, 0, long_id.out()))
            return false;
        if (!RyStringAppendFormat(text.get(), "%s%@,%@,%@,%@", first ? "" : "\n", long_id.get(),
                                  entry.handler != nullptr ? RyNameGetString(entry.handler)
                                                           : kRyEmptyString,
                                  RyNameGetString(entry.variable),
                                  entry.condition != nullptr ? entry.condition : kRyEmptyString))
            return false;
        first = false;
    }
    r_text = text.take();
    return true;
}

void RyDebugClearWatchedVariables()
{
    for (RyWatchedVariable &entry : s_watches)
    {
        RyObjectHandle::Release(entry.object);
        RyValueRelease(entry.handler);
        RyValueRelease(entry.variable);
        RyValueRelease(entry.condition);
    }
    s_watches.clear();
    Publish();
}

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
