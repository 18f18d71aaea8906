// What the engine answers about the running script and the host: the running handler's
// parameters and variables, the object whose script runs, the message target, and the host's
// machine, version, address, last system error and name servers. Outside a handler the
// parameter questions answer as for a call without parameters of no name.
#include "exec/engine/engine.h"
#include "foundation/collections/list.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/engine/globals.h"
#include "objects/engine/startup.h"
#include "objects/object/object.h"
#include "objects/system/facade.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "script/handler_list.h"

namespace
{

enum : uint16_t
{
    kExecErrorValueText = 618,
};

// The object types whose text stands for them as a value, and the text property.
enum : uint32_t
{
    kTypeButton = 50,
    kTypeField = 60,
    kPropertyText = 572,
};

void Failed(RyExecContext &context)
{
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
}

void Empty(RyStringRef &r_text)
{
    r_text = RyValueRetain(kRyEmptyString);
}

// The text of a field or a button, else the name of the object (seen through its part).
void TextOrName(RyExecContext &context, RyObject *object, uint32_t part, bool text_of_controls,
                RyStringRef &r_text)
{
    if (object == nullptr) return Empty(r_text);
    uint32_t type = object->GetType();
    if (text_of_controls && (type == kTypeButton || type == kTypeField))
    {
        RyStringRef text = nullptr;
        if (!object->GetStringProp(context, part, kPropertyText, false, text)) return;
        r_text = text;
        return;
    }
    if (!object->FormatNameProperty(kRyPropertyName, part, r_text)) Failed(context);
}

// Lines of the script-level locals and globals, for names asked outside a handler.
bool ScriptNames(RyObjectHandlerList *script, bool with_globals, RyStringRef &r_names)
{
    if (script == nullptr) return RyStringCopy(kRyEmptyString, r_names);
    RyOwned<RyList> locals, globals;
    RyOwned<RyString> local_text, global_text, lines;
    if (!script->GetScriptLocalNames(locals.out()) || !RyListCopyAsString(locals, local_text.out()))
        return false;
    if (!with_globals)
    {
        r_names = local_text.take();
        return true;
    }
    if (!script->GetGlobalNames(globals.out()) || !RyListCopyAsString(globals, global_text.out()) ||
        !RyStringCreateMutable(0, lines.out()) || !RyStringAppend(lines, local_text) ||
        !RyStringAppendChar(lines, u'\n') || !RyStringAppend(lines, global_text))
        return false;
    return RyStringCopy(lines, r_names);
}

} // namespace

void RyExecEngine::EvalParam(RyExecContext &context, int32_t index, RyValueRef &r_value)
{
    RyObjectHandler *handler = context.GetHandler();
    if (handler == nullptr)
    {
        r_value = RyValueRetain(RyValueOf(kRyEmptyString));
        return;
    }
    if (!handler->GetParam(context, index, r_value)) Failed(context);
}

void RyExecEngine::EvalParamCount(RyExecContext &context, int32_t &r_count)
{
    RyObjectHandler *handler = context.GetHandler();
    r_count = handler != nullptr ? int32_t(handler->GetArgumentCount()) : 0;
}

void RyExecEngine::EvalParams(RyExecContext &context, RyStringRef &r_params)
{
    RyObjectHandler *handler = context.GetHandler();
    if (handler == nullptr) return Empty(r_params);
    bool function = handler->GetKind() == kRyHandlerKindFunction;
    uint32_t count = handler->GetArgumentCount();
    RyOwned<RyString> text;
    if (!RyStringCreateMutable(0, text.out()) ||
        !RyStringAppend(text, RyNameGetString(handler->GetName())))
        return Failed(context);
    if (function && !RyStringAppendChar(text, u'('))
        return Failed(context);
    else if (!function && count > 0 && !RyStringAppendChar(text, u' '))
        return Failed(context);
    for (uint32_t i = 1; i <= count; i++)
    {
        RyOwned<RyValue> value;
        RyOwned<RyString> form;
        if (!handler->GetParam(context, int32_t(i), value.out()) ||
            !context.ConvertToString(value, form.out()))
            return Failed(context);
        if ((i > 1 && !RyStringAppendChar(text, u',')) || !RyStringAppendChar(text, u'"') ||
            !RyStringAppend(text, form) || !RyStringAppendChar(text, u'"'))
            return Failed(context);
    }
    if (function && !RyStringAppendChar(text, u')')) return Failed(context);
    if (!RyStringCopy(text, r_params)) Failed(context);
}

void RyExecEngine::EvalLocalNames(RyExecContext &context, RyStringRef &r_names)
{
    RyObjectHandler *handler = context.GetHandler();
    bool made = handler != nullptr ? handler->GetVariableNames(false, r_names)
                                   : ScriptNames(context.GetHandlerList(), false, r_names);
    if (!made) Failed(context);
}

void RyExecEngine::EvalVariableNames(RyExecContext &context, RyStringRef &r_names)
{
    RyObjectHandler *handler = context.GetHandler();
    bool made = handler != nullptr ? handler->GetVariableNames(true, r_names)
                                   : ScriptNames(context.GetHandlerList(), true, r_names);
    if (!made) Failed(context);
}

void RyExecEngine::EvalMe(RyExecContext &context, RyStringRef &r_text)
{
    TextOrName(context, context.GetObject(), context.GetPartId(), true, r_text);
}

void RyExecEngine::EvalTheTarget(RyExecContext &context, RyStringRef &r_name)
{
    uint32_t part = 0;
    TextOrName(context, RyTarget.Resolve(part), part, false, r_name);
}

void RyExecEngine::EvalTarget(RyExecContext &context, RyStringRef &r_contents)
{
    uint32_t part = 0;
    RyObject *target = RyTarget.Resolve(part);
    // Only a field's text stands for it here; a button target still answers its name.
    bool field = target != nullptr && target->GetType() == kTypeField;
    TextOrName(context, target, part, field, r_contents);
}

void RyExecEngine::EvalInterrupt(RyExecContext &, bool &r_interrupted)
{
    r_interrupted = RyPendingInterrupt;
}

void RyExecEngine::EvalMachine(RyExecContext &context, RyStringRef &r_machine)
{
    if (!RySystemGetMachine(r_machine)) Failed(context);
}

void RyExecEngine::EvalSystemVersion(RyExecContext &context, RyStringRef &r_version)
{
    if (!RySystemGetVersion(r_version)) Failed(context);
}

void RyExecEngine::GetAddress(RyExecContext &context, RyStringRef &r_address)
{
    if (!RySystemGetAddress(r_address)) Failed(context);
}

void RyExecEngine::EvalSysError(RyExecContext &, uint32_t &r_error)
{
    r_error = RySystemGetLastSystemError();
}

void RyExecEngine::EvalDnsServers(RyExecContext &context, RyStringRef &r_servers)
{
    if (!context.EnsureNetworkAccessIsAllowed()) return;
    RyOwned<RyValue> list;
    if (!RySystemGetDnsServers(list.out()) || !context.ConvertToString(list, r_servers))
        Failed(context);
}

void RyExecEngine::EvalScriptLimits(RyExecContext &, RyStringRef &r_limits)
{
    Empty(r_limits);
}

void RyExecEngine::EvalPendingMessages(RyExecContext &context, RyStringRef &r_messages)
{
    if (RyEngineScreen == nullptr) return Empty(r_messages);
    if (!RyEngineScreen->ListPendingMessages(context, r_messages)) Failed(context);
}

void RyExecEngine::EvalValueOfTextWithObject(RyExecContext &context, RyStringRef text,
                                             RyObject *object, RyExecValue &r_value)
{
    if (text == nullptr || RyStringIsEmpty(text))
    {
        RyExecValueSetWithValueRef(r_value, RyValueOf(RyValueRetain(kRyEmptyString)));
        return;
    }
    // A copy of the caller's context that answers for the object: names still resolve in the
    // caller's handler, and what the text sets of the context's settings stays in the copy.
    RyExecContext there(context);
    there.SetStatus(kRyExecStatusNormal);
    there.SetObject(object);
    there.SetPartId(0);
    there.SetBehaviour(nullptr);
    RyExecValue value = RyExecValueEmpty();
    if (!there.EvalExpressionTextToExecValue(text, value) || there.HasError())
    {
        RyExecValueRelease(value);
        context.Throw(kExecErrorValueText, RyValueOf(text));
        return;
    }
    r_value = value;
}

void RyExecEngine::EvalOwner(RyExecContext &context, RyObject *object, RyStringRef &r_owner)
{
    RyObject *owner = object->GetOwner();
    if (owner == nullptr) return Empty(r_owner);
    if (!owner->FormatNameProperty(kRyPropertyName, 0, r_owner)) Failed(context);
}
