// The interface table new-style externals receive: the execution context's settings and
// objects, the engine's objects by handle, messages, expressions and the event loop. Every
// operation answers a code and leaves no script error behind.
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "objects/engine/notification_queue.h"
#include "objects/externals/objects.h"
#include "objects/externals/variables.h"
#include "objects/object/object.h"
#include "platform/interface/screen_context.h"
#include "script/parameter.h"
#include "script/result_variable.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"

namespace
{

enum : uint32_t
{
    kRunDontWait = 1,
    kRunCancellable = 2,
    kRunUnsafe = 4,
    kRunNow = 0x30,
};

RyExternalError Failed(RyExternalError code = kRyExternalErrorOutOfMemory)
{
    RyErrorReset();
    return code;
}

RyObjectHandle *HandleOf(RyExternalObjectRef object)
{
    return reinterpret_cast<RyObjectHandle *>(object);
}

RyExternalError HandOut(RyObject *object, void *r_result)
{
    if (object == nullptr || object->GetHandle() == nullptr) return kRyExternalErrorOutOfMemory;
    *static_cast<RyExternalObjectRef *>(r_result) =
        reinterpret_cast<RyExternalObjectRef>(RyObjectHandle::Retain(object->GetHandle()));
    return kRyExternalErrorNone;
}

RyExternalError Text(const char *text, RyStringRef &r_string)
{
    return RyStringCreateWithBytes(text, uint32_t(strlen(text)), kRyStringEncodingUTF8, false,
                                   r_string)
               ? kRyExternalErrorNone
               : Failed();
}

RyExternalError RunOnMainThread(void *callback, void *context, uint32_t flags)
{
    if (callback == nullptr) return kRyExternalErrorNoValue;
    if ((flags & kRunNow) != 0)
    {
        if ((flags & ~kRunNow) != 0) return kRyExternalErrorNotImplemented;
        reinterpret_cast<RyExternalThreadCallback>(callback)(context);
        return kRyExternalErrorNone;
    }
    bool blocking = (flags & kRunDontWait) == 0;
    bool safe = (flags & kRunUnsafe) == 0;
    if (blocking && safe) return kRyExternalErrorNotImplemented;
    bool posted =
        (flags & kRunCancellable) != 0
            ? RyNotificationQueue::Post(
                  reinterpret_cast<RyNotificationCancellableCallback>(callback), context, blocking,
                  safe)
            : RyNotificationQueue::Post(reinterpret_cast<RyNotificationCallback>(callback), context,
                                        blocking, safe);
    return posted ? kRyExternalErrorNone : Failed(kRyExternalErrorOutOfMemory);
}

RyExternalError ContextQuery(uint32_t tag, uint32_t options, void *r_result)
{
    if (r_result == nullptr) return kRyExternalErrorNoValue;
    RyExecContext &context = RyExternalCurrentContext();
    switch (tag)
    {
    case 1:
        if (context.GetObject() == nullptr) return kRyExternalErrorNoObject;
        return HandOut(context.GetObject(), r_result);
    case 2:
    {
        uint32_t part = 0;
        RyObject *target = RyTarget.Resolve(part);
        if (target == nullptr) return kRyExternalErrorNoObject;
        return HandOut(target, r_result);
    }
    case 3:
    {
        // Kept for the life of the process, as externals may hold it.
        static RyExternalVariable *s_result = nullptr;
        if (RyTheResult == nullptr) return kRyExternalErrorNoVariable;
        if (s_result == nullptr)
            s_result = new (std::nothrow) RyExternalReferenceVariable(RyTheResult);
        if (s_result == nullptr) return kRyExternalErrorOutOfMemory;
        *static_cast<RyExternalVariableRef *>(r_result) = s_result->AsRef();
        return kRyExternalErrorNone;
    }
    case 4:
        if (RyExternalCurrentIt() == nullptr) return kRyExternalErrorNoVariable;
        *static_cast<RyExternalVariableRef *>(r_result) = RyExternalCurrentIt()->AsRef();
        return kRyExternalErrorNone;
    case 5:
        *static_cast<bool *>(r_result) = context.IsCaseSensitive();
        return kRyExternalErrorNone;
    case 6:
        *static_cast<bool *>(r_result) = context.HasFlag(kRyExecFlagConvertOctals);
        return kRyExternalErrorNone;
    case 8:
        return RyExternalTextToForm(context.GetItemDelimiter(), options & 0xFF, r_result, nullptr);
    case 9:
        return RyExternalTextToForm(context.GetLineDelimiter(), options & 0xFF, r_result, nullptr);
    case 10:
        return RyExternalTextToForm(context.GetColumnDelimiter(), options & 0xFF, r_result,
                                    nullptr);
    case 11:
        return RyExternalTextToForm(context.GetRowDelimiter(), options & 0xFF, r_result, nullptr);
    case 12:
    case 13:
    {
        RyObject *stack = RyObjectHandle::Get(RyDefaultStack);
        if (stack == nullptr) return kRyExternalErrorNoDefaultStack;
        if (tag == 12) return HandOut(stack, r_result);
        RyObject *card = static_cast<RyStack *>(stack)->GetCurrentCard();
        if (card == nullptr) return kRyExternalErrorNoDefaultStack;
        return HandOut(card, r_result);
    }
    case 14:
        *static_cast<bool *>(r_result) = context.HasFlag(kRyExecFlagWholeMatches);
        return kRyExternalErrorNone;
    case 19:
        *static_cast<bool *>(r_result) = true;
        return kRyExternalErrorNone;
    default:
        return kRyExternalErrorBadContextQuery;
    }
}

RyExternalError ContextQueryLegacy(uint32_t tag, void *r_result)
{
    if (tag >= 8 && tag <= 11) return ContextQuery(tag, kRyExternalValueNativeChar, r_result);
    return ContextQuery(tag, 0, r_result);
}

RyExternalError ObjectExists(RyExternalObjectRef object, int *r_exists)
{
    if (object == nullptr) return kRyExternalErrorNoObject;
    if (r_exists == nullptr) return kRyExternalErrorNoValue;
    *r_exists = RyObjectHandle::IsValid(HandleOf(object)) ? 1 : 0;
    return kRyExternalErrorNone;
}

RyExternalError ObjectRetain(RyExternalObjectRef object)
{
    if (object == nullptr) return kRyExternalErrorNoObject;
    (void)RyObjectHandle::Retain(HandleOf(object));
    return kRyExternalErrorNone;
}

RyExternalError ObjectRelease(RyExternalObjectRef object)
{
    if (object == nullptr) return kRyExternalErrorNoObject;
    RyObjectHandle::Release(HandleOf(object));
    return kRyExternalErrorNone;
}

RyExternalError ObjectDispatch(RyExternalObjectRef object, uint32_t type, const char *message,
                               RyExternalVariableRef *arguments, uint32_t count, uint32_t *r_status)
{
    if (object == nullptr) return kRyExternalErrorNoObject;
    if (message == nullptr) return kRyExternalErrorNoMessage;
    if (count > 0 && arguments == nullptr) return kRyExternalErrorNoArguments;
    RyObject *target = RyObjectHandle::Get(HandleOf(object));
    if (target == nullptr) return kRyExternalErrorObjectGone;
    RyOwned<RyString> text;
    RyOwned<RyName> name;
    RyExternalError error = Text(message, text.out());
    if (error != kRyExternalErrorNone) return error;
    if (!RyNameCreate(text, name.out())) return Failed();
    RyParameter *first = nullptr;
    RyParameter *last = nullptr;
    for (uint32_t at = 0; at < count; at++)
    {
        auto *parameter = new (std::nothrow) RyParameter;
        if (parameter == nullptr)
        {
            RyParameter::DeleteChain(first);
            return kRyExternalErrorOutOfMemory;
        }
        parameter->SetValueRef(
            RyValueRetain(RyExternalVariable::FromRef(arguments[at])->GetValue()));
        if (last != nullptr)
            last->SetNext(parameter);
        else
            first = parameter;
        last = parameter;
    }
    RyExecStatus status = target->DispatchHandler(
        type == 0 ? kRyHandlerKindCommand : kRyHandlerKindFunction, name, first);
    RyParameter::DeleteChain(first);
    RyErrorReset();
    if (r_status != nullptr)
        *r_status = status == kRyExecStatusNormal       ? 0
                    : status == kRyExecStatusNotHandled ? 1
                    : status == kRyExecStatusPass       ? 2
                                                        : 3;
    return kRyExternalErrorNone;
}

RyExternalError WaitRun(void *, uint32_t flags)
{
    (void)RyScreenContextGet().Wait(60.0, (flags & 1) != 0, true);
    return kRyExternalErrorNone;
}

RyExternalError WaitBreak(void *)
{
    RyScreenContextGet().Wake();
    return kRyExternalErrorNone;
}

RyExternalError InterfaceQuery(uint32_t tag, void *r_result)
{
    if (r_result == nullptr) return kRyExternalErrorNoValue;
    if (tag != 2) return kRyExternalErrorBadInterfaceQuery;
    *static_cast<double *>(r_result) = 1.0 / (RyPixelScale != 0 ? RyPixelScale : 1.0);
    return kRyExternalErrorNone;
}

RyExternalError ContextEvaluate(const char *expression, uint32_t, void *, uint32_t,
                                RyExternalVariableRef result)
{
    if (expression == nullptr) return kRyExternalErrorNoValue;
    if (result == nullptr) return kRyExternalErrorNoVariable;
    RyOwned<RyString> text;
    RyExternalError error = Text(expression, text.out());
    if (error != kRyExternalErrorNone) return error;
    RyExecContext &context = RyExternalCurrentContext();
    RyOwned<RyValue> value;
    if (!context.EvalExpressionText(text, value.out()) || context.HasError())
    {
        context.SetStatus(kRyExecStatusNormal);
        return Failed(kRyExternalErrorScript);
    }
    return RyExternalVariable::FromRef(result)->SetValue(value) ? kRyExternalErrorNone : Failed();
}

RyExternalError ContextExecute(const char *script, uint32_t, void *, uint32_t)
{
    if (script == nullptr) return kRyExternalErrorNoValue;
    RyOwned<RyString> text;
    RyExternalError error = Text(script, text.out());
    if (error != kRyExternalErrorNone) return error;
    RyExecContext &context = RyExternalCurrentContext();
    context.DoScript(text, 0, 0);
    if (context.HasError())
    {
        context.SetStatus(kRyExecStatusNormal);
        return Failed(kRyExternalErrorScript);
    }
    return kRyExternalErrorNone;
}

const RyExternalInterface kInterface = {
    7,
    RunOnMainThread,
    ContextQueryLegacy,
    RyExternalVariableCreate,
    RyExternalVariableRetain,
    RyExternalVariableRelease,
    RyExternalVariableQuery,
    RyExternalVariableClear,
    RyExternalVariableExchange,
    RyExternalVariableStore,
    RyExternalVariableFetch,
    RyExternalVariableAppend,
    RyExternalVariablePrepend,
    RyExternalVariableEdit,
    RyExternalVariableCountKeys,
    RyExternalVariableIterateKeys,
    RyExternalVariableRemoveKey,
    RyExternalVariableLookupKey,
    RyExternalObjectResolve,
    ObjectExists,
    ObjectRetain,
    ObjectRelease,
    ObjectDispatch,
    WaitRun,
    WaitBreak,
    RyExternalObjectGet,
    RyExternalObjectSet,
    InterfaceQuery,
    RyExternalObjectUpdate,
    ContextEvaluate,
    ContextExecute,
    ContextQuery,
};

} // namespace

const RyExternalInterface *RyExternalInterfaceGet()
{
    return &kInterface;
}
