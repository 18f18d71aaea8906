// Sending, posting and executing script messages for compiled code, and the caller and outcome
// of the last send. Arguments become script parameters in order, each converted for scripts.
#include <new>

#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "modules/engine/engine_module.h"
#include "modules/extension/extension_registry.h"
#include "objects/engine/library_hooks.h"
#include "objects/engine/notification_queue.h"
#include "objects/object/object.h"
#include "platform/interface/screen_context.h"
#include "script/parameter.h"
#include "script/result_variable.h"
#include "script/variable.h"
#include "stack/window/redraw.h"
#include "vm/engine_module_hooks.h"

namespace
{

RyObject *DefaultStack()
{
    return RyObjectHandle::Get(RyDefaultStack);
}

// Frees a chain of parameters when it goes.
struct Chain
{
    // The chain owns its parameters until this is set to null. Copying is disabled because two
    // owners would free the same parameters.
    RyParameter *first = nullptr;
    Chain() = default;
    Chain(const Chain &) = delete;
    Chain &operator=(const Chain &) = delete;
    ~Chain() { RyParameter::DeleteChain(first); }
};

// The element converted for scripts, with one reference for the caller.
bool ConvertForScripts(RyExecContext &context, RyValueRef element, RyValueRef &r_value)
{
    // The conversion works on a reference of its own and may put another value in its place, so
    // the list's element is left alone. Whatever the variable holds afterwards is released on
    // failure or handed to the caller.
    RyValueRef converted = RyValueRetain(element);
    if (!RyExtensionConvertToScriptType(context, converted))
    {
        RyValueRelease(converted);
        return false;
    }
    r_value = converted;
    return true;
}

// Null and any value that is not a proper list both give null, which the callers treat as no
// arguments rather than as an error.
RyProperListRef ListOf(RyValueRef arguments)
{
    if (arguments == nullptr || RyValueGetTypeCode(arguments) != kRyValueTypeCodeProperList)
        return nullptr;
    return RyValueAs<RyProperList>(arguments);
}

// What the result variable holds as an extension value; null for nothing.
RyValueRef TheResult(RyExecContext &context)
{
    // Null comes back for a missing or empty result variable and also when copying or converting
    // fails, so null alone does not tell these apart.
    if (RyTheResult == nullptr || RyTheResult->IsEmpty()) return nullptr;
    RyValueRef value = nullptr;
    if (!RyTheResult->CopyValue(context, value)) return nullptr;
    bool convertible = false;
    if (!RyExtensionTryConvertFromScriptType(context, kRyAnyTypeInfo, value, convertible))
    {
        RyValueRelease(value);
        return nullptr;
    }
    // The reference from the copy passes to the caller, who must release it.
    return value;
}

RyValueRef SendToScriptObjectWithArguments(bool is_function, RyStringRef message,
                                           RyCustomValueRef target, RyValueRef arguments)
{
    RyObject *object = nullptr;
    uint32_t part = 0;
    // Access is checked before the target is looked up, and the object may be used only after both
    // checks succeed, as it is null until then.
    if (!RyEngineModule::CheckAccess() || !RyEngineModule::CheckExists(target, object, part))
        return nullptr;
    return RyEngineModule::SendMessage(is_function, message, *object, arguments);
}

RyValueRef SendToScriptObject(bool is_function, RyStringRef message, RyCustomValueRef target)
{
    return SendToScriptObjectWithArguments(is_function, message, target, nullptr);
}

RyValueRef SendWithArguments(bool is_function, RyStringRef message, RyValueRef arguments)
{
    RyObject *target = nullptr;
    // Unlike the sends to a given object, this has no access check of its own and relies on the
    // default target lookup to refuse.
    if (!RyEngineModule::GetDefaultTarget(target)) return nullptr;
    return RyEngineModule::SendMessage(is_function, message, *target, arguments);
}

RyValueRef Send(bool is_function, RyStringRef message)
{
    return SendWithArguments(is_function, message, nullptr);
}

bool PostToScriptObjectWithArguments(RyStringRef message, RyCustomValueRef target,
                                     RyValueRef arguments)
{
    RyObject *object = nullptr;
    uint32_t part = 0;
    // The order matters: the object is dereferenced only once the check before it has filled it
    // in.
    return RyEngineModule::CheckAccess() && RyEngineModule::CheckExists(target, object, part) &&
           RyEngineModule::PostMessage(message, *object, arguments);
}

bool PostToScriptObject(RyStringRef message, RyCustomValueRef target)
{
    return PostToScriptObjectWithArguments(message, target, nullptr);
}

// A child widget's post goes to its parent widget at once; any other to the default target.
bool PostWithArguments(RyStringRef message, RyValueRef arguments)
{
    // This path returns before any default target is looked up. Arguments that are not a proper
    // list are passed to the parent as null, just as ListOf treats them for other posts.
    if (RyEngineWidgets.current_is_child != nullptr && RyEngineWidgets.current_is_child())
        return RyEngineWidgets.post_to_parent(
            message,
            arguments != nullptr && RyValueGetTypeCode(arguments) == kRyValueTypeCodeProperList
                ? reinterpret_cast<RyProperListRef>(arguments)
                : nullptr);
    RyObject *target = nullptr;
    return RyEngineModule::GetDefaultTarget(target) &&
           RyEngineModule::PostMessage(message, *target, arguments);
}

bool Post(RyStringRef message)
{
    return PostWithArguments(message, nullptr);
}

// Extension code running outside any script message has a caller of nothing.
bool Caller(RyCustomValueRef &r_caller)
{
    RyExecContext *context = RyExtensionRunningContext();
    return RyEngineScriptObject::Create(context != nullptr ? context->GetObject() : nullptr, 0,
                                        r_caller);
}

bool MessageWasHandled(bool &r_handled)
{
    // Only SendMessage sets this flag, so posting a message or executing a script leaves the
    // answer about the last send unchanged.
    r_handled = RyEngineModule::s_message_handled;
    return true;
}

bool MessageWasNotHandled(bool &r_not)
{
    r_not = !RyEngineModule::s_message_handled;
    return true;
}

RyValueRef ExecuteScript(RyStringRef script)
{
    // A null object makes the shared method run the script in the default target.
    return RyEngineModule::ExecuteScript(script, nullptr, nullptr);
}

RyValueRef ExecuteScriptWithArguments(RyStringRef script, RyProperListRef arguments)
{
    return RyEngineModule::ExecuteScript(script, nullptr, RyValueOf(arguments));
}

RyValueRef ExecuteScriptInScriptObjectWithArguments(RyStringRef script, RyCustomValueRef target,
                                                    RyProperListRef arguments)
{
    RyObject *object = nullptr;
    uint32_t part = 0;
    // The access check has to come before the target is examined. The shared method repeats it for
    // the callers that give no target.
    if (!RyEngineModule::CheckAccess() || !RyEngineModule::CheckExists(target, object, part))
        return nullptr;
    return RyEngineModule::ExecuteScript(script, object, RyValueOf(arguments));
}

RyValueRef ExecuteScriptInScriptObject(RyStringRef script, RyCustomValueRef target)
{
    return ExecuteScriptInScriptObjectWithArguments(script, target, nullptr);
}

// Does nothing when run; posting it is what ends the engine's wait.
void Wake(void *) {}

} // namespace

// Builds the parameters in list order, so a list of three gives first, second, third. An empty or
// missing list succeeds with a null chain. On failure the local chain frees what was built so far
// and the caller's pointer is not written.
bool RyEngineModule::MakeParameters(RyExecContext &context, RyValueRef arguments,
                                    RyParameter *&r_first)
{
    Chain chain;
    RyParameter *last = nullptr;
    RyProperListRef list = ListOf(arguments);
    uint32_t count = list != nullptr ? RyProperListGetLength(list) : 0;
    for (uint32_t i = 0; i < count; i++)
    {
        RyValueRef value = nullptr;
        if (!ConvertForScripts(context, RyProperListFetchElementAtIndex(list, i), value))
            return false;
        RyParameter *parameter = new (std::nothrow) RyParameter;
        if (parameter == nullptr)
        {
            // The parameter that would have taken the value does not exist, so its reference must
            // be released here.
            RyValueRelease(value);
            return RyErrorThrowOutOfMemory();
        }
        parameter->SetValueRef(value);
        if (last == nullptr)
            chain.first = parameter;
        else
            last->SetNext(parameter);
        last = parameter;
    }
    r_first = chain.first;
    // Gives up ownership; otherwise the destructor would free the parameters just handed to the
    // caller.
    chain.first = nullptr;
    return true;
}

// Runs the handler before returning: the name and parameters are made first, so a failure there
// sends nothing, and the handler's result is then read back from the result variable.
RyValueRef RyEngineModule::SendMessage(bool is_function, RyStringRef message, RyObject &object,
                                       RyValueRef arguments)
{
    RyOwned<RyName> name;
    if (!RyNameCreate(message, name.out())) return nullptr;
    // This context serves the conversions and stands on the default stack, while the message
    // itself goes to the given object.
    RyExecContext context(DefaultStack());
    Chain parameters;
    if (!MakeParameters(context, arguments, parameters.first)) return nullptr;
    // Cleared before the dispatch, so a handler that sets no result gives null and not the result
    // of an earlier message.
    if (RyTheResult != nullptr) RyTheResult->Clear();
    RyExecStatus status = object.DispatchHandler(
        is_function ? kRyHandlerKindFunction : kRyHandlerKindCommand, name, parameters.first);
    // An error returns before the handled flag is written, so the flag still tells of the send
    // before this one.
    if (status == kRyExecStatusError)
    {
        RyErrorThrowGeneric(RySTR("script error"));
        return nullptr;
    }
    // Only a normal end counts as handled. Every other status that is not an error makes the flag
    // false, and the send still succeeds.
    s_message_handled = status == kRyExecStatusNormal;
    return TheResult(context);
}

// Takes its parameters as a list of values, not a chain, and neither touches the result variable
// nor the handled flag. An argument that cannot be converted stops the post before anything is
// queued.
bool RyEngineModule::PostMessage(RyStringRef message, RyObject &object, RyValueRef arguments)
{
    RyOwned<RyName> name;
    if (!RyNameCreate(message, name.out())) return false;
    RyExecContext context(DefaultStack());
    RyProperListRef list = ListOf(arguments);
    uint32_t count = list != nullptr ? RyProperListGetLength(list) : 0;
    RyOwned<RyProperList> parameters;
    // Without arguments no list is made, and the empty owner is what gets passed on.
    if (count > 0)
    {
        if (!RyProperListCreateMutable(parameters.out())) return false;
        for (uint32_t i = 0; i < count; i++)
        {
            RyOwned<RyValue> value;
            if (!ConvertForScripts(context, RyProperListFetchElementAtIndex(list, i),
                                   value.out()) ||
                !RyProperListPushElementOntoBack(parameters, value))
                return false;
        }
    }
    // An error already pending is kept; if there is none, out of memory is thrown, so the caller
    // finds an error either way.
    if (!RyScreenContextGet().PostMessageNow(object.GetHandle(), name, RyValueOf(parameters.get())))
        return RyErrorIsPending() ? false : RyErrorThrowOutOfMemory();
    // Wakes a waiting engine; a queue that is not running has no wait to wake.
    if (!RyNotificationQueue::Post(Wake, nullptr, false, false)) RyErrorReset();
    // The message has already been posted by now, so a failed wake does not count as a failure.
    return true;
}

// Shared by all four script hooks. A null object stands for the default target, and the access
// check comes before that lookup.
RyValueRef RyEngineModule::ExecuteScript(RyStringRef text, RyObject *object, RyValueRef arguments)
{
    if (!CheckAccess()) return nullptr;
    if (object == nullptr && !GetDefaultTarget(object)) return nullptr;
    // Made only now because it needs the resolved object: a script is converted for and run in its
    // target, whereas a send converts on the default stack.
    RyExecContext context(object);
    Chain parameters;
    if (!MakeParameters(context, arguments, parameters.first)) return nullptr;
    if (RyTheResult != nullptr) RyTheResult->Clear();
    // Nothing may return between the lock and the unlock, or the screen would stay locked. That is
    // why the status is examined only afterwards.
    RyRedrawLockScreen();
    RyExecStatus status = object->ExecuteScript(text, parameters.first, false);
    RyRedrawUnlockScreen();
    // Stricter than a send: any status other than normal is reported as a script error, and the
    // handled flag is left alone.
    if (status != kRyExecStatusNormal)
    {
        RyErrorThrowGeneric(RySTR("script error"));
        return nullptr;
    }
    return TheResult(context);
}

// The functions entered here are local to this source, so other code reaches them through this
// table, and a new one needs its entry here. Hooks not named below keep the value they came with.
void RyEngineFillMessageHooks(RyEngineModuleHooks &x_hooks)
{
    x_hooks.send_to_script_object = SendToScriptObject;
    x_hooks.send_to_script_object_with_arguments = SendToScriptObjectWithArguments;
    x_hooks.post_to_script_object = PostToScriptObject;
    x_hooks.post_to_script_object_with_arguments = PostToScriptObjectWithArguments;
    x_hooks.send = Send;
    x_hooks.send_with_arguments = SendWithArguments;
    x_hooks.post = Post;
    x_hooks.post_with_arguments = PostWithArguments;
    x_hooks.caller = Caller;
    x_hooks.message_was_handled = MessageWasHandled;
    x_hooks.message_was_not_handled = MessageWasNotHandled;
    x_hooks.execute_script = ExecuteScript;
    x_hooks.execute_script_with_arguments = ExecuteScriptWithArguments;
    x_hooks.execute_script_in_script_object = ExecuteScriptInScriptObject;
    x_hooks.execute_script_in_script_object_with_arguments =
        ExecuteScriptInScriptObjectWithArguments;
}
